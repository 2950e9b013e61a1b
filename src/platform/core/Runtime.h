#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Stage;
class DisplayMetrics;
class TimerService;
class TransitionService;
class Input;
class SceneManager;
class FileSystem;
class ModuleRegistry;
struct DeviceInfo;

struct UnhandledErrorEvent {
  std::string errorMessage;
  std::string stackTrace;
};

struct EnterFrameEvent {
  double time = 0;  // milliseconds since start
};

// "applicationStart", "applicationExit", "applicationSuspend", "applicationResume".
struct SystemEvent {
  std::string type;
};

// Draws the display tree at the end of each frame, inside the error boundary; a headless run has
// none unless it takes screenshots.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void drawFrame(Stage& stage) = 0;
  // Draws the stage as it is now, without showing it, and writes that picture as a PNG; false when
  // it could not.
  virtual bool saveScreenshot(Stage& stage, const std::string& path) = 0;
};

// The one event loop. Everything the app does runs from here, one piece at a time:
// a frame at time T runs queued completions and input due by T, then timers due by T, then
// transitions, then per-frame listeners, then drawing.
class Runtime {
 public:
  Runtime();
  virtual ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime made last and not yet destroyed.
  static Runtime& current();
  static bool exists();

  double now() const { return now_; }  // milliseconds since start, not counting suspensions
  // Unix time: a fixed start in virtual runs, so they repeat; a wall-clock run sets the real one.
  // It goes on while the app is suspended (see addSuspendedTime).
  double unixSeconds() const { return unixEpoch_ + (now_ + heldMs_) / 1000.0; }
  void setUnixTimeNow(double seconds) { unixEpoch_ = seconds - (now_ + heldMs_) / 1000.0; }
  double frameInterval() const { return 1000.0 / fps_; }
  void setFramesPerSecond(int fps) { fps_ = fps > 0 ? fps : 60; }
  std::uint64_t frameCount() const { return frames_; }

  // Runs fn on a later turn of the loop, never inside this call; at `dueMs` when given.
  void post(std::function<void()> fn);
  void postAt(double dueMs, std::function<void()> fn);
  int pendingPostCount() const { return static_cast<int>(queue_.size()); }

  int addEnterFrameListener(std::function<void(const EnterFrameEvent&)> fn);
  void removeEnterFrameListener(int id);
  int enterFrameListenerCount() const { return static_cast<int>(frameListeners_.size()); }

  int addSystemListener(std::function<void(const SystemEvent&)> fn);
  void removeSystemListener(int id);
  // "applicationSuspend" holds the clock, and with it timers, transitions, queued events and
  // per-frame listeners, until "applicationResume" carries them on where they were; a second
  // suspend or a resume while running is not delivered, nor is a second exit.
  void dispatchSystemEvent(const std::string& type);
  bool isSuspended() const { return suspended_; }
  // The device's clock went on for ms while the app was suspended: Unix time moves, now() does not.
  void addSuspendedTime(double ms) { heldMs_ += ms; }

  // Runs the entry point, then delivers "applicationStart" on the next turn.
  void start(const std::function<void()>& entry);

  // One turn of the loop at time t (never earlier than now); while suspended it does nothing.
  void runFrame(double t);

  // The error boundary: an exception escaping fn goes to the unhandled-error listener; when that
  // does not handle it, it is logged and the loop goes on, or the process aborts when asked.
  void runGuarded(const std::function<void()>& fn, const char* where = "callback");
  void setUnhandledErrorListener(std::function<bool(const UnhandledErrorEvent&)> fn) {
    onError_ = std::move(fn);
  }
  void setAbortOnUnhandledError(bool abort) { abortOnError_ = abort; }
  int unhandledErrorCount() const { return errorCount_; }

  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }
  void requestExit() { exitRequested_ = true; }
  bool exitRequested() const { return exitRequested_; }

  // Objects of other platform modules (audio, the native interface, system services) that live
  // exactly as long as this runtime, found by a key of their module's choosing. They go first when
  // the runtime goes, while it is still whole.
  std::shared_ptr<void> findService(const void* key) const;
  void putService(const void* key, std::shared_ptr<void> service);

  Stage& stage() { return *stage_; }
  DisplayMetrics& display() { return *metrics_; }
  TimerService& timers() { return *timers_; }
  TransitionService& transitions() { return *transitions_; }
  Input& input() { return *input_; }
  SceneManager& scenes() { return *scenes_; }
  FileSystem& files() { return *files_; }
  ModuleRegistry& modules() { return *modules_; }
  DeviceInfo& device() { return *device_; }

 protected:
  void setNow(double t) { now_ = t; }

 private:
  struct Posted {
    double due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  template <class F>
  struct Listener {
    int id;
    F fn;
  };
  void runQueue(double t);
  void runFrameListeners(double t);

  double now_ = 0;
  double heldMs_ = 0;  // the device's time spent suspended
  bool suspended_ = false;
  bool exitDelivered_ = false;
  double unixEpoch_ = 1767225600;  // 2026-01-01
  int fps_ = 60;
  std::uint64_t frames_ = 0;
  std::uint64_t postSeq_ = 0;
  std::vector<Posted> queue_;
  std::vector<Listener<std::function<void(const EnterFrameEvent&)>>> frameListeners_;
  std::vector<Listener<std::function<void(const SystemEvent&)>>> systemListeners_;
  int nextListenerId_ = 1;
  std::function<bool(const UnhandledErrorEvent&)> onError_;
  bool abortOnError_ = false;
  int errorCount_ = 0;
  bool exitRequested_ = false;
  Renderer* renderer_ = nullptr;
  Runtime* previous_ = nullptr;
  std::vector<std::pair<const void*, std::shared_ptr<void>>> services_;

  std::shared_ptr<Stage> stage_;
  std::unique_ptr<DisplayMetrics> metrics_;
  std::unique_ptr<TimerService> timers_;
  std::unique_ptr<TransitionService> transitions_;
  std::unique_ptr<FileSystem> files_;
  std::unique_ptr<ModuleRegistry> modules_;
  std::unique_ptr<DeviceInfo> device_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<SceneManager> scenes_;
};

}  // namespace platform
