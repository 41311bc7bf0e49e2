// The browser front end: the page (web/index.html) loads this module; main starts the game and hands
// the frame loop to the browser's animation frames.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "app/web/WebHost.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/UI.hpp"
#include "flow/OneLineManager.hpp"
#include "scenes/GameState.hpp"

// clang-format off
EM_JS(void, oneline_log_line, (int level, const char* line), { Module.onelinePage.log(level, UTF8ToString(line)); });
EM_JS(void, oneline_failed, (const char* message), { Module.onelinePage.failed(UTF8ToString(message)); });
EM_JS(int, oneline_start_scene, (), { return Module.onelinePage.startScene(); });
EM_JS(int, oneline_page_upright, (), { return window.oneline.upright ? 1 : 0; });
// clang-format on

namespace {

oneline::WebHost* host = nullptr;
std::string answer;  // the text the last exported query returned, kept until the next one

using Type = engine::PointerMapper::Event::Type;

EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* e, void*) {
  Type t = eventType == EMSCRIPTEN_EVENT_TOUCHSTART  ? Type::Down
           : eventType == EMSCRIPTEN_EVENT_TOUCHMOVE ? Type::Move
           : eventType == EMSCRIPTEN_EVENT_TOUCHEND  ? Type::Up
                                                     : Type::Cancel;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& p = e->touches[i];
    if (!p.isChanged) continue;
    // Fingers are 1 and up; 0 is the mouse.
    host->Event(t, 1 + int(p.identifier & 0x3fffffff), float(p.targetX), float(p.targetY));
  }
  return EM_TRUE;  // no emulated mouse events after a touch
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* e, void*) {
  if (e->button != 0 && eventType != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  Type t = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN ? Type::Down
           : eventType == EMSCRIPTEN_EVENT_MOUSEUP ? Type::Up
                                                   : Type::Move;
  host->Event(t, 0, float(e->targetX), float(e->targetY));
  return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
  if (std::string(e->key) == "Escape") {
    if (!e->repeat) host->Key(engine::HostKey::Escape);  // a held key is one press, as in the window
    return EM_TRUE;
  }
  return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  host->Event(Type::Cancel, 0, 0, 0);
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  host->SetVisible(!e->hidden);
  return EM_FALSE;
}

void Frame() {
  if (host->Iterate(emscripten_get_now())) return;
  emscripten_cancel_main_loop();
  host->Quit();
}

}  // namespace

extern "C" {

// The same state JSON the headless runner writes with --state.
EMSCRIPTEN_KEEPALIVE const char* oneline_state() {
  answer = engine::DumpJson(oneline::CaptureState(host->app()));
  return answer.c_str();
}

// The current level's hint route, in canvas CSS pixels: [[x, y], ...].
EMSCRIPTEN_KEEPALIVE const char* oneline_hint_route() {
  engine::Json out = engine::Json::array();
  auto* m = game::OneLineManager::inst.get();
  oneline::Game* g = host->game();
  if (m && g && m->levelIndex >= 0 && size_t(m->levelIndex) < g->levels().size()) {
    const auto& figure = *g->levels()[size_t(m->levelIndex)].figure;
    if (figure.hint)
      for (engine::Vector2 p : figure.hint->Route(figure.useSpline)) {
        engine::Vector2 page = host->WorldToPage(p);
        out.push_back({page.x, page.y});
      }
  }
  answer = engine::DumpJson(out);
  return answer.c_str();
}

// The centre of a UI object in canvas CSS pixels, or null when it is missing or inactive.
EMSCRIPTEN_KEEPALIVE const char* oneline_object_centre(const char* name) {
  engine::GameObject* go = host->app().Find(name);
  engine::Json out = nullptr;
  if (go)
    if (auto* rt = go->GetComponent<engine::RectTransform>()) {
      engine::Rect r = rt->ScreenRect();
      engine::Vector2 page = host->ScreenToPage({r.x + r.width / 2, r.y + r.height / 2});
      engine::Vector2 corner = host->ScreenToPage({r.x + r.width, r.y});
      // The centre, then the half size: a test waits for both to hold still before it taps.
      out = {page.x, page.y, corner.x - page.x, corner.y - page.y};
    }
  answer = engine::DumpJson(out);
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void oneline_escape() { host->Key(engine::HostKey::Escape); }

// The page shows its "turn upright" screen (a phone held sideways) or takes it away.
EMSCRIPTEN_KEEPALIVE void oneline_set_upright(int upright) {
  if (host) host->SetUpright(upright != 0);
}

// What a finger and an eye meet on the screen, in CSS pixels: every active button's size and every
// shown text's size, {"targets": [[name, w, h], ...], "texts": [[name, px, text], ...]}.
EMSCRIPTEN_KEEPALIVE const char* oneline_ui_sizes() {
  engine::Json targets = engine::Json::array(), texts = engine::Json::array();
  engine::Vector2 origin = host->ScreenToPage({0, 0});
  auto css = [&](float screen) { return host->ScreenToPage({screen, 0}).x - origin.x; };
  host->app().ForEachObject([&](engine::GameObject& go) {
    if (!go.activeInHierarchy()) return;
    auto* rt = go.GetComponent<engine::RectTransform>();
    if (!rt) return;
    if (auto* b = go.GetComponent<engine::Button>(); b && b->interactable) {
      engine::Rect r = rt->ScreenRect();
      targets.push_back({go.name, css(r.width), css(r.height)});
    }
    if (auto* t = go.GetComponent<engine::Text>(); t && !t->text.empty() && t->color.a > 0)
      texts.push_back({go.name, css(t->fontSize * rt->ScreenScale()), t->text});
  });
  answer = engine::Json{{"targets", targets}, {"texts", texts}}.dump();
  return answer.c_str();
}

}  // extern "C"

int main() {
  engine::Debug::SetSink(
      [](engine::LogLevel level, std::string_view line) { oneline_log_line(int(level), std::string(line).c_str()); });
  static oneline::WebHost theHost;
  host = &theHost;
  std::string error = host->Init(oneline_start_scene());
  if (!error.empty()) {
    engine::Debug::LogError(error);
    oneline_failed(error.c_str());
    return 1;
  }
  host->SetUpright(oneline_page_upright() != 0);
  emscripten_set_touchstart_callback("#canvas", nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback("#canvas", nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback("#canvas", nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback("#canvas", nullptr, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback("#canvas", nullptr, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback("#canvas", nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback("#canvas", nullptr, EM_FALSE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnBlur);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  // 0 fps: the browser's animation frames drive the loop.
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
