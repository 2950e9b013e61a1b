/*
 * Enumerates each combination of a scene's blank choices and names it by joining the chosen texts.
 */
#include "clip_names.h"

#include <cctype>

namespace morglet::voice {

// "Red Fox" and "Hat" give "redfoxhat". The unsigned char matters: isspace and tolower are
// undefined for negative values.
std::string clipName(const std::vector<std::string>& chosenTexts) {
  std::string name;
  for (const auto& text : chosenTexts)
    for (unsigned char ch : text)
      if (!std::isspace(ch)) name += char(std::tolower(ch));
  return name;
}

std::vector<Clip> sceneClips(const Scene& scene) {
  // Starts from one empty clip, so a scene without blanks yields a single clip with an empty name.
  std::vector<Clip> clips{{}};
  for (const auto& segment : scene.segments) {
    if (!segment.isBlank) continue;
    // Each blank multiplies the list: 2 choices, then 3, give 6 clips, the last blank varying
    // fastest. A blank without choices leaves none.
    std::vector<Clip> longer;
    for (const auto& clip : clips) {
      for (size_t c = 0; c < segment.choices.size(); ++c) {
        Clip next = clip;
        next.choices.push_back(c);
        longer.push_back(next);
      }
    }
    clips = std::move(longer);
  }
  for (auto& clip : clips) {
    std::vector<std::string> texts;
    size_t blank = 0;
    for (const auto& segment : scene.segments)
      if (segment.isBlank) texts.push_back(segment.choices[clip.choices[blank++]].text);
    clip.name = clipName(texts);
  }
  return clips;
}

}  // namespace morglet::voice
