#pragma once

#include <string>
#include <vector>

namespace morglet::art {

// Renders one SVG source at width x height content units, at every scale, into every output
// (".jpg" outputs as JPEG, others as PNG; scale 2 goes to the "@2x" file, and so on).
bool writePicture(const std::string& svgFile, int width, int height, const std::vector<int>& scales,
                  const std::vector<std::string>& outputs);

}  // namespace morglet::art
