/*
 * Builds a menu panel that promotes other apps, from JSON data. Under a heading sits a scrolling
 * list with an optional slideshow of features on top and app tiles in two columns below; the
 * height the slideshow takes is passed on to place the tiles. Taps on either end in
 * openStorePage(), which logs the event and opens the store pop-up. decorate() creates the list
 * that show() scrolls, so it must come first.
 */
#include "zadozudavu/XPromoMenuDecorator.h"

#include <vector>

#include "CMN/KPUtil/Localization.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Rating.h"
#include "CMN/MetricUtil.h"
#include "platform/core/Lifetime.h"
#include "zadozudavu/XPromoTile.h"

namespace zadozudavu {
namespace {

constexpr double kPanelWidth = 450, kPanelHeight = 285;
constexpr double kListCentreY = 23;
constexpr double kSlideDelayMs = 3000;
constexpr double kRunPastY = 40, kRunPastMs = 400;

// A missing key or a value that is not an array yields the static empty array, so the returned
// reference outlives the call and callers can loop without checks.
const platform::json::Value& arrayOf(const platform::json::Value& data, const char* key) {
  static const platform::json::Value empty = platform::json::Value::array();
  const auto it = data.find(key);
  return it != data.end() && it->is_array() ? *it : empty;
}

// dump() would put quotes around a string, so strings are taken as they are; a number such as 123
// becomes "123".
std::string idText(const platform::json::Value& id) {
  return id.is_string() ? id.get<std::string>() : id.dump();
}

std::shared_ptr<platform::Group> title() {
  const auto text = CMN::KPUtil::getLocalizedString("More Apps from Tolvane Studio", "xpromo_titleMsg");
  auto group = CMN::KPUtil::autoWrappedText({.text = text.text,
                                             .font = text.font,
                                             .size = 24,
                                             .color = {176, 48, 96},
                                             .width = 375,
                                             .embossed = true});
  if (group) group->y = -110;
  return group;
}

}  // namespace

void XPromoMenuDecorator::decorate(const platform::json::Value& data, std::function<void()> closeFxn) {
  MenuDecorator::decorate(std::move(closeFxn), makeContent(data), kPanelWidth, kPanelHeight,
                          {.btnDefaultImage = "zadozudavu/images/Btn_Close.png",
                           .btnLocation = "topRight",
                           .onlyShowDecorativeBar = 1});
}

std::shared_ptr<platform::Group> XPromoMenuDecorator::makeContent(const platform::json::Value& data) {
  auto content = platform::newGroup();
  if (auto heading = title()) content->insert(heading);
  list_ = platform::make<CMN::ScrollViewDecorator>();
  list_->decorate({.width = kListWidth, .height = kListHeight, .scrollHeight = kListHeight});
  list_->x = -kListWidth / 2;
  // The list is placed by its top left corner, so half its height is taken off to centre it on
  // kListCentreY.
  list_->y = kListCentreY - kListHeight / 2;
  content->insert(list_);
  // addFeatures() is an argument, so it finishes before addTiles() starts: the slideshow enters
  // the list first and its height is known.
  addTiles(arrayOf(data, "appList"), addFeatures(arrayOf(data, "features")));
  return content;
}

double XPromoMenuDecorator::addFeatures(const platform::json::Value& features) {
  // Without features there is no slideshow, and the height of 0 lets the tiles begin at the top.
  if (features.empty()) return 0;
  std::vector<std::string> images;
  std::vector<platform::json::Value> ids;
  // Both lists get an entry for each feature, even when a field is absent, so an image's index
  // also finds its app ID.
  for (const auto& feature : features) {
    images.push_back(feature.value("featureImage", std::string()));
    ids.push_back(feature.value("appID", platform::json::Value()));
  }
  slideshow_ = platform::make<CMN::RotatingImageDecorator>();
  // Held by shared pointer because the callback needs the same touch state from one event to the
  // next, even if it is copied.
  auto tap = std::make_shared<TapOrScroll>();
  slideshow_->decorate(images, {.imageWidth = kListWidth,
                                .imageHeight = kFeatureHeight,
                                .nextImageDelayTime = kSlideDelayMs,
                                .assetDir = platform::Directory::caches,
                                .imageTouchCallbackFxn = platform::guard(
                                    this, [this, tap, ids](int index, const platform::TouchEvent& e) {
                                      // The slideshow counts images from 1, hence the range check
                                      // and the index - 1 below.
                                      if (tap->onTouch(e, *list_) && index >= 1 && index <= int(ids.size())) {
                                        openStorePage(ids[index - 1], "XPromo - touched feature image");
                                      }
                                    })});
  slideshow_->x = kListWidth / 2;
  slideshow_->y = kFeatureHeight / 2;
  list_->insertContent(slideshow_);
  slideshow_->startShowingImages();
  return kFeatureHeight;
}

void XPromoMenuDecorator::addTiles(const platform::json::Value& apps, double featureHeight) {
  int i = 0;
  for (const auto& app : apps) {
    ++i;
    auto tile = platform::make<XPromoTile>();
    tile->decorate(app, list_, platform::guard(this, [this](const platform::json::Value& id) {
                     openStorePage(id, "XPromo - touched app info");
                   }));
    // Tiles fill from left to right: the first and second share row 1 at x 85 and 263, and the
    // third starts row 2 at x 85.
    const int row = (i - 1) / 2 + 1;
    tile->x = i % 2 == 1 ? 85 : 263;
    tile->y = featureHeight + kRowPitch * row - 35;
    list_->insertContent(tile);
  }
  // Rounds up so that an odd last tile still gets a row: five tiles need three. The scroll height
  // does not drop below the visible height, even with no tiles.
  const int rows = (i + 1) / 2;
  list_->setScrollHeight(std::max(kListHeight, featureHeight + kRowPitch * rows));
}

void XPromoMenuDecorator::openStorePage(const platform::json::Value& appID, const char* eventName) {
  CMN::MetricUtil::logEvent(eventName, {{"gotoAppID", idText(appID)}});
  CMN::KPUtil::showAppStorePopUp(idText(appID));
}

void XPromoMenuDecorator::show() {
  // A repeated show() replaces the pending scroll instead of adding a second one.
  platform::timer::cancel(scrollTimer_);
  scrollTimer_ = platform::timer::performWithDelay(
      10, std::function<void()>(platform::guard(this, [this] { list_->scrollToBottom(); })));
  // Once the panel is up, the list runs from the bottom to kRunPastY and then to the top, 400 ms
  // each, which shows that there is more to scroll. Each step starts the next from its completion
  // callback.
  MenuDecorator::show({.onComplete = platform::guard(this, [this] {
                         list_->scrollToPosition(kRunPastY, kRunPastMs, platform::guard(this, [this] {
                                                   list_->scrollToTop(kRunPastMs);
                                                 }));
                       })});
}

void XPromoMenuDecorator::clean() {
  CMN::KPUtil::logDebug("XPromoMenuDecorator.clean()");
  // Stops a scroll that is still waiting, so it does not act on a list that has been cleaned.
  platform::timer::cancel(scrollTimer_);
  if (slideshow_) slideshow_->clean();
  MenuDecorator::clean();
}

}  // namespace zadozudavu
