#pragma once
#include "engine/App.hpp"

namespace oneline {

// The Escape key and the back gesture: close the top-most dialog by its close control (the shop,
// the settings, how to play, the review prompt, the reset confirmation, a full-screen ad once its
// close control works). The consent form is answered only by its own buttons, and an ad whose close
// control is still locked stays. With no dialog open, the settings open.
void PressEscape(engine::App& app);

}  // namespace oneline
