/*
 * Compares twinkling stars at three speeds with a fourth that stays still until its button is
 * pressed. addStar() creates, places and records each star, and leaves it to the caller to start
 * it; clean() then ends the recorded stars, the button and the group.
 */
#include "app/GalleryStarPage.h"

#include "CMN/GlobalConfig.h"
#include "app/GalleryWidgets.h"

namespace app {
namespace {
constexpr double kStarScale = 1;
}  // namespace

std::shared_ptr<platform::Group> GalleryStarPage::build() {
  auto page = platform::make<GalleryStarPage>();
  page->decorate();
  return page;
}

void GalleryStarPage::decorate() {
  const double w = CMN::globals().W.value_or(480);
  const double speeds[] = {0.5, 1, 2};
  for (int i = 0; i < 3; ++i) {
    // The four places are centred as a row: on a width of 480 the moving stars stand at x 105, 195
    // and 285, and the still one at 375.
    const double x = w / 2 + (i - 1.5) * 90;
    addStar(speeds[i], x, 130)->startTwinkling();
    // std::to_string writes six decimals, so 0.5 gives "0.500000", which is cut to "0.5".
    insert(galleryText("timeScale " + std::to_string(speeds[i]).substr(0, 3), x, 180));
  }
  const auto still = addStar(1, w / 2 + 1.5 * 90, 130);
  insert(galleryText("still", w / 2 + 1.5 * 90, 180));
  // The button's callback holds the star weakly, so it does not keep it alive, and a press after
  // the star is gone does nothing.
  startButton_ = galleryButton("Start twinkling", w / 2 + 1.5 * 90, 230, 120,
                               [weak = std::weak_ptr<zadozudavu::StarDecorator>(still)] {
                                 if (auto star = weak.lock()) star->startTwinkling();
                               });
  insert(startButton_);
}

std::shared_ptr<zadozudavu::StarDecorator> GalleryStarPage::addStar(double timeScale, double x, double y) {
  auto star = platform::make<zadozudavu::StarDecorator>();
  star->decorate({.timeScale = timeScale});
  star->x = x;
  star->y = y;
  star->xScale = star->yScale = kStarScale;
  insert(star);
  stars_.push_back(star);
  return star;
}

void GalleryStarPage::clean() {
  for (const auto& star : stars_) star->clean();
  stars_.clear();
  if (startButton_) startButton_->clean();
  platform::Group::clean();
}

}  // namespace app
