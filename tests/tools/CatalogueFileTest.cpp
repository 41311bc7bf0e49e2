/*
 * Checks how catalogue JSON becomes a list of levels and back, what the errors say, and which
 * catalogues break the rule on level count and ordinary levels. Parsing and that rule are separate
 * steps: a catalogue can parse well and still be reported by CheckCatalogueInvariant. Most tests
 * parse JSON held in memory, with the catalogue's path passed only as text.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/CatalogueFile.hpp"

using namespace game;

using engine::Json;

namespace {

// Builds count minimal entries. With hardFrom at 14 and a count of 20, positions 0 to 13 are
// ordinary and 14 to 19 hard; a negative hardFrom makes them all ordinary.
Json Entries(int count, int hardFrom = -1) {
  Json levels = Json::array();
  for (int i = 0; i < count; ++i)
    levels.push_back(
        {{"level", "figures/l" + std::to_string(i) + ".json"}, {"isHardLevel", hardFrom >= 0 && i >= hardFrom}});
  return {{"levels", levels}};
}

}  // namespace

TEST(CatalogueFileTest, ResolvesLevelPathsAgainstTheCatalogueFolder) {
  auto catalogue = ParseCatalogue(Json::parse(R"({"levels": [
      {"level": "figures/a.json", "isHardLevel": true, "drawLineColor": "#FF0000", "lvlTime": 45},
      {"level": "b.json"}]})"),
                                  "content/levels/catalogue.json");
  ASSERT_TRUE(catalogue) << catalogue.error();
  ASSERT_EQ(catalogue->levels.size(), 2u);
  EXPECT_EQ(catalogue->levels[0].levelFile, std::filesystem::path("content/levels/figures/a.json"));
  EXPECT_TRUE(catalogue->levels[0].isHardLevel);
  // A single colour stands for a whole gradient, so a point in the middle must give it back, with
  // full alpha since the text has none.
  EXPECT_EQ(catalogue->levels[0].drawLineColor.Evaluate(0.5f), (engine::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(catalogue->levels[0].lvlTime, 45.0f);
  // Defaults of a new entry.
  EXPECT_EQ(catalogue->levels[1].levelFile, std::filesystem::path("content/levels/b.json"));
  EXPECT_FALSE(catalogue->levels[1].isHardLevel);
  EXPECT_FLOAT_EQ(catalogue->levels[1].lvlTime, 25.0f);
  EXPECT_EQ(catalogue->levels[1].drawLineColor, engine::Gradient());

  // Writing turns the path back into one relative to the catalogue's folder; otherwise parsing it
  // again would put the folder in front twice.
  Json back = ToJson(*catalogue);
  EXPECT_EQ(back["levels"][0]["level"], "figures/a.json");
  auto again = ParseCatalogue(back, "content/levels/catalogue.json");
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(again->levels[0].levelFile, catalogue->levels[0].levelFile);
}

// Each text is valid JSON, so the errors come from ParseCatalogue and not from the JSON parser. In
// the NUL case the raw string keeps the escape as written, and the parser turns it into the real
// character; a NUL in the C string itself would cut the text short.
TEST(CatalogueFileTest, MalformedEntriesNameFileAndField) {
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"levels": [{"level": "a.json"}, {"level": "b.json", "drawLineColor": 7}]})",
       "levels[1].drawLineColor: expected a colour"},
      {R"({"levels": [{"isHardLevel": false}]})", "levels[0].level: missing"},
      {R"({"levels": [{"level": 3}]})", "levels[0].level: expected a string"},
      {R"({"levels": [{"level": ""}]})", "levels[0].level: expected a level file name"},
      {R"({"levels": [{"level": "/abs/a.json"}]})", "levels[0].level: expected a path relative"},
      {R"({"levels": [{"level": "a.json\u0000.json"}]})", "levels[0].level: expected a file name without a NUL"},
      {R"({"levels": [{"level": "a.json", "isHardLevel": "no"}]})", "levels[0].isHardLevel: expected true or false"},
      {R"({"levels": [{"level": "a.json", "lvlTime": 0}]})", "levels[0].lvlTime: expected more than 0"},
      {R"({"levels": [{"level": "a.json", "time": 3}]})", "levels[0].time: unknown field"},
      {R"({"levels": [7]})", "levels[0]: expected an object"},
      {R"({"levels": {}})", "levels: expected an array"},
      {R"([])", "(top level): expected a catalogue object"},
  };
  for (const auto& c : cases) {
    auto catalogue = ParseCatalogue(Json::parse(c.json), "levels/catalogue.json");
    ASSERT_FALSE(catalogue) << c.json;
    // The file name and the field are looked for separately, so the wording between them may
    // change.
    EXPECT_NE(catalogue.error().find("levels/catalogue.json: "), std::string::npos) << catalogue.error();
    EXPECT_NE(catalogue.error().find(c.expected), std::string::npos) << c.json << ": " << catalogue.error();
  }
}

// A missing file must come back as an error value, not as an exception.
TEST(CatalogueFileTest, LoadNamesAnUnreadableFile) {
  auto missing = LoadCatalogue("/nonexistent/catalogue.json");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("/nonexistent/catalogue.json"), std::string::npos);
}

// An empty levels array is enough to be recognised; a levels value that is not an array, or a top
// level that is not an object, is not.
TEST(CatalogueFileTest, RecognisesCatalogueJson) {
  EXPECT_TRUE(IsCatalogueJson(Json::parse(R"({"levels": []})")));
  EXPECT_FALSE(IsCatalogueJson(Json::parse(R"({"corners": [], "paths": []})")));
  EXPECT_FALSE(IsCatalogueJson(Json::parse(R"({"levels": 3})")));
  EXPECT_FALSE(IsCatalogueJson(Json::parse(R"([1])")));
}

TEST(CatalogueFileTest, Invariant) {
  // Positions count from 0, so 15 entries just reach position 14. With 30 entries hard from 15,
  // position 14 is the only ordinary one that counts, and it is enough. Short catalogues report
  // both problems, in this order.
  struct Case {
    int count;
    int hardFrom;  // entries from this position on are hard; -1 for none
    std::vector<std::string> expected;
  } cases[] = {
      {15, -1, {}},
      {30, 15, {}},  // position 14 is ordinary
      {14, -1, {"has 14 levels; it needs more than 14", "no ordinary (not hard) level at position 14"}},
      {20, 14, {"no ordinary (not hard) level at position 14 or later"}},
      {3, -1, {"has 3 levels", "no ordinary (not hard) level at position 14"}},
  };
  for (const auto& c : cases) {
    auto catalogue = ParseCatalogue(Entries(c.count, c.hardFrom), "catalogue.json");
    ASSERT_TRUE(catalogue) << catalogue.error();
    auto problems = CheckCatalogueInvariant(*catalogue);
    // Stops the test on a mismatch, so the loop below cannot index past the end of expected.
    ASSERT_EQ(problems.size(), c.expected.size()) << c.count << " entries, hard from " << c.hardFrom;
    for (std::size_t i = 0; i < problems.size(); ++i)
      EXPECT_NE(problems[i].find(c.expected[i]), std::string::npos) << problems[i];
  }
}
