#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Image.h"

typedef struct _RsvgHandle RsvgHandle;

namespace morglet::art {

struct Bounds {
  double x = 0, y = 0, width = 0, height = 0;
};

// One SVG source, rendered by librsvg. Coordinates are the document's user units, which are
// content units: rendering at scale s makes s pixels per unit.
class SvgDocument {
 public:
  static std::optional<SvgDocument> fromFile(const std::string& path);
  static std::optional<SvgDocument> fromText(const std::string& text, const std::string& name);

  double width() const { return width_; }
  double height() const { return height_; }

  // The whole document stretched to width x height pixels.
  Image render(int width, int height) const;

  // Only the element `id` (with its ancestors' transforms), the document scaled by `scale` and
  // shifted so that the document point (originX, originY) lands on the image's top-left corner.
  Image renderElement(const std::string& id, double originX, double originY, double scale, int width,
                      int height) const;

  // Ink extent of the element `id` in document units; absent when the id is unknown.
  std::optional<Bounds> elementBounds(const std::string& id) const;

  // Ids of the top-level groups marked as sheet parts: <g class="part" id="...">, in file order.
  const std::vector<std::string>& partIds() const { return partIds_; }

 private:
  SvgDocument(RsvgHandle* handle, std::string name, const std::string& text);

  std::shared_ptr<RsvgHandle> handle_;
  std::string name_;
  double width_ = 0, height_ = 0;
  std::vector<std::string> partIds_;
};

}  // namespace morglet::art
