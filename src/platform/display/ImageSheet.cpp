/*
 * Checks a packed picture's JSON description and converts its frames from sheet units to file
 * pixels. Parsing runs from the module to the sheet, its frames and their trims, then to the
 * names; the first fault stops it, and parseSheetModule() logs the fault and drops the partial
 * result. A sheet works out one ratio per axis when it is built, from the size of the file really
 * read, so the same description serves variants of different resolution.
 */
#include "platform/display/ImageSheet.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/json/JsonNumber.h"

namespace platform {
namespace {

using Json = nlohmann::json;

// Sheet coordinates are pixels of one packed picture; no picture the app decodes is this large.
constexpr double kMostSheetUnits = 65536;

// Without a content size the frames are in the pixels of the named file, whichever file was read.
double ratio(const ImageFile& file, int pixels, const std::optional<double>& contentSize) {
  // A file 2048 pixels wide with content width 1024 gives 2, so a frame at x 100 starts at pixel
  // 200.
  return contentSize && *contentSize > 0 ? pixels / *contentSize : file.suffixScale;
}

// A number of `key` in `object`, from `above` (itself included when `orEqual`) to kMostSheetUnits.
std::optional<double> number(const Json& object, const char* key, double above, bool orEqual) {
  const auto it = object.find(key);
  // A missing key and a bad value both give none; parseTrim() and parseContentSize() look for the
  // key themselves to tell the two apart.
  if (it == object.end()) return std::nullopt;
  const auto value = json::checkedNumber(*it, above, kMostSheetUnits);
  if (!value || (*value == above && !orEqual)) return std::nullopt;
  return value;
}
std::optional<double> nonNegative(const Json& o, const char* key) {
  return number(o, key, 0, true);
}
std::optional<double> positive(const Json& o, const char* key) {
  return number(o, key, 0, false);
}

// The four trim fields come as a group: all of them, or none.
bool parseTrim(const Json& f, std::optional<FrameTrim>& out) {
  const auto sx = nonNegative(f, "sourceX"), sy = nonNegative(f, "sourceY");
  const auto sw = positive(f, "sourceWidth"), sh = positive(f, "sourceHeight");
  if (sx && sy && sw && sh) {
    out = FrameTrim{*sx, *sy, *sw, *sh};
    return true;
  }
  // Reached when at least one field is missing or bad. The frame counts as untrimmed when none of
  // the keys is there; a partial group or a bad value makes it malformed.
  return !f.contains("sourceX") && !f.contains("sourceY") && !f.contains("sourceWidth") &&
         !f.contains("sourceHeight");
}

std::optional<SheetFrame> parseFrame(const Json& f) {
  if (!f.is_object()) return std::nullopt;
  const auto x = nonNegative(f, "x"), y = nonNegative(f, "y");
  const auto w = positive(f, "width"), h = positive(f, "height");
  std::optional<FrameTrim> trim;
  if (!x || !y || !w || !h || !parseTrim(f, trim)) return std::nullopt;
  return SheetFrame{*x, *y, *w, *h, trim};
}

// A content size is optional; when given it must be a positive number.
bool parseContentSize(const Json& sheet, const char* key, std::optional<double>& out) {
  // An absent key leaves `out` empty, which makes ratio() fall back on the file's suffix scale.
  if (!sheet.contains(key)) return true;
  out = positive(sheet, key);
  return out.has_value();
}

// Returns the fault's text, and none on success, the reverse of the helpers above. On a fault
// `out` may already hold the frames read so far.
std::optional<std::string> parseSheet(const Json& sheet, SheetOptions& out) {
  if (!sheet.is_object()) return "\"sheet\" is not a record";
  const auto frames = sheet.find("frames");
  if (frames == sheet.end() || !frames->is_array()) return "\"sheet.frames\" is not a list";
  for (const auto& f : *frames) {
    auto frame = parseFrame(f);
    // `out` holds the frames already accepted, so after two good ones the message names frame 3,
    // counted from 1 as frame() does.
    if (!frame) return "frame " + std::to_string(out.frames.size() + 1) + " is malformed";
    out.frames.push_back(*frame);
  }
  if (!parseContentSize(sheet, "sheetContentWidth", out.sheetContentWidth) ||
      !parseContentSize(sheet, "sheetContentHeight", out.sheetContentHeight)) {
    return "the sheet's content size is not a positive number";
  }
  return std::nullopt;
}

std::optional<std::string> parseFrameIndex(const Json& index, int frameCount,
                                           std::map<std::string, int>& out) {
  if (!index.is_object()) return "\"frameIndex\" is not a record";
  for (const auto& [name, value] : index.items()) {
    // The upper bound is the number of frames read, so a stored name leads to a frame the sheet
    // has.
    const auto number = json::checkedWholeNumber(value, 1, frameCount);
    if (!number) return "frame index of '" + name + "' is not a frame number";
    out[name] = static_cast<int>(*number);
  }
  return std::nullopt;
}

std::optional<std::string> parseModule(const Json& module, SheetModule& out) {
  // The tests for an object and for the key come before at(), which throws when the key is
  // missing.
  if (!module.is_object() || !module.contains("sheet")) return "no \"sheet\" record";
  // The sheet must be read before the names, because its frame count limits them.
  if (auto fault = parseSheet(module.at("sheet"), out.sheet)) return fault;
  if (!module.contains("frameIndex")) return std::nullopt;
  return parseFrameIndex(module.at("frameIndex"), static_cast<int>(out.sheet.frames.size()), out.frameIndex);
}

}  // namespace

// The ratios read the members rather than the moved-from parameters, so file_ and options_ must
// stay declared before them.
ImageSheet::ImageSheet(ImageFile file, SheetOptions options)
    : file_(std::move(file)),
      options_(std::move(options)),
      xRatio_(ratio(file_, file_.pixels.width, options_.sheetContentWidth)),
      yRatio_(ratio(file_, file_.pixels.height, options_.sheetContentHeight)) {}

// The pointer refers into the sheet's own list, so it is valid as long as the sheet lives. For 3
// frames, 1 to 3 are accepted, and 3 reads frames[2].
const SheetFrame* ImageSheet::frame(int n) const {
  if (n < 1 || n > frameCount()) return nullptr;
  return &options_.frames[n - 1];
}

// The axes scale separately, since a content size may be given for one and not the other.
PixelRect ImageSheet::pixelRect(const SheetFrame& f) const {
  return {f.x * xRatio_, f.y * yRatio_, f.width * xRatio_, f.height * yRatio_};
}

std::shared_ptr<const ImageSheet> newImageSheet(const std::string& file, Directory dir,
                                                SheetOptions options) {
  auto resolved = resolveImageFile(file, dir);
  if (!resolved) return nullptr;
  return std::make_shared<const ImageSheet>(std::move(*resolved), std::move(options));
}

// An unknown name gives none rather than a default frame, so the caller decides what to show.
std::optional<int> SheetModule::getFrameIndex(const std::string& name) const {
  const auto it = frameIndex.find(name);
  if (it == frameIndex.end()) return std::nullopt;
  return it->second;
}

std::optional<SheetModule> parseSheetModule(const Json& module) {
  SheetModule out;
  if (auto fault = parseModule(module, out)) {
    logLine("sprite-sheet module: " + *fault);
    return std::nullopt;
  }
  return out;
}

}  // namespace platform
