#include "engine/Json.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

Expected<Json> ParseJson(std::string_view text, std::string_view source) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    return Expected<Json>::Error(std::string(source) + ": not valid JSON: " + e.what());
  }
}

Expected<Json> ReadJsonFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Expected<Json>::Error(path.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseJson(text.str(), path.string());
}

Expected<bool> WriteJsonFile(const std::filesystem::path& path, const Json& value, int indent) {
  auto tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return Expected<bool>::Error(tmp.string() + ": cannot be written");
    out << value.dump(indent) << '\n';
    if (!out.flush()) return Expected<bool>::Error(tmp.string() + ": write failed");
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) return Expected<bool>::Error(path.string() + ": " + ec.message());
  return true;
}

}  // namespace engine
