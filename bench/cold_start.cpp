// Cold start: from starting the app in a 480x320 window until its first drawn frame of the story
// selector is on disk (its first screenshot), against a bare SDL program that opens the same window,
// presents one frame and saves it. Each is started afresh as a process of its own, in turns in the
// same run, and timed the same way; the app starts on an empty data folder each time, as on its
// first use. Goal: the app takes at most 1.2 times as long. Beside it, what a start is made of: the
// bare program drawing one picture before it saves its frame (the driver's first textured drawing),
// and each program's loading of its libraries alone (the app's --version, the bare program's usage
// line).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Spawn.h"
#include "platform/system/FileSystem.h"

#if !defined(MORGLET_APP_BINARY) || !defined(BARE_WINDOW_BINARY)
#error "MORGLET_APP_BINARY and BARE_WINDOW_BINARY name the two programs"
#endif

namespace {

namespace files = platform::files;
using Clock = std::chrono::steady_clock;
constexpr auto kGiveUpAfter = std::chrono::seconds(30);

// Starts the program, waits until `file` exists and ends the program; the milliseconds from the start
// to the file, or none when the program ended or gave up without it. Its output goes nowhere, so that
// it stays out of this program's report.
std::optional<double> msUntilFile(const std::vector<std::string>& args, const std::string& file) {
  const auto start = Clock::now();
  const auto spawned = spawnQuiet(args);
  if (!spawned) return std::nullopt;
  const pid_t pid = *spawned;
  std::optional<double> ms;
  bool ended = false;
  while (!ms && !ended && Clock::now() - start < kGiveUpAfter) {
    ended = waitpid(pid, nullptr, WNOHANG) == pid;
    if (files::exists(file))
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    else
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  return ms;
}

// Starts the program and waits for its end: the milliseconds it took, or none when it did not end.
std::optional<double> msUntilExit(const std::vector<std::string>& args) {
  const auto start = Clock::now();
  const auto spawned = spawnQuiet(args);
  if (!spawned) return std::nullopt;
  if (waitpid(*spawned, nullptr, 0) != *spawned) return std::nullopt;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct ColdStarts {
  std::string work;
  int runs = 0;

  ColdStarts() {
    std::string pattern = (std::filesystem::temp_directory_path() / "morglet-cold-start-XXXXXX").string();
    if (mkdtemp(pattern.data())) work = pattern;
    // The machines that measure have no sound card; a real one only adds the mixer's opening.
    setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
  }
  ~ColdStarts() { files::remove(work); }

  std::optional<double> bareWindow(const char* picture = nullptr) {
    const std::string shot = files::join(work, "bare-" + std::to_string(++runs) + ".png");
    std::vector<std::string> args{BARE_WINDOW_BINARY, shot};
    if (picture) args.emplace_back(picture);
    return msUntilFile(args, shot);
  }
  std::optional<double> app() {
    const std::string run = files::join(work, "app-" + std::to_string(++runs));
    return msUntilFile({MORGLET_APP_BINARY, "--window", "480x320", "--run-for", "60000", "--data-dir",
                        files::join(run, "data"), "--screenshots", files::join(run, "shots")},
                       files::join(run, "shots/001-StorySelectorScene.png"));
  }
};

void BM_ColdStart(benchmark::State& state) {
  ColdStarts starts;
  // Once untimed, so that both programs start with their files in the page cache.
  if (!starts.bareWindow() || !starts.app()) {
    state.SkipWithError("no window: run under a display");
    return;
  }
  constexpr const char* kPicture = MORGLET_RESOURCES_DIR "/images/story_selector_background.jpg";
  std::vector<double> app, bare, picture, appLibraries, bareLibraries;
  for (auto _ : state) {
    const auto b = starts.bareWindow();
    const auto a = starts.app();
    const auto p = starts.bareWindow(kPicture);
    const auto al = msUntilExit({MORGLET_APP_BINARY, "--version"});
    const auto bl = msUntilExit({BARE_WINDOW_BINARY});
    if (!a || !b || !p || !al || !bl) {
      state.SkipWithError("a start showed no frame");
      return;
    }
    bare.push_back(*b);
    app.push_back(*a);
    picture.push_back(*p);
    appLibraries.push_back(*al);
    bareLibraries.push_back(*bl);
  }
  state.counters["app_ms"] = median(app);
  state.counters["bare_window_ms"] = median(bare);
  state.counters["app_to_bare_window"] = median(app) / median(bare);
  state.counters["picture_window_ms"] = median(picture);
  state.counters["app_to_picture_window"] = median(app) / median(picture);
  state.counters["app_libraries_ms"] = median(appLibraries);
  state.counters["bare_libraries_ms"] = median(bareLibraries);
}

BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
