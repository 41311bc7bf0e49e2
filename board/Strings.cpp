/*
 * Joins strings in a buffer reserved at charCapacity, where a negative capacity counts as zero and
 * longer results still fit.
 */
#include "board/Strings.hpp"

namespace game {

int Strings::charCapacity = 128;

std::string Strings::Build(const std::vector<std::string>& strings) {
  std::string out;
  out.reserve(size_t(charCapacity > 0 ? charCapacity : 0));
  for (const auto& s : strings) out += s;
  return out;
}

std::string Strings::BuildWithSpaces(const std::vector<std::string>& strings) {
  std::string out;
  out.reserve(size_t(charCapacity > 0 ? charCapacity : 0));
  for (size_t i = 0; i < strings.size(); ++i) {
    // Empty entries keep their separator: {"a", "", "b"} gives two spaces.
    if (i) out += ' ';
    out += strings[i];
  }
  return out;
}

}  // namespace game
