#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "story_script.h"

namespace morglet::voice {

// What the app will hear of one narration sound: word starts and length, measured on the MP3 as a
// player decodes it.
struct SoundTiming {
  std::vector<double> starts;
  double seconds = 0;
};
using TimingTable = std::map<std::string, SoundTiming>;  // by resource path

// Throws on a script the app could not play: a choice whose picture name, letters or phonic indexes
// do not fit its word, or a sound without timings.
void checkStoryScript(const StoryScript& script, const TimingTable& timings);

// The story data array: one scene record per scene, the fields named as the app reads them.
nlohmann::ordered_json storyData(const StoryScript& script, const TimingTable& timings);

// Per scene id: {"intro": narration under the intro (none), "clips": {clip name: seconds of narration}}.
nlohmann::ordered_json clipDurations(const StoryScript& script, const TimingTable& timings);

}  // namespace morglet::voice
