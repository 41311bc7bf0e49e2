#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Expected.hpp"

namespace engine {

using Json = nlohmann::json;

// Parses text; `source` names the file or value in the error message.
Expected<Json> ParseJson(std::string_view text, std::string_view source = "json");
Expected<Json> ReadJsonFile(const std::filesystem::path& path);
// Writes atomically (temporary file, then rename), so a crash never leaves half a file.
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
