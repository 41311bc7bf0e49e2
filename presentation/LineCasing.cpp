/*
 * Each update finds the casing colour that the shop catalogue gives for the background on show and
 * puts it on the outlines of the current level's lines. Lines that already match are not written
 * to.
 */
#include "presentation/LineCasing.hpp"

#include "board/OneLineLevel.hpp"
#include "engine/GameObject.hpp"
#include "flow/OneLineManager.hpp"

namespace game {

engine::Color LineCasing::CasingFor(const engine::Sprite& shown) const {
  const ShopCatalogue& c = catalogue ? *catalogue : DefaultShopCatalogue();
  for (const BackgroundSkin& b : c.backgrounds)
    if (b.sprite.name == shown.name) return b.lineCasing;
  return {0, 0, 0, 0};
}

void LineCasing::Update() {
  OneLineManager* m = OneLineManager::inst.get();
  OneLineLevel* figure = m ? m->level.get() : nullptr;
  if (!figure) return;
  const engine::Image* bg = background.get();
  // Without a background picture the plain backdrop is light, as the paper is.
  const engine::Color casing = bg && bg->isActiveAndEnabled() ? CasingFor(bg->sprite) : CasingFor({"bg_0"});
  // A transparent casing also gets width 0, so a picture the catalogue doesn't list leaves the
  // lines without an outline.
  const float width = casing.a > 0 ? kWidth : 0;
  for (LinePath& path : figure->paths)
    if (engine::LineRenderer* line = path.lineLevel.get())
      if (line->outlineColor != casing || line->outlineWidth != width) {
        line->outlineColor = casing;
        line->outlineWidth = width;
      }
}

}  // namespace game
