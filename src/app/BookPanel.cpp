/*
 * Builds one book of the shelf from up to four inserted parts, and adds a badge or a spin
 * animation on request. decorate comes first: it stores the sheet that addFrame and startSpin
 * read, and without a sheet both do nothing. Taps arrive through tapHandler and go on to the
 * stored callback until clean drops it.
 */
#include "app/BookPanel.h"

#include "CMN/GlobalConfig.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/PaintedObject.h"
#include "platform/display/Text.h"

namespace app {

void BookPanel::decorate(const StoryBook& book, const std::optional<CMN::SpriteSheet>& sheet,
                         std::function<void(BookPanel&)> onTap) {
  book_ = book;
  sheet_ = sheet;
  onTap_ = std::move(onTap);
  const auto body = addFrame("book", book.color);
  addFrame("book_gold", {});
  if (auto cover = platform::newImageRect(book.image, kCoverWidth, kCoverHeight)) insert(cover);
  // The title hangs from the body's lower edge, so the body's height is passed on. With no body
  // picture the cover's height stands in, which puts the title at 170 / 2 + 20 = 105 below the
  // centre.
  addTitle(body ? body->height() : kCoverHeight);
}

std::shared_ptr<platform::Image> BookPanel::addFrame(const std::string& frameName,
                                                     const platform::Color& tint) {
  auto picture = sheet_ ? sheet_->newFrameImage(frameName) : nullptr;
  if (!picture) return nullptr;
  picture->fill = tint;
  insert(picture);
  return picture;
}

void BookPanel::addTitle(double bookHeight) {
  auto title =
      platform::newEmbossedText({.text = book_.name,
                                 .x = 0,
                                 .y = bookHeight / 2 + kTitleBelow,
                                 .font = CMN::globals().kGameTextFont.value_or(platform::kSystemFont),
                                 .fontSize = kTitleSize,
                                 .width = kTitleWidth,
                                 .height = kTitleHeight,
                                 .align = "center"});
  insert(title);
}

bool BookPanel::tapHandler(const CMN::PanelTapEvent& event) {
  // Other phases are swallowed without effect, and so is a tap after clean has emptied onTap_.
  if (event.phase == "ended" && onTap_) onTap_(*this);
  return true;
}

void BookPanel::showBadge(const std::string& label) {
  if (!badge_) {
    badge_ = platform::newGroup();
    // The disc's centre sits half a radius inside the cover's corner, at (50.5, -74), so it
    // overhangs both edges by 11.
    badge_->x = kCoverWidth / 2 - kBadgeRadius / 2;
    badge_->y = -kCoverHeight / 2 + kBadgeRadius / 2;
    auto disc = platform::newCircle(0, 0, kBadgeRadius);
    disc->fill = {0.1, 0.1, 0.3, 0.85};
    badge_->insert(disc);
    badgeText_ = platform::newText({.text = label,
                                    .font = CMN::globals().kGameTextFont.value_or(platform::kSystemFont),
                                    .fontSize = kBadgeTextSize});
    badge_->insert(badgeText_);
    insert(badge_);
  }
  badgeText_->setText(label);
}

void BookPanel::hideBadge() {
  if (badge_) badge_->removeSelf();
  // Both pointers go together: the next showBadge tests badge_ to rebuild, and badgeLabel reads
  // badgeText_.
  badge_.reset();
  badgeText_.reset();
}

std::optional<std::string> BookPanel::badgeLabel() const {
  return badgeText_ ? std::optional(badgeText_->text()) : std::nullopt;
}

void BookPanel::startSpin() {
  // A second call keeps the running spin, and both frames must exist before a sprite is made.
  if (spin_ || !sheet_ || !sheet_->imageSheet) return;
  const auto first = sheet_->module.getFrameIndex("book_spin1");
  const auto second = sheet_->module.getFrameIndex("book_spin2");
  if (!first || !second) return;
  spin_ = platform::newSprite(
      sheet_->imageSheet, {{.name = "spin", .frames = {*first, *second}, .time = kSpinMs, .loopCount = 0}});
  if (!spin_) return;
  insert(spin_);
  spin_->play();
}

void BookPanel::clean() {
  if (spin_) spin_->pause();
  // Letting go of the callback also frees whatever it captured.
  onTap_ = nullptr;
  Group::clean();
}

}  // namespace app
