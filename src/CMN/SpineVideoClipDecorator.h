#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CMN/SoundChannel.h"
#include "CMN/SpriteSheet.h"
#include "platform/audio/Audio.h"
#include "platform/core/Runtime.h"
#include "platform/display/Group.h"
#include "platform/motion/Timer.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/system/FilePlace.h"
#include "platform/system/FileSystem.h"

namespace CMN {

struct SpineVideoClipAnimation {
  std::string name;
  bool loop = false;
  std::string audio;  // played when this animation starts, unless the clip has an audioFile
};

struct SpineVideoClipOptions {
  platform::Directory assetDir = platform::Directory::resource;
  // Set: every file and sprite sheet of the clip lies in this folder below assetDir, as a downloaded
  // story's do; spriteSheetsDirs then does not apply.
  std::string assetFolder;
  double scale = 1;
  std::string jsonFile;  // a name ending in ".zip" is an archive holding the file
  // Present: pictures come from subList, "[BG]" files and these modules. Absent: from files named
  // after the attachments under spineAssetDir.
  std::optional<std::vector<std::string>> spriteSheets;
  std::optional<std::vector<int>> spriteSheetsDirs;  // 2: that sheet's image is among the documents
  std::vector<SpineVideoClipAnimation> animations;
  std::optional<std::string> audioFile;  // one sound for the whole clip
  std::string spineAssetDir;
  std::map<std::string, std::shared_ptr<platform::DisplayObject>> subList;
};

struct SpineVideoClipPlayOptions {
  std::function<void()> onComplete;
};

// A skeletal clip that plays a list of animations in order with an optional sound, its pictures
// drawn from sprite-sheet modules, and calls back when the last animation ends. The group's
// position is the skeleton's origin.
class SpineVideoClipDecorator : public platform::Group {
 public:
  // Always true. A clip whose archive never yields its file never starts; one whose file is missing,
  // unreadable or lacks an animation of the list logs an error and ends as soon as it is played.
  bool decorate(SpineVideoClipOptions options);

  // Starts the clip from its first animation once its file is loaded. With options, their
  // onComplete replaces the callback (none clears it); without, the callback stays.
  void play();
  void play(SpineVideoClipPlayOptions options);
  // Freezes the pictures where they are; a sound goes on.
  void stop();
  // None until the file is loaded.
  std::shared_ptr<platform::skeleton::Skeleton> getSkeleton() const { return skeleton_; }
  void clean() override;

 private:
  platform::FilePlace place() const { return {options_.assetDir, options_.assetFolder}; }
  // Where the clip's sheet modules are read and dropped.
  platform::FilePlace sheetPlace() const;
  void loadSheets();
  std::string cachedPath(const std::string& inner) const;
  void readSkeletonFile();
  void unzipJSONFile(const std::string& archive, const std::string& inner);
  void moveUnzippedFile(const std::string& archive, const std::string& inner,
                        const std::vector<std::string>& written);
  void startUnpackPoll(const std::string& inner);
  void buildClip(const std::string& path);
  void fail(const std::string& why);
  std::optional<std::string> missingAnimation(const platform::skeleton::SkeletonData& data) const;
  std::shared_ptr<platform::DisplayObject> pictureFor(const std::string& attachmentName);
  std::shared_ptr<platform::DisplayObject> sheetPicture(const std::string& key);
  std::shared_ptr<platform::DisplayObject> filePicture(const std::string& key);

  void requestPlay(std::optional<SpineVideoClipPlayOptions> options);
  void startPlaying(const std::optional<SpineVideoClipPlayOptions>& options);
  void endUnplayed(const std::optional<SpineVideoClipPlayOptions>& options);
  void onFrame(const platform::EnterFrameEvent& event);
  void advance(double seconds);
  void onAnimationStart(const platform::skeleton::Notice& notice);
  void onAnimationEnd(const platform::skeleton::Notice& notice);

  void disposeSound();
  void removeFrameHandler();
  void dropClip();

  SpineVideoClipOptions options_;
  std::vector<SpriteSheet> sheets_;
  bool sheetRejected_ = false;  // a sheet of the clip could not be loaded
  std::shared_ptr<const platform::skeleton::SkeletonData> skeletonData_;
  std::shared_ptr<platform::skeleton::Skeleton> skeleton_;
  std::shared_ptr<platform::skeleton::AnimationState> state_;
  bool loaded_ = false;
  bool failed_ = false;

  std::function<void()> onComplete_;
  int startedCount_ = 0;
  bool playing_ = false;
  double previousTime_ = 0;
  bool firstFrame_ = true;
  int frameHandler_ = 0;

  platform::SoundHandle sound_;
  SoundChannel soundChannel_;
  bool soundStarted_ = false;

  platform::TimerHandle startPoll_, startDelay_, unpackPoll_;
};

}  // namespace CMN
