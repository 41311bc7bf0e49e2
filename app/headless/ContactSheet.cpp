/*
 * Lays out thumbnail cards in a grid, paints them into an in-memory picture and saves that as a
 * PNG. Render is the whole path: Plan sizes the picture from the item count, an Offscreen is made
 * at that size, Draw fills it and SavePng writes it. Draw has to get the same Layout the picture
 * was sized with, because it takes every cell rectangle from there. Cards are painted back to
 * front through one DrawContext, which Draw flushes before the pixels are saved.
 */
#include "app/headless/ContactSheet.hpp"

#include <algorithm>
#include <cmath>

#include "app/draw/Painter.hpp"
#include "app/draw/Palette.hpp"
#include "app/draw/SpriteLibrary.hpp"
#include "app/headless/LevelPicture.hpp"
#include "app/headless/Offscreen.hpp"

using namespace game;

namespace oneline {
using engine::Color;
using engine::Vector2;

namespace {

constexpr int kLabelHeight = 44;
constexpr int kPadding = 10;

// Here x is the left edge, the right edge or the middle of the text, as align says, while centreY
// is its vertical middle. Text without a cache entry is skipped silently. The corner is rounded so
// the mask, drawn at its own size, sits on whole pixels.
void Label(Offscreen& shot, const std::string& text, int px, bool bold, Color color, float x, float centreY,
           TextAlign align) {
  const TextCache::Entry* e = shot.scene().text().Get(text, px, bold);
  if (!e) return;
  float left = align == TextAlign::Left ? x : align == TextAlign::Right ? x - float(e->width) : x - float(e->width) / 2;
  shot.context().DrawTinted(
      e->mask, {std::round(left), std::round(centreY - float(e->height) / 2), float(e->width), float(e->height)},
      ToColor8(color), 0, {0, 0}, e->key);
}

}  // namespace

// With ten columns, index 12 is column 2 of row 1: x = 16 + 2 * 236 = 488 and y = 96 + 280 = 376.
IntRect ContactSheet::Layout::Cell(size_t index) const {
  int col = int(index % size_t(columns)), row = int(index / size_t(columns));
  return {gap + col * (cellWidth + gap), header + row * (cellHeight + gap), cellWidth, cellHeight};
}

// For 23 items: 10 columns, (23 + 9) / 10 = 3 rows, 2376 x 936 pixels. No items still leaves room
// for one cell, so the picture never has a zero side. Beyond 280 items the height passes the
// largest side Offscreen accepts, and Render fails.
ContactSheet::Layout ContactSheet::Plan(size_t count) {
  Layout l;
  l.columns = int(std::clamp<size_t>(count, 1, kColumns));
  l.rows = std::max(1, int((std::max<size_t>(count, 1) + size_t(l.columns) - 1) / size_t(l.columns)));
  l.width = l.gap + l.columns * (l.cellWidth + l.gap);
  l.height = l.header + l.rows * (l.cellHeight + l.gap);
  return l;
}

void ContactSheet::Draw(Offscreen& shot, const std::vector<Item>& items, const Layout& l, const std::string& title,
                        bool hint) {
  DrawContext& ctx = shot.context();
  ctx.Clear(palette::backgroundAlt);
  int hard = int(std::count_if(items.begin(), items.end(), [](const Item& i) { return i.hard; }));
  std::string summary =
      std::to_string(items.size()) + (items.size() == 1 ? " level" : " levels") + ", " + std::to_string(hard) + " hard";
  Label(shot, title, 34, true, palette::text, float(l.gap), float(l.header) * 0.38f, TextAlign::Left);
  Label(shot, summary, 22, false, palette::textMuted, float(l.gap), float(l.header) * 0.74f, TextAlign::Left);

  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    IntRect cell = l.Cell(i);
    Vector2 centre{float(cell.x) + float(cell.w) / 2, float(cell.y) + float(cell.h) / 2};
    Painter card(ctx, centre);
    SpriteLibrary::Paint(card, "panel", {float(cell.w), float(cell.h)}, palette::panel, 18);
    if (item.hard)
      card.StrokeRoundedRect({0, 0}, {float(cell.w) / 2 - 5, float(cell.h) / 2 - 6}, 15, 3, palette::danger);

    // The figure gets what the label strip and the padding leave, a 200 x 200 square with the
    // default cell size.
    IntRect figure{cell.x + kPadding, cell.y + kPadding, cell.w - 2 * kPadding, cell.h - kLabelHeight - 2 * kPadding};
    if (item.level) {
      LevelPicture::Options o;
      // The card's panel is already the backdrop, and a fill here would cover it.
      o.background = false;
      o.margin = 0.06f;
      o.hint = hint;
      LevelPicture::Draw(ctx, *item.level, figure, o);
    } else {
      float side = float(std::min(figure.w, figure.h)) * 0.45f;
      Painter mark(ctx, {float(figure.x) + float(figure.w) / 2, float(figure.y) + float(figure.h) / 2});
      SpriteLibrary::Paint(mark, "cross", {side, side}, palette::danger);
    }
    float labelY = float(cell.y + cell.h) - float(kLabelHeight) / 2 - 4;
    Label(shot, std::to_string(item.position), 24, true, palette::text, float(cell.x + kPadding + 4), labelY,
          TextAlign::Left);
    if (item.hard) {
      Vector2 badge{float(cell.x + cell.w - kPadding) - 40, labelY};
      Painter pill(ctx, badge);
      SpriteLibrary::Paint(pill, "hard_badge", {80, 30}, palette::danger, 15);
      Label(shot, "HARD", 17, true, Color::white(), badge.x, badge.y, TextAlign::Center);
    }
  }
  ctx.Flush();
}

bool ContactSheet::Render(const std::vector<Item>& items, const std::string& title, const std::filesystem::path& path,
                          std::string* error, bool hint) {
  Layout l = Plan(items.size());
  Offscreen shot(l.width, l.height);
  if (!shot.ok()) {
    if (error) *error = path.string() + ": " + shot.error();
    return false;
  }
  Draw(shot, items, l, title, hint);
  return shot.SavePng(path, error);
}

}  // namespace oneline
