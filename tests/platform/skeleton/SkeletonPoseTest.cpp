/*
 * Checks the numbers behind a pose: world transforms of the bones, keyed values between two times,
 * the attachments chosen by setup pose and skin, and the bounds used for hit tests. Animations and
 * flips change a skeleton's inputs, and the world values follow at updateWorldTransform(), so
 * tests that read world values call it first. Bounds are one step further on and have to be
 * updated after that. All values here are in skeleton coordinates, with y pointing up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SkeletonFixtures.h"
#include "platform/skeleton/SkeletonBounds.h"

using namespace platform::skeleton;
using skeleton_fixtures::kArm;

namespace {

struct BonePose {
  double x, y, rotation, scaleX, scaleY;
};

// Compares world values, so the skeleton must have been updated since its last change. The trace
// adds the bone's name to any failure.
void expectPose(const Bone& bone, const BonePose& want) {
  SCOPED_TRACE(bone.data->name);
  EXPECT_NEAR(bone.worldX(), want.x, 1e-9);
  EXPECT_NEAR(bone.worldY(), want.y, 1e-9);
  EXPECT_NEAR(bone.worldRotation(), want.rotation, 1e-9);
  EXPECT_NEAR(bone.worldScaleX(), want.scaleX, 1e-9);
  EXPECT_NEAR(bone.worldScaleY(), want.scaleY, 1e-9);
}

TEST(SkeletonPose, ChainWorldTransformWithRotationScaleAndUniformScale) {
  // upper: at (10, 20), turned 90 so its x axis (scaled 2) points up; lower sits 40 along it, 80 up.
  for (double scale : {1.0, 0.25}) {
    SCOPED_TRACE(scale);
    Skeleton skeleton(skeleton_fixtures::read(kArm, scale));
    skeleton.updateWorldTransform();
    expectPose(*skeleton.findBone("upper"), {10 * scale, 20 * scale, 90, 2, 1});
    // The offset of 40 is stretched by upper's x scale to 80, which puts lower at 20 + 80 = 100.
    // Turned back by 90, its x axis runs along upper's unscaled y axis, giving 1, and its y axis
    // along the doubled one, giving 2 * 0.5 = 1. The uniform scale changes positions but not these
    // factors.
    expectPose(*skeleton.findBone("lower"), {10 * scale, 100 * scale, 0, 1, 1});
  }
}

TEST(SkeletonPose, FlipsMirrorTheWholeSkeletonAroundItsOrigin) {
  Skeleton skeleton(skeleton_fixtures::read(kArm));
  skeleton.x = 1;
  skeleton.flipX = true;
  skeleton.updateWorldTransform();
  // The mirror acts around the skeleton's own position, so lower goes from 10 right of it to 10
  // left: 1 - 10 = -9. Its x axis now points left, which reads as a rotation of 180 with positive
  // scales.
  expectPose(*skeleton.findBone("lower"), {1 - 10, 100, 180, 1, 1});
  skeleton.flipX = false;
  skeleton.flipY = true;
  skeleton.updateWorldTransform();
  EXPECT_NEAR(skeleton.findBone("lower")->worldY(), -100, 1e-9);
}

TEST(SkeletonPose, CurvesEaseBetweenKeys) {
  struct Case {
    const char* curve;
    double halfway;  // share of the turn at half the time
  };
  // The curve text is spliced into the first key, as it governs the stretch up to the next one. A
  // stepped curve holds the first value until then. The last two cases write the same control
  // points in two forms, as separate members and as an array, and must agree.
  const Case cases[] = {
      {"", 0.5},
      {R"(, "curve": "stepped")", 0},
      {R"(, "curve": 0.25, "c2": 0.1, "c3": 0.25, "c4": 1)", 0.802403387584857},
      {R"(, "curve": [0.25, 0.1, 0.25, 1])", 0.802403387584857},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.curve);
    const auto data = skeleton_fixtures::read(std::string(R"({"skeleton": {"spine": "3.8.99"},
        "bones": [{"name": "root", "rotation": 10}],
        "animations": {"turn": {"bones": {"root": {"rotate": [{"time": 0)") +
                                              c.curve + R"(}, {"time": 2, "angle": 80}]}}}}})");
    Skeleton skeleton(data);
    data->findAnimation("turn")->apply(skeleton, 1, 1, true);
    // Rotation keys add to the setup rotation of 10. At half the time a linear curve gives 10 + 40
    // = 50, and a stepped one stays at 10.
    EXPECT_NEAR(skeleton.bones()[0].rotation, 10 + 80 * c.halfway, 1e-6);
    data->findAnimation("turn")->apply(skeleton, 2, 1, true);
    EXPECT_NEAR(skeleton.bones()[0].rotation, 90, 1e-9);
  }
}

TEST(SkeletonPose, RotationKeysTurnTheShortWayRound) {
  const auto data = skeleton_fixtures::read(R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}],
      "animations": {"turn": {"bones": {"root": {"rotate": [{"angle": 170}, {"time": 1, "angle": -170}]}}}}})");
  Skeleton skeleton(data);
  data->findAnimation("turn")->apply(skeleton, 0.5, 1, true);
  // From 170 to -170 the short way is +20, so halfway is 180, while plain averaging would give 0.
  // The cosine accepts 180 and -180 alike.
  EXPECT_NEAR(std::cos(skeleton.bones()[0].rotation * M_PI / 180), -1, 1e-9);  // 180, not 0
}

TEST(SkeletonPose, SetupPoseAndSkinsChooseTheAttachments) {
  Skeleton skeleton(skeleton_fixtures::read(kArm));
  // The pointer is used again after setSkin(), which changes the attachment within the slot and
  // takes effect without an update.
  Slot* hat = skeleton.findSlot("hat");
  EXPECT_EQ(hat->attachment->name, "hat");
  EXPECT_EQ(skeleton.findSlot("hand")->color.a, 128 / 255.0);
  // An unknown skin is reported by the return value.
  EXPECT_FALSE(skeleton.setSkin("nope"));
  EXPECT_TRUE(skeleton.setSkin("party"));
  EXPECT_EQ(hat->attachment->name, "partyhat");
  EXPECT_EQ(skeleton.findSlot("hand")->attachment->name, "fist");  // not in the skin: the default's
  EXPECT_EQ(skeleton.findSlot("nope"), nullptr);
  EXPECT_EQ(skeleton.findBone("nope"), nullptr);
}

TEST(SkeletonPose, BoundsCoverRegionsAndBoundingBoxesAndHitTestTheBoxes) {
  Skeleton skeleton(skeleton_fixtures::read(kArm));
  skeleton.updateWorldTransform();
  SkeletonBounds bounds;
  bounds.update(skeleton);
  // body 100 x 50 at the origin; hat 40 x 20 at y 30; at (10, 100) the 20 x 20 box and the fist, turned
  // upright (10 wide, 20 high) and centred 5 to the right.
  EXPECT_NEAR(bounds.box().xMin, -50, 1e-9);
  EXPECT_NEAR(bounds.box().xMax, 50, 1e-9);
  EXPECT_NEAR(bounds.box().yMin, -25, 1e-9);
  EXPECT_NEAR(bounds.box().yMax, 110, 1e-9);
  EXPECT_EQ(bounds.containsPoint(10, 100), skeleton.findSlot("hit")->attachment);
  EXPECT_EQ(bounds.containsPoint(0, 0), nullptr);  // on the body, which is no bounding box
  EXPECT_EQ(bounds.containsPoint(10, 111), nullptr);
  // This asks about the rectangle around everything, so it holds at a point where containsPoint()
  // finds no box.
  EXPECT_TRUE(bounds.boxContainsPoint(0, 0));

  skeleton.findSlot("hit")->attachment = nullptr;
  // The bounds hold the result of their last update, so the removed box disappears from them here.
  bounds.update(skeleton);
  EXPECT_TRUE(bounds.polygons().empty());
  EXPECT_EQ(bounds.containsPoint(10, 100), nullptr);
}

}  // namespace
