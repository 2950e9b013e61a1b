/*
 * Parses SVG text with librsvg and rasterises the whole document, or one element of it, into a
 * straight-alpha image. Loading from a file ends in fromText, which hands the parsed handle to the
 * constructor; that takes the size in pixels and scans the raw text for part ids. Each render
 * draws on a fresh Canvas and converts its pixels through toImage. Failures go to stderr: loading
 * and elementBounds then give nullopt, while the render methods still return the canvas as an
 * image.
 */
#include "SvgDocument.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

namespace morglet::art {
namespace {

// Cairo keeps premultiplied native-endian ARGB; the PNG and JPEG writers want straight RGBA.
Image toImage(cairo_surface_t* surface) {
  // Cairo may hold pending drawing, so the flush has to come before the pixels are read directly.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  Image image(w, h);
  for (int y = 0; y < h; ++y) {
    // The stride counts bytes and may exceed w * 4, so each row is found from the byte pointer.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t argb = row[x];
      const unsigned a = argb >> 24;
      auto* p = image.pixel(x, y);
      p[3] = static_cast<std::uint8_t>(a);
      if (a == 0) continue;
      for (int c = 0; c < 3; ++c) {
        const unsigned premultiplied = (argb >> (16 - 8 * c)) & 0xff;
        // Adding a / 2 rounds to nearest: alpha 128 with a stored 64 gives (64 * 255 + 64) / 128 =
        // 128. The cap keeps a stored colour larger than its alpha within a byte.
        p[c] = static_cast<std::uint8_t>(std::min(255u, (premultiplied * 255 + a / 2) / a));
      }
    }
  }
  return image;
}

// Owns a surface and its context. The surface is declared first because cr is created from it, and
// copying is deleted since two owners would destroy both twice.
struct Canvas {
  cairo_surface_t* surface;
  cairo_t* cr;
  Canvas(int w, int h)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)) {}
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
};

// Matches the raw text, not the parsed tree: class="part" must come straight after <g and id
// straight after that, both in double quotes, or the group is not listed.
std::vector<std::string> scanPartIds(const std::string& text) {
  static const std::regex part(R"re(<g\s+class="part"\s+id="([^"]+)")re");
  std::vector<std::string> ids;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), part); it != std::sregex_iterator(); ++it) {
    ids.push_back((*it)[1]);
  }
  return ids;
}

// Takes ownership of error and frees it, so callers must not use it afterwards; null is accepted.
void reportError(const std::string& what, const std::string& name, GError* error) {
  std::cerr << "art: " << what << " " << name << ": " << (error ? error->message : "unknown error") << "\n";
  if (error) g_error_free(error);
}

}  // namespace

// Takes over the caller's reference to handle; copies of the document share it, and the last one
// releases it.
SvgDocument::SvgDocument(RsvgHandle* handle, std::string name, const std::string& text)
    : handle_(handle, g_object_unref), name_(std::move(name)), partIds_(scanPartIds(text)) {
  gdouble w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
    std::cerr << "art: " << name_ << " has no width and height in user units\n";
  }
  width_ = w;
  height_ = h;
}

std::optional<SvgDocument> SvgDocument::fromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "art: cannot read " << path << "\n";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return fromText(text.str(), path);
}

std::optional<SvgDocument> SvgDocument::fromText(const std::string& text, const std::string& name) {
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
  if (!handle) {
    reportError("cannot parse", name, error);
    return std::nullopt;
  }
  // Set before the constructor asks for the pixel size, since physical units such as inches
  // convert through it: 1in becomes 96 pixels.
  rsvg_handle_set_dpi(handle, 96.0);
  return SvgDocument(handle, name, text);
}

Image SvgDocument::render(int width, int height) const {
  Canvas canvas(width, height);
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  GError* error = nullptr;
  if (!rsvg_handle_render_document(handle_.get(), canvas.cr, &viewport, &error)) {
    reportError("cannot render", name_, error);
  }
  return toImage(canvas.surface);
}

Image SvgDocument::renderElement(const std::string& id, double originX, double originY, double scale,
                                 int width, int height) const {
  Canvas canvas(width, height);
  // The viewport places the whole document, not the element. With originX 10 and scale 2 it starts
  // at -20, so document x 10 lands on pixel 10 * 2 - 20 = 0.
  RsvgRectangle viewport{-originX * scale, -originY * scale, width_ * scale, height_ * scale};
  GError* error = nullptr;
  if (!rsvg_handle_render_layer(handle_.get(), canvas.cr, ("#" + id).c_str(), &viewport, &error)) {
    reportError("cannot render #" + id + " of", name_, error);
  }
  return toImage(canvas.surface);
}

std::optional<Bounds> SvgDocument::elementBounds(const std::string& id) const {
  // A viewport of the document's own size keeps the scale at 1, so the extents come back in user
  // units.
  RsvgRectangle viewport{0, 0, width_, height_};
  RsvgRectangle ink{}, logical{};
  GError* error = nullptr;
  if (!rsvg_handle_get_geometry_for_layer(handle_.get(), ("#" + id).c_str(), &viewport, &ink, &logical,
                                          &error)) {
    reportError("no element #" + id + " in", name_, error);
    return std::nullopt;
  }
  return Bounds{ink.x, ink.y, ink.width, ink.height};
}

}  // namespace morglet::art
