/*
 * Builds the button and the text line shared by the gallery's pages, with one font and one button
 * image for all. Neither function inserts its result: the caller puts it in a group and may still
 * change it.
 */
#include "app/GalleryWidgets.h"

namespace app {
namespace {
constexpr const char* kButtonImage = "CMN/cmn_images/CMN_Btn_ParentCheckBg.png";
constexpr const char* kFont = "Nunito-Regular";
constexpr double kButtonHeight = 28;
}  // namespace

std::shared_ptr<CMN::ButtonDecorator> galleryButton(const std::string& text, double x, double y, double width,
                                                    std::function<void()> onRelease) {
  auto button = platform::make<CMN::ButtonDecorator>();
  // The callback is passed on without a guard, so a page whose callback captures itself wraps it
  // in platform::guard first.
  button->decorate(kButtonImage, width, kButtonHeight,
                   {.onRelease = std::move(onRelease),
                    .enableTouch = true,
                    .pressAnimationType = "pressDown",
                    .text = text,
                    .font = kFont,
                    .fontSize = 12,
                    .autoSizeText = true});
  button->x = x;
  button->y = y;
  return button;
}

std::shared_ptr<platform::Text> galleryText(const std::string& text, double x, double y, double size) {
  auto line = platform::newText({.text = text, .font = kFont, .fontSize = size, .align = "center"});
  line->setFillColor(1, 1, 1);
  line->x = x;
  line->y = y;
  return line;
}

}  // namespace app
