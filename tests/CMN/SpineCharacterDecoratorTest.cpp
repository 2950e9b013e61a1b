/*
 * Drives a decorated spine character through simulated time and checks its pose, its notices, its
 * tint and what remains once it is cleaned. The fixture writes a small skeleton and a matching
 * sprite sheet as resources; makeCharacter builds a character from them and puts it on the stage,
 * and the tests then advance the runtime by single frames or by milliseconds. Poses are read as
 * the rotation of the "arm" bone, which "wave" turns at 90 degrees a second, so the angle also
 * tells how far the animation has got.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CMN/DecoratorTest.h"
#include "CMN/MediaFixtures.h"
#include "CMN/SpineCharacterDecorator.h"
#include "platform/display/Image.h"
#include "platform/system/ModuleRegistry.h"

namespace {

// An arm on a root that "wave" turns from 0 to 90 degrees in one second; "walk" nudges the root.
constexpr const char* kSkeleton = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 40}],
  "slots": [{"name": "body", "bone": "root", "attachment": "parts/body"},
            {"name": "arm", "bone": "arm", "attachment": "arm"},
            {"name": "hit", "bone": "root", "attachment": "box"}],
  "skins": [{"name": "default", "attachments": {
    "body": {"parts/body": {"width": 40, "height": 60}},
    "arm": {"arm": {"x": 20, "width": 40, "height": 8}},
    "hit": {"box": {"type": "boundingbox", "vertexCount": 4, "vertices": [-20, 0, 20, 0, 20, 60, -20, 60]}}}}],
  "animations": {
    "wave": {"bones": {"arm": {"rotate": [{"time": 0}, {"time": 1, "angle": 90}]}}},
    "walk": {"bones": {"root": {"translate": [{"time": 0}, {"time": 0.5, "x": 10}]}}}
  }
})";

class SpineCharacterTest : public cmn::testing::DecoratorTest {
 protected:
  SpineCharacterTest() {
    writeResource("critter.json", kSkeleton);
    // The frame is called "body" while the skeleton asks for "parts/body": the folder in front of
    // an attachment's name must be dropped to find its frame, or the character would have one
    // picture less.
    writeResource("critter_sprites.json",
                  cmn::testing::sheetModuleJson({{"body", 40, 60}, {"arm", 40, 8}}, 80, 60));
    writePng("critter_sprites.png", 80, 60);
  }
  // Fills in the file and directory only where the caller left them out, but forces the scale to
  // 1, so that one skeleton unit is one content unit. The hit tests rely on that and on the root
  // standing at (200, 200).
  std::shared_ptr<CMN::SpineCharacterDecorator> makeCharacter(CMN::SpineCharacterOptions options = {}) {
    if (!options.jsonFile) options.jsonFile = "critter.json";
    if (!options.jsonDir) options.jsonDir = platform::Directory::resource;
    options.scale = 1;
    auto character = platform::make<CMN::SpineCharacterDecorator>();
    EXPECT_TRUE(character->decorate("critter_sprites", std::move(options)));
    rt.stage().insert(character);
    character->x = 200;
    character->y = 200;
    return character;
  }
  double armRotation(const CMN::SpineCharacterDecorator& c) {
    return c.getSkeleton()->findBone("arm")->rotation;
  }
  void frame() { rt.advance(rt.frameInterval()); }
};

TEST_F(SpineCharacterTest, PlayRightAfterDecorateStartsFromTheBeginning) {
  auto character = makeCharacter();
  EXPECT_EQ(character->numChildren(), 2) << "the body and the arm";
  std::vector<std::string> started;
  character->play("wave", {.onStart = [&](const auto& n) { started.push_back(n.animationName()); }});
  // The first frame applies the animation at time 0 and does not add its own length. The 500 ms
  // that follow therefore give exactly half the turn, 90 * 0.5 = 45 degrees.
  frame();
  EXPECT_EQ(armRotation(*character), 0);
  EXPECT_EQ(started, (std::vector<std::string>{"wave"}));
  rt.advance(500);
  EXPECT_NEAR(armRotation(*character), 45, 1e-9);
}

TEST_F(SpineCharacterTest, ADelayOfZeroQueuesBehindTheCurrentAnimation) {
  auto character = makeCharacter();
  character->play("wave");
  // Without a delay this play would replace "wave" at once, as a second play does in the
  // onComplete test. Queued, it takes over when the one-second "wave" ends, between the checks at
  // 500 and 1100 ms.
  character->play("walk", {.delay = 0});
  rt.advance(500);
  EXPECT_EQ(character->getCurrentAnimation(), "wave");
  rt.advance(600);
  EXPECT_EQ(character->getCurrentAnimation(), "walk");
}

TEST_F(SpineCharacterTest, PauseHoldsThePoseAndResumeGoesOnWithoutAJump) {
  auto character = makeCharacter();
  character->play("wave");
  rt.advance(250);
  const double held = armRotation(*character);
  character->pause();
  // The pause is twice as long as "wave", so time that leaked through would show. After resume a
  // single frame may add only its own share: a 20 ms frame would add 90 * 20 / 1000 = 1.8 degrees.
  rt.advance(2000);
  EXPECT_EQ(armRotation(*character), held);
  character->resume();
  frame();
  EXPECT_NEAR(armRotation(*character), held + 90 * rt.frameInterval() / 1000, 1e-6);
}

TEST_F(SpineCharacterTest, APlayWithoutOnCompleteDropsTheEarlierOne) {
  auto character = makeCharacter();
  int completed = 0;
  character->play("wave", {.onComplete = [&](const auto&) { ++completed; }});
  // Replaces the running animation together with its callback. The 1500 ms are enough for the new
  // "wave" to finish, so a callback carried over would have been counted.
  character->play("wave");
  rt.advance(1500);
  EXPECT_EQ(completed, 0);
  character->play("wave", {.onComplete = [&](const auto&) { ++completed; }});
  rt.advance(1100);
  EXPECT_EQ(completed, 1);
}

TEST_F(SpineCharacterTest, ClearTrackMinusOneEmptiesEveryTrack) {
  auto character = makeCharacter();
  character->play("wave");
  character->play("walk", {.track = 1, .loop = true});
  // Clearing one track leaves the others running. Track 0 is then filled again, so that -1 has two
  // busy tracks to empty.
  character->clearTrack(0);
  EXPECT_EQ(character->getCurrentAnimation(0), std::nullopt);
  EXPECT_EQ(character->getCurrentAnimation(1), "walk");
  character->play("wave");
  character->clearTrack(-1);
  EXPECT_EQ(character->getCurrentAnimation(0), std::nullopt);
  EXPECT_EQ(character->getCurrentAnimation(1), std::nullopt);
}

TEST_F(SpineCharacterTest, HitTestsTurnContentPointsIntoTheSkeletonsSpace) {
  // Content y grows downwards and skeleton y upwards, so a point is taken relative to (200, 200)
  // and its y is flipped. (210, 150) becomes (10, 50), inside the box of -20..20 by 0..60; (210,
  // 250) becomes (10, -50), and (230, 150) becomes (30, 50), too far right.
  auto character = makeCharacter({.boundsOn = true});
  frame();
  frame();
  EXPECT_TRUE(character->containsPoint(210, 150)) << "50 above the root: inside the box";
  EXPECT_FALSE(character->containsPoint(210, 250)) << "below the root";
  EXPECT_FALSE(character->containsPoint(230, 150));
  // The point tested below becomes (0, 50), which the box contains, but without boundsOn the
  // character reports no hit.
  auto noBounds = makeCharacter();
  frame();
  EXPECT_FALSE(noBounds->containsPoint(200, 150));
}

TEST_F(SpineCharacterTest, FillColourTintsTheNamedSlotsOrTheWholeSkeleton) {
  auto character = makeCharacter();
  character->setFillColor(1, 0, 0, 1, {"arm"});
  // A name that matches no slot must change nothing; it must not fall back to tinting the whole
  // skeleton as an empty list does.
  character->setFillColor(0, 1, 0, 1, {"no such slot"});
  frame();
  // Pictures are numbered in slot order, "body" before "arm". The same objects are kept from frame
  // to frame, which is why the pointer to the body can be checked again after the second tint.
  const auto arm = std::dynamic_pointer_cast<platform::PaintedObject>(character->getSkeleton()->picture(1));
  const auto body = std::dynamic_pointer_cast<platform::PaintedObject>(character->getSkeleton()->picture(0));
  EXPECT_EQ(arm->fill, (platform::Color{1, 0, 0, 1}));
  EXPECT_EQ(body->fill, (platform::Color{1, 1, 1, 1}));
  character->setFillColor(0, 0, 1, 0.5);
  frame();
  // The alpha of the colour goes to the picture's own alpha, and its fill stays opaque.
  EXPECT_EQ(body->fill, (platform::Color{0, 0, 1, 1}));
  EXPECT_EQ(body->alpha, 0.5);
}

TEST_F(SpineCharacterTest, CleanUnloadsItsOwnSheetAndStopsEverything) {
  auto character = makeCharacter();
  int notices = 0;
  character->play("wave",
                  {.onComplete = [&](const auto&) { ++notices; }, .onEnd = [&](const auto&) { ++notices; }});
  rt.advance(300);
  // Counted while the character is playing, so the drop by one after clean is its own frame
  // listener going away.
  const int listeners = rt.enterFrameListenerCount();
  character->clean();
  EXPECT_EQ(rt.enterFrameListenerCount(), listeners - 1);
  // Long enough for the rest of "wave" to have run, had anything still been driving it.
  rt.advance(2000);
  EXPECT_EQ(notices, 0);
  EXPECT_TRUE(log.contains("DEBUG: CMN_SpineCharacterDecorator: Unloading module: critter_sprites"));
  EXPECT_FALSE(rt.modules().isLoaded("critter_sprites"));
  EXPECT_EQ(character->parent(), nullptr);
}

TEST_F(SpineCharacterTest, SharedDataIsUsedAndNotUnloaded) {
  const auto sheet = CMN::loadSpriteSheet("critter_sprites");
  // The caller owns this data and hands the same sheet and skeleton to both characters. Comparing
  // addresses further down shows that neither character read a copy of its own, and cleaning one
  // must leave the sheet loaded for the other.
  auto data = std::make_shared<CMN::SpineData>(CMN::SpineData{.sheetInfo = *sheet});
  data->skeletonData = platform::skeleton::SkeletonJson(1).readSkeletonData(kSkeleton).data;
  auto a = makeCharacter({.spineData = data});
  auto b = makeCharacter({.spineData = data});
  EXPECT_EQ(&a->getSkeleton()->data(), &b->getSkeleton()->data());
  a->clean();
  EXPECT_TRUE(rt.modules().isLoaded("critter_sprites"));
  EXPECT_FALSE(log.contains("Unloading module"));
}

TEST_F(SpineCharacterTest, WithoutASkeletonFileTheGroupStaysEmpty) {
  auto character = platform::make<CMN::SpineCharacterDecorator>();
  // A missing skeleton is logged but does not make decorate fail, so callers get true and an empty
  // group on which play does nothing.
  EXPECT_TRUE(character->decorate("critter_sprites"));
  EXPECT_TRUE(log.contains("DEBUG: ERROR: CMN_SpineCharacterDecorator - jsonFile not provided"));
  EXPECT_EQ(character->numChildren(), 0);
  character->play("wave");
  EXPECT_EQ(character->getCurrentAnimation(), std::nullopt);

  auto missing = platform::make<CMN::SpineCharacterDecorator>();
  EXPECT_TRUE(missing->decorate("critter_sprites", {.jsonFile = "gone.json"}));
  bool named = false;
  // Both parts must stand in the same line: the prefix of the method and the name of the file that
  // could not be read.
  for (const auto& line : log.lines()) {
    named = named || (line.starts_with("ERROR: CMN_SpineCharacterDecorator.decorate() ") &&
                      line.find("gone.json") != std::string::npos);
  }
  EXPECT_TRUE(named);
  missing->clean();
  character->clean();
}

}  // namespace
