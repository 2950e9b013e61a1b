#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CMN/ButtonDecorator.h"
#include "CMN/SpineVideoClipDecorator.h"
#include "CMN/SpriteSheet.h"
#include "app/AudioTextSynchDecorator.h"
#include "app/GhostWordChoice.h"
#include "app/SceneSound.h"
#include "app/StoryData.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

// The scene in which a story is played, scene after scene: the intro, the word choice for every
// blank, the clip named after the choices with the read-along, and at the end the full video.
// Its parameters are an app::StoryParams record.
class WordSelectionScene : public platform::Scene {
 public:
  static constexpr const char* kName = "WordSelectionScene";
  // The display-object names of the scene's buttons, by which tools and tests find them.
  static constexpr const char* kHomeButton = "homeBtn";
  static constexpr const char* kNextButton = "nextBtn";
  static constexpr const char* kReplayButton = "replayBtn";
  static constexpr const char* kBackButton = "backBtn";
  static constexpr const char* kFullVideoButton = "fullVideoBtn";
  static void registerScene(platform::SceneManager& scenes);

  static constexpr double kFadeMs = 250;
  static constexpr double kFinaleDelayMs = 400;
  static constexpr double kClipScale = 0.25;

  // Entering the scene: its particle effects, interface sheet and effect sounds.
  WordSelectionScene();
  ~WordSelectionScene() override;

  void create(const platform::SceneEvent& event) override;
  void show(const platform::SceneEvent& event) override;
  void hide(const platform::SceneEvent& event) override;
  void destroy(const platform::SceneEvent& event) override;

  void showIntroAnimation();
  void showWordChoices();
  void buildStoryText();
  // Without a completion: the buttons of a finished scene and the analytics events.
  void playSceneClip(std::function<void()> onComplete = {});
  void playFullVideoScene();
  void showTheEnd();

  void onHomeBtnRelease();
  void onReplayBtnRelease();
  void onNextBtnRelease();
  void onBackBtnRelease();
  void onFullVideoBtnRelease();

  // For tests and tools that look inside a running story.
  int sceneNumber() const { return sceneNumber_; }
  int blankNumber() const { return blankNumber_; }
  const app::StoryData& sceneData() const { return sceneData_; }
  const app::GhostWordChoice* wordChoice() const { return ghostChoice_.get(); }
  const std::shared_ptr<CMN::SpineVideoClipDecorator>& clip() const { return clip_; }
  const std::shared_ptr<app::AudioTextSynchDecorator>& audioTextObj() const { return audioTextObj_; }
  const platform::particles::ParticleSystem& particles() const { return particles_; }
  platform::particles::ParticleSystem& particles() { return particles_; }

 private:
  void takeParams(const platform::SceneEvent& event);
  void addLayers();
  void makeButtons();
  std::shared_ptr<CMN::ButtonDecorator> makeButton(const char* name, const std::string& image,
                                                   const std::string& symbol,
                                                   void (WordSelectionScene::*action)());
  void makePuzzleLayer();
  void placeEffects();
  void makeWordChoice();
  void onBlankFilled();
  void installFrameHandler();
  void removeFrameHandler();
  void hideSceneButtons();
  void showButton(const std::shared_ptr<CMN::ButtonDecorator>& button, bool shown);
  void onSceneClipCompleted();
  void nextFullVideoScene();
  void replaceBackground(const std::string& file, platform::Group& layer);
  void removeBackground();
  void cleanClip();
  void cleanText();
  void makeClip(CMN::SpineVideoClipOptions options);
  // Fades the view out, runs the step while it is invisible and fades back in. A press while a
  // fade-out runs is ignored, so every step runs once.
  void fadeStep(std::function<void()> step);
  void redoScene();
  void goToNextScene();
  void startScene();
  // A title ghost's picture and its word move in step as two groups, so that the word can lie above
  // the other ghost too.
  struct TitleGhost {
    std::shared_ptr<platform::Group> body, word;
  };
  void makeTitleGhosts();
  TitleGhost makeTitleGhost(const std::string& word, bool isLeft);
  int sceneCount() const { return static_cast<int>(sceneData_.size()); }
  app::SceneRecord* sceneAt(int number);

  app::StoryData sceneData_;
  platform::FilePlace storyFiles_;
  int sceneNumber_ = 1;
  int blankNumber_ = 1;
  app::SceneRecord* currentScene_ = nullptr;

  std::shared_ptr<platform::Group> backgroundLayer_, playLayer_, finaleLayer_, buttonsLayer_, puzzleLayer_;
  std::shared_ptr<platform::Image> backgroundPicture_, scrollPicture_, puzzleBackground_;
  std::shared_ptr<CMN::SpineVideoClipDecorator> clip_;
  std::shared_ptr<app::AudioTextSynchDecorator> audioTextObj_;
  std::shared_ptr<CMN::ButtonDecorator> homeBtn_, nextBtn_, replayBtn_, backBtn_, fullVideoBtn_;

  std::optional<CMN::SpriteSheet> interfaceSheet_;
  app::SceneSound music_, cheering_, ghostTouch_, ghostEntrance_, magicSpell_;
  platform::particles::ParticleSystem particles_;
  int frameHandler_ = 0;

  std::unique_ptr<app::GhostWordChoice> ghostChoice_;
  platform::TimerHandle finaleTimer_;
  platform::TransitionHandle viewFade_;
  bool stepPending_ = false;
};
