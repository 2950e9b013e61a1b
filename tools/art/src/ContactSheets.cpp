/*
 * Draws two kinds of overview picture for checking the art by eye. The letter sheet is composed as
 * one SVG text, a cell for each letter with its glyph, eyes, optional glasses and labels, and is
 * then rendered in one go. The packed-sheet picture is painted directly with cairo: checkerboard
 * first, then the sheet, then frame outlines and names on top. Both functions return false when
 * their input can't be used or the PNG can't be written.
 */
#include "ContactSheets.h"

#include <cairo.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "OutputFiles.h"
#include "SvgDocument.h"

namespace morglet::art {
namespace {

constexpr int kColumns = 13;
constexpr int kCellWidth = 90;
constexpr int kCellHeight = 132;

// A file that can't be opened gives an empty string, not an error.
std::string readText(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An XML declaration is allowed only at the very start of a document, so it must go before the
// picture is nested in another SVG.
std::string withoutProlog(std::string svg) {
  if (svg.rfind("<?xml", 0) == 0) svg.erase(0, svg.find("?>") + 2);
  return svg;
}

std::string eye(int x, int y) {
  std::ostringstream out;
  out << "<circle cx='" << x << "' cy='" << y << "' r='8.5' fill='#fff' stroke='#333' stroke-width='0.8'/>"
      << "<circle cx='" << x << "' cy='" << y << "' r='3.5' fill='#111'/>";
  return out.str();
}

std::string letterCell(const Letter& letter, int index, const std::string& glasses) {
  const LetterMetrics& m = letter.metrics;
  // Cells fill row by row: index 14 is row 1, column 1, with its centre at x = 1.5 * 90 = 135 and
  // y = 132 + 8 + 50.5 = 190.5.
  const int row = index / kColumns, column = index % kColumns;
  const double cx = (column + 0.5) * kCellWidth;
  const double cy = row * kCellHeight + 8 + LetterGlyphs::kPictureHeight / 2.0;
  std::string glyph = letter.placement.svg;
  // White ink would hardly show on the pale cell. The glyph's SVG must contain "#ffffff", as the
  // pictures from LetterGlyphs::place() do, because replace() throws when find() has no match.
  glyph.replace(glyph.find("#ffffff"), 7, "#333333");
  std::ostringstream out;
  // The group's origin is the glyph's centre, so the eye positions can be used unchanged and the
  // 101-unit picture runs from -50.5 to 50.5.
  out << "<g transform='translate(" << cx << "," << cy << ")'>"
      << "<rect x='" << -letter.placement.width / 2.0 << "' y='-50.5' width='" << letter.placement.width
      << "' height='101' fill='" << (letter.measured ? "#e4f2ff" : "#fff4d6") << "'/>"
      << "<g transform='translate(" << -letter.placement.width / 2.0 << ",-50.5)'>" << glyph << "</g>"
      << eye(m.eye1x, m.eye1y) << eye(m.eye2x, m.eye2y);
  if (letter.useGlasses)
    out << "<g transform='translate(-40," << m.eye1y - 12.5 << ")'>" << glasses << "</g>";
  out << "<text x='0' y='61' font-family='DejaVu Sans' font-size='8' text-anchor='middle' fill='#333'>"
      << letter.character << "  w " << letter.placement.width << "  h " << m.actualHeight << "</text>"
      << "<text x='0' y='70' font-family='DejaVu Sans' font-size='7' text-anchor='middle' fill='#555'>("
      << m.eye1x << "," << m.eye1y << ") (" << m.eye2x << "," << m.eye2y << ")</text></g>";
  return out.str();
}

}  // namespace

bool writeLetterContactSheet(const std::vector<Letter>& letters, const std::string& glassesSvg,
                             const std::string& outFile) {
  // Rounds up to whole rows: 26 letters need 2 and 27 need 3. The 14 units added to the height
  // hold the legend.
  const int rows = (static_cast<int>(letters.size()) + kColumns - 1) / kColumns;
  const int w = kColumns * kCellWidth, h = rows * kCellHeight + 14;
  const std::string glasses = withoutProlog(readText(glassesSvg));
  std::ostringstream svg;
  svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h << "'>"
      << "<rect width='100%' height='100%' fill='#ffffff'/>";
  for (std::size_t i = 0; i < letters.size(); ++i)
    svg << letterCell(letters[i], static_cast<int>(i), glasses);
  svg << "<text x='6' y='" << h - 4 << "' font-family='DejaVu Sans' font-size='9' fill='#333'>"
      << "yellow cell: row given; blue cell: row measured from the glyph. Labels: letter, width, "
         "actualHeight;"
      << " eye 1, eye 2 (from the glyph's centre)</text></svg>";
  auto doc = SvgDocument::fromText(svg.str(), "letter contact sheet");
  // If the SVG can't be parsed, nothing is rendered and no file is written.
  return doc && writePng(doc->render(w, h), outFile);
}

bool writeSheetContactSheet(const std::string& moduleDataFile, const std::string& sheetImage,
                            const std::string& outFile) {
  std::ifstream in(moduleDataFile);
  // With exceptions turned off, bad JSON comes back as a discarded value, which is tested below
  // together with the image.
  const auto data = nlohmann::json::parse(in, nullptr, false);
  // Cairo returns a surface object even on failure, with the error in its status, so it is
  // destroyed on the failing path too.
  cairo_surface_t* sheet = cairo_image_surface_create_from_png(sheetImage.c_str());
  if (data.is_discarded() || cairo_surface_status(sheet) != CAIRO_STATUS_SUCCESS) {
    std::cerr << "art: cannot read " << moduleDataFile << " or " << sheetImage << "\n";
    cairo_surface_destroy(sheet);
    return false;
  }
  const int w = cairo_image_surface_get_width(sheet), h = cairo_image_surface_get_height(sheet);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(out);
  for (int y = 0; y < h; y += 16) {
    for (int x = 0; x < w; x += 16) {
      // Squares alternate by the parity of their column plus row: (0, 0) is light, (16, 0) dark
      // and (16, 16) light again.
      const double shade = ((x + y) / 16) % 2 ? 0.55 : 0.7;
      cairo_set_source_rgb(cr, shade, shade, shade);
      cairo_rectangle(cr, x, y, 16, 16);
      cairo_fill(cr);
    }
  }
  // Painted over the checkerboard, the sheet lets the squares show through wherever it is
  // transparent.
  cairo_set_source_surface(cr, sheet, 0, 0);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 11);
  cairo_set_line_width(cr, 1);
  const auto& frames = data["sheet"]["frames"];
  for (const auto& [name, number] : data["frameIndex"].items()) {
    // Frame numbers count from 1 and the JSON array from 0, so number 1 selects frames[0].
    const auto& f = frames[number.get<int>() - 1];
    cairo_set_source_rgb(cr, 0.9, 0, 0.5);
    // The half-pixel shift puts the line on pixel centres. A frame at x 2 with width 30 is stroked
    // from 2.5 to 31.5, which colours columns 2 and 31, the outermost ones inside the frame.
    cairo_rectangle(cr, f["x"].get<int>() + 0.5, f["y"].get<int>() + 0.5, f["width"].get<int>() - 1,
                    f["height"].get<int>() - 1);
    cairo_stroke(cr);
    cairo_move_to(cr, f["x"].get<int>() + 3, f["y"].get<int>() + 12);
    cairo_show_text(cr, name.c_str());
  }
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(out, outFile.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  cairo_surface_destroy(sheet);
  return ok;
}

}  // namespace morglet::art
