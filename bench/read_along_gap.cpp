// The read-along's highlight against the narration a listener hears, in a window on the wall clock
// with the mixer on SDL's dummy audio driver. The story plays itself to "The End" as `--autoplay`
// plays it: each scene is read once its last blank is chosen, and the full video reads the three
// again. For every word the gap is taken from the moment its start is heard to the frame that first
// shows it lit (positive: the highlight comes after the voice). Goal: no gap beyond one 60 Hz frame.
//
// When a word is heard. The mixer says how much of each play it has handed to the device and when
// (MixerAudioBackend::mixed). Handed over is not heard yet: the device plays a buffer after it has
// been filled, so counting handed-over audio as heard would hear every word up to a buffer (23 ms)
// too soon and make the highlight look that much later than it is. The dummy driver plays a buffer
// from the moment it is filled (it then sleeps for as long as the buffer lasts, and asks for the
// next), so a play starts to sound when its first buffer is mixed, and from there a sound card plays
// it at its sample rate: a word starting S into its sound is heard S after that first buffer. The
// dummy's own pace is not a listener's: it keeps time by sleeping and falls behind the sample rate
// when the machine is busy, which would make the later words of a long sound late by tens of ms.
// That pace is reported beside the gaps (dummy_pace, audio per wall-clock time). A real sound card
// queues a buffer or more before the one it plays, so on a device the voice comes later still than
// here; the measured gap is the app's own, with the smallest latency a device can have.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/AudioTextSynchDecorator.h"
#include "app/Autoplay.h"
#include "app/QuietServices.h"
#include "app/Startup.h"
#include "app/StoryData.h"
#include "app/WordSelectionScene.h"
#include "platform/audio/Audio.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/core/Log.h"
#include "platform/display/Text.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/MixerAudioBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "support/ResidentMemory.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;
// The story takes about two minutes to play itself.
constexpr double kGiveUpAfterMs = 300000;
constexpr int kWindowWidth = 960, kWindowHeight = 640;

double msFrom(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

Clock::duration ms(double value) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(value));
}

// Hands every call to the mixer and keeps, for each play, the file it plays and its channel, so that
// a word can be looked up in the play of its segment's sound.
class WatchedMixer : public AudioBackend {
 public:
  struct Play {
    std::uint64_t number;  // counted from 1 over the run
    std::string file;
    int channel;
  };

  explicit WatchedMixer(std::unique_ptr<sdl::MixerAudioBackend> mixer) : mixer_(std::move(mixer)) {
    mixer_->setEndListener([this](int channel, std::uint64_t playId) { reportEnd(channel, playId); });
  }

  bool load(std::uint64_t sound, const SoundSource& source, std::string& whyNot) override {
    files_[sound] = source.file;
    return mixer_->load(sound, source, whyNot);
  }
  void unload(std::uint64_t sound) override {
    mixer_->unload(sound);
    files_.erase(sound);
  }
  void play(int channel, std::uint64_t sound, int loops, std::uint64_t playId) override {
    plays_.push_back({plays_.size() + 1, files_[sound], channel});
    onChannel_[static_cast<std::size_t>(channel)] = plays_.size();
    mixer_->play(channel, sound, loops, playId);
  }
  void stop(int channel) override { mixer_->stop(channel); }
  void pause(int channel) override { mixer_->pause(channel); }
  void resume(int channel) override { mixer_->resume(channel); }
  void setVolume(int channel, double volume) override { mixer_->setVolume(channel, volume); }
  std::optional<double> heardMs(int channel) const override { return mixer_->heardMs(channel); }

  std::size_t heldBytes() const { return mixer_->heldBytes(); }
  std::uint64_t playCount() const { return plays_.size(); }
  // The first play of the file after play number `after`; none while it has not started.
  const Play* firstPlayAfter(std::uint64_t after, const std::string& file) const {
    for (auto i = after; i < plays_.size(); ++i) {
      if (plays_[i].file == file) return &plays_[i];
    }
    return nullptr;
  }
  // None once the play's channel has gone on to another play.
  std::optional<sdl::MixerAudioBackend::Mixed> mixed(const Play& play) const {
    if (onChannel_[static_cast<std::size_t>(play.channel)] != play.number) return std::nullopt;
    return mixer_->mixed(play.channel);
  }

 private:
  std::unique_ptr<sdl::MixerAudioBackend> mixer_;
  std::unordered_map<std::uint64_t, std::string> files_;
  std::vector<Play> plays_;
  std::array<std::uint64_t, Audio::kChannelCount + 1> onChannel_{};
};

struct Word {
  std::string text;
  std::string audio;  // its segment's sound
  double startMs = 0;
  std::optional<Clock::time_point> lit;
  Clock::time_point litFrameBegan;  // when the frame that lit it ran its per-frame listeners
  // The voice at its sample rate from the sound's first buffer on, as a sound card plays it.
  std::optional<Clock::time_point> heard;
  // At the dummy driver's own pace: when the buffer holding the word's start began to play.
  std::optional<Clock::time_point> heardAtDummyPace;
};

// The timed words of a scene whose blanks are all chosen, in reading order; none while one is open.
std::vector<Word> wordsOf(const app::SceneRecord& scene) {
  std::vector<Word> words;
  for (const app::TextSegment& segment : scene.textData) {
    if (segment.isOpenBlank()) return {};
    for (const app::WordTiming& timing : segment.textTiming)
      words.push_back({.text = timing.text, .audio = segment.audio, .startMs = timing.start * 1000});
  }
  return words;
}

// Looks at the story scene's text once a frame, after drawing, as the frame is about to be shown. A
// text that is read (every blank chosen) is matched word for word with its scene's timings; each
// word is taken as lit in the first frame whose fill differs from the fill of the words at rest.
class ReadingWatch {
 public:
  ReadingWatch(Runtime& runtime, const WatchedMixer& audio) : runtime_(runtime), audio_(audio) {
    runtime_.addEnterFrameListener([this](const EnterFrameEvent&) { frameBegins(); });
  }

  void afterFrame() {
    const auto now = Clock::now();
    const auto* scene = dynamic_cast<WordSelectionScene*>(runtime_.scenes().scene(WordSelectionScene::kName));
    const auto text = scene ? scene->audioTextObj() : nullptr;
    if (text != text_) {
      finish();
      text_ = text;
      if (text) watch(*text, scene->sceneData());
    }
    track(now);
    playsBeforeThisFrame_ = audio_.playCount();
  }

  // Takes the gaps of the words of the text now watched; words it missed count as unmeasured.
  void finish() {
    for (const Word& word : words_) {
      if (!word.lit || !word.heardAtDummyPace) {
        ++unmeasured;
        continue;
      }
      gaps.push_back(msFrom(*word.heard, *word.lit));
      waits.push_back(msFrom(*word.heard, word.litFrameBegan));
      toShown.push_back(msFrom(word.litFrameBegan, *word.lit));
      wordStartsMs += word.startMs;
      dummyLagMs += msFrom(*word.heard, *word.heardAtDummyPace);
    }
    if (!words_.empty()) ++readings;
    words_.clear();
    labels_.clear();
  }

  std::vector<double> gaps;
  // Each gap in two: from the voice to the lighting frame's per-frame listeners, and from there to
  // the frame being shown.
  std::vector<double> waits, toShown;
  // The longest time between the starts of two frames while a text was read.
  double longestFrameMs = 0;
  // Over the measured words: their starts, and how much later the dummy driver played them.
  double wordStartsMs = 0, dummyLagMs = 0;
  int unmeasured = 0;
  int readings = 0;

 private:
  // Its sounds are played from the frame it appears in on, so only plays from that frame on count.
  void watch(const app::AudioTextSynchDecorator& text, const app::StoryData& story) {
    std::vector<std::shared_ptr<EmbossedText>> labels;
    for (const auto& child : text.children()) {
      if (auto label = std::dynamic_pointer_cast<EmbossedText>(child)) labels.push_back(std::move(label));
    }
    for (const app::SceneRecord& scene : story) {
      auto words = wordsOf(scene);
      const auto same = [](const Word& w, const std::shared_ptr<EmbossedText>& l) {
        return w.text == l->text();
      };
      if (words.empty() || !std::ranges::equal(words, labels, same)) continue;
      words_ = std::move(words);
      labels_ = std::move(labels);
      rest_ = labels_.back()->fill;  // the last word lights last
      playsBefore_ = playsBeforeThisFrame_;
      return;
    }
  }

  void frameBegins() {
    const auto now = Clock::now();
    if (!words_.empty() && frameBegan_) longestFrameMs = std::max(longestFrameMs, msFrom(*frameBegan_, now));
    frameBegan_ = now;
  }

  void track(Clock::time_point now) {
    for (std::size_t i = 0; i < words_.size(); ++i) {
      Word& word = words_[i];
      if (!word.lit && labels_[i]->fill != rest_) {
        word.lit = now;
        word.litFrameBegan = frameBegan_.value_or(now);
      }
      if (!word.heardAtDummyPace) listen(word);
    }
  }

  void listen(Word& word) const {
    const WatchedMixer::Play* play = audio_.firstPlayAfter(playsBefore_, word.audio);
    const auto mixed = play ? audio_.mixed(*play) : std::nullopt;
    if (!mixed || mixed->ms == 0) return;
    word.heard = mixed->startedAt + ms(word.startMs);
    if (mixed->ms <= word.startMs) return;
    const double bufferStart = std::max(0.0, mixed->ms - mixed->bufferMs);
    word.heardAtDummyPace = mixed->at + ms(word.startMs - bufferStart);
  }

  Runtime& runtime_;
  const WatchedMixer& audio_;
  // Held, so that a new text cannot take the address of the one before.
  std::shared_ptr<app::AudioTextSynchDecorator> text_;
  std::vector<Word> words_;
  std::vector<std::shared_ptr<EmbossedText>> labels_;
  Color rest_;
  std::optional<Clock::time_point> frameBegan_;
  std::uint64_t playsBefore_ = 0, playsBeforeThisFrame_ = 0;
};

// What the software GL driver's own mappings hold when the resident size is at its highest: its
// shader compiler (libLLVM) and the rest of the driver's libraries. What the driver allocates (the
// pictures' textures among it) lies in the heap and is not counted here.
class PeakWatch {
 public:
  void afterFrame() {
    const double resident = support::residentMB();
    // Reading the mappings takes a few ms: only where the peak has grown by a step worth telling.
    if (resident < peakMB_ + kStepMB) return;
    peakMB_ = resident;
    compilerMB = support::residentOfFilesMB("self", {"libLLVM"});
    driverMB = support::residentOfFilesMB("self", {"/dri/", "libGL", "libglapi"});
  }

  double compilerMB = 0, driverMB = 0;

 private:
  static constexpr double kStepMB = 1;
  double peakMB_ = 0;
};

double mean(const std::vector<double>& values) {
  double sum = 0;
  for (const double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

void report(benchmark::State& state, const ReadingWatch& watch, double soundsPeakMB, const PeakWatch& peak) {
  const auto& gaps = watch.gaps;
  const auto [earliest, latest] = std::ranges::minmax(gaps);
  state.counters["largest_gap_ms"] = std::max(-earliest, latest);
  state.counters["latest_ms"] = latest;
  state.counters["earliest_ms"] = earliest;
  state.counters["mean_gap_ms"] = mean(gaps);
  state.counters["words"] = static_cast<double>(gaps.size());
  // What the largest gap is made of: waiting for a frame, and that frame's way to the screen.
  state.counters["largest_wait_for_frame_ms"] = std::ranges::max(watch.waits);
  state.counters["largest_frame_to_shown_ms"] = std::ranges::max(watch.toShown);
  state.counters["mean_frame_to_shown_ms"] = mean(watch.toShown);
  state.counters["longest_frame_ms"] = watch.longestFrameMs;
  // Audio played per wall-clock time: the dummy paces itself by sleeping, and falls behind a sound
  // card's sample clock when the machine is busy.
  state.counters["dummy_pace"] = watch.wordStartsMs / (watch.wordStartsMs + watch.dummyLagMs);
  state.counters["readings"] = watch.readings;
  state.counters["unmeasured_words"] = watch.unmeasured;
  // The whole story in a window: the resident size at its peak, beside the bare window's at rest.
  state.counters["window_peak_MB"] = support::peakResidentMB();
  // Of which, at most, the decoded sounds the mixer held.
  state.counters["sounds_peak_MB"] = soundsPeakMB;
  // And, near the peak, the software GL driver's libraries.
  state.counters["peak_gl_compiler_MB"] = peak.compilerMB;
  state.counters["peak_gl_driver_MB"] = peak.driverMB;
}

void BM_ReadAlongGap(benchmark::State& state) {
  // The hearing model above is the dummy driver's; it also needs no sound card.
  setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/1);
  for (auto _ : state) {
    DeviceRuntime rt;
    LogCapture quiet;
    rt.files().setRoot(Directory::resource, MORGLET_RESOURCES_DIR);
    rt.setScreenSize(kWindowWidth, kWindowHeight);
    std::string error;
    auto window = sdl::SdlWindow::open(
        rt, {.width = kWindowWidth, .height = kWindowHeight, .allowInvisibleDrivers = true}, error);
    if (!window) return state.SkipWithError(("no window: " + error).c_str());
    auto mixer = std::make_unique<sdl::MixerAudioBackend>(rt);
    if (!mixer->ok()) return state.SkipWithError("no audio device on SDL's dummy driver");
    auto watched = std::make_unique<WatchedMixer>(std::move(mixer));
    const WatchedMixer& sounds = *watched;
    ReadingWatch watch(rt, sounds);
    installAudioBackend(std::move(watched));
    app::Autoplay autoplay(rt);
    app::Startup::launch(rt, app::Startup::thisBuild(), app::testing::quietServices());
    double soundsPeakMB = 0;
    PeakWatch peak;
    sdl::FrameRenderer frames(
        rt, window->renderer(),
        {.takeRedraw = [&window] { return window->takeRedraw(); },
         .afterDraw =
             [&] {
               watch.afterFrame();
               peak.afterFrame();
               soundsPeakMB = std::max(soundsPeakMB, static_cast<double>(sounds.heldBytes()) / (1024 * 1024));
             }});
    sdl::runOnWallClock(rt, *window, kGiveUpAfterMs);
    watch.finish();
    rt.systemEvent("applicationExit");
    if (autoplay.outcome() != app::Autoplay::Outcome::finished)
      return state.SkipWithError("the story did not play to its end");
    if (watch.gaps.empty()) return state.SkipWithError("no word was read");
    report(state, watch, soundsPeakMB, peak);
  }
}

BENCHMARK(BM_ReadAlongGap)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
