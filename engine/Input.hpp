#pragma once
#include <vector>

#include "engine/Math.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;  // screen pixels, origin at the lower left
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// What the front end reports for the coming frame.
struct InputState {
  std::vector<Touch> touches;
  Vector2 mousePosition;
  bool mouseHeld[3] = {false, false, false};
  bool mouseDown[3] = {false, false, false};
  bool mouseUp[3] = {false, false, false};
  void ClearEdges() {
    for (int i = 0; i < 3; ++i) mouseDown[i] = mouseUp[i] = false;
  }
};

// Touch and pointer input of the current frame, read from the running app.
class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static Vector3 mousePosition();
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
};

}  // namespace engine
