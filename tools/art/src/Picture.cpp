/*
 * Renders an SVG once per scale and hands that image to the writer chosen by each output's
 * extension, stopping at the first failure.
 */
#include "Picture.h"

#include "OutputFiles.h"
#include "ResourcePaths.h"
#include "SvgDocument.h"

namespace morglet::art {
namespace {

constexpr int kJpegQuality = 90;

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool writePicture(const std::string& svgFile, int width, int height, const std::vector<int>& scales,
                  const std::vector<std::string>& outputs) {
  auto doc = SvgDocument::fromFile(svgFile);
  if (!doc) return false;
  for (int scale : scales) {
    const Image image = doc->render(width * scale, height * scale);
    for (const std::string& out : outputs) {
      const std::string file = variantPath(out, scale);
      // The ending is tested on the name as given, in exact case; the scale suffix goes before the
      // extension and would not change the answer.
      const bool ok = endsWith(out, ".jpg") ? writeJpeg(image, file, kJpegQuality) : writePng(image, file);
      if (!ok) return false;
    }
  }
  return true;
}

}  // namespace morglet::art
