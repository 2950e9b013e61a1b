/*
 * Records a URL request and answers that it worked, and reaches the installed backend through a
 * checked downcast.
 */
#include "platform/services/HeadlessSystemBackend.h"

#include "platform/services/SystemServices.h"

namespace platform {

bool HeadlessSystemBackend::openURL(const std::string& url) {
  openedURLs_.push_back(url);
  return true;
}

HeadlessSystemBackend* headlessSystem() {
  return dynamic_cast<HeadlessSystemBackend*>(&services().backend());
}

}  // namespace platform
