#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Fonts.h"
#include "platform/display/PaintedObject.h"

namespace platform {

struct TextOptions {
  std::string text;
  double x = 0, y = 0;
  std::string font = kSystemFont;
  double fontSize = 14;
  double width = 0;            // a box this wide, its lines wrapped at spaces, and between the characters of
                               // Chinese and Japanese and the words of Thai; 0: one row per line of the text
  double height = 0;           // 0: as high as its rows
  std::string align = "left";  // "left", "center" or "right" within the width
};

// One laid-out row; x and y are its top-left corner from the text's top-left corner.
struct TextLine {
  std::string text;
  double width = 0;
  double x = 0, y = 0;
};

// Text in one of the system's fonts, filled with its fill colour. Its rows are laid out from the real
// font files whenever the text or size changes, and kept for the renderer.
class Text : public PaintedObject {
 public:
  explicit Text(const TextOptions& options);
  std::string_view typeName() const override { return "Text"; }
  double width() const override { return width_; }
  double height() const override {
    return boxHeight_ > 0 ? boxHeight_ : lineHeight_ * static_cast<double>(lines_.size());
  }
  Bounds localBounds() const override { return anchoredBox(width(), height()); }
  void describe(std::ostream& out) const override;

  const std::string& text() const { return text_; }
  void setText(std::string text);
  double size() const { return size_; }
  void setSize(double size);
  const std::string& font() const { return font_; }
  const std::string& align() const { return align_; }
  double boxWidth() const { return boxWidth_; }

  const std::vector<TextLine>& lines() const { return lines_; }
  double lineHeight() const { return lineHeight_; }

 private:
  void layout();
  std::string text_;
  std::string font_;
  double size_;
  double boxWidth_, boxHeight_;
  std::string align_;
  std::vector<TextLine> lines_;
  double lineHeight_ = 0;
  double width_ = 0;
};

struct EmbossColor {
  Color highlight;
  Color shadow;
};

// Text with a light relief edge: a highlight copy and a shadow copy drawn under it, offset by
// kHighlightOffset and kShadowOffset. Until colours are set they follow the fill: a bright text
// gets a faint highlight and a strong shadow, a dark one the other way round.
class EmbossedText : public Text {
 public:
  using Text::Text;
  std::string_view typeName() const override { return "EmbossedText"; }
  void describe(std::ostream& out) const override;

  void setEmbossColor(const EmbossColor& colors) { emboss_ = colors; }
  EmbossColor embossColor() const;

  static constexpr Point kHighlightOffset{1, 1};
  static constexpr Point kShadowOffset{-1, -1};

 private:
  std::optional<EmbossColor> emboss_;
};

std::shared_ptr<Text> newText(const TextOptions& options);
std::shared_ptr<EmbossedText> newEmbossedText(const TextOptions& options);

}  // namespace platform
