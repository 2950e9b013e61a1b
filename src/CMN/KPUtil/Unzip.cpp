/*
 * Unpacks an archive in the background and calls back once its folder is in the caches folder. The
 * extraction writes to a staging folder, and extractionDone renames the result into place, so the
 * folder's existence alone means it is complete. A repeating poll watches for that folder, and a
 * finished extraction also polls at once; whichever comes first takes the entry out of the pending
 * map and runs the callback. Each entry carries a call number, because an extraction outlives a
 * cancel and may finish while a newer call for the same archive is waiting.
 */
#include "CMN/KPUtil/Unzip.h"

#include <filesystem>
#include <map>
#include <vector>

#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/data/Zip.h"
#include "platform/motion/Timer.h"

namespace CMN::KPUtil {
namespace {

constexpr double kPollMs = 200;
constexpr double kShortDelayMs = 10;

// An archive being unpacked whose callback is still wanted; cancelling forgets the entry.
struct PendingUnzip {
  std::uint64_t call = 0;  // tells a later call for the same archive from this one
  platform::TimerHandle pollTimer;
  std::function<void()> callback;
};

struct UnzipState {
  // Keyed by the file name as passed, without its directory, so the same name in two directories
  // counts as one archive.
  std::map<std::string, PendingUnzip> pending;
  std::vector<platform::TimerHandle> shortDelays;
  std::uint64_t calls = 0;
};

// One per run of the app; a runtime is one run.
UnzipState& state() {
  static platform::RuntimeLocal<UnzipState> local(
      [](platform::Runtime&) { return std::make_unique<UnzipState>(); });
  return local.get();
}

platform::Runtime& runtime() {
  return platform::Runtime::current();
}

std::string elapsed() {
  return numberText(runtime().now());
}

// The folder an archive unpacks into: its file name without the last four characters.
std::string folderNameOf(const std::string& fileName) {
  const std::string base = std::filesystem::path(fileName).filename().string();
  // "packs/pets.zip" gives "pets". A name of four characters or fewer gives an empty folder name,
  // which folderExists and unzipFile treat as nothing to unpack.
  return base.size() > 4 ? base.substr(0, base.size() - 4) : "";
}

std::string cachesPath(const std::string& name) {
  return platform::files::join(runtime().files().root(platform::Directory::caches), name);
}

bool folderExists(const std::string& folderName) {
  // Without the empty check, the path could name the caches folder itself and pass for an unpacked
  // archive.
  return !folderName.empty() && platform::files::isFolder(cachesPath(folderName));
}

// Beside the caches folder, so that moving the finished folder in is one rename.
std::string stagingFolder(const std::string& folderName, std::uint64_t call) {
  // Call 3 for "pets.zip" stages in "<caches>.unzip/pets-3", so two extractions of one archive in
  // a run do not mix their files.
  return runtime().files().root(platform::Directory::caches) + ".unzip/" + folderName + "-" +
         std::to_string(call);
}

void poll(const std::string& fileName, std::uint64_t call);

void dropPending(const std::string& fileName, std::uint64_t call) {
  auto& pending = state().pending;
  const auto it = pending.find(fileName);
  // After a cancel and a new call, the entry under this name belongs to the new call; the old
  // extraction's failure must not remove it.
  if (it == pending.end() || it->second.call != call) return;
  platform::timer::cancel(it->second.pollTimer);
  pending.erase(it);
}

// Moves the archive's one top-level folder into the caches folder; the reason when it cannot.
std::string moveIntoCaches(const std::string& staging, const std::string& folderName) {
  // The listing must equal exactly this one name: a second entry at the top, even a stray file,
  // refuses the archive.
  if (platform::files::list(staging) != std::vector<std::string>{folderName} ||
      !platform::files::isFolder(platform::files::join(staging, folderName)))
    return "the archive does not hold the one folder " + folderName;
  // The folder was absent when unzipFile looked, but an earlier, cancelled call may have moved it
  // in since.
  if (platform::files::exists(cachesPath(folderName))) return cachesPath(folderName) + " appeared meanwhile";
  std::error_code error;
  // The rename needs its target's parent folder to exist.
  platform::files::makeFolders(runtime().files().root(platform::Directory::caches));
  std::filesystem::rename(platform::files::join(staging, folderName), cachesPath(folderName), error);
  return error ? "cannot move the folder into the caches folder: " + error.message() : "";
}

void extractionDone(const std::string& fileName, std::uint64_t call, const std::string& staging,
                    const platform::zip::ZipEvent& event) {
  const std::string problem =
      event.isError ? "extraction failed" : moveIntoCaches(staging, folderNameOf(fileName));
  // Removed on success and failure alike, and before the callback can run; after a successful move
  // only the emptied staging folder is left.
  platform::files::remove(staging);
  if (problem.empty()) {
    logDebug("kpUtil.unzipFile() : " + fileName + " - callback end time: " + elapsed());
    // The folder is complete now: no need to wait for the next tick of the poll.
    poll(fileName, call);
    return;
  }
  logError("kpUtil.unzipFile() ERROR : " + fileName);
  logDebug("kpUtil.unzipFile() " + fileName + ": " + problem);
  dropPending(fileName, call);
}

void startExtraction(const std::string& fileName, platform::Directory dir, std::uint64_t call) {
  logDebug("kpUtil.unzipFile() : " + fileName + " - start time: " + elapsed());
  const std::string staging = stagingFolder(folderNameOf(fileName), call);
  // Call numbers start again with each runtime, so a run that was cut short may have left a folder
  // of this very name.
  platform::files::remove(staging);
  platform::zip::uncompress({.zipFile = fileName,
                             .zipBaseDir = dir,
                             .listener =
                                 [fileName, call, staging](const platform::zip::ZipEvent& event) {
                                   extractionDone(fileName, call, staging, event);
                                 },
                             .dstFolder = staging});
}

void poll(const std::string& fileName, std::uint64_t call) {
  if (!folderExists(folderNameOf(fileName))) return;
  logDebug("kpUtil.unzipFile() : " + fileName + " - manual poll end time: " + elapsed());
  auto& pending = state().pending;
  const auto it = pending.find(fileName);
  // The entry is gone when the callback was cancelled or has already run, and has another number
  // when a newer call took its place.
  if (it == pending.end() || it->second.call != call) return;
  platform::timer::cancel(it->second.pollTimer);
  // The callback is moved out and the entry erased before it runs, so it may itself call unzipFile
  // or cancelUnzipCallback without disturbing an entry still in use here.
  const auto callback = std::move(it->second.callback);
  pending.erase(it);
  if (callback) callback();
}

// Each call keeps a timer of its own, so that a later call neither replaces it nor escapes a cancel.
void callBackSoon(std::function<void()> callback) {
  auto& delays = state().shortDelays;
  // The lambda needs the handle that performWithDelay returns only after the lambda is built, so
  // both share this slot and it is filled afterwards.
  auto handle = std::make_shared<platform::TimerHandle>();
  *handle = platform::timer::performWithDelay(kShortDelayMs, [handle, callback = std::move(callback)] {
    // A timer that has fired leaves the list, so the list holds only delays still to come.
    std::erase(state().shortDelays, *handle);
    if (callback) callback();
  });
  delays.push_back(*handle);
}

}  // namespace

void unzipFile(const std::string& fileName, platform::Directory dir, std::function<void()> callback) {
  UnzipState& s = state();
  if (s.pending.count(fileName)) {
    logDebug("kpUtil.unzipFile(): already in the process of unzipping " + fileName);
    return;
  }
  if (folderExists(folderNameOf(fileName))) {
    logDebug("kpUtil.unzipFile(): " + fileName + " already exists in the Caches Directory.");
    // Even with nothing to unpack, the callback comes from a timer and not from inside this call,
    // so the caller can finish its own setup first.
    callBackSoon(std::move(callback));
    return;
  }
  const std::uint64_t call = ++s.calls;
  const auto archive = runtime().files().pathForFile(fileName, dir);
  if (archive && platform::files::exists(*archive) && !folderNameOf(fileName).empty()) {
    startExtraction(fileName, dir, call);
  } else {
    logDebug("kpUtil.unzipFile() " + fileName + " does not exist!!");
  }
  PendingUnzip& entry = s.pending[fileName];
  entry.call = call;
  entry.callback = std::move(callback);
  entry.pollTimer = platform::timer::performWithDelay(
      kPollMs, [fileName, call] { poll(fileName, call); }, 0);
}

void cancelUnzipCallback() {
  UnzipState& s = state();
  for (const auto handle : s.shortDelays) platform::timer::cancel(handle);
  // The call counter is not reset: an extraction still running must not match an entry made later.
  // Its folder still lands in the caches folder, where a later unzipFile finds it.
  s.shortDelays.clear();
  for (auto& [name, entry] : s.pending) platform::timer::cancel(entry.pollTimer);
  s.pending.clear();
}

}  // namespace CMN::KPUtil
