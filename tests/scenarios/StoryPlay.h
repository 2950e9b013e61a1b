/*
 * Gives the scenario tests a fixture that launches the app on a test runtime, enters the built-in
 * story and plays it through simulated touches. Helpers find objects on the stage, tap or drag
 * them and advance the runtime's clock; others read back the headless audio and analytics records.
 * The usual order is skipPuzzles if wanted, enterStory, then chooseWord with finishSpelling, or
 * playScene when puzzles are skipped. The CMN globals are shared by the whole process, so the
 * destructor resets them.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CMN/ButtonDecorator.h"
#include "CMN/GlobalConfig.h"
#include "app/AudioTextSynchDecorator.h"
#include "app/Ghost.h"
#include "app/QuietServices.h"
#include "app/Startup.h"
#include "app/StoryData.h"
#include "app/StoryParams.h"
#include "app/WordSelectionScene.h"
#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/Text.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"
#include "platform/native/HeadlessNativeBackend.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/FileSystem.h"
#include "support/TestRuntime.h"
#include "zadozudavu/PuzzleHoleDecorator.h"
#include "zadozudavu/PuzzleLetterDecorator.h"
#include "zadozudavu/PuzzlePlayDecorator.h"

#ifndef MORGLET_RESOURCES_DIR
#error "MORGLET_RESOURCES_DIR names the resource tree of the build"
#endif

namespace scenarios {

inline constexpr const char* kHome = WordSelectionScene::kHomeButton;
inline constexpr const char* kNext = WordSelectionScene::kNextButton;
inline constexpr const char* kReplay = WordSelectionScene::kReplayButton;
inline constexpr const char* kBack = WordSelectionScene::kBackButton;
inline constexpr const char* kFullVideo = WordSelectionScene::kFullVideoButton;
// sceneSoundsPlaying reports in this order, so reordering the list changes what its callers
// compare with.
inline constexpr const char* kSceneSounds[] = {
    "audio/Music_GamePlay.mp3", "audio/SFX_KidsCheeringClapping.mp3", "audio/SFX_GhostTouch.mp3",
    "audio/SFX_GhostEntrance.mp3", "audio/SFX_MagicSpell5.mp3"};

// What a scene can leave behind on the platform.
struct Leftovers {
  int timers = 0, transitions = 0, frameListeners = 0, loadedSounds = 0, playingChannels = 0;
  bool operator==(const Leftovers&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Leftovers& l) {
  return out << "{timers " << l.timers << ", transitions " << l.transitions << ", frame listeners "
             << l.frameListeners << ", sounds " << l.loadedSounds << ", playing " << l.playingChannels << "}";
}

// One run of the app on the real resource tree: start-up, then the built-in story entered as the
// story selector enters it, played by touching what a child would touch.
class StoryPlayTest : public ::testing::Test {
 protected:
  // The random seed and the resource root are set before launch, so that start-up already runs
  // with both.
  StoryPlayTest() {
    platform::seedRandom(11);
    rt.files().setRoot(platform::Directory::resource, MORGLET_RESOURCES_DIR);
    // A wide phone: the screen shows more than the content area on both sides.
    rt.setScreenSize(1136, 640);
    app::Startup::launch(rt, app::Startup::thisBuild(), app::testing::quietServices());
    rt.advance(100);
    // The story's analytics events are what these tests watch.
    CMN::globals().kLogFlurry = true;
    // Both baselines are taken after start-up and before the story, so what launching leaves
    // behind is not charged to the story.
    eventsBefore = platform::headlessNative()->analyticsEvents().size();
    beforeStory = leftovers();
  }
  // Without this reset, kLogFlurry and kSkipPuzzlePlay would stay set for the next test in the
  // same process.
  ~StoryPlayTest() override { CMN::globals() = {}; }

  // The built-in story is complete: playing it never reports a fault.
  void TearDown() override {
    for (const auto& line : log.lines()) {
      if (line.starts_with("DEBUG: ") || line.starts_with("FLURRY: ")) continue;
      ADD_FAILURE() << line;
    }
  }

  void skipPuzzles() { CMN::globals().kSkipPuzzlePlay = true; }

  // As the story selector enters it, which always starts at scene 1.
  void enterStory(int sceneNumber = 1) {
    // The clock is not advanced here; the cross-fade runs during the caller's next wait.
    rt.scenes().gotoScene(
        WordSelectionScene::kName,
        {.effect = "crossFade",
         .time = 500,
         .params = app::StoryParams{app::loadStoryData("story_howtosleep_data"), sceneNumber}});
  }

  // Needs the story scene to exist, so call enterStory first.
  WordSelectionScene& story() {
    return *dynamic_cast<WordSelectionScene*>(rt.scenes().scene(WordSelectionScene::kName));
  }

  // Maps the object's own origin to content coordinates, which is its centre only for objects laid
  // out around their origin.
  static platform::Point centreOf(const platform::DisplayObject& object) {
    return object.localToContent(0, 0);
  }

  void tapAt(platform::Point p, int id = 0) { rt.tap(p.x, p.y, id); }

  // --- ghosts

  std::vector<std::shared_ptr<app::Ghost>> ghosts() {
    auto all = rt.findByType<app::Ghost>();
    std::erase_if(all, [](const auto& g) { return !support::isShown(*g); });
    return all;
  }
  std::vector<std::string> ghostWords() {
    std::vector<std::string> words;
    for (const auto& g : ghosts()) words.push_back(g->word);
    return words;
  }
  // ADD_FAILURE does not stop the test, so an unknown word is recorded as a failure and null is
  // returned.
  std::shared_ptr<app::Ghost> ghost(const std::string& word) {
    for (const auto& g : ghosts()) {
      if (g->word == word) return g;
    }
    ADD_FAILURE() << "no ghost carries " << word;
    return nullptr;
  }
  // The extra 50 ms put the clock past the end of the entrance.
  void waitForGhosts() { rt.advance(app::GhostWordChoice::kEntranceMs + 50); }
  void chooseWord(const std::string& word) {
    waitForGhosts();
    tapAt(centreOf(*ghost(word)));
  }

  // --- the puzzle

  std::shared_ptr<zadozudavu::PuzzlePlayDecorator> puzzle() {
    // Null while no puzzle is on the stage; if several are found, the last one counts.
    auto all = rt.findByType<zadozudavu::PuzzlePlayDecorator>();
    return all.empty() ? nullptr : all.back();
  }

  // Picks a letter up, carries it over a free hole of its letter and lets go there.
  void dragIntoHole(zadozudavu::PuzzleLetterDecorator& letter) {
    // The last unfilled hole wins. For a letter with two holes, the first copy takes the second
    // hole and the next copy takes the one left.
    std::shared_ptr<zadozudavu::PuzzleHoleDecorator> hole;
    for (const auto& h : letter.holes()) {
      if (!h->isFilled()) hole = h;
    }
    ASSERT_TRUE(hole) << "no free hole for " << letter.getLetter();
    const platform::Point start = centreOf(letter);
    rt.touch(platform::TouchPhase::began, start.x, start.y, 5);
    // Gives the letter time to move to its lifted position before that is measured.
    rt.advance(100);
    const platform::Point lifted = centreOf(letter), target = centreOf(*hole);
    // The letter may shift away from the finger when lifted, so the finger aims off by the same
    // shift. Picked up at (100, 200) and lifted to (100, 180), a letter bound for a hole at (300,
    // 120) needs the finger at (300, 140).
    const platform::Point finger{target.x - (lifted.x - start.x), target.y - (lifted.y - start.y)};
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
      // Runs from 1/8 to 1, so the last move lands exactly on the finger's target before the touch
      // ends there.
      const double f = static_cast<double>(i) / kSteps;
      rt.touch(platform::TouchPhase::moved, start.x + (finger.x - start.x) * f,
               start.y + (finger.y - start.y) * f, 5);
      rt.advance(rt.frameInterval());
    }
    rt.touch(platform::TouchPhase::ended, finger.x, finger.y, 5);
    rt.advance(300);
  }

  void solvePuzzle() {
    // Letters can be dragged only once they are there and shown, so this waits up to two seconds
    // for the first. A failed ASSERT leaves just this helper; the calling test runs on.
    ASSERT_TRUE(rt.runUntil(
        [&] {
          return puzzle() && puzzle()->getLetterObjs().size() > 0 &&
                 puzzle()->getLetterObjs().front()->isShown();
        },
        2000));
    for (const auto& letter : puzzle()->getLetterObjs()) dragIntoHole(*letter);
    ASSERT_TRUE(puzzle()->getIsPuzzleCompleted());
  }

  // Solves the puzzle of the word just chosen and waits until the word has flown into its blank.
  void finishSpelling() {
    // Read before solving, because the number goes up once the word has landed: from 1 to 2 for
    // the first blank.
    const int blank = story().blankNumber();
    solvePuzzle();
    ASSERT_TRUE(rt.runUntil([&] { return story().blankNumber() == blank + 1; }, 20000));
  }
  void spellWord(const std::string& word) {
    chooseWord(word);
    finishSpelling();
  }

  // --- buttons

  std::shared_ptr<CMN::ButtonDecorator> button(const std::string& name) {
    return rt.findByName<CMN::ButtonDecorator>(name);
  }
  bool shown(const std::string& name) {
    const auto b = button(name);
    return b && support::isShown(*b);
  }
  std::vector<std::string> shownButtons() {
    std::vector<std::string> out;
    // The result follows this fixed order, not the layout on screen, and tests compare it element
    // by element.
    for (const char* name : {kHome, kBack, kReplay, kNext, kFullVideo}) {
      if (shown(name)) out.push_back(name);
    }
    return out;
  }
  // A press as a finger makes it, and the time the button takes to spring back.
  void press(const std::string& name) {
    const auto b = button(name);
    ASSERT_TRUE(b) << name;
    tapAt(centreOf(*b));
    rt.advance(50);
  }

  // Waits for the buttons of a finished scene.
  bool waitForSceneEnd(double limitMs = 20000) {
    // The replay button stands for the whole set, so this returns at once if it is already
    // showing.
    return rt.runUntil([&] { return shown(kReplay); }, limitMs);
  }
  // With the puzzles skipped: one word per blank, then the clip to its end.
  void playScene(const std::vector<std::string>& words) {
    // chooseWord waits for the ghosts' entrance before each tap, which gives the ghosts of a
    // second blank their time too.
    for (const auto& word : words) chooseWord(word);
    ASSERT_TRUE(waitForSceneEnd()) << "the scene's clip never ended";
  }
  // Next or Back, and the fade around the step.
  void pressAndFade(const std::string& name) {
    press(name);
    // One fade out and one fade in, plus a small margin.
    rt.advance(2 * WordSelectionScene::kFadeMs + 50);
  }

  // --- what is heard, read and logged

  std::vector<platform::AudioRecord> playsSince(double t) {
    std::vector<platform::AudioRecord> out;
    for (const auto& r : platform::headlessAudio()->records(platform::AudioRecord::Kind::play)) {
      // A play that starts exactly at t counts.
      if (r.time >= t) out.push_back(r);
    }
    return out;
  }
  int timesPlayedSince(const std::string& file, double t) {
    const auto plays = playsSince(t);
    return static_cast<int>(
        std::count_if(plays.begin(), plays.end(), [&](const auto& r) { return r.file == file; }));
  }
  std::optional<double> firstPlaySince(const std::string& file, double t) {
    for (const auto& r : playsSince(t)) {
      if (r.file == file) return r.time;
    }
    return std::nullopt;
  }
  // The files on the channels now.
  std::set<std::string> playingFiles() {
    // Replays the whole record to find what is still sounding: a play sets its channel's file, a
    // stop or end clears it. After a play on channel 1, a play on channel 2 and an end on channel
    // 1, the file of channel 2 remains. A file on two channels is listed once.
    std::map<int, std::string> channels;
    for (const auto& r : platform::headlessAudio()->records()) {
      if (r.kind == platform::AudioRecord::Kind::play) channels[r.channel] = r.file;
      if (r.kind == platform::AudioRecord::Kind::stop || r.kind == platform::AudioRecord::Kind::end)
        channels.erase(r.channel);
    }
    std::set<std::string> out;
    for (const auto& [channel, file] : channels) out.insert(file);
    return out;
  }
  std::vector<std::string> sceneSoundsPlaying() {
    std::vector<std::string> out;
    const auto playing = playingFiles();
    for (const char* file : kSceneSounds) {
      if (playing.contains(file)) out.push_back(file);
    }
    return out;
  }

  std::vector<std::string> textWords() {
    std::vector<std::string> out;
    const auto& text = story().audioTextObj();
    // No text yet gives an empty list, which textIsComplete treats as not complete.
    if (!text) return out;
    for (const auto& child : text->children()) {
      if (const auto* label = dynamic_cast<const platform::EmbossedText*>(child.get()))
        out.push_back(label->text());
    }
    return out;
  }
  bool textIsComplete() {
    const auto words = textWords();
    // A word holding an asterisk or underscore counts as still masked, so {"the", "___"} is not
    // complete.
    return !words.empty() && std::none_of(words.begin(), words.end(), [](const std::string& w) {
      return w.find('*') != std::string::npos || w.find('_') != std::string::npos;
    });
  }

  std::vector<std::string> events() {
    const auto& all = platform::headlessNative()->analyticsEvents();
    // Drops the events that start-up sent before the baseline was taken.
    return {all.begin() + static_cast<std::ptrdiff_t>(eventsBefore), all.end()};
  }

  Leftovers leftovers() {
    return {.timers = rt.timers().activeCount(),
            .transitions = rt.transitions().activeCount(),
            .frameListeners = rt.enterFrameListenerCount(),
            .loadedSounds = platform::audio().loadedSoundCount(),
            .playingChannels = platform::audio().playingChannelCount()};
  }

  support::TestRuntime rt;
  // As a member it exists before the constructor body launches the app, so TearDown can judge
  // start-up's lines as well.
  platform::LogCapture log;
  std::size_t eventsBefore = 0;
  Leftovers beforeStory;
};

}  // namespace scenarios
