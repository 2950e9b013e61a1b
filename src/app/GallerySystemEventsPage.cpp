/*
 * Shows on one text how often the resume list has run and which system events came last.
 * decorate() builds the text and then registers two callbacks; each changes its own record, the
 * counter or the list, and calls refresh(), which rewrites the whole text. clean() takes back both
 * registrations and turns the kit's listener off before the group itself is cleaned.
 */
#include "app/GallerySystemEventsPage.h"

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Resume.h"
#include "CMN/KPUtil/SystemEvents.h"
#include "platform/core/Runtime.h"

namespace app {
namespace {

constexpr std::size_t kEventsShown = 6;

}  // namespace

std::shared_ptr<platform::Group> GallerySystemEventsPage::build() {
  auto page = platform::make<GallerySystemEventsPage>();
  page->decorate();
  return page;
}

void GallerySystemEventsPage::decorate() {
  const double w = CMN::globals().W.value_or(480);
  status_ = platform::newText({.font = "Nunito-Regular", .fontSize = 13, .width = 400, .align = "left"});
  status_->anchorX = 0;
  status_->anchorY = 0;
  // The left edge lies half of the 400-wide text left of the centre, so with W at 480 the text
  // runs from 40 to 440.
  status_->x = w / 2 - 200;
  status_->y = 60;
  insert(status_);
  CMN::KPUtil::enableSystemEventHandling(true);
  CMN::KPUtil::addResumeFxn(this,
                            platform::guard(this,
                                            [this] {
                                              ++resumes_;
                                              refresh();
                                            }),
                            {.name = "GallerySystemEventsPage"});
  listener_ = platform::Runtime::current().addSystemListener(
      platform::guard(this, [this](const platform::SystemEvent& event) {
        events_.push_back(event.type);
        // A seventh event pushes out the oldest, so at most six stay, the newest last.
        if (events_.size() > kEventsShown) events_.erase(events_.begin());
        refresh();
      }));
  refresh();
}

void GallerySystemEventsPage::refresh() {
  std::string text =
      "The kit's own system-event listener is on while this page is open. Minimise the window and "
      "restore it: each resume runs the resume list, which holds this page's function.\n\nResume list "
      "runs: " +
      std::to_string(resumes_) + "\nLatest events:";
  for (const auto& type : events_) text += "\n  " + type;
  status_->setText(text);
}

void GallerySystemEventsPage::clean() {
  platform::Runtime::current().removeSystemListener(listener_);
  CMN::KPUtil::removeResumeFxn(this, {.name = "GallerySystemEventsPage"});
  CMN::KPUtil::enableSystemEventHandling(false);
  platform::Group::clean();
}

}  // namespace app
