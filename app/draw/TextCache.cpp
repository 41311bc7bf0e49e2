/*
 * Turns text into coverage masks and keeps them for reuse. Get looks for a finished mask first and
 * goes through Font to render one only on a miss; Measure and available use Font too. Fonts and
 * masks are stamped with the same frame counter, which only EndFrame advances, so ageing depends
 * on that call.
 */
#include "app/draw/TextCache.hpp"

#include <algorithm>
#include <vector>

#include "app/draw/FrameChanges.hpp"
#include "engine/Log.hpp"

namespace oneline {

TextCache::TextCache(FontsIn* fonts) : source_(fonts) {}

TextCache::~TextCache() = default;

std::filesystem::path TextCache::FontPath(bool bold) const { return source_ ? source_->FontPath(bold) : ""; }

FontFace* TextCache::Font(int pixelSize, bool bold) {
  if (!source_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1024);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.font.get();
  }
  // Makes room before opening, so a pointer returned earlier by Font may dangle after a later call
  // with a new size or weight.
  if (fonts_.size() >= kMaxFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    fonts_.erase(oldest);
  }
  std::string error;
  std::unique_ptr<FontFace> font = source_->Open(bold, pixelSize, error);
  if (!font) {
    // Logged once per weight, though opening is tried again on each call.
    if (!reportedMissing_[bold]) {
      engine::Debug::LogError(error + "; texts are not drawn");
      reportedMissing_[bold] = true;
    }
    return nullptr;
  }
  FontFace* raw = font.get();
  fonts_[key] = {std::move(font), frame_};
  return raw;
}

bool TextCache::available(bool bold) { return Font(16, bold) != nullptr; }

engine::Vector2 TextCache::Measure(const std::string& text, int pixelSize, bool bold) {
  FontFace* font = Font(pixelSize, bold);
  if (!font || text.empty()) return {0, 0};
  return font->Measure(text);
}

const TextCache::Entry* TextCache::Get(const std::string& whole, int pixelSize, bool bold, int wrapWidth,
                                       TextAlign align) {
  if (whole.empty() || pixelSize <= 0) return nullptr;
  // Cut before the key is built, so long texts that are cut alike share one mask.
  const std::string text = DrawnText(whole);
  std::string key = text;
  key += '\x1f';
  key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(std::max(0, wrapWidth)) + "a" +
         std::to_string(int(align));
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.entry;
  }
  FontFace* font = Font(pixelSize, bold);
  if (!font) return nullptr;
  Cached c;
  if (!font->Render(text, std::max(0, wrapWidth), align, c.entry.mask) || c.entry.mask.width <= 0 ||
      c.entry.mask.height <= 0)
    return nullptr;
  c.entry.width = c.entry.mask.width;
  c.entry.height = c.entry.mask.height;
  // Must come before the emplace below, which moves the key away.
  c.entry.key = HashBytes(key.data(), key.size());
  c.lastUsed = frame_;
  // Map nodes stay put when others are added, so the pointer holds until EndFrame erases the
  // entry.
  return &entries_.emplace(std::move(key), std::move(c)).first->second.entry;
}

void TextCache::EndFrame() {
  ++frame_;
  // Sweeps every 60th frame: a mask last used at frame 10 survives frame 240 (age 230) and goes at
  // 300 (age 290).
  if (frame_ % 60 != 0) return;
  std::erase_if(entries_, [&](auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

}  // namespace oneline
