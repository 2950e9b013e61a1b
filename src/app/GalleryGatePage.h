#pragma once
#include <memory>
#include <vector>

#include "CMN/ParentCheckButtonDecorator.h"
#include "platform/display/Group.h"
#include "platform/display/Text.h"

namespace app {

// The gallery page of the parental gate: one gated button for each challenge (hold, three taps,
// swipe down, swipe up), with the mouse as a finger; a line tells which gate passed last.
class GalleryGatePage : public platform::Group {
 public:
  static std::shared_ptr<platform::Group> build();

  void decorate();
  void clean() override;

 private:
  void addGate(const std::string& label, CMN::ParentCheckOptions options, double x, double y);
  std::vector<std::shared_ptr<CMN::ParentCheckButtonDecorator>> gates_;
  std::shared_ptr<platform::Text> status_;
  int passes_ = 0;
};

}  // namespace app
