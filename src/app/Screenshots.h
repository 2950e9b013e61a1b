#pragma once
#include <string>

namespace platform {
class Runtime;
class Renderer;
}  // namespace platform

namespace app {

// Writes a PNG of the screen into a folder whenever a scene change has finished, and on request:
// "001-StorySelectorScene.png", "002-WordSelectionScene.png", ... "NNN-end.png".
class Screenshots {
 public:
  Screenshots(platform::Runtime& runtime, platform::Renderer& renderer, std::string folder);
  ~Screenshots();
  Screenshots(const Screenshots&) = delete;
  Screenshots& operator=(const Screenshots&) = delete;

  void take(const std::string& label);

 private:
  platform::Runtime& runtime_;
  platform::Renderer& renderer_;
  std::string folder_;
  std::string lastScene_;
  int count_ = 0;
  int frameListener_ = 0;
};

}  // namespace app
