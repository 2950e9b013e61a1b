/*
 * Lays out five pictures from one sprite sheet in a row, each with a caption, to compare plain,
 * shaded and tinted looks. A local table drives the loop in decorate(), and images_ keeps the
 * pictures so that clean() can end them before the group.
 */
#include "app/GallerySpriteImagePage.h"

#include <iterator>

#include "CMN/GlobalConfig.h"
#include "app/GallerySpriteData.h"

namespace app {

std::shared_ptr<platform::Group> GallerySpriteImagePage::build() {
  auto page = platform::make<GallerySpriteImagePage>();
  page->decorate();
  return page;
}

void GallerySpriteImagePage::decorate() {
  installGallerySpriteData();
  const double w = CMN::globals().W.value_or(480);
  galleryCaption(*this, "Sprite images of one sheet: as drawn, shaded and tinted", w / 2, 80, 14);
  struct Shown {
    const char* frame;
    const char* caption;
    int look;  // 0 as drawn, 1 shaded, 2 tinted
  };
  const Shown shown[] = {{"apple", "apple", 0},
                         {"pear", "pear", 0},
                         {"bird_1", "bird", 0},
                         {"pear", "shaded", 1},
                         {"apple", "tinted", 2}};
  const double gap = w / std::size(shown);
  for (std::size_t i = 0; i < std::size(shown); ++i) {
    auto image = platform::make<CMN::SpriteImageDecorator>();
    image->decorate(kGallerySpriteSheet, shown[i].frame);
    if (shown[i].look == 1) image->shade(true);
    if (shown[i].look == 2) image->setFillColor(0.5, 0.7, 1);
    // With a width of 480 the gap is 96, so the centres lie at x 48, 144, 240, 336 and 432.
    image->x = gap * (static_cast<double>(i) + 0.5);
    image->y = 170;
    insert(image);
    galleryCaption(*this, shown[i].caption, image->x, 230);
    // The move comes last because it empties the local pointer, which the caption above still
    // reads for its x.
    images_.push_back(std::move(image));
  }
}

void GallerySpriteImagePage::clean() {
  for (const auto& image : images_) image->clean();
  Group::clean();
}

}  // namespace app
