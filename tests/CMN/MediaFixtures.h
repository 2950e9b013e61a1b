#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cmn::testing {

// A sprite-sheet module of frames laid side by side in one row, each named with its size, on a
// sheet of the given content size.
struct FrameSpec {
  std::string name;
  int width, height;
};
inline std::string sheetModuleJson(const std::vector<FrameSpec>& frames, int sheetWidth, int sheetHeight) {
  std::string list, index;
  int x = 0, number = 0;
  for (const auto& f : frames) {
    if (number++) {
      list += ",";
      index += ",";
    }
    list += R"({"x":)" + std::to_string(x) + R"(,"y":0,"width":)" + std::to_string(f.width) +
            R"(,"height":)" + std::to_string(f.height) + "}";
    index += "\"" + f.name + "\":" + std::to_string(number);
    x += f.width;
  }
  return R"({"sheet":{"frames":[)" + list + R"(],"sheetContentWidth":)" + std::to_string(sheetWidth) +
         R"(,"sheetContentHeight":)" + std::to_string(sheetHeight) + R"(},"frameIndex":{)" + index + "}}";
}

}  // namespace cmn::testing
