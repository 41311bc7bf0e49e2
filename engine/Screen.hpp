#pragma once

namespace engine {

// How the screen is held. The game is portrait on every front end.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

}  // namespace engine
