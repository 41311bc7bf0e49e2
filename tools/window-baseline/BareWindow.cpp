// The baseline for the window figures: a bare SDL program with the game's window size and
// renderer flags that clears and presents every frame, and with --text draws one line of text
// through SDL_ttf in the game's font. It writes "first frame shown" to stderr after its first
// present, as the game does, and runs until it is closed. With --frames N it stops after N frames,
// and --frame-log FILE writes each frame's clear and present times as the game's --frame-log does.
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  bool text = false;
  int width = 540, height = 960;
  long frames = -1;
  const char* logPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    const bool more = i + 1 < argc;
    if (std::strcmp(argv[i], "--text") == 0) {
      text = true;
    } else if (std::strcmp(argv[i], "--window") == 0 && more) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 16 || height < 16) {
        std::fprintf(stderr, "bare-window: --window needs WxH, not \"%s\"\n", argv[i]);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--frames") == 0 && more) {
      frames = std::strtol(argv[++i], nullptr, 10);
      if (frames < 1) {
        std::fprintf(stderr, "bare-window: --frames needs a number >= 1\n");
        return 2;
      }
    } else if (std::strcmp(argv[i], "--frame-log") == 0 && more) {
      logPath = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "usage: bare-window [--text] [--window WxH] [--frames N] [--frame-log FILE]\n"
          "  A window (540x960) clearing and presenting every frame until closed or N frames;\n"
          "  --text also draws one text with SDL_ttf; --frame-log writes each frame's times.\n");
      return 0;
    } else {
      std::fprintf(stderr, "bare-window: unknown option \"%s\"; try --help\n", argv[i]);
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare-window: cannot start the display: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "bare-window: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture* label = nullptr;
  SDL_Rect labelRect{0, 0, 0, 0};
  if (text) {
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    TTF_Font* f = TTF_Init() == 0 ? TTF_OpenFont(font, 48) : nullptr;
    SDL_Surface* s = f ? TTF_RenderUTF8_Blended(f, "One Line", SDL_Color{40, 40, 60, 255}) : nullptr;
    if (!s) {
      std::fprintf(stderr, "bare-window: cannot draw text with %s: %s\n", font, TTF_GetError());
      return 1;
    }
    label = SDL_CreateTextureFromSurface(renderer, s);
    labelRect = {(width - s->w) / 2, (height - s->h) / 2, s->w, s->h};
    SDL_FreeSurface(s);
    TTF_CloseFont(f);
  }
  FILE* log = logPath ? std::fopen(logPath, "w") : nullptr;
  if (logPath && !log) {
    std::fprintf(stderr, "bare-window: cannot write %s\n", logPath);
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  bool first = true, quit = false;
  for (long n = 1; !quit && (frames < 0 || n <= frames); ++n) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = true;
    Clock::time_point start = Clock::now();
    SDL_SetRenderDrawColor(renderer, 244, 245, 251, 255);
    SDL_RenderClear(renderer);
    if (label) SDL_RenderCopy(renderer, label, nullptr, &labelRect);
    SDL_RenderFlush(renderer);
    Clock::time_point drawn = Clock::now();
    SDL_RenderPresent(renderer);
    if (log)
      std::fprintf(log, "{\"frame\":%ld,\"draw_ms\":%.4f,\"present_ms\":%.4f}\n", n, ms(drawn - start),
                   ms(Clock::now() - drawn));
    if (first) {
      std::fprintf(stderr, "first frame shown\n");
      first = false;
    }
  }
  if (log) std::fclose(log);
  if (label) SDL_DestroyTexture(label);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  if (text) TTF_Quit();
  SDL_Quit();
  return 0;
}
