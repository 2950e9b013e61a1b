/*
 * Pins the exact text dumpTree gives for a small nested tree, with two spaces of indent per level.
 */
#include <gtest/gtest.h>

#include "platform/core/DeviceRuntime.h"
#include "platform/display/Dump.h"
#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"

using namespace platform;

namespace {

TEST(DisplayDump, IndentsChildrenUnderTheirGroup) {
  DeviceRuntime rt;
  auto outer = newGroup();
  outer->name = "menu";
  auto inner = newGroup();
  auto rect = newRect(5, 6, 10, 20);
  inner->insert(rect);
  outer->insert(inner);
  // Rects are centred on their point: this one spans x -0.5 to 0.5, the other 0 to 10, hence 10.5.
  outer->insert(newRect(0, 0, 1, 1));
  EXPECT_EQ(dumpTree(*outer),
            "Group \"menu\" x=0 y=0 size=10.5x20 children=2\n"
            "  Group x=0 y=0 size=10x20 children=1\n"
            "    Rect x=5 y=6 size=10x20\n"
            "  Rect x=0 y=0 size=1x1\n");
}

}  // namespace
