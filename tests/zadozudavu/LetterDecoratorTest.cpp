/*
 * Drives a letter creature through the simulated device runtime and checks what it leaves behind:
 * display children, log lines, audio records, and the state of its eyes, glyph filter, position
 * and scale. A typical test gets a decorated creature from creature(), starts a behaviour,
 * advances the runtime clock by blocks or single frames, and reads the result. Time passes only
 * when a test advances it, so a value read straight after a call shows the immediate effect, and
 * one read after an advance shows what timers and transitions did. Log and audio records pile up
 * within a test, so loops over several cases clear what they compare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "PuzzleFixture.h"
#include "platform/display/Image.h"
#include "zadozudavu/LetterDecorator.h"

namespace zadozudavu {
namespace {

using platform::AudioRecord;
using namespace test;

class LetterDecoratorTest : public PuzzleTest {
 protected:
  // The fixed position (100, 100) lets tests state eye positions in screen coordinates. The letter
  // argument overwrites any letter in the options. A refused decorate only records a failure and
  // the bare group is still returned, so a test that expects refusal calls decorate() itself.
  std::shared_ptr<LetterDecorator> creature(const std::string& letter, LetterOptions options = {}) {
    auto made = onStage<LetterDecorator>(100, 100);
    options.letter = letter;
    EXPECT_TRUE(made->decorate(options)) << letter;
    return made;
  }
  // Only an Image carries a file, so a null pointer or any other painted object yields "<no
  // image>", which makes a path comparison fail with readable text instead of crashing.
  static std::string imageFile(const std::shared_ptr<platform::PaintedObject>& object) {
    const auto image = std::dynamic_pointer_cast<platform::Image>(object);
    return image ? image->file().path : "<no image>";
  }
  // Unlike played(), this keeps the whole record, so the loop count and start time of a sound can
  // be checked too.
  std::vector<AudioRecord> plays() const {
    return platform::headlessAudio()->records(AudioRecord::Kind::play);
  }
};

TEST_F(LetterDecoratorTest, CapitalDrawsItsOwnGlyphAndRowAndSaysTheNameOfItsSmallLetter) {
  const auto a = creature("A");
  EXPECT_TRUE(imageFile(a->glyph()).ends_with("zadozudavu/images/letter_cap_a.png"));
  // These numbers are those of the "A" row in extraRows(): width 52, actualHeight 3 and both eyes
  // at (0, -39). Falling back to the row of "a", whose eyes lie at y -27, would fail here.
  EXPECT_EQ(a->letterWidth, 52);
  EXPECT_EQ(a->letterActualHeight, 3);
  EXPECT_EQ(a->eyes()[0].group->y, -39);
  a->playAudio({"letter"});
  // A capital has its own picture but shares the name sound of the small letter, hence letter_a
  // and not letter_cap_a.
  EXPECT_EQ(played(), std::vector<std::string>{"zadozudavu/audio/letter_a.mp3"});
  EXPECT_TRUE(log.contains("DEBUG: letterDecorator.decorate() A"));
}

TEST_F(LetterDecoratorTest, PhonicIndexSelectsTheSoundAndOneBeyondTheListUsesTheLast) {
  struct Case {
    std::string letter;
    int phonicIdx;
    std::string file;
    bool error;
  };
  // The index counts from 1: for "c", 1 gives phonic_s and 2 gives phonic_k. Index 3 for "a" lies
  // past the end of the list, so the last sound is expected together with an error line.
  const std::vector<Case> cases = {{"a", 3, "phonic_a_long.mp3", true},
                                   {"a", 1, "phonic_a_short.mp3", false},
                                   {"c", 2, "phonic_k.mp3", false},
                                   {"c", 1, "phonic_s.mp3", false}};
  for (const auto& c : cases) {
    // Letters repeat across the cases, and the played list must hold exactly one file, so traces
    // of the previous case have to go before the next creature is made.
    log.clear();
    clearPlayed();
    const auto made = creature(c.letter, {.phonicIdx = c.phonicIdx});
    made->playAudio({"phonic"});
    EXPECT_EQ(played(), std::vector<std::string>{"zadozudavu/audio/" + c.file}) << c.letter << c.phonicIdx;
    // The search is for this exact text, so a change to the logged wording in the decorator must
    // be made here as well.
    const std::string error = "ERROR: LetterDecorater phonicIdx error. phonicIdx " +
                              std::to_string(c.phonicIdx) + " doesn't exist for letter " + c.letter;
    EXPECT_EQ(log.contains(error), c.error) << c.letter << c.phonicIdx;
    made->clean();
  }
}

TEST_F(LetterDecoratorTest, MissingOrInvalidLetterLeavesTheGroupUndecorated) {
  struct Case {
    std::optional<std::string> letter;
    std::string line;
  };
  // An absent letter has a message of its own, while one that is present but unusable gets the
  // other. "[" directly follows "Z" in ASCII, which catches a range check that runs one character
  // too far or spans from "A" to "z".
  const std::vector<Case> cases = {
      {std::nullopt, "DEBUG: LetterDecorator - missing input character parameter"},
      {"1", "DEBUG: LetterDecorator - invalid input character"},
      {"", "DEBUG: LetterDecorator - invalid input character"},
      {"[", "DEBUG: LetterDecorator - invalid input character"}};
  for (const auto& c : cases) {
    log.clear();
    auto group = onStage<LetterDecorator>();
    EXPECT_FALSE(group->decorate({.letter = c.letter}));
    EXPECT_TRUE(log.contains(c.line)) << c.line;
    EXPECT_FALSE(group->isLetter);
    EXPECT_EQ(group->numChildren(), 0);
    // After a refusal there are no children to animate, yet these calls must do no harm, and
    // clean() must still take the bare group off the stage.
    group->startWobble();
    group->lookAt(0, 0);
    group->clean();
    EXPECT_FALSE(group->isOnStage());
  }
}

TEST_F(LetterDecoratorTest, LettersWhoseEyePositionsCoincideShowOneEye) {
  // Both eye groups still exist for these letters; they are told to appear as one by sharing the
  // same x and y, so one covers the other.
  for (const std::string letter : {"i", "j", "l"}) {
    const auto made = creature(letter);
    EXPECT_EQ(made->eyes()[0].group->x, made->eyes()[1].group->x) << letter;
    EXPECT_EQ(made->eyes()[0].group->y, made->eyes()[1].group->y) << letter;
  }
  const auto a = creature("a");
  EXPECT_EQ(a->eyes()[0].group->x, -10);
  EXPECT_EQ(a->eyes()[1].group->x, 10);
}

TEST_F(LetterDecoratorTest, DisplayStructureIsTintedGlyphMaskedEyesAndGlasses) {
  const auto w = creature("w", {.color = platform::Color{0.2, 0.2, 0.2, 1}, .letterScale = 0.5});
  // From back to front the children are the glyph, the two eye groups and the glasses. Later
  // children draw over earlier ones, so this order is what keeps the glasses in front of the eyes.
  ASSERT_EQ(w->numChildren(), 4);
  EXPECT_EQ(w->child(0), w->glyph());
  EXPECT_EQ(w->glyph()->fill, (platform::Color{0.2, 0.2, 0.2, 1}));
  // The scale sits on the whole creature and not on the glyph: the glyph keeps its row width of 58
  // and appears 29 wide at scale 0.5.
  EXPECT_EQ(w->glyph()->width(), 58);
  EXPECT_EQ(w->child(1), w->eyes()[0].group);
  EXPECT_EQ(w->child(2), w->eyes()[1].group);
  EXPECT_TRUE(
      imageFile(w->child(3)->as<platform::PaintedObject>()).ends_with("letter_decoration_glasses.png"));
  // The glasses sit on the eye line, which is y -24 in the row of "w".
  EXPECT_EQ(w->child(3)->y, -24);
  EXPECT_EQ(w->xScale, 0.5);
  EXPECT_EQ(w->yScale, 0.5);
  for (const Eye& eye : w->eyes()) {
    ASSERT_TRUE(eye.group->mask());
    // The lid comes last so that, once visible, it covers the white and the pupil. At rest it is
    // hidden.
    EXPECT_EQ(eye.group->child(0), eye.white);
    EXPECT_EQ(eye.group->child(1), eye.pupil);
    EXPECT_EQ(eye.group->child(2), eye.lid);
    EXPECT_FALSE(eye.lid->isVisible);
    EXPECT_EQ(eye.white->width(), 17);
    EXPECT_EQ(eye.pupil->width(), 7);
    EXPECT_EQ(eye.lid->width(), 16);
  }
  EXPECT_EQ(creature("a")->numChildren(), 3) << "no glasses";
}

TEST_F(LetterDecoratorTest, MissingPicturesAreReportedAndStoodInForSoTheCreatureStillWorks) {
  // The files must go before the first creature is made, because decorating is what looks for
  // them.
  platform::files::remove(platform::files::join(resources, glyphName("b")));
  platform::files::remove(platform::files::join(resources, "zadozudavu/morglet_letter_eye.json"));
  platform::files::remove(platform::files::join(resources, "zadozudavu/images/mask_eye.png"));
  const auto b = creature("b");
  // More letters look for the same sheet; only the first may report it.
  creature("a");
  creature("c");
  EXPECT_TRUE(log.contains("ERROR: LetterDecorator can't load image zadozudavu/images/letter_low_b.png"));
  EXPECT_EQ(log.count("ERROR: loadSpriteSheet() no usable sprite-sheet module zadozudavu.morglet_letter_eye"),
            1)
      << "one line for the sheet, however many letters look for it";
  EXPECT_TRUE(log.contains("ERROR: LetterDecorator can't load the eye mask zadozudavu/images/mask_eye.png"));
  EXPECT_EQ(b->glyph()->width(), 41);
  EXPECT_EQ(b->eyes()[0].pupil->width(), 7);
  b->startShiftyEyes();
  b->startWobble();
  rt.advance(3000);
  b->lookAt(0, 0);
  b->clean();
  EXPECT_EQ(rt.unhandledErrorCount(), 0);
}

TEST_F(LetterDecoratorTest, CreateLetterImageGivesTheBareGlyphAndTheGlassesOnlyWhenAsked) {
  const auto bare = LetterDecorator::createLetterImage("w");
  ASSERT_TRUE(bare);
  EXPECT_TRUE(imageFile(bare->glyph).ends_with("letter_low_w.png"));
  EXPECT_EQ(bare->glyph->fill, platform::Color{});
  EXPECT_FALSE(bare->glasses);
  const auto dressed = LetterDecorator::createLetterImage("w", {.includeDecoration = true});
  ASSERT_TRUE(dressed && dressed->glasses);
  // The bare glyph uses a different glasses picture from the decorated creature:
  // letter_decoration_glasses2 instead of letter_decoration_glasses.
  EXPECT_TRUE(imageFile(dressed->glasses).ends_with("letter_decoration_glasses2.png"));
  EXPECT_EQ(dressed->glassesX, 0);
  EXPECT_EQ(dressed->glassesY, -24);
  // Asking for the decoration is not enough; the row of the letter must have useGlasses set, and
  // that of "a" has not.
  EXPECT_FALSE(LetterDecorator::createLetterImage("a", {.includeDecoration = true})->glasses);
  EXPECT_FALSE(LetterDecorator::createLetterImage("?"));
  EXPECT_TRUE(log.contains("DEBUG: LetterDecorator, createLetterImage - invalid input character"));
}

TEST_F(LetterDecoratorTest, NameThenPhonicForEverSaysTheNameOnceAndRepeatsThePhonicUntilStopped) {
  const auto a = creature("a");
  a->playAudio({"letter", "phonic"}, -1);
  rt.advance(kNameMs + 5000);
  const auto records = plays();
  // A looping sound makes one record however often it repeats. In 5000 ms the 200 ms phonic could
  // run 25 times, yet name and phonic together give two records.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].file, "zadozudavu/audio/letter_a.mp3");
  // The loop count of -1 applies to the last step alone; a name that looped too would never finish
  // and the phonic would never start.
  EXPECT_EQ(records[0].loops, 0);
  EXPECT_EQ(records[1].file, "zadozudavu/audio/phonic_a_short.mp3");
  EXPECT_EQ(records[1].loops, -1);
  EXPECT_NEAR(records[1].time, kNameMs, 20);
  EXPECT_EQ(playingCount(), 1);
  a->stopAudio();
  EXPECT_EQ(playingCount(), 0);
  // A stopped sound reports its completion on a later turn, so the clock runs on to show that this
  // starts nothing new.
  rt.advance(1000);
  EXPECT_EQ(plays().size(), 2u);
}

TEST_F(LetterDecoratorTest, BadStepIsReportedAndPassedOver) {
  const auto a = creature("a");
  a->playAudio({"letter", "bogus", "phonic"});
  // The bad step takes no time: 300 ms of name and 200 ms of phonic, plus 100 ms to spare, cover
  // the sequence.
  rt.advance(kNameMs + kPhonicMs + 100);
  EXPECT_TRUE(log.contains("ERROR: letterDecorator.playAudio() bad sequence ID bogus"));
  EXPECT_EQ(played(), (std::vector<std::string>{"zadozudavu/audio/letter_a.mp3",
                                                "zadozudavu/audio/phonic_a_short.mp3"}));
  a->playAudio({});
  EXPECT_EQ(plays().size(), 2u) << "an empty sequence does nothing";
}

TEST_F(LetterDecoratorTest, StoppedPlaysNeverMoveANewerSequenceOnNorStopAnotherCreaturesSound) {
  const auto a = creature("a");
  const auto b = creature("b");
  a->playAudio({"letter", "phonic"});
  rt.advance(100);
  a->playAudio({"phonic"});  // stops the name; its completion comes on a later turn
  // This is 700 ms, enough for a wrongly continued first sequence to play its phonic. If the late
  // completion of the stopped name were taken for the current play, a second phonic would be
  // recorded.
  rt.advance(kPhonicMs + kNameMs + kPhonicMs);
  EXPECT_EQ(played(), (std::vector<std::string>{"zadozudavu/audio/letter_a.mp3",
                                                "zadozudavu/audio/phonic_a_short.mp3"}));

  a->playAudio({"letter"});
  a->stopAudio();
  b->playAudio({"phonic"}, -1);  // takes the channel a has just given up
  // The second stop must recognise that a's play is already over. Stopping by channel number alone
  // would silence b, which now holds that channel.
  a->stopAudio();
  rt.advance(100);
  EXPECT_EQ(playingCount(), 1) << "b still speaks";
}

// Largest |amplitude| of a creature's wobble seen over `ms`.
double wobbleSeen(platform::DeviceRuntime& rt, const LetterDecorator& letter, double ms) {
  double most = 0;
  for (double t = 0; t < ms; t += rt.frameInterval()) {
    rt.advance(rt.frameInterval());
    // Sampling on every frame is needed because the amplitude swings through zero, and the
    // absolute value counts both sides. A glyph without a filter counts as 0.
    if (const auto& filter = letter.glyph()->fillEffect()) most = std::max(most, std::abs(filter->amplitude));
  }
  return most;
}

TEST_F(LetterDecoratorTest, StoppingOneCreaturesWobbleLeavesTheOthersRunning) {
  const auto a = creature("a");
  const auto b = creature("b");
  a->startWobble();
  b->startWobble();
  rt.advance(1000);  // both cycles have begun
  EXPECT_GT(wobbleSeen(rt, *a, 2000), 1);
  a->stopWobble();
  // Stopping leaves the wobble filter on the glyph and holds its amplitude at 0, so a stopped
  // creature is recognised by amplitude and not by a missing filter.
  ASSERT_TRUE(a->glyph()->fillEffect());
  EXPECT_EQ(a->glyph()->fillEffect()->name, "filter.wobble");
  EXPECT_EQ(wobbleSeen(rt, *a, 3000), 0);
  EXPECT_GT(wobbleSeen(rt, *b, 3000), 1);
  EXPECT_LE(wobbleSeen(rt, *b, 3000), 12);
  EXPECT_TRUE(log.contains("DEBUG: letterDecorator:stopWobble() a"));
}

// Runs blink timers until the lids of `letter` close; false when they never do.
bool untilBlink(platform::DeviceRuntime& rt, const LetterDecorator& letter) {
  // The limit is runtime time, and the run ends as soon as the left lid shows. Tests that care
  // about the right eye check it themselves.
  return rt.runUntil([&] { return letter.eyes()[0].lid->isVisible; }, 60000);
}

TEST_F(LetterDecoratorTest, BlinkClosesBothEyesFor300Ms) {
  const auto a = creature("a");
  ASSERT_TRUE(untilBlink(rt, *a));
  const double closedAt = rt.now();
  // Blinks begin on whole multiples of the period, at most about a frame late: closing 5 ms after
  // the second multiple leaves a remainder of 5.
  EXPECT_NEAR(std::fmod(closedAt, LetterEyes::kBlinkPeriodMs), 0, rt.frameInterval());
  for (const Eye& eye : a->eyes()) EXPECT_FALSE(eye.pupil->isVisible);
  rt.runUntil([&] { return a->eyes()[0].pupil->isVisible; }, 1000);
  EXPECT_NEAR(rt.now() - closedAt, LetterEyes::kBlinkMs, rt.frameInterval());
  for (const Eye& eye : a->eyes()) EXPECT_FALSE(eye.lid->isVisible);
}

TEST_F(LetterDecoratorTest, CreatureCleanedDuringABlinkNeverOpensItsEyesAgain) {
  const auto a = creature("a");
  ASSERT_TRUE(untilBlink(rt, *a));
  a->clean();
  // The creature was cleaned with its lids closed, so this runs far past the moment of reopening.
  // The eyes stay readable because the test still holds the creature.
  rt.advance(10000);
  for (const Eye& eye : a->eyes()) {
    EXPECT_FALSE(eye.pupil->isVisible);
    EXPECT_FALSE(eye.group->mask()) << "mask removed";
  }
  EXPECT_EQ(rt.unhandledErrorCount(), 0);
  EXPECT_FALSE(a->isOnStage());
}

TEST_F(LetterDecoratorTest, ShiftyEyesBobAndGlanceWithinTheirReachAndStopWhereTheyAre) {
  const auto a = creature("a");
  a->startShiftyEyes();
  bool glanced = false, bobbed = false;
  // The limits must hold on every frame, but glancing and bobbing are noted across all 300, since
  // on a single frame an eye may well be at rest.
  for (int frame = 0; frame < 300; ++frame) {
    rt.advance(rt.frameInterval());
    const Eye& left = a->eyes()[0];
    const Eye& right = a->eyes()[1];
    ASSERT_LE(std::abs(left.pupil->x), 5);
    ASSERT_LE(std::abs(left.pupil->y), 5);
    EXPECT_DOUBLE_EQ(left.pupil->x, right.pupil->x) << "both look the same way";
    EXPECT_DOUBLE_EQ(left.pupil->y, right.pupil->y);
    for (const Eye* eye : {&left, &right}) {
      // The bob goes one way only, from the rest position to at most 3 further down, as y grows
      // downwards.
      ASSERT_GE(eye->group->y, eye->restY);
      ASSERT_LE(eye->group->y, eye->restY + 3);
      bobbed = bobbed || eye->group->y > eye->restY + 1;
    }
    glanced = glanced || left.pupil->x != 0;
  }
  EXPECT_TRUE(glanced);
  EXPECT_TRUE(bobbed);
  a->stopShiftyEyes();
  // Stopping freezes the eyes where they happen to be and does not return them to rest, so the
  // reference values are read after the stop.
  const double pupilX = a->eyes()[0].pupil->x, eyeY = a->eyes()[0].group->y;
  rt.advance(2000);
  EXPECT_EQ(a->eyes()[0].pupil->x, pupilX);
  EXPECT_EQ(a->eyes()[0].group->y, eyeY);
}

TEST_F(LetterDecoratorTest, LookAtTurnsThePupilsAsFarAsTheyReachAndStopsGlancing) {
  const auto a =
      creature("a");  // at (100, 100); the left eye at (90, 73) on the screen, the right at (110, 73)
  // The target is 100 to the right of the left eye, far beyond its reach, so the pupil goes the
  // full 5 and no further.
  a->lookAt(190, 73);
  EXPECT_NEAR(a->eyes()[0].pupil->x, 5, 1e-9);
  EXPECT_NEAR(a->eyes()[0].pupil->y, 0, 1e-9);
  // From the left eye this point is (2, 1) away, about 2.24 long and within 5, so it is used
  // unchanged. From the right eye it is (-18, 1), about 18.03 long, and is shortened to roughly
  // (-4.99, 0.28).
  a->lookAt(92, 74);
  EXPECT_NEAR(a->eyes()[0].pupil->x, 2, 1e-9) << "a point within reach is looked at itself";
  EXPECT_NEAR(a->eyes()[0].pupil->y, 1, 1e-9);
  EXPECT_NEAR(a->eyes()[1].pupil->x, 5 * -18 / std::hypot(18, 1), 1e-9);
  EXPECT_NEAR(a->eyes()[1].pupil->y, 5 * 1 / std::hypot(18, 1), 1e-9);

  a->startShiftyEyes();
  rt.advance(500);
  a->lookAt(0, 73);
  const double x = a->eyes()[0].pupil->x, y = a->eyes()[0].group->y;
  // The eye may have bobbed up to 3 down when it is told to look, which tilts the line slightly:
  // over a distance of 90 the pupil still reaches about -4.997.
  EXPECT_LT(x, -4.9);
  rt.advance(2000);
  EXPECT_EQ(a->eyes()[0].pupil->x, x) << "glancing has stopped";
  EXPECT_EQ(a->eyes()[0].group->y, y) << "bobbing has stopped";
}

TEST_F(LetterDecoratorTest, FloatDriftsBackAndForthAlongOneShortLine) {
  const auto a = creature("a");
  a->startFloat();
  double far = 0;
  std::optional<double> direction;
  for (int frame = 0; frame < 400; ++frame) {
    rt.advance(rt.frameInterval());
    const double dx = a->x - 100, dy = a->y - 100;
    const double r = std::hypot(dx, dy);
    far = std::max(far, r);
    ASSERT_LE(r, 7 + 1e-9);
    ASSERT_GE(dy, -1e-9) << "the angle lies between 0 and pi";
    // Close to the start the angle of a tiny offset is mostly rounding error, so the direction is
    // taken and compared only beyond a distance of 1.
    if (r > 1) {
      if (!direction) direction = std::atan2(dy, dx);
      ASSERT_NEAR(std::atan2(dy, dx), *direction, 1e-6);
    }
  }
  // Together with the upper limit in the loop, this puts the length of the drift between 3 and 7.
  EXPECT_GE(far, 3 - 1e-9);
  a->stopFloat();
  const double x = a->x;
  rt.advance(2000);
  EXPECT_EQ(a->x, x);
}

TEST_F(LetterDecoratorTest, CrazySquashesAndStretchesAroundTheLetterScaleAndStopsAtIt) {
  const auto a = creature("a", {.letterScale = 0.5});
  a->startCrazy();
  double widest = 0, narrowest = 1;
  for (int frame = 0; frame < 60; ++frame) {
    rt.advance(rt.frameInterval());
    // The two scales move in opposition around 0.5, so they add up to 1: at the widest, x is near
    // 0.7 while y is near 0.3.
    EXPECT_NEAR(a->xScale + a->yScale, 1, 1e-9);
    widest = std::max(widest, a->xScale);
    narrowest = std::min(narrowest, a->xScale);
  }
  EXPECT_NEAR(widest, 0.7, 0.05);
  EXPECT_NEAR(narrowest, 0.3, 0.05);
  a->stopCrazy();
  // Unlike stopFloat(), which leaves the creature where it drifted, stopCrazy() puts both scales
  // back to exactly the letter scale.
  EXPECT_EQ(a->xScale, 0.5);
  EXPECT_EQ(a->yScale, 0.5);
}

TEST_F(LetterDecoratorTest, CleanStopsEverythingFreesItsSoundsAndRemovesTheCreature) {
  const auto a = creature("a");
  a->startShiftyEyes();
  a->startWobble();
  a->startFloat();
  a->startCrazy();
  // The endless loop ensures that a sound is still playing when clean() comes at 1500 ms; a single
  // 200 ms phonic would be long over.
  a->playAudio({"phonic"}, -1);
  rt.advance(1500);
  a->clean();
  EXPECT_TRUE(log.contains("DEBUG: LetterDecorator.clean() a"));
  EXPECT_EQ(platform::audio().loadedSoundCount(), 0);
  EXPECT_EQ(playingCount(), 0);
  EXPECT_FALSE(a->isOnStage());
  const double x = a->x, scale = a->xScale, pupil = a->eyes()[0].pupil->x;
  rt.advance(5000);
  EXPECT_EQ(a->x, x);
  EXPECT_EQ(a->xScale, scale);
  EXPECT_EQ(a->eyes()[0].pupil->x, pupil);
  // These counts cover the whole runtime, so they can be 0 only because this creature is the only
  // thing in the test that schedules work.
  EXPECT_EQ(rt.transitions().activeCount(), 0);
  EXPECT_EQ(rt.timers().activeCount(), 0);
}

}  // namespace
}  // namespace zadozudavu
