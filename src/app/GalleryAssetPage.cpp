/*
 * Reads an asset's descriptor as JSON, passes it to the asset manager and mirrors the reported
 * progress in a bar and a line of text. The descriptor has to come first because the download is
 * described by its name, size and md5. Once parsed it is kept in file_, so a repeated download
 * skips the fetch, while an empty file_ sends the button back to fetching.
 */
#include "app/GalleryAssetPage.h"

#include "CMN/AssetDownloadManager.h"
#include "CMN/GlobalConfig.h"
#include "CMN/ServerUtil.h"
#include "app/GalleryWidgets.h"

namespace app {
namespace {

// Names the descriptor file on the server and also keys the status, download and cancel calls.
// clean() can only withdraw the callback if it uses the same ID as download().
constexpr const char* kAssetID = "GalleryAsset";
constexpr double kBarWidth = 300, kBarHeight = 18;

double centreX() {
  return CMN::globals().W.value_or(480) / 2;
}

// Gives nullopt when the value is not an object, or when a field is missing or of the wrong type.
// The page treats that like a failed fetch.
std::optional<CMN::AssetManager::AssetFileDescriptor> descriptorOf(const platform::json::Value& value) {
  if (!value.is_object() || !value.contains("name") || !value["name"].is_string() || !value.contains("md5") ||
      !value["md5"].is_string() || !value.contains("size") || !value["size"].is_number()) {
    return std::nullopt;
  }
  return CMN::AssetManager::AssetFileDescriptor{
      .name = value["name"], .size = value["size"].get<double>(), .md5 = value["md5"]};
}

}  // namespace

std::shared_ptr<platform::Group> GalleryAssetPage::build() {
  auto page = platform::make<GalleryAssetPage>();
  page->decorate();
  return page;
}

void GalleryAssetPage::decorate() {
  const double x = centreX();
  insert(galleryText("Asset download from the content server", x, 90, 16));
  auto track = platform::newRect(x, 150, kBarWidth, kBarHeight);
  track->setFillColor(0.85, 0.85, 0.85);
  insert(track);
  // The bar is placed by its left edge, at 90 when the centre is 240. anchorX 0 keeps that edge
  // still, so a growing rectWidth extends the bar to the right only.
  bar_ = platform::newRect(x - kBarWidth / 2, 150, 0, kBarHeight);
  bar_->anchorX = 0;
  bar_->setFillColor(0.3, 0.6, 0.3);
  insert(bar_);
  status_ = galleryText("Reading the asset's descriptor...", x, 185);
  insert(status_);
  againButton_ =
      galleryButton("Delete and download again", x, 240, 200, platform::guard(this, [this] { again(); }));
  insert(againButton_);
  // Comes last because its callback writes to status_ and bar_, which must exist by then.
  fetchDescriptor();
}

void GalleryAssetPage::fetchDescriptor() {
  CMN::ServerUtil::getJSONFile(std::string("assets/") + kAssetID + ".json",
                               platform::guard(this, [this](std::optional<platform::json::Value> v) {
                                 // No answer and an unusable descriptor end alike: file_ is left
                                 // empty and the status reads "noNetwork" without a percentage.
                                 file_ = v ? descriptorOf(*v) : std::nullopt;
                                 if (!file_) {
                                   showStatus("noNetwork", std::nullopt);
                                   return;
                                 }
                                 download(*file_);
                               }));
}

void GalleryAssetPage::download(const CMN::AssetManager::AssetFileDescriptor& file) {
  // The status is read before the download starts, so the page shows a state at once and need not
  // wait for the first progress callback.
  const auto status = CMN::AssetManager::checkAssetStatus(kAssetID, {file});
  showStatus(status.status, status.pct);
  CMN::AssetManager::startAssetDownload(
      kAssetID, {file},
      platform::guard(this, [this](const std::string& s, std::optional<double> pct) { showStatus(s, pct); }));
}

void GalleryAssetPage::showStatus(const std::string& status, std::optional<double> pct) {
  // "complete" counts as 100 whatever pct holds, and any other status without a pct counts as 0,
  // which hides the bar. A pct of 42.7 makes the bar 128.1 wide and the text "42%", since int()
  // cuts the fraction.
  const double shown = status == "complete" ? 100 : pct.value_or(0);
  bar_->rectWidth = kBarWidth * shown / 100;
  bar_->isVisible = shown > 0;
  status_->setText(status + (pct || status == "complete" ? " " + std::to_string(int(shown)) + "%" : ""));
}

void GalleryAssetPage::again() {
  if (!file_) {
    fetchDescriptor();
    return;
  }
  // The deletion precedes download(), which begins by reading the asset's status.
  CMN::AssetManager::deleteZipFiles({*file_});
  download(*file_);
}

// The progress callback is withdrawn before the display objects go, because showStatus() writes to
// them.
void GalleryAssetPage::clean() {
  CMN::AssetManager::cancelAssetManagerCallback(kAssetID);
  if (againButton_) againButton_->clean();
  platform::Group::clean();
}

}  // namespace app
