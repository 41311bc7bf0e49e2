#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/draw/DrawTypes.hpp"
#include "board/LevelFile.hpp"

namespace oneline {

class Offscreen;

// A whole catalogue at a glance: a grid of level thumbnails in rows of ten (levels 1-10, 11-20, ...),
// each labelled with its position in the catalogue (from 1, as players count levels) and marked when
// it is a hard level.
class ContactSheet {
 public:
  struct Item {
    const game::LevelFile* level = nullptr;  // null: the level could not be read; its cell shows a cross
    int position = 1;
    bool hard = false;
  };
  static constexpr size_t kColumns = 10;
  struct Layout {
    int columns = 1, rows = 1;
    int cellWidth = 220, cellHeight = 264, gap = 16, header = 96;
    int width = 0, height = 0;
    IntRect Cell(size_t index) const;
  };

  static Layout Plan(size_t count);
  static void Draw(Offscreen& shot, const std::vector<Item>& items, const Layout& layout, const std::string& title,
                   bool hint = false);
  // False with `error` naming the file when the picture cannot be made or written. `hint` draws the
  // hint routes on the thumbnails.
  static bool Render(const std::vector<Item>& items, const std::string& title, const std::filesystem::path& path,
                     std::string* error = nullptr, bool hint = false);
};

}  // namespace oneline
