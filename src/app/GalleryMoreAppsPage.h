#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "CMN/ButtonDecorator.h"
#include "platform/display/Group.h"
#include "platform/display/Text.h"
#include "platform/json/Json.h"
#include "zadozudavu/XPromoMenuDecorator.h"

namespace app {

// The gallery page of the more-apps menu: it asks for the market's cross-promotion data from the
// content server (the stand-in's, with --services) and shows the menu over it; its button shows the
// menu again once it is closed.
class GalleryMoreAppsPage : public platform::Group {
 public:
  static std::shared_ptr<platform::Group> build();

  void decorate();
  void clean() override;

 private:
  void received(std::optional<platform::json::Value> data);
  void showMenu();
  void closeMenu();

  std::optional<platform::json::Value> data_;
  std::shared_ptr<platform::Text> status_;
  std::shared_ptr<CMN::ButtonDecorator> showButton_;
  std::shared_ptr<zadozudavu::XPromoMenuDecorator> menu_;
};

}  // namespace app
