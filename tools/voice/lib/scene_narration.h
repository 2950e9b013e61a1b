#pragma once

#include <string>
#include <vector>

#include "pcm.h"
#include "speech_synth.h"
#include "story_script.h"

namespace morglet::voice {

// One sound of the read-along: a plain run or one choice of a blank.
struct NarrationPiece {
  std::string audio;  // the resource path the story data names
  Pcm pcm;
  std::vector<double> starts;  // seconds from the start of pcm, one per printed word
};

// Speaks the scene as whole sentences and cuts every piece out of them at the word events, so each
// word keeps the melody it has in its sentence. Plain runs come from the reading with the first choice
// of every blank; a choice comes from the reading with that choice in its blank.
std::vector<NarrationPiece> narrateScene(SpeechSynth& synth, const Scene& scene);

}  // namespace morglet::voice
