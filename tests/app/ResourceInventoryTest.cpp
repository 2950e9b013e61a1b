// Every name the built-in stories and the code refer to exists in the built resource tree: each
// book's cover and story data, the scenes' pictures, clips, sounds and sheets, every clip of every
// combination of choices, every word picture on its ghost sheet, every letter of every word with
// its row, glyph and sounds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CMN/SpriteSheet.h"
#include "app/StoryData.h"
#include "app/StoryRegistry.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/display/ImageInfo.h"
#include "platform/display/ImageSheet.h"
#include "platform/skeleton/SkeletonJson.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ModuleRegistry.h"
#include "zadozudavu/LetterFiles.h"
#include "zadozudavu/LetterTable.h"

#ifndef MORGLET_RESOURCES_DIR
#error "MORGLET_RESOURCES_DIR names the resource tree of this build"
#endif

namespace {

using platform::files::exists;
using platform::files::join;

// Holds a runtime rooted at the resource tree and the list of books. The tests walk books, scenes,
// text segments and choices through the helpers, which mostly use EXPECT so that one run can
// report many missing names.
class ResourceInventory : public ::testing::Test {
 protected:
  // A skip here returns from SetUp and keeps the test body from running, so no test sees the empty
  // list of books. The root must be set before the registry is loaded.
  void SetUp() override {
    if (!exists(join(MORGLET_RESOURCES_DIR, "story_registry.json"))) GTEST_SKIP() << "no resource tree";
    rt.files().setRoot(platform::Directory::resource, MORGLET_RESOURCES_DIR);
    books = app::loadStoryRegistry();
  }
  // Calls fn with each scene of every book's story, the story named in failures.
  void forEachScene(const std::function<void(const app::SceneRecord&)>& fn) {
    // Without this check an empty registry would let every loop pass with nothing examined. The
    // EXPECT on an empty story below guards against the same, but lets the remaining books go on.
    ASSERT_FALSE(books.empty());
    for (const auto& book : books) {
      SCOPED_TRACE(book.data);
      const app::StoryData story = app::loadStoryData(book.data);
      EXPECT_FALSE(story.empty());
      for (const auto& scene : story) fn(scene);
    }
  }
  void expectFile(const std::string& name) { EXPECT_TRUE(exists(join(MORGLET_RESOURCES_DIR, name))) << name; }
  // Reads the size from the file itself, so a file that exists but is no readable picture fails
  // too.
  void expectPicture(const std::string& name) {
    EXPECT_TRUE(platform::readImageSize(join(MORGLET_RESOURCES_DIR, name)).has_value()) << name;
  }
  void expectClip(const std::string& file, const std::vector<std::string>& animations) {
    const auto read =
        platform::skeleton::SkeletonJson(0.25).readSkeletonDataFile(join(MORGLET_RESOURCES_DIR, file));
    // Leaves the helper before read.data is used; the calling test goes on with its next name.
    ASSERT_TRUE(read) << file << ": " << read.error;
    for (const auto& name : animations)
      EXPECT_TRUE(read.data->findAnimation(name)) << file << " has no " << name;
  }
  // Calls fn with every combination of one choice per blank of the scene.
  static void forEachChoiceSet(const app::SceneRecord& scene,
                               const std::function<void(app::SceneRecord&)>& fn) {
    // Walks the segments depth first. The record is passed by value, so a word chosen in one
    // branch does not leak into its siblings. Two blanks of three choices each give 9 calls of fn,
    // a scene without blanks gives one, and a blank with no choices gives none.
    std::function<void(app::SceneRecord, size_t)> walk = [&](app::SceneRecord s, size_t i) {
      if (i == s.textData.size()) return fn(s);
      if (!s.textData[i].isBlank) return walk(s, i + 1);
      for (const auto& choice : scene.textData[i].blankChoiceData) {
        s.textData[i].text = choice.text;
        walk(s, i + 1);
      }
    };
    walk(scene, 0);
  }

  platform::DeviceRuntime rt;
  std::vector<app::StoryBook> books;
};

TEST_F(ResourceInventory, TheShelfHoldsEveryBuiltInStoryWithItsCover) {
  std::vector<std::string> data;
  for (const auto& book : books) {
    data.push_back(book.data);
    expectPicture(book.image);
    EXPECT_FALSE(book.name.empty());
  }
  // Compares the order as well as the names, so a reordered registry fails.
  EXPECT_EQ(data, (std::vector<std::string>{"story_howtosleep_data", "story_momo_data"}));
  EXPECT_EQ(app::loadStoryData("story_howtosleep_data").size(), 3u);
}

TEST_F(ResourceInventory, EveryScenePictureClipSoundAndSheetExists) {
  forEachScene([&](const app::SceneRecord& scene) {
    expectPicture(scene.backgroundImage);
    // The intro plays "play" once and then loops "idle", so its file must hold both.
    expectClip(scene.introJSON, {"play", "idle"});
    if (!scene.introSound.empty()) expectFile(scene.introSound);
    for (const auto& sheets : {scene.introSprites, scene.spriteSheets}) {
      for (const auto& module : sheets) EXPECT_TRUE(CMN::loadSpriteSheet(module)) << module;
    }
    // Only fixed text has a sound of its own here; the sounds of a blank belong to its choices,
    // which the next test checks.
    for (const auto& segment : scene.textData) {
      if (!segment.isBlank) expectFile(segment.audio);
    }
    forEachChoiceSet(scene, [&](app::SceneRecord& chosen) {
      // The name comes from the words just chosen and serves three times: in the clip's file name,
      // as the animation inside it, and in the sound's file name. scene.json and scene.audio are
      // prefixes, not whole paths.
      const std::string clip = app::clipNameOf(chosen);
      expectClip(scene.json + clip + ".json", {clip});
      expectFile(scene.audio + clip + ".mp3");
    });
  });
}

TEST_F(ResourceInventory, EveryChoiceHasItsGhostPictureSoundAndLetters) {
  forEachScene([&](const app::SceneRecord& scene) {
    const auto ghosts = CMN::loadSpriteSheet(scene.ghostSprites);
    // Returns from the lambda only, so the scenes after this one are still checked.
    ASSERT_TRUE(ghosts) << scene.ghostSprites;
    for (const auto& segment : scene.textData) {
      for (const auto& choice : segment.blankChoiceData) {
        EXPECT_TRUE(ghosts->module.getFrameIndex(choice.image))
            << choice.image << " in " << scene.ghostSprites;
        expectFile(choice.audio);
        for (char c : choice.text) {
          // A choice may hold several words, and a space has no letter files.
          if (c == ' ') continue;
          const std::string letter(1, c);
          const auto row = zadozudavu::findLetterRow(letter);
          // Must be an ASSERT, because row is dereferenced below for its phonics.
          ASSERT_TRUE(row) << letter;
          expectPicture(zadozudavu::glyphFile(letter));
          expectFile(zadozudavu::letterNameSoundFile(c));
          for (const auto& phonic : row->phonics) expectFile(zadozudavu::phonicSoundFile(phonic));
        }
      }
    }
  });
}

TEST_F(ResourceInventory, InterfaceSheetsHoldTheirFixedFrames) {
  const auto ui = CMN::loadSpriteSheet("morglet_ui_sprites");
  ASSERT_TRUE(ui);
  for (const char* frame :
       {"book", "book_gold", "book_spin1", "book_spin2", "ghost", "ghost_front", "scroll", "title"}) {
    EXPECT_TRUE(ui->module.getFrameIndex(frame)) << frame;
  }
  // This sheet is fetched as a raw module and parsed here, which gives its frame names; its
  // picture files are therefore checked separately below.
  const auto eyeData = rt.modules().require("zadozudavu.morglet_letter_eye");
  ASSERT_TRUE(eyeData);
  const auto eye = platform::parseSheetModule(*eyeData);
  ASSERT_TRUE(eye);
  for (const char* frame : {"eye", "eye_blink", "eye_pupil"}) EXPECT_TRUE(eye->getFrameIndex(frame)) << frame;
  expectPicture("zadozudavu/images/morglet_letter_eye.png");
  expectPicture("zadozudavu/images/mask_eye.png");
}

}  // namespace
