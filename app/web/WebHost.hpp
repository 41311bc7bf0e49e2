#pragma once
#include <memory>
#include <string>

#include "app/draw/SceneRenderer.hpp"
#include "app/web/BrowserDocumentFetcher.hpp"
#include "app/web/BrowserStores.hpp"
#include "app/web/RgbaImage.hpp"
#include "app/web/WebAudioBackend.hpp"
#include "app/web/WebPlatform.hpp"
#include "engine/App.hpp"
#include "engine/Host.hpp"
#include "scenes/Game.hpp"

namespace oneline {

// The browser's run of the game on the engine's host: one Iterate per animation frame, pointer events
// in, the frame drawn by the scene renderer into an RGBA image that goes onto the canvas; a hidden
// page pauses the game through the host.
class WebHost {
 public:
  // Empty on success, otherwise what went wrong (shown on the page).
  std::string Init(int scene);
  // A pointer event in canvas CSS pixels (origin top left); the mouse is pointer 0.
  void Event(engine::PointerMapper::Event::Type type, int id, float cssX, float cssY);
  // A key pressed on the page; the back gesture is Escape. The browser keeps its own F11.
  void Key(engine::HostKey key);
  // One frame: sizes the canvas to its CSS box at the device pixel ratio, steps the game by the time
  // since the last frame (the host bounds it) and draws. False once the game asked to quit.
  bool Iterate(double nowMs);
  // The page was hidden (another tab, the phone locked) or shown again.
  void SetVisible(bool visible);
  // A phone turned sideways (the page asks it to be turned upright) or upright again.
  void SetUpright(bool upright);
  void Quit();

  engine::App& app() { return app_; }
  Game* game() { return game_.get(); }
  // World units to canvas CSS pixels, through the main camera and the letterbox.
  engine::Vector2 WorldToPage(engine::Vector2 world) const;
  // Engine screen pixels (origin lower left) to canvas CSS pixels.
  engine::Vector2 ScreenToPage(engine::Vector2 screen) const;

 private:
  void Layout();
  void ForwardAnalytics();

  WebPlatform platform_;
  BrowserStores stores_;
  BrowserDocumentFetcher fetcher_;
  engine::App app_;
  engine::Host host_{app_};
  std::unique_ptr<Game> game_;
  std::unique_ptr<SceneRenderer> renderer_;
  RgbaImage image_;
  WebAudioBackend audio_;
  double dpr_ = 1, lastMs_ = -1;
  bool upright_ = true;
  int outW_ = 0, outH_ = 0;
  long long eventsRead_ = 0;  // bytes of events.jsonl already passed to the page
};

}  // namespace oneline
