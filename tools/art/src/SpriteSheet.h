#pragma once

#include <string>
#include <vector>

namespace morglet::art {

// Builds one sprite-sheet module from its description (a JSON file beside the SVG sources):
// renders every frame, trims the frames marked so, packs them, and writes the module data and
// the sheet image at every scale the description lists, each an exact multiple of the base.
// Writes a depfile naming the sources read. Returns false (with messages on stderr) on any fault.
bool buildSpriteSheet(const std::string& descriptionFile, const std::string& assetDir,
                      const std::string& outDir, const std::string& depFile);

}  // namespace morglet::art
