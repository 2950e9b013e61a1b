#include "scene_narration.h"

#include <algorithm>

#include "readings.h"
#include "spoken_text.h"

namespace morglet::voice {

namespace {

constexpr double kCutFadeSeconds = 0.005;
constexpr double kClosingRestSeconds = 0.15;
constexpr int kSilenceThreshold = 150;

struct SpokenScene {
  Utterance utterance;
  std::vector<size_t> starts;       // per word
  std::vector<size_t> firstWordOf;  // per segment
};

SpokenScene speakReading(SpeechSynth& synth, const Scene& scene, const Reading& reading) {
  std::vector<std::string> words;
  SpokenScene out;
  for (size_t s = 0; s < scene.segments.size(); ++s) {
    out.firstWordOf.push_back(words.size());
    for (auto& w : printedWords(scene.segments[s], reading[s])) words.push_back(std::move(w));
  }
  const SpokenText spoken = joinWords(words);
  out.utterance = synth.speak(spoken.text);
  out.starts = wordStartSamples(spoken, out.utterance.words);
  return out;
}

NarrationPiece cutSegment(const SpokenScene& spoken, size_t segment, std::string audio) {
  const bool last = segment + 1 == spoken.firstWordOf.size();
  const size_t firstWord = spoken.firstWordOf[segment];
  const size_t endWord = last ? spoken.starts.size() : spoken.firstWordOf[segment + 1];
  const size_t begin = spoken.starts[firstWord];
  const size_t end = last ? spoken.utterance.pcm.samples.size() : spoken.starts[endWord];

  // A piece starts at its first word and ends where its last word falls silent, so pieces played back
  // to back leave no pause between them; only the closing piece keeps a short rest.
  NarrationPiece piece{std::move(audio), slice(spoken.utterance.pcm, begin, end), {}};
  trimTrailingSilence(piece.pcm, kSilenceThreshold);
  if (last) appendSilence(piece.pcm, kClosingRestSeconds);
  fadeEdges(piece.pcm, kCutFadeSeconds);
  for (size_t w = firstWord; w < endWord; ++w)
    piece.starts.push_back(double(spoken.starts[w] - begin) / piece.pcm.rate);
  return piece;
}

}  // namespace

std::vector<NarrationPiece> narrateScene(SpeechSynth& synth, const Scene& scene) {
  const std::vector<Reading> readings = sceneReadings(scene);
  const SpokenScene first = speakReading(synth, scene, readings[0]);
  std::vector<NarrationPiece> pieces;
  for (size_t s = 0; s < scene.segments.size(); ++s)
    pieces.push_back(cutSegment(first, s, segmentAudio(scene.segments[s], 0)));
  // Each further reading differs from the first in one blank, and gives the sound of that choice.
  for (size_t r = 1; r < readings.size(); ++r) {
    const size_t s =
        size_t(std::find_if(readings[r].begin(), readings[r].end(), [](size_t c) { return c > 0; }) -
               readings[r].begin());
    const SpokenScene spoken = speakReading(synth, scene, readings[r]);
    pieces.push_back(cutSegment(spoken, s, segmentAudio(scene.segments[s], readings[r][s])));
  }
  return pieces;
}

}  // namespace morglet::voice
