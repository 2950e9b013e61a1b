#pragma once
#include <memory>
#include <string>

#include "platform/display/PaintedObject.h"
#include "platform/system/FileSystem.h"

namespace zadozudavu {

// Where a letter creature's pictures and sounds live, below the resource folder.
inline constexpr const char* kEyeSheetModule = "zadozudavu.morglet_letter_eye";
inline constexpr const char* kEyeSheetImage = "zadozudavu/images/morglet_letter_eye.png";
inline constexpr const char* kEyeMaskImage = "zadozudavu/images/mask_eye.png";
inline constexpr const char* kCreatureGlassesImage = "zadozudavu/images/letter_decoration_glasses.png";
inline constexpr const char* kGlyphGlassesImage = "zadozudavu/images/letter_decoration_glasses2.png";
inline constexpr double kGlassesWidth = 80;
inline constexpr double kGlassesHeight = 25;

// True for A to Z and a to z.
bool isLetterCharacter(char c);
bool isCapital(char c);

// "zadozudavu/images/letter_low_" + letter + ".png", or "letter_cap_" + the letter in lower case
// for a capital.
std::string glyphFile(const std::string& letter);
// The name sound of one character: "zadozudavu/audio/letter_" + the character in lower case + ".mp3".
std::string letterNameSoundFile(char c);
std::string phonicSoundFile(const std::string& phonic);

// The picture at w x h; when it cannot be loaded, an invisible stand-in of that size, with an error
// line, so that the creature keeps its shape and its touch area.
std::shared_ptr<platform::PaintedObject> loadPicture(const std::string& file, double w, double h);
std::shared_ptr<platform::PaintedObject> invisibleStandIn(double w, double h);

}  // namespace zadozudavu
