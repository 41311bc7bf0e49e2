#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Expected.hpp"

namespace engine {

using Json = nlohmann::json;

// Deeper nesting is refused before parsing, so no reader or describer of a value recurses far.
inline constexpr int kMaxJsonDepth = 64;

// Parses text; `source` names the file or value, and the error says where in it the text went wrong.
Expected<Json> ParseJson(std::string_view text, std::string_view source = "json");
// Reads a regular file of at most kMaxInputFileBytes.
Expected<Json> ReadJsonFile(const std::filesystem::path& path);
// Serialises; bytes that are not UTF-8 become U+FFFD, so text from outside never makes this throw.
std::string DumpJson(const Json& value, int indent = -1);
// Writes atomically (an exclusive temporary file, then rename), so a crash never leaves half a file.
Expected<bool> WriteJsonFile(const std::filesystem::path& path, const Json& value, int indent = 2);

// Reads a record through its nlohmann from_json; any mismatch is an error value.
template <class T>
Expected<T> FromJson(std::string_view text, std::string_view source = "json") {
  auto parsed = ParseJson(text, source);
  if (!parsed) return Expected<T>::Error(parsed.error());
  try {
    return parsed->template get<T>();
  } catch (const std::exception& e) {
    return Expected<T>::Error(std::string(source) + ": " + e.what());
  }
}

}  // namespace engine
