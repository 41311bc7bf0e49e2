#include "app/headless/HeadlessRun.hpp"

#include <iostream>

#include "app/headless/ScriptRunner.hpp"
#include "app/platform/Platform.hpp"
#include "engine/Application.hpp"
#include "engine/DataDirectoryCheck.hpp"
#include "engine/Log.hpp"
#include "scenes/Game.hpp"
#include "scenes/GameState.hpp"

namespace oneline {

namespace {
// A scene load and the play scene's start-up take a handful of frames; two seconds is ample.
constexpr int kMaxSettleFrames = 120;
}  // namespace

int RunHeadless(const Options& o, engine::Host& host, const platform::RecordingPlatform& recorder) {
  auto steps = LoadScript(o.script);
  if (!steps) {
    std::cerr << "oneline: " << steps.error() << '\n';
    return 2;
  }
  engine::App& app = host.app();
  // The output is the screenshot, the game's screen whole whatever its shape, one pixel a window
  // unit: the script's pointers land on the very screen points it aimed at.
  host.Resize(o.screenshotWidth, o.screenshotHeight, 1, engine::Host::kAnyShape);
  platform::UseSilentAudio(app);
  // Without a folder given, screenshots go to the current folder, never beside a tracked script.
  std::filesystem::path shots = o.screenshotDir.empty() ? std::filesystem::path(".") : o.screenshotDir;
  // The run's own outputs never replace a file the game keeps in its data directory.
  const std::filesystem::path data = engine::Application::dataPath();
  if (!o.state.empty() && engine::NamesADataFile(o.state, data, Game::DataFileNames())) {
    std::cerr << "oneline: --state " << o.state.string() << " names a file the game keeps in its data directory "
              << data.string() << "; write the state somewhere else\n";
    return 2;
  }
  ScriptRunner::Hooks hooks;
  hooks.screenshot = [&](const std::string& name, std::string& error) {
    if (engine::NamesADataFile(shots / name, data, Game::DataFileNames())) {
      error = "\"" + name + "\" leads to a file the game keeps in its data directory " + data.string();
      return false;
    }
    return platform::Screenshot(app, o.screenshotWidth, o.screenshotHeight, shots, name, error);
  };
  host.Init(o.scene);
  ScriptRunner runner(host, hooks);
  std::string error;
  bool ok = runner.Run(*steps, error);
  if (!o.state.empty()) {
    if (!runner.quit() && !runner.Settle([&] { return SceneSettled(app); }, kMaxSettleFrames))
      engine::Debug::LogWarning("state: the scene is still loading after " + std::to_string(kMaxSettleFrames) +
                                " frames; writing it as it stands");
    engine::Json state = CaptureState(app);
    state["openedUrls"] = recorder.openedUrls();
    auto written = engine::WriteJsonFile(o.state, state);
    if (!written) {
      std::cerr << "oneline: " << written.error() << '\n';
      host.Quit();
      return 1;
    }
  }
  bool endedByGame = runner.quit();
  int code = host.Quit();
  if (!ok) {
    std::cerr << "oneline: " << o.script.string() << ": " << error << '\n';
    return 2;
  }
  if (endedByGame)
    engine::Debug::Log("headless run ended by the game after " + std::to_string(runner.framesRun()) + " frames");
  else
    engine::Debug::Log("headless run finished after " + std::to_string(runner.framesRun()) + " frames");
  return code;
}

}  // namespace oneline
