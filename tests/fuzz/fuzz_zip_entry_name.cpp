// Entry names come from downloaded archives; an accepted one must stay inside the folder it is
// extracted into, whatever the name holds.
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "platform/data/Zip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name = fuzz::asText(data, size);
  if (!platform::zip::isSafeEntryName(name)) return 0;
  const std::filesystem::path base = "/target";
  const auto inside = (base / std::string(name)).lexically_normal().lexically_relative(base);
  fuzz::check(!inside.empty() && *inside.begin() != "..", "an accepted entry stays inside the target folder");
  fuzz::check(name.find('\\') == std::string_view::npos, "an accepted entry holds no backslash");
  return 0;
}
