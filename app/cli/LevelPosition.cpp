/*
 * Turns the text given for a level into an index: text that is a number throughout counts as a
 * position, and other text is matched against the entries' file paths.
 */
#include "app/cli/LevelPosition.hpp"

#include <charconv>
#include <filesystem>

namespace oneline {

namespace {
// `tail` names the last parts of `file`: figures/star.json and star.json both name .../figures/star.json.
bool EndsWith(const std::filesystem::path& file, const std::filesystem::path& tail) {
  // Whole path parts are compared, not characters, so tar.json does not match figures/star.json.
  auto f = file.lexically_normal(), t = tail.lexically_normal();
  auto fi = std::distance(f.begin(), f.end()), ti = std::distance(t.begin(), t.end());
  if (ti == 0 || ti > fi) return false;
  auto from = f.begin();
  std::advance(from, fi - ti);
  return std::equal(t.begin(), t.end(), from);
}
}  // namespace

engine::Expected<int> FindLevelPosition(const std::vector<LoadedLevel>& levels, const std::string& which) {
  using R = engine::Expected<int>;
  long long n = 0;
  auto parsed = std::from_chars(which.data(), which.data() + which.size(), n);
  // With 20 levels, "20" gives index 19 and "21" an error, while "3.json" stops short of the end
  // and goes on to the file search.
  if (parsed.ec == std::errc() && parsed.ptr == which.data() + which.size()) {
    if (n < 1 || n > static_cast<long long>(levels.size()))
      return R::Error("\"" + which + "\" is not a position from 1 to " + std::to_string(levels.size()));
    return R(int(n - 1));
  }
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (EndsWith(levels[i].entry.levelFile, which)) return R(int(i));
  return R::Error("no catalogue entry names \"" + which + "\"");
}

}  // namespace oneline
