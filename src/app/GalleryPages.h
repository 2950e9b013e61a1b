#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Group.h"

namespace app {

// One page of the gallery: a module that no screen of the story opens, built so that it can be
// seen and tried.
struct GalleryPage {
  std::string title;
  // The scene inserts the group and calls clean() on it when the page is left.
  std::function<std::shared_ptr<platform::Group>()> build;
  // How long an unattended run stays on the page before its picture.
  int settleMs = 1500;
};

// Every page, in the order the gallery lists them.
std::vector<GalleryPage> galleryPages();

}  // namespace app
