/*
 * Decides whether an unpacked pack can be played, in two passes. The first walks the folder and
 * judges the name and kind of each entry; only when it finds nothing wrong does the second read
 * the story data and look for the files it names. That list holds the names written in the data
 * and also those put together during play from the chosen words, which are found by trying the
 * choices. Problems are gathered as text lines, and an empty result means the pack passed.
 */
#include "app/StoryPackCheck.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "CMN/KPUtil/SafeFileName.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ModuleRegistry.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Every choice of every open blank that is not the background, so each word clip the child can
// make is named.
void addWordClips(const SceneRecord& scene, std::size_t segment, SceneRecord& chosen,
                  std::set<std::string>& out) {
  // Skips plain runs and the background blank, which have no part in a clip's name.
  while (segment < scene.textData.size() &&
         !(scene.textData[segment].isBlank && !scene.textData[segment].isBackground))
    ++segment;
  // Past the last blank every word is set, so the name can be built. A scene without such blanks
  // yields an empty name and adds nothing.
  if (segment == scene.textData.size()) {
    const std::string clip = clipNameOf(chosen);
    if (clip.empty()) return;
    out.insert(scene.json + clip + ".json");
    out.insert(scene.audio + clip + ".mp3");
    return;
  }
  // One level of recursion per blank: two blanks with 3 and 4 choices reach the end 12 times and
  // give up to 24 files. The word is simply overwritten by the next choice, so nothing needs
  // resetting. A blank without choices ends its branch with no clip.
  for (const WordChoice& choice : scene.textData[segment].blankChoiceData) {
    chosen.textData[segment].text = choice.text;
    addWordClips(scene, segment + 1, chosen, out);
  }
}

void addSheet(const std::string& module, std::set<std::string>& out) {
  if (module.empty()) return;
  const std::string file = platform::ModuleRegistry::fileNameOf(module);
  out.insert(file);
  // Drops the five characters of ".json", so "ghosts.json" is joined by "ghosts.png".
  out.insert(file.substr(0, file.size() - 5) + ".png");
}

void addScene(const SceneRecord& scene, std::set<std::string>& out) {
  for (const std::string* file : {&scene.backgroundImage, &scene.introJSON, &scene.introSound}) {
    if (!file->empty()) out.insert(*file);
  }
  addSheet(scene.ghostSprites, out);
  for (const auto& sheet : scene.introSprites) addSheet(sheet, out);
  for (const auto& sheet : scene.spriteSheets) addSheet(sheet, out);
  for (const TextSegment& segment : scene.textData) {
    if (!segment.audio.empty()) out.insert(segment.audio);
    for (const WordChoice& choice : segment.blankChoiceData) {
      if (!choice.audio.empty()) out.insert(choice.audio);
      if (!segment.isBackground) continue;
      // A scene of just one filled background blank lets backgroundFileOf() apply its own naming
      // rule: the choice "forest" gives "bg_forest.jpg". As that blank is present, the result has
      // a value.
      const SceneRecord picked{.textData = {{.isBlank = true, .text = choice.text, .isBackground = true}}};
      out.insert(*backgroundFileOf(picked));
    }
  }
  // addWordClips() writes its trial words into this copy; the story itself stays as it was read.
  SceneRecord chosen = scene;
  addWordClips(scene, 0, chosen, out);
}

// Relative, and each part one safe file name: no "..", no absolute path, no hidden file.
bool isSafeRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  // The path is split at its separators, so "images/../x" is tested as "images", ".." and "x", and
  // fails on the second part.
  for (const auto& part : fs::path(path)) {
    if (!CMN::KPUtil::isSafeFileName(part.string())) return false;
  }
  return true;
}

void checkEntries(const std::string& folder, std::vector<std::string>& problems) {
  std::error_code error;
  // The error code forms report instead of throwing. A missing folder skips the loop and becomes a
  // problem below, so it can't pass for a folder with nothing wrong.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string relative = fs::relative(it->path(), folder, error).string();
    // Looks at the entry itself and not at what a link points to, so a link to a plain file is
    // still reported.
    const auto status = it->symlink_status(error);
    if (!isSafeRelativePath(relative))
      problems.push_back("entry with an unsafe name: " + relative);
    else if (!fs::is_regular_file(status) && !fs::is_directory(status))
      problems.push_back("entry that is no plain file or folder: " + relative);
  }
  if (error) problems.push_back("can't list the pack's folder: " + error.message());
}

}  // namespace

std::vector<std::string> storyFilesOf(const StoryData& story) {
  std::set<std::string> files;
  for (const SceneRecord& scene : story) addScene(scene, files);
  // The set has already sorted the names and dropped duplicates.
  return {files.begin(), files.end()};
}

std::vector<std::string> storyPackProblems(const std::string& folder, const std::string& dataModule) {
  std::vector<std::string> problems;
  checkEntries(folder, problems);
  // Stops before a file is opened, so the data module is never read through an entry that failed
  // the first pass.
  if (!problems.empty()) return problems;
  const std::string dataFile = platform::ModuleRegistry::fileNameOf(dataModule);
  const auto text = platform::files::readText(platform::files::join(folder, dataFile));
  const auto module = text ? platform::json::decode(*text) : std::nullopt;
  const StoryData story = module ? readStoryData(*module, dataModule) : StoryData{};
  // An unreadable file, broken JSON and malformed story data all end up here as an empty story.
  if (story.empty()) return {"no valid story data " + dataFile};
  for (const std::string& file : storyFilesOf(story)) {
    // The name is tested before it is joined to the folder, because joining an absolute path would
    // replace the folder altogether.
    if (!isSafeRelativePath(file))
      problems.push_back("story data names an unsafe file: " + file);
    else if (!fs::is_regular_file(fs::symlink_status(fs::path(folder) / file)))
      problems.push_back("missing file: " + file);
  }
  return problems;
}

}  // namespace app
