/*
 * Draws a frame only when its digest differs from the last one shown or a redraw is asked for.
 */
#include "platform/sdl/FrameRenderer.h"

#include <utility>

#include "platform/scene/SceneManager.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform::sdl {

FrameRenderer::FrameRenderer(Runtime& runtime, SdlRenderer& renderer, FrameRendererOptions options)
    : runtime_(runtime),
      renderer_(renderer),
      options_(std::move(options)),
      scene_(runtime.scenes().currentSceneName()) {
  runtime_.setRenderer(this);
}

FrameRenderer::~FrameRenderer() {
  // A renderer registered since then stays in place.
  if (runtime_.renderer() == this) runtime_.setRenderer(nullptr);
}

void FrameRenderer::drawFrame(Stage& stage) {
  // Comes before the digest: freeing textures raises the generation number mixed into it, so this
  // frame is then drawn again.
  releaseAfterSceneChange(stage);
  if (!options_.drawEachFrame) return;
  const std::uint64_t digest = renderer_.frameDigest(stage);
  const bool redraw = options_.takeRedraw && options_.takeRedraw();
  if (!redraw && digest == shown_) return;
  // Until this frame is shown: should drawing fail, the next frame tries again.
  shown_ = 0;
  renderer_.draw(stage);
  if (options_.afterDraw) options_.afterDraw();
  renderer_.present();
  shown_ = digest;
}

bool FrameRenderer::saveScreenshot(Stage& stage, const std::string& path) {
  // Drawn afresh and never presented, so it works with drawEachFrame off and leaves shown_ alone.
  renderer_.draw(stage);
  return renderer_.saveScreenshot(path);
}

void FrameRenderer::releaseAfterSceneChange(const Stage& stage) {
  const auto& scenes = runtime_.scenes();
  // scene_ keeps the old name while the change runs, so textures are released once, after it ends.
  if (scenes.isChanging() || scenes.currentSceneName() == scene_) return;
  scene_ = scenes.currentSceneName();
  renderer_.releaseUnusedTextures(stage);
}

}  // namespace platform::sdl
