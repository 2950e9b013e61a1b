#pragma once
#include <functional>
#include <memory>

#include "CMN/RotatingImageDecorator.h"
#include "CMN/ScrollViewDecorator.h"
#include "platform/json/Json.h"
#include "platform/motion/Timer.h"
#include "zadozudavu/MenuDecorator.h"

namespace zadozudavu {

// The more-apps menu: a popup menu with a title and a scrolling list of the makers' apps, a slideshow
// of featured apps above a two-column grid of tiles; a touch on either opens that app's store page.
class XPromoMenuDecorator : public MenuDecorator {
 public:
  static constexpr double kListWidth = 348, kListHeight = 224;
  static constexpr double kFeatureHeight = 140;
  static constexpr double kRowPitch = 85;

  // `data` is the cross-promotion data (features and appList); its images are read from the caches.
  void decorate(const platform::json::Value& data, std::function<void()> closeFxn);
  // Shows the frame, then runs the list from its bottom to its top so that the parent sees it pass.
  void show();
  void clean() override;

  const std::shared_ptr<CMN::ScrollViewDecorator>& list() const { return list_; }
  const std::shared_ptr<CMN::RotatingImageDecorator>& slideshow() const { return slideshow_; }

 private:
  std::shared_ptr<platform::Group> makeContent(const platform::json::Value& data);
  double addFeatures(const platform::json::Value& features);
  void addTiles(const platform::json::Value& apps, double featureHeight);
  void openStorePage(const platform::json::Value& appID, const char* eventName);

  std::shared_ptr<CMN::ScrollViewDecorator> list_;
  std::shared_ptr<CMN::RotatingImageDecorator> slideshow_;
  platform::TimerHandle scrollTimer_;
};

}  // namespace zadozudavu
