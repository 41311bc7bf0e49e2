#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Json.hpp"
#include "tests/support/TempDir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

struct TempDir : testsupport::TempDir {
  TempDir() : testsupport::TempDir("json") {}
};

struct Corner {
  float x = 0, y = 0;
};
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

INSTANTIATE_TEST_SUITE_P(Texts, BadJsonTest,
                         ::testing::Values("", "{", "[1, 2,]", "{\"a\": }", "nul", "{\"a\": 1} trailing", "\"\xff\""));

TEST(JsonTest, TheDefaultSourceNameIsJson) {
  auto parsed = ParseJson("{");
  ASSERT_FALSE(parsed);
  EXPECT_TRUE(StartsWith(parsed.error(), "json: ")) << parsed.error();
}

TEST(JsonTest, FromJsonReportsAFieldMismatchWithTheSource) {
  auto ok = FromJson<Corner>(R"({"x": 1.5, "y": -2})", "corner");
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_EQ(ok->x, 1.5f);
  EXPECT_EQ(ok->y, -2.0f);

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
  std::ofstream(file) << "old";
  Json value = {{"levels", {1, 2, 3}}, {"name", "main"}};
  auto written = WriteJsonFile(file, value);
  ASSERT_TRUE(written) << written.error();
  auto back = ReadJsonFile(file);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, value);
  EXPECT_FALSE(fs::exists(dir.path / "catalogue.json.tmp"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(JsonTest, WriteJsonFileIntoAMissingFolderIsAnErrorNamingThePath) {
  TempDir dir;
  fs::path file = dir.path / "no-such-folder" / "out.json";
  auto written = WriteJsonFile(file, Json::object());
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find((dir.path / "no-such-folder").string()), std::string::npos) << written.error();
}

}  // namespace
}  // namespace engine
