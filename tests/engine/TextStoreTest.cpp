#include "engine/SqliteStores.hpp"
#include "engine/TextStore.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/Log.hpp"
#include "tests/support/TempDir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<SqliteTextStore> OpenOrFail(const fs::path& file) {
  auto opened = SqliteTextStore::Open(file);
  EXPECT_TRUE(opened.ok()) << opened.error();
  return opened.ok() ? std::move(opened.value()) : nullptr;
}

struct TextStoreKind {
  const char* name;
  std::function<std::unique_ptr<TextStore>(const fs::path& dir)> make;
};

class EveryTextStore : public ::testing::TestWithParam<TextStoreKind> {
 protected:
  testsupport::TempDir dir{"texts"};
};

TEST_P(EveryTextStore, KeepsTextsByExactKeyAndErasesThemAll) {
  auto store = GetParam().make(dir.path);
  bool found = true;
  EXPECT_EQ(store->GetString("IABTCF_PurposeConsents", "none", &found), "none");
  EXPECT_FALSE(found);
  store->SetString("IABTCF_PurposeConsents", "1111001011");
  store->SetString("iabtcf_purposeconsents", "0");
  store->SetString("IABTCF_gdprApplies", "1");
  store->SetString("", "empty key");
  store->SetString("IABTCF_PurposeConsents", "0000000000");
  EXPECT_EQ(store->GetString("IABTCF_PurposeConsents", "", &found), "0000000000");
  EXPECT_TRUE(found);
  EXPECT_EQ(store->GetString(""), "empty key");
  EXPECT_EQ(store->Entries(), (std::vector<TextEntry>{{"", "empty key"},
                                                      {"IABTCF_PurposeConsents", "0000000000"},
                                                      {"IABTCF_gdprApplies", "1"},
                                                      {"iabtcf_purposeconsents", "0"}}));
  store->DeleteKey("iabtcf_purposeconsents");
  EXPECT_FALSE(store->HasKey("iabtcf_purposeconsents"));
  EXPECT_TRUE(store->HasKey("IABTCF_gdprApplies"));
  store->DeleteAll();
  EXPECT_TRUE(store->Entries().empty());
  store->SetStrings({{"IABTCF_PurposeConsents", "1"}, {"IABTCF_gdprApplies", "0"}, {"IABTCF_PurposeConsents", "11"}});
  EXPECT_EQ(store->Entries(), (std::vector<TextEntry>{{"IABTCF_PurposeConsents", "11"}, {"IABTCF_gdprApplies", "0"}}))
      << "in order: a later value of the same key wins";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryTextStore,
                         ::testing::Values(TextStoreKind{"Memory",
                                                         [](const fs::path&) {
                                                           return std::unique_ptr<TextStore>(
                                                               std::make_unique<MemoryTextStore>());
                                                         }},
                                           TextStoreKind{"Sqlite",
                                                         [](const fs::path& dir) {
                                                           return std::unique_ptr<TextStore>(
                                                               OpenOrFail(dir / "defaults.sqlite3"));
                                                         }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultValuesDoor, OpensItsOwnFileInTheDataDirectory) {
  testsupport::TempDir dir{"texts"};
  ASSERT_TRUE(DefaultValues::OpenInDirectory(dir.path / "data"));
  DefaultValues::SetString("IABTCF_gdprApplies", "1");
  EXPECT_TRUE(fs::exists(dir.path / "data" / "defaults.sqlite3"));
  DefaultValues::Use(nullptr);
  ASSERT_TRUE(DefaultValues::OpenInDirectory(dir.path / "data"));
  EXPECT_EQ(DefaultValues::GetString("IABTCF_gdprApplies"), "1");
  DefaultValues::Use(nullptr);
}

}  // namespace
}  // namespace engine
