/*
 * Leaves the gallery scene for the same scene through the guarded transition and reports the
 * changes made so far. changeScene() counts the change and passes this page's index as a scene
 * parameter; the page built on the way back reads the count in statusText(). The count is held per
 * runtime, because a field of the page would be lost with the page.
 */
#include "app/GalleryTransitionPage.h"

#include "CMN/ButtonDecorator.h"
#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/SceneTransition.h"
#include "app/GalleryScene.h"
#include "app/GalleryWidgets.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/display/Text.h"

namespace app {
namespace {

constexpr double kFirstChangeAfterMs = 300;

struct ChangeCount {
  int count = 0;
  bool lastWasBlack = false;
};

// The changes made in this run; a runtime is one run.
ChangeCount& changes() {
  static platform::RuntimeLocal<ChangeCount> local(
      [](platform::Runtime&) { return std::make_unique<ChangeCount>(); });
  return local.get();
}

// Finds the page by its title, so the list can be reordered freely; gives -1 when no page has that
// title.
int pageIndex() {
  const auto pages = galleryPages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].title == GalleryTransitionPage::kTitle) return static_cast<int>(i);
  }
  return -1;
}

std::string statusText() {
  const ChangeCount& done = changes();
  if (done.count == 0) return "Leaving through CMN.LoadingScene...";
  return "Back through CMN.LoadingScene (" +
         std::string(done.lastWasBlack ? "black, LOADING" : "shade, no sign") +
         "), changes so far: " + std::to_string(done.count);
}

}  // namespace

std::shared_ptr<platform::Group> GalleryTransitionPage::build() {
  auto page = platform::make<GalleryTransitionPage>();
  page->decorate();
  return page;
}

void GalleryTransitionPage::decorate() {
  const double w = CMN::globals().W.value_or(480);
  auto status = platform::newText({.text = statusText(), .font = "Nunito-Regular", .fontSize = 14});
  status->anchorX = 0.5;
  status->x = w / 2;
  status->y = 110;
  insert(status);
  const auto addButton = [this, w](const std::string& text, double x, bool black, bool noSign) {
    insert(galleryButton(text, w / 2 + x, 180, 170,
                         platform::guard(this, [this, black, noSign] { changeScene(black, noSign); }), 30));
  };
  addButton("Black, LOADING", -95, true, false);
  addButton("Shade, no sign", 95, false, true);
  // Only the first visit leaves by itself: on the way back the count is 1, so the page stays
  // instead of changing scene for ever.
  if (changes().count == 0)
    firstChange_ = platform::timer::performWithDelay(
        kFirstChangeAfterMs,
        std::function<void()>(platform::guard(this, [this] { changeScene(true, false); })));
}

void GalleryTransitionPage::changeScene(bool isBlackBackground, bool dontShowLoadingSign) {
  // A press during a running change is dropped before it is counted, so the count matches the
  // transitions asked for.
  if (CMN::KPUtil::isTransitioningScene()) return;
  ChangeCount& done = changes();
  ++done.count;
  done.lastWasBlack = isBlackBackground;
  CMN::KPUtil::transitionToScene(GalleryScene::kName, {.isBlackBackground = isBlackBackground,
                                                       .dontShowLoadingSign = dontShowLoadingSign,
                                                       .params = GalleryParams{.page = pageIndex()}});
}

void GalleryTransitionPage::clean() {
  // Leaving the page within the first 300 ms must not start the change afterwards.
  platform::timer::cancel(firstChange_);
  // Only the buttons are cleaned here; the status text fails the cast and is left to the group.
  for (int i = numChildren(); i-- > 0;) {
    if (auto button = std::dynamic_pointer_cast<CMN::ButtonDecorator>(child(i))) button->clean();
  }
  platform::Group::clean();
}

}  // namespace app
