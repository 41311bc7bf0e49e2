#pragma once
#include "engine/Color.hpp"
#include "scenes/Palette.hpp"

// The drawing palette: the scene palette plus the tones only pictures need (ink, shadows, gold,
// letterbox). Scene code keeps reading scenes/Palette.hpp; everything here derives from it.
namespace palette {
inline constexpr engine::Color ink{0.204f, 0.220f, 0.333f, 1};      // corner dots, outlines
inline constexpr engine::Color shadow{0.08f, 0.09f, 0.16f, 0.16f};  // soft drop shadows
inline constexpr engine::Color gold{0.984f, 0.757f, 0.173f, 1};     // stars, badges
inline constexpr engine::Color sky{0.302f, 0.702f, 0.992f, 1};
inline constexpr engine::Color night{0.118f, 0.133f, 0.255f, 1};
inline constexpr engine::Color sand{0.973f, 0.859f, 0.667f, 1};
inline constexpr engine::Color letterbox{0.106f, 0.114f, 0.173f, 1};  // bars beside a portrait view
inline constexpr engine::Color hint = accent;                         // hint route in level pictures
}  // namespace palette
