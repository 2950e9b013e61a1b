// Tar archives come from outside; whatever one holds, untar must end, report it, and write nothing
// outside the folder it unpacks into.
#include <string>

#include "CMN/tar.h"
#include "FuzzRuntime.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLogs();
  fuzz::InputRuntime input;
  input.writeResource("input.tar", fuzz::asText(data, size));
  auto& files = input.rt.files();
  const std::string outside = files.root(platform::Directory::temporary);
  platform::files::remove(files.root(platform::Directory::caches));
  platform::files::remove(outside);
  platform::files::makeFolders(outside);
  const auto result =
      CMN::tar::untar("input.tar", platform::Directory::resource, platform::Directory::caches);
  fuzz::check(result.value.has_value(), "an archive that exists can be opened");
  fuzz::check(platform::files::list(outside).empty(), "nothing is written beside the destination");
  return 0;
}
