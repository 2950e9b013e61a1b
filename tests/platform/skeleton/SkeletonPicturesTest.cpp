/*
 * Checks what a skeleton puts into its display group: which pictures it asks for, how it places,
 * tints and stacks them, and when it takes them out again. Each test poses a skeleton, calls
 * updateWorldTransform() to bring the pictures in line with the pose, and then looks at the group
 * and at the record kept by the hook. Skeleton coordinates have y pointing up and the group has y
 * pointing down, so y and rotation change sign between the two.
 */
#include <gtest/gtest.h>

#include "SkeletonFixtures.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/core/Log.h"

using namespace platform::skeleton;
using platform::Group;
using skeleton_fixtures::childNames;
using skeleton_fixtures::kArm;
using skeleton_fixtures::Pictures;

namespace {

// Bundles a skeleton on kArm with its group and recording hook. The member order matters: skeleton
// is initialised from the three members above it and is destroyed before them. Its hook points
// into pictures, so a Drawn must not be copied or moved.
struct Drawn {
  std::shared_ptr<const SkeletonData> data = skeleton_fixtures::read(kArm);
  std::shared_ptr<Group> group = platform::newGroup();
  Pictures pictures;
  Skeleton skeleton{data, group, pictures.hook()};

  // Applying the animation sets the bones and slots; the update after it carries that over to the
  // pictures.
  void poseAt(const char* animation, double time) {
    data->findAnimation(animation)->apply(skeleton, time, 1, true);
    skeleton.updateWorldTransform();
  }
};

TEST(SkeletonPictures, PlacesEachRegionFromItsBoneWithYDownSizeTintAndOpacity) {
  Drawn d;
  d.skeleton.setColor(0.5, 1, 1, 0.5);
  d.skeleton.updateWorldTransform();
  // Four slots give three requests, since the slot "hit" shows a bounding box, which has no
  // picture. The requests come in slot order, so made[1] is the fist.
  EXPECT_EQ(d.pictures.asked, (std::vector<std::string>{"parts/body", "fist", "hat"}));
  ASSERT_EQ(childNames(*d.group), (std::vector<std::string>{"parts/body", "fist", "hat"}));

  const auto& fist = *d.pictures.made[1];
  // lower is level at (10, 100); the fist sits 5 along it, turned 90 counter-clockwise, 20 x 10.
  EXPECT_NEAR(fist.x, 15, 1e-9);
  EXPECT_NEAR(fist.y, -100, 1e-9);
  EXPECT_NEAR(fist.rotation, -90, 1e-9);
  // The scale is the region size over the picture size: 20 x 10 from a 10 x 10 rect gives 2 and 1.
  EXPECT_NEAR(fist.xScale, 2, 1e-9);
  EXPECT_NEAR(fist.yScale, 1, 1e-9);
  EXPECT_EQ(fist.anchorX, 0.5);
  // The slot's red (1, 0, 0) times the skeleton's (0.5, 1, 1) gives the fill. The two alphas are
  // multiplied into the object's alpha instead, and the fill's own stays 1.
  EXPECT_EQ(fist.fill, (platform::Color{0.5, 0, 0, 1}));
  EXPECT_NEAR(fist.alpha, 0.5 * 128 / 255.0, 1e-12);

  const auto& hat = *d.pictures.made[2];
  EXPECT_NEAR(hat.y, -30, 1e-9);
  EXPECT_NEAR(hat.xScale, 4, 1e-9);
  EXPECT_NEAR(hat.yScale, 2, 1e-9);

  d.skeleton.flipX = true;
  d.skeleton.updateWorldTransform();
  EXPECT_NEAR(fist.x, -15, 1e-9);
  // A mirror makes the product of the scales negative whichever axis carries the sign, so the test
  // does not depend on that choice.
  EXPECT_NEAR(fist.xScale * fist.yScale, -2, 1e-9);  // mirrored
}

TEST(SkeletonPictures, SwitchingAttachmentAsksAgainAndRemovesThePreviousPicture) {
  Drawn d;
  d.skeleton.updateWorldTransform();
  d.skeleton.updateWorldTransform();
  // The second update asks for nothing, because no slot has changed its attachment.
  ASSERT_EQ(d.pictures.asked.size(), 3u);
  // Keeps its own reference, so the rect can still be inspected after the group has let it go.
  const auto fist = d.pictures.made[1];

  d.poseAt("hands", 0.6);
  EXPECT_EQ(d.pictures.asked.back(), "hand/open");
  EXPECT_EQ(fist->parent(), nullptr);
  EXPECT_EQ(childNames(*d.group), (std::vector<std::string>{"parts/body", "hand/open", "hat"}));
  EXPECT_EQ(d.skeleton.picture(d.data->findSlot("hand")), d.pictures.made.back());

  d.poseAt("hands", 1);  // no attachment: the slot shows nothing and nothing is asked for
  EXPECT_EQ(d.pictures.asked.size(), 4u);
  EXPECT_EQ(childNames(*d.group), (std::vector<std::string>{"parts/body", "hat"}));

  d.skeleton.setToSetupPose();
  d.skeleton.updateWorldTransform();
  // The fist is asked for again although it was shown before: a picture is not kept for later once
  // its slot moves on.
  EXPECT_EQ(d.pictures.asked.size(), 5u);
  EXPECT_EQ(d.pictures.asked.back(), "fist");
}

TEST(SkeletonPictures, RestacksInDrawOrder) {
  Drawn d;
  // The key moves the hat by -2, from position 2 to 0, and the others close up behind it. The key
  // at time 1 has no offsets and so restores the setup order.
  d.poseAt("shuffle", 0);
  EXPECT_EQ(childNames(*d.group), (std::vector<std::string>{"hat", "parts/body", "fist"}));
  d.poseAt("shuffle", 1);
  EXPECT_EQ(childNames(*d.group), (std::vector<std::string>{"parts/body", "fist", "hat"}));
}

TEST(SkeletonPictures, HookAnsweringNoneLogsOnceARunAndLeavesTheAttachmentOut) {
  // Spans both skeletons below, so they belong to the same run.
  platform::DeviceRuntime rt;
  Drawn d;
  d.pictures.refused = {"fist"};
  platform::LogCapture log;
  d.skeleton.updateWorldTransform();
  d.skeleton.updateWorldTransform();
  EXPECT_EQ(log.count("Error creating image: fist"), 1);
  EXPECT_EQ(childNames(*d.group), (std::vector<std::string>{"parts/body", "hat"}));
  EXPECT_EQ(d.pictures.asked.size(), 3u);  // not asked again while the slot keeps showing it

  for (int turn = 0; turn < 3; ++turn) {  // the slot leaves the attachment and comes back to it
    d.poseAt("hands", 0.6);
    d.poseAt("hands", 0);
  }
  // Three requests came before the loop and "hand/open" adds three more, so a total above 6 proves
  // that the refused fist was asked for again as well.
  EXPECT_GT(d.pictures.asked.size(), 6u);
  Drawn another;
  another.pictures.refused = {"fist"};
  another.skeleton.updateWorldTransform();
  EXPECT_EQ(log.count("Error creating image: fist"), 1) << "reported once a run, however often it is shown";
}

TEST(SkeletonPictures, APictureFromElsewhereMovesIntoTheGroupAndGoesWithTheSkeleton) {
  auto elsewhere = platform::newGroup();
  auto background = platform::newRect(0, 0, 50, 25);
  elsewhere->insert(background);
  auto group = platform::newGroup();
  auto skeleton = std::make_unique<Skeleton>(
      skeleton_fixtures::read(kArm), group,
      [&](const std::string&, const RegionAttachment& a) -> std::shared_ptr<platform::DisplayObject> {
        // Chosen by the attachment's name, since the string argument is its path, here
        // "parts/body".
        return a.name == "body" ? background : nullptr;
      });
  platform::LogCapture quiet;
  skeleton->updateWorldTransform();
  EXPECT_EQ(background->parent(), group.get());
  EXPECT_EQ(elsewhere->numChildren(), 0);
  EXPECT_NEAR(background->xScale, 2, 1e-9);  // 100 x 50 from a 50 x 25 picture
  EXPECT_NEAR(background->yScale, 2, 1e-9);
  // Destroying the skeleton takes its pictures out of the group, even though the group and this
  // picture are still held here.
  skeleton.reset();
  EXPECT_EQ(group->numChildren(), 0);
}

TEST(SkeletonPictures, DebugDrawsOneLinePerBoneOnTop) {
  Drawn d;
  d.skeleton.setDebug(true);
  d.skeleton.updateWorldTransform();
  // Three pictures and one line for each of the three bones. The lines lie above the pictures in
  // bone order, which makes child 5 the line of "lower".
  ASSERT_EQ(d.group->numChildren(), 3 + 3);
  const auto line = d.group->child(5)->as<platform::Rect>();  // the lower bone, level at (10, 100)
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->x, 10, 1e-9);
  EXPECT_NEAR(line->y, -100, 1e-9);
  EXPECT_DOUBLE_EQ(line->rectWidth, 30);
  d.skeleton.setDebug(false);
  // Switching off removes the lines at once, without another update.
  EXPECT_EQ(d.group->numChildren(), 3);
}

}  // namespace
