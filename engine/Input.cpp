/*
 * Answers the static Input queries from the running app's InputState, and works out a single
 * pointer from mouse and touches.
 */
#include "engine/Input.hpp"

#include "engine/App.hpp"

namespace engine {

void InputState::TrackPointer() {
  pointerPressed = mouseDown[0];
  // The mouse takes the pointer only when it has moved. Otherwise a resting mouse would pull the
  // pointer back from where the last touch left it.
  if (!(mousePosition == seenMouse_)) pointerPosition = seenMouse_ = mousePosition;
  for (const Touch& t : touches) pointerPressed = pointerPressed || t.phase == TouchPhase::Began;
  if (!touches.empty()) pointerPosition = touches.back().position;
}

static const InputState& State() { return App::Current().input(); }

int Input::touchCount() { return int(State().touches.size()); }
// at() throws for an index out of range, a negative one included, since the cast makes it huge.
Touch Input::GetTouch(int index) { return State().touches.at(size_t(index)); }
const std::vector<Touch>& Input::touches() { return State().touches; }
Vector3 Input::mousePosition() { return Vector3(State().mousePosition); }
static bool Valid(int b) { return b >= 0 && b < 3; }
bool Input::GetMouseButtonDown(int b) { return Valid(b) && State().mouseDown[b]; }
bool Input::GetMouseButton(int b) { return Valid(b) && State().mouseHeld[b]; }
bool Input::GetMouseButtonUp(int b) { return Valid(b) && State().mouseUp[b]; }
Vector3 Input::pointerPosition() { return Vector3(State().pointerPosition); }
bool Input::GetPointerDown() { return State().pointerPressed; }

}  // namespace engine
