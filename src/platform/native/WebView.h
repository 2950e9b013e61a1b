#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/native/NativeObject.h"
#include "platform/system/FileSystem.h"

namespace platform {

// A native web view.
class WebView : public NativeObject {
 public:
  // Loads a web address, or with a folder the file of that name in it.
  void request(const std::string& url, std::optional<Directory> baseDir = std::nullopt) {
    if (!isRemoved() && onRequest_) onRequest_(*this, url, baseDir);
  }
  // The address last loaded, a "file://" one for a local file.
  const std::string& url() const { return url_; }
  // The folder of the last request, when it named a local file.
  const std::optional<Directory>& baseDir() const { return baseDir_; }
  // From a request until the device says the page has finished loading.
  bool isLoading() const { return loading_; }

 private:
  friend class Native;
  std::function<void(WebView&, const std::string&, std::optional<Directory>)> onRequest_;
  std::string url_;
  std::optional<Directory> baseDir_;
  bool loading_ = false;
};

}  // namespace platform
