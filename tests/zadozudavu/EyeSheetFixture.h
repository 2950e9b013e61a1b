#pragma once

namespace zadozudavu::test {

// The letter eye's sprite-sheet module: the eye, its blink and its pupil on a sheet of 32 x 32.
inline constexpr int kEyeSheetSize = 32;
inline constexpr const char* kEyeSheetJson = R"({
  "sheet": {"frames": [{"x": 2, "y": 2, "width": 17, "height": 17},
                       {"x": 11, "y": 21, "width": 16, "height": 6},
                       {"x": 2, "y": 21, "width": 7, "height": 7}],
            "sheetContentWidth": 32, "sheetContentHeight": 32},
  "frameIndex": {"eye": 1, "eye_blink": 2, "eye_pupil": 3}})";

}  // namespace zadozudavu::test
