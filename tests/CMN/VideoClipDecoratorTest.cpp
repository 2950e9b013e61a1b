/*
 * Plays clips described in JSON over a sprite sheet and checks their timing, sound, fading,
 * pausing and clean-up. decorate() reads the clip file and its sheet, playClip() selects one clip,
 * and rt.advance() moves frames, sound and fades along together. How a clip ended is read from the
 * completion callback as an id and a reason, where a natural end, a stop and a finished fade all
 * give "stopped". Sound is judged by the shared audio channels, so a clip left playing would show
 * in their count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CMN/SpriteLoader.h"
#include "CMN/SpriteSheetTest.h"
#include "CMN/VideoClipDecorator.h"
#include "platform/audio/Audio.h"

namespace {

// "fly" holds its frames 2 + 1 + 3 = 6 times and ends after one round; the two "hum" clips have
// loopParam 0 and run until something ends them; "swing" has -2 for two rounds there and back.
// "once" has a text where the number belongs and names a frame the sheet lacks.
constexpr const char* kClips = R"([
 {"clipID": "fly", "spriteSheetID": "critters", "loopParam": 1,
  "frameData": [{"id": "a", "holdFrames": 2}, {"id": "b", "holdFrames": 1}, {"id": "c", "holdFrames": 3}]},
 {"clipID": "humA", "spriteSheetID": "critters", "audioFile": "hum.wav", "loopParam": 0,
  "frameData": [{"id": "a", "holdFrames": 1}, {"id": "b", "holdFrames": 1}]},
 {"clipID": "humB", "spriteSheetID": "critters", "audioFile": "hum.wav", "loopParam": 0,
  "frameData": [{"id": "c", "holdFrames": 1}]},
 {"clipID": "swing", "spriteSheetID": "critters", "audioFile": "beep.wav", "loopParam": -2,
  "frameData": [{"id": "a", "holdFrames": 1}, {"id": "b", "holdFrames": 1}, {"id": "c", "holdFrames": 1}]},
 {"clipID": "once", "spriteSheetID": "critters", "xShift": 10, "yShift": -4, "loopParam": "",
  "frameData": [{"id": "b", "holdFrames": 3}, {"id": "nope", "holdFrames": 1}]}
])";

class VideoClipTest : public cmn::testing::SpriteSheetTest {
 protected:
  // The clip file and sounds have to exist before makeClip(), as decorate() reads clips.json. The
  // numbers are lengths in milliseconds, and the tests on sound count on them.
  VideoClipTest() {
    writeResource("clips.json", kClips);
    writeSound("hum.wav", 300);
    writeSound("beep.wav", 100);
  }
  std::shared_ptr<CMN::VideoClipDecorator> makeClip() {
    auto clip = platform::make<CMN::VideoClipDecorator>();
    EXPECT_TRUE(clip->decorate("clips.json"));
    rt.stage().insert(clip);
    return clip;
  }
  // Writes each completion as "id reason", so that comparing the whole list also catches a second
  // call.
  CMN::PlayClipOptions counting() {
    return {.onComplete = [this](const std::string& id, const std::string& reason) {
      completions.push_back(id + " " + reason);
    }};
  }
  std::vector<std::string> completions;
};

TEST_F(VideoClipTest, AClipLastsSixtySixMillisecondsAFrameTimesItsHoldFrames) {
  auto clip = makeClip();
  clip->playClip("fly", counting());
  EXPECT_EQ(clip->getSpriteInstance()->numFrames(), 6);
  // Six frames of 66 ms make 396 ms: at 380 the clip still plays, at 430 it is over.
  rt.advance(380);
  EXPECT_TRUE(completions.empty());
  EXPECT_TRUE(clip->isPlaying());
  rt.advance(50);
  EXPECT_EQ(completions, (std::vector<std::string>{"fly stopped"}));
  EXPECT_EQ(clip->getCurrClipID(), std::nullopt);
}

TEST_F(VideoClipTest, EndlessClipsSharingASoundSwitchWithoutRestartingIt) {
  auto clip = makeClip();
  clip->playClip("humA");
  rt.advance(100);
  const int channel = 1;
  // The play id changes with each new play, so finding the same one after the switch shows that
  // the sound ran on, where a channel merely being busy would not.
  const auto playId = platform::audio().playId(channel);
  ASSERT_NE(playId, 0u);
  clip->playClip("humB");
  rt.advance(50);
  EXPECT_EQ(platform::audio().playId(channel), playId);
  clip->playClip("fly");
  EXPECT_EQ(platform::audio().playingChannelCount(), 0) << "a clip without sound silences the last one";
}

TEST_F(VideoClipTest, ABackAndForthClipPlaysTwiceEachWayAndItsSoundTwice) {
  auto clip = makeClip();
  std::vector<int> frames;
  auto options = counting();
  // Notes the frame at each event but leaves out "ended", whose frame is no step of the swing.
  options.onSpriteEvent = [&](const platform::SpriteEvent& e) {
    if (e.phase != "ended") frames.push_back(e.target->frame());
  };
  clip->playClip("swing", options);
  // The beep lasts 100 ms, so two plays fill 200: at 150 the second is heard, at 250 none is.
  rt.advance(150);
  EXPECT_EQ(platform::audio().playingChannelCount(), 1) << "the second play of the sound";
  rt.advance(100);
  EXPECT_EQ(platform::audio().playingChannelCount(), 0);
  rt.advance(1000);
  EXPECT_EQ(completions, (std::vector<std::string>{"swing stopped"}));
  // The first arrival at frame 3 must be followed by 2; a 1 would mean that the clip had started
  // over, and another 3 that the last frame was shown twice.
  const auto last = std::find(frames.begin(), frames.end(), 3);
  // These two stop the test before an iterator at or past the end is read.
  ASSERT_NE(last, frames.end());
  ASSERT_NE(last + 1, frames.end());
  EXPECT_EQ(*(last + 1), 2) << "back from the last frame";
}

TEST_F(VideoClipTest, ARecordWithoutALoopNumberPlaysOnceAtItsOffsetAndSkipsUnknownFrames) {
  auto clip = makeClip();
  // Logged by decorate(), before anything is played; the clip stays usable without the unknown
  // frame.
  EXPECT_TRUE(log.contains("ERROR: Bad frameData in ClipData.id=once : bad frameData.id = nope"));
  clip->playClip("once", counting());
  EXPECT_EQ(clip->getSpriteInstance()->x, 10);
  EXPECT_EQ(clip->getSpriteInstance()->y, -4);
  // Three holds of "b" and none for "nope", so the clip lasts 3 x 66 = 198 ms and is over by 250.
  EXPECT_EQ(clip->getSpriteInstance()->numFrames(), 3);
  rt.advance(250);
  EXPECT_EQ(completions, (std::vector<std::string>{"once stopped"}));
}

TEST_F(VideoClipTest, StopDuringAFadeCancelsItAndCompletesOnce) {
  auto clip = makeClip();
  clip->playClip("humA", counting());
  clip->fadeOut({.time = 400});
  // Refused with an error while the first fade goes on.
  clip->fadeOut({.time = 400});
  EXPECT_TRUE(log.contains("ERROR: Already fading out a clip, can't fade out another one"));
  rt.advance(200);
  // Half of the 400 ms fade has passed. Had it kept running, alpha would be 0 after the next wait
  // and a second completion might come, so both are checked.
  clip->stopClip();
  rt.advance(1000);
  EXPECT_EQ(completions, (std::vector<std::string>{"humA stopped"}));
  EXPECT_GT(clip->alpha, 0.3);
  EXPECT_FALSE(clip->isPlaying());
}

TEST_F(VideoClipTest, AFadeEndsTheClipAsAStopWould) {
  auto clip = makeClip();
  clip->playClip("humA", counting());
  // The clip has no end of its own, so the completion can come only from the fade, which is over
  // at 300 ms.
  clip->fadeOut({.time = 300});
  rt.advance(350);
  EXPECT_EQ(completions, (std::vector<std::string>{"humA stopped"}));
  EXPECT_EQ(clip->alpha, 0);
  EXPECT_EQ(platform::audio().playingChannelCount(), 0);
}

TEST_F(VideoClipTest, PauseHoldsTheClipAndResumeGoesOn) {
  auto clip = makeClip();
  clip->playClip("fly", counting());
  // 100 of the clip's 396 ms are used up before the pause; the 400 ms after resuming cover the 296
  // that are left, and the 1000 in between must not count.
  rt.advance(100);
  clip->pauseClip();
  const int frame = clip->getSpriteInstance()->frame();
  rt.advance(1000);
  EXPECT_EQ(clip->getSpriteInstance()->frame(), frame);
  EXPECT_TRUE(completions.empty());
  clip->resumeClip();
  rt.advance(400);
  EXPECT_EQ(completions.size(), 1u);
  // The clip has ended, so there is nothing to resume and the call does no more than log.
  clip->resumeClip();
  EXPECT_TRUE(log.contains("DEBUG: resumeClip() No currently running Clip. Nothing to resume"));
}

TEST_F(VideoClipTest, AnUnknownClipReportsABadID) {
  auto clip = makeClip();
  clip->playClip("walk", counting());
  // Checked without advancing time: the bad id is reported from within playClip().
  EXPECT_EQ(completions, (std::vector<std::string>{"walk badID"}));
  EXPECT_TRUE(
      log.contains("ERROR: ClipVideoDecorator.playClip - bad clipID: walk. It doesn't exist for "
                   "clipDataFile: clips.json"));
}

TEST_F(VideoClipTest, BadClipFilesDecorateNothing) {
  struct Case {
    const char* name;
    const char* text;  // none: no file
    const char* error;
  };
  const std::vector<Case> cases = {
      {"missing file", nullptr, "ERROR: VideoClipDecorator - There are no clip data for bad.json"},
      {"not JSON", "[{", "ERROR: Can't load beaver animation clip data from : bad.json"},
      {"no sheet", R"([{"clipID":"x","frameData":[]}])",
       "ERROR: Invalid SpriteSheet ID nil in bad.json clip # 1"},
      {"rejected sheet", R"([{"clipID":"x","spriteSheetID":"bogus"}])", "invalid spriteSheetID"},
  };
  for (const auto& c : cases) {
    log.clear();
    // Clears the last round's file, so that the case with no text really has none.
    platform::files::remove(platform::files::join(resources, "bad.json"));
    if (c.text) writeResource("bad.json", c.text);
    auto clip = platform::make<CMN::VideoClipDecorator>();
    EXPECT_FALSE(clip->decorate("bad.json")) << c.name;
    bool found = false;
    // Searches inside each line, because the last case gives only a fragment of its message.
    for (const auto& line : log.lines()) found = found || line.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << c.name;
    // decorate() returned false here, so clean() also has to work on a decorator that was never
    // fully set up.
    clip->clean();
  }
}

TEST_F(VideoClipTest, CleanReleasesTheSheetAndCallsNothing) {
  auto clip = makeClip();
  // An endless clip with sound is still playing when clean() comes, which has to end both without
  // reporting a completion.
  clip->playClip("humA", counting());
  EXPECT_TRUE(CMN::SpriteLoader::isCached("critters"));
  clip->clean();
  rt.advance(1000);
  EXPECT_TRUE(completions.empty());
  EXPECT_FALSE(CMN::SpriteLoader::isCached("critters"));
  EXPECT_EQ(platform::audio().loadedSoundCount(), 0);
  EXPECT_TRUE(log.contains("DEBUG: VideoClipDecorator.clean(clips.json)"));
}

TEST_F(VideoClipTest, AHighResolutionSheetIsShownAtHalfScale) {
  // Has to come before makeClip(), which loads the sheet and sets its scale.
  useRetinaAndroid();
  auto clip = makeClip();
  EXPECT_EQ(clip->getSpriteInstance()->xScale, 0.5);
}

}  // namespace
