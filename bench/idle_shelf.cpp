// The shelf at rest in a window: the share of one core the app uses over 10 s once the story
// selector has settled, and its resident size then, against the bare SDL window of the cold-start
// benchmark clearing and presenting 60 frames a second, measured the same way in the same run.
// Beside them, the same bare window drawing the shelf's background in every frame, and the part of
// each resident size that is the software GL's shader compiler (libLLVM), which grows by the
// first picture drawn, whatever draws it. The programs are processes of their own, started in
// turns; the figures are medians over the runs.
// Goals: at most 2% of one core, and at most 1.25 times the bare window's resident size.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Spawn.h"
#include "platform/system/FileSystem.h"
#include "support/ResidentMemory.h"

#if !defined(MORGLET_APP_BINARY) || !defined(BARE_WINDOW_BINARY)
#error "MORGLET_APP_BINARY and BARE_WINDOW_BINARY name the two programs"
#endif

namespace {

namespace files = platform::files;
using Clock = std::chrono::steady_clock;
// Start-up and the shelf's entrance are over well within this.
constexpr auto kSettle = std::chrono::seconds(5);
constexpr auto kMeasured = std::chrono::seconds(10);

// User and system time of the process and all its threads, in seconds.
std::optional<double> cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold spaces: the fields are counted from the ')' that ends it.
  const auto end = text.rfind(')');
  if (end == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(end + 2));
  std::vector<std::string> f((std::istream_iterator<std::string>(fields)),
                             std::istream_iterator<std::string>());
  constexpr std::size_t kUtime = 11, kStime = 12;  // fields 14 and 15, counted after the name
  if (f.size() <= kStime) return std::nullopt;
  return (std::stod(f[kUtime]) + std::stod(f[kStime])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double residentMB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

struct AtRest {
  double cpuPercent = 0, residentMB = 0, compilerMB = 0;
};

// Starts the program, lets it settle, measures it at rest and ends it; none when it ended early.
std::optional<AtRest> atRest(const std::vector<std::string>& args) {
  const auto pid = spawnQuiet(args);
  if (!pid) return std::nullopt;
  std::this_thread::sleep_for(kSettle);
  const auto cpu0 = cpuSeconds(*pid);
  const auto wall0 = Clock::now();
  std::this_thread::sleep_for(kMeasured);
  const auto cpu1 = cpuSeconds(*pid);
  const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
  const double rss = residentMB(*pid);
  const double compiler = support::residentOfFilesMB(std::to_string(*pid), {"libLLVM"});
  const bool alive = waitpid(*pid, nullptr, WNOHANG) == 0;
  kill(*pid, SIGKILL);
  waitpid(*pid, nullptr, 0);
  if (!alive || !cpu0 || !cpu1) return std::nullopt;
  return AtRest{(*cpu1 - *cpu0) / wall * 100, rss, compiler};
}

void BM_IdleShelf(benchmark::State& state) {
  // The machines that measure have no sound card; a real one only adds the mixer's thread.
  setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
  std::string work = (std::filesystem::temp_directory_path() / "morglet-idle-XXXXXX").string();
  if (!mkdtemp(work.data())) return state.SkipWithError("no temporary folder");
  std::vector<double> appCpu, bareCpu, appRss, bareRss, pictureRss, appCompiler, bareCompiler;
  int run = 0;
  for (auto _ : state) {
    const auto bare = atRest({BARE_WINDOW_BINARY, "--loop"});
    const auto picture =
        atRest({BARE_WINDOW_BINARY, "--loop", MORGLET_RESOURCES_DIR "/images/story_selector_background.jpg"});
    const auto app = atRest({MORGLET_APP_BINARY, "--window", "480x320", "--run-for", "60000", "--data-dir",
                             files::join(work, "data-" + std::to_string(++run))});
    if (!bare || !picture || !app) {
      files::remove(work);
      return state.SkipWithError("a program ended before it was measured: run under a display");
    }
    bareCpu.push_back(bare->cpuPercent), bareRss.push_back(bare->residentMB);
    appCpu.push_back(app->cpuPercent), appRss.push_back(app->residentMB);
    pictureRss.push_back(picture->residentMB);
    appCompiler.push_back(app->compilerMB), bareCompiler.push_back(bare->compilerMB);
  }
  files::remove(work);
  state.counters["app_cpu_pct"] = median(appCpu);
  state.counters["bare_window_cpu_pct"] = median(bareCpu);
  state.counters["app_rss_MB"] = median(appRss);
  state.counters["bare_window_rss_MB"] = median(bareRss);
  state.counters["rss_to_bare_window"] = median(appRss) / median(bareRss);
  state.counters["picture_window_rss_MB"] = median(pictureRss);
  state.counters["rss_to_picture_window"] = median(appRss) / median(pictureRss);
  state.counters["app_gl_compiler_MB"] = median(appCompiler);
  state.counters["bare_window_gl_compiler_MB"] = median(bareCompiler);
}

BENCHMARK(BM_IdleShelf)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
