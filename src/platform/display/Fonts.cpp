#include "platform/display/Fonts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/system/FileSystem.h"

namespace platform {
namespace {

struct FontEntry {
  std::string_view name;
  std::string_view file;
  std::string_view systemFolder;
};

// Andika has the single-storey a and g that children learn to read.
constexpr FontEntry kFonts[] = {
    {"Chewy", "Andika-Regular.ttf", "/usr/share/fonts/truetype/andika"},
    {"Nunito-Regular", "Quicksand-Regular.ttf", "/usr/share/fonts/truetype/quicksand"},
    {kSystemFont, "DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu"},
    {kSystemFontBold, "DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu"},
    {"Helvetica", "LiberationSans-Regular.ttf", "/usr/share/fonts/truetype/liberation"},
};

constexpr int kMeasureScale = 4;

const FontEntry* find(std::string_view fontName) {
  const auto it = std::find_if(std::begin(kFonts), std::end(kFonts),
                               [&](const FontEntry& e) { return e.name == fontName; });
  return it != std::end(kFonts) ? it : nullptr;
}

const FontEntry& entryFor(const std::string& fontName) {
  const FontEntry* entry = find(fontName);
  return entry ? *entry : *find(kSystemFont);
}

// Fonts stay open until the process ends; TTF needs no video, so this works headless too.
class FontCache {
 public:
  ~FontCache() {
    for (auto& [key, font] : fonts_) {
      if (font) TTF_CloseFont(font);
    }
    if (initialised_) TTF_Quit();
  }

  TTF_Font* open(const std::string& file, int pointSize) {
    const auto key = std::make_pair(file, pointSize);
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = ready() ? TTF_OpenFont(file.c_str(), pointSize) : nullptr;
    if (!font && failed_.insert(file).second)
      logLine("font '" + file + "' cannot be opened: " + TTF_GetError());
    fonts_[key] = font;
    return font;
  }

 private:
  bool ready() {
    if (!initialised_) initialised_ = TTF_Init() == 0;
    return initialised_;
  }
  bool initialised_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::set<std::string> failed_;
};

FontCache& cache() {
  static FontCache fonts;
  return fonts;
}

}  // namespace

std::string fontFile(const std::string& fontName) {
  const FontEntry& entry = entryFor(fontName);
  const std::string file(entry.file);
  if (Runtime::exists()) {
    if (auto copy = Runtime::current().files().pathForFile("fonts/" + file)) return *copy;
  }
  return files::join(std::string(entry.systemFolder), file);
}

TTF_Font* openFont(const std::string& file, int pointSize) {
  return cache().open(file, pointSize);
}

FontMeasure::FontMeasure(const std::string& fontName, double size)
    : size_(std::isfinite(size) ? std::clamp(size, 0.0, 4096.0) : 0.0) {
  const int points = std::max(1, static_cast<int>(std::lround(size_ * kMeasureScale)));
  font_ = openFont(fontFile(fontName), points);
  unitsPerPoint_ = size_ / points;
}

// Without its font a text measures nothing wide and one size high: the log line says why.
double FontMeasure::textWidth(const std::string& text) const {
  int w = 0, h = 0;
  if (!font_ || text.empty() || TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0;
  return w * unitsPerPoint_;
}

double FontMeasure::lineHeight() const {
  return font_ ? TTF_FontLineSkip(font_) * unitsPerPoint_ : size_;
}

}  // namespace platform
