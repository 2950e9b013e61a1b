/*
 * Runs the gallery as one scene with two states: the list of page buttons, or one open page with a
 * Home button over it. create() loads the page table and builds the list, show() installs the
 * scene's back handler and may open a requested page, and destroy() undoes both. openPage_ holds
 * the state: openPage() sets it and hides the list, closePage() clears it and shows the list
 * again. Its address also serves as the key of the page's back handler.
 */
#include "app/GalleryScene.h"

#include <algorithm>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/BackKey.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/SceneTransition.h"
#include "app/GalleryWidgets.h"
#include "platform/display/PaintedObject.h"
#include "platform/display/Text.h"

namespace app {
namespace {

namespace KPUtil = CMN::KPUtil;

constexpr int kColumns = 3;
constexpr double kButtonWidth = 140, kButtonHeight = 26, kRowGap = 32, kListTop = 70;

double contentWidth() {
  return CMN::globals().W.value_or(480);
}

double contentHeight() {
  return CMN::globals().H.value_or(320);
}

}  // namespace

void GalleryScene::registerScene(platform::SceneManager& scenes) {
  scenes.registerScene(kName, [] { return std::make_unique<GalleryScene>(); });
}

void GalleryScene::create(const platform::SceneEvent&) {
  KPUtil::logDebug("create Scene: GalleryScene");
  // The table must be filled before makeList(), which makes one button for each of its entries.
  pages_ = galleryPages();
  // With the fallback sizes the background is 570 by 380 on a content area of 480 by 320, so it
  // extends 45 past each side and 30 past the top and bottom.
  auto background = platform::newRect(contentWidth() / 2, contentHeight() / 2,
                                      CMN::globals().kMagicRecipeWidth.value_or(570),
                                      CMN::globals().kMagicRecipeHeight.value_or(380));
  background->setFillColor(0.16, 0.2, 0.3);
  view()->insert(background);
  makeList();
}

void GalleryScene::makeList() {
  list_ = platform::newGroup();
  view()->insert(list_);
  auto title = platform::newText({.text = "Gallery", .font = "Chewy", .fontSize = 28});
  title->anchorX = 0.5;
  title->x = contentWidth() / 2;
  title->y = 20;
  list_->insert(title);
  const double columnGap = contentWidth() / kColumns;
  for (int i = 0; i < pageCount(); ++i) {
    // On a width of 480, page 10 gets row 3, column 1, and so its button goes to x 160 * 1.5 = 240
    // and y 70 + 32 * 3 = 166.
    const int row = i / kColumns, column = i % kColumns;
    const double x = columnGap * (column + 0.5), y = kListTop + kRowGap * row;
    pageButtons_.push_back(makeButton(page(i).title, x, y, kButtonWidth, [this, i] { openPage(i); }));
    list_->insert(pageButtons_.back());
  }
}

std::shared_ptr<CMN::ButtonDecorator> GalleryScene::makeButton(const std::string& text, double x, double y,
                                                               double width,
                                                               std::function<void()> onRelease) {
  return galleryButton(text, x, y, width, platform::guard(this, std::move(onRelease)), kButtonHeight);
}

void GalleryScene::show(const platform::SceneEvent& event) {
  // Only the "will" phase is handled, so the back handler is not installed a second time in
  // another phase.
  if (event.phase != "will") return;
  // The list is the opening scene of a gallery run: back there ends the app.
  KPUtil::setSceneBackBtnFxn(this, [] {}, {.isOpeningScene = true, .name = std::string(kName)});
  // The pointer form of any_cast gives null when the event carries no GalleryParams, and the
  // default page of -1 fails the test; in both cases the list stays up.
  if (const auto* params = std::any_cast<GalleryParams>(&event.params); params && params->page >= 0)
    openPage(params->page);
}

void GalleryScene::openPage(int index) {
  if (index < 0 || index >= pageCount()) return;
  // A page that is already open is closed first, so its group, Home button and back handler are
  // not left behind.
  closePage();
  openPage_ = index;
  list_->isVisible = false;
  // An entry without a build function still opens, as an empty page with just the Home button.
  pageGroup_ = page(index).build ? page(index).build() : nullptr;
  if (pageGroup_) view()->insert(pageGroup_);
  const double margin = CMN::globals().kScreenBorderMargin.value_or(7);
  // The offsets are half the button's width and height plus the margin: with a margin of 7 the
  // centre is (47, 20), which leaves 7 free to the left and above.
  homeButton_ = makeButton("Home", 40 + margin, 13 + margin, 80, [this] { closePage(); });
  view()->insert(homeButton_);
  KPUtil::addOverlayBackBtnFxn(&openPage_, [this] { closePage(); },
                               {.name = "GalleryScene page " + page(index).title});
}

void GalleryScene::closePage() {
  // With no page open this does nothing, so openPage() and destroy() can call it without asking
  // first.
  if (!openPage_) return;
  // This must come before the reset, as the title is looked up through openPage_. The key must be
  // the same address that openPage() registered.
  KPUtil::removeBackBtnFxn(&openPage_, {.name = "GalleryScene page " + page(*openPage_).title});
  openPage_.reset();
  if (pageGroup_) pageGroup_->clean();
  pageGroup_.reset();
  if (homeButton_) homeButton_->clean();
  homeButton_.reset();
  list_->isVisible = true;
}

void GalleryScene::destroy(const platform::SceneEvent&) {
  KPUtil::removeBackBtnFxn(this, {.name = std::string(kName)});
  // The page is closed while list_ is still in the view, because closePage() makes the list
  // visible again; the view's groups are cleaned last.
  closePage();
  for (const auto& button : pageButtons_) button->clean();
  pageButtons_.clear();
  KPUtil::cleanGroups(view());
}

}  // namespace app
