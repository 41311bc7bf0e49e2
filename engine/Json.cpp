/*
 * Turns JSON text into values and back, returning parse and file failures as Expected errors.
 * ParseJson first scans the brackets for nesting past the limit, then parses and turns the
 * library's exceptions into messages; when one carries no position, it parses again through
 * ErrorLocator to find it. ReadJsonFile feeds a file's text to ParseJson, and WriteJsonFile hands
 * DumpJson's text to WriteFileAtomically.
 */
#include "engine/Json.hpp"

#include "engine/FileIo.hpp"

namespace engine {

namespace {

struct Place {
  std::size_t line = 1, column = 1;
};

Place PlaceOf(std::string_view text, std::size_t offset) {
  Place place;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++place.line;
      place.column = 1;
    } else {
      ++place.column;
    }
  }
  return place;
}

std::string Where(std::string_view text, std::size_t offset) {
  Place p = PlaceOf(text, offset);
  return "at line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
}

// The offset of the first bracket nested deeper than `limit`, or npos. Strings are skipped, so a
// bracket inside one does not count.
std::size_t TooDeep(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      // A stray closer can take this below zero, but the parser then rejects the text at that same
      // closer, so brackets after it are never parsed.
      --depth;
    }
  }
  return std::string_view::npos;
}

// Finds where the parser gave up on an error that carries no position (a number out of range).
class ErrorLocator : public nlohmann::json_sax<Json> {
 public:
  std::size_t position = 0;
  // The handlers return true to keep the parser going until it meets the error; the values are
  // dropped.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception&) override {
    // The lexer reports the position just past the offending token; the place is where it starts.
    position = at >= token.size() ? at - token.size() : 0;
    return false;
  }
};

// Runs a second parse just for the position, which stays 0 if no error is reported.
std::size_t ErrorPosition(std::string_view text) {
  ErrorLocator locator;
  Json::sax_parse(text.begin(), text.end(), &locator);
  return locator.position;
}

}  // namespace

Expected<Json> ParseJson(std::string_view text, std::string_view source) {
  std::string name(source);
  std::size_t deep = TooDeep(text, kMaxJsonDepth);
  if (deep != std::string_view::npos)
    return Expected<Json>::Error(name + ": not valid JSON: nested more than " + std::to_string(kMaxJsonDepth) +
                                 " levels deep " + Where(text, deep));
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // This message already holds the line and column. The type derives from Json::exception, so it
    // has to be caught first.
    return Expected<Json>::Error(name + ": not valid JSON: " + e.what());
  } catch (const Json::exception& e) {
    std::size_t at = ErrorPosition(text);
    return Expected<Json>::Error(name + ": not valid JSON " + Where(text, at) + ": " + e.what());
  }
}

Expected<Json> ReadJsonFile(const std::filesystem::path& path) {
  auto text = ReadRegularFile(path);
  if (!text) return Expected<Json>::Error(text.error());
  return ParseJson(*text, path.string());
}

std::string DumpJson(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

Expected<bool> WriteJsonFile(const std::filesystem::path& path, const Json& value, int indent) {
  return WriteFileAtomically(path, DumpJson(value, indent) + '\n');
}

}  // namespace engine
