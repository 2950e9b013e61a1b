/*
 * Draws a disc with a symbol in place of a button picture, and separately logs a missing picture,
 * checking a set of those already logged.
 */
#include "CMN/ButtonStandIn.h"

#include <algorithm>
#include <set>
#include <utility>

#include "CMN/KPUtil/Log.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/display/Fonts.h"

namespace CMN {
namespace {

constexpr double kSymbolShare = 0.55;  // of the disc's diameter

using Reported = std::set<std::pair<std::string, platform::Directory>>;

Reported& reported() {
  static platform::RuntimeLocal<Reported> files(
      [](platform::Runtime&) { return std::make_unique<Reported>(); });
  return files.get();
}

}  // namespace

ButtonStandIn makeButtonStandIn(double width, double height, const std::string& symbol) {
  // The shorter side sets the diameter, so the disc stays within the button: 120 by 80 gives a
  // radius of 40 and a font size of 44.
  const double diameter = std::min(width, height);
  ButtonStandIn out{.disc = platform::make<platform::Circle>(diameter / 2)};
  out.disc->setFillColor(1, 0.85, 0.3);
  if (symbol.empty()) return out;
  // Symbols are arrows and signs, which the system font draws whatever the game's font holds.
  out.symbol = platform::newText({.text = symbol,
                                  .font = platform::kSystemFont,
                                  .fontSize = diameter * kSymbolShare,
                                  .align = "center"});
  out.symbol->setFillColor(0.25, 0.15, 0.05);
  return out;
}

void reportMissingButtonPicture(const std::string& file, platform::Directory dir) {
  // emplace() yields false for a pair already in the set. The directory is part of the pair, so
  // the same name in another directory gets its own line.
  if (!reported().emplace(file, dir).second) return;
  KPUtil::logError("ButtonDecorator.decorate() can't load image " + file +
                   "; a plain round button stands in");
}

}  // namespace CMN
