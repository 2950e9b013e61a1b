#pragma once
#include <map>
#include <string>
#include <tuple>

#include "platform/display/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {
class Text;
}

namespace platform::sdl {

// Draws texts from the same faces their layout was measured with, rendered at the screen's pixel
// size so they stay sharp. Rendered rows are kept while they are drawn.
class TextRenderer {
 public:
  explicit TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  struct Row {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels
    int top = 0;                // pixels from the laid-out row's top to the texture's top
  };
  // A white rendering of one row of text in a font of the system, in the run's text language; empty
  // for an empty row or a font that cannot be read.
  Row row(const std::string& fontName, int pixelSize, const std::string& text);
  // Drops rows not asked for since the last call.
  void endFrame();

 private:
  using Key = std::tuple<std::string, std::string, int, std::string>;
  struct Entry {
    Row row;
    bool used = true;
  };
  SDL_Renderer* renderer_;
  std::map<Key, Entry> rows_;
};

}  // namespace platform::sdl
