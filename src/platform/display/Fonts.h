#pragma once
#include <memory>
#include <string>
#include <vector>

// SDL_ttf's font handle, declared as SDL_ttf does, so that code which only names fonts does not see
// SDL_ttf; the code that measures and draws includes it.
typedef struct _TTF_Font TTF_Font;

namespace platform {

inline constexpr const char* kSystemFont = "native.systemFont";
inline constexpr const char* kSystemFontBold = "native.systemFontBold";

// The language the run's texts are written in, as "ja", "zh-Hant" or "fr". It picks the faces the
// system font stands for, as a device's system font follows its language. Until it is set, the
// device's locale.
void setTextLanguage(const std::string& code);
std::string textLanguage();

// One face of a font file: a collection (.ttc) holds several, told apart by their family names.
struct FontFace {
  std::string file;
  std::string family;  // empty: the file's first face
  bool operator==(const FontFace&) const = default;
};

// The faces a font name draws with in a language, in the order they are tried for each character:
// the name's own face, the faces of the language's script, a Latin face, then a face for each other
// script the app knows, so that no text of any language draws boxes. A face comes from the
// resources' "fonts/" folder when a copy is there, else from the installed system fonts. Unknown
// names get the system font.
std::vector<FontFace> fontFaces(const std::string& fontName, const std::string& language);
// The same list, shared from the runtime's cache, for the code that measures and draws.
std::shared_ptr<const std::vector<FontFace>> sharedFontFaces(const std::string& fontName,
                                                             const std::string& language);

// The file of the first face a font name draws with in the run's language.
std::string fontFile(const std::string& fontName);

// How a face is opened. Hinting fits the outlines to the pixel grid of the size they are drawn at;
// a text measured at another size than it is drawn has no use for it, and running the font's hinting
// programs is most of what measuring costs.
enum class Hinting { forDrawing, none };

// The face opened at a point size, kept open for the rest of the run; nullptr, logged once, when it
// cannot be opened.
TTF_Font* openFont(const FontFace& face, int pointSize, Hinting hinting = Hinting::forDrawing);

}  // namespace platform
