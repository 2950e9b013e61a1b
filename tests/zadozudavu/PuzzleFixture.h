/*
 * Gives the letter tests their common ground: sound lengths, known letter rows with their JSON
 * form, and a fixture that writes the resource files as it is constructed. The constructor merges
 * the built-in rows with extraRows() into one table and then walks that table to make glyphs and
 * sounds, so a letter added to extraRows() gets its files without further work. Tests place groups
 * with onStage(), let the base fixture's clock run, and read back what the headless audio
 * recorded.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CMN/DecoratorTest.h"
#include "EyeSheetFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/core/Random.h"
#include "platform/display/Group.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ModuleRegistry.h"
#include "zadozudavu/LetterTable.h"

namespace zadozudavu::test {

// Sound lengths of the fixture, in ms.
inline constexpr int kNameMs = 300;
inline constexpr int kPhonicMs = 200;
inline constexpr int kCheeringMs = 1000;
inline constexpr int kWordMs = 500;

// Rows beyond the built-in ones, as the content pipeline measures them.
inline const std::map<std::string, LetterRow>& extraRows() {
  // The values follow the field order of LetterRow: "w" has eyes at (-10, -24) and (10, -24),
  // width 58, height 101, actualHeight 2, one phonic, and glasses. The map is built on the first
  // call and shared from then on, so returning a reference is fine.
  static const std::map<std::string, LetterRow> rows = {
      {"o", {-5, -25, 6, -25, 39, 101, 2, {"phonic_o_short.mp3", "phonic_o_long.mp3"}}},
      {"p", {-12, -25, 8, -25, 41, 101, 6, {"phonic_p.mp3"}}},
      {"r", {-9, -25, 8, -25, 35, 101, 2, {"phonic_r.mp3"}}},
      {"s", {-6, -25, 7, -25, 34, 101, 2, {"phonic_s.mp3"}}},
      {"t", {-8, -25, 7, -25, 32, 101, 3, {"phonic_t.mp3"}}},
      {"w", {-10, -24, 10, -24, 58, 101, 2, {"phonic_w.mp3"}, true}},
      {"A", {0, -39, 0, -39, 52, 101, 3, {"phonic_a_short.mp3", "phonic_a_long.mp3"}}},
  };
  return rows;
}

inline nlohmann::json rowJson(const LetterRow& row) {
  nlohmann::json out = {{"eye1x", row.eye1x},
                        {"eye1y", row.eye1y},
                        {"eye2x", row.eye2x},
                        {"eye2y", row.eye2y},
                        {"width", row.width},
                        {"height", row.height},
                        {"actualHeight", row.actualHeight},
                        {"phonics", row.phonics}};
  // The key is written only when true, so whoever reads the table has to take a missing key as
  // false.
  if (row.useGlasses) out["useGlasses"] = true;
  return out;
}

// Each test is one run of the app with a small resource tree of its own: the letter table, the
// eye sheet and mask, a glyph per letter of the table, glasses, the hint arrow, and silent sounds
// of known lengths. Random draws are seeded, so each run is the same.
class PuzzleTest : public cmn::testing::DecoratorTest {
 protected:
  PuzzleTest() {
    // Seeding comes first, so that draws made during a test start from the same state on each run.
    platform::seedRandom(7);
    platform::files::makeFolders(platform::files::join(resources, "zadozudavu"));
    nlohmann::json table = nlohmann::json::object();
    for (const auto& [letter, row] : builtInLetterRows()) table[letter] = rowJson(row);
    // Extra rows are written second and would replace a built-in row of the same letter, which the
    // table reader would then report as a disagreement. The two sets must therefore stay apart.
    for (const auto& [letter, row] : extraRows()) table[letter] = rowJson(row);
    writeLetterTable(table);
    writeResource("zadozudavu/morglet_letter_eye.json", kEyeSheetJson);
    writePng("zadozudavu/images/morglet_letter_eye.png", kEyeSheetSize, kEyeSheetSize);
    writePng("zadozudavu/images/mask_eye.png", 24, 24);
    writePng("zadozudavu/images/letter_decoration_glasses.png");
    writePng("zadozudavu/images/letter_decoration_glasses2.png");
    writePng("zadozudavu/images/Hint_Arrow.png");
    for (const auto& [letter, row] : table.items()) {
      writePng(glyphName(letter));
      // Small and capital letters share a name sound, so "a" and "A" both write letter_a.mp3. The
      // second write has the same length and changes nothing.
      writeSound("zadozudavu/audio/letter_" + lower(letter) + ".mp3", kNameMs);
      for (const auto& phonic : row["phonics"])
        writeSound("zadozudavu/audio/" + phonic.get<std::string>(), kPhonicMs);
    }
    writeSound("audio/SFX_KidsCheeringClapping.mp3", kCheeringMs);
  }

  void writeLetterTable(const nlohmann::json& table) {
    writeResource("zadozudavu/letter_table.json", table.dump());
    // The table is kept as a loaded module. Without unloading it, a table written in the middle of
    // a test would go unnoticed if an earlier lookup had already loaded the old one.
    rt.modules().unload("zadozudavu.letter_table");
  }

  // The group comes back undecorated. Stage and caller both hold it, so a test can still read its
  // fields after clean() has taken it off the stage.
  template <class T>
  std::shared_ptr<T> onStage(double x = 0, double y = 0) {
    auto group = platform::make<T>();
    group->x = x;
    group->y = y;
    rt.stage().insert(group);
    return group;
  }

  // The files played so far, in order.
  std::vector<std::string> played() const {
    std::vector<std::string> out;
    for (const auto& r : platform::headlessAudio()->records(platform::AudioRecord::Kind::play))
      out.push_back(r.file);
    return out;
  }
  int timesPlayed(const std::string& file) const {
    const auto files = played();
    return static_cast<int>(std::count(files.begin(), files.end(), file));
  }
  void clearPlayed() { platform::headlessAudio()->clearRecords(); }
  // This is a total over all channels, so with several creatures it does not tell which one is
  // speaking.
  int playingCount() const { return platform::audio().playingChannelCount(); }

  static std::string lower(std::string text) {
    // The cast matters because tolower() is undefined for negative values, which a plain char can
    // have.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }
  static std::string glyphName(const std::string& letter) {
    // The prefix carries the case and the rest is in small letters: "A" gives letter_cap_a.png and
    // "a" gives letter_low_a.png, which stay distinct even where file names ignore case. The
    // letter must not be empty, because front() needs a character.
    const bool capital = std::isupper(static_cast<unsigned char>(letter.front()));
    return std::string("zadozudavu/images/") + (capital ? "letter_cap_" : "letter_low_") + lower(letter) +
           ".png";
  }
};

}  // namespace zadozudavu::test
