/*
 * Supplies what the sprite pages share: the frame names of their one sheet, and a caption in a
 * common style. The registry is set on SpriteLoader as a whole, not per page, so a page installs
 * it before it decorates its first sprite.
 */
#include "app/GallerySpriteData.h"

#include <memory>

#include "CMN/SpriteLoader.h"

namespace app {

void installGallerySpriteData() {
  auto registry = std::make_shared<CMN::SpriteDataRegistry>();
  // In the sheet's frame order, which the art tool sorts by name.
  registry->kSpriteFrameNames[kGallerySpriteSheet] = {"apple",  "bird_1", "bird_2",
                                                      "bird_3", "bird_4", "pear"};
  registry->isValidSpriteID = [](const std::string& id) { return id == kGallerySpriteSheet; };
  CMN::SpriteLoader::setSpriteDataRegistry(std::move(registry));
}

// The page's group holds the caption; the returned handle lets a caller change the text later, as
// the slider page does with its status.
std::shared_ptr<platform::Text> galleryCaption(platform::Group& page, const std::string& text, double x,
                                               double y, double size) {
  auto caption = platform::newText({.text = text, .font = "Nunito-Regular", .fontSize = size});
  caption->setFillColor(0.96, 0.93, 0.82);
  caption->x = x;
  caption->y = y;
  page.insert(caption);
  return caption;
}

}  // namespace app
