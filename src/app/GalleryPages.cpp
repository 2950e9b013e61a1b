#include "app/GalleryPages.h"

#include "app/GalleryTransitionPage.h"
#include "app/GalleryUnzipPage.h"

namespace app {

std::vector<GalleryPage> galleryPages() {
  return {
      {.title = "Scene change", .build = GalleryTransitionPage::build, .settleMs = 1500},
      {.title = "Unzip", .build = GalleryUnzipPage::build, .settleMs = 1500},
  };
}

}  // namespace app
