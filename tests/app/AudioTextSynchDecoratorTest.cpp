/*
 * Checks the read-along text: how segments of timed words are laid out as labels, and how the
 * highlight moves over them while their sounds play. The fixture writes short sound files, builds
 * the text on the stage and reads the result back from the labels' fills and from the headless
 * audio backend's play records. Time moves only when a test advances the runtime, so a word's
 * lighting can be compared with the start of its own sound to within a frame.
 */
#include "app/AudioTextSynchDecorator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CMN/DecoratorTest.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/display/DisplayMetrics.h"

using app::AudioTextSynchDecorator;
using app::AudioTextSynchOptions;
using app::TextSegment;
using platform::AudioRecord;
using platform::Color;
using platform::EmbossedText;

namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

// "It was bedtime," (a line of its own), a blank, "and slept." The blank's chosen two-word choice is
// "teddy bear", printed as two timed words.
TextSegment firstRun() {
  // Word times are in seconds from the start of the segment's own sound, and the third value,
  // true, ends the line after that word.
  return {.textTiming = {{"It", 0}, {"was", 0.3}, {"bedtime,", 0.6, true}}, .audio = "s1.wav"};
}
TextSegment openBlank(int size = 4) {
  return {.isBlank = true, .blankSize = size};
}
TextSegment chosenBlank() {
  return {.isBlank = true,
          .textTiming = {{"teddy", 0}, {"bear", 0.25}},
          .audio = "blank.wav",
          .blankSize = 7,
          .text = "teddy bear"};
}
TextSegment lastRun() {
  return {.textTiming = {{"and", 0}, {"slept.", 0.4}}, .audio = "s3.wav"};
}

class ReadAlongTest : public cmn::testing::DecoratorTest {
 protected:
  ReadAlongTest() {
    // The files must exist before decorate(), which loads them while laying out. The lengths are
    // in milliseconds and decide when the next segment can start.
    writeSound("s1.wav", 1000);
    writeSound("blank.wav", 500);
    writeSound("s3.wav", 800);
  }

  std::shared_ptr<AudioTextSynchDecorator> makeText(std::vector<TextSegment> data, bool hideText = false) {
    auto text = platform::make<AudioTextSynchDecorator>();
    text->decorate({.data = std::move(data),
                    .x = 20,
                    .y = 280,
                    .textColor = kBlack,
                    .highlightColor = kRed,
                    .hideText = hideText});
    rt.stage().insert(text);
    return text;
  }
  static std::vector<std::shared_ptr<EmbossedText>> labelsOf(const platform::Group& group) {
    std::vector<std::shared_ptr<EmbossedText>> labels;
    for (const auto& child : group.children()) {
      // The cast skips children that are not text, such as a background image, so an index counts
      // words and not children.
      if (auto label = std::dynamic_pointer_cast<EmbossedText>(child)) labels.push_back(label);
    }
    return labels;
  }
  static std::vector<std::string> textsOf(const platform::Group& group) {
    std::vector<std::string> texts;
    for (const auto& label : labelsOf(group)) texts.push_back(label->text());
    return texts;
  }
  static std::vector<int> litLabels(const platform::Group& group) {
    std::vector<int> lit;
    const auto labels = labelsOf(group);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      // A word counts as lit when its fill is the highlight colour that makeText() passed in.
      if (labels[i]->fill == kRed) lit.push_back(static_cast<int>(i));
    }
    return lit;
  }
  static std::vector<AudioRecord> plays() {
    return platform::headlessAudio()->records(AudioRecord::Kind::play);
  }
};

TEST_F(ReadAlongTest, MaskedTextHidesLettersShowsOpenBlanksAsUnderscoresAndReadsNothing) {
  auto text = makeText({firstRun(), openBlank(), lastRun(), openBlank(7)}, true);
  // Letters are masked one for one and punctuation stays, so "bedtime," becomes seven stars and a
  // comma. An open blank gets as many underscores as its size, here 4 and 7.
  EXPECT_EQ(textsOf(*text),
            (std::vector<std::string>{"**", "***", "*******,", "____", "***", "*****.", "_______"}));
  EXPECT_EQ(platform::audio().loadedSoundCount(), 0);

  const auto labels = labelsOf(*text);
  // Index 3 follows the three words of the first segment. A label's x is its left edge, so half
  // the width more gives the middle of the blank.
  const auto& blank = *labels[3];
  EXPECT_DOUBLE_EQ(text->getBlankXPosition(), blank.x + blank.width() / 2) << "the first open blank";

  text->play();
  rt.advance(2000);
  EXPECT_TRUE(plays().empty());
  for (const auto& label : labels) EXPECT_EQ(label->fill, kBlack) << label->text();
}

TEST_F(ReadAlongTest, ChosenBlanksShowTheirWordsAndWithoutAnOpenBlankThePositionIsZero) {
  auto masked = makeText({firstRun(), chosenBlank(), lastRun()}, true);
  // The chosen words stay readable even with hideText, as two labels because they are timed as two
  // words.
  EXPECT_EQ(textsOf(*masked),
            (std::vector<std::string>{"**", "***", "*******,", "teddy", "bear", "***", "*****."}));
  EXPECT_EQ(masked->getBlankXPosition(), 0);
  EXPECT_EQ(platform::audio().loadedSoundCount(), 0) << "not even the chosen word's sound";
}

TEST_F(ReadAlongTest, WordsRunLeftToRightAndOnlyNewLineBreaksALineEvenAcrossSegments) {
  auto scroll = platform::newRect(0, 0, 494, 50);
  auto text = platform::make<AudioTextSynchDecorator>();
  text->decorate(
      {.data = {firstRun(), chosenBlank(), lastRun()}, .x = 20, .y = 280, .backgroundImage = scroll});
  EXPECT_EQ(platform::audio().loadedSoundCount(), 3) << "every sound is loaded while laying out";

  EXPECT_EQ(text->child(0), scroll) << "behind the words";
  EXPECT_EQ(scroll->x, rt.display().contentWidth() / 2);
  EXPECT_EQ(scroll->y, 290);
  EXPECT_EQ(scroll->alpha, 0.75);

  const auto labels = labelsOf(*text);
  ASSERT_EQ(labels.size(), 7u);
  const std::vector<double> lineOf = {0, 0, 0, 1, 1, 1, 1};  // "bedtime," ends the first line
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const auto& label = *labels[i];
    EXPECT_EQ(label.anchorX, 0) << label.text();
    EXPECT_DOUBLE_EQ(label.y, 280 + 22.5 * lineOf[i]) << label.text();
    EXPECT_EQ(label.embossColor().highlight, (Color{1, 1, 1, 1}));
    EXPECT_EQ(label.embossColor().shadow, (Color{0.3, 0.3, 0.3, 1}));
    const bool startsLine = i == 0 || lineOf[i] != lineOf[i - 1];
    // A word starts 3.6 after the right edge of the one before it, unless it begins a line and
    // goes back to x = 20.
    const double left = startsLine ? 20 : labels[i - 1]->x + labels[i - 1]->width() + 3.6;
    EXPECT_DOUBLE_EQ(label.x, left) << label.text();
  }
}

TEST_F(ReadAlongTest, ReadingLightsExactlyOneWordAtATimeEachAtItsStartInItsOwnSound) {
  auto text = makeText({firstRun(), chosenBlank(), lastRun()});
  const auto labels = labelsOf(*text);
  // Which sound each label is timed against, and when within it.
  const std::vector<int> segmentOf = {0, 0, 0, 1, 1, 2, 2};
  // The same times as in the segments, in milliseconds: 0.25 s for "bear" is 250 after blank.wav
  // starts, not after the reading starts.
  const std::vector<double> startOf = {0, 300, 600, 0, 250, 0, 400};

  text->play();
  // A word that never lights keeps -1 and so fails the lower bound below.
  std::vector<double> litAt(labels.size(), -1);
  int previous = -1;
  // Going frame by frame gives the lighting time to within one frame. The sounds last 1000 + 500 +
  // 800 = 2300 ms, which leaves room for the pauses between them.
  while (rt.now() < 3000) {
    rt.advance(rt.frameInterval());
    const auto lit = litLabels(*text);
    ASSERT_LE(lit.size(), 1u) << "at " << rt.now();
    if (lit.empty()) continue;
    // Only a change of word is recorded, so litAt holds when a word lit up and not the last frame
    // it was seen lit.
    if (lit[0] != previous) litAt[lit[0]] = rt.now();
    previous = lit[0];
  }
  const auto played = plays();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[1].file, "blank.wav");
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // Measured from the recorded start of the word's own sound, so the pauses between segments
    // need no assumed length.
    const double due = played[segmentOf[i]].time + startOf[i];
    EXPECT_GE(litAt[i], due) << labels[i]->text();
    // The highlight moves on frames and may come up to one frame late; the tiny extra allows for
    // rounding.
    EXPECT_LE(litAt[i], due + rt.frameInterval() + 1e-9) << labels[i]->text();
  }
  EXPECT_TRUE(litLabels(*text).empty()) << "no word stays lit after the last sound";
}

TEST_F(ReadAlongTest, TheLastWordOfASegmentStaysLitThroughThePause) {
  auto text = makeText({firstRun(), lastRun()});
  text->play();
  rt.advance(900);  // "bedtime," lit at 600; s1 runs to 1000, s3 starts after it
  EXPECT_EQ(litLabels(*text), (std::vector<int>{2}));
  ASSERT_TRUE(rt.runUntil([&] { return plays().size() == 2; }, 1000));
  EXPECT_EQ(litLabels(*text), (std::vector<int>{2})) << "until the next segment's first word lights";
}

TEST_F(ReadAlongTest, CleanWhileReadingSilencesAtOnceAndNothingChangesAfterwards) {
  auto text = makeText({firstRun(), chosenBlank(), lastRun()});
  const auto labels = labelsOf(*text);
  text->play();
  rt.advance(400);
  // Noted before clean(), so that this very channel can be checked for silence afterwards.
  const int channel = plays().at(0).channel;
  // Emptied so that the comparison below sees nothing but what clean() logs.
  log.clear();

  text->clean();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"DEBUG: AudioTextSynchDecorator.clean()"}));
  EXPECT_FALSE(platform::audio().isChannelActive(channel));
  EXPECT_EQ(platform::audio().loadedSoundCount(), 0);
  EXPECT_EQ(text->parent(), nullptr);
  EXPECT_EQ(text->numChildren(), 0);
  std::vector<Color> fills;
  fills.reserve(labels.size());
  // The labels have left the group by now, but the shared pointers in `labels` keep them alive for
  // the second look.
  for (const auto& label : labels) fills.push_back(label->fill);

  rt.advance(3000);
  EXPECT_EQ(plays().size(), 1u) << "a late completion starts no further step";
  for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->fill, fills[i]) << labels[i]->text();
}

// A device that counts what it has played, as the mixer does: the reading follows its count.
class CountingDevice : public platform::HeadlessAudioBackend {
 public:
  using HeadlessAudioBackend::HeadlessAudioBackend;
  std::optional<double> heardMs(int) const override { return heard; }
  double heard = 0;
};

TEST_F(ReadAlongTest, WordsLightWhenTheDeviceHasPlayedThemWhateverTheFramesSay) {
  auto device = std::make_unique<CountingDevice>(rt);
  // The reference stays valid after the move below, because moving a unique_ptr hands over the
  // object without relocating it. The device has to be installed before makeText(), which loads
  // the sounds.
  auto& heard = device->heard;
  platform::installAudioBackend(std::move(device));
  auto text = makeText({firstRun()});
  text->play();
  rt.advance(900);  // past "bedtime," by the frames, with the device still silent
  EXPECT_TRUE(litLabels(*text).empty());
  heard = 300;
  // The highlight follows the count on a frame, so one must pass after each change. At exactly 300
  // "It" is still lit; 301 moves it to "was".
  rt.advance(rt.frameInterval());
  EXPECT_EQ(litLabels(*text), (std::vector<int>{0})) << "\"was\" is due at 300, heard from after it";
  heard = 301;
  rt.advance(rt.frameInterval());
  EXPECT_EQ(litLabels(*text), (std::vector<int>{1}));
}

TEST_F(ReadAlongTest, WithoutOptionsNothingIsLaidOut) {
  auto text = platform::make<AudioTextSynchDecorator>();
  text->decorate();
  EXPECT_TRUE(log.contains("DEBUG: AudioTextSynchDecorator - no parameters!"));
  EXPECT_EQ(text->numChildren(), 0);
  text->play();
  rt.advance(100);
  EXPECT_TRUE(plays().empty());
}

}  // namespace
