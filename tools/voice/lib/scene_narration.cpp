#include "scene_narration.h"

#include "spoken_text.h"

namespace morglet::voice {

namespace {

constexpr double kCutFadeSeconds = 0.005;
constexpr double kClosingRestSeconds = 0.15;
constexpr int kSilenceThreshold = 150;

// The chosen choice per segment (ignored for plain runs).
using Reading = std::vector<size_t>;

struct SpokenScene {
  Utterance utterance;
  std::vector<size_t> starts;       // per word
  std::vector<size_t> firstWordOf;  // per segment
};

std::vector<std::string> printedWords(const Segment& segment, size_t choice) {
  if (segment.isBlank) return segment.choices[choice].print;
  std::vector<std::string> words;
  for (const auto& w : segment.words) words.push_back(w.text);
  return words;
}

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

  NarrationPiece piece{std::move(audio), slice(spoken.utterance.pcm, begin, end), {}};
  if (last) {
    trimTrailingSilence(piece.pcm, kSilenceThreshold);
    appendSilence(piece.pcm, kClosingRestSeconds);
  }
  fadeEdges(piece.pcm, kCutFadeSeconds);
  for (size_t w = firstWord; w < endWord; ++w)
    piece.starts.push_back(double(spoken.starts[w] - begin) / piece.pcm.rate);
  return piece;
}

}  // namespace

std::vector<NarrationPiece> narrateScene(SpeechSynth& synth, const Scene& scene) {
  std::vector<NarrationPiece> pieces;
  const Reading firstChoices(scene.segments.size(), 0);
  const SpokenScene plain = speakReading(synth, scene, firstChoices);
  for (size_t s = 0; s < scene.segments.size(); ++s) {
    const Segment& segment = scene.segments[s];
    if (!segment.isBlank) {
      pieces.push_back(cutSegment(plain, s, segment.audio));
      continue;
    }
    for (size_t c = 0; c < segment.choices.size(); ++c) {
      Reading reading = firstChoices;
      reading[s] = c;
      const SpokenScene spoken = c == 0 ? plain : speakReading(synth, scene, reading);
      pieces.push_back(cutSegment(spoken, s, segment.choices[c].audio));
    }
  }
  return pieces;
}

}  // namespace morglet::voice
