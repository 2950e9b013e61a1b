/*
 * Has an outside recogniser listen to a sound and scores what it heard against the text. The sound
 * goes through a temporary folder as a WAV, is resampled by sox and handed to pocketsphinx, whose
 * printed output is parsed into words with start times or into a single letter. compare then
 * aligns such words with the expected ones, and its results can be summed over many sounds.
 */
#include "recognition.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "audio_file.h"
#include "process.h"

namespace morglet::voice {

namespace {

constexpr int kRecogniserRate = 16000;

// Skips silence and noise marks such as "<s>" or "[NOISE]", which are not words of the text.
bool isFiller(const std::string& word) {
  return word.empty() || word[0] == '<' || word[0] == '[';
}

// "was(2)" names the second pronunciation of "was".
std::string withoutVariant(const std::string& word) {
  // Without a bracket find gives npos, and substr then returns the whole word.
  return word.substr(0, word.find('('));
}

// Lines of "word start end confidence"; the hypothesis line before them has no numbers in its place.
std::vector<HeardWord> parseTimes(const std::string& printed) {
  std::vector<HeardWord> heard;
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string word;
    double start = 0, end = 0, confidence = 0;
    if (!(fields >> word >> start >> end >> confidence) || isFiller(word)) continue;
    heard.push_back({withoutVariant(word), start});
  }
  return heard;
}

// Runs the recogniser over the sound at its own rate, with the extra options given.
std::string recogniserOutput(const Pcm& pcm, const TempFolder& work, std::vector<std::string> options) {
  const std::string source = work.path() + "/heard.wav";
  const std::string resampled = work.path() + "/heard16k.wav";
  writeWav(source, pcm);
  // -R keeps sox repeatable, so the same sound gives the same samples on each run.
  runProgram({"sox", "-R", source, "-r", std::to_string(kRecogniserRate), resampled});
  std::vector<std::string> argv{"pocketsphinx_continuous", "-infile", resampled, "-logfn", "/dev/null"};
  argv.insert(argv.end(), options.begin(), options.end());
  return runProgram(argv);
}

}  // namespace

std::vector<HeardWord> recognise(const Pcm& pcm) {
  TempFolder work;
  return parseTimes(recogniserOutput(pcm, work, {"-time", "yes"}));
}

std::string recogniseLetter(const Pcm& pcm) {
  TempFolder work;
  const std::string grammar = work.path() + "/letters.gram";
  // The unnamed stream is destroyed at the end of this statement, which writes the grammar out
  // before the recogniser opens it.
  std::ofstream(grammar)
      << "#JSGF V1.0;\ngrammar letters;\npublic <letter> = a | b | c | d | e | f | g | h | i | j | k | "
         "l | m | n | o | p | q | r | s | t | u | v | w | x | y | z;\n";
  std::istringstream heard(recogniserOutput(pcm, work, {"-jsgf", grammar}));
  std::string letter;
  // Takes the first word only. Empty output leaves the letter empty.
  heard >> letter;
  return letter;
}

// "Don't!" becomes "don't". A hyphen is dropped without splitting, so "ice-cream" becomes
// "icecream".
std::string normalisedWord(const std::string& printed) {
  std::string out;
  for (unsigned char c : printed)
    if (std::isalpha(c) || c == '\'') out += char(std::tolower(c));
  return out;
}

Agreement& Agreement::operator+=(const Agreement& other) {
  words += other.words;
  errors += other.errors;
  matched += other.matched;
  withinBound += other.withinBound;
  return *this;
}

// Words are compared exactly, so the caller passes them already normalised, with one start for
// each word. For "the cat" heard as "the a cat" the result is 2 words, 1 error and 2 matched.
Agreement compare(const std::vector<std::string>& words, const std::vector<double>& starts,
                  const std::vector<HeardWord>& heard, double boundSeconds) {
  const size_t n = words.size(), m = heard.size();
  // cost[i][j]: least edits between the first i words and the first j heard words.
  std::vector<std::vector<size_t>> cost(n + 1, std::vector<size_t>(m + 1));
  // Against an empty row the only edits are deletions here and insertions in the next loop.
  for (size_t i = 0; i <= n; ++i) cost[i][0] = i;
  for (size_t j = 0; j <= m; ++j) cost[0][j] = j;
  for (size_t i = 1; i <= n; ++i)
    for (size_t j = 1; j <= m; ++j)
      cost[i][j] = std::min({cost[i - 1][j] + 1, cost[i][j - 1] + 1,
                             cost[i - 1][j - 1] + (words[i - 1] == heard[j - 1].text ? 0 : 1)});

  Agreement a{n, cost[n][m], 0, 0};
  // Walks one cheapest path back from the end. Words left over when either side runs out are
  // already counted in errors.
  for (size_t i = n, j = m; i > 0 && j > 0;) {
    const bool same = words[i - 1] == heard[j - 1].text;
    // The diagonal step is tried first, so on a tie two words are paired rather than one of them
    // dropped.
    if (cost[i][j] == cost[i - 1][j - 1] + (same ? 0 : 1)) {
      if (same) {
        ++a.matched;
        if (std::abs(starts[i - 1] - heard[j - 1].start) <= boundSeconds) ++a.withinBound;
      }
      --i, --j;
    } else if (cost[i][j] == cost[i - 1][j] + 1) {
      --i;
    } else {
      --j;
    }
  }
  return a;
}

}  // namespace morglet::voice
