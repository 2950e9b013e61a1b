/*
 * Writes small rigs as JSON text, reads them, updates the skeleton and compares bones, meshes and
 * log lines with values worked out by hand. Poses are set in the rig, by an animation or directly
 * on a bone, and updateWorldTransform() must run after that and before world positions or mesh
 * vertices are read. Bones use a y axis that points up, while mesh vertices are in display space
 * with y down, so expected mesh points have their y negated.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SkeletonFixtures.h"
#include "platform/core/Log.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Mesh.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonBounds.h"

using namespace platform::skeleton;
using platform::Affine;
using platform::Point;

namespace {

constexpr double kNear = 1e-9;

// The bones follow the root after a comma, so at least one must be given. The rest lands behind
// the closed bone list and must therefore bring its own leading comma.
std::string skeletonWith(const std::string& bones, const std::string& rest = "") {
  return R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}, )" + bones + "]" + rest + "}";
}

void expectPoint(Point got, Point want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-6) << what;
  EXPECT_NEAR(got.y, want.y, 1e-6) << what;
}

// shearX turns only the bone's x axis and shearY only its y axis. In the last case the x axis goes
// from 0 to -90 degrees and the y axis from 90 to 180, so (0, 10) lands on (-10, 0).
TEST(SkeletonFeatures, ShearTurnsEachAxisOfTheBoneOnItsOwn) {
  struct Case {
    double shearX, shearY;
    Point alongX, alongY;  // where (10, 0) and (0, 10) of the bone land
  };
  // The cosine of 30 degrees: a 10-long axis turned by 30 ends at about (8.66, 5).
  const double c30 = std::sqrt(3.0) / 2;
  const std::vector<Case> cases = {
      {30, 0, {10 * c30, 5}, {0, 10}},
      {0, 30, {10, 0}, {-5, 10 * c30}},
      {-90, 90, {0, -10}, {-10, 0}},
  };
  for (const auto& c : cases) {
    const auto data = skeleton_fixtures::read(skeletonWith(R"({"name": "b", "parent": "root", "shearX": )" +
                                                           std::to_string(c.shearX) + R"(, "shearY": )" +
                                                           std::to_string(c.shearY) + "}"));
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    const Affine& world = skeleton.findBone("b")->world;
    expectPoint(world.apply({10, 0}), c.alongX, "x axis, shear " + std::to_string(c.shearX));
    expectPoint(world.apply({0, 10}), c.alongY, "y axis, shear " + std::to_string(c.shearY));
  }
}

TEST(SkeletonFeatures, ATimelineShearsABone) {
  // The first key gives no x or y, which counts as 0, so halfway to (40, 10) the shear is (20, 5).
  const auto data = skeleton_fixtures::read(skeletonWith(
      R"({"name": "b", "parent": "root"})",
      R"(, "animations": {"lean": {"bones": {"b": {"shear": [{"time": 0}, {"time": 1, "x": 40, "y": 10}]}}}})"));
  // Shear keys must not be listed among the features the reader passes over.
  ASSERT_TRUE(data->unsupported.empty());
  Skeleton skeleton(data);
  data->findAnimation("lean")->apply(skeleton, 0.5, 1, true);
  EXPECT_NEAR(skeleton.findBone("b")->shearX, 20, kNear);
  EXPECT_NEAR(skeleton.findBone("b")->shearY, 5, kNear);
}

TEST(SkeletonFeatures, TransformModesChooseWhatAChildTakesFromItsParent) {
  // The parent turns a quarter and doubles; the child sits 10 along it.
  struct Case {
    std::string flags;
    double rotation, scaleX;
  };
  // With no flags the child takes both the turn and the scale. The older inherit flags must give
  // the same results as the named modes: switching both off equals onlyTranslation.
  const std::vector<Case> cases = {
      {"", 90, 2},
      {R"(, "transform": "onlyTranslation")", 0, 1},
      {R"(, "transform": "noRotationOrReflection")", 0, 2},
      {R"(, "inheritRotation": false)", 0, 2},
      {R"(, "transform": "noScale")", 90, 1},
      {R"(, "inheritScale": false)", 90, 1},
      {R"(, "transform": "noScaleOrReflection")", 90, 1},
      {R"(, "inheritRotation": false, "inheritScale": false)", 0, 1},
  };
  for (const auto& c : cases) {
    const auto data = skeleton_fixtures::read(
        skeletonWith(R"({"name": "p", "parent": "root", "rotation": 90, "scaleX": 2, "scaleY": 2},
                        {"name": "c", "parent": "p", "x": 10)" +
                     c.flags + "}"));
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    const Bone& child = *skeleton.findBone("c");
    EXPECT_NEAR(child.worldRotation(), c.rotation, 1e-6) << c.flags;
    EXPECT_NEAR(child.worldScaleX(), c.scaleX, 1e-6) << c.flags;
    // The offset of 10 is doubled and turned by the parent in every mode, giving (0, 20), even
    // where the child's own axes ignore the parent.
    expectPoint({child.worldX(), child.worldY()}, {0, 20}, "position always follows the parent" + c.flags);
  }
}

// An arm of two 50-long bones from the origin, and a target bone.
std::string twoBoneArm(const std::string& target, const std::string& ik) {
  // Both arguments are pieces of JSON: target completes the target bone's object, and ik is an
  // entry of the constraint list. The arm lies along x at rest, and "hand" is a separate bone at
  // (10, 0) for the one-bone cases.
  return skeletonWith(R"({"name": "upper", "parent": "root", "length": 50},
                         {"name": "lower", "parent": "upper", "x": 50, "length": 50},
                         {"name": "hand", "parent": "root", "x": 10, "length": 5},
                         {"name": "target", "parent": "root", )" +
                          target + "}",
                      R"(, "ik": [)" + ik + "]");
}

TEST(SkeletonFeatures, TwoBoneIkBendsTheElbowToReachTheTarget) {
  struct Case {
    std::string name;
    std::string target, ik;
    Point elbow, tip;
  };
  // 60 away: a 3-4-5 triangle on each side, the elbow 30 along and 40 off the line.
  const std::vector<Case> cases = {
      {"bend positive",
       R"("x": 60)",
       R"({"name": "arm", "bones": ["upper", "lower"], "target": "target"})",
       {30, -40},
       {60, 0}},
      {"bend negative",
       R"("x": 60)",
       R"({"name": "arm", "bones": ["upper", "lower"], "target": "target", "bendPositive": false})",
       {30, 40},
       {60, 0}},
      {"turned target",
       R"("y": 60)",
       R"({"name": "arm", "bones": ["upper", "lower"], "target": "target"})",
       {40, 30},
       {0, 60}},
      {"out of reach",
       R"("x": 300)",
       R"({"name": "arm", "bones": ["upper", "lower"], "target": "target"})",
       {50, 0},
       {100, 0}},
  };
  // In the turned case the elbow (40, 30) is 50 from both the origin and the target (0, 60). A
  // target at 300 is beyond the arm's full length of 100, so the arm points straight at it and
  // stops there.
  for (const auto& c : cases) {
    const auto data = skeleton_fixtures::read(twoBoneArm(c.target, c.ik));
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    const Bone& lower = *skeleton.findBone("lower");
    // The lower bone starts at the elbow, and its tip is 50 along its own x axis.
    expectPoint({lower.worldX(), lower.worldY()}, c.elbow, c.name + ": elbow");
    expectPoint(lower.world.apply({50, 0}), c.tip, c.name + ": tip");
    // The constraint bends only the world transform. A local rotation changed here would feed into
    // the next update.
    EXPECT_EQ(skeleton.findBone("upper")->rotation, 0) << c.name << ": the bone keeps its own rotation";
  }
}

TEST(SkeletonFeatures, OneBoneIkTurnsTheBoneByItsMix) {
  struct Case {
    double mix;
    double rotation;
  };
  // The target (10, 20) is straight above the hand at (10, 0), so the full turn is 90 degrees and
  // a mix of 0.5 gives 45.
  for (const Case c : {Case{1, 90}, Case{0.5, 45}, Case{0, 0}}) {
    const auto data = skeleton_fixtures::read(twoBoneArm(
        R"("x": 10, "y": 20)",
        R"({"name": "aim", "bones": ["hand"], "target": "target", "mix": )" + std::to_string(c.mix) + "}"));
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    EXPECT_NEAR(skeleton.findBone("hand")->worldRotation(), c.rotation, 1e-6) << c.mix;
  }
}

TEST(SkeletonFeatures, IkFollowsAMovingTargetEveryFrame) {
  const auto data = skeleton_fixtures::read(
      twoBoneArm(R"("x": 10, "y": 20)", R"({"name": "aim", "bones": ["hand"], "target": "target"})"));
  Skeleton skeleton(data);
  skeleton.updateWorldTransform();
  // Now straight below the hand. The second update must solve from the new place and not keep the
  // earlier turn.
  skeleton.findBone("target")->y = -20;
  skeleton.updateWorldTransform();
  EXPECT_NEAR(skeleton.findBone("hand")->worldRotation(), -90, 1e-6);
}

TEST(SkeletonFeatures, BadIkConstraintsAreReadErrors) {
  // In order: two bones that are not parent and child, as both hang from the root; a bone that
  // does not exist; no target; and no bones. Each error must name the constraint, so that a bad
  // rig can be traced.
  for (const std::string ik : {R"({"name": "x", "bones": ["upper", "hand"], "target": "target"})",
                               R"({"name": "x", "bones": ["nobody"], "target": "target"})",
                               R"({"name": "x", "bones": ["hand"]})", R"({"name": "x", "bones": []})"}) {
    const auto result = SkeletonJson().readSkeletonData(twoBoneArm(R"("x": 1)", ik));
    EXPECT_FALSE(result) << ik;
    EXPECT_NE(result.error.find("ik constraint \"x\""), std::string::npos) << result.error;
  }
}

// A mesh hook: every picture is a 20 x 20 image of a 40 x 40 pixel file.
Skeleton::PictureHook imageHook() {
  return [](const std::string& name, const RegionAttachment&) -> std::shared_ptr<platform::DisplayObject> {
    return platform::make<platform::Image>(platform::ImageFile{name + ".png", {40, 40}, 1}, 20, 20);
  };
}

// A plain mesh lists x, y pairs. A weighted one gives, for each vertex, a bone count and then bone
// index, x, y and weight for each bone. Index 0 is the root, so b1 is 1 and b2 is 2: "2, 1, 0, 10,
// 0.5, 2, 0, 10, 0.5" is one vertex shared equally by both.
const char* const kMeshes = R"(, "slots": [{"name": "plain", "bone": "b1", "attachment": "square"},
                                          {"name": "soft", "bone": "b1", "attachment": "strip"}],
  "skins": [{"name": "default", "attachments": {
    "plain": {"square": {"type": "mesh", "width": 20, "height": 20, "uvs": [0, 1, 1, 1, 1, 0, 0, 0],
              "triangles": [0, 1, 2, 2, 3, 0], "vertices": [-10, -10, 10, -10, 10, 10, -10, 10]}},
    "soft": {"strip": {"type": "weightedmesh", "width": 20, "height": 20, "uvs": [0, 0, 1, 0, 1, 1],
             "triangles": [0, 1, 2],
             "vertices": [2, 1, 0, 10, 0.5, 2, 0, 10, 0.5,  1, 2, 0, 0, 1,  1, 2, 5, 0, 1]}}}}],
  "animations": {"stretch": {"bones": {"b2": {"translate": [{"time": 0, "x": 20}]}}}})";

// Both bones stand at (100, 0) and only b1 is turned, so a blended vertex differs from one that
// follows either bone alone.
std::string meshSkeleton() {
  return skeletonWith(R"({"name": "b1", "parent": "root", "x": 100, "rotation": 90},
                         {"name": "b2", "parent": "root", "x": 100})",
                      kMeshes);
}

TEST(SkeletonFeatures, AMeshFollowsItsBoneAsTexturedTriangles) {
  const auto data = skeleton_fixtures::read(meshSkeleton());
  auto group = platform::newGroup();
  Skeleton skeleton(data, group, imageHook());
  skeleton.updateWorldTransform();
  // Pictures are numbered by slot, so 0 is "plain" and 1 is "soft". The hook returns an Image, yet
  // a mesh attachment must show up as a Mesh.
  const auto mesh = std::dynamic_pointer_cast<platform::Mesh>(skeleton.picture(0));
  ASSERT_TRUE(mesh);
  // The bone is at (100, 0) turned a quarter; the display's y points down.
  const std::vector<Point> want = {{110, 10}, {110, -10}, {90, -10}, {90, 10}};
  ASSERT_EQ(mesh->vertices.size(), want.size());
  // Vertex 0 as an example: (-10, -10) turned a quarter is (10, -10), moved by the bone (110,
  // -10), and flipped for the display (110, 10).
  for (std::size_t i = 0; i < want.size(); ++i)
    expectPoint(mesh->vertices[i], want[i], "vertex " + std::to_string(i));
  EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));
  const platform::Bounds box = mesh->contentBounds();
  EXPECT_NEAR(box.xMin, 90, 1e-6);
  EXPECT_NEAR(box.xMax, 110, 1e-6);
  // Uvs are shares of the 40 x 40 pixel file, not of the 20 x 20 size on screen: 1 and 0.5 give 40
  // and 20.
  expectPoint(mesh->pixelAt({1, 0.5}), {40, 20}, "the uvs span the picture's pixels");
}

TEST(SkeletonFeatures, AWeightedMeshBlendsItsBones) {
  const auto data = skeleton_fixtures::read(meshSkeleton());
  auto group = platform::newGroup();
  Skeleton skeleton(data, group, imageHook());
  skeleton.updateWorldTransform();
  const auto strip = std::dynamic_pointer_cast<platform::Mesh>(skeleton.picture(1));
  ASSERT_TRUE(strip);
  // Vertex 0: half (0, 10) of b1 (turned: (90, 0)) and half (0, 10) of b2 ((100, 10)).
  expectPoint(strip->vertices[0], {95, -5}, "blended vertex");
  expectPoint(strip->vertices[1], {100, -0}, "b2 alone");
  expectPoint(strip->vertices[2], {105, -0}, "b2 alone, further along");
  // This moves b2 by 20 along x. Vertex 0 has half its weight there and moves 10, while vertex 1
  // moves the full 20.
  data->findAnimation("stretch")->apply(skeleton, 0, 1, true);
  skeleton.updateWorldTransform();
  // The pointer fetched before the animation is still used, so the update must rewrite the
  // vertices of the same Mesh.
  expectPoint(strip->vertices[0], {105, -5}, "half of b2's move");
  expectPoint(strip->vertices[1], {120, 0}, "all of it");
  SkeletonBounds bounds;
  bounds.update(skeleton);
  // The farthest point is vertex 2 of the strip, 5 along b2, which now stands at 120.
  EXPECT_NEAR(bounds.box().xMax, 125, 1e-6) << "meshes count in the skeleton's box";
}

TEST(SkeletonFeatures, MalformedMeshesAreReadErrors) {
  // In order: an odd number of uvs; a triangle corner 5 with only two vertices; corners that do
  // not make whole triangles; a vertex tied to bone 9 in a rig of two bones; and a vertex that
  // announces three bones but gives numbers for one. Each would lead to reads outside the mesh or
  // bone lists if it were accepted.
  const std::vector<std::string> meshes = {
      R"({"type": "mesh", "uvs": [0, 0, 1], "triangles": [], "vertices": [0, 0]})",
      R"({"type": "mesh", "uvs": [0, 0, 1, 1], "triangles": [0, 1, 5], "vertices": [0, 0, 1, 1]})",
      R"({"type": "mesh", "uvs": [0, 0, 1, 1], "triangles": [0, 1], "vertices": [0, 0, 1, 1]})",
      R"({"type": "mesh", "uvs": [0, 0, 1, 1], "triangles": [0, 1, 0], "vertices": [1, 9, 0, 0, 1]})",
      R"({"type": "mesh", "uvs": [0, 0], "triangles": [0, 0, 0], "vertices": [3, 0, 0, 0, 1]})",
  };
  for (const auto& m : meshes) {
    const auto result = SkeletonJson().readSkeletonData(skeletonWith(
        R"({"name": "b1", "parent": "root"})",
        R"(, "slots": [{"name": "s", "bone": "b1"}], "skins": [{"name": "default", "attachments": {"s": {"m": )" +
            m + "}}}]"));
    EXPECT_FALSE(result) << m;
  }
}

TEST(SkeletonFeatures, UnsupportedFeaturesAreLoggedOnceEachWithTheFile) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "skeleton_features_test";
  std::filesystem::create_directories(dir);
  const auto path = (dir / "rig.json").string();
  // The unnamed stream closes at the end of this statement, so the file is complete before it is
  // read. Deform keys stand in both animations to show that a repeated feature is still logged
  // once.
  std::ofstream(path) << skeletonWith(R"({"name": "b", "parent": "root"})",
                                      R"(, "transform": [{"name": "t", "bones": ["b"], "target": "root"}],
           "path": [{"name": "p", "bones": ["b"], "target": "root"}],
           "animations": {"a": {"deform": {"default": {}}, "transform": {"t": [{"time": 0}]}},
                          "b": {"deform": {"default": {}}}})");
  platform::LogCapture log;
  const auto result = SkeletonJson().readSkeletonDataFile(path);
  // An unsupported feature is logged, but the rest of the rig still loads.
  ASSERT_TRUE(result) << result.error;
  for (const std::string feature :
       {"transform constraints", "path constraints", "deform timelines", "transform timelines"}) {
    // The comma after the feature ends the match, so the name must be complete, and the path tells
    // which rig is meant.
    EXPECT_EQ(log.count("ERROR: " + path + " uses " + feature + ","), 1) << feature;
  }
}

}  // namespace
