#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Log.h"
#include "platform/display/DisplayMetrics.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Mask.h"
#include "platform/display/Mesh.h"
#include "platform/display/PaintedObject.h"
#include "platform/display/Text.h"

namespace platform::sdl {
namespace {

// Holds the renderer in its digest pass until the pass ends, also by an exception, so that a
// drawing error cannot leave the next real drawing merely counted.
struct Recording {
  explicit Recording(bool& flag) : flag(flag) { flag = true; }
  ~Recording() { flag = false; }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
  bool& flag;
};

// The mask layer keeps what lies under white: destination times the mask's alpha.
SDL_BlendMode maskBlend() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                    SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode sdlBlend(BlendMode mode) {
  return mode == BlendMode::add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

Uint8 channel(double v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

constexpr int kWobbleGrid = 8;
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;

// The pixels the drawing is laid out in: a window's fixed picture size, which SDL scales into the
// window, or the whole output.
SDL_Point drawingSize(SDL_Renderer* renderer) {
  SDL_Point size{0, 0};
  SDL_RenderGetLogicalSize(renderer, &size.x, &size.y);
  if (size.x <= 0 || size.y <= 0) SDL_GetRendererOutputSize(renderer, &size.x, &size.y);
  return size;
}

// Reads the whole output as shown, bars and all: with a picture size set, SDL reads only the
// picture's part of the window, in its own pixels.
bool readWholeOutput(SDL_Renderer* renderer, void* pixels, int pitch) {
  int w = 0, h = 0;
  SDL_RenderGetLogicalSize(renderer, &w, &h);
  if (w > 0 && h > 0) SDL_RenderSetLogicalSize(renderer, 0, 0);
  const bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
  if (w > 0 && h > 0) SDL_RenderSetLogicalSize(renderer, w, h);
  return ok;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const DisplayMetrics& metrics)
    : renderer_(renderer), metrics_(metrics), textures_(renderer), texts_(renderer) {
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer_, &info);
  // The software renderer cannot compose custom blend modes: masks then clip by their bounds.
  exactMasks_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) && std::string(info.name) != "software";
  textures_.setBeforeLoad([this] { beforeLoad(); });
}

SdlRenderer::~SdlRenderer() {
  freeMaskLayers();
}

bool SdlRenderer::freeMaskLayers() {
  const bool held = holdsMaskLayers();
  for (auto* t : layers_) {
    if (t) SDL_DestroyTexture(t);
  }
  layers_.clear();
  if (atlas_) SDL_DestroyTexture(atlas_);
  atlas_ = nullptr;
  atlasDigest_ = 0;
  return held;
}

Affine SdlRenderer::contentToPixels() const {
  const double s = metrics_.scale();
  return {s, 0, 0, s, -metrics_.screenOriginX() * s, -metrics_.screenOriginY() * s};
}

void SdlRenderer::draw(Stage& stage) {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  clips_.clear();
  layerDepth_ = 0;
  unswept_ = &stage;
  prepareMaskAtlas(stage);
  drawNode(stage, contentToPixels(), 1);
  texts_.endFrame();
}

std::uint64_t SdlRenderer::frameDigest(Stage& stage) {
  digest_ = kFnvOffset;
  mix(drawingSize(renderer_));
  clips_.clear();
  layerDepth_ = 0;
  maskSlots_.clear();
  unswept_ = &stage;
  {
    const Recording recording(recording_);
    drawNode(stage, contentToPixels(), 1);
  }
  // Taken last, as pictures may be freed by the loads of this very pass.
  mix(textureGeneration_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  return digest_;
}

// The first picture a pass loads frees those the tree no longer shows, so that a new page's
// pictures take the place of the last page's instead of adding to them.
void SdlRenderer::beforeLoad() {
  if (!unswept_) return;
  const Stage& stage = *unswept_;
  unswept_ = nullptr;
  releaseUnusedTextures(stage);
}

void SdlRenderer::mixBytes(const void* data, std::size_t size) {
  constexpr std::uint64_t kFnvPrime = 1099511628211ull;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) digest_ = (digest_ ^ bytes[i]) * kFnvPrime;
}

void SdlRenderer::collectMasked(const DisplayObject& obj, const Affine& parentToPixels, double parentAlpha) {
  if (!obj.isVisible || obj.alpha <= 0) return;
  const auto* group = dynamic_cast<const Group*>(&obj);
  if (!group) return;
  const Affine toPixels = parentToPixels * obj.localTransform();
  const double alpha = parentAlpha * obj.alpha;
  if (!group->mask()) {
    for (const auto& child : group->children()) collectMasked(*child, toPixels, alpha);
    return;
  }
  const Bounds box = toPixels.map(group->maskBounds());
  MaskSlot slot{group, toPixels, alpha};
  slot.screen.x = static_cast<int>(std::floor(box.xMin));
  slot.screen.y = static_cast<int>(std::floor(box.yMin));
  slot.screen.w = static_cast<int>(std::ceil(box.xMax)) - slot.screen.x;
  slot.screen.h = static_cast<int>(std::ceil(box.yMax)) - slot.screen.y;
  if (slot.screen.w > 0 && slot.screen.h > 0) maskSlots_.push_back(slot);
}

// Every masked group of the frame is drawn first into one shared texture, each in its own place,
// because switching the render target costs far more than drawing (on software GL above all).
// The main pass then copies each from there; what does not fit falls back to a layer of its own.
void SdlRenderer::prepareMaskAtlas(Stage& stage) {
  maskSlots_.clear();
  // Without a masked group anywhere the tree is walked once a frame, not twice: on a tree larger
  // than the caches the second walk is most of what this code costs per object.
  if (!exactMasks_ || Group::maskedGroups() == 0) return;
  collectMasked(stage, contentToPixels(), 1);
  if (maskSlots_.empty()) return;
  const auto [width, height] = drawingSize(renderer_);
  int x = 0, y = 0, rowHeight = 0;
  for (auto& slot : maskSlots_) {
    if (x + slot.screen.w > width) x = 0, y += rowHeight, rowHeight = 0;
    if (slot.screen.w > width || y + slot.screen.h > height) continue;
    slot.atlas = {x, y, slot.screen.w, slot.screen.h};
    slot.inAtlas = true;
    x += slot.screen.w + 1;
    rowHeight = std::max(rowHeight, slot.screen.h + 1);
  }
  int atlasWidth = 0, atlasHeight = 0;
  if (atlas_) SDL_QueryTexture(atlas_, nullptr, nullptr, &atlasWidth, &atlasHeight);
  if (atlas_ && (atlasWidth != width || atlasHeight != height)) {
    SDL_DestroyTexture(atlas_);
    atlas_ = nullptr;
    atlasDigest_ = 0;
  }
  if (!atlas_)
    atlas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!atlas_) return maskSlots_.clear();
  // The atlas keeps what it was drawn with: it is drawn again only when some part of it changed.
  const std::uint64_t digest = atlasDigest();
  if (digest == atlasDigest_) return;
  atlasDigest_ = digest;
  SDL_SetRenderTarget(renderer_, atlas_);
  // Only the rows in use are cleared: clearing a whole screen-sized texture is a cost of its own.
  const SDL_Rect used{0, 0, width, std::min(height, y + rowHeight)};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderFillRect(renderer_, &used);
  for (const auto& slot : maskSlots_) {
    if (!slot.inAtlas) continue;
    drawMaskedContent(*slot.group, toAtlas(slot), slot.alpha, slot.atlas);
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

Affine SdlRenderer::toAtlas(const MaskSlot& slot) {
  const Affine shift{1,
                     0,
                     0,
                     1,
                     static_cast<double>(slot.atlas.x - slot.screen.x),
                     static_cast<double>(slot.atlas.y - slot.screen.y)};
  return shift * slot.toPixels;
}

// What the atlas would be drawn with now, from the same drawing calls, taken without drawing.
std::uint64_t SdlRenderer::atlasDigest() {
  digest_ = kFnvOffset;
  mix(atlas_);
  const Recording recording(recording_);
  for (const auto& slot : maskSlots_) {
    if (!slot.inAtlas) continue;
    mix(slot.atlas);
    drawMaskedContent(*slot.group, toAtlas(slot), slot.alpha, slot.atlas);
  }
  mix(textureGeneration_);
  return digest_;
}

// The group's children inside `area` of the current target, multiplied by the mask.
void SdlRenderer::drawMaskedContent(const Group& group, const Affine& toTarget, double alpha,
                                    const SDL_Rect& area) {
  const auto& mask = *group.mask();
  SDL_Texture* maskTexture = textures_.mask(mask.path);
  const auto savedClips = std::move(clips_);
  clips_.clear();
  ++layerDepth_;
  if (maskTexture && pushClip(Bounds::of(area.x, area.y, area.x + area.w, area.y + area.h))) {
    drawChildren(group, toTarget, alpha);
    SDL_SetTextureBlendMode(maskTexture, maskBlend());
    Quad q{maskTexture, Bounds::of(-mask.width / 2, -mask.height / 2, mask.width / 2, mask.height / 2)};
    q.blend = BlendMode::normal;
    drawQuad(q, toTarget * Affine::place(group.maskX, group.maskY, 0, group.maskScaleX, group.maskScaleY));
    SDL_SetTextureBlendMode(maskTexture, SDL_BLENDMODE_BLEND);
    popClip();
  }
  --layerDepth_;
  clips_ = savedClips;
}

void SdlRenderer::present() {
  SDL_RenderPresent(renderer_);
}

void SdlRenderer::drawNode(const DisplayObject& obj, const Affine& parentToPixels, double parentAlpha) {
  if (!obj.isVisible || obj.alpha <= 0) return;
  const Affine toPixels = parentToPixels * obj.localTransform();
  const double alpha = parentAlpha * obj.alpha;
  if (const auto* group = dynamic_cast<const Group*>(&obj)) {
    if (group->mask()) {
      drawMasked(*group, toPixels, alpha);
    } else if (dynamic_cast<const Container*>(group)) {
      if (pushClip(toPixels.map(group->localBounds()))) {
        drawChildren(*group, toPixels, alpha);
        popClip();
      }
    } else {
      drawChildren(*group, toPixels, alpha);
    }
  } else if (const auto* image = dynamic_cast<const Image*>(&obj)) {
    drawImage(*image, toPixels, alpha);
  } else if (const auto* mesh = dynamic_cast<const Mesh*>(&obj)) {
    drawMesh(*mesh, toPixels, alpha);
  } else if (const auto* text = dynamic_cast<const Text*>(&obj)) {
    drawText(*text, toPixels, alpha);
  } else if (const auto* rect = dynamic_cast<const Rect*>(&obj)) {
    drawRect(*rect, toPixels, alpha);
  } else if (const auto* circle = dynamic_cast<const Circle*>(&obj)) {
    drawCircle(*circle, toPixels, alpha);
  }
}

void SdlRenderer::drawChildren(const Group& group, const Affine& toPixels, double alpha) {
  for (const auto& child : group.children()) drawNode(*child, toPixels, alpha);
}

// Nothing of a masked group shows outside the white of its mask: it is drawn apart (in the mask
// atlas, or a layer of its own), multiplied by the mask, then laid over the screen.
void SdlRenderer::drawMasked(const Group& group, const Affine& toPixels, double alpha) {
  if (layerDepth_ == 0) {
    for (const auto& slot : maskSlots_) {
      if (slot.group != &group || !slot.inAtlas) continue;
      SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_BLEND);
      SDL_RenderCopy(renderer_, atlas_, &slot.atlas, &slot.screen);
      return;
    }
  }
  const Bounds box = toPixels.map(group.maskBounds());
  const int x0 = static_cast<int>(std::floor(box.xMin)), y0 = static_cast<int>(std::floor(box.yMin));
  const int w = static_cast<int>(std::ceil(box.xMax)) - x0, h = static_cast<int>(std::ceil(box.yMax)) - y0;
  if (recording_) {
    mix(SDL_Rect{x0, y0, w, h});
    if (w > 0 && h > 0) drawMaskedContent(group, toPixels, alpha, {x0, y0, w, h});
    return;
  }
  SDL_Texture* target = exactMasks_ && w > 0 && h > 0 ? layer(layerDepth_, w, h) : nullptr;
  if (!target) {
    if (pushClip(box)) {
      drawChildren(group, toPixels, alpha);
      popClip();
    }
    return;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  drawMaskedContent(group, Affine{1, 0, 0, 1, static_cast<double>(-x0), static_cast<double>(-y0)} * toPixels,
                    alpha, {0, 0, w, h});
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back());
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
  const SDL_Rect src{0, 0, w, h}, dst{x0, y0, w, h};
  SDL_RenderCopy(renderer_, target, &src, &dst);
}

// Layers are kept per nesting depth and only grow, so a frame full of masks makes no new textures.
SDL_Texture* SdlRenderer::layer(int depth, int w, int h) {
  if (static_cast<int>(layers_.size()) <= depth) layers_.resize(static_cast<size_t>(depth) + 1, nullptr);
  SDL_Texture*& t = layers_[static_cast<size_t>(depth)];
  int tw = 0, th = 0;
  if (t) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  if (!t || tw < w || th < h) {
    if (t) SDL_DestroyTexture(t);
    t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(w, tw),
                          std::max(h, th));
  }
  return t;
}

bool SdlRenderer::pushClip(const Bounds& box) {
  SDL_Rect r{static_cast<int>(std::floor(box.xMin)), static_cast<int>(std::floor(box.yMin)), 0, 0};
  r.w = static_cast<int>(std::ceil(box.xMax)) - r.x;
  r.h = static_cast<int>(std::ceil(box.yMax)) - r.y;
  if (!clips_.empty()) {
    SDL_Rect both;
    if (!SDL_IntersectRect(&clips_.back(), &r, &both)) return false;
    r = both;
  }
  if (r.w <= 0 || r.h <= 0) return false;
  if (recording_) mix(r);
  clips_.push_back(r);
  SDL_RenderSetClipRect(renderer_, &clips_.back());
  return true;
}

void SdlRenderer::popClip() {
  if (recording_) mix('>');
  clips_.pop_back();
  SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back());
}

void SdlRenderer::drawRect(const Rect& rect, const Affine& toPixels, double alpha) {
  Quad q{nullptr, rect.localBounds()};
  q.color = {rect.fill.r, rect.fill.g, rect.fill.b, rect.fill.a * alpha};
  q.blend = rect.blendMode;
  drawQuad(q, toPixels);
}

// A fan of thin triangles about the centre of the disc's box, so that it follows any transform.
void SdlRenderer::drawCircle(const Circle& circle, const Affine& toPixels, double alpha) {
  constexpr int kSegments = 64;
  const Bounds box = circle.localBounds();
  const Point centre{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
  const Color& f = circle.fill;
  const SDL_Color color{channel(f.r), channel(f.g), channel(f.b), channel(f.a * alpha)};
  auto vertex = [&](Point local) {
    const Point p = toPixels.apply(local);
    return SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, color, {0, 0}};
  };
  std::vector<SDL_Vertex> vertices{vertex(centre)};
  std::vector<int> indices;
  for (int i = 0; i <= kSegments; ++i) {
    const double a = 2 * M_PI * i / kSegments;
    vertices.push_back(
        vertex({centre.x + circle.radius * std::cos(a), centre.y + circle.radius * std::sin(a)}));
    if (i > 0) indices.insert(indices.end(), {0, i, i + 1});
  }
  if (recording_) {
    mixBytes(vertices.data(), vertices.size() * sizeof(SDL_Vertex));
    return mix(circle.blendMode);
  }
  SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(circle.blendMode));
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void SdlRenderer::drawImage(const Image& image, const Affine& toPixels, double alpha) {
  SDL_Texture* tex = textures_.picture(image.file().path);
  if (!tex) return;
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  const PixelRect src = image.sourceRect();
  Quad q{tex,        image.localBounds(),      src.x / tw,
         src.y / th, (src.x + src.width) / tw, (src.y + src.height) / th};
  q.color = {image.fill.r, image.fill.g, image.fill.b, image.fill.a * alpha};
  q.blend = image.blendMode;
  if (const auto& effect = image.fillEffect(); effect && effect->name == "filter.wobble")
    q.wobble = effect->amplitude;
  drawQuad(q, toPixels);
}

void SdlRenderer::drawMesh(const Mesh& mesh, const Affine& toPixels, double alpha) {
  SDL_Texture* tex = textures_.picture(mesh.file().path);
  if (!tex || mesh.vertices.size() != mesh.uvs.size()) return;
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  const SDL_Color color{channel(mesh.fill.r), channel(mesh.fill.g), channel(mesh.fill.b),
                        channel(mesh.fill.a * alpha)};
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Point p = toPixels.apply(mesh.vertices[i]);
    const Point t = mesh.pixelAt(mesh.uvs[i]);
    vertices.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)},
                        color,
                        {static_cast<float>(t.x / tw), static_cast<float>(t.y / th)}});
  }
  if (recording_) {
    mix(tex);
    mixBytes(vertices.data(), vertices.size() * sizeof(SDL_Vertex));
    mixBytes(mesh.triangles.data(), mesh.triangles.size() * sizeof(mesh.triangles[0]));
    return mix(mesh.blendMode);
  }
  SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(mesh.blendMode));
  SDL_RenderGeometry(renderer_, tex, vertices.data(), static_cast<int>(vertices.size()),
                     mesh.triangles.data(), static_cast<int>(mesh.triangles.size()));
}

// Each row at its laid-out place; embossed texts first get their relief copies.
void SdlRenderer::drawText(const Text& text, const Affine& toPixels, double alpha) {
  const double pixelsPerUnit = std::sqrt(std::abs(toPixels.determinant()));
  const int pixelSize = static_cast<int>(std::lround(text.size() * pixelsPerUnit));
  const Bounds box = text.localBounds();
  auto drawRows = [&](Point offset, const Color& c) {
    for (const auto& line : text.lines()) {
      const auto row = texts_.row(text.font(), pixelSize, line.text);
      if (!row.texture) continue;
      const double x0 = box.xMin + line.x + offset.x;
      const double y0 = box.yMin + line.y + offset.y + row.top / pixelsPerUnit;
      Quad q{row.texture,
             Bounds::of(x0, y0, x0 + row.width / pixelsPerUnit, y0 + row.height / pixelsPerUnit)};
      q.color = {c.r, c.g, c.b, c.a * alpha};
      q.blend = text.blendMode;
      drawQuad(q, toPixels);
    }
  };
  if (text.outline.width > 0) {
    // Copies round a circle: at these steps neighbouring copies overlap for any stroke wider than
    // the outline, so the edge reads as solid.
    constexpr int kSteps = 16;
    for (int k = 0; k < kSteps; ++k) {
      const double angle = 2 * M_PI * k / kSteps;
      drawRows({text.outline.width * std::cos(angle), text.outline.width * std::sin(angle)},
               text.outline.color);
    }
  }
  if (const auto* embossed = dynamic_cast<const EmbossedText*>(&text)) {
    const auto relief = embossed->embossColor();
    drawRows(EmbossedText::kHighlightOffset, relief.highlight);
    drawRows(EmbossedText::kShadowOffset, relief.shadow);
  }
  drawRows({0, 0}, text.fill);
}

// A quad without skew or wobble is a rotated, mirrored copy: drawn by SDL's copy, which every
// renderer clips well (SDL's software geometry path crashes on large pictures reaching far off
// screen). Anything else goes through the geometry mesh.
bool SdlRenderer::drawAsCopy(const Quad& q, const Affine& m) {
  if (q.wobble != 0 || std::abs(m.a * m.c + m.b * m.d) > 1e-6) return false;
  const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  const bool mirrored = m.determinant() < 0;
  const double degrees = std::atan2(m.b, m.a) * 180 / M_PI;
  const Point centre = m.apply({(q.local.xMin + q.local.xMax) / 2, (q.local.yMin + q.local.yMax) / 2});
  const float w = static_cast<float>(q.local.width() * sx), h = static_cast<float>(q.local.height() * sy);
  const SDL_FRect dst{static_cast<float>(centre.x) - w / 2, static_cast<float>(centre.y) - h / 2, w, h};
  const SDL_Color c{channel(q.color.r), channel(q.color.g), channel(q.color.b), channel(q.color.a)};
  if (!q.texture) {
    if (std::abs(degrees) > 1e-6) return false;
    if (recording_) {
      mix(dst), mix(c), mix(q.blend);
      return true;
    }
    SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(q.blend));
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &dst);
    return true;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(q.texture, nullptr, nullptr, &tw, &th);
  const SDL_Rect src{static_cast<int>(std::lround(q.u0 * tw)), static_cast<int>(std::lround(q.v0 * th)),
                     static_cast<int>(std::lround((q.u1 - q.u0) * tw)),
                     static_cast<int>(std::lround((q.v1 - q.v0) * th))};
  if (recording_) {
    mix(q.texture), mix(src), mix(dst), mix(c), mix(degrees), mix(mirrored), mix(q.blend);
    return true;
  }
  SDL_SetTextureColorMod(q.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(q.texture, c.a);
  SDL_BlendMode previous;
  SDL_GetTextureBlendMode(q.texture, &previous);
  if (q.blend != BlendMode::normal) SDL_SetTextureBlendMode(q.texture, sdlBlend(q.blend));
  SDL_RenderCopyExF(renderer_, q.texture, &src, &dst, degrees, nullptr,
                    mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  SDL_SetTextureBlendMode(q.texture, previous);
  SDL_SetTextureColorMod(q.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(q.texture, 255);
  return true;
}

// A quad wholly transparent, or wholly outside the clip or the target, adds nothing; skipping it
// keeps the cost of a frame with what shows, not with all a scroller holds.
bool SdlRenderer::isUnseen(const Quad& q, const Affine& toPixels) const {
  if (q.color.a <= 0) return true;
  const double bend = std::abs(q.wobble);
  const Bounds box = toPixels.map(
      Bounds::of(q.local.xMin - bend, q.local.yMin - bend, q.local.xMax + bend, q.local.yMax + bend));
  SDL_Rect area{0, 0, 0, 0};
  if (!clips_.empty()) {
    area = clips_.back();
  } else if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
    SDL_QueryTexture(target, nullptr, nullptr, &area.w, &area.h);
  } else {
    const SDL_Point size = drawingSize(renderer_);
    area.w = size.x, area.h = size.y;
  }
  return box.xMax <= area.x || box.yMax <= area.y || box.xMin >= area.x + area.w ||
         box.yMin >= area.y + area.h;
}

// A quad, or for a wobbling picture a grid whose columns sway and rows bulge with the amplitude.
void SdlRenderer::drawQuad(const Quad& q, const Affine& toPixels) {
  if (isUnseen(q, toPixels) || drawAsCopy(q, toPixels)) return;
  const int n = q.wobble != 0 ? kWobbleGrid : 1;
  const SDL_Color color{channel(q.color.r), channel(q.color.g), channel(q.color.b), channel(q.color.a)};
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(static_cast<size_t>(n + 1) * static_cast<size_t>(n + 1));
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const double fu = static_cast<double>(i) / n, fv = static_cast<double>(j) / n;
      Point local{q.local.xMin + fu * q.local.width(), q.local.yMin + fv * q.local.height()};
      local.x += q.wobble * std::sin(fv * M_PI) * std::sin(fu * M_PI);
      local.y += q.wobble * 0.5 * std::sin(fu * 2 * M_PI) * std::sin(fv * M_PI);
      const Point p = toPixels.apply(local);
      vertices.push_back(
          {{static_cast<float>(p.x), static_cast<float>(p.y)},
           color,
           {static_cast<float>(q.u0 + fu * (q.u1 - q.u0)), static_cast<float>(q.v0 + fv * (q.v1 - q.v0))}});
    }
  }
  if (recording_) {
    mix(q.texture);
    mixBytes(vertices.data(), vertices.size() * sizeof(SDL_Vertex));
    return mix(q.blend);
  }
  std::vector<int> indices;
  indices.reserve(static_cast<size_t>(n) * static_cast<size_t>(n) * 6);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
      indices.insert(indices.end(), {a, b, c, b, d, c});
    }
  }
  if (q.texture && q.blend != BlendMode::normal) SDL_SetTextureBlendMode(q.texture, sdlBlend(q.blend));
  SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(q.blend));
  SDL_RenderGeometry(renderer_, q.texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
  if (q.texture && q.blend != BlendMode::normal) SDL_SetTextureBlendMode(q.texture, SDL_BLENDMODE_BLEND);
}

namespace {

struct InUse {
  std::set<std::string> paths;
  bool masked = false;
};

void collectPictures(const DisplayObject& obj, InUse& inUse) {
  if (const auto* image = dynamic_cast<const Image*>(&obj)) inUse.paths.insert(image->file().path);
  if (const auto* mesh = dynamic_cast<const Mesh*>(&obj)) inUse.paths.insert(mesh->file().path);
  const auto* group = dynamic_cast<const Group*>(&obj);
  if (!group) return;
  if (group->mask()) {
    inUse.paths.insert(group->mask()->path);
    inUse.masked = true;
  }
  for (const auto& child : group->children()) collectPictures(*child, inUse);
}

// GL drivers (Mesa's among them) give a deleted texture's memory back only at the next draw call,
// so that the pictures loaded next would otherwise come on top of those just freed. An invisible
// point is that draw call.
void settleDeletedTextures(SDL_Renderer* renderer) {
  SDL_BlendMode blend;
  Uint8 r, g, b, a;
  SDL_GetRenderDrawBlendMode(renderer, &blend);
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderDrawPoint(renderer, 0, 0);
  SDL_RenderFlush(renderer);
  SDL_SetRenderDrawBlendMode(renderer, blend);
  SDL_SetRenderDrawColor(renderer, r, g, b, a);
}

}  // namespace

void SdlRenderer::releaseUnusedTextures(const Stage& stage) {
  InUse inUse;
  collectPictures(stage, inUse);
  // Without a masked group the mask layers (one is screen-sized) go too; the next mask makes them again.
  const bool freedTargets = !inUse.masked && freeMaskLayers();
  if (textures_.keepOnly(inUse.paths) == 0 && !freedTargets) return;
  // A new texture may take a freed one's address: the digests must not take it for the old one.
  ++textureGeneration_;
  settleDeletedTextures(renderer_);
}

SdlRenderer::Pixels SdlRenderer::readPixels() const {
  Pixels out;
  SDL_GetRendererOutputSize(renderer_, &out.width, &out.height);
  out.argb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  if (!readWholeOutput(renderer_, out.argb.data(), out.width * 4)) out = {};
  return out;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  const bool ok =
      readWholeOutput(renderer_, shot->pixels, shot->pitch) && IMG_SavePNG(shot, path.c_str()) == 0;
  SDL_FreeSurface(shot);
  if (!ok) logLine("renderer: cannot write screenshot " + path);
  return ok;
}

}  // namespace platform::sdl
