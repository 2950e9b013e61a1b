#pragma once
#include <functional>
#include <string>

namespace platform {
class DisplayObject;
class Runtime;
}  // namespace platform

namespace app {

class GalleryScene;

struct GalleryTourOptions {
  // Called once each page has settled, with a label naming it ("01-Scene-change").
  std::function<void(const std::string& label)> onPage;
  // How long a tap may take to open a page, or Home to close it, before the page counts as stuck.
  double stuckAfterMs = 10000;
  bool exitWhenDone = true;
};

// Visits every page of the gallery by itself: presses the page's button, waits the page's settle
// time and until no change of scene is under way, reports the page, presses Home, and at the end
// asks the runtime to end. Each page is logged as one line.
class GalleryTour {
 public:
  GalleryTour(platform::Runtime& runtime, GalleryTourOptions options = {});
  ~GalleryTour();
  GalleryTour(const GalleryTour&) = delete;
  GalleryTour& operator=(const GalleryTour&) = delete;

  bool isDone() const { return done_; }
  // 0 once every page was visited; 1 while the tour goes on or when a page got stuck.
  int exitCode() const { return done_ && stuckPages_ == 0 ? 0 : 1; }
  int visitedPages() const { return visited_; }

 private:
  void onFrame(double now);
  void onList(GalleryScene& gallery, double now);
  void onPage(GalleryScene& gallery, double now);
  void tap(const platform::DisplayObject& button);
  void finish();

  platform::Runtime& runtime_;
  GalleryTourOptions options_;
  int frameListener_ = 0;
  int next_ = 0;
  int visited_ = 0;
  int stuckPages_ = 0;
  double stepStartedAt_ = -1;
  double pageOpenedAt_ = -1;
  bool done_ = false;
};

}  // namespace app
