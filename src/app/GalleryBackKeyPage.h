#pragma once
#include <memory>
#include <vector>

#include "platform/display/Group.h"
#include "platform/display/Text.h"
#include "platform/motion/Timer.h"

namespace CMN {
class ButtonDecorator;
}

namespace app {

// The gallery page of the back-key stack and the kid lock: it shows the stack, opens small overlays
// that each register a back entry, and switches the kid lock. With --back-key, Escape closes the
// overlays top first, then the page.
class GalleryBackKeyPage : public platform::Group {
 public:
  static std::shared_ptr<platform::Group> build();

  void decorate();
  void clean() override;

 private:
  std::shared_ptr<CMN::ButtonDecorator> addButton(const std::string& text, double x,
                                                  std::function<void()> onRelease);
  void openOverlay();
  void closeOverlay(const platform::Group* overlay);
  void refresh();

  std::shared_ptr<platform::Text> status_;
  std::shared_ptr<CMN::ButtonDecorator> kidLockButton_;
  std::vector<std::shared_ptr<CMN::ButtonDecorator>> buttons_;
  std::vector<std::shared_ptr<platform::Group>> overlays_;
  platform::TimerHandle refreshTimer_;
};

}  // namespace app
