/*
 * Holds the table that turns each gallery module into a titled entry with a function to build it.
 * Nothing is built here: the table stores the static build functions, and GalleryScene calls one
 * when its page is opened. An entry's position is its page index, used for the button's place in
 * the list and for the page asked for in GalleryParams.
 */
#include "app/GalleryPages.h"

#include <nlohmann/json.hpp>

#include "app/GalleryAssetPage.h"
#include "app/GalleryBackKeyPage.h"
#include "app/GalleryCarouselPage.h"
#include "app/GalleryClipPage.h"
#include "app/GalleryEmailSignUpPage.h"
#include "app/GalleryGatePage.h"
#include "app/GalleryMenuPage.h"
#include "app/GalleryMoreAppsPage.h"
#include "app/GalleryMovementPage.h"
#include "app/GalleryPointerPage.h"
#include "app/GallerySkeletonPage.h"
#include "app/GallerySliderPage.h"
#include "app/GallerySpriteImagePage.h"
#include "app/GalleryStarPage.h"
#include "app/GallerySystemEventsPage.h"
#include "app/GalleryTransitionPage.h"
#include "app/GalleryUnzipPage.h"
#include "app/GalleryWebViewPage.h"

namespace app {

// Each call makes a new vector, and the scene keeps its own copy. Inserting an entry shifts the
// index of those after it: "Movement" is index 10 now and would become 11 with a new entry above
// it, so a caller that passes a fixed page number would land on another page.
std::vector<GalleryPage> galleryPages() {
  return {
      {.title = "Scene change", .build = GalleryTransitionPage::build, .settleMs = 1500},
      {.title = "Unzip", .build = GalleryUnzipPage::build, .settleMs = 1500},
      {.title = "Parental gate", .build = GalleryGatePage::build, .settleMs = 500},
      {.title = "Menu frame", .build = GalleryMenuPage::build, .settleMs = 1500},
      {.title = "Web view", .build = GalleryWebViewPage::build, .settleMs = 1500},
      {.title = "Mail sign-up", .build = GalleryEmailSignUpPage::build, .settleMs = 1500},
      {.title = "Twinkling star", .build = GalleryStarPage::build, .settleMs = 1500},
      {.title = "Frame clip", .build = GalleryClipPage::build, .settleMs = 1000},
      {.title = "Sprite image", .build = GallerySpriteImagePage::build, .settleMs = 500},
      {.title = "Skeleton", .build = GallerySkeletonPage::build, .settleMs = 1500},
      {.title = "Movement", .build = GalleryMovementPage::build, .settleMs = 1500},
      {.title = "Pointers", .build = GalleryPointerPage::build, .settleMs = 2000},
      {.title = "Slider", .build = GallerySliderPage::build, .settleMs = 500},
      {.title = "Carousel", .build = GalleryCarouselPage::build, .settleMs = 1500},
      {.title = "Back key", .build = GalleryBackKeyPage::build, .settleMs = 500},
      {.title = "System events", .build = GallerySystemEventsPage::build, .settleMs = 500},
      {.title = "More apps", .build = GalleryMoreAppsPage::build, .settleMs = 2500},
      {.title = "Asset download", .build = GalleryAssetPage::build, .settleMs = 1500},
  };
}

}  // namespace app
