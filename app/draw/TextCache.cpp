#include "app/draw/TextCache.hpp"

#include <algorithm>
#include <vector>

#include "app/draw/FrameChanges.hpp"
#include "engine/Log.hpp"

namespace oneline {

namespace {
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu";
}

std::filesystem::path TextCache::FontPath(bool bold) {
  return std::filesystem::path(kFontDir) / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_)
    engine::Debug::LogError(std::string("text drawing is off: SDL_ttf failed to start: ") + TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [key, c] : entries_) {
    if (c.entry.texture) SDL_DestroyTexture(c.entry.texture);
    if (c.entry.surface) SDL_FreeSurface(c.entry.surface);
  }
  for (auto& [key, f] : fonts_)
    if (f.font) TTF_CloseFont(f.font);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  if (!ttfReady_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1024);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.font;
  }
  if (fonts_.size() >= kMaxFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
  std::string path = FontPath(bold).string();
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    if (!reportedMissing_[bold]) {
      engine::Debug::LogError("cannot open the font " + path + ": " + TTF_GetError() +
                              " (install fonts-dejavu-core); texts are not drawn");
      reportedMissing_[bold] = true;
    }
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[key] = {font, frame_};
  return font;
}

bool TextCache::available(bool bold) { return Font(16, bold) != nullptr; }

engine::Vector2 TextCache::Measure(const std::string& text, int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  int w = 0, h = 0;
  if (font && !text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
  return {float(w), float(h)};
}

const TextCache::Entry* TextCache::Get(const std::string& whole, int pixelSize, bool bold, int wrapWidth,
                                       TextAlign align) {
  if (whole.empty() || pixelSize <= 0) return nullptr;
  const std::string text = DrawnText(whole);
  std::string key = text;
  key += '\x1f';
  key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(std::max(0, wrapWidth)) + "a" +
         std::to_string(int(align));
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.entry;
  }
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return nullptr;
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  if (wrapWidth > 0) {
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(wrapWidth));
  } else {
    surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
  }
  if (!surface) return nullptr;
  Cached c;
  c.entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  c.entry.width = surface->w;
  c.entry.height = surface->h;
  if (!c.entry.texture) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  c.entry.surface = surface;
  c.entry.key = HashBytes(key.data(), key.size());
  SDL_SetTextureBlendMode(c.entry.texture, SDL_BLENDMODE_BLEND);
  c.lastUsed = frame_;
  return &entries_.emplace(std::move(key), c).first->second.entry;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  std::erase_if(entries_, [&](auto& kv) {
    if (frame_ - kv.second.lastUsed <= kKeepFrames) return false;
    SDL_DestroyTexture(kv.second.entry.texture);
    SDL_FreeSurface(kv.second.entry.surface);
    return true;
  });
}

}  // namespace oneline
