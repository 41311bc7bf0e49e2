#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/LevelFile.hpp"
#include "engine/App.hpp"
#include "engine/Expected.hpp"
#include "engine/RunState.hpp"
#include "flow/CatalogueFile.hpp"
#include "presentation/AudioClips.hpp"
#include "scenes/Settings.hpp"
#include "sdk/StandIns.hpp"

namespace oneline {

struct GameConfig {
  std::filesystem::path sourceDir;  // where the shipped levels/, settings.json and sounds live
  std::filesystem::path dataDir;
  std::filesystem::path catalogue;  // empty: the shipped one
  std::filesystem::path settings;   // empty: the shipped one
  std::filesystem::path ads;        // empty: "ads" of the settings; else the ad settings in their place
  std::filesystem::path soundDir;   // empty: no sound files (silent clips keep their lengths)
  game::AudioClipSet clips;         // clips the platform makes itself (the browser's); read when soundDir is empty
  std::optional<unsigned> seed;
  std::optional<int> memoryMb;
  std::optional<std::string> remoteConfig;  // over the settings' remoteConfig.url
  std::optional<bool> consentAcceptAll;     // answers the consent form ahead: true accept all, false reject all
};

// A catalogue entry with its figure read and checked once per run.
struct LoadedLevel {
  game::CatalogueEntry entry;
  std::shared_ptr<const game::LevelFile> figure;
  engine::Prefab prefab;
};

// Everything a run of the game needs before its first frame: the data directory and its store,
// the settings, the catalogue with every figure, and the scenes registered on the app.
class Game {
 public:
  // The desktop front end's log, beside the stores in the data directory.
  static constexpr const char* kLogFileName = "oneline.log";
  // Every file the game keeps in its data directory (the SQLite stores' companions aside).
  static const std::vector<std::string>& DataFileNames();
  static engine::Expected<std::unique_ptr<Game>> Create(engine::App& app, const GameConfig& config);
  void Start(int scene);

  const Settings& settings() const { return settings_; }
  const std::vector<LoadedLevel>& levels() const { return levels_; }
  const GameConfig& config() const { return config_; }
  const game::AudioClipSet& clips() const { return clips_; }
  engine::App& app() { return app_; }

 private:
  Game(engine::App& app, GameConfig config) : app_(app), config_(std::move(config)) {
    engine::RunState::Install(&runState_);
    sdk::StandIns::Install(&standIns_);
  }
  // The engine's services' and the SDK stand-ins' state of this run: made with the game, installed
  // before anything is configured, gone with it (the stores closed, the data directory's lock let go).
  engine::RunState runState_;
  sdk::StandIns standIns_;
  engine::App& app_;
  GameConfig config_;
  Settings settings_;
  std::vector<LoadedLevel> levels_;
  game::AudioClipSet clips_;
};

// Reads a catalogue and every figure it lists; the first problem names the file and the field.
engine::Expected<std::vector<LoadedLevel>> LoadLevels(const std::filesystem::path& catalogue);

}  // namespace oneline
