#pragma once

#include <string>

namespace morglet::art {

// "@2x" for scale 2, "" for scale 1.
std::string scaleSuffix(int scale);

// The data file of a module: dots of the name become folders ("a.b" at scale 2 is "a/b@2x.json").
std::string moduleDataPath(const std::string& module, int scale);

// A picture file with the scale suffix put before its extension ("a/b.png" -> "a/b@2x.png").
std::string variantPath(const std::string& file, int scale);

}  // namespace morglet::art
