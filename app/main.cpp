#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/cli/Options.hpp"
#include "app/desktop/DesktopWindow.hpp"
#include "app/headless/ScriptRunner.hpp"
#include "app/platform/Platform.hpp"
#include "app/platform/ShippedData.hpp"
#include "engine/App.hpp"
#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "scenes/Game.hpp"
#include "scenes/GameState.hpp"

using namespace game;

#ifndef ONELINE_SOURCE_DIR
#define ONELINE_SOURCE_DIR "."
#endif
#ifndef ONELINE_INSTALLED_DATA
#define ONELINE_INSTALLED_DATA "../share/oneline"
#endif

namespace {

int RunHeadless(const oneline::Options& o, engine::App& app, oneline::Game& game) {
  auto steps = oneline::LoadScript(o.script);
  if (!steps) {
    std::cerr << "oneline: " << steps.error() << '\n';
    return 2;
  }
  app.SetScreenSize({float(o.screenshotWidth), float(o.screenshotHeight)});
  oneline::platform::UseSilentAudio(app);
  std::filesystem::path shots = o.screenshotDir.empty() ? o.script.parent_path() : o.screenshotDir;
  oneline::ScriptRunner::Hooks hooks;
  hooks.screenshot = [&](const std::string& name, std::string& error) {
    return oneline::platform::Screenshot(app, o.screenshotWidth, o.screenshotHeight, shots / name, error);
  };
  game.Start(o.scene);
  oneline::ScriptRunner runner(app, hooks);
  std::string error;
  bool ok = runner.Run(*steps, error);
  if (!o.state.empty()) {
    auto written = engine::WriteJsonFile(o.state, oneline::CaptureState(app));
    if (!written) {
      std::cerr << "oneline: " << written.error() << '\n';
      return 1;
    }
  }
  if (!ok) {
    std::cerr << "oneline: " << o.script.string() << ": " << error << '\n';
    return 2;
  }
  engine::Debug::Log("headless run finished after " + std::to_string(runner.framesRun()) + " frames");
  return 0;
}

int RunDesktop(const oneline::Options& o, engine::App& app, oneline::Game& game) {
  std::string error;
  oneline::DesktopWindow::Config config;
  config.width = o.windowWidth;
  config.height = o.windowHeight;
  config.fullscreen = o.fullscreen;
  auto window = oneline::DesktopWindow::Open(config, error);
  if (!window) {
    std::cerr << "oneline: " << error << "\noneline: without a display, use --headless --script FILE\n";
    return 1;
  }
  auto platform = oneline::platform::Desktop::Create(app, window->renderer(), game.config().soundDir);
  oneline::DesktopWindow::Hooks hooks;
  hooks.toggleSettings = [&] { game.ToggleSettings(); };
  hooks.viewport = [&](int x, int y, int w, int h) { platform->SetViewport(x, y, w, h); };
  game.Start(o.scene);
  return window->Run(app, hooks);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = oneline::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "oneline: " << parsed.error << "\nTry 'oneline --help'.\n";
    return 2;
  }
  const oneline::Options& o = parsed.options;
  if (o.help) {
    std::cout << oneline::UsageText();
    return 0;
  }
  engine::Debug::SetQuiet(o.quiet);

  oneline::GameConfig config;
  auto shipped = oneline::platform::FindShippedData(oneline::platform::ExecutableDirectory(), ONELINE_INSTALLED_DATA,
                                                    ONELINE_SOURCE_DIR, oneline::platform::SoundDirectory());
  config.sourceDir = shipped.root;
  engine::Debug::Log("shipped data: " + shipped.root.string() + (shipped.installed ? " (installed)" : " (build tree)"));
  config.dataDir = o.dataDir;
  config.catalogue = o.catalogue;
  config.settings = o.settings;
  config.seed = o.seed;
  config.memoryMb = o.memoryMb;
  config.soundDir = shipped.sounds;

  engine::App app;
  auto game = oneline::Game::Create(app, config);
  if (!game) {
    std::cerr << "oneline: " << game.error() << '\n';
    return 2;
  }
  std::unique_ptr<std::ofstream> logFile;
  if (!o.headless) {
    logFile = std::make_unique<std::ofstream>((*game)->config().dataDir / "oneline.log", std::ios::app);
    std::ofstream* f = logFile.get();
    engine::Debug::SetSink([f](engine::LogLevel, std::string_view line) { *f << line << '\n' << std::flush; });
  }
  int code = o.headless ? RunHeadless(o, app, **game) : RunDesktop(o, app, **game);
  engine::Debug::SetSink(nullptr);
  return code;
}
