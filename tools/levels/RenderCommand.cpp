// oneline-levels render: level pictures, a catalogue's pictures and its contact sheet, drawn with
// the game's own drawing code into PNG files.
#include <cstdio>
#include <ostream>

#include "Commands.hpp"
#include "ContentFile.hpp"
#include "ToolArgs.hpp"
#include "app/headless/ContactSheet.hpp"
#include "app/headless/LevelPicture.hpp"

using namespace game;

namespace {

// Side in pixels, for both width and height, when --size is not given.
constexpr int kDefaultSide = 600;
constexpr int kMinSide = 16, kMaxSide = 4096;

struct Size {
  int w = kDefaultSide, h = kDefaultSide;
};

// "600x800"; nullopt for anything else or a side outside 16 .. 4096.
std::optional<Size> ParseSize(std::string_view text) {
  // Splits at the first x. A second one, as in "600x800x2", stays in the height text, which
  // ParseInteger then refuses as not a whole number.
  auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto w = ParseInteger(text.substr(0, x)), h = ParseInteger(text.substr(x + 1));
  // The range is checked on the wide integers, so the narrowing to int below cannot lose anything.
  if (!w || !h || *w < kMinSide || *h < kMinSide || *w > kMaxSide || *h > kMaxSide) return std::nullopt;
  return Size{int(*w), int(*h)};
}

// Picture names sort in catalogue order: 001.png, 002.png, ...
std::string PictureName(int position, size_t count) {
  // At least three digits, more when the count needs them: picture 7 of 12 is 007.png, and picture
  // 7 of 1500 is 0007.png. The width comes from the count and not the position, so all names of
  // one run are equally long.
  int digits = std::max(3, int(std::to_string(count).size()));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d.png", digits, position);
  return buf;
}

// Which options make sense depends on the kind of file, so --sheet and --out are judged here,
// after loading, and still count as usage errors.
int RenderLevel(const ContentFile& file, const ToolArgs& args, Size size, ToolIo io) {
  if (args.Option("sheet")) {
    io.err << "oneline-levels render: --sheet draws a catalogue; " << file.path.string() << " is a level file\n";
    return kExitUsage;
  }
  auto out = args.Option("out");
  if (!out) {
    io.err << "oneline-levels render: name the picture to write with --out PNG\n";
    return kExitUsage;
  }
  std::string error;
  if (!oneline::RenderLevelToPng(*file.level, size.w, size.h, args.Has("hint"), *out, &error)) {
    io.err << error << '\n';
    return kExitProblems;
  }
  io.out << "wrote " << *out << '\n';
  return kExitOk;
}

// Draws single pictures, a contact sheet or both from one loading of the levels. A level that
// cannot be read or drawn is reported and the rest go on; `problems` remembers it for the exit
// code.
int RenderCatalogue(const ContentFile& file, const ToolArgs& args, Size size, ToolIo io) {
  auto dir = args.Option("out");
  auto sheet = args.Option("sheet");
  if (!dir && !sheet) {
    io.err
        << "oneline-levels render: for a catalogue, name a folder with --out DIR, a sheet with --sheet PNG, or both\n";
    return kExitUsage;
  }
  const Catalogue& catalogue = *file.catalogue;
  // An unreadable level keeps its place as an empty optional. Dropping it would shift the picture
  // numbers and pair later figures with the wrong catalogue entries.
  std::vector<std::optional<LevelFile>> levels;
  bool problems = false;
  for (const CatalogueEntry& entry : catalogue.levels) {
    auto level = LoadLevelFile(entry.levelFile);
    if (!level) {
      io.err << level.error() << '\n';
      problems = true;
      levels.emplace_back();
      continue;
    }
    levels.emplace_back(std::move(*level));
  }
  const bool hint = args.Has("hint");
  if (dir) {
    int written = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
      // Already reported while loading. Its number is left unused, so if the second of three
      // levels fails, the folder gets 001.png and 003.png.
      if (!levels[i]) continue;
      std::filesystem::path png = std::filesystem::path(*dir) / PictureName(int(i + 1), levels.size());
      std::string error;
      if (oneline::RenderLevelToPng(*levels[i], size.w, size.h, hint, png, &error))
        ++written;
      else
        io.err << error << '\n', problems = true;
    }
    io.out << "wrote " << written << (written == 1 ? " picture" : " pictures") << " to " << *dir << '\n';
  }
  if (sheet) {
    // The items hold pointers into `levels`, which therefore must not be changed until the sheet
    // is drawn. An unreadable level is passed as a null figure with its position and hard flag.
    std::vector<oneline::ContactSheet::Item> items;
    for (size_t i = 0; i < levels.size(); ++i)
      items.push_back({levels[i] ? &*levels[i] : nullptr, int(i + 1), catalogue.levels[i].isHardLevel});
    std::string error;
    if (oneline::ContactSheet::Render(items, file.path.filename().string(), *sheet, &error, hint)) {
      io.out << "wrote " << *sheet << '\n';
    } else {
      io.err << error << '\n';
      problems = true;
    }
  }
  return problems ? kExitProblems : kExitOk;
}

}  // namespace

// Checks the arguments and --size before opening the file, so a mistyped option is reported as a
// usage error even when the file is missing too.
int RunRender(const CommandArgs& args, ToolIo io) {
  auto parsed = ToolArgs::Parse(args, {"out", "size", "sheet"}, {"hint"});
  if (!parsed) {
    io.err << "oneline-levels render: " << parsed.error() << '\n';
    return kExitUsage;
  }
  if (parsed->positional.size() != 1) {
    io.err << "oneline-levels render: name exactly one level file or catalogue\n";
    return kExitUsage;
  }
  Size size;
  if (auto text = parsed->Option("size")) {
    auto s = ParseSize(*text);
    if (!s) {
      io.err << "oneline-levels render: --size takes WxH with sides from " << kMinSide << " to " << kMaxSide
             << ", such as 600x800; got '" << *text << "'\n";
      return kExitUsage;
    }
    size = *s;
  }
  auto file = ContentFile::Load(parsed->positional[0]);
  if (!file) {
    io.err << file.error() << '\n';
    return kExitProblems;
  }
  // A loaded file without a level is a catalogue, since ContentFile::Load fills one of the two;
  // RenderCatalogue relies on that when it dereferences the catalogue.
  return file->level ? RenderLevel(*file, *parsed, size, io) : RenderCatalogue(*file, *parsed, size, io);
}
