#include "platform/display/Text.h"

#include <algorithm>

#include "platform/display/LineBreaks.h"
#include "platform/display/Typeface.h"

namespace platform {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (true) {
    const auto end = text.find('\n', from);
    std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(std::move(line));
    if (end == std::string::npos) return out;
    from = end + 1;
  }
}

// A row being filled. Pieces of one word join without a blank, at places where Chinese, Japanese
// or Thai may break and nothing is shaped across: their widths add up while the row fills, and the
// row is measured whole once it is done.
struct OpenRow {
  TextLine line;
  bool summed = false;
};

void closeRow(OpenRow& row, const FontMeasure& measure, std::vector<TextLine>& rows) {
  if (row.summed) row.line.width = measure.textWidth(row.line.text);
  rows.push_back(std::move(row.line));
  row = {};
}

// Greedy, measuring each candidate row whole so kerning counts; a piece wider than the box stands on
// a row of its own. The blanks between words are kept, those where a row breaks dropped. A piece is
// a word, or the part of one between the places where Chinese, Japanese and Thai text may break.
void addPiece(std::string_view gap, std::string_view piece, double boxWidth, const FontMeasure& measure,
              OpenRow& row, std::vector<TextLine>& rows) {
  const bool joins = gap.empty() && !row.line.text.empty();
  std::string candidate = row.line.text;
  if (!candidate.empty()) candidate += gap;
  candidate += piece;
  const double candidateWidth =
      joins ? row.line.width + measure.textWidth(std::string(piece)) : measure.textWidth(candidate);
  if (row.line.text.empty() || candidateWidth <= boxWidth) {
    row.line = {std::move(candidate), candidateWidth};
    row.summed = row.summed || joins;
    return;
  }
  closeRow(row, measure, rows);
  row.line = {std::string(piece), measure.textWidth(std::string(piece))};
}

void wrapLine(const std::string& line, double boxWidth, const FontMeasure& measure,
              std::vector<TextLine>& rows) {
  OpenRow row;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t gapStart = i;
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t wordStart = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (wordStart == i) break;
    std::string_view gap = std::string_view(line).substr(gapStart, wordStart - gapStart);
    for (std::string_view piece : piecesOfWord(std::string_view(line).substr(wordStart, i - wordStart))) {
      addPiece(gap, piece, boxWidth, measure, row, rows);
      gap = {};
    }
  }
  closeRow(row, measure, rows);
}

double alignedX(const std::string& align, double boxWidth, double rowWidth) {
  if (align == "center") return (boxWidth - rowWidth) / 2;
  if (align == "right") return boxWidth - rowWidth;
  return 0;
}

}  // namespace

Text::Text(const TextOptions& options)
    : text_(options.text),
      font_(options.font),
      size_(options.fontSize),
      boxWidth_(options.width),
      boxHeight_(options.height),
      align_(options.align) {
  x = options.x;
  y = options.y;
  layout();
}

void Text::setText(std::string text) {
  text_ = std::move(text);
  layout();
}

void Text::setSize(double size) {
  size_ = size;
  layout();
}

void Text::layout() {
  const FontMeasure measure(font_, size_);
  lineHeight_ = measure.lineHeight();
  lines_.clear();
  for (const auto& line : splitLines(text_)) {
    if (boxWidth_ > 0) {
      wrapLine(line, boxWidth_, measure, lines_);
    } else {
      lines_.push_back({line, measure.textWidth(line)});
    }
  }
  width_ = boxWidth_;
  if (boxWidth_ <= 0) {
    width_ = 0;
    for (const auto& row : lines_) width_ = std::max(width_, row.width);
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    lines_[i].x = alignedX(align_, width_, lines_[i].width);
    lines_[i].y = lineHeight_ * static_cast<double>(i);
  }
}

void Text::describe(std::ostream& out) const {
  PaintedObject::describe(out);
  out << " text=\"" << text_ << "\" font=" << font_ << " size=" << size_;
  if (boxWidth_ > 0) out << " box=" << boxWidth_ << " align=" << align_ << " rows=" << lines_.size();
}

EmbossColor EmbossedText::embossColor() const {
  if (emboss_) return *emboss_;
  const bool bright = (fill.r + fill.g + fill.b) / 3 > 0.5;
  return bright ? EmbossColor{{1, 1, 1, 0.0784}, {0, 0, 0, 0.502}}
                : EmbossColor{{1, 1, 1, 0.549}, {0, 0, 0, 0.0784}};
}

void EmbossedText::describe(std::ostream& out) const {
  Text::describe(out);
  const EmbossColor c = embossColor();
  out << " emboss=" << c.highlight.r << "," << c.highlight.g << "," << c.highlight.b << "," << c.highlight.a
      << "/" << c.shadow.r << "," << c.shadow.g << "," << c.shadow.b << "," << c.shadow.a;
}

std::shared_ptr<Text> newText(const TextOptions& options) {
  return make<Text>(options);
}
std::shared_ptr<EmbossedText> newEmbossedText(const TextOptions& options) {
  return make<EmbossedText>(options);
}

}  // namespace platform
