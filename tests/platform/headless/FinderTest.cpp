/*
 * Checks that objects on the stage are found by type and text, and when they count as shown.
 */
#include <gtest/gtest.h>

#include "platform/core/DeviceRuntime.h"
#include "platform/display/Group.h"
#include "platform/display/Text.h"

using namespace platform;

namespace {

TEST(HeadlessFinder, FindsByTypeAndTextAndTellsWhatIsShown) {
  DeviceRuntime rt;
  auto group = newGroup();
  rt.stage().insert(group);
  auto shown = newText({.text = "The"}), hidden = newText({.text = "End"});
  group->insert(shown);
  group->insert(hidden);
  hidden->isVisible = false;
  // Hidden objects are found too; being shown is a separate question.
  EXPECT_EQ(rt.findByType<Text>().size(), 2u);
  ASSERT_EQ(rt.findByText("End").size(), 1u);
  EXPECT_FALSE(DeviceRuntime::isShown(*rt.findByText("End")[0]));
  EXPECT_TRUE(DeviceRuntime::isShown(*shown));
  // A parent's alpha of 0 hides its children.
  group->alpha = 0;
  EXPECT_FALSE(DeviceRuntime::isShown(*shown));
  shown->removeSelf();
  // The object still exists, but is off the stage.
  EXPECT_TRUE(rt.findByText("The").empty());
}

}  // namespace
