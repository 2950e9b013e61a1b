#include "app/GalleryPages.h"

#include "app/GalleryAssetPage.h"
#include "app/GalleryGatePage.h"
#include "app/GalleryMenuPage.h"
#include "app/GalleryMoreAppsPage.h"
#include "app/GalleryStarPage.h"
#include "app/GalleryTransitionPage.h"
#include "app/GalleryUnzipPage.h"
#include "app/GalleryWebViewPage.h"

namespace app {

std::vector<GalleryPage> galleryPages() {
  return {
      {.title = "Scene change", .build = GalleryTransitionPage::build, .settleMs = 1500},
      {.title = "Unzip", .build = GalleryUnzipPage::build, .settleMs = 1500},
      {.title = "Parental gate", .build = GalleryGatePage::build, .settleMs = 500},
      {.title = "Menu frame", .build = GalleryMenuPage::build, .settleMs = 1500},
      {.title = "Web view", .build = GalleryWebViewPage::build, .settleMs = 1500},
      {.title = "Twinkling star", .build = GalleryStarPage::build, .settleMs = 1500},
      {.title = "More apps", .build = GalleryMoreAppsPage::build, .settleMs = 2500},
      {.title = "Asset download", .build = GalleryAssetPage::build, .settleMs = 1500},
  };
}

}  // namespace app
