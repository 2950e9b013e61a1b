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
#include "platform/display/Text.h"

namespace app {

// A book of the shelf: the body tinted in the story's colour, its gold decoration, the cover and the
// title below; its origin is the book's centre. A tap that ends on it calls onTap.
class BookPanel : public platform::Group, public CMN::TapHandler {
 public:
  static constexpr double kCoverWidth = 123, kCoverHeight = 170;
  static constexpr double kTitleBelow = 20, kTitleWidth = 140, kTitleHeight = 50, kTitleSize = 16;
  static constexpr double kSpinMs = 300;
  static constexpr double kBadgeRadius = 22, kBadgeTextSize = 14;

  // Pictures missing from the sheet are left out.
  void decorate(const StoryBook& book, const std::optional<CMN::SpriteSheet>& sheet,
                std::function<void(BookPanel&)> onTap);
  bool tapHandler(const CMN::PanelTapEvent& event) override;
  // A badge at the book's top right, for a book still to be fetched: its label is a download sign,
  // the percentage while it comes, or what went wrong. Each call replaces the label.
  void showBadge(const std::string& label);
  void hideBadge();
  std::optional<std::string> badgeLabel() const;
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
  std::shared_ptr<platform::Group> badge_;
  std::shared_ptr<platform::Text> badgeText_;
};

}  // namespace app
