/*
 * Checks how skeleton JSON becomes SkeletonData: which versions are accepted, how names, colours,
 * skins and scaled lengths are read, and what happens to text that cannot be used. Most tests
 * build a short JSON text in place, read it and look at either the data or the error text of the
 * result. Error texts are matched by a telling part, so their wording is part of what these tests
 * hold fixed. Attachment kinds that are not drawn are different: they leave the read successful
 * and show up in the log instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SkeletonFixtures.h"
#include "platform/core/Log.h"

using namespace platform::skeleton;
using skeleton_fixtures::kArm;

namespace {

// The version is pasted in as raw JSON, so the caller supplies the quotes of a string. That lets
// one case pass the bare number 3.8, which a quoted parameter could not express.
std::string withVersion(const std::string& version) {
  return R"({"skeleton": {"spine": )" + version + R"(}, "bones": [{"name": "root"}]})";
}

TEST(SkeletonJson, AcceptsVersionThreeAndRefusesOthersOrNone) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // The major version decides: 3.7 and 3.8 pass, 2.1 and 4.0 do not. An empty string, a number in
  // place of a string and a missing skeleton block are all refused with an error that mentions the
  // version.
  const Case cases[] = {
      {withVersion(R"("3.8.99")"), true},
      {withVersion(R"("3.7.94")"), true},
      {withVersion(R"("4.0.64")"), false},
      {withVersion(R"("2.1.27")"), false},
      {withVersion(R"("")"), false},
      {withVersion("3.8"), false},
      {R"({"bones": [{"name": "root"}]})", false},
  };
  for (const auto& c : cases) {
    const auto result = SkeletonJson().readSkeletonData(c.text);
    EXPECT_EQ(bool(result), c.accepted) << c.text;
    if (!c.accepted) {
      EXPECT_NE(result.error.find("version"), std::string::npos) << result.error;
    }
  }
  EXPECT_EQ(SkeletonJson().readSkeletonData(withVersion(R"("3.8.99")")).data->version, "3.8.99");
}

// Each case is a text with one fault and a part of the error it must give. The fragments v, bones
// and slot each end in a comma, so a case has to add a last member of its own and the closing
// brace; otherwise it would fail as invalid JSON before the intended check is reached.
TEST(SkeletonJson, RefusesWhatItCannotReadWithATextNamingTheFault) {
  const std::string v = R"("skeleton": {"spine": "3.8.99"}, )";
  const std::string bones = R"("bones": [{"name": "root"}], )";
  const std::string slot = R"("slots": [{"name": "s", "bone": "root"}], )";
  struct Case {
    std::string text;
    std::string error;
  };
  // Some faults lie in numbers that are well-formed JSON. 2147483648 is one above the largest
  // 32-bit int, and 1e308 is whole but far larger still. Two vertices need four numbers, so a
  // vertexCount of 2 with [1, 2] is refused. With a single slot, an offset of 1 would move it from
  // position 0 to 1, past the end of the draw order.
  const Case cases[] = {
      {"", "not valid JSON"},
      {R"({"skeleton": {"spine": "3.8.99"})", "not valid JSON"},
      {"[1, 2]", "not a JSON object"},
      {"{" + v + R"("bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
       "parent \"b\" is not listed before it"},
      {"{" + v + R"("bones": [{"name": "a"}, {"name": "a"}]})", "bone \"a\": is listed twice"},
      {"{" + v + R"("bones": [{"name": "a", "x": "ten"}]})", "x is not a number"},
      {"{" + v + R"("bones": [{"x": 1}]})", "name is missing"},
      {"{" + v + R"("bones": {"name": "a"}})", "bones: is not an array"},
      {"{" + v + bones + R"("slots": [{"name": "s", "bone": "nose"}]})", "bone \"nose\" is unknown"},
      {"{" + v + bones + R"("slots": [{"name": "s", "bone": "root", "color": "red"}]})", "colour \"red\""},
      {"{" + v + bones + slot + R"("skins": {"default": {"t": {}}}})", "slot \"t\" is unknown"},
      {"{" + v + bones + slot +
           R"("skins": {"default": {"s": {"b": {"type": "boundingbox", "vertexCount": 2, "vertices": [1, 2]}}}}})",
       "vertices are not vertexCount"},
      {"{" + v + bones +
           R"("animations": {"a": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0}]}}}}})",
       "keys are out of time order"},
      {"{" + v + bones + R"("animations": {"a": {"bones": {"leg": {"rotate": [{"time": 0}]}}}}})",
       "bone \"leg\": the bone is unknown"},
      {"{" + v + bones + R"("animations": {"a": {"bones": {"root": {"rotate": [{"curve": true}]}}}}})",
       "curve is not"},
      {"{" + v + bones + slot +
           R"("animations": {"a": {"drawOrder": [{"offsets": [{"slot": "s", "offset": 1}]}]}}})",
       "does not fit the draw order"},
      {"{" + v + bones + R"("animations": {"a": {"events": [{"name": "boom"}]}}})",
       "event \"boom\" is not declared"},
      {"{" + v + R"("events": {"e": {"int": 1.5}}})", "int is not a whole number"},
      {"{" + v + R"("events": {"e": {"int": 2147483648}}})", "int is not a whole number"},
      {"{" + v + R"("events": {"e": {"int": 1e308}}})", "int is not a whole number"},
      {"{" + v + R"("bones": [{"name": "a", "x": 1e300}]})", "x is out of range"},
      {"{" + v + bones + slot +
           R"("skins": {"default": {"s": {"b": {"type": "boundingbox", "vertexCount": 1, "vertices": [1, -1e300]}}}}})",
       "a value is out of range"},
  };
  for (const auto& c : cases) {
    const auto result = SkeletonJson().readSkeletonData(c.text);
    EXPECT_FALSE(result) << c.text;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << "got: " << result.error;
  }
}

// With a scale of 0.25 the upper bone's x of 10 becomes 2.5 and its length of 40 becomes 10, while
// its rotation of 90 and scaleX of 2 stay as written. Attachment offsets, sizes and box vertices
// shrink in the same way.
TEST(SkeletonJson, UniformScaleMultipliesLengthsAndPositionsButNotAnglesOrFactors) {
  const auto data = skeleton_fixtures::read(kArm, 0.25);
  const BoneData& upper = data->bones()[data->findBone("upper")];
  EXPECT_DOUBLE_EQ(upper.x, 2.5);
  EXPECT_DOUBLE_EQ(upper.y, 5);
  EXPECT_DOUBLE_EQ(upper.length, 10);
  EXPECT_DOUBLE_EQ(upper.rotation, 90);
  EXPECT_DOUBLE_EQ(upper.scaleX, 2);
  // The cast is unchecked; it relies on kArm declaring this attachment as a region, as the later
  // cast relies on "box" being a bounding box.
  const auto* fist =
      static_cast<const RegionAttachment*>(data->defaultSkin().find(data->findSlot("hand"), "fist"));
  EXPECT_DOUBLE_EQ(fist->x, 1.25);
  EXPECT_DOUBLE_EQ(fist->width, 5);
  EXPECT_DOUBLE_EQ(fist->height, 2.5);
  const auto* box =
      static_cast<const BoundingBoxAttachment*>(data->defaultSkin().find(data->findSlot("hit"), "box"));
  EXPECT_DOUBLE_EQ(box->vertices[1].x, 2.5);

  Skeleton skeleton(data);
  // The translate key (8, -4) is scaled to (2, -1) and added to the setup position, not put in its
  // place.
  data->findAnimation("play")->apply(skeleton, 0, 1, true);
  EXPECT_DOUBLE_EQ(skeleton.findBone("upper")->x, 2.5 + 2);  // translate keys scale too
  EXPECT_DOUBLE_EQ(skeleton.findBone("upper")->y, 5 - 1);
}

TEST(SkeletonJson, ReadsNamesPathsColoursAndBothSkinForms) {
  const auto data = skeleton_fixtures::read(kArm);
  const int hand = data->findSlot("hand");
  EXPECT_EQ(data->slots()[hand].attachmentName, "fist");
  // The slot colour is hex in the order red, green, blue, alpha: ff000080 gives full red and an
  // alpha of 0x80 = 128 out of 255.
  EXPECT_EQ(data->slots()[hand].color, (platform::Color{1, 0, 0, 128 / 255.0}));
  const auto* body = static_cast<const RegionAttachment*>(data->defaultSkin().find(0, "body"));
  EXPECT_EQ(body->name, "body");
  EXPECT_EQ(body->path, "parts/body");
  // The skin looks an attachment up by its key, while the picture path comes from an explicit
  // path, else from the name, else from the key. Here the key "open" has the name "hand/open", so
  // the path follows the name.
  const auto* open = static_cast<const RegionAttachment*>(data->defaultSkin().find(hand, "open"));
  EXPECT_EQ(open->key, "open");
  EXPECT_EQ(open->path, "hand/open");
  ASSERT_NE(data->findSkin("party"), nullptr);

  // The older form writes skins as an object keyed by skin name, without the "attachments" level.
  // Both skins hold an attachment "a" on the same slot, and the differing widths 4 and 8 show that
  // neither overwrites the other.
  const auto old = skeleton_fixtures::read(R"({"skeleton": {"spine": "3.6.53"}, "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
      "skins": {"default": {"s": {"a": {"width": 4, "height": 2}}}, "blue": {"s": {"a": {"width": 8}}}}})");
  const auto* a = static_cast<const RegionAttachment*>(old->defaultSkin().find(0, "a"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->path, "a");
  EXPECT_DOUBLE_EQ(a->width, 4);
  EXPECT_DOUBLE_EQ(static_cast<const RegionAttachment*>(old->findSkin("blue")->find(0, "a"))->width, 8);
}

TEST(SkeletonJson, LeavesOutAttachmentKindsItDoesNotDrawWithOneErrorEachAndKeepsADefaultSkin) {
  // Has to exist before the read, since the messages are logged while the text is parsed.
  platform::LogCapture log;
  const auto data = SkeletonJson()
                        .readSkeletonData(R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root"}],
      "skins": [{"name": "red", "attachments": {"s": {"c": {"type": "clipping", "end": "s"},
                                                     "c2": {"type": "clipping"}, "p": {"type": "point"}}}}]})",
                                          "clipper.json")
                        .data;
  ASSERT_TRUE(data);
  // The text lists just the skin "red", yet the data still has a default skin, so defaultSkin()
  // can be used without a check for its presence.
  EXPECT_EQ(data->defaultSkin().name, "default");
  EXPECT_EQ(data->findSkin("red")->find(0, "c"), nullptr);
  // Two clipping attachments give one line, because the report is made per kind and not per
  // attachment. The label passed as second argument is what names the source in it.
  EXPECT_EQ(
      log.count("ERROR: clipper.json uses clipping attachments, which the skeleton runtime does not support; "
                "they are left out"),
      1);
  EXPECT_TRUE(log.contains("ERROR: clipper.json uses point attachments"));
}

TEST(SkeletonJson, ReadsAFileAndNamesItInErrors) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "skeleton_json_test";
  std::filesystem::create_directories(dir);
  const auto good = (dir / "arm.json").string(), bad = (dir / "bad.json").string();
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is read below. Opening it this way also truncates anything left by an earlier
  // run.
  std::ofstream(good) << kArm;
  std::ofstream(bad) << "{";
  EXPECT_TRUE(SkeletonJson().readSkeletonDataFile(good));
  // rfind with position 0 returns 0 exactly when the text starts with the prefix, so whatever
  // follows it is left open.
  EXPECT_EQ(
      SkeletonJson().readSkeletonDataFile(bad).error.rfind(bad + ": skeleton file is not valid JSON", 0), 0u);
  const auto missing = (dir / "missing.json").string();
  EXPECT_EQ(SkeletonJson().readSkeletonDataFile(missing).error, missing + ": cannot open the skeleton file");
}

}  // namespace
