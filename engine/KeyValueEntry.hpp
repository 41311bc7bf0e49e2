/*
 * Holds a string key and its value, compared member by member.
 */
#pragma once
#include <string>

namespace engine {

template <class Value>
struct KeyValueEntry {
  std::string key;
  Value value{};
  bool operator==(const KeyValueEntry&) const = default;
};

}  // namespace engine
