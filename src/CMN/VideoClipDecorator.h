#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "CMN/SoundChannel.h"
#include "platform/audio/Audio.h"
#include "platform/display/Group.h"
#include "platform/display/Sprite.h"
#include "platform/motion/Easing.h"
#include "platform/motion/Transition.h"
#include "platform/system/FileSystem.h"

namespace CMN {

struct PlayClipOptions {
  std::optional<double> timeScale;  // kept within 0.05 to 20
  // Reasons: "stopped" (ended, stopped or faded out) and "badID".
  std::function<void(const std::string& clipID, const std::string& reason)> onComplete;
  std::function<void(const platform::SpriteEvent&)> onSpriteEvent;
};

struct ClipFadeOptions {
  double time = 500;
  platform::Easing transitionType = platform::easing::linear;
};

// A player of short frame-by-frame clips read from a clip data file: one sprite holding a sequence
// per clip, each with an optional sound, an offset and a loop rule, on sheets of the sprite loader.
class VideoClipDecorator : public platform::Group {
 public:
  // False, with an error line, when the file or one of its sheets cannot be read.
  bool decorate(const std::string& clipDataFile, std::optional<platform::Directory> directory = std::nullopt);
  void playClip(const std::string& clipID, PlayClipOptions options = {});
  void stopClip();
  // Stops at the start of the clip (default: the current one) without calling back.
  void resetClip(const std::optional<std::string>& clipID = std::nullopt);
  void fadeOut(const ClipFadeOptions& options = {});
  void pauseClip();
  void resumeClip();
  void setCurrFrame(int frame);
  void setVolume(double volume);
  bool isPlaying() const;
  std::optional<std::string> getCurrClipID() const { return current_; }
  const std::shared_ptr<platform::Sprite>& getSpriteInstance() const { return sprite_; }
  void clean() override;

 private:
  struct Clip {
    std::optional<std::string> audioFile;
    double xShift = 0, yShift = 0;
    int loopParam = 1;
  };

  bool addClip(const nlohmann::json& record, int index, std::vector<platform::SpriteSequence>& sequences);
  void switchSound(const Clip& next);
  void playSound(const Clip& clip);
  void stopSound();
  void onSpriteEvent(const platform::SpriteEvent& event);
  void finish();

  std::string file_;
  std::optional<platform::Directory> directory_;
  std::map<std::string, Clip> clips_;
  std::shared_ptr<platform::Sprite> sprite_;
  int spriteListener_ = 0;
  std::optional<std::string> current_;
  PlayClipOptions callbacks_;
  platform::SoundHandle sound_;
  std::optional<std::string> soundFile_;
  int soundLoopParam_ = 1;
  SoundChannel channel_;
  platform::TransitionHandle fade_;
  bool lastSheetIsHighRes_ = false;
};

}  // namespace CMN
