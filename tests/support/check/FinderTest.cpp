/*
 * Checks the searches of the test runtime and isShown against small stages built by hand. The
 * first test changes visibility, transparency and stage membership step by step, so each
 * expectation depends on the changes above it. The second repeats the picture search at two
 * display scales, with a fresh resource folder and runtime for each.
 */
#include <gtest/gtest.h>

#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Text.h"
#include "support/ResourceFolder.h"
#include "support/TestRuntime.h"

using namespace platform;

namespace {

TEST(TestRuntimeFinders, FindByTypeTextAndNameAndTellWhatIsShown) {
  support::TestRuntime rt;
  auto group = newGroup();
  rt.stage().insert(group);
  auto shown = newText({.text = "The"}), hidden = newText({.text = "End"});
  group->insert(shown);
  group->insert(hidden);
  hidden->isVisible = false;
  hidden->name = "end";
  EXPECT_EQ(rt.findByType<Text>().size(), 2u);
  ASSERT_EQ(rt.findByText("End").size(), 1u);
  EXPECT_EQ(rt.findByName<Text>("end"), hidden);
  EXPECT_EQ(rt.findByName<Group>("end"), nullptr) << "a name finds only its own type";
  EXPECT_FALSE(support::isShown(*hidden));
  EXPECT_TRUE(support::isShown(*shown));
  // The text's own alpha is untouched; the group above it is what hides it.
  group->alpha = 0;
  EXPECT_FALSE(support::isShown(*shown));
  shown->removeSelf();
  EXPECT_TRUE(rt.findByText("The").empty());
  EXPECT_FALSE(support::isShown(*shown));
}

TEST(TestRuntimeFinders, FindPicturesByTheLastPartsOfTheirFileAtEitherScale) {
  for (const double scale : {1.0, 2.0}) {
    support::ResourceFolder res;
    res.writePng("pics/ball.png");
    // With both variants on disk, the search has to find the picture whichever file the image
    // reports.
    res.writePng("pics/ball@2x.png");
    res.writePng("pics/football.png");
    res.setDisplayScale(scale);
    const auto ball = newImage("pics/ball.png"), football = newImage("pics/football.png");
    ASSERT_TRUE(ball && football);
    res.rt.stage().insert(ball);
    res.rt.stage().insert(football);
    for (const char* file : {"ball.png", "pics/ball.png"}) {
      const auto found = res.rt.findByImage(file);
      ASSERT_EQ(found.size(), 1u) << file << " at " << scale;
      EXPECT_EQ(found[0], ball) << file << " at " << scale;
    }
    // "all.png" is the tail of both "ball.png" and "football.png", but a match has to begin at the
    // start of the path or after a slash.
    EXPECT_TRUE(res.rt.findByImage("all.png").empty());
  }
}

}  // namespace
