#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CMN/PanelScrollViewDecorator.h"
#include "CMN/SoundChannel.h"
#include "CMN/SpriteSheet.h"
#include "app/BookPanel.h"
#include "app/ParentsCorner.h"
#include "app/StoryPack.h"
#include "app/StoryParams.h"
#include "platform/audio/Audio.h"
#include "platform/motion/Timer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

// The opening scene and the app's home: the shelf of story books in a paged scroller under the
// title, with the opening music and the spoken title. Tapping a book flies three ghosts out of it
// and then opens the story in "WordSelectionScene" at its first scene. Every visit builds the scene
// afresh: it removes the story scene when it shows and itself once it is hidden.
class StorySelectorScene : public platform::Scene {
 public:
  static constexpr const char* kName = "StorySelectorScene";
  static void registerScene(platform::SceneManager& scenes);

  static constexpr double kPanelWidth = 140, kPanelHeight = 190;
  static constexpr double kShelfAboveBottom = 30;
  static constexpr double kMusicVolumeUnderVoice = 0.25;
  static constexpr double kMusicFadeBackMs = 200;
  static constexpr double kGhostFlightMs = 750;
  static constexpr double kSecondGhostMs = 300, kLastGhostMs = 600;
  static constexpr double kStoryFadeMs = 500;
  // The badge of a pack's book: still to be fetched, the last try found no network, or it failed.
  static constexpr const char* kDownloadBadge = "\u2193";
  static constexpr const char* kOfflineBadge = "offline";
  static constexpr const char* kFailedBadge = "!";

  // The interface sheet is made here, before create.
  StorySelectorScene();
  ~StorySelectorScene() override;

  void create(const platform::SceneEvent& event) override;
  void show(const platform::SceneEvent& event) override;
  void hide(const platform::SceneEvent& event) override;
  void destroy(const platform::SceneEvent& event) override;

  // For tests and tools that look at the shelf.
  const std::vector<std::shared_ptr<app::BookPanel>>& bookPanels() const { return books_; }
  const std::shared_ptr<CMN::PanelScrollViewDecorator>& scroller() const { return scroller_; }
  bool isOpeningStory() const { return openingStory_; }
  const app::ParentsCorner& parentsCorner() const { return parentsCorner_; }

 private:
  // A sound of the scene and the channel of its latest play, -1 while it is not playing.
  struct Sound {
    platform::SoundHandle handle;
    CMN::SoundChannel channel;
  };

  void loadSounds();
  void freeSounds();
  void makeBackground();
  void makeTitle();
  void makeShelf();
  void startAudio();
  void playSound(Sound& sound, int loops, std::function<void(const platform::AudioCompletion&)> onEnded = {});
  void onVoiceEnded(const platform::AudioCompletion& done);
  void stopAudio();

  using StoryLoader = std::function<app::StoryParams()>;
  void onBookTap(app::BookPanel& panel, const StoryLoader& open);
  void onPackTap(app::BookPanel& panel, const app::StoryPack& pack);
  void onPackProgress(app::BookPanel& panel, const std::string& status, std::optional<double> pct,
                      const StoryLoader& open);
  // A ghost grows out of the book towards x; followUp runs when it has arrived and gone.
  void flyGhost(double x, double scale, const std::function<void()>& followUp = {});
  void landGhost(const std::shared_ptr<platform::DisplayObject>& ghost,
                 const std::function<void()>& followUp);
  void openStory(const StoryLoader& open);
  void cancelTimers();
  void removeFlyingGhosts();

  // The parents' corner over the shelf (its button behind the parental gate and the marketing
  // message) is built at the end of create, asked for its news once the audio has started, and
  // cleaned first in destroy.
  void buildParentsCorner() { parentsCorner_.build(view()); }
  void showParentsCornerNews() { parentsCorner_.showNews(); }
  void cleanParentsCorner() { parentsCorner_.clean(); }

  std::optional<CMN::SpriteSheet> interfaceSheet_;
  std::shared_ptr<CMN::PanelList> panels_;
  std::vector<std::shared_ptr<app::BookPanel>> books_;
  std::shared_ptr<CMN::PanelScrollViewDecorator> scroller_;
  std::vector<platform::TimerHandle> timers_;
  std::vector<std::shared_ptr<platform::DisplayObject>> flyingGhosts_;
  Sound music_, selectionEffect_, titleVoice_;
  app::ParentsCorner parentsCorner_;
  bool openingStory_ = false;
};
