#pragma once
#include <string_view>

#include "engine/Color.hpp"
#include "engine/Json.hpp"

namespace game {

// A gradient in a content file is either a solid colour, "#RRGGBB" or "#RRGGBBAA", or
// {"colorKeys": [{"color": "#RRGGBB", "time": t}, ...], "alphaKeys": [{"alpha": a, "time": t}, ...]}
// with times and alphas in [0, 1]; "alphaKeys" may be left out for an opaque gradient.

// Throws JsonFields::FieldError naming `path` (or one of its members) when the value is malformed.
engine::Gradient ReadGradient(const engine::Json& value, std::string_view path);
// The short hex form when the gradient is one solid colour, the key form otherwise.
engine::Json GradientToJson(const engine::Gradient& gradient);

}  // namespace game
