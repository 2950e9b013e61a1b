/*
 * Shows ten movement behaviours side by side and restarts the ones whose mover gets cleaned.
 * decorate() fills a table of cells, lays them out on a grid and launches each one; launch() puts
 * a picture inside a new mover and hands that mover to the cell's start function. A timer then
 * looks for cleaned movers and launches their cells again, until clean() cancels it.
 */
#include "app/GalleryMovementPage.h"

#include "CMN/GlobalConfig.h"
#include "app/GallerySpriteData.h"
#include "platform/core/Lifetime.h"

namespace app {
namespace {

constexpr int kColumns = 5;
constexpr double kTop = 120, kRowGap = 110;
constexpr double kWatchMs = 400;

}  // namespace

std::shared_ptr<platform::Group> GalleryMovementPage::build() {
  auto page = platform::make<GalleryMovementPage>();
  page->decorate();
  return page;
}

void GalleryMovementPage::decorate() {
  installGallerySpriteData();
  const double w = CMN::globals().W.value_or(480);
  using M = CMN::MovementDecorator;
  cells_ = {
      {"explode", "apple", [](M& m) { m.explode({.initDX = 2, .initDY = -4, .maxScale = 1.2}); }},
      {"throwAway", "pear",
       [](M& m) { m.throwAway({.initDX = 3, .initDY = -4, .callback = [&m] { m.clean(); }}); }},
      {"hover", "bird_2",
       [](M& m) {
         // The limits are taken from the mover's position at the moment of starting: a cell
         // centred on (240, 120) hovers between x 210 and 270 and between y 110 and 130.
         m.hover({.xVel = 0.01,
                  .minX = m.x - 30,
                  .maxX = m.x + 30,
                  .minY = m.y - 10,
                  .maxY = m.y + 10,
                  .perturbation = 0.5,
                  .dontCleanWhenNotViewable = true});
       }},
      {"hoverFromLeft", "bird_1", [](M& m) { m.hoverFromLeft(0.08, m.y - 15, m.y + 15); }},
      {"hoverFrom", "bird_3",
       [](M& m) { m.hoverFrom(m.x, m.y, 40, 25, m.x - 35, m.y - 25, m.x + 35, m.y + 25); }},
      {"vibrate", "apple",
       [](M& m) { m.vibrate({.maxDelta = 2, .maxDeltaX = 4, .maxDeltaY = 4, .vibrateDeviceOn = false}); }},
      {"float", "pear", [](M& m) { m.floatAround(m.x, m.y, 18, 0.5, 700); }},
      {"bounce", "apple",
       [](M& m) { m.bounce({.beat = 250, .minXScale = 1.1, .maxXScale = 1, .minYScale = 0.8}); }},
      {"sway", "bird_4", [](M& m) { m.sway({.minAngle = -15, .maxAngle = 15, .swayDuration = 500}); }},
      {"blink", "pear", [](M& m) { m.startBlink(); }},
  };
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    Cell& cell = cells_[i];
    // On a width of 480 a column is 96 wide, so cell 7 falls in row 1, column 2, with its centre
    // at x 240, y 230.
    const std::size_t row = i / kColumns, column = i % kColumns;
    cell.x = w / kColumns * (static_cast<double>(column) + 0.5);
    cell.y = kTop + kRowGap * static_cast<double>(row);
    galleryCaption(*this, cell.name, cell.x, cell.y + 42, 11);
    launch(cell);
  }
  watch_ = platform::timer::performWithDelay(
      kWatchMs, std::function<void()>(platform::guard(this, [this] { relaunchCleaned(); })), 0);
}

void GalleryMovementPage::launch(Cell& cell) {
  // There is no picture on the first launch; on a relaunch the old one is cleaned before its
  // handle is overwritten.
  if (cell.picture) cell.picture->clean();
  cell.mover = platform::make<CMN::MovementDecorator>();
  cell.mover->decorate();
  cell.picture = platform::make<CMN::SpriteImageDecorator>();
  cell.picture->decorate(kGallerySpriteSheet, cell.frame);
  cell.picture->xScale = cell.picture->yScale = 0.6;
  cell.mover->insert(cell.picture);
  // The position must be set before start() runs, because several start functions work out their
  // limits from m.x and m.y.
  cell.mover->x = cell.x;
  cell.mover->y = cell.y;
  insert(cell.mover);
  cell.start(*cell.mover);
}

void GalleryMovementPage::relaunchCleaned() {
  for (Cell& cell : cells_) {
    if (cell.mover->isCleaned()) launch(cell);
  }
}

void GalleryMovementPage::clean() {
  // The watch stops first, so that it cannot find the movers cleaned below and launch them again.
  platform::timer::cancel(watch_);
  for (Cell& cell : cells_) {
    cell.picture->clean();
    cell.mover->clean();
  }
  Group::clean();
}

}  // namespace app
