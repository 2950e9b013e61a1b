#pragma once
#include "platform/display/Group.h"
#include "platform/display/Text.h"

namespace app {

// The gallery's own sprite data registry (the app has none): the sheet of its sprite pages.
inline constexpr const char* kGallerySpriteSheet = "spare_gallery_sprites";
void installGallerySpriteData();

// A caption of a gallery page, centred on (x, y).
std::shared_ptr<platform::Text> galleryCaption(platform::Group& page, const std::string& text, double x,
                                               double y, double size = 12);

}  // namespace app
