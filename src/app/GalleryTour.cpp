#include "app/GalleryTour.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

#include "CMN/KPUtil/SceneTransition.h"
#include "app/GalleryScene.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace app {
namespace {

constexpr int kFinger = 0;
constexpr std::chrono::milliseconds kBackgroundWorkPause{2};

// "01-Scene-change": a file name that sorts in page order.
std::string labelOf(int index, const std::string& title) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d-", index + 1);
  std::string label = number;
  for (const unsigned char c : title) label += std::isalnum(c) ? static_cast<char>(c) : '-';
  return label;
}

}  // namespace

GalleryTour::GalleryTour(platform::Runtime& runtime, GalleryTourOptions options)
    : runtime_(runtime), options_(std::move(options)) {
  frameListener_ =
      runtime_.addEnterFrameListener([this](const platform::EnterFrameEvent& e) { onFrame(e.time); });
}

GalleryTour::~GalleryTour() {
  runtime_.removeEnterFrameListener(frameListener_);
}

void GalleryTour::onFrame(double now) {
  if (done_) return;
  const auto& scenes = runtime_.scenes();
  if (scenes.isChanging() || CMN::KPUtil::isTransitioningScene()) return;
  auto* gallery = dynamic_cast<GalleryScene*>(scenes.scene(GalleryScene::kName));
  if (!gallery || scenes.currentSceneName() != GalleryScene::kName) return;
  if (gallery->openPageIndex())
    onPage(*gallery, now);
  else
    onList(*gallery, now);
}

void GalleryTour::onList(GalleryScene& gallery, double now) {
  pageOpenedAt_ = -1;
  if (next_ >= gallery.pageCount()) {
    finish();
    return;
  }
  if (stepStartedAt_ >= 0 && now - stepStartedAt_ < options_.stuckAfterMs) return;
  if (stepStartedAt_ >= 0) {
    platform::logLine("gallery: page " + labelOf(next_, gallery.page(next_).title) + " did not open");
    ++stuckPages_;
    ++next_;
    stepStartedAt_ = -1;
    return;
  }
  stepStartedAt_ = now;
  tap(*gallery.pageButtons().at(static_cast<std::size_t>(next_)));
}

void GalleryTour::onPage(GalleryScene& gallery, double now) {
  const int index = *gallery.openPageIndex();
  if (index != next_) {
    // The page visited before is still open: Home did not close it.
    if (now < pageOpenedAt_) return;
    platform::logLine("gallery: page " + labelOf(index, gallery.page(index).title) + " did not close");
    ++stuckPages_;
    gallery.closePage();
    return;
  }
  if (pageOpenedAt_ < 0) pageOpenedAt_ = now;
  const double settled = pageOpenedAt_ + gallery.page(index).settleMs;
  if (now < settled) return;
  // Work on the platform's threads (an unzip, a download) reports through the loop's queue; on the
  // virtual clock the page waits for it a while longer, giving those threads a moment of real time
  // at each turn, since the virtual clock runs far ahead of a transfer.
  if (runtime_.pendingPostCount() > 0 && now < settled + options_.stuckAfterMs) {
    std::this_thread::sleep_for(kBackgroundWorkPause);
    return;
  }
  const std::string label = labelOf(index, gallery.page(index).title);
  platform::logLine("gallery: " + label);
  if (options_.onPage) options_.onPage(label);
  ++visited_;
  ++next_;
  stepStartedAt_ = -1;
  pageOpenedAt_ = now + options_.stuckAfterMs;
  if (gallery.homeButton()) tap(*gallery.homeButton());
}

// Touches arrive as a device's do: on a later turn of the loop.
void GalleryTour::tap(const platform::DisplayObject& button) {
  const platform::Point at = button.localToContent(0, 0);
  platform::Runtime& runtime = runtime_;
  for (const auto phase : {platform::TouchPhase::began, platform::TouchPhase::ended})
    runtime_.post([&runtime, phase, at] { runtime.input().touch(phase, at.x, at.y, kFinger); });
}

void GalleryTour::finish() {
  done_ = true;
  platform::logLine("gallery: visited " + std::to_string(visited_) + " pages" +
                    (stuckPages_ ? ", " + std::to_string(stuckPages_) + " stuck" : ""));
  if (options_.exitWhenDone) runtime_.requestExit();
}

}  // namespace app
