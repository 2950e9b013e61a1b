/*
 * Looks at the gallery's spare kit pages in two ways. The first test runs the app headless, lets
 * it write a picture of each page and measures how much of certain pictures differs from the
 * background. The second launches the gallery inside the test process, opens the Skeleton page by
 * its button and follows the character's animation through taps on and beside him.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppRun.h"
#include "CMN/KitTest.h"
#include "CMN/SpineCharacterDecorator.h"
#include "QuietServices.h"
#include "app/GalleryScene.h"
#include "app/Startup.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/FileSystem.h"
#include "support/TestRuntime.h"

namespace {

// The share of a picture, below the Home button's row, whose colour is far from the background
// colour seen in its bottom-left corner.
double inkShare(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  // An unreadable picture counts as blank, so the share check fails for it.
  if (!loaded) return 0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  const auto* px = static_cast<const std::uint32_t*>(s->pixels);
  // The pitch is in bytes and a converted pixel takes four, so the division gives the row length
  // in pixels, padding included.
  const auto at = [&](int x, int y) { return px[y * (s->pitch / 4) + x]; };
  const std::uint32_t background = at(0, s->h - 1);
  const auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xff); };
  long ink = 0, counted = 0;
  for (int y = s->h / 5; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x, ++counted) {
      const std::uint32_t c = at(x, y);
      // The largest difference among the three colour channels decides; alpha is left out. Against
      // a background channel of 32, a value of 96 differs by 64 and counts as ink, while 64
      // differs by 32 and does not.
      int distance = 0;
      for (int shift : {0, 8, 16})
        distance = std::max(distance, std::abs(channel(c, shift) - channel(background, shift)));
      if (distance > 40) ++ink;
    }
  }
  // px points into this surface, so it is freed only after the last pixel is read.
  SDL_FreeSurface(s);
  return counted ? static_cast<double>(ink) / static_cast<double>(counted) : 0;
}

TEST(GallerySparePages, EachSpareKitPageShowsItsModuleInTheHeadlessTour) {
  cmn::testing::TempFolder shots;
  const auto run = app::testing::runApp("--headless --gallery --screenshots '" + shots.path() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  const auto pictures = platform::files::list(shots.path());
  for (const std::string page :
       {"Frame-clip", "Sprite-image", "Skeleton", "Movement", "Pointers", "Slider", "Carousel"}) {
    const auto shot = std::ranges::find_if(pictures, [&](const std::string& name) {
      // The hyphen before the page name keeps a longer name that merely ends the same way from
      // matching.
      return name.size() > page.size() + 4 && name.ends_with("-" + page + ".png");
    });
    ASSERT_NE(shot, pictures.end()) << page;
    const double share = inkShare(platform::files::join(shots.path(), *shot));
    // A caption alone covers about one per cent.
    EXPECT_GT(share, 0.02) << page << " looks blank";
  }
}

TEST(GallerySparePages, ATapOnTheSkeletalCharacterMakesHimHop) {
  support::TestRuntime rt;
  rt.files().setRoot(platform::Directory::resource, MORGLET_RESOURCES_DIR);
  app::Startup::launch(rt, app::Startup::thisBuild(), app::testing::quietServices(), {.gallery = true});
  rt.advance(100);
  auto& gallery = *dynamic_cast<app::GalleryScene*>(rt.scenes().scene(app::GalleryScene::kName));
  // The search has no upper bound: it relies on a page titled Skeleton being there.
  int page = 0;
  while (gallery.page(page).title != "Skeleton") ++page;
  const platform::Point button = gallery.pageButtons()[static_cast<std::size_t>(page)]->localToContent(0, 0);
  rt.tap(button.x, button.y);
  rt.advance(500);
  const auto characters = rt.findByType<CMN::SpineCharacterDecorator>();
  ASSERT_EQ(characters.size(), 1u);
  EXPECT_EQ(characters[0]->getCurrentAnimation(), "walk");
  rt.tap(characters[0]->x, characters[0]->y - 40);
  EXPECT_EQ(characters[0]->getCurrentAnimation(), "hop");
  rt.tap(characters[0]->x + 150, characters[0]->y - 40);
  // The pause gives the hop time to finish, so the next check sees the animation that follows it.
  rt.advance(1200);
  EXPECT_EQ(characters[0]->getCurrentAnimation(), "wave")
      << "a tap beside him does nothing; after the hop the round goes on";
  // The kit's globals outlive rt and would carry over into later tests of this process.
  CMN::globals() = {};
}

}  // namespace
