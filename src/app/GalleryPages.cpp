#include "app/GalleryPages.h"

#include "app/GalleryBackKeyPage.h"
#include "app/GallerySystemEventsPage.h"
#include "app/GalleryTransitionPage.h"
#include "app/GalleryUnzipPage.h"

namespace app {

std::vector<GalleryPage> galleryPages() {
  return {
      {.title = "Scene change", .build = GalleryTransitionPage::build, .settleMs = 1500},
      {.title = "Unzip", .build = GalleryUnzipPage::build, .settleMs = 1500},
      {.title = "Back key", .build = GalleryBackKeyPage::build, .settleMs = 500},
      {.title = "System events", .build = GallerySystemEventsPage::build, .settleMs = 500},
  };
}

}  // namespace app
