#include "festival_synth.h"

#include <fstream>
#include <sstream>

#include "audio_file.h"
#include "spoken_text.h"
#include "tool_error.h"

namespace morglet::voice {

namespace {

std::string schemeString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// Prints one marked line per token of the text: its start in seconds, or "-" when Festival made no word of
// it. The wave is resampled here, once, from the voice's own rate to the rate of the pipeline.
std::string script(const std::string& voice, double pace, const std::string& text, int rate,
                   const std::string& wav) {
  std::ostringstream s;
  s << "(voice_" << voice << ")\n"
    << "(set! hts_engine_params (append hts_engine_params (list '(\"-r\" " << pace << "))))\n"
    << "(set! utt (utt.synth (Utterance Text " << schemeString(text) << ")))\n"
    << "(utt.wave.resample utt " << rate << ")\n"
    << "(utt.save.wave utt " << schemeString(wav) << " 'riff)\n"
    << "(set! tok (utt.relation.first utt 'Token))\n"
    << "(while tok\n"
    << "  (set! w (item.relation.daughter1 tok 'Token))\n"
    << "  (if w (format t \"@@ %f\\n\" (item.feat w \"word_start\")) (format t \"@@ -\\n\"))\n"
    << "  (set! tok (item.next tok)))\n";
  return s.str();
}

std::vector<std::string> spaceSeparated(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Festival may print notes of its own; the lines of the script carry a mark.
std::vector<std::string> reportedStarts(const std::string& printed) {
  std::vector<std::string> starts;
  std::istringstream in(printed);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("@@ ", 0) == 0) starts.push_back(line.substr(3));
  return starts;
}

}  // namespace

FestivalSynth::FestivalSynth(std::string voice, double pace, int rate)
    : voice_(std::move(voice)), pace_(pace), rate_(rate) {}

Utterance FestivalSynth::speak(const std::string& text) {
  const std::string scm = work_.path() + "/speak.scm";
  const std::string wav = work_.path() + "/speak.wav";
  std::ofstream(scm) << script(voice_, pace_, text, rate_, wav);
  const std::vector<std::string> starts = reportedStarts(runProgram({"festival", "-b", scm}));

  Utterance out{readAudio(wav), {}};
  if (out.pcm.rate != rate_ || out.pcm.samples.empty())
    throw ToolError("festival could not speak \"" + text + "\"");
  // Festival splits tokens on white space, as the text was joined, so token i is word i.
  const std::vector<std::string> words = spaceSeparated(text);
  if (starts.size() != words.size())
    throw ToolError("festival reported " + std::to_string(starts.size()) + " tokens for \"" + text + "\"");
  int position = 1;
  for (size_t i = 0; i < words.size(); ++i) {
    const int length = codePoints(words[i]);
    if (starts[i] != "-") out.words.push_back({position, length, out.pcm.samplesFor(std::stod(starts[i]))});
    position += length + 1;
  }
  return out;
}

}  // namespace morglet::voice
