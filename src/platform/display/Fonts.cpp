/*
 * Chooses the font files that draw a text and keeps opened fonts. A font name and a language give
 * an ordered list of faces, the preferred one first and fallbacks for other scripts behind it;
 * openFont then opens a single face at a size. The language and the lists belong to the current
 * runtime, while open fonts sit in one cache for the process. Without a runtime, lists come from
 * the system folders alone and are built anew at each call.
 */
#include "platform/display/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/FileSystem.h"

namespace platform {
namespace {

// Where a face is found: its file, the system folder to fall back on and, for a collection, the
// family to pick inside it. Without a family the file's first face is used.
struct FaceEntry {
  std::string_view file;
  std::string_view folder;
  std::string_view family = {};
};

constexpr std::string_view kDejaVu = "/usr/share/fonts/truetype/dejavu";
constexpr std::string_view kNoto = "/usr/share/fonts/truetype/noto";
constexpr std::string_view kNotoCjk = "/usr/share/fonts/opentype/noto";

// Andika has the single-storey a and g that children learn to read.
struct NamedFont {
  std::string_view name;
  FaceEntry face;
};
// A name missing here adds no face of its own, so its text starts with the language's faces or the
// default ones.
constexpr NamedFont kNamedFonts[] = {
    {"Chewy", {"Andika-Regular.ttf", "/usr/share/fonts/truetype/andika"}},
    {"Nunito-Regular", {"Quicksand-Regular.ttf", "/usr/share/fonts/truetype/quicksand"}},
    {"Helvetica", {"LiberationSans-Regular.ttf", "/usr/share/fonts/truetype/liberation"}},
};

struct Weights {
  FaceEntry regular, bold;
};

constexpr Weights kLatin{{"DejaVuSans.ttf", kDejaVu}, {"DejaVuSans-Bold.ttf", kDejaVu}};
// Noto's Latin is drawn to sit beside its Devanagari and Thai.
constexpr Weights kNotoLatin{{"NotoSans-Regular.ttf", kNoto}, {"NotoSans-Bold.ttf", kNoto}};

// Both weights carry the same family name; the weight lies in the choice of file.
constexpr Weights cjk(std::string_view family) {
  return {{"NotoSansCJK-Regular.ttc", kNotoCjk, family}, {"NotoSansCJK-Bold.ttc", kNotoCjk, family}};
}

// The Noto CJK collections hold one face per region; each draws the shared characters in the forms
// its readers learnt.
struct ScriptFaces {
  std::string_view language;
  Weights script;
  // Latin face to put right after the script's own; null goes straight on to kLatin.
  const Weights* latin;
};
// The order counts: addOtherScripts appends its fallbacks in it.
constexpr ScriptFaces kScripts[] = {
    {"zh-Hans", cjk("Noto Sans CJK SC"), nullptr},
    {"zh-Hant", cjk("Noto Sans CJK TC"), nullptr},
    {"ja", cjk("Noto Sans CJK JP"), nullptr},
    {"ko", cjk("Noto Sans CJK KR"), nullptr},
    {"hi", {{"NotoSansDevanagari-Regular.ttf", kNoto}, {"NotoSansDevanagari-Bold.ttf", kNoto}}, &kNotoLatin},
    {"th", {{"NotoSansThai-Regular.ttf", kNoto}, {"NotoSansThai-Bold.ttf", kNoto}}, &kNotoLatin},
};

const ScriptFaces* scriptFacesOf(std::string_view language) {
  const auto it = std::find_if(std::begin(kScripts), std::end(kScripts),
                               [&](const ScriptFaces& s) { return s.language == language; });
  return it != std::end(kScripts) ? it : nullptr;
}

// Only the CJK entries name a family, so that serves as their mark.
bool isCjk(const ScriptFaces& s) {
  return !s.script.regular.family.empty();
}

FontFace resolve(const FaceEntry& entry) {
  const std::string file(entry.file);
  // A copy under fonts/ wins over the system folder. The system file is not looked for here, so a
  // missing one shows only when it is opened.
  if (Runtime::exists()) {
    if (auto copy = Runtime::current().files().pathForFile("fonts/" + file))
      return {*copy, std::string(entry.family)};
  }
  return {files::join(std::string(entry.folder), file), std::string(entry.family)};
}

// The fallbacks after a language's own faces: one CJK face (the language's region if it has one,
// else Simplified Chinese), then Devanagari and Thai.
void addOtherScripts(const ScriptFaces* own, bool bold, std::vector<FaceEntry>& out) {
  for (const ScriptFaces& s : kScripts) {
    // Comparing addresses works because own points into kScripts. For "ja" this leaves Devanagari
    // and Thai, for "hi" Simplified Chinese and Thai, and without own faces all three.
    if (&s == own || (isCjk(s) && ((own && isCjk(*own)) || s.language != "zh-Hans"))) continue;
    out.push_back(bold ? s.script.bold : s.script.regular);
  }
}

std::string defaultLanguage(const DeviceInfo& device) {
  // A UI language that names the Chinese script settles it before the locale is asked.
  if (device.uiLanguage == "zh-Hant" || device.uiLanguage == "zh-Hans") return device.uiLanguage;
  // The first two letters are enough: "JA_jp" becomes "ja".
  std::string language = device.localeLanguage.substr(0, 2);
  std::ranges::transform(language, language.begin(), [](unsigned char c) { return std::tolower(c); });
  if (language != "zh") return language;
  const std::string& country = device.localeCountry;
  // Taiwan, Hong Kong and Macau read Traditional Chinese; any other country, or none, gets
  // Simplified.
  return country == "TW" || country == "HK" || country == "MO" ? "zh-Hant" : "zh-Hans";
}

// Per runtime, as its device and resource folder are: the language and the faces found so far.
struct TextSettings {
  // Starts from the device's settings until setTextLanguage replaces it.
  std::string language;
  // By name and language.
  std::map<std::pair<std::string, std::string>, std::shared_ptr<const std::vector<FontFace>>> faces;
};

// The static slot only serves to find the current runtime's object, so callers check first that a
// runtime exists.
TextSettings& settings() {
  static RuntimeLocal<TextSettings> slot([](Runtime& runtime) {
    return std::make_unique<TextSettings>(TextSettings{defaultLanguage(runtime.device()), {}});
  });
  return slot.get();
}

// Builds the list in order of preference. For bold text in "th", any named face is followed by
// Thai, Noto Latin, DejaVu, Simplified Chinese and Devanagari, all bold. DejaVu is added in every
// case, so the list is never empty, and fontFile relies on that when it takes the front.
std::vector<FontFace> facesOf(const std::string& fontName, const std::string& language) {
  const bool bold = fontName == kSystemFontBold;
  std::vector<FaceEntry> entries;
  for (const NamedFont& named : kNamedFonts) {
    if (named.name == fontName) entries.push_back(named.face);
  }
  const ScriptFaces* own = scriptFacesOf(language);
  if (own) entries.push_back(bold ? own->script.bold : own->script.regular);
  if (own && own->latin) entries.push_back(bold ? own->latin->bold : own->latin->regular);
  entries.push_back(bold ? kLatin.bold : kLatin.regular);
  addOtherScripts(own, bold, entries);
  std::vector<FontFace> faces;
  faces.reserve(entries.size());
  for (const FaceEntry& entry : entries) faces.push_back(resolve(entry));
  return faces;
}

// Fonts stay open until the process ends; TTF needs no video, so this works headless too.
class FontCache {
 public:
  // Fonts have to be closed before TTF_Quit(); failed ones are stored as null and passed over.
  ~FontCache() {
    for (auto& [key, font] : fonts_) {
      if (font) TTF_CloseFont(font);
    }
    if (initialised_) TTF_Quit();
  }

  TTF_Font* open(const FontFace& face, int pointSize, Hinting hinting) {
    const long index = indexOf(face);
    // Hinting is part of the key because it is set on the open font itself: a shared font would
    // change for its other users.
    const auto key = std::make_tuple(face.file, index, pointSize, hinting);
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = ready() && index >= 0 ? TTF_OpenFontIndex(face.file.c_str(), pointSize, index) : nullptr;
    // Logged once a face, whatever sizes and hintings are asked for later.
    if (!font && failed_.insert(face.file + "#" + face.family).second)
      logLine("font '" + face.file + "' " + face.family + " cannot be opened: " + TTF_GetError());
    if (font && hinting == Hinting::none) TTF_SetFontHinting(font, TTF_HINTING_NONE);
    // A failure is kept as null too, so the same request does not go back to the disk.
    fonts_[key] = font;
    return font;
  }

 private:
  bool ready() {
    // A failed start is tried again at the next call; success is remembered, so the destructor
    // knows whether to quit.
    if (!initialised_) initialised_ = TTF_Init() == 0;
    return initialised_;
  }

  // The face of a collection whose family is the one asked for; -1 when none is.
  long indexOf(const FontFace& face) {
    if (face.family.empty()) return 0;
    const auto key = std::make_pair(face.file, face.family);
    if (const auto it = indices_.find(key); it != indices_.end()) return it->second;
    long found = -1;
    // Opens one face after another until the family matches; opening past the last face fails and
    // ends the search. The size has no bearing on the name.
    for (long i = 0; ready() && found < 0; ++i) {
      TTF_Font* probe = TTF_OpenFontIndex(face.file.c_str(), 12, i);
      if (!probe) break;
      const char* family = TTF_FontFaceFamilyName(probe);
      if (family && face.family == family) found = i;
      TTF_CloseFont(probe);
    }
    // Gives open() a fitting reason to log in place of what the last probe left.
    if (found < 0) TTF_SetError("no face of the family in the file");
    // A miss is remembered as -1, so the collection is not probed again.
    return indices_[key] = found;
  }

  bool initialised_ = false;
  std::map<std::tuple<std::string, long, int, Hinting>, TTF_Font*> fonts_;
  std::map<std::pair<std::string, std::string>, long> indices_;
  std::set<std::string> failed_;
};

FontCache& cache() {
  static FontCache fonts;
  return fonts;
}

}  // namespace

// Needs no clearing of the lists, since they are kept by language; without a runtime the call does
// nothing.
void setTextLanguage(const std::string& code) {
  if (Runtime::exists()) settings().language = code;
}

std::string textLanguage() {
  return Runtime::exists() ? settings().language : std::string();
}

std::vector<FontFace> fontFaces(const std::string& fontName, const std::string& language) {
  return *sharedFontFaces(fontName, language);
}

// Callers share one unchanging list for each name and language, and it stays valid while they hold
// it, even after the runtime has gone.
std::shared_ptr<const std::vector<FontFace>> sharedFontFaces(const std::string& fontName,
                                                             const std::string& language) {
  if (!Runtime::exists()) return std::make_shared<const std::vector<FontFace>>(facesOf(fontName, language));
  // A reference to the map's slot, so filling it below also stores the list.
  auto& known = settings().faces[std::make_pair(fontName, language)];
  if (!known) known = std::make_shared<const std::vector<FontFace>>(facesOf(fontName, language));
  return known;
}

// The first choice alone, without its fallbacks.
std::string fontFile(const std::string& fontName) {
  return fontFaces(fontName, textLanguage()).front().file;
}

// The cache owns the font and returns the same pointer for the same request, so callers must not
// close it. Null means it could not be opened.
TTF_Font* openFont(const FontFace& face, int pointSize, Hinting hinting) {
  return cache().open(face, pointSize, hinting);
}

}  // namespace platform
