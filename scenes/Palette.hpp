#pragma once
#include "engine/Color.hpp"

// The game's one palette: scene authoring and drawing both read it.
namespace palette {
inline constexpr engine::Color background{0.957f, 0.961f, 0.984f, 1};  // #F4F5FB
inline constexpr engine::Color backgroundAlt{0.886f, 0.906f, 0.969f, 1};
inline constexpr engine::Color primary{0.337f, 0.310f, 0.925f, 1};  // #564FEC indigo
inline constexpr engine::Color primaryDark{0.231f, 0.204f, 0.741f, 1};
inline constexpr engine::Color accent{1.0f, 0.596f, 0.227f, 1};     // #FF983A orange
inline constexpr engine::Color success{0.196f, 0.757f, 0.478f, 1};  // #32C17A
inline constexpr engine::Color danger{0.937f, 0.298f, 0.349f, 1};   // #EF4C59
inline constexpr engine::Color text{0.153f, 0.165f, 0.251f, 1};     // #272A40
inline constexpr engine::Color textMuted{0.486f, 0.502f, 0.612f, 1};
inline constexpr engine::Color panel{1, 1, 1, 1};
inline constexpr engine::Color scrim{0.08f, 0.09f, 0.16f, 0.55f};
inline constexpr engine::Color levelLine{0.80f, 0.82f, 0.88f, 1};
inline constexpr engine::Color button{1, 1, 1, 1};
inline constexpr engine::Color placeholder{0.80f, 0.82f, 0.88f, 0.9f};
}  // namespace palette
