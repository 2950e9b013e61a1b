/*
 * Runs the app as a sequence of frames: each moves the clock, then works through posted callbacks,
 * timers, transitions, frame listeners and drawing. Callbacks pass through runGuarded, so one that
 * throws does not keep the others from running. A callback posted during a frame waits for a later
 * one, so posting itself again cannot hold a frame open. Runtimes nest: each remembers the one
 * that was current before it and makes that current again when destroyed.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/display/DisplayMetrics.h"
#include "platform/display/Group.h"
#include "platform/input/Input.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ModuleRegistry.h"

namespace platform {
namespace {
Runtime* currentRuntime = nullptr;
}

Runtime::Runtime()
    : stage_(make<Stage>()),
      metrics_(std::make_unique<DisplayMetrics>()),
      timers_(std::make_unique<TimerService>()),
      transitions_(std::make_unique<TransitionService>()),
      files_(std::make_unique<FileSystem>()),
      device_(std::make_unique<DeviceInfo>()) {
  // These three need the file system or the runtime itself, so they are built once the members
  // above exist. current() does not give this runtime yet; their constructors have to use the
  // reference they receive.
  modules_ = std::make_unique<ModuleRegistry>(*files_);
  input_ = std::make_unique<Input>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
  previous_ = currentRuntime;
  currentRuntime = this;
}

Runtime::~Runtime() {
  // Scenes and services may call back into the runtime while they go.
  scenes_.reset();
  // Each service leaves the list before it is released, so a destructor that looks services up
  // finds the remaining ones but not itself. Testing the list again each time also releases a
  // service added during this teardown.
  while (!services_.empty()) {
    auto last = std::move(services_.back().second);
    services_.pop_back();
    last.reset();
  }
  currentRuntime = previous_;
}

std::shared_ptr<void> Runtime::findService(const void* key) const {
  for (const auto& [k, service] : services_) {
    if (k == key) return service;
  }
  return nullptr;
}

void Runtime::putService(const void* key, std::shared_ptr<void> service) {
  for (auto& [k, held] : services_) {
    if (k == key) {
      // The old one may look itself up while it goes: swap first, release after.
      std::swap(held, service);
      return;
    }
  }
  services_.emplace_back(key, std::move(service));
}

Runtime& Runtime::current() {
  if (!currentRuntime) {
    logLine("platform: no runtime exists");
    std::abort();
  }
  return *currentRuntime;
}

bool Runtime::exists() {
  return currentRuntime != nullptr;
}

void Runtime::post(std::function<void()> fn) {
  postAt(now_, std::move(fn));
}

void Runtime::postAt(double dueMs, std::function<void()> fn) {
  // A due time already past is raised to now: at 100, an entry asked for 40 is due at 100 and runs
  // after those posted earlier for 100.
  queue_.push_back({std::max(dueMs, now_), postSeq_++, std::move(fn)});
}

int Runtime::addEnterFrameListener(std::function<void(const EnterFrameEvent&)> fn) {
  frameListeners_.push_back({nextListenerId_, std::move(fn)});
  return nextListenerId_++;
}

void Runtime::removeEnterFrameListener(int id) {
  std::erase_if(frameListeners_, [id](const auto& l) { return l.id == id; });
}

int Runtime::addSystemListener(std::function<void(const SystemEvent&)> fn) {
  systemListeners_.push_back({nextListenerId_, std::move(fn)});
  return nextListenerId_++;
}

void Runtime::removeSystemListener(int id) {
  std::erase_if(systemListeners_, [id](const auto& l) { return l.id == id; });
}

void Runtime::dispatchSystemEvent(const std::string& type) {
  // The flag changes before the listeners run, so isSuspended() already gives the new state inside
  // them.
  if (type == "applicationSuspend") {
    if (suspended_) return;
    suspended_ = true;
  } else if (type == "applicationResume") {
    if (!suspended_) return;
    suspended_ = false;
  } else if (type == "applicationExit") {
    if (exitDelivered_) return;
    exitDelivered_ = true;
  }
  const SystemEvent event{type};
  // Listeners may add or remove others while the copy is walked; one removed meanwhile still
  // receives this event.
  const auto listeners = systemListeners_;
  for (const auto& l : listeners) runGuarded([&] { l.fn(event); }, "system event");
}

void Runtime::start(const std::function<void()>& entry) {
  runGuarded(entry, "main");
  post([this] { dispatchSystemEvent("applicationStart"); });
}

void Runtime::runFrame(double t) {
  // Tested only on entry, so a suspension that begins inside a frame lets that frame finish.
  if (suspended_) return;
  now_ = std::max(now_, t);
  ++frames_;
  const auto timerMark = timers_->nextId();
  const auto transitionMark = transitions_->nextId();
  const auto call = [this](const std::function<void()>& fn) { runGuarded(fn, "timer or transition"); };
  runQueue(now_);
  timers_->runDue(
      now_, timerMark, [this](double when) { now_ = when; }, call);
  transitions_->step(now_, transitionMark, call);
  runFrameListeners(now_);
  if (renderer_) runGuarded([this] { renderer_->drawFrame(*stage_); }, "drawing");
}

void Runtime::runQueue(double t) {
  const auto mark = postSeq_;
  // Due entries are moved out before the first one runs, because a callback may post and so
  // reallocate queue_.
  std::vector<Posted> due;
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->due <= t && it->seq < mark) {
      due.push_back(std::move(*it));
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
  // Entries due at 5 run before those due at 10, and equal times keep posting order. now() is the
  // frame's time for all of them, not their own due time.
  std::sort(due.begin(), due.end(),
            [](const Posted& a, const Posted& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& p : due) runGuarded(p.fn, "queued event");
}

// Listeners added while the others run start next frame; removed ones are skipped at once.
void Runtime::runFrameListeners(double t) {
  const EnterFrameEvent event{t};
  // The copy also keeps a listener's function alive while it removes itself.
  const auto snapshot = frameListeners_;
  for (const auto& l : snapshot) {
    const bool stillThere = std::any_of(frameListeners_.begin(), frameListeners_.end(),
                                        [&](const auto& x) { return x.id == l.id; });
    if (stillThere) runGuarded([&] { l.fn(event); }, "enterFrame");
  }
}

void Runtime::runGuarded(const std::function<void()>& fn, const char* where) {
  if (!fn) return;
  UnhandledErrorEvent event;
  try {
    fn();
    return;
  } catch (const std::exception& e) {
    event.errorMessage = e.what();
  } catch (...) {
    event.errorMessage = "unknown error";
  }
  // Errors count even when the listener handles them.
  ++errorCount_;
  std::ostringstream stack;
  stack << "in " << where << " at " << now_ << " ms, frame " << frames_;
  // No call stack is collected; the text reads like "in enterFrame at 500 ms, frame 30".
  event.stackTrace = stack.str();
  bool handled = false;
  if (onError_) {
    try {
      handled = onError_(event);
    } catch (...) {
      // A listener that throws counts as not having handled the error, so the first error is still
      // logged.
      handled = false;
    }
  }
  if (handled) return;
  logLine("Runtime error: " + event.errorMessage + " (" + event.stackTrace + ")");
  if (abortOnError_) std::abort();
}

}  // namespace platform
