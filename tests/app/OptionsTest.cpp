/*
 * Checks what the command line parser accepts, what it stores and what it says when it refuses.
 * Tables cover the remote configuration, consent and memory flags, calling ParseOptions directly
 * and reading either the error or the options from its result. The remaining tests check which
 * flags go together, what the usage text mentions, and that the settings file and the command line
 * judge remote addresses alike.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/cli/Options.hpp"
#include "scenes/Settings.hpp"

struct RemoteFlagCase {
  const char* name;
  std::vector<std::string> args;
  // An empty optional means the flag was not given, which for consent is a third state beside
  // accept (true) and reject (false).
  std::optional<std::string> remoteConfig;
  std::optional<bool> consentAcceptAll;
  const char* error;  // part of the message, or "" for none
};

class RemoteAndConsentFlags : public ::testing::TestWithParam<RemoteFlagCase> {};

TEST_P(RemoteAndConsentFlags, ParseOrNameTheProblem) {
  const auto& c = GetParam();
  auto r = oneline::ParseOptions(c.args);
  // The first character tells whether a problem is expected, as an empty string starts with its
  // terminating zero. After a refusal the options are not looked at.
  if (*c.error) {
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    return;
  }
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.options.remoteConfig, c.remoteConfig);
  EXPECT_EQ(r.options.consentAcceptAll, c.consentAcceptAll);
}

static std::string FileUrl(const char* relative) {
  return "file://" + std::filesystem::absolute(relative).lexically_normal().string();
}

// The query "?k=1" has to survive unchanged. "conf/../remote.json" must come out the same as
// "remote.json", so the dots are resolved in the path's text and no conf folder is needed.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoteAndConsentFlags,
    ::testing::Values(RemoteFlagCase{"NeitherByDefault", {}, std::nullopt, std::nullopt, ""},
                      RemoteFlagCase{"AnHttpsAddress",
                                     {"--remote-config", "https://config.example/a.json?k=1"},
                                     "https://config.example/a.json?k=1",
                                     std::nullopt,
                                     ""},
                      RemoteFlagCase{"AFileAddress",
                                     {"--remote-config", "file:///srv/remote.json"},
                                     "file:///srv/remote.json",
                                     std::nullopt,
                                     ""},
                      RemoteFlagCase{"APlainPathBecomesAFileAddress",
                                     {"--remote-config", "conf/../remote.json"},
                                     FileUrl("remote.json"),
                                     std::nullopt,
                                     ""},
                      RemoteFlagCase{"AnotherScheme",
                                     {"--remote-config", "ftp://config.example/a.json"},
                                     std::nullopt,
                                     std::nullopt,
                                     "must start with http://, https:// or file://"},
                      RemoteFlagCase{
                          "NoValue", {"--remote-config"}, std::nullopt, std::nullopt, "--remote-config needs a value"},
                      RemoteFlagCase{"Accept", {"--consent", "accept"}, std::nullopt, true, ""},
                      RemoteFlagCase{"Reject", {"--consent", "reject"}, std::nullopt, false, ""},
                      RemoteFlagCase{"AnotherAnswer",
                                     {"--consent", "yes"},
                                     std::nullopt,
                                     std::nullopt,
                                     "--consent: \"yes\" must be accept or reject"}),
    [](const auto& info) { return std::string(info.param.name); });

// A script runs headless or in the window; the frame log is the window's alone.
TEST(WindowFlags, ScriptInTheWindowAndTheFrameLog) {
  // Without --headless both flags are accepted together, and their values are kept as given.
  auto r = oneline::ParseOptions({"--script", "s.json", "--frame-log", "frames.jsonl"});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.options.script, "s.json");
  EXPECT_EQ(r.options.frameLog, "frames.jsonl");
  EXPECT_FALSE(r.options.headless);
  // The same flags with --headless added are refused, and the message has to name the frame log,
  // not the script.
  r = oneline::ParseOptions({"--headless", "--script", "s.json", "--frame-log", "frames.jsonl"});
  EXPECT_NE(r.error.find("--frame-log is for the window"), std::string::npos) << r.error;
  // An empty value is not the same as a missing one: the flag has its argument, but the argument
  // cannot be a path.
  EXPECT_NE(oneline::ParseOptions({"--frame-log", ""}).error.find("needs a non-empty path"), std::string::npos);
}

struct MemoryFlagCase {
  const char* value;
  // Zero is a value here, so a refusal needs the empty optional to be told apart from it.
  std::optional<int> memoryMb;  // none: refused
};

class MemoryFlag : public ::testing::TestWithParam<MemoryFlagCase> {};

// 0 stands for a machine that cannot tell its memory size.
TEST_P(MemoryFlag, TakesMegabytesOrZeroForUnknown) {
  auto r = oneline::ParseOptions({"--memory-mb", GetParam().value});
  // Tests whether the optional is empty, not whether the number is zero, so the row for "0" goes
  // on to the checks of a good value.
  if (!GetParam().memoryMb) {
    EXPECT_NE(r.error.find("--memory-mb: \"" + std::string(GetParam().value) + "\" is not a number of megabytes"),
              std::string::npos)
        << r.error;
    return;
  }
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.options.memoryMb, GetParam().memoryMb);
}

// "-1" is a number but no size, and "lots" is no number; both get the same message, with the value
// quoted in it.
INSTANTIATE_TEST_SUITE_P(Table, MemoryFlag,
                         ::testing::Values(MemoryFlagCase{"0", 0}, MemoryFlagCase{"1024", 1024},
                                           MemoryFlagCase{"-1", std::nullopt}, MemoryFlagCase{"lots", std::nullopt}));

// Looks for each flag together with its choices, so the usage text must also show what values they
// take.
TEST(Usage, NamesTheRemoteAndConsentFlags) {
  std::string usage = oneline::UsageText();
  EXPECT_NE(usage.find("--remote-config URL|FILE"), std::string::npos);
  EXPECT_NE(usage.find("--consent accept|reject"), std::string::npos);
}

// The settings file's remoteConfig.url and --remote-config take the same addresses.
TEST(RemoteAddress, TheSettingsFileAndTheFlagAgreeOnSchemes) {
  // Mixed case is included because schemes do not depend on case. The list holds good and bad
  // addresses, so the two readers have to agree on refusals as well as on acceptance.
  for (const char* address :
       {"https://a.example/c.json", "HTTPS://a.example/c.json", "Http://a.example/c.json", "file:///srv/c.json",
        "FILE:///srv/c.json", "ftp://a.example/c.json", "javascript://x", "https:/a.example"}) {
    // The same address goes in as remoteConfig.url of a settings object built in memory;
    // "settings.json" is just the name passed along with it, and no file is read by the test.
    auto settings = oneline::ParseSettings(engine::Json{{"remoteConfig", {{"url", address}}}}, "settings.json");
    auto flag = oneline::ParseOptions({"--remote-config", address});
    // An address without "://" is a file name to the flag, so only addresses with a scheme compare.
    if (std::string_view(address).find("://") == std::string_view::npos) continue;
    // Compares the two verdicts with each other and not with a fixed answer, so a scheme added to
    // one reader and not to the other fails here. In this list "https:/a.example" is the one
    // skipped above.
    EXPECT_EQ(settings.ok(), flag.error.empty())
        << address << ": " << (settings ? "" : settings.error()) << " / " << flag.error;
  }
}
