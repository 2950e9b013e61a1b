#pragma once

#include <string>
#include <vector>

#include "story_script.h"

namespace morglet::voice {

// Widths of single-line texts in one font at one size, in the units of the size (72 dpi: 1 pt = 1 unit).
class FontMeter {
 public:
  FontMeter(const std::string& fontPath, int size);
  ~FontMeter();
  FontMeter(const FontMeter&) = delete;
  FontMeter& operator=(const FontMeter&) = delete;

  double width(const std::string& text) const;

 private:
  void* library_ = nullptr;
  void* face_ = nullptr;
};

struct TextLine {
  std::vector<std::string> words;
  double width = 0;
};

// The scene's printed text as the read-along lays it out: one label per word, a fixed gap between
// labels, a new line only after a word marked newLine. openBlanks[i] tells whether blank i (counted
// over the scene's blanks) is open; otherwise chosen[i] is its choice. The text is masked while any
// blank is open.
std::vector<TextLine> layoutScene(const Scene& scene, const std::vector<bool>& openBlanks,
                                  const std::vector<size_t>& chosen, const FontMeter& meter, double wordGap);

std::string maskLetters(const std::string& word);

// Every line of every state of the scene (each blank open or filled with any of its choices) that is
// wider than maxWidth, described for a build log; and the widest line seen.
struct LayoutReport {
  std::vector<std::string> problems;
  TextLine widest;
};
LayoutReport checkSceneLayout(const Scene& scene, const FontMeter& meter, double wordGap, double maxWidth);

}  // namespace morglet::voice
