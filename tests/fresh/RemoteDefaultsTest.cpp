// Runs alone in its own process, before anything can reset or fetch the remote values: what it sees
// are the class-level initialisers themselves.
#include <gtest/gtest.h>

#include "engine/App.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "services/FirebaseManager.hpp"

using namespace game;

namespace {

TEST(NewProcess, RemoteValuesHoldTheirBuiltInDefaults) {
  EXPECT_EQ(FirebaseManager::AdmobCounter, 0);
  EXPECT_EQ(FirebaseManager::AdTimer, 20);
  EXPECT_EQ(FirebaseManager::InGameAdTimer, 20);
  EXPECT_EQ(FirebaseManager::InGameAdTimer2, 20);
  EXPECT_EQ(FirebaseManager::AdLevel, 2);
  EXPECT_EQ(FirebaseManager::Lvlprogress, 1);
  EXPECT_FALSE(FirebaseManager::Instance);

  engine::Debug::SetQuiet(true);
  engine::App app;
  auto* fm = app.CreateGameObject("FirebaseManager")->AddComponent<FirebaseManager>();
  ASSERT_TRUE(fm->levelList.has_value()) << "an empty record until \"levels\" is read";
  EXPECT_TRUE(fm->levelList->Levels.empty());
}

}  // namespace
