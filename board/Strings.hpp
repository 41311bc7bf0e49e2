#pragma once
#include <string>
#include <vector>

namespace game {

// String building without intermediate copies.
class Strings {
 public:
  Strings() = delete;

  static int charCapacity;  // initial capacity of each builder, in characters

  static std::string Build(const std::vector<std::string>& strings);
  static std::string BuildWithSpaces(const std::vector<std::string>& strings);
};

}  // namespace game
