#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/DeviceRuntime.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayMetrics.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/ImageFixtures.h"
#include "platform/display/ImageInfo.h"
#include "platform/display/Mask.h"
#include "platform/display/Mesh.h"
#include "platform/display/PaintedObject.h"
#include "platform/display/Text.h"
#include "platform/sdl/PixelPng.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TextureCache.h"
#include "platform/system/FileSystem.h"
#include "support/ResourceFolder.h"

using namespace platform;
using Pixels = sdl::SdlRenderer::Pixels;
using platform::testing::writePixelPng;

namespace {

constexpr std::uint32_t kBlack = 0xff000000, kRed = 0xffff0000, kBlue = 0xff0000ff, kWhite = 0xffffffff;

struct Scene : support::ResourceFolder {
  explicit Scene(int w = 480, int h = 320) { rt.setScreenSize(w, h); }
  Pixels drawOffscreen() {
    sdl::OffscreenCanvas canvas(rt.display());
    EXPECT_TRUE(canvas.ok());
    canvas.renderer().draw(rt.stage());
    return canvas.renderer().readPixels();
  }
};

TEST(Renderer, RectDrawsItsColourAtItsPlaceInsideTheLetterbox) {
  Scene s(1136, 640);  // 2 pixels a unit, 44 units of margin left and right
  auto r = newRect(0, 0, 10, 10);
  r->anchorX = r->anchorY = 0;
  r->setFillColor(1, 0, 0);
  s.rt.stage().insert(r);
  const Pixels p = s.drawOffscreen();
  ASSERT_EQ(p.width, 1136);
  EXPECT_EQ(p.at((44 + 5) * 2, 10), kRed);
  EXPECT_EQ(p.at((44 + 11) * 2, 10), kBlack);
  EXPECT_EQ(p.at(40, 300), kBlack);  // margin
}

TEST(Renderer, CircleFillsItsDiscAndNotTheCornersOfItsBox) {
  Scene s;  // one pixel a unit
  auto disc = newCircle(100, 100, 20);
  disc->setFillColor(0, 0, 1);
  s.rt.stage().insert(disc);
  const Pixels p = s.drawOffscreen();
  for (const auto& [x, y] : {std::pair{100, 100}, {100, 82}, {118, 100}, {86, 114}})
    EXPECT_EQ(p.at(x, y), kBlue) << x << "," << y;
  for (const auto& [x, y] : {std::pair{82, 82}, {118, 118}, {100, 122}})
    EXPECT_EQ(p.at(x, y), kBlack) << x << "," << y;
}

TEST(Renderer, OpacityMultipliesDownTheTreeAndTintsMultiply) {
  Scene s;
  writePixelPng(s.path("white.png"), 8, 8, [](int, int) { return kWhite; });
  auto g = newGroup();
  g->alpha = 0.5;
  auto img = newImageRect("white.png", Directory::resource, 40, 40);
  ASSERT_TRUE(img);
  img->x = img->y = 100;
  img->setFillColor(0, 0, 1);
  g->insert(img);
  s.rt.stage().insert(g);
  const std::uint32_t px = s.drawOffscreen().at(100, 100);
  EXPECT_NEAR(static_cast<int>(px & 0xff), 128, 2);  // half-strength blue over black
  EXPECT_EQ((px >> 16) & 0xff, 0u);
}

TEST(Renderer, MirroredPictureShowsItsRightHalfOnTheLeft) {
  Scene s;
  writePixelPng(s.path("halves.png"), 8, 8, [](int x, int) { return x < 4 ? kRed : kBlue; });
  auto img = newImageRect("halves.png", Directory::resource, 80, 80);
  ASSERT_TRUE(img);
  img->x = img->y = 100;
  img->xScale = -1;
  s.rt.stage().insert(img);
  const Pixels p = s.drawOffscreen();
  EXPECT_EQ(p.at(80, 100), kBlue);
  EXPECT_EQ(p.at(120, 100), kRed);
}

TEST(Renderer, TrimmedFrameLandsInRegisterWithTheUntrimmedCanvas) {
  Scene s;
  // Sheet of 32 x 16: frame 1 the whole 16 x 16 canvas (red square at 10..13), frame 2 that square
  // trimmed out of the same canvas.
  writePixelPng(s.path("sheet.png"), 32, 16, [](int x, int y) {
    if (x < 16) return (x >= 10 && x < 14 && y >= 10 && y < 14) ? kRed : 0u;
    return (x < 20 && y < 4) ? kBlue : 0u;
  });
  SheetOptions opts;
  opts.frames = {{0, 0, 16, 16, std::nullopt}, {16, 0, 4, 4, FrameTrim{10, 10, 16, 16}}};
  auto sheet = newImageSheet("sheet.png", Directory::resource, opts);
  ASSERT_TRUE(sheet);
  auto whole = newImageRect(sheet, 1, 16, 16), trimmed = newImageRect(sheet, 2, 4, 4);
  whole->x = 100, whole->y = 100, trimmed->x = 200, trimmed->y = 100;
  s.rt.stage().insert(whole);
  s.rt.stage().insert(trimmed);
  const Pixels p = s.drawOffscreen();
  // Both canvases are centred on their position: the square lies 2..6 units right and below it.
  EXPECT_EQ(p.at(100 + 3, 100 + 3), kRed);
  EXPECT_EQ(p.at(200 + 3, 100 + 3), kBlue);
  EXPECT_EQ(p.at(200 - 3, 100 - 3), kBlack);
}

TEST(Renderer, MaskedGroupShowsNothingOutsideItsMask) {
  Scene s;
  // A 20 x 20 mask: white disc of radius 6 in the middle, black elsewhere.
  writePixelPng(s.path("mask.png"), 20, 20, [](int x, int y) {
    const int dx = x - 10, dy = y - 10;
    return dx * dx + dy * dy <= 36 ? kWhite : kBlack;
  });
  auto eye = newGroup();
  eye->x = eye->y = 100;
  auto pupil = newRect(0, 0, 60, 60);
  pupil->setFillColor(1, 0, 0);
  eye->insert(pupil);
  eye->setMask(newMask("mask.png"));
  s.rt.stage().insert(eye);
  const Pixels p = s.drawOffscreen();
  EXPECT_EQ(p.at(100, 100), kRed);
  EXPECT_EQ(p.at(100 + 15, 100), kBlack);  // outside the mask picture altogether

  std::string error;
  auto window =
      sdl::SdlWindow::open(s.rt, {.width = 480, .height = 320, .allowInvisibleDrivers = true}, error);
  if (!window) GTEST_SKIP() << "no display: " << error;
  s.rt.setScreenSize(s.rt.display().pixelWidth(), s.rt.display().pixelHeight());
  window->renderer().draw(s.rt.stage());
  const Pixels w = window->renderer().readPixels();
  if (!window->renderer().masksArePixelExact()) GTEST_SKIP() << "renderer cannot blend masks";
  const double k = s.rt.display().scale();
  auto at = [&](double cx, double cy) {
    return w.at(static_cast<int>((cx - s.rt.display().screenOriginX()) * k),
                static_cast<int>((cy - s.rt.display().screenOriginY()) * k));
  };
  EXPECT_EQ(at(100, 100), kRed);
  EXPECT_EQ(at(108, 108), kBlack);  // inside the mask's square, outside its disc
}

TEST(Renderer, TextIsDrawnAtTheSizeItWasMeasured) {
  Scene s(960, 640);
  auto text = newText({.text = "Hello moon", .x = 240, .y = 160, .font = "Chewy", .fontSize = 24});
  text->setFillColor(1, 1, 1);
  s.rt.stage().insert(text);
  const Pixels p = s.drawOffscreen();
  int xMin = p.width, xMax = -1, yMin = p.height, yMax = -1;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if ((p.at(x, y) & 0xffffff) == 0) continue;
      xMin = std::min(xMin, x), xMax = std::max(xMax, x), yMin = std::min(yMin, y), yMax = std::max(yMax, y);
    }
  }
  ASSERT_GE(xMax, 0);
  const double inkWidth = (xMax - xMin + 1) / 2.0, inkHeight = (yMax - yMin + 1) / 2.0;
  EXPECT_NEAR(inkWidth, text->width(), 3);
  EXPECT_GT(inkHeight, 24 * 0.5);
  EXPECT_LE(inkHeight, text->height());
  EXPECT_NEAR((xMin + xMax) / 4.0, 240, 2);  // centred on its position
}

TEST(Renderer, OutlineRingsTheGlyphsInItsColourAndLeavesTheFillInside) {
  Scene s(960, 640);
  auto text = newText({.text = "I", .x = 240, .y = 160, .font = "Chewy", .fontSize = 60});
  text->setFillColor(1, 1, 0);
  text->outline = {.color = {0, 0, 1, 1}, .width = 3};
  s.rt.stage().insert(text);
  const Pixels p = s.drawOffscreen();
  // Along the middle row: blue edge, yellow stem, blue edge, each edge about the outline's width.
  const int row = 320;
  int firstBlue = -1, firstYellow = -1, lastYellow = -1, lastBlue = -1;
  for (int x = 0; x < p.width; ++x) {
    const std::uint32_t c = p.at(x, row) & 0xffffff;
    if (c == 0x0000ff) {
      if (firstBlue < 0) firstBlue = x;
      lastBlue = x;
    }
    if (c == 0xffff00) {
      if (firstYellow < 0) firstYellow = x;
      lastYellow = x;
    }
  }
  ASSERT_GE(firstYellow, 0);
  ASSERT_GE(firstBlue, 0);
  EXPECT_LT(firstBlue, firstYellow);
  EXPECT_GT(lastBlue, lastYellow);
  EXPECT_NEAR((firstYellow - firstBlue) / 2.0, 3, 1.5);
  EXPECT_NEAR((lastBlue - lastYellow) / 2.0, 3, 1.5);
}

TEST(Renderer, ScreenshotIsWrittenAsPng) {
  Scene s;
  s.rt.stage().insert(newRect(240, 160, 100, 100));
  sdl::OffscreenCanvas canvas(s.rt.display());
  canvas.renderer().draw(s.rt.stage());
  const auto path = files::join(s.rt.dataFolder(), "shot.png");
  ASSERT_TRUE(canvas.renderer().saveScreenshot(path));
  const auto size = readImageSize(path);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 480);
}

// The cache sizes a picture from its header before decoding it: a file that claims more than a texture
// can hold costs nothing but a log line.
TEST(Renderer, PictureLargerThanCanBeDecodedIsNotDecoded) {
  support::ResourceFolder res;
  res.writeFile("huge.png", platform::testing::pngHeader(65535, 65535));
  res.writeFile("wide.png", platform::testing::pngHeader(1, kMostPictureSide + 1));
  res.writePng("small.png", 4, 4);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(surface);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_TRUE(renderer);
  {
    sdl::TextureCache cache(renderer);
    LogCapture log;
    EXPECT_EQ(cache.picture(res.path("huge.png")), nullptr);
    EXPECT_EQ(cache.mask(res.path("wide.png")), nullptr);
    EXPECT_TRUE(log.contains("huge.png' is 65535 x 65535 pixels, larger than the 8192 x 8192"));
    EXPECT_TRUE(log.contains("wide.png' is 1 x 8193 pixels"));
    EXPECT_NE(cache.picture(res.path("small.png")), nullptr);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace

namespace {

TEST(Renderer, MeshDrawsItsTrianglesWithThePictureMappedByUv) {
  Scene s;
  writePixelPng(s.path("halves.png"), 8, 8, [](int x, int) { return x < 4 ? kRed : kBlue; });
  auto picture = newImageRect("halves.png", Directory::resource, 80, 80);
  ASSERT_TRUE(picture);
  // One triangle over the left half of a square at (100..180, 100..180), its u running 0 to 1 so
  // the whole picture, both colours, is squeezed into it.
  auto mesh = make<Mesh>(*picture);
  mesh->vertices = {{100, 100}, {180, 100}, {100, 180}};
  mesh->uvs = {{0, 0}, {1, 0}, {0, 1}};
  mesh->triangles = {0, 1, 2};
  s.rt.stage().insert(mesh);
  const Pixels p = s.drawOffscreen();
  EXPECT_EQ(p.at(110, 110), kRed);
  EXPECT_EQ(p.at(160, 105), kBlue);
  EXPECT_EQ(p.at(170, 170), kBlack) << "outside the triangle";
}

}  // namespace

// The digest stands for the picture: the same tree gives the same digest, and any change that
// shows changes it, also inside a masked group.
TEST(Renderer, FrameDigestChangesWithEveryChangeThatShowsAndOnlyThen) {
  Scene s;
  writePixelPng(s.path("mask.png"), 20, 20, [](int, int) { return kWhite; });
  auto box = newRect(50, 50, 20, 20);
  auto label = newText({.text = "moon", .x = 240, .y = 160, .font = "Chewy", .fontSize = 24});
  auto eye = newGroup();
  auto pupil = newRect(0, 0, 10, 10);
  eye->insert(pupil);
  eye->setMask(newMask("mask.png"));
  for (const auto& object : std::vector<std::shared_ptr<DisplayObject>>{box, label, eye})
    s.rt.stage().insert(object);
  sdl::OffscreenCanvas canvas(s.rt.display());
  ASSERT_TRUE(canvas.ok());
  const auto still = canvas.renderer().frameDigest(s.rt.stage());
  EXPECT_EQ(canvas.renderer().frameDigest(s.rt.stage()), still);

  const std::vector<std::pair<const char*, std::function<void(bool)>>> changes = {
      {"moved by half a unit", [&](bool on) { box->x = on ? 50.5 : 50; }},
      {"recoloured", [&](bool on) { box->setFillColor(on ? 0.5 : 1, 1, 1); }},
      {"faded", [&](bool on) { label->alpha = on ? 0.9 : 1; }},
      {"retexted", [&](bool on) { label->setText(on ? "sun" : "moon"); }},
      {"moved inside the mask", [&](bool on) { pupil->x = on ? 3 : 0; }},
      {"mask moved", [&](bool on) { eye->maskX = on ? 2 : 0; }},
      {"hidden", [&](bool on) { eye->isVisible = !on; }},
  };
  for (const auto& [what, change] : changes) {
    change(true);
    EXPECT_NE(canvas.renderer().frameDigest(s.rt.stage()), still) << what;
    change(false);
    EXPECT_EQ(canvas.renderer().frameDigest(s.rt.stage()), still) << what << ", and back";
  }
}

// Masked groups are drawn into a shared texture that is kept while they stay the same: a change
// inside one shows in the next frame, and an unchanged frame shows the same.
TEST(Renderer, MaskedGroupRedrawsWhatChangedInsideIt) {
  Scene s;
  writePixelPng(s.path("mask.png"), 20, 20, [](int, int) { return kWhite; });
  auto eye = newGroup();
  eye->x = eye->y = 100;
  auto pupil = newRect(0, 0, 10, 10);
  pupil->setFillColor(1, 0, 0);
  eye->insert(pupil);
  eye->setMask(newMask("mask.png"));
  s.rt.stage().insert(eye);
  std::string error;
  auto window =
      sdl::SdlWindow::open(s.rt, {.width = 480, .height = 320, .allowInvisibleDrivers = true}, error);
  if (!window) GTEST_SKIP() << "no display: " << error;
  if (!window->renderer().masksArePixelExact()) GTEST_SKIP() << "renderer cannot blend masks";
  const double k = s.rt.display().scale();
  auto centre = [&] {
    window->renderer().draw(s.rt.stage());
    return window->renderer().readPixels().at(static_cast<int>((100 - s.rt.display().screenOriginX()) * k),
                                              static_cast<int>((100 - s.rt.display().screenOriginY()) * k));
  };
  EXPECT_EQ(centre(), kRed);
  EXPECT_EQ(centre(), kRed);
  pupil->setFillColor(0, 0, 1);
  EXPECT_EQ(centre(), kBlue);
  pupil->x = 8;
  EXPECT_EQ(centre(), kBlack);
}

// After a scene change the pictures that nothing in the tree shows any more are freed; one that
// failed to load stays known as failed and is not read or logged again.
TEST(Renderer, PicturesNoObjectShowsAreFreedAndAFailedOneStaysFailed) {
  Scene s;
  LogCapture log;
  writePixelPng(s.path("kept.png"), 4, 4, [](int, int) { return kRed; });
  writePixelPng(s.path("dropped.png"), 4, 4, [](int, int) { return kBlue; });
  s.writeFile("broken.png", platform::testing::pngHeader(4, 4));  // a header and no pixels
  auto kept = newImageRect("kept.png", 4, 4);
  auto dropped = newImageRect("dropped.png", 4, 4);
  auto failed = newImageRect("broken.png", 4, 4);
  ASSERT_TRUE(kept && dropped && failed);
  for (const auto& object : std::vector<std::shared_ptr<DisplayObject>>{kept, dropped, failed})
    s.rt.stage().insert(object);
  sdl::OffscreenCanvas canvas(s.rt.display());
  ASSERT_TRUE(canvas.ok());
  canvas.renderer().draw(s.rt.stage());
  const auto path = [&](const std::shared_ptr<Image>& image) { return image->file().path; };
  ASSERT_TRUE(canvas.renderer().textures().holds(path(dropped)));
  const std::string refused = "renderer: cannot read picture " + path(failed);
  EXPECT_EQ(log.count(refused), 1);

  kept->isVisible = false;  // hidden is still in use
  dropped->removeSelf();
  canvas.renderer().releaseUnusedTextures(s.rt.stage());
  EXPECT_TRUE(canvas.renderer().textures().holds(path(kept)));
  EXPECT_FALSE(canvas.renderer().textures().holds(path(dropped)));
  EXPECT_TRUE(canvas.renderer().textures().holds(path(failed)));
  canvas.renderer().draw(s.rt.stage());
  EXPECT_EQ(log.count(refused), 1);
}

// Within a scene, a page's pictures take the place of the last page's: the first new picture a
// pass loads frees those nothing in the tree shows. A hidden one stays, and while nothing new is
// loaded nothing is freed.
TEST(Renderer, ANewPictureFirstFreesThoseTheTreeNoLongerShows) {
  Scene s;
  for (const char* name : {"gone.png", "hidden.png", "new.png"})
    writePixelPng(s.path(name), 4, 4, [](int, int) { return kRed; });
  auto gone = newImageRect("gone.png", 4, 4);
  auto hidden = newImageRect("hidden.png", 4, 4);
  ASSERT_TRUE(gone && hidden);
  s.rt.stage().insert(gone);
  s.rt.stage().insert(hidden);
  sdl::OffscreenCanvas canvas(s.rt.display());
  ASSERT_TRUE(canvas.ok());
  auto& renderer = canvas.renderer();
  renderer.draw(s.rt.stage());
  const auto held = [&](const std::shared_ptr<Image>& image) {
    return renderer.textures().holds(image->file().path);
  };

  gone->removeSelf();
  hidden->isVisible = false;
  renderer.draw(s.rt.stage());
  EXPECT_TRUE(held(gone)) << "nothing new was loaded";

  auto fresh = newImageRect("new.png", 4, 4);
  ASSERT_TRUE(fresh);
  s.rt.stage().insert(fresh);
  renderer.frameDigest(s.rt.stage());  // the pass that looks for changes loads too
  EXPECT_FALSE(held(gone));
  EXPECT_TRUE(held(hidden));
  EXPECT_TRUE(held(fresh));
}

// The mask layers (one of them the size of the screen) go with the last masked group, at the
// next sweep, and come back with the next mask.
TEST(Renderer, MaskLayersGoWithTheLastMaskedGroup) {
  Scene s;
  writePixelPng(s.path("mask.png"), 20, 20, [](int, int) { return kWhite; });
  writePixelPng(s.path("picture.png"), 4, 4, [](int, int) { return kRed; });
  std::string error;
  auto window =
      sdl::SdlWindow::open(s.rt, {.width = 480, .height = 320, .allowInvisibleDrivers = true}, error);
  if (!window) GTEST_SKIP() << "no display: " << error;
  auto& renderer = window->renderer();
  if (!renderer.masksArePixelExact()) GTEST_SKIP() << "renderer cannot blend masks";
  const auto masked = [] {
    auto group = newGroup();
    group->insert(newRect(0, 0, 30, 30));
    group->setMask(newMask("mask.png"));
    return group;
  };
  auto eye = masked();
  s.rt.stage().insert(eye);
  renderer.draw(s.rt.stage());
  ASSERT_TRUE(renderer.holdsMaskLayers());

  eye->removeSelf();
  auto picture = newImageRect("picture.png", 4, 4);
  ASSERT_TRUE(picture);
  s.rt.stage().insert(picture);
  renderer.draw(s.rt.stage());
  EXPECT_FALSE(renderer.holdsMaskLayers());

  s.rt.stage().insert(masked());
  renderer.draw(s.rt.stage());
  EXPECT_TRUE(renderer.holdsMaskLayers());
}
