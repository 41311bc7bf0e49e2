/*
 * Checks JSON handling from text to disk and back: text becomes a value or an error string, and
 * values are written to files and read again. Failures are returned as values, so a test first
 * asserts whether the result holds and only then looks at its value or its error. Errors are
 * mostly matched by their opening part, the source name or path given by the caller, since the
 * rest is the parser's own wording. Tests that touch files work in a TempDir of their own, so they
 * share no files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/FileIo.hpp"
#include "engine/Json.hpp"
#include "tests/support/TempDir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// never scanned. An empty prefix matches every string.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

struct TempDir : testsupport::TempDir {
  TempDir() : testsupport::TempDir("json") {}
};

struct Corner {
  float x = 0, y = 0;
};
// The JSON library finds this by argument lookup, so it has to stay in the same namespace as
// Corner. Both at() on an absent key and get_to() on a wrong type throw; the FromJson test below
// expects those to arrive as error values.
void from_json(const Json& j, Corner& c) {
  j.at("x").get_to(c.x);
  j.at("y").get_to(c.y);
}

TEST(JsonTest, ParsesValidText) {
  auto parsed = ParseJson(R"({"corners": [1, 2, 3], "name": "star"})", "levels/star.json");
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ((*parsed)["name"], "star");
  EXPECT_EQ((*parsed)["corners"].size(), 3u);
}

class BadJsonTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BadJsonTest, MalformedTextIsAnErrorValueNamingTheSource) {
  auto parsed = ParseJson(GetParam(), "levels/level_7.json");
  ASSERT_FALSE(parsed);
  EXPECT_TRUE(StartsWith(parsed.error(), "levels/level_7.json: not valid JSON")) << parsed.error();
}

// In order: no text, an unclosed object, a trailing comma, a missing value, a cut-off literal,
// text after a complete value, and a string holding a byte that UTF-8 never uses.
INSTANTIATE_TEST_SUITE_P(Texts, BadJsonTest,
                         ::testing::Values("", "{", "[1, 2,]", "{\"a\": }", "nul", "{\"a\": 1} trailing", "\"\xff\""));

struct PlaceCase {
  const char* text;
  const char* place;
};

class PlacedJsonError : public ::testing::TestWithParam<PlaceCase> {};

// Numbers beyond a double and nesting past the limit are errors naming the file and the place.
TEST_P(PlacedJsonError, NamesTheSourceAndThePlace) {
  auto parsed = ParseJson(GetParam().text, "levels/far.json");
  ASSERT_FALSE(parsed);
  EXPECT_TRUE(StartsWith(parsed.error(), "levels/far.json: not valid JSON")) << parsed.error();
  EXPECT_NE(parsed.error().find(GetParam().place), std::string::npos) << parsed.error();
}

INSTANTIATE_TEST_SUITE_P(Texts, PlacedJsonError,
                         ::testing::Values(PlaceCase{"[1e400]", "at line 1, column 2"},
                                           PlaceCase{"{\n  \"corners\": [0, -1e999]}", "at line 2, column 18"},
                                           PlaceCase{"[18446744073709551616e99999]", "at line 1"},
                                           PlaceCase{"{\"a\":\n[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                                                     "[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
                                                     "]]]]]]]]]]]]]]}",
                                                     "nested more than 64 levels deep at line 2, column 64"}));

// Both sides of the limit are tested: 64 nested arrays are read, and one more pair around them is
// refused. The string case also holds an escaped quote, which must not end the string early and
// expose what follows as structure.
TEST(JsonTest, NestingUpToTheLimitIsRead) {
  std::string deepest(kMaxJsonDepth, '[');
  deepest += std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(ParseJson(deepest)) << "64 levels";
  EXPECT_FALSE(ParseJson("[" + deepest + "]")) << "65 levels";
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(ParseJson("[\"" + std::string(200, '[') + "\\\"\"]")) << "a string of brackets";
}

TEST(JsonTest, ReadJsonFileReadsOnlyRegularFilesUpToTheLimit) {
  TempDir dir;
  fs::path fifo = dir.path / "pipe.json";
  // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
  // that opened it like a plain file would hang instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::path big = dir.path / "big.json";
  std::ofstream(big) << "[";
  // Growing the file sets its size to one byte over the limit without writing four megabytes. The
  // stream above is a temporary, closed at the end of its statement, so the size is changed after
  // the bracket has been written.
  fs::resize_file(big, kMaxInputFileBytes + 1);
  fs::path atLimit = dir.path / "limit.json";
  // Two brackets and limit minus 2 spaces make exactly 4194304 bytes of valid JSON, so the limit
  // itself must still be accepted.
  std::ofstream(atLimit) << "[" << std::string(kMaxInputFileBytes - 2, ' ') << "]";
  struct Case {
    fs::path file;
    std::string error;
  } cases[] = {
      {fifo, fifo.string() + ": not a regular file"},
      {dir.path, dir.path.string() + ": not a regular file"},
      {"/dev/zero", "/dev/zero: not a regular file"},
      {big, big.string() + ": 4194305 bytes is more than the limit of 4194304 bytes"},
  };
  for (const auto& c : cases) {
    auto read = ReadJsonFile(c.file);
    ASSERT_FALSE(read) << c.file;
    EXPECT_EQ(read.error(), c.error);
  }
  EXPECT_TRUE(ReadJsonFile(atLimit));
}

TEST(JsonTest, WriteJsonFileCreatesItsFileForTheOwnerOnly) {
  TempDir dir;
  fs::path file = dir.path / "state.json";
  ASSERT_TRUE(WriteJsonFile(file, Json::object()));
  // The mask keeps just the read, write and execute bits, and equality then demands exactly 0600:
  // a group or other bit fails the test.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(JsonTest, WriteJsonFileReplacesAPlantedLinkInsteadOfWritingThroughIt) {
  TempDir dir;
  fs::path victim = dir.path / "victim.txt";
  std::ofstream(victim) << "keep";
  fs::path file = dir.path / "state.json";
  // The old fixed temporary names: links there must not be followed.
  fs::create_symlink(victim, dir.path / "state.json.tmp");
  // The target path is itself a link to the victim, so a plain open for writing would overwrite
  // the victim's text.
  fs::create_symlink(victim, file);
  ASSERT_TRUE(WriteJsonFile(file, Json::array()));
  // is_symlink looks at the path itself and does not follow it, so this proves that the link was
  // replaced by a file.
  EXPECT_FALSE(fs::is_symlink(file));
  std::ifstream in(victim);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "keep");
}

// Text from outside (a byte of a remote document in a log line, a stored key, a folder's name) may
// be no UTF-8 at all; the writer replaces such bytes and never throws.
TEST(JsonTest, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  TempDir dir;
  fs::path file = dir.path / "state.json";
  // Three bad bytes: ff and fe never occur in UTF-8, and c3 opens a two-byte sequence that the
  // string ends before completing. Each is expected to become one replacement character, ef bf bd,
  // which gives the three in the text below.
  const std::string broken = "key\xff\xfe\xc3";
  // The broken text is used as key and as value, because both pass through the writer.
  Json state{{"log", {"remote document: unexpected byte \x80"}}, {broken, broken}};
  ASSERT_TRUE(WriteJsonFile(file, state));
  auto back = ReadJsonFile(file);
  ASSERT_TRUE(back) << back.error();
  const std::string replaced = "key\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd";
  EXPECT_EQ((*back)[replaced], replaced);
  EXPECT_EQ((*back)["log"][0], "remote document: unexpected byte \xef\xbf\xbd");
  EXPECT_EQ(DumpJson(Json("a\xff")), "\"a\xef\xbf\xbd\"");
}

TEST(JsonTest, TheDefaultSourceNameIsJson) {
  auto parsed = ParseJson("{");
  ASSERT_FALSE(parsed);
  EXPECT_TRUE(StartsWith(parsed.error(), "json: ")) << parsed.error();
}

TEST(JsonTest, FromJsonReportsAFieldMismatchWithTheSource) {
  // The integer -2 is accepted for a float field. Both numbers are exact in binary, so comparing
  // with equality is sound.
  auto ok = FromJson<Corner>(R"({"x": 1.5, "y": -2})", "corner");
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_EQ(ok->x, 1.5f);
  EXPECT_EQ(ok->y, -2.0f);

  // Three ways to fail follow: an absent field, a field of the wrong type, and text that does not
  // parse. Only the last may say "not valid JSON" by this test's checks; the first two need just
  // the source in front.
  auto missing = FromJson<Corner>(R"({"x": 1})", "levels/a.json");
  ASSERT_FALSE(missing);
  EXPECT_TRUE(StartsWith(missing.error(), "levels/a.json: ")) << missing.error();
  EXPECT_NE(missing.error().find("y"), std::string::npos) << missing.error();

  auto wrongType = FromJson<Corner>(R"({"x": "left", "y": 0})", "levels/b.json");
  ASSERT_FALSE(wrongType);
  EXPECT_TRUE(StartsWith(wrongType.error(), "levels/b.json: ")) << wrongType.error();

  auto malformed = FromJson<Corner>("{", "levels/c.json");
  ASSERT_FALSE(malformed);
  EXPECT_TRUE(StartsWith(malformed.error(), "levels/c.json: not valid JSON")) << malformed.error();
}

TEST(JsonTest, ReadJsonFileNamesTheFileInItsErrors) {
  TempDir dir;
  fs::path missing = dir.path / "missing.json";
  auto absent = ReadJsonFile(missing);
  ASSERT_FALSE(absent);
  EXPECT_EQ(absent.error(), missing.string() + ": cannot be read");

  fs::path broken = dir.path / "broken.json";
  std::ofstream(broken) << "{\"edges\": [";
  auto bad = ReadJsonFile(broken);
  ASSERT_FALSE(bad);
  EXPECT_TRUE(StartsWith(bad.error(), broken.string() + ": not valid JSON")) << bad.error();

  fs::path good = dir.path / "good.json";
  std::ofstream(good) << "{\"hard\": true}";
  auto read = ReadJsonFile(good);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ((*read)["hard"], true);
}

TEST(JsonTest, WriteJsonFileReplacesTheFileWholeAndLeavesNoTemporary) {
  TempDir dir;
  fs::path file = dir.path / "catalogue.json";
  // The old content is not JSON, so if it survived the write, reading the file back would fail.
  std::ofstream(file) << "old";
  Json value = {{"levels", {1, 2, 3}}, {"name", "main"}};
  auto written = WriteJsonFile(file, value);
  ASSERT_TRUE(written) << written.error();
  auto back = ReadJsonFile(file);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, value);
  EXPECT_FALSE(fs::exists(dir.path / "catalogue.json.tmp"));
  // Counting the entries catches a leftover temporary under whatever name it had, not just the
  // fixed one checked above.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(JsonTest, WriteJsonFileIntoAMissingFolderIsAnErrorNamingThePath) {
  TempDir dir;
  fs::path file = dir.path / "no-such-folder" / "out.json";
  auto written = WriteJsonFile(file, Json::object());
  ASSERT_FALSE(written);
  // The folder's path is looked for anywhere in the message, so the error may name either the
  // folder or the file inside it.
  EXPECT_NE(written.error().find((dir.path / "no-such-folder").string()), std::string::npos) << written.error();
}

}  // namespace
}  // namespace engine
