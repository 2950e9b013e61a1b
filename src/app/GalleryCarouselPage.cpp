/*
 * Fills an endless carousel with numbered, coloured cards and keeps it moving by itself. decorate
 * builds the cards, hands them to the carousel and calls drift once. From then on drift re-arms
 * itself through a one-shot timer and reverses direction_ each time, so the pending timer is all
 * that keeps the movement going.
 */
#include "app/GalleryCarouselPage.h"

#include <cmath>
#include <string>
#include <vector>

#include "CMN/GlobalConfig.h"
#include "app/GallerySpriteData.h"
#include "platform/core/Lifetime.h"
#include "platform/display/PaintedObject.h"

namespace app {
namespace {

constexpr int kCards = 12;
constexpr double kCardWidth = 80, kCardHeight = 110;
constexpr double kDriftMs = 4000, kDriftStep = 12;

// A card of its own colour round the colour wheel, with its number.
std::shared_ptr<platform::Group> makeCard(int number) {
  auto card = platform::newGroup();
  // The face is 8 narrower than its slot, which leaves a gap between neighbouring cards.
  auto face = platform::make<platform::Rect>(kCardWidth - 8, kCardHeight);
  // Cards are 30 degrees apart on the wheel, and card 12 completes the circle, so the colours also
  // run on across the seam. The channels are shifted by 2.1, about a third of a turn, and stay
  // between 0.25 and 0.95.
  const double hue = number * 2 * M_PI / kCards;
  face->setFillColor(0.6 + 0.35 * std::cos(hue), 0.6 + 0.35 * std::cos(hue - 2.1),
                     0.6 + 0.35 * std::cos(hue + 2.1));
  card->insert(face);
  auto label = platform::newText({.text = std::to_string(number), .font = "Chewy", .fontSize = 34});
  label->setFillColor(0.2, 0.15, 0.3);
  card->insert(label);
  return card;
}

}  // namespace

std::shared_ptr<platform::Group> GalleryCarouselPage::build() {
  auto page = platform::make<GalleryCarouselPage>();
  page->decorate();
  return page;
}

void GalleryCarouselPage::decorate() {
  const double w = CMN::globals().W.value_or(480);
  galleryCaption(*this, "Drag the cards or press an arrow: the row never ends", w / 2, 80, 14);
  std::vector<CMN::CarouselObject> cards;
  for (int i = 1; i <= kCards; ++i) {
    // A touch dims the card as it begins, and any other phase restores full opacity.
    cards.push_back({makeCard(i), [](platform::DisplayObject& card, const platform::TouchEvent& e) {
                       card.alpha = e.phase == platform::TouchPhase::began ? 0.6 : 1;
                     }});
  }
  carousel_ = platform::make<CMN::CarouselViewDecorator>();
  // Twelve slots of 80 make a row of 960, twice a view width of 480, so some cards wait outside
  // the view.
  carousel_->decorate(std::move(cards), kCardWidth, kCardHeight, w, {.showArrows = true});
  carousel_->y = 180;
  insert(carousel_);
  drift();
}

// Drifts one way for a while, then the other, so an unattended page shows the seam at both ends.
void GalleryCarouselPage::drift() {
  carousel_->moveObjs(kDriftMs, direction_ * kDriftStep);
  // Flipped after use: the first drift moves by -12, the second by 12.
  direction_ = -direction_;
  // The timer fires after 4200 ms, 200 later than the move is due to end, so that one drift does
  // not cut into the next.
  drift_ = platform::timer::performWithDelay(
      kDriftMs + 200, std::function<void()>(platform::guard(this, [this] { drift(); })));
}

void GalleryCarouselPage::clean() {
  // Cancelled first, because a late drift() would move a carousel that has already been cleaned.
  platform::timer::cancel(drift_);
  carousel_->clean();
  Group::clean();
}

}  // namespace app
