#include "app/AudioTextSynchDecorator.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Log.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayMetrics.h"

namespace app {
namespace {

constexpr double kFontSize = 18;
constexpr double kLineHeight = kFontSize * 1.25;
constexpr double kWordGap = kFontSize / 5;
constexpr double kBackgroundDrop = 10;
constexpr double kBackgroundAlpha = 0.75;
constexpr platform::EmbossColor kEmboss{.highlight = {1, 1, 1, 1}, .shadow = {0.3, 0.3, 0.3, 1}};

// Letters become asterisks; digits, punctuation and the rest stay. The story's text is English, so
// the letters are the ASCII ones.
std::string masked(const std::string& word) {
  std::string out = word;
  for (char& c : out) {
    if (std::isalpha(static_cast<unsigned char>(c))) c = '*';
  }
  return out;
}

}  // namespace

void AudioTextSynchDecorator::decorate() {
  CMN::KPUtil::logDebug("AudioTextSynchDecorator - no parameters!");
}

void AudioTextSynchDecorator::decorate(AudioTextSynchOptions options) {
  options_ = std::move(options);
  placeBackground();
  penX_ = 0;
  penY_ = options_.y;
  for (std::size_t i = 0; i < options_.data.size(); ++i)
    layoutSegment(options_.data[i], static_cast<int>(i) + 1);
}

void AudioTextSynchDecorator::placeBackground() {
  const auto& picture = options_.backgroundImage;
  if (!picture) return;
  picture->x = platform::Runtime::current().display().contentWidth() / 2;
  picture->y = options_.y + kBackgroundDrop;
  picture->alpha = kBackgroundAlpha;
  insert(picture);
}

// Every sound is loaded here, so that reading never waits for a file.
void AudioTextSynchDecorator::layoutSegment(const TextSegment& segment, int number) {
  if (!options_.hideText && !segment.audio.empty())
    sounds_.push_back(platform::audio().loadSound(options_.files.name(segment.audio), options_.files.dir));
  if (segment.isOpenBlank()) {
    placeLabel(std::string(static_cast<std::size_t>(std::max(segment.blankSize, 0)), '_'), {});
    const auto& blank = *labels_.back();
    if (!blankX_) blankX_ = blank.x + blank.width() / 2;
    return;
  }
  placeWords(segment.textTiming, number, options_.hideText && !segment.isBlank);
}

// Only newLine breaks a line; a break after a segment's last word carries over to the next one.
void AudioTextSynchDecorator::placeWords(const std::vector<WordTiming>& words, int segment, bool mask) {
  for (const WordTiming& word : words) {
    if (mask) {
      placeLabel(masked(word.text), {});
    } else {
      placeLabel(word.text, {word.start, segment});
    }
    if (word.newLine) {
      penX_ = 0;
      penY_ += kLineHeight;
    }
  }
}

void AudioTextSynchDecorator::placeLabel(const std::string& text, Timing timing) {
  auto label =
      platform::newEmbossedText({.text = text,
                                 .font = CMN::globals().kGameTextFont.value_or(platform::kSystemFont),
                                 .fontSize = kFontSize});
  label->anchorX = 0;
  label->anchorY = 0.5;
  label->x = options_.x + penX_;
  label->y = penY_;
  paint(*label, options_.textColor);
  label->setEmbossColor(kEmboss);
  insert(label);
  penX_ += label->width() + kWordGap;
  labels_.push_back(std::move(label));
  timings_.push_back(timing);
}

// The reading begins on the next turn of the loop, at the start of a frame: the frame that asks for
// it is often busy loading the scene's sounds and pictures, and word times counted from that
// frame's start would light the first words before the voice, which only starts once the loading
// is done.
void AudioTextSynchDecorator::play() {
  const int reading = ++reading_;
  nextLabel_ = 0;
  step_ = 0;
  if (!frameListener_)
    frameListener_ = platform::Runtime::current().addEnterFrameListener(
        platform::guard(this, [this](const platform::EnterFrameEvent&) { lightHeardWords(); }));
  platform::Runtime::current().post(platform::guard(this, [this, reading] { readStep(1, reading); }));
}

// Step k reads segment k with the k-th sound; its completion runs step k + 1. Only the latest
// reading lights words.
void AudioTextSynchDecorator::readStep(int step, int reading) {
  if (reading == reading_) {
    step_ = step;
    stepAskedAt_ = platform::Runtime::current().now();
  }
  if (step > static_cast<int>(sounds_.size())) {
    if (reading == reading_ && !labels_.empty()) paint(*labels_.back(), options_.textColor);
    return;
  }
  const auto whenDone = [this, step, reading](const platform::AudioCompletion& c) {
    if (channel_.isMine(c)) channel_.markFree();
    readStep(step + 1, reading);
  };
  // An earlier reading goes on alongside; clean silences it by disposing of the sounds.
  const bool playing = channel_.playAlongside(sounds_[step - 1], 0, platform::guard(this, whenDone));
  // A sound that could not be played must not end the reading.
  if (!playing)
    platform::Runtime::current().post(
        platform::guard(this, [this, step, reading] { readStep(step + 1, reading); }));
}

// Where the voice is in the step's sound: by the device's count of what it played where it keeps
// one, so that a word lights when it is heard rather than when the frames say; else by the loop.
double AudioTextSynchDecorator::heardMs() const {
  if (channel_.channel() > 0) {
    if (const auto heard = platform::audio().backend().heardMs(channel_.channel())) return *heard;
  }
  return platform::Runtime::current().now() - stepAskedAt_;
}

// Each word lights on the first frame once its voice is heard: a sound asked for in this frame is
// heard from after it.
void AudioTextSynchDecorator::lightHeardWords() {
  if (step_ < 1 || step_ > static_cast<int>(sounds_.size())) return;
  const double heard = heardMs();
  while (nextLabel_ < labels_.size()) {
    const Timing& t = timings_[nextLabel_];
    if (t.segment > step_) return;
    if (t.segment == step_ && t.start > -1) {
      if (t.start * 1000 >= heard) return;
      light(nextLabel_);
    }
    ++nextLabel_;
  }
}

void AudioTextSynchDecorator::light(std::size_t index) {
  paint(*labels_[index], options_.highlightColor);
  if (index > 0) paint(*labels_[index - 1], options_.textColor);
}

void AudioTextSynchDecorator::paint(platform::EmbossedText& label,
                                    const std::optional<platform::Color>& color) {
  if (color) label.setFillColor(color->r, color->g, color->b, color->a);
}

void AudioTextSynchDecorator::clean() {
  CMN::KPUtil::logDebug("AudioTextSynchDecorator.clean()");
  if (frameListener_) platform::Runtime::current().removeEnterFrameListener(frameListener_);
  frameListener_ = 0;
  channel_.stop();
  // Disposing also silences a reading started by an earlier play.
  for (const auto sound : sounds_) platform::audio().dispose(sound);
  sounds_.clear();
  for (const auto& label : labels_) label->removeSelf();
  labels_.clear();
  timings_.clear();
  platform::Group::clean();
}

}  // namespace app
