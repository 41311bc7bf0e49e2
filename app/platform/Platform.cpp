/*
 * Gives the game its desktop drawing and sound, and writes its screenshots. Desktop::Create hands
 * the app a timed wrapper around the scene renderer and starts opening the audio device on another
 * thread; AttachAudioWhenOpen, called once per frame, collects the result and passes it to the
 * app. The app is given plain pointers to both, so the Desktop destructor detaches them before
 * their owners go, and the app must outlive the Desktop.
 */
#include "app/platform/Platform.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>

#include "app/desktop/MixerAudioBackend.hpp"
#include "app/desktop/TtfFonts.hpp"
#include "app/draw/SceneRenderer.hpp"
#include "app/headless/Offscreen.hpp"
#include "engine/Audio.hpp"
#include "engine/Log.hpp"

namespace oneline::platform {

std::filesystem::path SoundDirectory() {
#ifdef ONELINE_SOUND_DIR
  std::error_code ec;
  // The overload with an error code makes a failed lookup count as no folder instead of throwing.
  if (std::filesystem::is_directory(ONELINE_SOUND_DIR, ec)) return ONELINE_SOUND_DIR;
#endif
  return {};
}

void UseSilentAudio(engine::App& app) { app.SetAudioBackend(nullptr); }

// Compares resolved paths element by element, not as text, so /a/bc is not taken to lie inside
// /a/b. weakly_canonical accepts trailing parts that do not exist yet, which lets a file be tested
// before it is written. An empty path means the current folder, and a path that cannot be resolved
// gives false.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path root = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return false;
  fs::path into = fs::weakly_canonical(path.empty() ? fs::path(".") : path, ec);
  if (ec) return false;
  // With root /a/b and path /a/b/c the whole root is matched, so the path is inside; with /a/x the
  // comparison stops at b and it is not.
  auto [rootEnd, intoAt] = std::mismatch(root.begin(), root.end(), into.begin(), into.end());
  // A trailing separator leaves an empty last element.
  return rootEnd == root.end() || (std::next(rootEnd) == root.end() && rootEnd->empty());
}

bool Screenshot(engine::App& app, int w, int h, const std::filesystem::path& folder, const std::string& name,
                std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path root = folder.empty() ? fs::path(".") : folder;
  fs::path file = root / name;
  auto refuse = [&](const std::string& why) {
    error = "\"" + name + "\" " + why;
    return false;
  };
  // Folder by folder: a link among them is refused before anything is made through it.
  fs::path at = root;
  fs::path folders = fs::path(name).parent_path();
  for (const auto& part : folders) {
    at /= part;
    // symlink_status looks at the link itself, where status would follow it and hide that it is
    // one. A link that stays inside the folder is accepted.
    auto status = fs::symlink_status(at, ec);
    if (fs::is_symlink(status) && !IsWithin(at, root))
      return refuse("leads out of the screenshot folder " + fs::weakly_canonical(root, ec).string());
    // create_directory also returns false, without an error, when the folder already exists, so
    // only a set error code counts as failure.
    if (!fs::exists(status) && !fs::create_directory(at, ec) && ec)
      return refuse("cannot be written: " + at.string() + ": " + ec.message());
  }
  if (!IsWithin(file.parent_path(), root))
    return refuse("leads out of the screenshot folder " + fs::weakly_canonical(root, ec).string());
  if (!RenderAppToPng(app, w, h, file, &error)) return false;
  engine::Debug::Log("screenshot " + file.string());
  return true;
}

namespace {
// The helper threads wake only for frames that draw half their rows or more (a scene's first frame,
// a celebration, an ad); the frames of play draw a few rows on the window's own thread.
int DesktopDrawThreads() { return DrawContext::DefaultThreads(); }
}  // namespace

// The scene renderer with the time of its last frame, for the window's frame log.
class TimedRenderer final : public engine::RenderBackend {
 public:
  explicit TimedRenderer(SceneRenderer& inner) : inner_(inner) {}
  void Render(engine::App& app) override {
    // A steady clock, so that a change of the system time cannot distort the measured duration.
    auto start = std::chrono::steady_clock::now();
    inner_.Render(app);
    lastMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  double lastMs() const { return lastMs_; }

 private:
  SceneRenderer& inner_;
  double lastMs_ = 0;
};

// The member order matters: destruction runs from the last to the first, so the timed wrapper goes
// before the renderer it refers to, and the renderer before the fonts it was given.
struct Desktop::Impl {
  engine::App& app;
  std::unique_ptr<TtfFonts> fonts;
  std::unique_ptr<SceneRenderer> renderer;
  std::unique_ptr<TimedRenderer> timed;
  std::unique_ptr<MixerAudioBackend> audio;
  std::future<engine::Expected<std::unique_ptr<MixerAudioBackend>>> opening;
};

Desktop::Desktop(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<Desktop> Desktop::Create(engine::App& app, PixelsOut& out, const std::filesystem::path&) {
  auto fonts = std::make_unique<TtfFonts>();
  auto renderer = std::make_unique<SceneRenderer>(out, fonts.get(), DesktopDrawThreads());
  // Moving the unique_ptrs does not move the objects they own, so the font pointer the renderer
  // already holds stays valid.
  auto impl = std::make_unique<Impl>(Impl{app, std::move(fonts), std::move(renderer), nullptr, nullptr, {}});
  impl->timed = std::make_unique<TimedRenderer>(*impl->renderer);
  app.SetRenderer(impl->timed.get());
  // launch::async is required: a deferred task would never report ready to the zero-length wait in
  // AttachAudioWhenOpen, and the sound would never start.
  impl->opening = std::async(std::launch::async, [] { return MixerAudioBackend::Open(); });
  return std::unique_ptr<Desktop>(new Desktop(std::move(impl)));
}

void Desktop::AttachAudioWhenOpen() {
  auto& opening = impl_->opening;
  // Polls without blocking the frame. get() below leaves the future invalid, so after the device
  // has opened or failed, later calls return here and the warning is logged only once.
  if (!opening.valid() || opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  auto audio = opening.get();
  if (!audio) {
    engine::Debug::LogWarning("no sound: " + audio.error());
    return;
  }
  impl_->audio = std::move(*audio);
  engine::App& app = impl_->app;
  app.SetAudioBackend(impl_->audio.get());
  // Music started before the device was open plays from now on; one-shots already over are not replayed.
  for (engine::AudioSource* source : app.FindObjectsOfType<engine::AudioSource>())
    if (source->loop() && source->isPlaying()) impl_->audio->Play(*source);
  engine::Debug::Log("sound device open");
}

void Desktop::SetViewport(int x, int y, int w, int h) { impl_->renderer->SetViewport(IntRect{x, y, w, h}); }

void Desktop::DrawWholeFrame() { impl_->renderer->Invalidate(); }

double Desktop::LastDrawMs() const { return impl_->timed->lastMs(); }

std::vector<std::pair<int, int>> Desktop::LastRows() const {
  std::vector<std::pair<int, int>> out;
  // The bottom row is excluded: a span from 10 to 14 stands for rows 10 to 13.
  for (const RowSpan& r : impl_->renderer->context().lastRows()) out.emplace_back(r.top, r.bottom);
  return out;
}

// Detaches the app first, so that it keeps no pointer to a renderer or audio backend about to be
// destroyed.
Desktop::~Desktop() {
  impl_->app.SetRenderer(nullptr);
  impl_->app.SetAudioBackend(nullptr);
  if (impl_->opening.valid()) impl_->opening.wait();  // the device closes with the result
}

}  // namespace oneline::platform
