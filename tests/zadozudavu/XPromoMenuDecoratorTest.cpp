/*
 * Drives the cross-promotion menu as a user would: the fixture writes the images and sounds,
 * builds the menu from JSON app and feature lists, and lets its opening scroll finish. Tests then
 * compare tile positions in the list's content, or turn them into screen points to drag and tap.
 * Which app a tap opened is read from the store popups recorded by the headless native backend.
 * The menu under test is kept in a shared member, which each opening replaces.
 */
#include "zadozudavu/XPromoMenuDecorator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CMN/DecoratorTest.h"
#include "platform/native/HeadlessNativeBackend.h"
#include "zadozudavu/XPromoTile.h"

namespace zadozudavu {
namespace {

using platform::json::Value;

// The list's top left corner on the 480 x 320 content area: the panel is centred, the list 23 below.
constexpr double kListLeft = 240 - 174, kListTop = 160 + 23 - 112;

class XPromoMenuTest : public cmn::testing::DecoratorTest {
 protected:
  XPromoMenuTest() {
    for (const char* name :
         {"zadozudavu/images/Option_Background.png", "zadozudavu/images/OptionBackground_Bar.png",
          "zadozudavu/images/Btn_Close.png", "zadozudavu/images/Btn_XPromoApp.png",
          "zadozudavu/images/Btn_New.png", "zadozudavu/images/Btn_Free.png"}) {
      writePng(name);
    }
    writeSound("zadozudavu/audio/SFX_ButtonTap.wav", 100);
    writeSound("zadozudavu/audio/SFX_MenuShow.mp3", 100);
    writeSound("zadozudavu/audio/SFX_MenuHide.mp3", 100);
    CMN::globals().kIsOniOS = true;
    // Icons and feature images are put in the caches directory, unlike the menu's own pictures
    // above. The name "missing.png" is left unwritten for the test of a tile without its icon.
    writeCachePng("icon.png");
    writeCachePng("feature1.png");
    writeCachePng("feature2.png");
  }
  void writeCachePng(const std::string& name) {
    support::writeFileBelow(rt.files().root(platform::Directory::caches), name,
                            platform::testing::pngBytes(4, 4));
  }
  // IDs count from 1001, so apps(5) gives 1001 to 1005, and all of them share one icon file.
  static Value apps(int count) {
    Value list = Value::array();
    for (int i = 1; i <= count; ++i) {
      list.push_back({{"appID", 1000 + i}, {"appName", "App " + std::to_string(i)}, {"appIcon", "icon.png"}});
    }
    return list;
  }
  static Value features() {
    return Value::array({{{"appID", "f1"}, {"featureImage", "feature1.png"}},
                         {{"appID", "f2"}, {"featureImage", "feature2.png"}}});
  }
  std::shared_ptr<XPromoMenuDecorator> open(const Value& data) {
    menu = platform::make<XPromoMenuDecorator>();
    menu->decorate(data, [this] { ++closes; });
    rt.stage().insert(menu);
    menu->show();
    // The opening scroll from bottom to top must be over before positions are used; after this
    // wait the list rests at scroll 0.
    rt.advance(2000);
    return menu;
  }
  std::vector<std::shared_ptr<XPromoTile>> tiles() const {
    std::vector<std::shared_ptr<XPromoTile>> out;
    for (const auto& child : menu->list()->content()->children()) {
      // The cast leaves out children of the content that are not tiles, such as the slideshow.
      if (auto tile = std::dynamic_pointer_cast<XPromoTile>(child)) out.push_back(tile);
    }
    return out;
  }
  // Where a point of the list's content is on the screen now.
  platform::Point onScreen(double x, double y) const {
    // The list's corner is at (66, 71), so content point (85, 135) is at (151, 206) before
    // scrolling, and 6 units higher after a scroll of 6.
    return {kListLeft + x, kListTop + y - menu->list()->scrollY()};
  }
  std::vector<std::string> storePages() const {
    std::vector<std::string> out;
    for (const auto& popup : platform::headlessNative()->storePopups()) out.push_back(popup.options.appId);
    return out;
  }

  std::shared_ptr<XPromoMenuDecorator> menu;
  int closes = 0;
};

TEST_F(XPromoMenuTest, TilesFillTwoColumnsBelowTheFeaturesAndTheContentEndsWithTheLastRow) {
  open({{"appList", apps(5)}});
  auto placed = tiles();
  ASSERT_EQ(placed.size(), 5u);
  // Columns are 178 apart and rows 85 apart; the fifth app stands alone in the left column of the
  // third row.
  const std::vector<platform::Point> expected = {{85, 50}, {263, 50}, {85, 135}, {263, 135}, {85, 220}};
  for (std::size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(placed[i]->x, expected[i].x) << i;
    EXPECT_EQ(placed[i]->y, expected[i].y) << i;
  }
  // Three rows are 255 high and the window shows 224, which leaves 31 to scroll.
  EXPECT_EQ(menu->list()->maxScroll(), 3 * 85 - 224);
  menu->clean();

  open({{"appList", apps(5)}, {"features", features()}});
  // The feature strip pushes the first row down by its height of 140, and the slideshow is centred
  // in it at 70.
  EXPECT_EQ(tiles().front()->y, 140 + 50);
  EXPECT_EQ(menu->slideshow()->x, 174);
  EXPECT_EQ(menu->slideshow()->y, 70);
}

TEST_F(XPromoMenuTest, ShowRunsTheListFromItsBottomToItsTop) {
  menu = platform::make<XPromoMenuDecorator>();
  menu->decorate({{"appList", apps(12)}, {"features", features()}}, [] {});
  rt.stage().insert(menu);
  menu->show();
  // A short step catches the list while it still waits at the bottom, before the run to the top
  // begins.
  rt.advance(20);
  EXPECT_EQ(menu->list()->scrollY(), menu->list()->maxScroll());
  rt.advance(2000);
  EXPECT_EQ(menu->list()->scrollY(), 0);
}

// With features the content of twenty apps is far taller than any fixed height: every tile down to
// the last must be reachable by dragging, and a tap on it opens its own store page.
TEST_F(XPromoMenuTest, EveryTileOfALongListCanBeScrolledToAndOpensItsStorePage) {
  open({{"appList", apps(20)}, {"features", features()}});
  for (const auto& tile : tiles()) {
    // Drag on the gap between the columns until the tile's centre is in the window.
    for (int guard = 0; guard < 20 && onScreen(tile->x, tile->y).y > kListTop + 180; ++guard) {
      touchPath({{240, 280}, {240, 230}, {240, 180}}, 16);
    }
    const auto at = onScreen(tile->x, tile->y);
    // The limit is also 260, half a tile above the window's lower edge, so the last row just meets
    // it.
    ASSERT_LE(at.y, kListTop + 224 - 35) << "tile at " << tile->y << " cannot be scrolled into view";
    rt.tap(at.x, at.y);
  }
  std::vector<std::string> ids;
  for (int i = 1; i <= 20; ++i) ids.push_back(std::to_string(1000 + i));
  // Comparing the whole list also proves the order and that no tap opened a page twice.
  EXPECT_EQ(storePages(), ids);
}

TEST_F(XPromoMenuTest, ADragOfSixUnitsFromATileScrollsTheListAndOpensNothing) {
  open({{"appList", apps(8)}});
  const auto at = onScreen(85, 135);
  touchPath({at, {at.x, at.y - 3}, {at.x, at.y - 6}}, 16);
  EXPECT_TRUE(storePages().empty());
  // The full 6 units count, including the first 3, so no distance is lost when the tile gives up
  // the touch.
  EXPECT_EQ(menu->list()->scrollY(), 6) << "the list follows the touch once it is handed over";
}

TEST_F(XPromoMenuTest, AFeatureTapOpensTheFeaturedAppsStorePage) {
  open({{"appList", apps(2)}, {"features", features()}});
  // The slideshow may have moved on while the menu opened, so the expected app follows the current
  // index, which counts from 1.
  const int shown = menu->slideshow()->currentIndex();
  const auto at = onScreen(174, 70);
  rt.tap(at.x, at.y);
  EXPECT_EQ(storePages(), std::vector<std::string>{shown == 1 ? "f1" : "f2"});
}

TEST_F(XPromoMenuTest, ATileWithoutItsIconShowsNameAndBadge) {
  open({{"appList",
         Value::array({{{"appID", 1}, {"appName", "No icon"}, {"appIcon", "missing.png"}, {"isNew", true}},
                       {{"appID", 2}, {"appName", "Icon"}, {"appIcon", "icon.png"}, {"isFree", true}}})}});
  auto placed = tiles();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0]->numChildren(), 3) << "tile, name and badge";
  EXPECT_EQ(placed[1]->numChildren(), 4) << "tile, icon, name and badge";
}

TEST_F(XPromoMenuTest, CleanStopsTheSlideshowAndTheFrame) {
  open({{"appList", apps(2)}, {"features", features()}});
  menu->clean();
  EXPECT_TRUE(log.contains("DEBUG: XPromoMenuDecorator.clean()"));
  EXPECT_TRUE(menu->slideshow()->isCleaned());
  // A slide change still pending after the clean would come up in these ten seconds as an active
  // transition.
  rt.advance(10000);
  EXPECT_EQ(rt.transitions().activeCount(), 0);
}

}  // namespace
}  // namespace zadozudavu
