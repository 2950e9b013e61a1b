/*
 * Runs spine video clips against simulated time, a recording audio backend and real files, from
 * decorate through play to clean. A clip reads its skeleton from a plain file or unpacks it from
 * an archive into the caches, and play starts the animations from a poll once the skeleton is
 * there. The tests follow this through log lines, audio records, the clip's child pictures and a
 * completion counter. They also pin down the failures: a skeleton that cannot be used ends every
 * play, while an archive that cannot be opened leaves the clip waiting until clean cancels its
 * timers.
 */
#include "CMN/SpineVideoClipDecorator.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CMN/DecoratorTest.h"
#include "CMN/MediaFixtures.h"
#include "platform/async/RealTimePump.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/data/Zip.h"
#include "platform/display/Image.h"
#include "platform/system/ModuleRegistry.h"

using CMN::SpineVideoClipAnimation;
using CMN::SpineVideoClipDecorator;
using CMN::SpineVideoClipOptions;
using platform::AudioRecord;
using platform::Directory;

namespace {

// "play" lasts 1 s, "idle" and "wave" 0.5 s. The slots ask for a picture handed in by the user
// ("scene/[BG]main"), a background file ("[BG]sky"), a frame of the first sheet ("parts/body"), a
// frame both sheets list ("shared") and one no sheet lists ("missing").
constexpr const char* kClip = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 10}],
  "slots": [
    {"name": "back", "bone": "root", "attachment": "scene/[BG]main"},
    {"name": "sky", "bone": "root", "attachment": "[BG]sky"},
    {"name": "body", "bone": "arm", "attachment": "parts/body"},
    {"name": "shared", "bone": "root", "attachment": "shared"},
    {"name": "lost", "bone": "root", "attachment": "missing"}
  ],
  "skins": [{"name": "default", "attachments": {
    "back": {"scene/[BG]main": {"width": 570, "height": 380}},
    "sky": {"[BG]sky": {"width": 595, "height": 380}},
    "body": {"parts/body": {"width": 20, "height": 10}},
    "shared": {"shared": {"width": 12, "height": 8}},
    "lost": {"missing": {"width": 5, "height": 5}}
  }}],
  "animations": {
    "play": {"bones": {"arm": {"rotate": [{"time": 0}, {"time": 1, "angle": 90}]}}},
    "idle": {"bones": {"arm": {"rotate": [{"time": 0}, {"time": 0.5, "angle": 45}]}}},
    "wave": {"bones": {"arm": {"rotate": [{"time": 0}, {"time": 0.5, "angle": -45}]}}}
  }
})";

// Writes an archive with a single entry, replacing one already at that path. The ASSERT macros
// return from the function they stand in, so a failure here ends this helper and marks the test
// failed, but does not stop the test itself.
void makeZip(const std::string& path, const std::string& entry, const std::string& content) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  // The final argument 1 of zip_source_buffer hands the buffer to libzip, which releases it with
  // free; it must therefore come from malloc. libzip reads it only in zip_close, so a pointer into
  // the string would also have to stay valid until then.
  void* bytes = std::malloc(content.size());
  std::copy(content.begin(), content.end(), static_cast<char*>(bytes));
  ASSERT_GE(zip_file_add(archive, entry.c_str(), zip_source_buffer(archive, bytes, content.size(), 1), 0), 0);
  ASSERT_EQ(zip_close(archive), 0);
}

class ClipTest : public cmn::testing::DecoratorTest {
 protected:
  ClipTest() {
    writeResource("clip.json", kClip);
    // Both sheets list "shared", but at 12 by 8 here and 6 by 6 in the second, so the size of a
    // picture tells which sheet it came from.
    writeResource("sheet_a.json",
                  cmn::testing::sheetModuleJson({{"body", 20, 10}, {"shared", 12, 8}}, 32, 16));
    writeResource("sheet_b.json", cmn::testing::sheetModuleJson({{"other", 4, 4}, {"shared", 6, 6}}, 16, 8));
    writePng("sheet_a.png", 32, 16);
    writePng("sheet_b.png", 16, 8);
    writePng("bg_sky.jpg");  // the loader goes by the file's header, not its name
    writeSound("clip.wav", 3000);
    // Long enough to be still sounding when the one-second "play" ends, so that a cut shows as a
    // stop record. The next sound is short enough to finish within the half second of "wave" and
    // leaves none.
    writeSound("a.wav", 5000);
    writeSound("b.wav", 200);
  }

  // Takes the options by value, so a test can go on using its own copy. No time passes here: a
  // play that follows directly is counted from the moment of decorating.
  std::shared_ptr<SpineVideoClipDecorator> makeClip(SpineVideoClipOptions options) {
    auto clip = platform::make<SpineVideoClipDecorator>();
    EXPECT_TRUE(clip->decorate(std::move(options)));
    rt.stage().insert(clip);
    return clip;
  }
  static SpineVideoClipOptions withSheets(std::vector<SpineVideoClipAnimation> animations) {
    return {.jsonFile = "clip.json",
            .spriteSheets = std::vector<std::string>{"sheet_a", "sheet_b"},
            .animations = std::move(animations)};
  }

  // Waits in simulated time and looks at the whole log, so a line left by an earlier clip would
  // satisfy it. Tests that build several clips in a loop clear the log first.
  bool runUntilLogged(const std::string& text, double limitMs = 5000) {
    return rt.runUntil([&] { return log.contains(text); }, limitMs);
  }
  static std::vector<AudioRecord> records(AudioRecord::Kind kind) {
    return platform::headlessAudio()->records(kind);
  }

  // Starts at zero for each test, since the framework builds a new fixture every time. The
  // callback refers to this fixture and is copied into the options of play.
  int completions = 0;
  std::function<void()> countCompletion = [this] { ++completions; };
};

TEST_F(ClipTest, PlayRightAfterDecorateStartsAtTheFirstPollAndTheSoundOnTheFirstFrameAfterTheDelay) {
  auto options = withSheets({{"play"}});
  options.audioFile = "clip.wav";
  auto clip = makeClip(options);
  ASSERT_NE(clip->getSkeleton(), nullptr) << "a plain file is read at once";
  EXPECT_EQ(clip->numChildren(), 0);
  clip->play();

  ASSERT_TRUE(runUntilLogged("CMN_SpineVideoClipDecorator - AnimationState:onStart: play"));
  // The clock starts at 0 and the poll is due 100 ms after play, so the start falls on the first
  // frame at or after 100.
  EXPECT_GE(rt.now(), 100);
  EXPECT_LT(rt.now(), 100 + rt.frameInterval());
  EXPECT_GT(clip->numChildren(), 0) << "the first pose is on screen at once";
  EXPECT_TRUE(records(AudioRecord::Kind::play).empty());

  ASSERT_TRUE(rt.runUntil([] { return !records(AudioRecord::Kind::play).empty(); }, 1000));
  // The sound is held back by one more millisecond, which puts it on the first frame after 101
  // instead of on the frame that starts the animation.
  EXPECT_GT(rt.now(), 101);
  EXPECT_LE(rt.now(), 101 + rt.frameInterval());
  EXPECT_EQ(records(AudioRecord::Kind::play)[0].file, "clip.wav");
}

TEST_F(ClipTest, OneEntryCompletesOncePerPlayAndOnlyOptionsReplaceTheCallback) {
  auto clip = makeClip(withSheets({{"play"}}));
  clip->play({.onComplete = countCompletion});
  // Covers the 100 ms of the poll and the 1000 ms of "play", with some frames to spare.
  rt.advance(1500);
  EXPECT_EQ(completions, 1);
  rt.advance(3000);
  EXPECT_EQ(completions, 1) << "exactly once";

  clip->play();
  rt.advance(1500);
  EXPECT_EQ(completions, 2) << "play without options keeps the callback";

  // An empty options object is not the same as no argument: it replaces the stored options, and
  // the callback goes with them. The three onEnd lines prove that this play ran to its end and
  // only the callback was missing.
  clip->play({});
  rt.advance(1500);
  EXPECT_EQ(log.count("AnimationState:onEnd: play"), 3);
  EXPECT_EQ(completions, 2) << "options without onComplete clear it";
}

TEST_F(ClipTest, EachEntrySoundStartsWithItsAnimationAndCutsTheOneBefore) {
  auto clip = makeClip(withSheets({{"play", false, "a.wav"}, {"wave", false, "b.wav"}}));
  clip->play({.onComplete = countCompletion});
  rt.advance(3000);

  const auto plays = records(AudioRecord::Kind::play);
  const auto stops = records(AudioRecord::Kind::stop);
  ASSERT_EQ(plays.size(), 2u);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(plays[0].file, "a.wav");
  EXPECT_EQ(stops[0].file, "a.wav");
  // The two frames of tolerance are there because the sound starts on a frame after its animation
  // does, while the cut falls on the frame where the next one begins.
  EXPECT_NEAR(stops[0].time - plays[0].time, 1000, 2 * rt.frameInterval()) << "cut when \"wave\" starts";
  EXPECT_EQ(plays[1].file, "b.wav");
  EXPECT_GE(plays[1].time, stops[0].time);
  EXPECT_LE(plays[1].time - stops[0].time, rt.frameInterval() + 1e-9) << "on the next frame";
  // Completion belongs to the whole list, so two entries still give one call.
  EXPECT_EQ(completions, 1);
}

TEST_F(ClipTest, AnIntroWithALoopingLastEntryCutsItsSoundAndNeverCompletes) {
  // "idle" has no sound of its own, yet its start must still cut "a.wav". As it loops, the list
  // has no end and the callback is not called, however long the clip runs.
  auto clip = makeClip(withSheets({{"play", false, "a.wav"}, {"idle", true}}));
  clip->play({.onComplete = countCompletion});
  rt.advance(10000);
  ASSERT_EQ(records(AudioRecord::Kind::play).size(), 1u);
  ASSERT_EQ(records(AudioRecord::Kind::stop).size(), 1u);
  EXPECT_NEAR(records(AudioRecord::Kind::stop)[0].time - records(AudioRecord::Kind::play)[0].time, 1000,
              2 * rt.frameInterval());
  EXPECT_TRUE(log.contains("AnimationState:onStart: idle"));
  EXPECT_FALSE(log.contains("AnimationState:onEnd: idle"));
  EXPECT_EQ(completions, 0);
}

// Collects the images whose file path ends in the given text, in child order, which follows the
// order of the slots. Children that are not images, such as a rectangle handed in by the user, are
// skipped.
std::vector<std::shared_ptr<platform::Image>> imagesOf(const platform::Group& group,
                                                       const std::string& fileEnd) {
  std::vector<std::shared_ptr<platform::Image>> found;
  for (const auto& child : group.children()) {
    auto image = std::dynamic_pointer_cast<platform::Image>(child);
    if (image && image->file().path.ends_with(fileEnd)) found.push_back(image);
  }
  return found;
}

TEST_F(ClipTest, PicturesComeFromTheUserThenBackgroundFilesThenTheFirstSheetListingTheFrame) {
  auto background = platform::newRect(0, 0, 570, 380);
  rt.stage().insert(background);
  auto options = withSheets({{"play"}});
  // The key is the bare name, while the slot asks for "scene/[BG]main"; the folder in front is
  // dropped before the lookup.
  options.subList = {{"[BG]main", background}};
  auto clip = makeClip(options);
  clip->play();
  ASSERT_TRUE(runUntilLogged("AnimationState:onStart: play"));

  EXPECT_EQ(background->parent(), clip.get()) << "the user's picture is moved into the clip";
  const auto sky = imagesOf(*clip, "bg_sky.jpg");
  ASSERT_EQ(sky.size(), 1u);
  // A background file gets a fixed size of 595 by 380, not the size stored in the image.
  EXPECT_EQ(sky[0]->imageWidth, 595);
  EXPECT_EQ(sky[0]->imageHeight, 380);
  const auto fromA = imagesOf(*clip, "sheet_a.png");
  ASSERT_EQ(fromA.size(), 2u) << "\"body\", and \"shared\" from the sheet listed first";
  // "body" comes before "shared" in the slots, so index 1 is "shared". Its width of 12 is that of
  // the first sheet; the second would have given 6.
  EXPECT_EQ(fromA[1]->imageWidth, 12);
  EXPECT_EQ(fromA[1]->imageHeight, 8);
  EXPECT_TRUE(imagesOf(*clip, "sheet_b.png").empty());
  EXPECT_EQ(log.count("Error creating image: "), 1);
  EXPECT_TRUE(log.contains("Error creating image: missing"));
}

TEST_F(ClipTest, ARefusedSheetIsOneErrorLineAndItsFramesStandInEmpty) {
  // Overwrites the good module from the fixture, and must do so before makeClip, because
  // decorating loads the sheets.
  writeResource("sheet_a.json", "not a sheet module");
  auto options = withSheets({{"play"}});
  // Handing in the background leaves the frames of the refused sheet as the only pictures that
  // could cause an error line.
  options.subList = {{"[BG]main", platform::newRect(0, 0, 570, 380)}};
  auto clip = makeClip(options);
  clip->play();
  ASSERT_TRUE(runUntilLogged("AnimationState:onStart: play"));
  rt.advance(500);
  EXPECT_EQ(log.count("ERROR: loadSpriteSheet() no usable sprite-sheet module sheet_a"), 1);
  // This holds for "missing" too, which neither sheet ever listed: once a sheet has been refused,
  // the clip cannot tell whether the frame would have been there.
  EXPECT_EQ(log.count("Error creating image: "), 0) << "not once more for every picture it may have held";
  EXPECT_EQ(imagesOf(*clip, "sheet_b.png").size(), 1u) << "\"shared\" still comes from the other sheet";
}

TEST_F(ClipTest, WithoutSheetsPicturesAreFilesUnderTheAssetDirAndTheUsersPicturesAreIgnored) {
  // The files lie directly in the asset directory, so "parts/body" has its own folder dropped
  // before "parts/" is put in front. Ordinary pictures are looked up as .png, backgrounds as .jpg
  // with "[BG]" turned into "bg_".
  writePng("parts/body.png", 40, 20);
  writePng("parts/shared.png");
  writePng("parts/bg_sky.jpg");
  writePng("parts/bg_main.jpg");
  auto background = platform::newRect(0, 0, 570, 380);
  auto clip = makeClip({.jsonFile = "clip.json",
                        .animations = {{"play"}},
                        .spineAssetDir = "parts/",
                        .subList = {{"[BG]main", background}}});
  clip->play();
  ASSERT_TRUE(runUntilLogged("AnimationState:onStart: play"));

  EXPECT_EQ(background->parent(), nullptr);
  for (const char* file : {"parts/bg_main.jpg", "parts/bg_sky.jpg"}) {
    const auto found = imagesOf(*clip, file);
    ASSERT_EQ(found.size(), 1u) << file;
    // The slot of "bg_main" asks for 570 by 380, but background files get 595 by 380 whatever
    // their region says.
    EXPECT_EQ(found[0]->imageWidth, 595) << file;
    EXPECT_EQ(found[0]->imageHeight, 380) << file;
  }
  const auto body = imagesOf(*clip, "parts/body.png");
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0]->imageWidth, 40) << "at the file's own size, scaled to the region by the runtime";
  EXPECT_EQ(imagesOf(*clip, "parts/shared.png").size(), 1u);
  EXPECT_TRUE(log.contains("Error creating image: missing"));
}

TEST_F(ClipTest, AZippedClipIsExtractedOnceAndReadFromTheCachesAfterwards) {
  makeZip(platform::files::join(resources, "clip.json.zip"), "clip.json", kClip);
  const std::string cached = *rt.files().pathForFile("clip.json", Directory::caches);
  // The second round finds the extracted file in the caches, so it must log neither the start nor
  // the end of an extraction.
  for (int run = 0; run < 2; ++run) {
    log.clear();
    auto clip = makeClip({.jsonFile = "clip.json.zip",
                          .spriteSheets = std::vector<std::string>{"sheet_a"},
                          .animations = {{"play"}}});
    // The skeleton of a zipped clip is not there when decorate returns, not even in the second
    // round, where the cached file already exists. Playing at this point must therefore work by
    // waiting.
    EXPECT_EQ(clip->getSkeleton(), nullptr);
    clip->play({.onComplete = countCompletion});
    // The counter is not reset between the rounds, so each one waits for its own number.
    ASSERT_TRUE(platform::testing::pumpUntil(rt, [&] { return completions == run + 1; })) << "run " << run;
    EXPECT_EQ(log.contains("CMN_SpineVideoClipDecorator.unzipJSONFile() : clip.json.zip - start time: "),
              run == 0);
    EXPECT_EQ(log.contains("CMN_SpineVideoClipDecorator.unzipJSONFile() : clip.json.zip - end time: "),
              run == 0);
    EXPECT_TRUE(platform::files::exists(cached));
    EXPECT_FALSE(platform::files::exists(*rt.files().pathForFile("clip.json", Directory::temporary)))
        << "moved, not copied";
    clip->clean();
  }
}

// A downloaded story's clip names its files as a built-in one does; all of them come from its folder,
// and its extracted file is kept apart from a built-in clip's of the same name.
TEST_F(ClipTest, AClipInAFolderReadsItsArchiveSheetsAndSoundFromThereAndCachesItApart) {
  const std::string folder = documentsPath("packs/p");
  // The fixture has also put a clip.json and a clip.wav among the resources. The checks on the
  // paths below make sure that the ones from the folder were used.
  makeZip(support::preparePath(folder, "clip.json.zip"), "clip.json", kClip);
  platform::files::writeText(support::preparePath(folder, "sheet_p.json"),
                             cmn::testing::sheetModuleJson({{"body", 20, 10}, {"shared", 12, 8}}, 32, 16));
  support::writeFileBelow(folder, "sheet_p.png", platform::testing::pngBytes(32, 16));
  support::writeFileBelow(folder, "clip.wav", platform::testing::wavBytes(300));
  auto clip = makeClip({.assetDir = Directory::documents,
                        .assetFolder = "packs/p",
                        .jsonFile = "clip.json.zip",
                        .spriteSheets = std::vector<std::string>{"sheet_p"},
                        .animations = {{"play"}},
                        .audioFile = "clip.wav"});
  clip->play({.onComplete = countCompletion});
  ASSERT_TRUE(platform::testing::pumpUntil(rt, [&] { return completions == 1; }));
  EXPECT_FALSE(log.contains("ERROR"));
  // The folder becomes part of the path in the caches. Without it, this clip and a built-in one of
  // the same name would read each other's skeleton.
  EXPECT_TRUE(platform::files::exists(*rt.files().pathForFile("packs/p/clip.json", Directory::caches)));
  EXPECT_FALSE(platform::files::exists(*rt.files().pathForFile("clip.json", Directory::caches)));
  const auto plays = records(AudioRecord::Kind::play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].file, "packs/p/clip.wav");
  clip->clean();
  // A module is known by its directory and folder as well as its name, so the question has to name
  // all three.
  EXPECT_FALSE(rt.modules().isLoaded("sheet_p", {Directory::documents, "packs/p"}));
}

TEST_F(ClipTest, AMissingOrBrokenArchiveIsLoggedAndTheClipWaitsForEver) {
  struct Case {
    const char* name;
    bool writeArchive;
    const char* line;
  };
  // The order matters: the second case writes the archive that the first one needs to be absent.
  const Case cases[] = {
      {"missing", false, "DEBUG: CMN_SpineVideoClipDecorator.unzipJSONFile() clip.json.zip does not exist!!"},
      {"not a zip", true, "ERROR: CMN_SpineVideoClipDecorator.unzipJSONFile() ERROR : clip.json.zip"},
  };
  for (const auto& c : cases) {
    log.clear();
    if (c.writeArchive) writeResource("clip.json.zip", "no archive at all");
    // The plain clip.json from the fixture is still among the resources, but a clip that names an
    // archive does not fall back to it.
    auto clip = makeClip({.jsonFile = "clip.json.zip", .animations = {{"play"}}});
    clip->play({.onComplete = countCompletion});
    EXPECT_TRUE(platform::testing::pumpUntil(rt, [&] { return log.contains(c.line); })) << c.name;
    rt.advance(2000);
    EXPECT_FALSE(log.contains("AnimationState:onStart")) << c.name;
    EXPECT_EQ(clip->getSkeleton(), nullptr) << c.name;
    // One timer waits for the extracted file and the other, started by play, for the skeleton.
    // Neither gives up by itself, so clean has to cancel both.
    EXPECT_EQ(rt.timers().activeCount(), 2) << c.name << ": both polls still wait";
    clip->clean();
    EXPECT_EQ(rt.timers().activeCount(), 0) << c.name;
  }
  EXPECT_EQ(completions, 0);
}

// Whoever waits for a clip that cannot play must not wait for ever: the story would stop there.
TEST_F(ClipTest, AFileThatIsMissingUnreadableOrWithoutTheAnimationEndsAtTheFirstPollOfEveryPlay) {
  struct Case {
    const char* name;
    const char* file;    // written as clip.json, or not at all
    const char* zipped;  // the same, in clip.json.zip instead
    const char* error;
  };
  const Case cases[] = {
      {"missing", nullptr, nullptr,
       "ERROR: CMN_SpineVideoClipDecorator.decorate() no skeleton file clip.json"},
      {"not JSON", "{\"bones\": [", nullptr, "clip.json: "},
      {"without the animation",
       R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}], "animations": {"idle": {}}})",
       nullptr, "clip.json has no animation play"},
      {"zipped, not JSON", nullptr, "not a skeleton", "clip.json: "},
  };
  const std::string cached = *rt.files().pathForFile("clip.json", Directory::caches);
  for (const auto& c : cases) {
    log.clear();
    completions = 0;
    // Takes away the fixture's good file, or the one from the case before, so that each round sees
    // only what it writes itself.
    platform::files::remove(platform::files::join(resources, "clip.json"));
    if (c.file) writeResource("clip.json", c.file);
    if (c.zipped) makeZip(platform::files::join(resources, "clip.json.zip"), "clip.json", c.zipped);
    auto options = withSheets({{"play"}});
    options.jsonFile = c.zipped ? "clip.json.zip" : "clip.json";
    options.audioFile = "clip.wav";
    auto clip = makeClip(options);
    const double playedAt = rt.now();
    clip->play({.onComplete = countCompletion});
    ASSERT_TRUE(platform::testing::pumpUntil(rt, [&] { return completions == 1; })) << c.name;
    // A plain file is judged during decorate, so the first poll after play can end it. An archive
    // has to be unpacked first, and that takes real time the simulated clock does not bound.
    if (!c.zipped) {
      EXPECT_LT(rt.now() - playedAt, 100 + 2 * rt.frameInterval()) << c.name;
    }
    ASSERT_EQ(log.count("ERROR: "), 1) << c.name;
    EXPECT_TRUE(log.contains(c.error)) << c.name;
    EXPECT_EQ(clip->getSkeleton(), nullptr) << c.name;

    // Without options the callback from the first play is kept, so the count must rise to 2
    // although the error is not logged again.
    clip->play();
    rt.advance(200);
    EXPECT_EQ(completions, 2) << c.name << ": a replay ends as well";
    EXPECT_EQ(log.count("ERROR: "), 1) << c.name << ": the fault is told once";
    EXPECT_TRUE(records(AudioRecord::Kind::play).empty()) << c.name << ": nothing is heard";
    EXPECT_EQ(rt.timers().activeCount(), 0) << c.name;
    clip->clean();
    EXPECT_FALSE(platform::files::exists(cached)) << c.name << ": a broken copy is unpacked again next time";
  }
}

TEST_F(ClipTest, CleanWhileEitherPollWaitsCancelsItAndNothingFiresAfterwards) {
  makeZip(platform::files::join(resources, "clip.json.zip"), "clip.json", kClip);
  // Taken before any clip exists, so after each clean the count must be back to exactly this
  // number.
  const int listeners = rt.enterFrameListenerCount();
  for (const char* file : {"clip.json", "clip.json.zip"}) {
    log.clear();
    auto clip = makeClip({.jsonFile = file, .animations = {{"play"}}});
    clip->play({.onComplete = countCompletion});
    // No time has passed since play, so nothing has been polled yet. For the plain file only the
    // poll of play is waiting; for the archive the extraction may be under way as well.
    clip->clean();
    // An extraction already running is not stopped by clean. Waiting until the zip worker is idle
    // gives a late result the chance to arrive, so the checks below would notice it.
    EXPECT_TRUE(platform::testing::drain(rt, platform::zip::waitUntilIdle)) << file;
    rt.advance(2000);
    EXPECT_FALSE(log.contains("AnimationState:onStart")) << file;
    EXPECT_FALSE(log.contains("end time")) << file;
    EXPECT_EQ(rt.timers().activeCount(), 0) << file;
    EXPECT_EQ(rt.enterFrameListenerCount(), listeners) << file;
  }
  EXPECT_FALSE(platform::files::exists(*rt.files().pathForFile("clip.json", Directory::caches)))
      << "an extraction that ends after clean is not moved into place";
  EXPECT_EQ(completions, 0);
}

TEST_F(ClipTest, CleanUnloadsTheSheetsLastFirstStopsTheSoundAndRestoresItsChannelVolume) {
  auto options = withSheets({{"play"}});
  options.audioFile = "clip.wav";
  auto clip = makeClip(options);
  clip->play();
  ASSERT_TRUE(rt.runUntil([] { return !records(AudioRecord::Kind::play).empty(); }, 1000));
  const int channel = records(AudioRecord::Kind::play)[0].channel;
  // The volume belongs to the channel and would outlast this sound. Clean has to set it back to 1,
  // or the next sound on the channel would play at 0.3.
  platform::audio().setVolume(0.3, channel);
  EXPECT_TRUE(rt.modules().isLoaded("sheet_a"));

  // Clears the log so that the comparison covers the lines of clean alone, in their exact order
  // and with nothing in between.
  log.clear();
  clip->clean();
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"DEBUG: CMN_SpineVideoClipDecorator.clean()",
                                      "DEBUG: CMN_SpineVideoClipDecorator: Unloading module: sheet_b",
                                      "DEBUG: CMN_SpineVideoClipDecorator: Unloading module: sheet_a"}));
  EXPECT_FALSE(rt.modules().isLoaded("sheet_a"));
  EXPECT_FALSE(rt.modules().isLoaded("sheet_b"));
  EXPECT_EQ(clip->parent(), nullptr);
  EXPECT_EQ(clip->getSkeleton(), nullptr);
  EXPECT_FALSE(platform::audio().isChannelActive(channel));
  EXPECT_EQ(platform::audio().getVolume(channel), 1);
  EXPECT_EQ(platform::audio().loadedSoundCount(), 0);
}

TEST_F(ClipTest, ACompletionThatCleansAndDropsTheClipEndsItsFrameSafely) {
  const int listeners = rt.enterFrameListenerCount();
  auto clip = makeClip(withSheets({{"play", false, "b.wav"}}));
  // Watches the clip without keeping it alive; it has to be taken before the callback lets go of
  // the last owner.
  const std::weak_ptr<SpineVideoClipDecorator> gone = clip;
  // The callback drops the test's only owning pointer while the clip is still in the middle of its
  // own frame. The clip has to stay alive until that frame is over and be released afterwards.
  clip->play({.onComplete = [&] {
    ++completions;
    clip->clean();
    clip.reset();
  }});
  rt.advance(3000);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(clip, nullptr);
  EXPECT_EQ(rt.enterFrameListenerCount(), listeners);
  EXPECT_EQ(platform::audio().loadedSoundCount(), 0);
  EXPECT_TRUE(gone.expired()) << "nothing else holds it, the pictures' group included";
}

}  // namespace
