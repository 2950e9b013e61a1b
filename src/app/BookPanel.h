#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CMN/PanelScrollViewDecorator.h"
#include "CMN/SpriteSheet.h"
#include "app/StoryRegistry.h"
#include "platform/display/Geometry.h"
#include "platform/display/Group.h"
#include "platform/display/Sprite.h"

namespace app {

// A book of the shelf: the body tinted in the story's colour, its gold decoration, the cover and the
// title below; its origin is the book's centre. A tap that ends on it calls onTap.
class BookPanel : public platform::Group, public CMN::TapHandler {
 public:
  static constexpr double kCoverWidth = 123, kCoverHeight = 170;
  static constexpr double kTitleBelow = 20, kTitleWidth = 140, kTitleHeight = 50, kTitleSize = 16;
  static constexpr double kSpinMs = 300;

  // Pictures missing from the sheet are left out.
  void decorate(const StoryBook& book, const std::optional<CMN::SpriteSheet>& sheet,
                std::function<void(BookPanel&)> onTap);
  bool tapHandler(const CMN::PanelTapEvent& event) override;
  // The spin animation over the book, playing until the panel is cleaned.
  void startSpin();
  void clean() override;

  const StoryBook& book() const { return book_; }
  const std::shared_ptr<platform::Sprite>& spin() const { return spin_; }

 private:
  std::shared_ptr<platform::Image> addFrame(const std::string& frameName, const platform::Color& tint);
  void addTitle(double bookHeight);

  StoryBook book_;
  std::optional<CMN::SpriteSheet> sheet_;
  std::function<void(BookPanel&)> onTap_;
  std::shared_ptr<platform::Sprite> spin_;
};

}  // namespace app
