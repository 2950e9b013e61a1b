// The app's entry point: reads the command line, makes the runtime and starts the app on it, in a
// window on the wall clock or headless on the virtual clock.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <variant>

#include "CMN/BuildSettings.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GalleryTour.h"
#include "app/Screenshots.h"
#include "app/Startup.h"
#include "platform/audio/Audio.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/native/Native.h"
#include "platform/net/Network.h"
#include "platform/sdl/DesktopSystemBackend.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/MixerAudioBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowNativeBackend.h"
#include "platform/services/SystemServices.h"
#include "platform/system/FileSystem.h"
#include "platform/system/HostDevice.h"

#ifndef MORGLET_VERSION
#error "MORGLET_VERSION is the project's version"
#endif
#ifndef MORGLET_DEFAULT_RESOURCES
#error "MORGLET_DEFAULT_RESOURCES names the resource tree of the build"
#endif

namespace {

constexpr double kDefaultRunForMs = 3000;

// SIGTERM ends a headless run as closing the window ends a windowed one (SDL turns it into a close).
volatile std::sig_atomic_t terminated = 0;
void onTerminate(int) {
  terminated = 1;
}

// An installed program finds its tree beside it, in <prefix>/share/morglet-dazer/resources; one run
// from its build folder uses the tree that build made.
std::string defaultResources() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  const auto installed = program.parent_path().parent_path() / "share/morglet-dazer/resources";
  if (!error && std::filesystem::is_directory(installed, error)) return installed.string();
  return MORGLET_DEFAULT_RESOURCES;
}

std::string resourcesOf(const app::CommandLine& line) {
  return line.resources.value_or(defaultResources());
}

// Every launch lays the story out anew unless a seed is given; --debug prints the seed so that a run
// can be repeated.
void seedOf(const app::CommandLine& line) {
  const std::uint64_t seed =
      line.seed.value_or(std::random_device{}() ^ static_cast<std::uint64_t>(std::time(nullptr)));
  platform::seedRandom(seed);
  if (line.debug) platform::logLine("DEBUG: random seed " + std::to_string(seed));
}

// A window's documents lie in the user's data folder, and its caches and temporary files in one app
// folder under the user's cache folder, so that moving a file from one to the other stays on one
// filesystem. --data-dir holds all three, and so does a headless run's temporary folder.
void useUserCacheFolder(platform::DeviceRuntime& runtime, const app::CommandLine& line) {
  if (line.dataDir) return;
  const std::string cache = app::defaultCacheDir();
  runtime.files().setRoot(platform::Directory::caches, cache + "/Caches");
  runtime.files().setRoot(platform::Directory::temporary, cache + "/tmp");
}

// A developer's build runs as in the simulator, so that its runs report to the development accounts.
#ifdef NDEBUG
constexpr const char* kDefaultEnvironment = "device";
#else
constexpr const char* kDefaultEnvironment = "simulator";
#endif

// The runtime both kinds of run share: folders, seed, screen, environment and what this computer is.
void prepare(platform::DeviceRuntime& runtime, const app::CommandLine& line) {
  runtime.files().setRoot(platform::Directory::resource, resourcesOf(line));
  if (line.debug) platform::logLine("DEBUG: resources " + resourcesOf(line));
  seedOf(line);
  platform::describeHost(runtime.device());
  runtime.device().environment = line.environment.value_or(kDefaultEnvironment);
  runtime.setScreenSize(line.windowWidth, line.windowHeight);
  if (line.locale) app::applyLocale(*line.locale, runtime.device());
  if (line.offline) platform::network::configure({.offline = true});
}

// With --autoplay: the story plays by itself, with a screenshot at each of its steps when asked for.
std::unique_ptr<app::Autoplay> startAutoplay(platform::Runtime& runtime, const app::CommandLine& line,
                                             const std::unique_ptr<app::Screenshots>& shots) {
  if (!line.autoplay) return nullptr;
  const auto screenshot = [&shots](const std::string& step) {
    if (shots) shots->take(step);
  };
  return std::make_unique<app::Autoplay>(
      runtime, app::AutoplayOptions{.seed = line.seed.value_or(1), .book = line.story, .onStep = screenshot});
}

// With --gallery, headless or with --autoplay: every page visited by itself, a screenshot of each.
std::unique_ptr<app::GalleryTour> startGalleryTour(platform::Runtime& runtime, const app::CommandLine& line,
                                                   const std::unique_ptr<app::Screenshots>& shots) {
  if (!line.gallery || !(line.headless || line.autoplay)) return nullptr;
  return std::make_unique<app::GalleryTour>(
      runtime, app::GalleryTourOptions{.onPage = [&shots](const std::string& page) {
        if (shots) shots->take(page);
      }});
}

// The gallery replaces the story, so --autoplay tours it instead of playing the story.
struct Unattended {
  std::unique_ptr<app::Autoplay> autoplay;
  std::unique_ptr<app::GalleryTour> tour;

  bool any() const { return autoplay || tour; }
  int exitCode() const { return autoplay ? autoplay->exitCode() : tour ? tour->exitCode() : 0; }
};

Unattended startUnattended(platform::Runtime& runtime, const app::CommandLine& line,
                           const std::unique_ptr<app::Screenshots>& shots) {
  if (line.gallery) return {nullptr, startGalleryTour(runtime, line, shots)};
  return {startAutoplay(runtime, line, shots), nullptr};
}

app::Startup::LaunchOptions launchOptionsOf(const app::CommandLine& line) {
  return {.gallery = line.gallery, .backKeyHandling = line.backKey};
}

CMN::GlobalConfig buildOf(const app::CommandLine& line) {
  CMN::GlobalConfig build = app::Startup::thisBuild();
  if (line.debug) build.kIsLoggingDebug = true;
  return build;
}

// A headless run keeps the app's folders in a fresh temporary folder unless --data-dir names one, so
// that its virtual clock never writes a made-up time into a person's own documents.
int runHeadless(const app::CommandLine& line) {
  platform::DeviceRuntime runtime(line.dataDir.value_or(""));
  prepare(runtime, line);
  std::unique_ptr<platform::sdl::OffscreenCanvas> canvas;
  std::unique_ptr<platform::sdl::FrameRenderer> frames;
  std::unique_ptr<app::Screenshots> shots;
  if (line.screenshots) {
    canvas = std::make_unique<platform::sdl::OffscreenCanvas>(runtime.display());
    if (canvas->ok()) {
      frames = std::make_unique<platform::sdl::FrameRenderer>(
          runtime, canvas->renderer(), platform::sdl::FrameRendererOptions{.drawEachFrame = false});
      shots = std::make_unique<app::Screenshots>(runtime, *frames, *line.screenshots);
    }
  }
  const auto unattended = startUnattended(runtime, line, shots);
  app::Startup::launch(runtime, buildOf(line), {}, launchOptionsOf(line));
  const double untilTheEnd = std::numeric_limits<double>::infinity();
  std::signal(SIGTERM, onTerminate);
  runtime.runUntil([&runtime] { return runtime.exitRequested() || terminated; },
                   line.runFor.value_or(unattended.any() ? untilTheEnd : kDefaultRunForMs));
  if (shots) shots->take("end");
  runtime.systemEvent("applicationExit");
  return unattended.exitCode();
}

int runWindowed(const app::CommandLine& line) {
  platform::DeviceRuntime runtime(line.dataDir.value_or(app::defaultDataDir()));
  prepare(runtime, line);
  useUserCacheFolder(runtime, line);
  runtime.setUnixTimeNow(static_cast<double>(std::time(nullptr)));
  std::string error;
  auto window = platform::sdl::SdlWindow::open(runtime,
                                               {.width = line.windowWidth,
                                                .height = line.windowHeight,
                                                .fullscreen = line.fullscreen,
                                                .iconPath = resourcesOf(line) + "/morglet-dazer.png"},
                                               error);
  if (!window) {
    std::fprintf(stderr, "morglet-dazer: cannot open a window (%s); try --headless\n", error.c_str());
    return 1;
  }
  auto mixer = std::make_unique<platform::sdl::MixerAudioBackend>(runtime);
  if (mixer->ok())
    platform::installAudioBackend(std::move(mixer));
  else
    std::fprintf(stderr, "morglet-dazer: no sound card (%s); playing without sound\n",
                 mixer->error().c_str());
  platform::installSystemBackend(std::make_unique<platform::sdl::DesktopSystemBackend>());
  auto native = std::make_unique<platform::sdl::WindowNativeBackend>(runtime);
  auto* nativeInWindow = native.get();
  nativeInWindow->attachWindow(window.get());
  platform::installNativeBackend(std::move(native));
  window->onTextInput = [nativeInWindow](const std::string& text) { nativeInWindow->typeText(text); };
  window->onEditKey = [nativeInWindow](const std::string& key) { return nativeInWindow->editKey(key); };
  platform::sdl::FrameRenderer frames(runtime, window->renderer(),
                                      {.takeRedraw = [&window] { return window->takeRedraw(); }});
  std::unique_ptr<app::Screenshots> shots;
  if (line.screenshots) shots = std::make_unique<app::Screenshots>(runtime, frames, *line.screenshots);

  const auto unattended = startUnattended(runtime, line, shots);
  app::Startup::launch(runtime, buildOf(line), {}, launchOptionsOf(line));
  platform::sdl::runOnWallClock(runtime, *window, line.runFor.value_or(0));
  if (shots) shots->take("end");
  runtime.systemEvent("applicationExit");
  return unattended.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = app::parseCommandLine(argc, argv);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "morglet-dazer: %s\n%s", problem->c_str(), app::usageText().c_str());
    return 2;
  }
  const app::CommandLine& line = std::get<app::CommandLine>(parsed);
  if (line.help) {
    std::fputs(app::usageText().c_str(), stdout);
    return 0;
  }
  if (line.version) {
    std::puts("morglet-dazer " MORGLET_VERSION);
    return 0;
  }
  // Without its pictures, sounds and story the app would open on an empty screen.
  if (!platform::files::isFolder(resourcesOf(line))) {
    std::fprintf(stderr, "morglet-dazer: no resource tree at %s; name one with --resources\n",
                 resourcesOf(line).c_str());
    return 1;
  }
  if (line.services) {
    std::string problem;
    const auto servers = CMN::loadServerAddresses(*line.services, problem);
    if (!servers) {
      std::fprintf(stderr, "morglet-dazer: --services: %s\n", problem.c_str());
      return 2;
    }
    CMN::overrideServerAddresses(*servers);
  }
  return line.headless ? runHeadless(line) : runWindowed(line);
}
