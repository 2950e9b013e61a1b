#pragma once

#include <string>

#include "Image.h"

namespace morglet::art {

// Both writers use fixed settings and no time stamps, so equal images give equal bytes.
// They create missing parent folders and report failure by a message on stderr and false.
bool writePng(const Image& image, const std::string& path);
bool writeJpeg(const Image& image, const std::string& path, int quality);
bool writeTextFile(const std::string& path, const std::string& text);

}  // namespace morglet::art
