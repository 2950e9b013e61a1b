#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Group.h"
#include "platform/display/Text.h"

namespace app {

// The gallery page of the kit's own system-event listener and the resume list: while the page is
// open the listener is on and the page has a resume function, so minimising and restoring the
// window shows each event and each run of the list.
class GallerySystemEventsPage : public platform::Group {
 public:
  static std::shared_ptr<platform::Group> build();

  void decorate();
  void clean() override;

 private:
  void refresh();
  std::shared_ptr<platform::Text> status_;
  std::vector<std::string> events_;
  int resumes_ = 0;
  int listener_ = 0;
};

}  // namespace app
