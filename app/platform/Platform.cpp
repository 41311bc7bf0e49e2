#include "app/platform/Platform.hpp"

#include <SDL.h>

#include <cstdlib>

#include "app/desktop/MixerAudioBackend.hpp"
#include "app/draw/Offscreen.hpp"
#include "app/draw/SceneRenderer.hpp"
#include "engine/Log.hpp"

namespace oneline::platform {

std::filesystem::path SoundDirectory() {
#ifdef ONELINE_SOUND_DIR
  std::error_code ec;
  if (std::filesystem::is_directory(ONELINE_SOUND_DIR, ec)) return ONELINE_SOUND_DIR;
#endif
  return {};
}

void UseSilentAudio(engine::App& app) { app.SetAudioBackend(nullptr); }

bool Screenshot(engine::App& app, int w, int h, const std::filesystem::path& folder, const std::string& name,
                std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path file = folder / name;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  // The name was checked for "..", but a link among its folders could still lead out.
  fs::path root = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
  fs::path into = fs::weakly_canonical(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec);
  auto [rootEnd, intoAt] = std::mismatch(root.begin(), root.end(), into.begin(), into.end());
  if (ec || rootEnd != root.end()) {
    error = "\"" + name + "\" leads out of the screenshot folder " + root.string();
    return false;
  }
  if (!RenderAppToPng(app, w, h, file, &error)) return false;
  engine::Debug::Log("screenshot " + file.string());
  return true;
}

namespace {
// A window's frame fills in about two milliseconds on one core; waking helper threads for it every
// frame costs more processor time than it saves. ONELINE_DRAW_THREADS still decides when set.
int DesktopDrawThreads() { return std::getenv("ONELINE_DRAW_THREADS") ? DrawContext::DefaultThreads() : 0; }
}  // namespace

struct Desktop::Impl {
  engine::App& app;
  std::unique_ptr<SceneRenderer> renderer;
  std::unique_ptr<MixerAudioBackend> audio;
};

Desktop::Desktop(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<Desktop> Desktop::Create(engine::App& app, SDL_Renderer* renderer, const std::filesystem::path&) {
  auto impl = std::make_unique<Impl>(
      Impl{app, std::make_unique<SceneRenderer>(renderer, nullptr, DesktopDrawThreads()), nullptr});
  app.SetRenderer(impl->renderer.get());
  auto audio = MixerAudioBackend::Open();
  if (audio) {
    impl->audio = std::move(*audio);
    app.SetAudioBackend(impl->audio.get());
  } else {
    engine::Debug::LogWarning("no sound: " + audio.error());
  }
  return std::unique_ptr<Desktop>(new Desktop(std::move(impl)));
}

void Desktop::SetViewport(int x, int y, int w, int h) { impl_->renderer->SetViewport(SDL_Rect{x, y, w, h}); }

void Desktop::SetDirectTarget(SDL_Surface* surface) { impl_->renderer->SetDirectTarget(surface); }

Desktop::~Desktop() {
  impl_->app.SetRenderer(nullptr);
  impl_->app.SetAudioBackend(nullptr);
}

}  // namespace oneline::platform
