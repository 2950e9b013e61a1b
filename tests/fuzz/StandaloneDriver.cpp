// Runs one fuzz target without libFuzzer, on every file of the folders and files it is given and on
// cut and changed copies of each, so an ordinary test run walks the targets' error paths too. When
// an input crashes the target, the input is written to "<program>.crash" in the working folder and
// its origin is printed.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Present only in a sanitizer build: called when a sanitizer reports an error, before the exit.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Inputs this long or shorter are cut at every length and changed at every byte; longer ones at
// this many evenly spaced places.
constexpr std::size_t kEveryPlaceUpTo = 64;
constexpr std::size_t kEveryCutUpTo = 4096;

struct Current {
  std::string crashFile;
  std::string origin;
  const Bytes* input = nullptr;
};
Current current;

void reportCurrentInput() {
  if (!current.input) return;
  const Bytes* input = current.input;
  current.input = nullptr;  // a second report, from the abort that follows the first, writes nothing
  if (std::FILE* out = std::fopen(current.crashFile.c_str(), "wb")) {
    std::fwrite(input->data(), 1, input->size(), out);
    std::fclose(out);
  }
  std::fprintf(stderr, "\ncrashing input: %s (%zu bytes), written to %s\n", current.origin.c_str(),
               input->size(), current.crashFile.c_str());
}

void onFatalSignal(int signal) {
  reportCurrentInput();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

int runOne(const Bytes& input, std::string origin) {
  current.origin = std::move(origin);
  current.input = &input;
  LLVMFuzzerTestOneInput(input.data(), input.size());
  current.input = nullptr;
  return 1;
}

std::vector<std::size_t> places(std::size_t size, std::size_t everyUpTo) {
  std::vector<std::size_t> out;
  const std::size_t count = size <= everyUpTo ? size : kEveryPlaceUpTo;
  for (std::size_t k = 0; k < count; ++k) out.push_back(k * size / count);
  return out;
}

// Cut short, one bit or the top bit flipped, a byte set to 0 or 0xFF, a byte dropped, and the
// whole input twice over.
int runVariants(const Bytes& seed, const std::string& name) {
  int runs = runOne(seed, name);
  for (const std::size_t cut : places(seed.size(), kEveryCutUpTo)) {
    runs += runOne(Bytes(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(cut)),
                   name + " cut to " + std::to_string(cut) + " bytes");
  }
  for (const std::size_t at : places(seed.size(), kEveryPlaceUpTo)) {
    const std::string where = " at byte " + std::to_string(at);
    for (const auto& [mask, label] :
         {std::pair{0x01, " low bit flipped"}, std::pair{0x80, " top bit flipped"}}) {
      Bytes changed = seed;
      changed[at] ^= static_cast<std::uint8_t>(mask);
      runs += runOne(changed, name + label + where);
    }
    for (const std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
      Bytes changed = seed;
      changed[at] = value;
      runs += runOne(changed, name + " set to " + std::to_string(value) + where);
    }
    Bytes dropped = seed;
    dropped.erase(dropped.begin() + static_cast<std::ptrdiff_t>(at));
    runs += runOne(dropped, name + " dropped" + where);
  }
  Bytes twice = seed;
  twice.insert(twice.end(), seed.begin(), seed.end());
  return runs + runOne(twice, name + " twice over");
}

std::vector<fs::path> seedFiles(const std::vector<fs::path>& arguments) {
  std::vector<fs::path> files;
  for (const auto& argument : arguments) {
    if (!fs::is_directory(argument)) {
      files.push_back(argument);
      continue;
    }
    for (const auto& entry : fs::directory_iterator(argument)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s corpus-folder-or-file...\n", argv[0]);
    return 2;
  }
  current.crashFile = fs::path(argv[0]).filename().string() + ".crash";
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(reportCurrentInput);
  for (const int signal : {SIGABRT, SIGSEGV, SIGFPE, SIGILL, SIGBUS}) std::signal(signal, onFatalSignal);

  const auto files = seedFiles({argv + 1, argv + argc});
  if (files.empty()) {
    std::fprintf(stderr, "%s: no seed files\n", argv[0]);
    return 2;
  }
  int runs = runOne({}, "the empty input");
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot read %s\n", argv[0], file.c_str());
      return 2;
    }
    runs += runVariants(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                        file.string());
  }
  std::printf("%s: %d inputs from %zu seed files, no crash\n", argv[0], runs, files.size());
  return 0;
}
