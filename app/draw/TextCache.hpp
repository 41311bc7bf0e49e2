#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "app/draw/DrawTypes.hpp"
#include "app/draw/FontsIn.hpp"
#include "engine/Math.hpp"

namespace oneline {

// No screen shows more characters than this of one text. The font library's wrapping costs grow with
// the square of a text's length, so a longer text (an ad network's name from a settings file) is
// drawn cut, ending in "...", at a bounded cost.
inline constexpr std::size_t kMaxDrawnCharacters = 1000;

// `text`, or, when it is longer than kMaxDrawnCharacters, its first characters and "..." in that
// many; never cuts a character's UTF-8 bytes apart.
inline std::string DrawnText(const std::string& text) {
  std::size_t characters = 0, cut = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (characters == kMaxDrawnCharacters - 3) cut = i;
    if (characters++ == kMaxDrawnCharacters) return text.substr(0, cut) + "...";
  }
  return text;
}

// Fonts (DejaVu Sans, regular and bold, from `fonts`) opened once per pixel size, and rendered
// texts kept as coverage masks that each draw tints. Entries not drawn for a while are dropped, so
// a changing label (a timer) does not pile up masks. Without fonts no text is drawn.
class TextCache {
 public:
  struct Entry {
    CoverageMask mask;
    int width = 0, height = 0;
    uint64_t key = 0;  // names the picture: the text, size, weight, wrap and alignment
  };

  explicit TextCache(FontsIn* fonts);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Where the fonts are read from; empty without fonts.
  std::filesystem::path FontPath(bool bold) const;

  // Null when the text is empty or no font could be opened. `wrapWidth` > 0 wraps lines at that
  // many pixels, each aligned per `align`.
  const Entry* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth = 0,
                   TextAlign align = TextAlign::Center);
  // Width and height of one unwrapped line, in pixels.
  engine::Vector2 Measure(const std::string& text, int pixelSize, bool bold);
  // Call once per frame: forgets masks not used in the last `kKeepFrames` frames.
  void EndFrame();

  size_t maskCount() const { return entries_.size(); }
  size_t fontCount() const { return fonts_.size(); }
  bool available(bool bold);

  static constexpr long long kKeepFrames = 240;
  static constexpr size_t kMaxFonts = 24;

 private:
  FontFace* Font(int pixelSize, bool bold);
  struct Cached {
    Entry entry;
    long long lastUsed = 0;
  };
  struct FontSlot {
    std::unique_ptr<FontFace> font;
    long long lastUsed = 0;
  };
  FontsIn* source_;
  bool reportedMissing_[2] = {false, false};
  std::map<std::pair<int, bool>, FontSlot> fonts_;
  std::unordered_map<std::string, Cached> entries_;
  long long frame_ = 0;
};

}  // namespace oneline
