#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "StoryPlay.h"
#include "app/StorySelectorScene.h"
#include "platform/display/DisplayMetrics.h"
#include "platform/display/PaintedObject.h"
#include "platform/sdl/SdlWindow.h"
#include "zadozudavu/HintArrowDecorator.h"
#include "zadozudavu/LetterDecorator.h"

namespace scenarios {
namespace {

using Pixels = platform::sdl::SdlRenderer::Pixels;

struct Rgb {
  int r, g, b;
  static Rgb of(std::uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
            static_cast<int>(argb & 0xff)};
  }
  int distanceTo(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
  double luminance() const { return (0.299 * r + 0.587 * g + 0.114 * b) / 255; }
};

// Pixel rectangle of the screen.
struct Area {
  int x0, y0, x1, y1;
};

// What a child sees, as the app draws it to a window of this size.
class StoryLookTest : public StoryPlayTest {
 protected:
  Pixels shot() {
    platform::sdl::OffscreenCanvas canvas(rt.display());
    EXPECT_TRUE(canvas.ok());
    canvas.renderer().draw(rt.stage());
    return canvas.renderer().readPixels();
  }

  Area areaOf(const platform::DisplayObject& object, const Pixels& p) {
    const platform::Bounds b = object.contentBounds();
    const auto& d = rt.display();
    const double scale = p.width / d.actualContentWidth();
    const auto px = [&](double x) { return static_cast<int>(std::lround((x - d.screenOriginX()) * scale)); };
    const auto py = [&](double y) { return static_cast<int>(std::lround((y - d.screenOriginY()) * scale)); };
    return {std::max(0, px(b.xMin)), std::max(0, py(b.yMin)), std::min(p.width, px(b.xMax)),
            std::min(p.height, py(b.yMax))};
  }

  static double shareOf(const Pixels& p, Area a, const std::function<bool(Rgb)>& test) {
    int hits = 0, all = 0;
    for (int y = a.y0; y < a.y1; ++y) {
      for (int x = a.x0; x < a.x1; ++x) {
        ++all;
        hits += test(Rgb::of(p.at(x, y)));
      }
    }
    return all ? static_cast<double>(hits) / all : 0;
  }
};

// The smoke of the chosen ghost still flies when the puzzle comes up; the holes must read through it.
TEST_F(StoryLookTest, TheHolesOutlinesShowThroughTheSmoke200msAfterThePuzzleAppears) {
  enterStory();
  chooseWord("cat");
  rt.advance(app::GhostWordChoice::kPuzzleStartMs + 200);
  ASSERT_GT(story().particles().particleCount(), 0) << "the smoke has gone already: nothing is measured";
  const Pixels p = shot();
  // The story's hole outline tint on the white outline picture.
  const Rgb outline{196, 74, 82};
  for (const auto& hole : puzzle()->getHoleObjs()) {
    const double share = shareOf(p, areaOf(*hole, p), [&](Rgb c) { return c.distanceTo(outline) < 90; });
    EXPECT_GT(share, 0.03) << "hole " << hole->getLetter();
  }
}

// The sparkle line along the bottom flies for the second of the word's flight, so its stars are at
// their brightest just as the read-along starts.
TEST_F(StoryLookTest, TheTextBandIsReadableWhenTheReadAlongStartsUnderTheSparkles) {
  enterStory();
  chooseWord("cat");
  solvePuzzle();
  ASSERT_TRUE(rt.runUntil([&] { return story().blankNumber() == 2; }, 20000));
  ASSERT_GT(story().particles().particleCount(), 0) << "the sparkles have gone already: nothing is measured";
  ASSERT_TRUE(textIsComplete());
  const Pixels p = shot();
  const double white = shareOf(p, areaOf(*story().audioTextObj(), p), [](Rgb c) {
    return std::min({c.r, c.g, c.b}) > 235;
  });
  EXPECT_LT(white, 0.5);
}

// Back-out easing carries both ghosts past their places, so for a while they overlap; the words
// must stay whole and readable on the white ghosts.
TEST_F(StoryLookTest, TheEndShowsEachWordAboveBothGhostsWithADarkEdge) {
  skipPuzzles();
  enterStory();
  rt.advance(100);
  story().showTheEnd();
  rt.advance(420);
  const auto the = rt.findByText("The"), end = rt.findByText("End");
  ASSERT_EQ(the.size(), 1u);
  ASSERT_EQ(end.size(), 1u);
  const platform::Group* finale = the.front()->parent()->parent();
  ASSERT_TRUE(finale);
  int topGhost = -1;
  for (int i = 0; i < finale->numChildren(); ++i) {
    const auto* part = dynamic_cast<const platform::Group*>(finale->children()[i].get());
    if (part && part->numChildren() > 0 && dynamic_cast<const platform::Image*>(part->children()[0].get()))
      topGhost = i;
  }
  ASSERT_GE(topGhost, 0);
  const platform::Bounds ghostLeft = finale->children()[topGhost - 1]->contentBounds(),
                         ghostRight = finale->children()[topGhost]->contentBounds();
  ASSERT_GT(ghostLeft.xMax - ghostRight.xMin, 20) << "the ghosts do not overlap at this moment";

  const Pixels p = shot();
  const Rgb yellow{255, 227, 88};
  for (const auto& word : {the.front(), end.front()}) {
    EXPECT_GT(finale->indexOf(word->parent()), topGhost) << word->as<platform::Text>()->text();
    const Area a = areaOf(*word, p);
    EXPECT_GT(shareOf(p, a, [&](Rgb c) { return c.distanceTo(yellow) < 80; }), 0.07);
    EXPECT_GT(shareOf(p, a, [](Rgb c) { return c.luminance() < 0.3; }), 0.08);
  }
}

// A crossbar, a bar or a hook is what tells t from l, T from I, f from t: the eyes sit on the head
// of the letter and leave those strokes in view. Bars are the wide rows of the glyph's upper half;
// f's hook is its ink above the crossbar, right of the middle.
TEST_F(StoryLookTest, TheEyesLeaveTheStrokesThatTellALetterApartInView) {
  skipPuzzles();
  const struct {
    const char* letter;
    bool hook;
  } cases[] = {{"t", false}, {"f", true},  {"T", false}, {"E", false},
               {"F", false}, {"I", false}, {"Z", false}};
  const auto dark = [](std::uint32_t argb) { return Rgb::of(argb).luminance() < 0.3; };
  auto paper = platform::newRect(240, 160, 2000, 2000);
  paper->setFillColor(1, 1, 1);
  rt.stage().insert(paper);
  for (const auto& c : cases) {
    auto creature = platform::make<zadozudavu::LetterDecorator>();
    ASSERT_TRUE(creature->decorate({.letter = c.letter, .color = platform::Color{0.2, 0.2, 0.2, 1}}));
    creature->x = 240;
    creature->y = 160;
    rt.stage().insert(creature);
    const Pixels seen = shot();
    for (std::size_t i = 1; i < creature->children().size(); ++i) creature->children()[i]->isVisible = false;
    const Pixels bare = shot();
    const Area glyph = areaOf(*creature->children().front(), bare);
    creature->clean();

    const int middle = (glyph.x0 + glyph.x1) / 2;
    int barRows = 0, clearBarRows = 0, hookInk = 0, hookShown = 0;
    bool belowBar = false;
    for (int y = glyph.y0; y < (glyph.y0 + glyph.y1) / 2; ++y) {
      int left = glyph.x1, right = glyph.x0 - 1, ink = 0, shown = 0;
      for (int x = glyph.x0; x < glyph.x1; ++x) {
        if (!dark(bare.at(x, y))) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        ++ink;
        shown += dark(seen.at(x, y));
        if (x > middle && !belowBar) {
          ++hookInk;
          hookShown += dark(seen.at(x, y));
        }
      }
      if (right - left < 0.6 * (glyph.x1 - glyph.x0)) continue;
      belowBar = true;
      ++barRows;
      clearBarRows += shown >= 0.7 * ink;
    }
    ASSERT_GT(barRows, 0) << c.letter;
    EXPECT_GE(clearBarRows, 0.95 * barRows) << c.letter << ": the eyes hide its bar";
    if (c.hook) {
      EXPECT_GE(hookShown, 0.85 * hookInk) << c.letter << ": the eyes hide its hook";
    }
  }
}

// The masked text's blanks are rows of underscores on the lower line, the lowest ink of the text:
// under each one lies the paper of the scroll, not the picture behind it.
TEST_F(StoryLookTest, ABlanksUnderscoresLieOnTheScrollAtEveryWindowSize) {
  const struct {
    int w, h;
  } screens[] = {{1136, 640}, {480, 320}, {1024, 768}, {2048, 1536}, {2436, 1125}, {1920, 1080}};
  for (const auto& screen : screens) {
    rt.setScreenSize(screen.w, screen.h);
    enterStory();
    rt.advance(700);
    std::shared_ptr<platform::DisplayObject> blank;
    for (const auto& label : story().audioTextObj()->children()) {
      const auto* text = dynamic_cast<const platform::Text*>(label.get());
      if (text && text->text().starts_with("_")) blank = label;
    }
    ASSERT_TRUE(blank) << screen.w << "x" << screen.h;
    const Pixels p = shot();
    const Area a = areaOf(*blank, p);
    const int x = (a.x0 + a.x1) / 2;
    int y = a.y1 - 1;
    while (y > a.y0 && Rgb::of(p.at(x, y)).luminance() > 0.3) --y;  // up to the underscore's ink
    ASSERT_GT(y, a.y0) << screen.w << "x" << screen.h << ": no underscore drawn";
    // Past the ink and its white relief edge.
    const auto inkOrRelief = [](Rgb c) { return c.luminance() <= 0.3 || std::min({c.r, c.g, c.b}) > 250; };
    while (y < p.height - 1 && inkOrRelief(Rgb::of(p.at(x, y)))) ++y;
    // One row may still blend the relief into what lies under it.
    const auto paper = [&](int row) {
      return Rgb::of(p.at(x, std::min(row, p.height - 1))).luminance() > 0.78;
    };
    EXPECT_TRUE(paper(y) || paper(y + 1)) << screen.w << "x" << screen.h;
    rt.scenes().gotoScene(StorySelectorScene::kName, {});
    rt.advance(200);
  }
}

// The story tints the hint arrow yellow, and the puzzle's paper is a pale lilac: the arrow needs an
// edge of its own to be seen.
TEST_F(StoryLookTest, TheHintArrowStandsOutOnThePuzzleBackground) {
  auto background = platform::newImageRect("images/background_puzzle_play2.jpg", 570, 380);
  ASSERT_TRUE(background);
  background->x = 240;
  background->y = 160;
  rt.stage().insert(background);
  auto arrow = platform::make<zadozudavu::HintArrowDecorator>();
  arrow->decorate({.arrowColor = platform::Color{1, 0.84, 0.13, 0.9}});
  rt.stage().insert(arrow);
  arrow->showArrow(200, 160, 200, 0);
  const Pixels p = shot();
  const Area a = areaOf(*arrow, p);
  const double dark = shareOf(p, a, [](Rgb c) { return c.luminance() < 0.35; });
  EXPECT_GT(dark, 0.08);
  arrow->clean();
}

}  // namespace
}  // namespace scenarios
