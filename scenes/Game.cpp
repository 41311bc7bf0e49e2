/*
 * Prepares everything the game needs before its first scene. Create fills in the missing paths,
 * loads settings, levels and sounds, opens the data directory and its stores, configures the
 * services and finally registers the scenes; Start then loads one of them by number. Each step
 * that can fail returns its error at once, except for sound, which is optional. The scene builders
 * and the key handler are registered last, so a failed Create leaves none of them pointing at a
 * destroyed Game.
 */
#include "scenes/Game.hpp"

#include "scenes/EscapeKey.hpp"

#include <algorithm>
#include <future>
#include <system_error>
#include <thread>

#include "board/LevelGraph.hpp"
#include "board/LevelTemplate.hpp"
#include "engine/Application.hpp"
#include "engine/DataDirectoryCheck.hpp"
#include "engine/DataDirectoryLock.hpp"
#include "engine/FileIo.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/Random.hpp"
#include "engine/TextStore.hpp"
#include "flow/OneLineManager.hpp"
#include "scenes/PlayScene.hpp"
#include "scenes/SketchScene.hpp"
#include "scenes/SplashScene.hpp"
#include "sdk/AdBehaviour.hpp"
#include "sdk/EventLog.hpp"
#include "sdk/consent/ConsentService.hpp"
#include "sdk/remote_config/RemoteValues.hpp"

using namespace game;

namespace oneline {
using engine::Expected;

// Returns all levels in catalogue order or a single error, never a partial list.
Expected<std::vector<LoadedLevel>> LoadLevels(const std::filesystem::path& cataloguePath) {
  using R = Expected<std::vector<LoadedLevel>>;
  auto catalogue = LoadCatalogue(cataloguePath);
  if (!catalogue) return R::Error(catalogue.error());
  auto problems = CheckCatalogueInvariant(*catalogue);
  if (!problems.empty()) return R::Error(cataloguePath.string() + ": " + problems.front());
  // Figures are read and checked in parallel (the start waits for them); the first problem in
  // catalogue order is the one reported, as a reading one by one would.
  const auto& entries = catalogue->levels;
  // One slot per entry, made before the threads start: each worker writes only its own slots, so
  // no lock is needed and the vector never reallocates under them.
  std::vector<Expected<LoadedLevel>> read(entries.size(), Expected<LoadedLevel>::Error(""));
  // Workers take interleaved entries: with 10 levels and 4 workers, worker 1 reads 1, 5 and 9. A
  // bad figure fills its slot with the error and the worker goes on, so that the earliest problem
  // can still be found.
  auto readRange = [&](size_t begin, size_t step) {
    for (size_t i = begin; i < entries.size(); i += step) {
      const CatalogueEntry& e = entries[i];
      auto figure = LoadLevelFile(e.levelFile);
      if (!figure) {
        read[i] = Expected<LoadedLevel>::Error(figure.error());
        continue;
      }
      // The level tool's structural checks; its fairness rules stay the tool's.
      auto broken = LevelGraph::CheckEndpoints(*figure);
      if (broken.empty()) broken = LevelGraph::CheckTraceable(*figure);
      if (!broken.empty()) {
        read[i] = Expected<LoadedLevel>::Error(e.levelFile.string() + ": " + broken.front());
        continue;
      }
      // The template and the LoadedLevel are given the same read-only figure. `figure` is moved
      // from here on and must not be used again.
      auto shared = std::make_shared<const LevelFile>(std::move(*figure));
      auto prefab = MakeLevelTemplate(shared, e.levelFile.string());
      if (!prefab)
        read[i] = Expected<LoadedLevel>::Error(prefab.error());
      else
        read[i] = LoadedLevel{e, shared, std::move(*prefab)};
    }
  };
  // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1, and 16
  // becomes 4.
  size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::vector<std::future<void>> running;
  for (size_t w = 1; w < workers; ++w) running.push_back(std::async(std::launch::async, readRange, w, workers));
  // The calling thread does the share of worker 0, so with one worker no thread is started.
  readRange(0, workers);
  // Waits for every worker before `read` is looked at, and passes on an exception thrown in one.
  for (auto& r : running) r.get();
  std::vector<LoadedLevel> levels;
  levels.reserve(read.size());
  for (auto& r : read) {
    if (!r) return R::Error(r.error());
    levels.push_back(std::move(*r));
  }
  return levels;
}

const std::vector<std::string>& Game::DataFileNames() {
  static const std::vector<std::string> names = {engine::DataDirectoryLock::kFileName, engine::Prefs::kFileName,
                                                 engine::DefaultValues::kFileName, sdk::EventLog::kFileName,
                                                 kLogFileName};
  return names;
}

Expected<std::unique_ptr<Game>> Game::Create(engine::App& app, const GameConfig& input) {
  using R = Expected<std::unique_ptr<Game>>;
  // Works on a copy, so the defaults filled in below do not reach the caller's config.
  GameConfig config = input;
  if (config.catalogue.empty()) config.catalogue = config.sourceDir / "levels" / "catalogue.json";
  if (config.settings.empty()) config.settings = config.sourceDir / "settings.json";
  if (config.dataDir.empty()) config.dataDir = engine::Application::DefaultDataDirectory();

  std::unique_ptr<Game> game(new Game(app, config));
  auto settings = LoadSettings(config.settings);
  if (!settings) return R::Error(settings.error());
  game->settings_ = std::move(*settings);
  ApplySettings(game->settings_, config.settings.string());
  // A separate ads file replaces the whole ads part of the settings and is not merged with it: a
  // value it leaves out returns to the AdSettings default, not to the one in settings.json. This
  // must come before the behaviour is put to use below.
  if (!config.ads.empty()) {
    auto ads = LoadAdSettings(config.ads);
    if (!ads) return R::Error(ads.error());
    game->settings_.ads = std::move(*ads);
  }
  sdk::AdBehaviour::Use(game->settings_.ads.behaviour);
  if (config.remoteConfig) game->settings_.remoteConfigUrl = *config.remoteConfig;

  auto levels = LoadLevels(config.catalogue);
  if (!levels) return R::Error(levels.error());
  game->levels_ = std::move(*levels);

  // A sound folder that cannot be loaded costs only the sound: the game logs a warning and starts
  // without clips.
  if (!config.soundDir.empty()) {
    auto clips = LoadAudioClips(config.soundDir);
    if (clips)
      game->clips_ = std::move(*clips);
    else
      engine::Debug::LogWarning(clips.error() + "; playing without sound");
  } else {
    game->clips_ = config.clips;
  }

  // The folder must exist before it is checked, and the check comes before the stores open their
  // files in it.
  auto folder = engine::CreatePrivateDirectory(config.dataDir);
  if (!folder) return R::Error(config.dataDir.string() + ": cannot create the data directory: " + folder.error());
  engine::Application::SetDataPath(config.dataDir);
  if (auto checked = engine::CheckDataDirectory(config.dataDir, DataFileNames()); !checked)
    return R::Error(checked.error());
  // A store that cannot keep progress stops the game here, never write by write later.
  if (auto store = engine::Prefs::OpenInDirectory(config.dataDir); !store) return R::Error(store.error());
  if (auto texts = engine::DefaultValues::OpenInDirectory(config.dataDir); !texts) return R::Error(texts.error());

  sdk::RemoteConfigSetup remote;
  remote.url = game->settings_.remoteConfigUrl;
  remote.dependenciesAvailable = game->settings_.remoteDependenciesAvailable;
  sdk::RemoteValues::Configure(remote);
  sdk::ConsentService::Configure(game->settings_.consentInEea ? sdk::ConsentRegion::EEA : sdk::ConsentRegion::Other);
  // Tests whether an answer was given, not what it is: a given "false" is passed on too.
  if (config.consentAcceptAll) sdk::ConsentService::AnswerAhead(*config.consentAcceptAll);

  if (config.seed) engine::Random::InitState(*config.seed);
  if (config.memoryMb) engine::SystemInfo::OverrideMemory(*config.memoryMb);

  // The scene builders keep this plain pointer. Returning the unique_ptr does not move the Game
  // itself, so the pointer stays good as long as the caller keeps the Game; it must outlive the
  // scene loads.
  Game* g = game.get();
  // Escape, and the browser's back gesture, reach the game through the host.
  app.SetKeyHandler([&app](engine::HostKey key) {
    if (key == engine::HostKey::Escape) PressEscape(app);
  });
  app.RegisterScene(0, "Splash", [g](engine::App& a) { BuildSplashScene(a, *g); });
  app.RegisterScene(1, "Play", [g](engine::App& a) { BuildPlayScene(a, *g); });
  app.RegisterScene(2, "Sketch", [g](engine::App& a) { BuildSketchScene(a, *g); });
  engine::Debug::Log("catalogue: " + std::to_string(g->levels_.size()) + " levels from " + config.catalogue.string());
  engine::Debug::Log("data directory: " + config.dataDir.string());
  return game;
}

// `scene` is one of the numbers registered in Create: 0 splash, 1 play, 2 sketch.
void Game::Start(int scene) { app_.LoadSceneImmediately(scene); }

}  // namespace oneline
