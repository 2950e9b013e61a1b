#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Runtime.h"

namespace platform::sdl {

class SdlRenderer;

struct FrameRendererOptions {
  // True when the picture must be drawn again although nothing in it changed: a window that was
  // uncovered or resized.
  std::function<bool()> takeRedraw;
  // Runs after each drawn frame, just before it is shown.
  std::function<void()> afterDraw;
  // False for a canvas nobody looks at: only its screenshots are drawn.
  bool drawEachFrame = true;
};

// The drawing step of the runtime's loop, on an SDL renderer; it is the runtime's renderer for as
// long as it lives. A frame that would show the same picture as the one on the screen is not drawn
// (drawing a still picture again would cost most of a core on software GL for nothing), and once a
// scene change has finished, the pictures only the old scene showed are freed.
class FrameRenderer : public Renderer {
 public:
  FrameRenderer(Runtime& runtime, SdlRenderer& renderer, FrameRendererOptions options = {});
  ~FrameRenderer() override;
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  void drawFrame(Stage& stage) override;
  bool saveScreenshot(Stage& stage, const std::string& path) override;

 private:
  void releaseAfterSceneChange(const Stage& stage);

  Runtime& runtime_;
  SdlRenderer& renderer_;
  FrameRendererOptions options_;
  std::string scene_;
  std::uint64_t shown_ = 0;  // the digest of the picture on the screen
};

}  // namespace platform::sdl
