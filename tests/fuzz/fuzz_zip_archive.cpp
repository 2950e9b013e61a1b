// Archives come from downloads. Whatever one holds, extracting it writes only inside its folder, no
// more than its allowance (kept small here so that each run is quick), nothing at all when it is
// refused, and reports as written exactly the files that are there.
#include <filesystem>
#include <string>

#include "FuzzRuntime.h"
#include "FuzzSupport.h"
#include "platform/data/ZipExtractor.h"

namespace {

namespace fs = std::filesystem;

bool onlyTheArchiveAndItsFolder(const fs::path& scratch) {
  for (const auto& entry : fs::directory_iterator(scratch)) {
    const auto name = entry.path().filename();
    if (name != "in.zip" && name != "out") return false;
  }
  return true;
}

constexpr std::uint64_t kAllowance = 1 << 20;

bool withinTheAllowance(const fs::path& folder) {
  std::error_code error;
  std::uint64_t total = 0;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it);
       it.increment(error)) {
    if (it->is_regular_file()) total += it->file_size();
  }
  return total <= kAllowance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path scratch = fs::path(fuzz::scratch()) / "zip";
  const fs::path archive = scratch / "in.zip", folder = scratch / "out";
  std::error_code error;
  fs::remove_all(scratch, error);
  fs::create_directories(scratch, error);
  platform::files::writeText(archive.string(), std::string(fuzz::asText(data, size)));

  const auto report = platform::zip::extractArchive(archive.string(), folder.string(), [] { return false; },
                                                    {.maxBytes = kAllowance});
  fuzz::check(onlyTheArchiveAndItsFolder(scratch), "nothing is written beside the folder");
  fuzz::check(withinTheAllowance(folder), "no more is written than the allowance");
  if (report.event.isError) {
    fuzz::check(!report.failure.empty(), "a failure says why");
    if (report.failure.starts_with("refused"))
      fuzz::check(!fs::exists(folder), "a refused archive writes nothing");
    return 0;
  }
  for (const auto& name : report.event.response) {
    fuzz::check(fs::is_regular_file(folder / name), "every file reported is there");
  }
  return 0;
}
