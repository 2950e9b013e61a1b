#pragma once

#include <string>
#include <vector>

#include "story_script.h"

namespace morglet::voice {

// One word clip per combination of choices: the chosen texts in text order, white space removed,
// lower case. choices[i] lists the choice taken in blank i.
struct Clip {
  std::string name;
  std::vector<size_t> choices;
};

std::vector<Clip> sceneClips(const Scene& scene);
std::string clipName(const std::vector<std::string>& chosenTexts);

}  // namespace morglet::voice
