#pragma once
#include <memory>
#include <string>

#include "platform/display/PaintedObject.h"
#include "platform/display/Text.h"
#include "platform/system/FileSystem.h"

namespace CMN {

// What a button shows when its picture cannot be loaded: a plain round button of its size with its
// symbol on it, so that a touch area that works never looks like nothing.
struct ButtonStandIn {
  std::shared_ptr<platform::Circle> disc;
  std::shared_ptr<platform::Text> symbol;  // none for an empty symbol
};

ButtonStandIn makeButtonStandIn(double width, double height, const std::string& symbol);

// The error line for a button picture that is missing, written once per file in a run however many
// buttons ask for it.
void reportMissingButtonPicture(const std::string& file, platform::Directory dir);

}  // namespace CMN
