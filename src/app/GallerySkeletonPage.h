#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "CMN/SpineCharacterDecorator.h"
#include "platform/display/Group.h"
#include "platform/display/Text.h"
#include "platform/motion/Timer.h"

namespace app {

// The gallery page of the skeletal character: Pip walks, waves, hops and idles in turn, his tail a
// bending mesh and his head turned towards a target by IK; a tap on him makes him hop.
class GallerySkeletonPage : public platform::Group {
 public:
  static std::shared_ptr<platform::Group> build();
  void decorate();
  void clean() override;

 private:
  void playNext();
  void playAndGoOn(const std::string& animation);
  bool onTouch(const platform::TouchEvent& event);
  std::shared_ptr<CMN::SpineCharacterDecorator> character_;
  std::shared_ptr<platform::Text> caption_;
  platform::TimerHandle walkEnd_;
  std::size_t next_ = 0;
};

}  // namespace app
