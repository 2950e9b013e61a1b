/*
 * Builds one app tile from its JSON entry and decides, touch by touch, whether the finger taps it
 * or scrolls the list around it. decorate() keeps the appID, the list and the callback, then
 * stacks the pictures and the name. A later touch passes through TapOrScroll, which either hands
 * it to the list or reports a tap, and a tap calls onTap with the appID.
 */
#include "zadozudavu/XPromoTile.h"

#include <cmath>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Localization.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Runtime.h"
#include "platform/display/Image.h"
#include "platform/input/Input.h"

namespace zadozudavu {
namespace {

constexpr double kIconSize = 57;
constexpr double kNameWidth = 105;

// A missing key or a value of another type gives empty text, where a plain get would throw.
std::string textOf(const platform::json::Value& value, const std::string& key) {
  const auto it = value.find(key);
  return it != value.end() && it->is_string() ? it->get<std::string>() : "";
}

bool flag(const platform::json::Value& value, const std::string& key) {
  const auto it = value.find(key);
  return it != value.end() && it->is_boolean() && it->get<bool>();
}

void place(platform::DisplayObject& object, double x, double y) {
  object.x = x;
  object.y = y;
}

}  // namespace

bool TapOrScroll::onTouch(const platform::TouchEvent& event, CMN::ScrollViewDecorator& list) {
  if (event.phase == platform::TouchPhase::began) {
    handedOver_ = false;
    return false;
  }
  if (handedOver_) return false;
  // Each axis is measured alone, and exactly 5 is still within a tap: ending at (5, 5) from the
  // start is a tap, (6, 0) goes to the list.
  const bool moved =
      std::abs(event.x - event.xStart) > kDragThreshold || std::abs(event.y - event.yStart) > kDragThreshold;
  if (moved) {
    handedOver_ = true;
    list.takeFocus(event);
    return false;
  }
  return event.phase == platform::TouchPhase::ended;
}

void XPromoTile::decorate(const platform::json::Value& app, std::weak_ptr<CMN::ScrollViewDecorator> list,
                          std::function<void(const platform::json::Value& appID)> onTap) {
  appID_ = app.value("appID", platform::json::Value());
  list_ = std::move(list);
  onTap_ = std::move(onTap);
  if (auto tile = platform::newImageRect("zadozudavu/images/Btn_XPromoApp.png", kWidth, kHeight))
    insert(tile);
  const std::string icon = textOf(app, "appIcon");
  if (auto image = icon.empty()
                       ? nullptr
                       : platform::newImageRect(icon, platform::Directory::caches, kIconSize, kIconSize)) {
    place(*image, -49.5, 0.5);
    insert(image);
  }
  if (auto name = CMN::KPUtil::autoWrappedText(
          {.text = textOf(app, "appName"),
           .font = CMN::globals().kMarketingTextFont.value_or(std::string(platform::kSystemFont)),
           .size = 12,
           .color = {0, 0, 0},
           .width = kNameWidth,
           .embossed = true})) {
    // The 57-unit icon centred on -49.5 ends at -21 and the 105-unit name centred on 32.5 starts
    // at -20, so they don't overlap.
    place(*name, 32.5, 0);
    insert(name);
  }
  // isNew wins when both flags are set.
  const char* badge = flag(app, "isNew")    ? "zadozudavu/images/Btn_New.png"
                      : flag(app, "isFree") ? "zadozudavu/images/Btn_Free.png"
                                            : nullptr;
  if (auto image = badge ? platform::newImageRect(badge, 63, 53) : nullptr) {
    place(*image, 53.5, -8.5);
    insert(image);
  }
  addTouchListener(platform::guard(this, [this](platform::TouchEvent& e) { return onTouch(e); }));
}

bool XPromoTile::onTouch(platform::TouchEvent& event) {
  // Once the list is gone, the touch is still consumed but does nothing.
  auto list = list_.lock();
  if (!list) return true;
  if (event.phase == platform::TouchPhase::began) {
    platform::Runtime::current().input().setFocus(shared_from_this(), event.id);
  }
  if (tap_.onTouch(event, *list) && onTap_) onTap_(appID_);
  return true;
}

}  // namespace zadozudavu
