/*
 * Builds resource file names by adding a scale suffix before the extension; scale 1 adds nothing.
 */
#include "ResourcePaths.h"

#include <algorithm>

namespace morglet::art {

std::string scaleSuffix(int scale) {
  if (scale == 1) return {};
  // For scale 2 the text grows from "2" to "@2" to "@2x".
  std::string suffix = std::to_string(scale);
  suffix.insert(suffix.begin(), '@');
  suffix.push_back('x');
  return suffix;
}

std::string moduleDataPath(const std::string& module, int scale) {
  std::string path = module;
  std::replace(path.begin(), path.end(), '.', '/');
  return path + scaleSuffix(scale) + ".json";
}

std::string variantPath(const std::string& file, int scale) {
  const auto dot = file.rfind('.');
  // Without a dot there is no extension to keep, so the suffix goes at the end.
  if (dot == std::string::npos) return file + scaleSuffix(scale);
  return file.substr(0, dot) + scaleSuffix(scale) + file.substr(dot);
}

}  // namespace morglet::art
