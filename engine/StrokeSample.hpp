#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/Color.hpp"
#include "engine/Rendering.hpp"

namespace engine {

// A sprite that is a sample stroke in a line's look (a shop's preview of a line skin). Its name holds
// the whole look, "stroke/<material>/<colour keys>/<alpha keys>" with every number exact, so a
// renderer paints it from the name alone.
struct StrokeLook {
  Gradient gradient;
  Material material;
};

Sprite StrokeSample(const StrokeLook& look);
// The look a stroke sample's name holds; nothing for any other name or a malformed one.
std::optional<StrokeLook> ReadStrokeSample(std::string_view spriteName);

}  // namespace engine
