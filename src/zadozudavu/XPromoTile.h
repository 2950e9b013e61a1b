#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "CMN/ScrollViewDecorator.h"
#include "platform/display/Group.h"
#include "platform/input/TouchEvent.h"
#include "platform/json/Json.h"

namespace zadozudavu {

// Tells a tap from a drag on something inside a scrolling list: a touch that moves more than the
// threshold from where it began is handed to the list, one that ends before that is a tap.
class TapOrScroll {
 public:
  static constexpr double kDragThreshold = 5;

  // True when the touch ended as a tap.
  bool onTouch(const platform::TouchEvent& event, CMN::ScrollViewDecorator& list);

 private:
  bool handedOver_ = false;
};

// One app of the more-apps list: its tile picture, icon, name and badge.
class XPromoTile : public platform::Group {
 public:
  static constexpr double kWidth = 170, kHeight = 70;

  // `app` is one entry of the app list; onTap gets its appID.
  void decorate(const platform::json::Value& app, std::weak_ptr<CMN::ScrollViewDecorator> list,
                std::function<void(const platform::json::Value& appID)> onTap);

 private:
  bool onTouch(platform::TouchEvent& event);

  platform::json::Value appID_;
  std::weak_ptr<CMN::ScrollViewDecorator> list_;
  std::function<void(const platform::json::Value&)> onTap_;
  TapOrScroll tap_;
};

}  // namespace zadozudavu
