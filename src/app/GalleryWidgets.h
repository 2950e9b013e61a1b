#pragma once
#include <functional>
#include <memory>
#include <string>

#include "CMN/ButtonDecorator.h"
#include "platform/display/Text.h"

namespace app {

// The plain button of the gallery's pages, centred at (x, y); the owner cleans it.
std::shared_ptr<CMN::ButtonDecorator> galleryButton(const std::string& text, double x, double y, double width,
                                                    std::function<void()> onRelease);

// A line of the gallery's pages, centred at (x, y).
std::shared_ptr<platform::Text> galleryText(const std::string& text, double x, double y, double size = 13);

}  // namespace app
