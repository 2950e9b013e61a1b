#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CMN/KPUtil/Files.h"
#include "CMN/SpriteSheet.h"
#include "platform/display/Group.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonBounds.h"
#include "platform/skeleton/SkeletonJson.h"

namespace CMN {

// Data that several characters share: the sheet and either ready skeleton data or a reader.
struct SpineData {
  SpriteSheet sheetInfo;
  std::shared_ptr<const platform::skeleton::SkeletonData> skeletonData;
  std::optional<platform::skeleton::SkeletonJson> spineJson;
};

struct SpineCharacterOptions {
  std::optional<std::string> jsonFile;  // required unless spineData carries skeleton data
  platform::Directory assetDir = platform::Directory::resource;
  std::optional<KPUtil::FileDir> jsonDir;  // default: kAndroidExternalFilesDir, else the caches
  double scale = 0.25;
  std::optional<std::string> skinName;
  bool boundsOn = false;  // needed by containsPoint
  std::shared_ptr<const SpineData> spineData;
};

using SpineNoticeFxn = std::function<void(const platform::skeleton::Notice&)>;

struct SpinePlayOptions {
  int track = 0;
  bool loop = false;
  std::optional<double> delay;  // seconds; present (even 0): queued behind the track's last animation
  SpineNoticeFxn onStart, onComplete, onEnd, onEvent;
};

// A live skeletal character: a skeleton file posed into the group with pictures from one sheet,
// running from its decoration and driven by playing named animations on tracks.
class SpineCharacterDecorator : public platform::Group {
 public:
  // True; without skeleton data (no file, or one that cannot be read) the group stays empty.
  bool decorate(const std::string& sheetModuleName, SpineCharacterOptions options = {});
  // The four callbacks belong to the whole state: every play replaces them all.
  void play(const std::string& animation, SpinePlayOptions options = {});
  std::shared_ptr<const platform::skeleton::TrackEntry> getCurrent(int track = 0) const;
  std::optional<std::string> getCurrentAnimation(int track = 0) const;
  // -1 clears every track.
  void clearTrack(int track = 0);
  void pause() { isPaused = true; }
  void resume() { isPaused = false; }
  void stopEnterFrame();
  void startEnterFrame();
  // Tints the named slots, or the whole skeleton when none are named.
  void setFillColor(double red, double green, double blue, double alpha = 1,
                    const std::vector<std::string>& slotNames = {});
  // Whether the content point lies inside one of the skeleton's bounding boxes; needs boundsOn.
  bool containsPoint(double contentX, double contentY) const;
  platform::skeleton::Skeleton* getSkeleton() const { return skeleton_.get(); }
  void clean() override;

  bool isPaused = false;

 private:
  bool loadData(const std::string& sheetModuleName);
  std::shared_ptr<platform::DisplayObject> pictureFor(const std::string& attachmentName) const;
  void onFrame(double timeMs);

  SpineCharacterOptions options_;
  std::optional<SpriteSheet> sheet_;
  std::string loadedModule_;  // the sheet module this character loaded itself, to unload
  std::shared_ptr<const platform::skeleton::SkeletonData> skeletonData_;
  std::shared_ptr<platform::skeleton::Skeleton> skeleton_;
  std::shared_ptr<platform::skeleton::AnimationState> state_;
  std::unique_ptr<platform::skeleton::SkeletonBounds> bounds_;
  int frameListener_ = 0;
  std::optional<double> previousTime_;
};

}  // namespace CMN
