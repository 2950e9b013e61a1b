// The app's entry point. Until the story scenes exist it plays a small demo scene on the virtual
// clock and prints what happened.
#include <cstdio>
#include <string>

#include "platform/core/Log.h"
#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"
#include "platform/headless/HeadlessRuntime.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"
#include "platform/scene/SceneManager.h"

namespace {

class DemoScene : public platform::Scene {
 public:
  void create(const platform::SceneEvent&) override {
    ball_ = platform::newRect(40, 160, 30, 30);
    ball_->setFillColor(1, 0.6, 0.1);
    view()->insert(ball_);
    platform::logLine("demo: created a ball at (40, 160)");
  }
  void show(const platform::SceneEvent& event) override {
    if (event.phase != "did") return;
    platform::transition::to(ball_, {.x = 440.0, .time = 1000, .transition = platform::easing::inOutQuad,
                                     .onComplete = [this] { logBall("arrived"); }});
    platform::timer::performWithDelay(500, [this] { logBall("half way"); });
  }

 private:
  void logBall(const char* what) {
    platform::logLine("demo: " + std::string(what) + " at x=" + std::to_string(static_cast<int>(ball_->x)) +
                      " after " + std::to_string(static_cast<int>(platform::Runtime::current().now())) + " ms");
  }
  std::shared_ptr<platform::Rect> ball_;
};

}  // namespace

int main() {
  platform::HeadlessRuntime runtime;
  runtime.scenes().registerScene("DemoScene", [] { return std::make_unique<DemoScene>(); });
  runtime.start([] { platform::composer::gotoScene("DemoScene"); });
  runtime.advance(1500);
  platform::logLine("demo: done after " + std::to_string(runtime.frameCount()) + " frames");
  return 0;
}
