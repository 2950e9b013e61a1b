/*
 * Plays a story scene by scene: an intro clip, a choice of words for the blanks, then the scene's
 * own clip, and after the last scene the whole story in one run with a closing title. create takes
 * the story from the event, and currentScene_ points at the record that the clips, the text and
 * the word choice read. A filled blank calls back into onBlankFilled, which moves on to the next
 * one until the clip can start. Changes of scene go through fadeStep, which swaps the contents
 * while the view is invisible. hide stops the scene's own sounds, and destroy takes the rest
 * apart.
 */
#include "app/WordSelectionScene.h"

#include <algorithm>
#include <utility>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Log.h"
#include "app/Effects.h"
#include "app/InterfaceSheet.h"
#include "app/StoryParams.h"
#include "app/StoryScreen.h"
#include "app/StorySelectorScene.h"
#include "platform/core/Runtime.h"
#include "platform/display/PaintedObject.h"
#include "platform/display/Text.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using app::StoryScreen;

constexpr const char* kMusicFile = "audio/Music_GamePlay.mp3";
constexpr const char* kCheeringFile = "audio/SFX_KidsCheeringClapping.mp3";
constexpr const char* kGhostTouchFile = "audio/SFX_GhostTouch.mp3";
constexpr const char* kGhostEntranceFile = "audio/SFX_GhostEntrance.mp3";
constexpr const char* kMagicSpellFile = "audio/SFX_MagicSpell5.mp3";
constexpr const char* kPuzzleBackgroundFile = "images/background_puzzle_play2.jpg";

constexpr double kButtonSize = 48;
// Measured from centre to centre, so two buttons 48 wide leave a gap of 32 between them.
constexpr double kButtonSpacing = 80;

constexpr double kTextX = 20;
constexpr double kTextAboveBottom = 35;
constexpr platform::Color kTextColor{0, 0, 0, 1};
constexpr platform::Color kHighlightColor{1, 0, 0, 1};

// With H 320 and originY 0 the sparkle line lies at y 295, ten below the text at 285.
constexpr double kSparkleAboveBottom = 25;
constexpr const char* kFinaleSparkleEmitter = "E3";

constexpr double kDimming = 0.5;
constexpr double kTitleFontSize = 80;
constexpr platform::Color kTitleColor{1, 0.8902, 0.3451, 1};
constexpr platform::TextOutline kTitleOutline{.color = {0.22, 0.12, 0.02, 1}, .width = 3};
constexpr double kTitleTextBelow = 20;
constexpr double kLeftTitleTextDx = 10, kRightTitleTextDx = -5;
constexpr double kTitleOffScreen = 200;
constexpr double kTitleInset = 25;
constexpr double kTitleMoveMs = 1000;

// Takes the object off its parent but leaves the caller's pointer set. Null is skipped, so destroy
// can call it for things that were not made.
void removeObject(const std::shared_ptr<platform::DisplayObject>& object) {
  if (object) object->removeSelf();
}

template <class Decorated>
void cleanObject(std::shared_ptr<Decorated>& object) {
  // clean comes before the pointer is dropped, and the pointer ends up null, so a second call does
  // nothing.
  if (object) object->clean();
  object.reset();
}

}  // namespace

void WordSelectionScene::registerScene(platform::SceneManager& scenes) {
  scenes.registerScene(kName, [] { return std::make_unique<WordSelectionScene>(); });
}

WordSelectionScene::WordSelectionScene() {
  const StoryScreen screen = StoryScreen::current();
  // The effects have to be added before create reaches placeEffects, which asks particles_ for
  // their layers. The short sounds are loaded here as well, while the music is opened as a stream
  // in create.
  app::addEffect(particles_, app::smoke());
  app::addEffect(particles_, app::sparkle(screen.W / 2, screen.H - kSparkleAboveBottom, screen.screenWidth));
  app::addEffect(particles_, app::sparkle2(screen.W / 2, screen.H / 2));
  interfaceSheet_ = CMN::loadSpriteSheet(app::kInterfaceSheet);
  cheering_.load(kCheeringFile);
  ghostTouch_.load(kGhostTouchFile);
  ghostEntrance_.load(kGhostEntranceFile);
  magicSpell_.load(kMagicSpellFile);
}

WordSelectionScene::~WordSelectionScene() = default;

void WordSelectionScene::create(const platform::SceneEvent& event) {
  KPUtil::logDebug("WordSelectionScene.create()");
  // The order of these calls matters. takeParams fills storyFiles_ and currentScene_ for the later
  // steps, the layers must exist before anything is put into them, and ghostChoice_ must be made
  // before showWordChoices uses it.
  takeParams(event);
  music_.loadStream(kMusicFile);
  addLayers();
  makeButtons();
  makePuzzleLayer();
  makeWordChoice();
  if (currentScene_) {
    showIntroAnimation();
    showWordChoices();
  }
  installFrameHandler();
  placeEffects();
}

// Each effect lies just below the first layer whose words and pictures it must not hide: the
// sparkle line below the text band, the finale's burst below "The End", the smoke below the buttons
// and the puzzle that comes up over it.
void WordSelectionScene::placeEffects() {
  const std::pair<const char*, std::shared_ptr<platform::Group>> below[] = {
      {app::kSparkleType, playLayer_}, {app::kSparkle2Type, finaleLayer_}, {app::kSmokeType, buttonsLayer_}};
  // Inserting at a layer's own index pushes that layer up and leaves the effect right below it.
  // The index is looked up for each effect because the insertion before it may have shifted the
  // layers. From back to front the view ends up as background, sparkle, play, sparkle2, finale,
  // smoke, buttons, puzzle.
  for (const auto& [type, layer] : below) {
    if (auto effect = particles_.typeLayer(type)) view()->insert(view()->indexOf(layer.get()), effect);
  }
}

void WordSelectionScene::takeParams(const platform::SceneEvent& event) {
  // The pointer form of any_cast gives null for another type instead of throwing. An event without
  // parameters passes both branches silently and is caught by the check for an empty story.
  if (const auto* params = std::any_cast<app::StoryParams>(&event.params)) {
    sceneData_ = params->sceneData;
    sceneNumber_ = params->sceneNumber;
    storyFiles_ = params->files;
  } else if (event.params.has_value()) {
    KPUtil::logError("WordSelectionScene.create() the parameters are not a story");
  }
  if (sceneData_.empty()) {
    KPUtil::logError("WordSelectionScene.create() no story data: only the home button is shown");
    return;
  }
  // A number outside the story falls back to the first scene: 7 in a story of five scenes becomes
  // 1. The story is known to have a record by now, so the lookup that follows finds one.
  if (!sceneAt(sceneNumber_)) {
    KPUtil::logError("WordSelectionScene.create() the story has no scene " + std::to_string(sceneNumber_) +
                     ": starting at scene 1");
    sceneNumber_ = 1;
  }
  currentScene_ = sceneAt(sceneNumber_);
}

// Scene numbers start at 1 and the records at 0: with five scenes, 1 gives record 0, 5 gives
// record 4, and 0 or 6 gives null. The pointer leads into sceneData_, so no record may be added or
// removed while currentScene_ is in use.
app::SceneRecord* WordSelectionScene::sceneAt(int number) {
  return number >= 1 && number <= sceneCount() ? &sceneData_[number - 1] : nullptr;
}

void WordSelectionScene::addLayers() {
  backgroundLayer_ = platform::newGroup();
  playLayer_ = platform::newGroup();
  finaleLayer_ = platform::newGroup();
  buttonsLayer_ = platform::newGroup();
  // The order of insertion is the stacking order, back to front. makePuzzleLayer adds its layer
  // afterwards, which puts the puzzle above the buttons.
  for (const auto& layer : {backgroundLayer_, playLayer_, finaleLayer_, buttonsLayer_}) view()->insert(layer);
}

void WordSelectionScene::makeButtons() {
  const StoryScreen screen = StoryScreen::current();
  const double half = kButtonSize / 2;
  const double top = screen.originY + half + screen.borderMargin;
  homeBtn_ =
      makeButton(kHomeButton, "zadozudavu/images/Btn_Home.png", "⌂", &WordSelectionScene::onHomeBtnRelease);
  homeBtn_->x = screen.originX + half + screen.borderMargin;
  nextBtn_ = makeButton(kNextButton, "zadozudavu/images/Btn_Forward.png", "▶",
                        &WordSelectionScene::onNextBtnRelease);
  // W minus originX is the right edge of the screen. With W 480, originX -44 and a margin of 10,
  // the edge is at 524 and this button's centre at 490, which puts replay at 410 and back at 330.
  nextBtn_->x = screen.W - screen.originX - half - screen.borderMargin;
  replayBtn_ = makeButton(kReplayButton, "zadozudavu/images/Btn_Replay.png", "↻",
                          &WordSelectionScene::onReplayBtnRelease);
  replayBtn_->x = nextBtn_->x - kButtonSpacing;
  backBtn_ =
      makeButton(kBackButton, "zadozudavu/images/Btn_Back.png", "◀", &WordSelectionScene::onBackBtnRelease);
  backBtn_->x = replayBtn_->x - kButtonSpacing;
  fullVideoBtn_ = makeButton(kFullVideoButton, "zadozudavu/images/Btn_Replay4.png", "⟲",
                             &WordSelectionScene::onFullVideoBtnRelease);
  // Both buttons can share one place because onSceneClipCompleted shows the next button only
  // before the last scene and this one only on it.
  fullVideoBtn_->x = nextBtn_->x;
  for (const auto& button : {homeBtn_, nextBtn_, replayBtn_, backBtn_, fullVideoBtn_}) button->y = top;
  hideSceneButtons();
  showButton(fullVideoBtn_, false);
}

std::shared_ptr<CMN::ButtonDecorator> WordSelectionScene::makeButton(const char* name,
                                                                     const std::string& image,
                                                                     const std::string& symbol,
                                                                     void (WordSelectionScene::*action)()) {
  auto button = platform::make<CMN::ButtonDecorator>();
  button->name = name;
  button->decorate(image, kButtonSize, kButtonSize,
                   {.onRelease = platform::guard(this, [this, action] { (this->*action)(); }),
                    .enableTouch = true,
                    .pressAnimationType = "pressDown",
                    .symbol = symbol});
  buttonsLayer_->insert(button);
  return button;
}

void WordSelectionScene::makePuzzleLayer() {
  const StoryScreen screen = StoryScreen::current();
  puzzleLayer_ = platform::newGroup();
  puzzleBackground_ =
      platform::newImageRect(kPuzzleBackgroundFile, screen.fullBleedWidth, screen.fullBleedHeight);
  if (puzzleBackground_) {
    puzzleBackground_->x = screen.W / 2;
    puzzleBackground_->y = screen.H / 2;
    puzzleLayer_->insert(puzzleBackground_);
  }
  // The layer covers all the others, so it starts at alpha 0 to let the scene show through. If the
  // picture could not be loaded, the layer is still made and the word choice gets a null
  // background.
  puzzleLayer_->alpha = 0;
  view()->insert(puzzleLayer_);
}

void WordSelectionScene::makeWordChoice() {
  // The context needs the layers, the puzzle background and storyFiles_, so this runs after the
  // steps that set them. The sheet is passed as a pointer into the optional, null when that is
  // empty, and is valid only until interfaceSheet_ is reset.
  ghostChoice_ = std::make_unique<app::GhostWordChoice>(
      app::GhostWordChoiceContext{.playLayer = playLayer_,
                                  .puzzleLayer = puzzleLayer_,
                                  .puzzleBackground = puzzleBackground_,
                                  .interfaceSheet = interfaceSheet_ ? &*interfaceSheet_ : nullptr,
                                  .ghostEntrance = ghostEntrance_,
                                  .ghostTouch = ghostTouch_,
                                  .magicSpell = magicSpell_,
                                  .particles = particles_,
                                  .storyFiles = storyFiles_,
                                  .onBlankFilled = platform::guard(this, [this] { onBlankFilled(); })});
}

void WordSelectionScene::onBlankFilled() {
  // Blanks are numbered from 1 within a scene. After the first is filled the number becomes 2, and
  // showWordChoices either presents that blank or, when presentBlank returns false, starts the
  // clip.
  ++blankNumber_;
  showWordChoices();
}

void WordSelectionScene::installFrameHandler() {
  // Drops the handler of an earlier call first, so that the particles are not updated twice in a
  // frame.
  removeFrameHandler();
  frameHandler_ = platform::Runtime::current().addEnterFrameListener(platform::guard(
      this, [this](const platform::EnterFrameEvent& event) { particles_.update(event.time); }));
}

void WordSelectionScene::removeFrameHandler() {
  // 0 stands for no handler, which lets hide and destroy both call this.
  if (frameHandler_ != 0) platform::Runtime::current().removeEnterFrameListener(frameHandler_);
  frameHandler_ = 0;
}

void WordSelectionScene::show(const platform::SceneEvent& event) {
  KPUtil::logDebug("WordSelectionScene.show() - phase: " + event.phase);
  if (event.phase == "will") music_.playForever();
}

// The scene only leaves for good: from here on none of its own sounds plays again, and no pending
// step or finale starts one. The narration, the clip and the puzzle keep theirs until destroy cleans
// them.
void WordSelectionScene::hide(const platform::SceneEvent& event) {
  KPUtil::logDebug("WordSelectionScene.hide() - phase: " + event.phase);
  if (event.phase == "will") {
    for (app::SceneSound* sound : {&music_, &cheering_, &ghostEntrance_, &ghostTouch_, &magicSpell_})
      sound->silence();
    platform::transition::cancel(viewFade_);
    platform::timer::cancel(finaleTimer_);
  } else if (event.phase == "did") {
    // The handler stays until this phase, so the particles keep moving while the scene is on its
    // way out.
    removeFrameHandler();
  }
}

void WordSelectionScene::destroy(const platform::SceneEvent&) {
  KPUtil::logDebug("WordSelectionScene.destroy()");
  // The frame handler goes first because it updates the particles that the next line cleans up.
  removeFrameHandler();
  particles_.cleanUp();
  // This also stops transitions whose handles were not kept, such as the ones that move the title
  // ghosts.
  platform::transition::cancelAll();
  if (ghostChoice_) ghostChoice_->cancelPuzzleStartTimer();
  platform::timer::cancel(finaleTimer_);
  currentScene_ = nullptr;
  if (ghostChoice_) ghostChoice_->unloadGhostSheet();
  if (ghostChoice_) ghostChoice_->removeGhosts();
  cleanText();
  removeBackground();
  cleanClip();
  removeObject(playLayer_);
  removeObject(puzzleBackground_);
  if (ghostChoice_) ghostChoice_->cleanPuzzle();
  removeObject(puzzleLayer_);
  for (auto* button : {&homeBtn_, &nextBtn_, &replayBtn_, &backBtn_, &fullVideoBtn_}) cleanObject(*button);
  interfaceSheet_.reset();
  for (app::SceneSound* sound : {&music_, &cheering_, &ghostTouch_, &ghostEntrance_, &magicSpell_})
    sound->dispose();
  if (ghostChoice_) ghostChoice_->release();
  ghostChoice_.reset();
  // The background, finale and buttons layers are not removed one by one; they go with the view
  // they are children of.
  view()->removeSelf();
}

void WordSelectionScene::showIntroAnimation() {
  KPUtil::logDebug("WordSelectionScene.showIntroAnimation()");
  // The pointer is not checked here. create tests it before the call, and the steps that lead to
  // startScene have just set it from a valid scene number.
  const app::SceneRecord& scene = *currentScene_;
  replaceBackground(scene.backgroundImage, *backgroundLayer_);
  cleanClip();
  // "idle" loops after "play", so the intro never completes; it stays until the clip is replaced.
  makeClip({.assetDir = storyFiles_.dir,
            .assetFolder = storyFiles_.folder,
            .scale = kClipScale,
            .jsonFile = scene.introJSON,
            .spriteSheets = scene.introSprites,
            .animations = {{.name = "play", .loop = false, .audio = scene.introSound},
                           {.name = "idle", .loop = true}}});
  clip_->play();
}

void WordSelectionScene::showWordChoices() {
  if (!currentScene_) return;
  // The text is built anew for each blank, so it follows the current state of the segments, and it
  // has to come first because presentBlank is given the new text object.
  buildStoryText();
  if (!ghostChoice_->presentBlank(*currentScene_, blankNumber_, audioTextObj_)) playSceneClip();
}

void WordSelectionScene::buildStoryText() {
  const app::SceneRecord& scene = *currentScene_;
  const StoryScreen screen = StoryScreen::current();
  cleanText();
  audioTextObj_ = platform::make<app::AudioTextSynchDecorator>();
  playLayer_->insert(audioTextObj_);
  // One open blank is enough to hide the text: with two blanks and one of them filled, this is
  // still true.
  const bool masked = std::ranges::any_of(scene.textData, &app::TextSegment::isOpenBlank);
  scrollPicture_ = interfaceSheet_ ? interfaceSheet_->newFrameImage("scroll") : nullptr;
  audioTextObj_->decorate({.data = scene.textData,
                           .x = kTextX,
                           .y = screen.H - screen.originY - kTextAboveBottom,
                           .textColor = kTextColor,
                           .highlightColor = kHighlightColor,
                           .hideText = masked,
                           .backgroundImage = scrollPicture_,
                           .files = storyFiles_});
}

// Plays the current scene's clip together with its text. With no onComplete the clip ends in
// onSceneClipCompleted, which brings up the buttons; the full video passes its own callback to go
// on to the next scene instead.
void WordSelectionScene::playSceneClip(std::function<void()> onComplete) {
  if (!currentScene_) return;
  const app::SceneRecord& scene = *currentScene_;
  hideSceneButtons();
  const std::string clipName = app::clipNameOf(scene);
  // A background that belongs to the clip goes into playLayer_ rather than the back layer. When
  // there is none, the picture set earlier stays.
  if (const auto background = app::backgroundFileOf(scene)) replaceBackground(*background, *playLayer_);
  cleanClip();
  // The file names are plain joins without a separator: a json value of "clips/" and the clip name
  // "dog" give "clips/dog.json". The values in the record must therefore bring their own slash,
  // and the same goes for the audio file.
  CMN::SpineVideoClipOptions options{.assetDir = storyFiles_.dir,
                                     .assetFolder = storyFiles_.folder,
                                     .scale = kClipScale,
                                     .jsonFile = scene.json + clipName + ".json",
                                     .spriteSheets = scene.spriteSheets,
                                     .animations = {{.name = clipName, .loop = false}},
                                     .audioFile = scene.audio + clipName + ".mp3"};
  // Hands the clip the picture now in use. If it could not be loaded, no entry is made.
  if (backgroundPicture_) options.subList["[BG]main"] = backgroundPicture_;
  makeClip(std::move(options));
  if (!onComplete) onComplete = [this] { onSceneClipCompleted(); };
  clip_->play({.onComplete = platform::guard(this, std::move(onComplete))});
  // The background and the clip may have been inserted into playLayer_ after the text and would
  // cover it, so it is brought to the front before it plays.
  if (audioTextObj_) {
    audioTextObj_->toFront();
    audioTextObj_->play();
  }
}

void WordSelectionScene::onSceneClipCompleted() {
  // In a story of three scenes, scenes 1 and 2 end with replay, back and next, and scene 3 with
  // replay, back and the full video. They come up only now because playSceneClip hid them at its
  // start.
  showButton(replayBtn_, true);
  showButton(backBtn_, true);
  KPUtil::logEvent("Story - Scene Completed");
  if (sceneNumber_ < sceneCount()) {
    showButton(nextBtn_, true);
    return;
  }
  KPUtil::logEvent("Story - Completed");
  showButton(fullVideoBtn_, true);
}

void WordSelectionScene::onHomeBtnRelease() {
  KPUtil::logDebug("WordSelectionScene.onHomeBtnRelease()");
  platform::composer::gotoScene(StorySelectorScene::kName, {.effect = "crossFade", .time = 100});
}

void WordSelectionScene::onReplayBtnRelease() {
  KPUtil::logDebug("WordSelectionScene.onReplayBtnRelease()");
  // A waiting step is about to change the scene, and a clip started now would be cut off by it.
  if (stepPending_) return;
  playSceneClip();
}

void WordSelectionScene::onNextBtnRelease() {
  KPUtil::logDebug("WordSelectionScene.onNextBtnRelease()");
  // Checked before the fade starts, so that goToNextScene can count up and still find a record.
  // Past the last scene, sceneAt would give null and startScene would follow it.
  if (sceneNumber_ >= sceneCount()) return;
  fadeStep([this] { goToNextScene(); });
}

void WordSelectionScene::goToNextScene() {
  hideSceneButtons();
  blankNumber_ = 1;
  ++sceneNumber_;
  currentScene_ = sceneAt(sceneNumber_);
  startScene();
}

void WordSelectionScene::onBackBtnRelease() {
  KPUtil::logDebug("WordSelectionScene.onBackBtnRelease()");
  if (!currentScene_) return;
  fadeStep([this] { redoScene(); });
}

// Earlier scenes keep their choices; only this one's blanks open again, their words kept.
void WordSelectionScene::redoScene() {
  hideSceneButtons();
  blankNumber_ = 1;
  currentScene_ = sceneAt(sceneNumber_);
  for (app::TextSegment& segment : currentScene_->textData) {
    if (!segment.isBlank) continue;
    // Segments that are not blanks keep their timing and sound. The record in sceneData_ itself is
    // changed, so a later full video plays the words chosen this time.
    segment.textTiming.clear();
    segment.audio.clear();
  }
  startScene();
}

void WordSelectionScene::startScene() {
  showIntroAnimation();
  showWordChoices();
}

void WordSelectionScene::onFullVideoBtnRelease() {
  KPUtil::logDebug("WordSelectionScene.onFullVideoBtnRelease()");
  // fadeStep has the same check, but it would come too late here. During a waiting back step this
  // method would already have set sceneNumber_ to 1, and redoScene would then reopen the first
  // scene instead of the current one.
  if (stepPending_) return;
  platform::timer::cancel(finaleTimer_);
  // A new group gets rid of the dimming and the title of an earlier finale in one go. The index is
  // read before the removal, so the new layer takes the same place, above the finale's burst and
  // below the buttons.
  const int index = view()->indexOf(finaleLayer_.get());
  finaleLayer_->removeSelf();
  finaleLayer_ = platform::newGroup();
  view()->insert(index, finaleLayer_);
  sceneNumber_ = 1;
  playFullVideoScene();
}

// Together with nextFullVideoScene this forms a loop driven by callbacks: fade, play, count up,
// fade again. With three scenes the title follows the end of the third clip. No blank is presented
// on the way; the text comes from the records as they stand.
void WordSelectionScene::playFullVideoScene() {
  if (!sceneAt(sceneNumber_)) {
    showTheEnd();
    return;
  }
  fadeStep([this] {
    // The scene is switched inside the step, so the old one stays in place until the view has
    // faded out. The record's background is set first, and playSceneClip may replace it with one
    // for the clip.
    currentScene_ = sceneAt(sceneNumber_);
    replaceBackground(currentScene_->backgroundImage, *backgroundLayer_);
    buildStoryText();
    playSceneClip([this] { nextFullVideoScene(); });
  });
}

// sceneNumber stays on the last scene while the title shows.
void WordSelectionScene::nextFullVideoScene() {
  if (sceneNumber_ >= sceneCount()) {
    showTheEnd();
    return;
  }
  ++sceneNumber_;
  playFullVideoScene();
}

// Fades the view out, runs the step at alpha 0 and fades back in. Requests made while a step is
// waiting are dropped, so a double tap on the next button moves on by one scene and not by two. A
// fade-in that is still running is cancelled, as both would work on the same alpha.
void WordSelectionScene::fadeStep(std::function<void()> step) {
  if (stepPending_) return;
  stepPending_ = true;
  platform::transition::cancel(viewFade_);
  viewFade_ = platform::transition::to(
      view(),
      {.alpha = 0.0, .time = kFadeMs, .onComplete = platform::guard(this, [this, step = std::move(step)] {
                                        // Cleared before the fade-in starts, so a new step can be
                                        // asked for while the view is still coming back.
                                        stepPending_ = false;
                                        step();
                                        viewFade_ =
                                            platform::transition::to(view(), {.alpha = 1.0, .time = kFadeMs});
                                      })});
}

void WordSelectionScene::showTheEnd() {
  hideSceneButtons();
  showButton(fullVideoBtn_, true);
  const StoryScreen screen = StoryScreen::current();
  auto dim = platform::newRect(screen.W / 2, screen.H / 2, screen.screenWidth, screen.screenHeight);
  dim->setFillColor(0, 0, 0);
  dim->alpha = kDimming;
  // Inserted first, the dimming lies behind the title. It darkens the story below finaleLayer_ but
  // not the buttons above it.
  finaleLayer_->insert(dim);
  makeTitleGhosts();
  // Only one finale timer may be waiting, otherwise the cheering and the sparkle would start
  // twice.
  platform::timer::cancel(finaleTimer_);
  finaleTimer_ =
      platform::timer::performWithDelay(kFinaleDelayMs, std::function<void()>(platform::guard(this, [this] {
                                          magicSpell_.restart();
                                          particles_.startEmitter(kFinaleSparkleEmitter);
                                          cheering_.restart();
                                        })));
}

// Both ghosts lie under both words: while the back-out easing carries them past their places they
// overlap, and neither may cover the other's word.
void WordSelectionScene::makeTitleGhosts() {
  // With W 480, "The" travels from -200 to 145 and "End" from 680 to 335.
  const StoryScreen screen = StoryScreen::current();
  const struct {
    TitleGhost ghost;
    double fromX, toX;
  } moves[] = {{makeTitleGhost("The", true), -kTitleOffScreen, screen.W * 0.25 + kTitleInset},
               {makeTitleGhost("End", false), screen.W + kTitleOffScreen, screen.W * 0.75 - kTitleInset}};
  for (const auto& move : moves) finaleLayer_->insert(move.ghost.body);
  for (const auto& move : moves) finaleLayer_->insert(move.ghost.word);
  for (const auto& move : moves) {
    // Body and word are separate groups, so they need the same start, target, time and easing for
    // the word to stay on its ghost.
    for (const auto& part : {move.ghost.body, move.ghost.word}) {
      part->x = move.fromX;
      part->y = screen.H / 2;
      platform::transition::to(
          part, {.x = move.toX, .time = kTitleMoveMs, .transition = platform::easing::outBack});
    }
  }
}

// The left ghost is mirrored to face the right one, and its word is set in a box as wide as the
// ghost; the right one's word keeps its natural width. The dark outline keeps the yellow word
// readable on the white ghost.
WordSelectionScene::TitleGhost WordSelectionScene::makeTitleGhost(const std::string& word, bool isLeft) {
  TitleGhost title{platform::newGroup(), platform::newGroup()};
  // Without the picture the body stays an empty group and the word flies in alone. The left word
  // then gets width 0, like the right one.
  auto ghost = interfaceSheet_ ? interfaceSheet_->newFrameImage("ghost") : nullptr;
  if (ghost) {
    if (isLeft) ghost->xScale = -1;
    title.body->insert(ghost);
  }
  auto text = platform::newEmbossedText({.text = word,
                                         .x = isLeft ? kLeftTitleTextDx : kRightTitleTextDx,
                                         .y = kTitleTextBelow,
                                         .font = CMN::globals().kGameTextFont.value_or(platform::kSystemFont),
                                         .fontSize = kTitleFontSize,
                                         .width = isLeft && ghost ? ghost->imageWidth : 0,
                                         .align = "center"});
  text->fill = kTitleColor;
  text->outline = kTitleOutline;
  title.word->insert(text);
  return title;
}

void WordSelectionScene::hideSceneButtons() {
  for (const auto& button : {replayBtn_, backBtn_, nextBtn_, fullVideoBtn_}) showButton(button, false);
}

void WordSelectionScene::showButton(const std::shared_ptr<CMN::ButtonDecorator>& button, bool shown) {
  // A hidden button keeps its place in the layer; only its alpha changes.
  if (button) button->alpha = shown ? 1 : 0;
}

void WordSelectionScene::replaceBackground(const std::string& file, platform::Group& layer) {
  const StoryScreen screen = StoryScreen::current();
  // There is one background at a time, whichever layer it is in, so the old one goes first. If the
  // new picture cannot be loaded, the pointer stays null and the scene goes on without a
  // background.
  removeBackground();
  backgroundPicture_ = platform::newImageRect(storyFiles_.name(file), storyFiles_.dir, screen.fullBleedWidth,
                                              screen.fullBleedHeight);
  if (!backgroundPicture_) return;
  backgroundPicture_->x = screen.W / 2;
  backgroundPicture_->y = screen.H / 2;
  layer.insert(backgroundPicture_);
}

void WordSelectionScene::removeBackground() {
  removeObject(backgroundPicture_);
  backgroundPicture_.reset();
}

void WordSelectionScene::makeClip(CMN::SpineVideoClipOptions options) {
  const StoryScreen screen = StoryScreen::current();
  // clip_ is overwritten without cleaning the old clip, so callers run cleanClip first.
  clip_ = platform::make<CMN::SpineVideoClipDecorator>();
  clip_->decorate(std::move(options));
  playLayer_->insert(clip_);
  clip_->x = screen.W / 2;
  clip_->y = screen.H / 2;
}

void WordSelectionScene::cleanClip() {
  cleanObject(clip_);
}

// The scroll picture is a child of the text and goes with it.
void WordSelectionScene::cleanText() {
  cleanObject(audioTextObj_);
  scrollPicture_.reset();
}
