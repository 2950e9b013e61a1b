#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"
#include "zadozudavu/LetterEyes.h"
#include "zadozudavu/LetterMotion.h"
#include "zadozudavu/LetterTable.h"
#include "zadozudavu/LetterVoice.h"

namespace zadozudavu {

struct LetterOptions {
  std::optional<std::string> letter;  // required; its first character is A to Z or a to z
  std::optional<platform::Color> color;
  double letterScale = 1;
  int phonicIdx = 1;  // which of the row's phonics, counted from 1
};

struct LetterImageOptions {
  bool includeDecoration = false;  // glasses, for the letters that wear them
};

// A bare glyph and, for letters that wear them, its glasses, for the caller to insert and place.
struct LetterImage {
  std::shared_ptr<platform::PaintedObject> glyph;
  std::shared_ptr<platform::PaintedObject> glasses;
  double glassesX = 0, glassesY = 0;
};

// A letter of the alphabet as a small monster: its glyph with two googly eyes that blink, bob and
// glance, optional glasses, three body movements (wobble, float, crazy), and its name and phonic
// sounds.
class LetterDecorator : public platform::Group {
 public:
  // The glyph at its row's size, untinted. None, with a debug line, when the first character is
  // not a letter.
  static std::optional<LetterImage> createLetterImage(const std::string& letter,
                                                      LetterImageOptions options = {});

  // False, with a debug line, when the letter is missing or invalid: the group stays undecorated.
  bool decorate(LetterOptions options);

  bool isLetter = false;
  int letterWidth = 0, letterHeight = 0, letterActualHeight = 0;

  const std::string& getLetter() const { return letter_; }
  const std::vector<platform::SoundHandle>& getLetterAudios() const { return voice_.letterSounds(); }
  platform::SoundHandle getPhonicAudio() const { return voice_.phonicSound(); }

  // Steps "letter" and "phonic"; loops as the audio service counts them (-1 repeats the last step).
  void playAudio(const std::vector<std::string>& sequence, int loops = 0);
  void stopAudio();

  void startBobbingEyes();
  void stopBobbingEyes();
  void startShiftyEyes();
  void stopShiftyEyes();
  void stopAllEyeMovements();
  // Turns both pupils towards a point in content coordinates.
  void lookAt(double x, double y);

  void startWobble();
  void stopWobble();
  void startFloat();
  void stopFloat();
  void startCrazy();
  void stopCrazy();
  void stopAllBodyMovements();

  void clean() override;

  const std::shared_ptr<platform::PaintedObject>& glyph() const { return glyph_; }
  const std::array<Eye, 2>& eyes() const { return eyes_.eyes(); }
  double letterScale() const { return scale_; }

 private:
  void build(const LetterRow& row, const std::optional<platform::Color>& color);

  std::string letter_;
  double scale_ = 1;
  std::shared_ptr<platform::PaintedObject> glyph_;
  LetterEyes eyes_;
  LetterMotion motion_;
  LetterVoice voice_;
};

}  // namespace zadozudavu
