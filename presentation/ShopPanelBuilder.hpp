#pragma once
#include "engine/App.hpp"
#include "engine/GameObject.hpp"
#include "engine/Object.hpp"
#include "engine/Rendering.hpp"
#include "engine/UI.hpp"
#include "presentation/ShopCatalogue.hpp"

namespace game {

class Shop;

struct ShopPanelSetup {
  const ShopCatalogue* catalogue = nullptr;    // null: the shipped catalogue
  engine::Ref<engine::SpriteRenderer> pencil;  // the marker at the tip of the stroke (the manager's Hand)
  engine::Ref<engine::Image> background;       // the scene's background picture
  engine::Button* openButton = nullptr;        // wired to open the shop; null: "ShopButton" is made
};

// Builds the shop panel under `canvas` and fills every field of `shop` from it: the panel
// "ShopPanel" (inactive; its first child "ShopBody" slides back in whenever it opens), the tabs
// "ShopTab0".."ShopTab2", the close button "ShopCloseButton", and the item buttons "LineSkin<i>",
// "Pencil<i>" and "Background<i>" (pop-up 2 inside "ShopScroll/ShopScrollContent"), and over each
// item the catalogue locks a rewarded-unlock lock "Lock<item name>" as its last child. Put `shop` on
// an object that stays active, so that its start-up restore runs. Returns the panel.
engine::GameObject* BuildShopPanel(engine::App& app, engine::GameObject* canvas, Shop& shop,
                                   const ShopPanelSetup& setup = {});

}  // namespace game
