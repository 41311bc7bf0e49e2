// The baseline for the window figures: a bare SDL program with the game's window size and
// renderer flags that clears and presents every frame, and with --text draws one line of text
// through SDL_ttf in the game's font. It writes "first frame shown" to stderr after its first
// present, as the game does, and runs until it is closed.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  bool text = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--text") == 0) {
      text = true;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "usage: bare-window [--text]\n  A 540x960 window presenting every frame until closed;\n"
          "  --text also draws one text with SDL_ttf.\n");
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
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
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
    labelRect = {(540 - s->w) / 2, (960 - s->h) / 2, s->w, s->h};
    SDL_FreeSurface(s);
    TTF_CloseFont(f);
  }
  bool first = true, quit = false;
  while (!quit) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = true;
    SDL_SetRenderDrawColor(renderer, 244, 245, 251, 255);
    SDL_RenderClear(renderer);
    if (label) SDL_RenderCopy(renderer, label, nullptr, &labelRect);
    SDL_RenderPresent(renderer);
    if (first) {
      std::fprintf(stderr, "first frame shown\n");
      first = false;
    }
  }
  if (label) SDL_DestroyTexture(label);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  if (text) TTF_Quit();
  SDL_Quit();
  return 0;
}
