/*
 * Starts the game from the command line and turns the outcome into an exit code. The options
 * decide which data directory and platform services the run gets; the game is then created and its
 * host handed either to the headless runner or to the window. In the window, play is either
 * interactive or driven by a script, one script frame per displayed frame. Setup problems are
 * reported on stderr and end the run with 2, a failed script step in the window gives 1, and
 * otherwise the code comes from the host or the headless runner.
 */
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/cli/LevelPosition.hpp"
#include "app/cli/Options.hpp"
#include "app/desktop/DesktopWindow.hpp"
#include "app/headless/HeadlessRun.hpp"
#include "app/headless/ScratchDataDir.hpp"
#include "app/headless/ScriptRunner.hpp"
#include "app/platform/DesktopServices.hpp"
#include "app/platform/Platform.hpp"
#include "app/platform/PosixPlatform.hpp"
#include "app/platform/RecordingPlatform.hpp"
#include "app/platform/ShippedData.hpp"
#include "engine/App.hpp"
#include "engine/Application.hpp"
#include "engine/DataDirectoryCheck.hpp"
#include "engine/FileIo.hpp"
#include "engine/Host.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "scenes/Game.hpp"

using namespace game;

#ifndef ONELINE_SOURCE_DIR
// Fallbacks for a build that defines neither path; both are relative and are passed to
// FindShippedData as they stand.
#define ONELINE_SOURCE_DIR "."
#endif
#ifndef ONELINE_INSTALLED_DATA
#define ONELINE_INSTALLED_DATA "../share/oneline"
#endif

namespace {

// Opens everything that can fail (window, frame log, script) before host.Init, so those errors
// return 2 without the game having started. The hooks capture locals of this function by reference
// and are therefore usable only while it runs.
int RunDesktop(const oneline::Options& o, engine::Host& host, oneline::Game& game) {
  engine::App& app = host.app();
  std::string error;
  oneline::DesktopWindow::Config config;
  config.width = o.windowWidth;
  config.height = o.windowHeight;
  config.fullscreen = o.fullscreen;
  auto window = oneline::DesktopWindow::Open(config, error);
  if (!window) {
    std::cerr << "oneline: " << error << "\noneline: without a display, use --headless --script FILE\n";
    return 2;
  }
  // Declared after the window so that it is destroyed first: it draws into the renderer the window
  // owns.
  auto platform = oneline::platform::Desktop::Create(app, window->renderer(), game.config().soundDir);
  oneline::DesktopWindow::Hooks hooks;
  hooks.viewport = [&](int x, int y, int w, int h) {
    platform->SetViewport(x, y, w, h);
    platform->SetDirectTarget(window->directTarget());
    platform->AttachAudioWhenOpen();  // the viewport is set once per frame, before the step
  };
  hooks.pictureLost = [&] { platform->DrawWholeFrame(); };
  hooks.drawnRows = [&] { return platform->LastRows(); };
  hooks.drawMs = [&] { return platform->LastDrawMs(); };
  // The run's own outputs never replace a file the game keeps in its data directory.
  const std::filesystem::path data = engine::Application::dataPath();
  // Has to come before the open below, because trunc would empty a data file the moment it was
  // opened.
  if (!o.frameLog.empty() && engine::NamesADataFile(o.frameLog, data, oneline::Game::DataFileNames())) {
    std::cerr << "oneline: --frame-log " << o.frameLog.string() << " names a file the game keeps in its data directory "
              << data.string() << "; write the frame log somewhere else\n";
    return 2;
  }
  std::ofstream frameLog;
  if (!o.frameLog.empty()) {
    frameLog.open(o.frameLog, std::ios::trunc);
    if (!frameLog) {
      std::cerr << "oneline: cannot write the frame log " << o.frameLog << '\n';
      return 2;
    }
    // Writes one JSON object per frame record, each ended by a newline, so the log can be read
    // line by line.
    hooks.frameLog = [&](const oneline::DesktopWindow::FrameRecord& f) {
      frameLog << engine::Json{{"frame", f.frame},          {"step_ms", f.stepMs}, {"draw_ms", f.drawMs},
                               {"present_ms", f.presentMs}, {"rows", f.rows},      {"whole", f.whole},
                               {"presented", f.presented}}
                      .dump()
               << '\n';
    };
  }
  std::vector<oneline::ScriptStep> steps;
  if (!o.script.empty()) {
    // The script is read in full before Init, so a malformed one stops the run before its first
    // frame.
    auto loaded = oneline::LoadScript(o.script);
    if (!loaded) {
      std::cerr << "oneline: " << loaded.error() << '\n';
      return 2;
    }
    steps = std::move(*loaded);
  }
  // From here on every path ends in host.Quit(); the error returns above all come before Init.
  host.Init(o.scene);
  if (o.script.empty()) {
    window->Run(host, hooks);
    return host.Quit();
  }
  // The script in the real window, a frame per displayed frame; the window closes when it ends.
  oneline::ScriptRunner::Hooks run;
  run.frame = [&] { return window->Frame(host, hooks); };
  // As the headless runner: screenshots go to the current folder unless a folder is given.
  std::filesystem::path shots = o.screenshotDir.empty() ? std::filesystem::path(".") : o.screenshotDir;
  run.fullscreen = [&] { window->ToggleFullscreen(); };
  run.screenshot = [&](const std::string& name, std::string& error) {
    // Tested on the joined path, since the same name can be free in one folder and belong to a
    // data file in another.
    if (engine::NamesADataFile(shots / name, data, oneline::Game::DataFileNames())) {
      error = "\"" + name + "\" leads to a file the game keeps in its data directory " + data.string();
      return false;
    }
    return oneline::platform::Screenshot(app, o.screenshotWidth, o.screenshotHeight, shots, name, error);
  };
  oneline::ScriptRunner runner(host, run);
  std::string failed;
  bool ok = runner.Run(steps, failed);
  if (!ok) std::cerr << "oneline: " << o.script.string() << ": " << failed << '\n';
  // Quit also runs after a failed step, so the game still shuts down in the usual way. The failure
  // then replaces its code with 1, while a script that ran through returns the code of Quit
  // unchanged.
  int code = host.Quit();
  return ok ? code : 1;
}

}  // namespace

// Builds the run's objects in order of dependence, and their destruction in reverse order is
// relied on: the log file goes first, then game, host and app, then the platform, the scratch
// directory and last the services that all file access goes through.
int main(int argc, char** argv) {
  // Every file of the run goes through it, headless runs included: they write real files.
  oneline::platform::DesktopServices services;
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = oneline::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "oneline: " << parsed.error << "\nTry 'oneline --help'.\n";
    return 2;
  }
  const oneline::Options& o = parsed.options;
  // Answered before any data directory is chosen or created, so asking for help leaves nothing
  // behind.
  if (o.help) {
    std::cout << oneline::UsageText();
    return 0;
  }
  // Set ahead of the first Log call below, so that it applies from the first line on.
  engine::Debug::SetQuiet(o.quiet);

  oneline::GameConfig config;
  auto shipped = oneline::platform::FindShippedData(oneline::platform::ExecutableDirectory(), ONELINE_INSTALLED_DATA,
                                                    ONELINE_SOURCE_DIR, oneline::platform::SoundDirectory());
  config.sourceDir = shipped.root;
  engine::Debug::Log("shipped data: " + shipped.root.string() + (shipped.installed ? " (installed)" : " (build tree)"));
  config.dataDir = o.dataDir;
  // A script plays, buys and resets: without --data-dir it gets a folder of its own, not the player's.
  std::optional<oneline::ScratchDataDir> scratch;
  // An explicit --data-dir wins even for a script. With --script alone or --headless alone a
  // scratch folder is made; an interactive run without --data-dir keeps the empty dataDir in its
  // config.
  if ((o.headless || !o.script.empty()) && o.dataDir.empty()) {
    std::string error;
    scratch.emplace(error);
    // The constructor signals failure by an empty path and puts the reason in error, so the path
    // is what is tested.
    if (scratch->path().empty()) {
      std::cerr << "oneline: " << error << '\n';
      return 2;
    }
    config.dataDir = scratch->path();
    engine::Debug::Log("scripted run without --data-dir: using the fresh temporary data directory " +
                       config.dataDir.string() + " (removed when the run ends)");
  }
  config.catalogue = o.catalogue;
  config.settings = o.settings;
  config.ads = o.ads;
  config.seed = o.seed;
  config.memoryMb = o.memoryMb;
  config.remoteConfig = o.remoteConfig;
  config.consentAcceptAll = o.consentAcceptAll;
  config.soundDir = shipped.sounds;

  // The machine's services for the desktop; headless runs record addresses instead of opening them.
  oneline::platform::PosixPlatform posix;
  oneline::platform::RecordingPlatform recorder(&posix);
  // Installed before the app and the game exist, and destroyed after them because it is declared
  // earlier. The cast gives both branches of the conditional the same base type.
  engine::ScopedPlatform installed(o.headless ? static_cast<engine::PlatformServices&>(recorder) : posix);

  engine::App app;
  engine::Host host(app);
  auto game = oneline::Game::Create(app, config);
  if (!game) {
    std::cerr << "oneline: " << game.error() << '\n';
    return 2;
  }
  if (!o.level.empty()) {
    // Needs the created game, whose catalogue is searched, and must precede RunDesktop, where Init
    // starts the scene.
    auto position = oneline::FindLevelPosition((*game)->levels(), o.level);
    if (!position) {
      std::cerr << "oneline: --level: " << position.error() << '\n';
      return 2;
    }
    // As if the player had played up to it: the stored position and the level number shown.
    engine::Prefs::SetInt("OneLineLevel", *position);
    // The position counts from 0 and the number shown from 1: position 4 is stored as 4 with the
    // number 5. Both keys are written together so that they agree.
    engine::Prefs::SetInt("OneLineLevelNumber", *position + 1);
    engine::Debug::Log("--level: starting at catalogue position " + std::to_string(*position + 1));
  }
  std::unique_ptr<engine::AppendFile> logFile;  // close-on-exec and private, like every file of the data directory
  if (!o.headless) {
    auto opened = engine::OpenForAppend((*game)->config().dataDir / oneline::Game::kLogFileName);
    if (opened) {
      logFile = std::move(*opened);
      // The sink holds a plain pointer while logFile keeps ownership, so the sink must be removed
      // before logFile is destroyed.
      engine::Debug::SetSink([file = logFile.get()](engine::LogLevel, std::string_view line) {
        file->Append(std::string(line) + '\n');  // the log cannot report its own failure
      });
    } else {
      // A log file that cannot be opened does not end the run, unlike the setup errors above.
      std::cerr << "oneline: " << opened.error() << "; logging to the terminal only\n";
    }
  }
  int code = o.headless ? oneline::RunHeadless(o, host, recorder) : RunDesktop(o, host, **game);
  // Done while logFile still exists: it is destroyed before game, host and app, and a line logged
  // by their destructors would otherwise go through a dangling pointer.
  engine::Debug::SetSink(nullptr);
  return code;
}
