#include "engine/Input.hpp"

#include "engine/App.hpp"

namespace engine {

static const InputState& State() { return App::Current().input(); }

int Input::touchCount() { return int(State().touches.size()); }
Touch Input::GetTouch(int index) { return State().touches.at(size_t(index)); }
const std::vector<Touch>& Input::touches() { return State().touches; }
Vector3 Input::mousePosition() { return Vector3(State().mousePosition); }
static bool Valid(int b) { return b >= 0 && b < 3; }
bool Input::GetMouseButtonDown(int b) { return Valid(b) && State().mouseDown[b]; }
bool Input::GetMouseButton(int b) { return Valid(b) && State().mouseHeld[b]; }
bool Input::GetMouseButtonUp(int b) { return Valid(b) && State().mouseUp[b]; }

}  // namespace engine
