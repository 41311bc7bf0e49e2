#pragma once
#include <string>
#include <vector>

#include "engine/Color.hpp"
#include "engine/Rendering.hpp"

namespace game {

// The skins the shop offers. Previews and pictures are sprites by name; the drawing code paints
// each name (see SpriteNames()).
struct LineSkin {
  std::string name;
  engine::Gradient gradient;
  engine::Material material;  // "plain", "dashed", "dotted", "glow" or "rainbow"
  engine::Sprite preview;     // a stroke sample in this skin (engine/StrokeSample.hpp)
};

struct PencilSkin {
  std::string name;
  engine::Sprite sprite;   // "pencil_<i>"; index 0 is no pencil and is never shown
  engine::Sprite preview;  // "pencil_<i>", or "pencil_none" for index 0
};

struct BackgroundSkin {
  std::string name;
  engine::Sprite sprite;  // "bg_<i>"
  // The casing of the figure's untraced lines on this background (none while transparent): the
  // lines' own light grey is lost on a light background.
  engine::Color lineCasing{0, 0, 0, 0};
};

struct ShopCatalogue {
  std::vector<LineSkin> lineSkins;  // index 0: the level's own look
  std::vector<PencilSkin> pencils;  // index 0: none
  std::vector<BackgroundSkin> backgrounds;
  // Items behind a rewarded video until one is watched to its end, by index.
  std::vector<int> lockedLineSkins, lockedPencils, lockedBackgrounds;

  // Every sprite name the catalogue and the shop panel use.
  std::vector<std::string> SpriteNames() const;
};

// The shipped catalogue.
const ShopCatalogue& DefaultShopCatalogue();

// Sprites of the shop panel itself.
namespace ShopSprites {
inline constexpr const char* Panel = "shop_panel";
inline constexpr const char* OpenButton = "shop_button";
inline constexpr const char* CloseButton = "shop_close";
inline constexpr const char* TabOn = "shop_tab_on";
inline constexpr const char* TabOff = "shop_tab_off";
inline constexpr const char* ItemFrame = "shop_item_frame";
inline constexpr const char* ItemFrameSelected = "shop_item_frame_selected";
inline constexpr const char* BadgeUse = "shop_badge_use";
inline constexpr const char* BadgeUnuse = "shop_badge_unuse";
inline constexpr const char* VideoBadge = "video_badge";   // on a lock: watch a video to open it
inline constexpr const char* LockBadge = "lock";           // in a locked item's corner
inline constexpr const char* WatchTag = "shop_watch_tag";  // the "Watch" tag beside a locked item's name
// Tab icons, one per pop-up.
inline constexpr const char* TabIcons[3] = {"shop_tab_icon_line", "shop_tab_icon_pencil", "shop_tab_icon_bg"};
}  // namespace ShopSprites

}  // namespace game
