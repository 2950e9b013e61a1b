// morglet_art: turns the SVG sources of assets/art into the pictures and sprite sheets of the
// resource tree. One command per call, so that the build can run many at once.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ContactSheets.h"
#include "LetterSet.h"
#include "Picture.h"
#include "SpriteSheet.h"

namespace {

using namespace morglet::art;

std::vector<int> parseScales(const std::string& list) {
  std::vector<int> scales;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) scales.push_back(std::stoi(item));
  return scales;
}

int usage() {
  std::cerr << "usage: morglet_art picture SVG WIDTH HEIGHT SCALES OUT...\n"
               "       morglet_art sheet DESCRIPTION ASSET_DIR OUT_DIR DEPFILE\n"
               "       morglet_art letters FONT ROWS PHONICS OUT_DIR\n"
               "       morglet_art letter-contact FONT ROWS GLASSES_SVG OUT_PNG\n"
               "       morglet_art sheet-contact MODULE_JSON SHEET_PNG OUT_PNG\n";
  return 2;
}

// 0 when the command did its work, 1 when it failed, 2 when it is not a known command.
int run(const std::string& command, const std::vector<std::string>& a) {
  auto result = [](bool ok) { return ok ? 0 : 1; };
  if (command == "picture" && a.size() >= 5) {
    return result(
        writePicture(a[0], std::stoi(a[1]), std::stoi(a[2]), parseScales(a[3]), {a.begin() + 4, a.end()}));
  }
  if (command == "sheet" && a.size() == 4) return result(buildSpriteSheet(a[0], a[1], a[2], a[3]));
  if (command == "letters" && a.size() == 4) {
    auto letters = buildLetterSet(a[0], a[1]);
    return result(letters && writeLetterResources(*letters, a[2], a[3]));
  }
  if (command == "letter-contact" && a.size() == 4) {
    auto letters = buildLetterSet(a[0], a[1]);
    return result(letters && writeLetterContactSheet(*letters, a[2], a[3]));
  }
  if (command == "sheet-contact" && a.size() == 3) return result(writeSheetContactSheet(a[0], a[1], a[2]));
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  try {
    return run(argv[1], {argv + 2, argv + argc});
  } catch (const std::exception& e) {
    std::cerr << "art: " << e.what() << "\n";
    return 1;
  }
}
