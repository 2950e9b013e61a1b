/*
 * Puts four gated buttons in a column and reports each passed challenge in one shared line of
 * text. addGate wraps a face in a gate and gives it a callback, which runs when the challenge is
 * met, raises passes_ and rewrites status_. The gates are kept in a list so that clean can release
 * them one by one.
 */
#include "app/GalleryGatePage.h"

#include "CMN/GlobalConfig.h"
#include "app/GalleryWidgets.h"
#include "platform/display/Image.h"

namespace app {
namespace {

constexpr double kFaceWidth = 100, kFaceHeight = 30;

// A labelled face that darkens while the gate holds it.
class GateFace : public CMN::DarkeningFace {
 public:
  explicit GateFace(const std::string& label) {
    setBackground(
        platform::newImageRect("CMN/cmn_images/CMN_Btn_ParentCheckBg.png", kFaceWidth, kFaceHeight));
    // The label is added after the background is set, so that it lies over it.
    auto text = platform::newText({.text = label, .font = "Nunito-Regular", .fontSize = 13});
    text->setFillColor(0, 0, 0);
    insert(text);
  }
};

}  // namespace

std::shared_ptr<platform::Group> GalleryGatePage::build() {
  auto page = platform::make<GalleryGatePage>();
  page->decorate();
  return page;
}

void GalleryGatePage::decorate() {
  const double w = CMN::globals().W.value_or(480);
  insert(galleryText("Each button acts only once its challenge is met.", w / 2, 50));
  // One column, so that each message has the room on its right.
  const double x = w / 2 - 130;
  addGate("hold", {.parentCheckChoice = 1}, x, 95);
  addGate("tap", {.parentCheckChoice = 2}, x, 145);
  addGate("swipe down", {.parentCheckChoice = 3}, x, 195);
  // Both swipes are choice 3 and differ only in swipeDirection; the gate above relies on its
  // default for the downward one.
  addGate("swipe up", {.parentCheckChoice = 3, .swipeDirection = "up"}, x, 270);
  // Created after the gates, which works because their callbacks read status_ only when a
  // challenge is passed.
  status_ = galleryText("No gate passed yet", w / 2 + 90, 300);
  insert(status_);
}

void GalleryGatePage::addGate(const std::string& label, CMN::ParentCheckOptions options, double x, double y) {
  auto face = platform::make<GateFace>(label);
  // The position goes on the face; the gate itself is left where it is created.
  face->x = x;
  face->y = y;
  auto gate = platform::make<CMN::ParentCheckButtonDecorator>();
  gate->decorate(
      face,
      platform::guard(this,
                      [this, label] {
                        // The label is captured by copy, since the reference parameter may no
                        // longer be valid when the callback runs. The count rises before it is
                        // printed, so the first pass reads "(1 in all)".
                        status_->setText("Passed: " + label + " (" + std::to_string(++passes_) + " in all)");
                      }),
      std::move(options));
  insert(gate);
  gates_.push_back(gate);
}

void GalleryGatePage::clean() {
  for (const auto& gate : gates_) gate->clean();
  gates_.clear();
  platform::Group::clean();
}

}  // namespace app
