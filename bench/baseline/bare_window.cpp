// The least a program in a window does before its first frame is on screen, as the app does it:
// open an SDL window with a renderer, clear and present one frame, and save that frame as a PNG.
// The cold-start benchmark starts this program and the app the same way and compares the two. With
// PICTURE it draws that picture over the cleared frame before saving it: what the first picture
// costs a start on the same GL.
// With --loop it goes on clearing and presenting a frame 60 times a second, as a window that shows
// nothing but keeps drawing, until it is ended: the idle benchmark's measure of a bare window.
// With --loop PICTURE it also draws that picture in every frame: what showing any picture at all
// costs on the same GL.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

namespace {

bool saveFrame(SDL_Renderer* renderer, const char* path) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  const bool ok =
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
      IMG_SavePNG(shot, path) == 0;
  SDL_FreeSurface(shot);
  return ok;
}

// Paced by the clock as the app's loop is: the benchmarks run with vsync off.
void clearInALoop(SDL_Renderer* renderer, SDL_Texture* picture) {
  constexpr Uint64 kFrameMs = 1000 / 60;
  for (Uint64 next = SDL_GetTicks64();; next += kFrameMs) {
    SDL_PumpEvents();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (picture) SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    const Uint64 now = SDL_GetTicks64();
    if (now < next + kFrameMs) SDL_Delay(static_cast<Uint32>(next + kFrameMs - now));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool loop = argc >= 2 && std::string(argv[1]) == "--loop";
  if (argc != 2 && argc != 3) {
    std::fputs("usage: bare_window PNG [PICTURE] | --loop [PICTURE]\n", stderr);
    return 2;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy") {
    std::fputs("bare_window: no display\n", stderr);
    return 1;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  SDL_Window* window =
      SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 320,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer =
      window
          ? SDL_CreateRenderer(
                window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC)
          : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_PumpEvents();
  SDL_Texture* picture = argc == 3 ? IMG_LoadTexture(renderer, argv[2]) : nullptr;
  if (loop) clearInALoop(renderer, picture);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  if (picture) SDL_RenderCopy(renderer, picture, nullptr, nullptr);
  const bool saved = saveFrame(renderer, argv[1]);
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return saved ? 0 : 1;
}
