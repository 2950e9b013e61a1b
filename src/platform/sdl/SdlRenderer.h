#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_rect.h>

#include "platform/display/Geometry.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {
class DisplayObject;
class DisplayMetrics;
class Group;
class Image;
class Mesh;
class Rect;
class Circle;
class Filter;
class Stage;
class Text;
enum class BlendMode;
}  // namespace platform

namespace platform::sdl {

// Draws the whole display tree every frame, the content area letterboxed into the screen. The same
// renderer draws into a window or into an offscreen surface for screenshots.
class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, const DisplayMetrics& metrics);
  ~SdlRenderer();

  // Draws without presenting; then the frame can be read back.
  void draw(Stage& stage);
  // A digest of everything draw() would draw now, taken without drawing: two frames with the same
  // digest show the same picture.
  std::uint64_t frameDigest(Stage& stage);
  void present();
  // The last drawn frame, as 0xAARRGGBB values row by row; empty when it cannot be read.
  struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    std::uint32_t at(int x, int y) const {
      return argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
  };
  Pixels readPixels() const;
  // Writes the last drawn frame as a PNG; false when it could not.
  bool saveScreenshot(const std::string& path);
  // Frees the pictures that no display object of the tree shows, hidden ones included: after a
  // scene change, what the old scene alone used. Without a masked group in the tree, the mask
  // layers go too.
  void releaseUnusedTextures(const Stage& stage);
  // Whether the mask layers are made.
  bool holdsMaskLayers() const { return atlas_ || !layers_.empty(); }
  const TextureCache& textures() const { return textures_; }
  // Masks clip by their pictures where the renderer can blend them, else by their bounds.
  bool masksArePixelExact() const { return exactMasks_; }

 private:
  struct Quad {
    SDL_Texture* texture = nullptr;
    Bounds local;                           // where it lies in the object's coordinates
    double u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // the part of the texture shown
    Color color;
    BlendMode blend;
    double wobble = 0;  // amplitude of the jelly bend, in local units
  };
  Affine contentToPixels() const;
  void drawNode(const DisplayObject& obj, const Affine& parentToPixels, double parentAlpha);
  void drawChildren(const Group& group, const Affine& toPixels, double alpha);
  void drawMasked(const Group& group, const Affine& toPixels, double alpha);
  void drawMaskedContent(const Group& group, const Affine& toTarget, double alpha, const SDL_Rect& area);
  void beforeLoad();
  bool freeMaskLayers();  // whether there were any
  void collectMasked(const DisplayObject& obj, const Affine& parentToPixels, double parentAlpha);
  void prepareMaskAtlas(Stage& stage);
  struct MaskSlot;
  static Affine toAtlas(const MaskSlot& slot);
  std::uint64_t atlasDigest();
  void drawRect(const Rect& rect, const Affine& toPixels, double alpha);
  void drawCircle(const Circle& circle, const Affine& toPixels, double alpha);
  void drawImage(const Image& image, const Affine& toPixels, double alpha);
  void drawMesh(const Mesh& mesh, const Affine& toPixels, double alpha);
  void drawText(const Text& text, const Affine& toPixels, double alpha);
  void drawQuad(const Quad& quad, const Affine& toPixels);
  bool drawAsCopy(const Quad& quad, const Affine& toPixels);
  bool isUnseen(const Quad& quad, const Affine& toPixels) const;
  bool pushClip(const Bounds& pixels);
  void popClip();
  SDL_Texture* layer(int depth, int w, int h);
  template <class T>
  void mix(const T& value) {
    mixBytes(&value, sizeof value);
  }
  // A texture counts by which one it is: its address, not what it points at.
  template <class T>
  void mix(T* pointer) {
    mix(reinterpret_cast<std::uintptr_t>(pointer));
  }
  void mixBytes(const void* data, std::size_t size);

  SDL_Renderer* renderer_;
  const DisplayMetrics& metrics_;
  TextureCache textures_;
  TextRenderer texts_;
  std::vector<SDL_Rect> clips_;
  std::vector<SDL_Texture*> layers_;
  struct MaskSlot {
    const Group* group;
    Affine toPixels;
    double alpha;
    SDL_Rect screen{};
    SDL_Rect atlas{};
    bool inAtlas = false;
  };
  std::vector<MaskSlot> maskSlots_;
  SDL_Texture* atlas_ = nullptr;
  std::uint64_t atlasDigest_ = 0;  // what the atlas holds
  int textureGeneration_ = 0;      // counts the releases of textures
  // The tree of the pass under way, until the pass's first load has freed what it no longer shows.
  const Stage* unswept_ = nullptr;
  int layerDepth_ = 0;
  bool exactMasks_ = false;
  // While a digest is taken, the drawing calls go into it instead of to SDL.
  bool recording_ = false;
  std::uint64_t digest_ = 0;
};

}  // namespace platform::sdl
