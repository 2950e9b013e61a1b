/*
 * Runs extractions on a background worker and hands each result to the loop of the runtime that
 * asked. uncompress resolves the paths on the calling thread, starts listening and then queues the
 * job. Job and loop share a channel: the report goes one way, the news that nobody waits any more
 * goes the other.
 */
#include "platform/data/Zip.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/async/LoopChannel.h"
#include "platform/async/WorkerQueue.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/data/ZipExtractor.h"

namespace platform::zip {
namespace {

// One queue for the whole process, so waitUntilIdle waits for the extractions of every runtime.
WorkerQueue& zipWorker() {
  static WorkerQueue worker;
  return worker;
}

// An exception becomes a failed report, so the listener still gets its error event.
ZipReport extractGuarded(const std::string& zipPath, const std::string& dstFolder,
                         const LoopChannel<ZipReport>& channel) {
  try {
    return extractArchive(zipPath, dstFolder, [&] { return channel.abandoned(); });
  } catch (const std::exception& e) {
    return {{.isError = true, .response = {}}, e.what()};
  }
}

}  // namespace

void uncompress(UncompressOptions options) {
  auto& runtime = Runtime::current();
  // A name that is not found becomes an empty path, which extractArchive reports as an archive it
  // cannot open.
  const std::string zipPath = runtime.files().pathForFile(options.zipFile, options.zipBaseDir).value_or("");
  // The resource folder is part of the app and never written.
  const std::string dstFolder = !options.dstFolder.empty() ? options.dstFolder
                                : options.dstBaseDir == Directory::resource
                                    ? ""
                                    : runtime.files().root(options.dstBaseDir);
  auto channel = std::make_shared<LoopChannel<ZipReport>>();
  auto deliver = [name = options.zipFile, listener = std::move(options.listener)](const ZipReport& report) {
    if (report.event.isError) logLine("zip: " + name + ": " + report.failure);
    if (listener) listener(report.event);
  };
  // Listening starts before the job is queued, so even a quick result finds its receiver.
  listenOnLoop<ZipReport>(runtime, channel, std::move(deliver));
  zipWorker().run([zipPath, dstFolder, channel] {
    // The job may have waited behind others, and its runtime may have lost interest meanwhile.
    if (channel->abandoned()) return;
    channel->send(extractGuarded(zipPath, dstFolder, *channel), true);
  });
}

bool waitUntilIdle(std::chrono::milliseconds limit) {
  return zipWorker().waitUntilIdle(limit);
}

bool isSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  // A drive letter or a backslash would turn into a path of its own on some systems.
  if (name.size() >= 2 && name[1] == ':') return false;
  // Unsigned, so the bytes of UTF-8 names, 0x80 and up, do not compare as negative and count as
  // control characters.
  for (const unsigned char c : name) {
    if (c < 0x20 || c == '\\') return false;
  }
  std::size_t start = 0;
  // Only a whole part equal to ".." is refused: "a/../b" fails at its second part, "a..b/c"
  // passes.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace platform::zip
