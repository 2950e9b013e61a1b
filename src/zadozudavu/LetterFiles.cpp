/*
 * Turns letters and phonic names into resource paths and loads pictures, with an invisible
 * rectangle in place of one that fails to load.
 */
#include "zadozudavu/LetterFiles.h"

#include <algorithm>
#include <cctype>

#include "CMN/KPUtil/Log.h"
#include "platform/display/Image.h"

namespace zadozudavu {
namespace {

std::string lowerCase(std::string text) {
  // The parameter is unsigned because std::tolower is undefined for negative values other than
  // EOF, which a plain char may hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

bool isLetterCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isCapital(char c) {
  return c >= 'A' && c <= 'Z';
}

std::string glyphFile(const std::string& letter) {
  // Only the first character picks the prefix, and the empty check guards front(). "A" gives
  // letter_cap_a.png and "a" gives letter_low_a.png, so the two files differ by more than case.
  const bool capital = !letter.empty() && isCapital(letter.front());
  return std::string("zadozudavu/images/") + (capital ? "letter_cap_" : "letter_low_") + lowerCase(letter) +
         ".png";
}

std::string letterNameSoundFile(char c) {
  return "zadozudavu/audio/letter_" + lowerCase(std::string(1, c)) + ".mp3";
}

std::string phonicSoundFile(const std::string& phonic) {
  return "zadozudavu/audio/" + phonic;
}

std::shared_ptr<platform::PaintedObject> loadPicture(const std::string& file, double w, double h) {
  if (auto image = platform::newImageRect(file, w, h)) return image;
  CMN::KPUtil::logError("LetterDecorator can't load image " + file);
  return invisibleStandIn(w, h);
}

std::shared_ptr<platform::PaintedObject> invisibleStandIn(double w, double h) {
  auto standIn = platform::make<platform::Rect>(w, h);
  standIn->setFillColor(0, 0, 0, 0);
  return standIn;
}

}  // namespace zadozudavu
