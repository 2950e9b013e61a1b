/*
 * Joins words into the text to be spoken and maps the engine's word events back to those words.
 * joinWords records where each word lies, and wordStartSamples uses these ranges to find one
 * rising start sample per word.
 */
#include "spoken_text.h"

#include <optional>

#include "tool_error.h"

namespace morglet::voice {

int codePoints(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter
  // counts once.
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

SpokenText joinWords(const std::vector<std::string>& words) {
  SpokenText out;
  // "the" and "cat" get positions 1 and 5, the space taking position 4.
  int position = 1;
  for (const auto& w : words) {
    if (!out.text.empty()) {
      out.text += ' ';
      ++position;
    }
    out.positions.push_back(position);
    out.lengths.push_back(codePoints(w));
    out.text += w;
    position += out.lengths.back();
  }
  return out;
}

std::vector<size_t> wordStartSamples(const SpokenText& spoken, const std::vector<WordEvent>& events) {
  std::vector<std::optional<size_t>> starts(spoken.positions.size());
  for (const auto& e : events) {
    for (size_t i = 0; i < starts.size(); ++i) {
      const bool inside =
          e.textPosition >= spoken.positions[i] && e.textPosition < spoken.positions[i] + spoken.lengths[i];
      // If several events fall inside one word, the first in the list gives its start.
      if (inside && !starts[i]) starts[i] = e.sample;
    }
  }
  std::vector<size_t> out;
  for (size_t i = 0; i < starts.size(); ++i) {
    const std::string word = spoken.text.substr(size_t(spoken.positions[i] - 1), size_t(spoken.lengths[i]));
    if (!starts[i]) throw ToolError("no word event for \"" + word + "\" in \"" + spoken.text + "\"");
    // Equal starts are refused too, since a piece cut between them would have no samples.
    if (!out.empty() && *starts[i] <= out.back())
      throw ToolError("word \"" + word + "\" does not start after the word before it in \"" + spoken.text +
                      "\"");
    out.push_back(*starts[i]);
  }
  return out;
}

}  // namespace morglet::voice
