#pragma once
#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/UI.hpp"
#include "presentation/ShopCatalogue.hpp"

namespace game {

// Keeps the figure's untraced lines apart from the background shown: each takes the casing its
// background asks for (BackgroundSkin::lineCasing), whenever the figure or the background changes.
class LineCasing : public engine::Component {
 public:
  static constexpr float kWidth = 0.06f;  // world units of casing on each side of a line
  engine::Ref<engine::Image> background;
  const ShopCatalogue* catalogue = nullptr;  // the default one while unset

  engine::Color CasingFor(const engine::Sprite& shown) const;
  void Update() override;
};

}  // namespace game
