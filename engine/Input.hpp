#pragma once
#include <vector>

#include "engine/Math.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys a front end reports, by our own names.
enum class HostKey { Escape, F11 };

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
  bool mouseOver = false;  // a mouse points into the game (desktop, browser): controls show a hover look
  bool mouseHeld[3] = {false, false, false};
  bool mouseDown[3] = {false, false, false};
  bool mouseUp[3] = {false, false, false};
  void ClearEdges() {
    for (int i = 0; i < 3; ++i) mouseDown[i] = mouseUp[i] = false;
  }

  // Kept by the app from the fields above, once per frame before the updates: the pointer is the
  // mouse, or on a touch screen the last touch, and stays where it was last seen.
  Vector2 pointerPosition;
  bool pointerPressed = false;  // the primary button or a finger went down in this frame
  void TrackPointer();

 private:
  Vector2 seenMouse_;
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
  // The pointer in screen pixels (z 0), and whether it was pressed in this frame.
  static Vector3 pointerPosition();
  static bool GetPointerDown();
};

}  // namespace engine
