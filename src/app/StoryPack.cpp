/*
 * Turns the content server's list into pack records, fetches a pack as one zip archive and hands
 * out its story once the unpacked folder passes the check. The pack's id links the steps: it names
 * the folder that is downloaded into, checked, read from and removed. A download runs through the
 * asset manager, whose statuses are filtered so that "complete" reaches the caller only after the
 * story check. Reading the story repeats the readiness test, so callers need no fixed order of
 * calls beyond a finished download.
 */
#include "app/StoryPack.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "CMN/AssetDownloadManager.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/SafeFileName.h"
#include "app/StoryPackCheck.h"
#include "platform/core/Runtime.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ModuleRegistry.h"

namespace app {
namespace {

namespace AM = CMN::AssetManager;
namespace KPUtil = CMN::KPUtil;
using Json = platform::json::Value;

constexpr const char* kPacksFolder = "story_packs";

// Throws nlohmann::json::exception on a missing or mistyped field.
StoryPack readPack(const Json& j) {
  const Json& archive = j.at("archive");
  StoryPack pack{.id = j.at("id").get<std::string>(),
                 .book = readStoryBook(j),
                 .archive = {.name = archive.at("name").get<std::string>(),
                             .size = archive.at("size").get<double>(),
                             .md5 = archive.at("md5").get<std::string>()}};
  // Both names become parts of paths that are later written and removed, so they are tested before
  // a pack record leaves this function.
  if (!KPUtil::isSafeFileName(pack.id) || !KPUtil::isSafeFileName(pack.archive.name))
    throw Json::other_error::create(501, "id or archive name is not a safe file name", &j);
  // Unpacking stages beside the pack's folder, in "<id>.unzip": no pack may own such a folder.
  if (pack.id.find('.') != std::string::npos) throw Json::other_error::create(501, "id holds a dot", &j);
  return pack;
}

// The status check and the download must pass the same id, or a finished download would not be
// found again.
std::string packId(const StoryPack& pack) {
  return "storyPack_" + pack.id;
}
AM::AssetDirOptions packDir(const StoryPack& pack) {
  return {.assetDir = storyPackFolder(pack)};
}

void removePack(const StoryPack& pack) {
  platform::files::remove(storyPackFolder(pack));
  platform::files::remove(platform::Runtime::current()
                              .files()
                              .pathForFile(pack.archive.name, platform::Directory::caches)
                              .value_or(""));
}

// A pack that unpacked is only kept when its story holds together.
std::string checked(const StoryPack& pack) {
  // Runs on every "complete" from the asset manager. Each problem gets its own log line, while the
  // caller only sees "refused".
  const auto problems = storyPackProblems(storyPackFolder(pack), pack.book.data);
  if (problems.empty()) return "complete";
  for (const auto& problem : problems) KPUtil::logError("story pack " + pack.id + " refused: " + problem);
  return "refused";
}

}  // namespace

std::vector<StoryPack> parseStoryPacks(const Json& list) {
  // A list that is no object takes the end iterator, so the next test rejects it without reading
  // through it.
  const auto packs = list.is_object() ? list.find("packs") : list.end();
  if (packs == list.end() || !packs->is_array()) {
    KPUtil::logError(std::string("parseStoryPacks() ") + kStoryPackList + " has no list of packs");
    return {};
  }
  std::vector<StoryPack> out;
  for (std::size_t i = 0; i < packs->size(); ++i) {
    // The try stands inside the loop so that a bad record costs only itself: with three records
    // and a broken second one, packs 1 and 3 are returned and "pack 2" is logged.
    try {
      out.push_back(readPack((*packs)[i]));
    } catch (const Json::exception& e) {
      KPUtil::logError("parseStoryPacks() pack " + std::to_string(i + 1) + " left out: " + e.what());
    }
  }
  return out;
}

std::string storyPackFolder(const StoryPack& pack) {
  const auto& files = platform::Runtime::current().files();
  return platform::files::join(files.root(platform::Directory::documents), storyPackFiles(pack).folder);
}

platform::FilePlace storyPackFiles(const StoryPack& pack) {
  return {.dir = platform::Directory::documents, .folder = platform::files::join(kPacksFolder, pack.id)};
}

bool isStoryPackReady(const StoryPack& pack) {
  // The recorded status is asked first, and the folder is walked only when it says "complete".
  // That walk reads the story data and looks up its files on each call, so this is no cheap
  // getter.
  return AM::checkAssetStatus(packId(pack), {pack.archive}, packDir(pack)).status == "complete" &&
         storyPackProblems(storyPackFolder(pack), pack.book.data).empty();
}

bool downloadStoryPack(const StoryPack& pack, StoryPackCallback callback) {
  // The folder exists from the request on, and validateStoryPacksOnAppStart() takes it as the sign
  // that a pack was ever asked for.
  platform::files::makeFolders(storyPackFolder(pack));
  // The pack is captured by value, since statuses arrive after this function has returned and the
  // caller's pack may be gone.
  auto report = [pack, callback = std::move(callback)](const std::string& status, std::optional<double> pct) {
    const std::string outcome = status == "complete" ? checked(pack) : status;
    // Whatever is not one of the three progress statuses counts as an end, "refused" included. A
    // new progress status must be added here, or it would delete a running download's files.
    const bool ended = outcome != "queued" && outcome != "downloading" && outcome != "downloaded";
    // Removal comes before the callback, so a caller that looks at the pack from there already
    // finds its files gone.
    if (ended && outcome != "complete") removePack(pack);
    if (callback) callback(outcome, pct);
  };
  return AM::startAssetDownload(packId(pack), {pack.archive}, std::move(report),
                                {.assetDir = storyPackFolder(pack)});
}

void validateStoryPacksOnAppStart(const std::vector<StoryPack>& packs) {
  for (const StoryPack& pack : packs) {
    if (platform::files::isFolder(storyPackFolder(pack)))
      AM::validateAssetStatusOnAppStart({pack.archive}, packDir(pack));
  }
}

StoryData loadStoryPackData(const StoryPack& pack) {
  if (!isStoryPackReady(pack)) return {};
  const std::string file =
      platform::files::join(storyPackFolder(pack), platform::ModuleRegistry::fileNameOf(pack.book.data));
  // The check has read this module already; reading it again gives the caller a structure of its
  // own. A file that can't be read or decoded gives an empty story.
  const auto text = platform::files::readText(file);
  const auto module = text ? platform::json::decode(*text) : std::nullopt;
  return module ? readStoryData(*module, pack.book.data) : StoryData{};
}

}  // namespace app
