#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CMN/SoundChannel.h"
#include "app/StoryData.h"
#include "platform/audio/Audio.h"
#include "platform/display/Geometry.h"
#include "platform/display/Group.h"
#include "platform/display/Text.h"
#include "platform/system/FilePlace.h"

namespace app {

struct AudioTextSynchOptions {
  std::vector<TextSegment> data;
  double x = 0;  // left edge of every line
  double y = 0;  // vertical centre of the first line
  std::optional<platform::Color> textColor;
  std::optional<platform::Color> highlightColor;
  bool hideText = false;  // plain words as asterisks, open blanks as underscores, nothing to read
  std::shared_ptr<platform::DisplayObject> backgroundImage;
  platform::FilePlace files;  // where the segments' sounds lie
};

// The printed text of one story scene, one embossed label per word, read aloud segment after
// segment with each word lit at its start time.
class AudioTextSynchDecorator : public platform::Group {
 public:
  // Without options nothing is laid out.
  void decorate();
  void decorate(AudioTextSynchOptions options);

  // Reads from the first sound, from the next turn of the loop on; each call starts a new reading.
  void play();
  // The horizontal centre of the first open blank in the group's coordinates, 0 without one.
  double getBlankXPosition() const { return blankX_.value_or(0); }
  void clean() override;

 private:
  struct Timing {
    double start = -1;  // seconds into its segment's sound; -1 for a word that is never lit
    int segment = 0;    // counted from 1
  };
  void placeBackground();
  void layoutSegment(const TextSegment& segment, int number);
  void placeWords(const std::vector<WordTiming>& words, int segment, bool masked);
  void placeLabel(const std::string& text, Timing timing);
  void readStep(int step, int reading);
  void lightHeardWords();
  double heardMs() const;
  void light(std::size_t index);
  void paint(platform::EmbossedText& label, const std::optional<platform::Color>& color);

  AudioTextSynchOptions options_;
  std::vector<std::shared_ptr<platform::EmbossedText>> labels_;  // in reading order
  std::vector<Timing> timings_;                                  // one per label
  std::vector<platform::SoundHandle> sounds_;
  CMN::SoundChannel channel_;
  // The latest reading: its step, when that step's sound was asked for, the next label to light.
  int reading_ = 0, step_ = 0;
  double stepAskedAt_ = 0;
  std::size_t nextLabel_ = 0;
  int frameListener_ = 0;
  std::optional<double> blankX_;
  double penX_ = 0, penY_ = 0;
};

}  // namespace app
