/*
 * Builds a sprite sheet from a JSON description: an image and a data file per scale, plus a
 * dependency file. Builder collects the frames, measures each one's canvas and kept area, gives
 * each a place, and only then renders, because every step uses what the one before stored in
 * frames_. Measures and places are in base units and are multiplied by the scale on output, so all
 * scales share one layout. Parsed SVG documents are cached in documents_, which also supplies the
 * source list of the dependency file.
 */
#include "SpriteSheet.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "OutputFiles.h"
#include "ResourcePaths.h"
#include "SheetPacker.h"
#include "SvgDocument.h"

namespace morglet::art {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// None keeps the whole canvas, Auto finds the kept area from the ink, Fixed takes it from the
// description.
enum class Trim { None, Auto, Fixed };

// Filled in stages: collectFrames sets the names and sources, measureFrames the canvas and area,
// placeFrames the final place.
struct Frame {
  std::string name;
  std::string svg;
  std::string element;     // empty: the whole document is the frame's canvas
  bool ownBounds = false;  // the canvas is the element's own ink extent, never trimmed
  int canvasWidth = 0, canvasHeight = 0;
  int originX = 0, originY = 0;  // document point at the canvas's top-left corner
  Trim trim = Trim::None;
  Rect area;  // the kept part of the canvas, base units
  // Set early, with zero size, for a frame whose description has "at"; placeFrames puts in the
  // size or replaces the whole rectangle.
  std::optional<Rect> place;
  std::map<int, Image> renders;  // canvas renders by scale, kept while the sheet is built
};

// Element ids cannot hold spaces; a double underscore in an id stands for one.
std::string frameNameOf(const std::string& id) {
  // Pairs are taken from the left: "a__b" becomes "a b" and "a___b" becomes "a _b". A single
  // underscore stays.
  std::string name;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const bool space = id.compare(i, 2, "__") == 0;
    name.push_back(space ? ' ' : id[i]);
    if (space) ++i;
  }
  return name;
}

class Builder {
 public:
  Builder(json description, std::string assetDir)
      : d_(std::move(description)), assetDir_(std::move(assetDir)) {}

  // The dependency file comes last and names the data file of scale 1 as its target. Missing or
  // mistyped description fields throw from the steps below and are caught in buildSpriteSheet.
  bool build(const std::string& outDir, const std::string& depFile) {
    if (!collectFrames() || !measureFrames() || !placeFrames()) return false;
    for (int scale : d_.at("scales").get<std::vector<int>>()) {
      if (!writeScale(outDir, scale)) return false;
    }
    return writeDepFile(depFile, outDir + "/" + dataPathAt(1));
  }

 private:
  std::string module() const { return d_.at("module"); }
  // The old packer's sheets name their double-size variant "-hd" and describe frames by name.
  bool packerFormat() const { return d_.value("format", "") == "packer"; }
  std::string dataPathAt(int scale) const {
    if (!packerFormat() || scale == 1) return moduleDataPath(module(), scale);
    return moduleDataPath(module() + "-hd", 1);
  }
  std::string imagePathAt(int scale) const {
    const std::string image = d_.at("image");
    if (!packerFormat() || scale == 1) return variantPath(image, scale);
    const auto dot = image.rfind('.');
    return image.substr(0, dot) + "-hd" + image.substr(dot);
  }

  // Each SVG is parsed once, however many frames use it. The returned pointer stays good while
  // other documents are added, because a std::map does not move its entries. It is null when the
  // file cannot be loaded.
  const SvgDocument* document(const std::string& svg) {
    auto found = documents_.find(svg);
    if (found == documents_.end()) {
      auto doc = SvgDocument::fromFile(assetDir_ + "/" + svg);
      if (!doc) return nullptr;
      found = documents_.emplace(svg, std::move(*doc)).first;
    }
    return &found->second;
  }

  bool collectFrames() {
    for (const json& f : d_.value("frames", json::array())) {
      Frame frame;
      frame.name = f.at("name");
      frame.svg = f.at("svg");
      frame.element = f.value("element", "");
      if (f.contains("canvas")) {
        frame.canvasWidth = f["canvas"][0];
        frame.canvasHeight = f["canvas"][1];
      }
      if (f.contains("trim")) {
        // Any string means automatic trimming; otherwise four numbers are read as x, y, width and
        // height within the canvas, in base units.
        frame.trim = f["trim"].is_string() ? Trim::Auto : Trim::Fixed;
        if (frame.trim == Trim::Fixed) frame.area = {f["trim"][0], f["trim"][1], f["trim"][2], f["trim"][3]};
      }
      if (f.contains("at")) frame.place = Rect{f["at"][0], f["at"][1], 0, 0};
      frames_.push_back(std::move(frame));
    }
    // Elements from "parts" are cut to their own bounds and stay untrimmed; those from
    // "canvasParts" are drawn on the document's canvas and then trimmed to their ink.
    if (!addParts("parts", Trim::None, true) || !addParts("canvasParts", Trim::Auto, false)) return false;
    // The order by name puts equal names side by side for checkNames, and also fixes the frame
    // numbers written to the data file.
    std::sort(frames_.begin(), frames_.end(), [](const Frame& a, const Frame& b) { return a.name < b.name; });
    return checkNames();
  }

  // Adds one frame for each part id of the listed files, so a part drawn into an SVG joins the
  // sheet without an entry of its own; "frameCount" must then be raised to match.
  bool addParts(const char* key, Trim trim, bool ownBounds) {
    for (const json& file : d_.value(key, json::array())) {
      const SvgDocument* doc = document(file);
      if (!doc) return false;
      for (const std::string& id : doc->partIds()) {
        Frame frame;
        frame.name = frameNameOf(id);
        frame.svg = file;
        frame.element = id;
        frame.ownBounds = ownBounds;
        frame.trim = trim;
        frames_.push_back(std::move(frame));
      }
    }
    return true;
  }

  // Compares neighbours only, so it relies on frames_ being sorted by name.
  bool checkNames() const {
    for (std::size_t i = 1; i < frames_.size(); ++i) {
      if (frames_[i].name == frames_[i - 1].name) {
        std::cerr << "art: " << module() << " lists the frame \"" << frames_[i].name << "\" twice\n";
        return false;
      }
    }
    const std::size_t expected = d_.at("frameCount");
    if (frames_.size() != expected) {
      std::cerr << "art: " << module() << " has " << frames_.size() << " frames, expected " << expected
                << "\n";
      return false;
    }
    return true;
  }

  int finestScale() const {
    const auto scales = d_.at("scales").get<std::vector<int>>();
    return *std::max_element(scales.begin(), scales.end());
  }

  // Runs before placing because packing needs the area sizes. A frame with a fixed trim keeps the
  // area read from the description.
  bool measureFrames() {
    for (Frame& frame : frames_) {
      const SvgDocument* doc = document(frame.svg);
      if (!doc) return false;
      if (frame.ownBounds) {
        auto bounds = doc->elementBounds(frame.element);
        if (!bounds) return false;
        // Bounds are widened to whole units: x = 3.4 with width 5.2 ends at 8.6, so the origin is
        // 3, the right edge 9 and the canvas 6 wide. Rounding to nearest could cut off ink at the
        // edge.
        frame.originX = static_cast<int>(std::floor(bounds->x));
        frame.originY = static_cast<int>(std::floor(bounds->y));
        frame.canvasWidth = static_cast<int>(std::ceil(bounds->x + bounds->width)) - frame.originX;
        frame.canvasHeight = static_cast<int>(std::ceil(bounds->y + bounds->height)) - frame.originY;
      } else if (frame.canvasWidth == 0) {
        // A frame without "canvas" takes the document's own size.
        frame.canvasWidth = static_cast<int>(std::lround(doc->width()));
        frame.canvasHeight = static_cast<int>(std::lround(doc->height()));
      }
      if (frame.trim == Trim::None) frame.area = {0, 0, frame.canvasWidth, frame.canvasHeight};
      if (frame.trim == Trim::Auto && !autoTrim(frame, *doc)) return false;
    }
    return true;
  }

  // Trimmed at the finest scale, then widened to whole base units, so every scale keeps all ink.
  bool autoTrim(Frame& frame, const SvgDocument& doc) {
    const int s = finestScale();
    const Rect ink = opaqueBounds(render(frame, doc, s));
    if (ink.width == 0) {
      std::cerr << "art: frame \"" << frame.name << "\" of " << module() << " is empty\n";
      return false;
    }
    // The start rounds down and the end rounds up. At s = 2, ink from pixel 5 with width 4 ends at
    // 9, giving x0 = 2 and x1 = (9 + 1) / 2 = 5; the kept area then covers pixels 4 to 10 and
    // holds all of the ink.
    const int x0 = ink.x / s, y0 = ink.y / s;
    const int x1 = (ink.x + ink.width + s - 1) / s, y1 = (ink.y + ink.height + s - 1) / s;
    frame.area = {x0, y0, x1 - x0, y1 - y0};
    return true;
  }

  // Keeps the image in the frame, so the finest render made by autoTrim is used again when that
  // scale is written. The reference is good until writeScale erases the entry.
  const Image& render(Frame& frame, const SvgDocument& doc, int scale) {
    auto found = frame.renders.find(scale);
    if (found != frame.renders.end()) return found->second;
    const int w = frame.canvasWidth * scale, h = frame.canvasHeight * scale;
    Image image = frame.element.empty()
                      ? doc.render(w, h)
                      : doc.renderElement(frame.element, frame.originX, frame.originY, scale, w, h);
    return frame.renders.emplace(scale, std::move(image)).first->second;
  }

  // Given positions count only when every frame has one; if a single frame lacks "at", all frames
  // are packed and the given positions are overwritten.
  bool placeFrames() {
    const int w = d_.at("size")[0], h = d_.at("size")[1];
    const bool fixed = std::all_of(frames_.begin(), frames_.end(), [](const Frame& f) { return f.place; });
    if (fixed) {
      // "at" holds only the corner; the size comes from the measured area.
      for (Frame& f : frames_) f.place = Rect{f.place->x, f.place->y, f.area.width, f.area.height};
      return true;
    }
    std::vector<Rect> sizes;
    for (const Frame& f : frames_) sizes.push_back({0, 0, f.area.width, f.area.height});
    // The packed sizes are the kept areas, not the canvases, so trimming saves room in the sheet.
    auto placed = packRectangles(sizes, w, h, d_.value("gap", 1));
    if (!placed) {
      std::cerr << "art: the frames of " << module() << " do not fit into " << w << " x " << h << "\n";
      return false;
    }
    for (std::size_t i = 0; i < frames_.size(); ++i) frames_[i].place = (*placed)[i];
    return true;
  }

  ordered_json moduleData(int scale) const {
    ordered_json frames = ordered_json::array();
    ordered_json index = ordered_json::object();
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      ordered_json record;
      record["x"] = f.place->x * scale;
      record["y"] = f.place->y * scale;
      record["width"] = f.area.width * scale;
      record["height"] = f.area.height * scale;
      // Only trimmed frames need these: they tell where the kept area lay in the full canvas, so
      // that the frame can be shown as if untrimmed.
      if (f.trim != Trim::None) {
        record["sourceX"] = f.area.x * scale;
        record["sourceY"] = f.area.y * scale;
        record["sourceWidth"] = f.canvasWidth * scale;
        record["sourceHeight"] = f.canvasHeight * scale;
      }
      frames.push_back(record);
      // Frame numbers start at 1, so the first record in "frames" has index 1.
      index[f.name] = i + 1;
    }
    ordered_json sheet;
    sheet["frames"] = frames;
    sheet["sheetContentWidth"] = d_.at("size")[0].get<int>() * scale;
    sheet["sheetContentHeight"] = d_.at("size")[1].get<int>() * scale;
    ordered_json data;
    data["sheet"] = sheet;
    data["frameIndex"] = index;
    return data;
  }

  // {"frames": [{name, textureRect, spriteColorRect, spriteSourceSize}]}, in the image's pixels.
  ordered_json packerData(int scale) const {
    ordered_json frames = ordered_json::array();
    for (const Frame& f : frames_) {
      ordered_json record;
      record["name"] = f.name;
      record["textureRect"] = {{"x", f.place->x * scale},
                               {"y", f.place->y * scale},
                               {"width", f.area.width * scale},
                               {"height", f.area.height * scale}};
      record["spriteColorRect"] = {{"x", f.area.x * scale}, {"y", f.area.y * scale}};
      // The full canvas size, while textureRect holds the trimmed size; unlike in moduleData, both
      // are written for untrimmed frames too.
      record["spriteSourceSize"] = {{"width", f.canvasWidth * scale}, {"height", f.canvasHeight * scale}};
      frames.push_back(record);
    }
    ordered_json data;
    data["frames"] = frames;
    return data;
  }

  bool writeScale(const std::string& outDir, int scale) {
    Image sheet(d_.at("size")[0].get<int>() * scale, d_.at("size")[1].get<int>() * scale);
    for (Frame& f : frames_) {
      // measureFrames has already loaded every frame's document, so this lookup finds it in the
      // cache and the pointer is not null.
      const Image& canvas = render(f, *document(f.svg), scale);
      const Rect area{f.area.x * scale, f.area.y * scale, f.area.width * scale, f.area.height * scale};
      paste(sheet, crop(canvas, area), f.place->x * scale, f.place->y * scale);
      // Frees the canvas once it is pasted, so that the renders of one scale do not pile up in
      // memory; the reference canvas must not be used after this.
      f.renders.erase(scale);
    }
    const ordered_json data = packerFormat() ? packerData(scale) : moduleData(scale);
    return writeTextFile(outDir + "/" + dataPathAt(scale), data.dump(1) + "\n") &&
           writePng(sheet, outDir + "/" + imagePathAt(scale));
  }

  // Writes a make rule, the target followed by one source per continued line, so a build can see
  // which SVG files the sheet depends on. An empty path means that no such file is wanted and
  // counts as success.
  bool writeDepFile(const std::string& depFile, const std::string& target) const {
    if (depFile.empty()) return true;
    std::ofstream out(depFile);
    out << target << ":";
    std::set<std::string> sources;
    for (const auto& [svg, doc] : documents_) sources.insert(assetDir_ + "/" + svg);
    for (const auto& s : sources) out << " \\\n  " << s;
    out << "\n";
    return static_cast<bool>(out);
  }

  json d_;
  std::string assetDir_;
  std::vector<Frame> frames_;
  std::map<std::string, SvgDocument> documents_;
};

}  // namespace

// Broken JSON is found by the discarded value, since parsing runs without exceptions. A missing or
// wrongly typed field shows up only while building and arrives as an exception, which is turned
// into a message with the file's name and a false result.
bool buildSpriteSheet(const std::string& descriptionFile, const std::string& assetDir,
                      const std::string& outDir, const std::string& depFile) {
  std::ifstream in(descriptionFile);
  if (!in) {
    std::cerr << "art: cannot read " << descriptionFile << "\n";
    return false;
  }
  json description = json::parse(in, nullptr, false);
  if (description.is_discarded()) {
    std::cerr << "art: " << descriptionFile << " is not valid JSON\n";
    return false;
  }
  try {
    return Builder(std::move(description), assetDir).build(outDir, depFile);
  } catch (const json::exception& e) {
    std::cerr << "art: " << descriptionFile << ": " << e.what() << "\n";
    return false;
  }
}

}  // namespace morglet::art
