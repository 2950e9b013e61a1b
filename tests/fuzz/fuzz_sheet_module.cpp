// Sprite-sheet modules are data files of the resource tree: read one as the registry does, then use
// it as a sheet would, without a picture file behind it.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/display/ImageSheet.h"
#include "platform/json/Json.h"

namespace {

void useSheet(const platform::SheetModule& module) {
  const platform::ImageSheet sheet({"sheet.png", {64, 32}, 2}, module.getSheet());
  fuzz::check(sheet.frameCount() == static_cast<int>(module.sheet.frames.size()), "every frame is kept");
  fuzz::check(!sheet.frame(0) && !sheet.frame(sheet.frameCount() + 1), "frames count from 1 to the last");
  for (int n = 1; n <= sheet.frameCount(); ++n) {
    const platform::SheetFrame* frame = sheet.frame(n);
    fuzz::check(frame && frame->width > 0 && frame->height > 0, "a frame has a size");
    (void)sheet.pixelRect(*frame);
  }
  for (const auto& [name, index] : module.frameIndex) {
    fuzz::check(module.getFrameIndex(name) == index && sheet.frame(index), "a named frame is a frame");
  }
  fuzz::check(!module.getFrameIndex("\x01 no such frame"), "an unknown name has no frame");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLogs();
  const auto value = platform::json::decode(fuzz::asText(data, size));
  if (!value) return 0;
  if (const auto module = platform::parseSheetModule(*value)) useSheet(*module);
  return 0;
}
