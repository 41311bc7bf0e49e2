/*
 * Feeds JSON texts to the script parser and checks both outcomes: the error text for a faulty
 * script, and the step fields for a good one. Nothing is played, so no app or host is needed. Each
 * text passes through ParseJson first and ParseScript second, and the faulty ones are valid JSON
 * whose fault lies in the steps.
 */
#include <gtest/gtest.h>

#include "app/headless/ScriptRunner.hpp"

namespace {

// The message is a fragment of the expected error, not the full text.
struct BadScript {
  const char* json;
  const char* message;
};

class ScriptErrors : public testing::TestWithParam<BadScript> {};

// The JSON has to parse before the script is looked at; otherwise a typing slip in the table could
// pass for a refused step. The error is then searched for the fragment, and printed whole if it is
// not found.
TEST_P(ScriptErrors, NameTheStepAndTheProblem) {
  auto json = engine::ParseJson(GetParam().json, "s.json");
  ASSERT_TRUE(json.ok());
  auto steps = oneline::ParseScript(*json, "s.json");
  ASSERT_FALSE(steps.ok());
  EXPECT_NE(steps.error().find(GetParam().message), std::string::npos) << steps.error();
}

// Steps are counted from 1 in messages, but points in a list from 0: "jump" in the second step is
// reported as step 2, while the lone [1] in the second place of a stroke is "stroke"[1]. Numbers
// are checked for type as well as range, so 1.5 frames is refused, and 9999999999 is refused as a
// preference because a 32-bit integer ends at 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    testing::Values(BadScript{R"({"wait": 1})", "a script is a JSON array"},
                    BadScript{R"([{"wait": 1}, {"jump": 2}])", "step 2: unknown step"},
                    BadScript{R"([{"wait": -1}])", "step 1: \"wait\" must be a number of seconds >= 0"},
                    BadScript{R"([{"advanceClock": -60}])", "\"advanceClock\" must be a number of seconds from 0"},
                    BadScript{R"([{"advanceClock": "4h"}])", "\"advanceClock\" must be a number of seconds from 0"},
                    BadScript{R"([{"advanceClock": 1e12}])", "\"advanceClock\" must be a number of seconds from 0"},
                    BadScript{R"([{"frames": 1.5}])", "\"frames\" must be a whole number"},
                    BadScript{R"([{"touch": "hover", "at": [0, 0]}])", "\"touch\" must be began"},
                    BadScript{R"([{"touch": "began"}])", "\"at\" must be a point"},
                    BadScript{R"([{"stroke": []}])", "\"stroke\" must be a non-empty list"},
                    BadScript{R"([{"stroke": [[0, 0], [1]]}])", "\"stroke\"[1] must be a point"},
                    BadScript{R"([{"stroke": [[0, 0]], "spacing": 0}])", "\"spacing\" must be a number > 0"},
                    BadScript{R"([{"multitouch": [[0, 0]]}])", "two points"},
                    BadScript{R"([{"press": ""}])", "\"press\" must name an object"},
                    BadScript{R"([{"prefs": {"Music": "on"}}])", "\"prefs\".\"Music\" must be an integer"},
                    BadScript{R"([{"prefs": {"Music": 9999999999}}])", "outside 32 bits"},
                    BadScript{R"([{"screenshot": "../escape.png"}])", "without \"..\""},
                    BadScript{R"([{"screenshot": "/tmp/x.png"}])", "relative file name"},
                    BadScript{R"([{"screenshot": "shot\u0000.png"}])", "without a NUL character"},
                    BadScript{R"([{"ad": "skip"}])", "\"ad\" must be \"watch\" or \"close\""},
                    BadScript{R"([{"ad": 1}])", "\"ad\" must be \"watch\" or \"close\""},
                    BadScript{R"([{"pause": "yes"}])", "\"pause\" must be true (pause) or false (resume)"},
                    BadScript{R"([{"pause": 1}])", "\"pause\" must be true"},
                    // A misspelt key or a second action is never dropped without a word.
                    BadScript{R"([{"stroke": [[0, 0], [1, 0]], "lfit": false}])",
                              "step 1: \"lfit\" is not a key of a stroke step (it takes spacing, lift)"},
                    BadScript{R"([{"press": "Play", "at": [0, 0]}])", "\"at\" is not a key of a press step"},
                    BadScript{R"([{"frames": 1, "wait": 1000}])", "has both \"wait\" and \"frames\""},
                    BadScript{R"([{"touch": "began", "at": [0, 0], "stroke": [[0, 0]]}])",
                              "has both \"touch\" and \"stroke\""},
                    // Past INT64_MAX an unsigned number would wrap to a negative one.
                    BadScript{R"([{"prefs": {"Music": 18446744073709551615}}])", "outside 32 bits"},
                    BadScript{R"([{"prefs": {"Music": 9223372036854775808}}])", "outside 32 bits"},
                    BadScript{R"([{"prefs": {"Music": -9223372036854775808}}])", "outside 32 bits"}));

// Optional keys are left out of the stroke to show their defaults: a spacing of 0.1 and a lifted
// finger.
TEST(Script, GoodStepsParseWithDefaults) {
  auto json = engine::ParseJson(R"([{"stroke": [[0, 0], [1, 0]]}, {"multitouch": [[0, 0], [1, 1]], "frames": 3},
                                    {"prefs": {"Music": 0}}, {"screenshot": "a.png"}, {"pause": true},
                                    {"pause": false}, {"ad": "watch"}])");
  auto steps = oneline::ParseScript(*json, "s");
  ASSERT_TRUE(steps.ok()) << steps.error();
  // Stops the test here on a wrong count, since the checks below index the steps directly.
  ASSERT_EQ(steps->size(), 7u);
  // An ad step carries its choice as text in name, the field checked next.
  EXPECT_EQ((*steps)[6].kind, oneline::ScriptStep::Kind::Ad);
  EXPECT_EQ((*steps)[6].name, "watch");
  EXPECT_FLOAT_EQ((*steps)[0].spacing, 0.1f);
  EXPECT_TRUE((*steps)[0].lift);
  EXPECT_EQ((*steps)[1].frames, 3);
  // Zero is a real preference value and must come through as a stored entry.
  EXPECT_EQ((*steps)[2].prefs[0].second, 0);
  EXPECT_EQ((*steps)[4].kind, oneline::ScriptStep::Kind::Pause);
  // Both pause steps have the same kind; paused alone tells pausing from resuming.
  EXPECT_TRUE((*steps)[4].paused);
  EXPECT_FALSE((*steps)[5].paused);
}

}  // namespace
