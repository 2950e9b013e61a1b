#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CMN/ButtonDecorator.h"
#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"
#include "platform/display/Text.h"
#include "platform/native/WebView.h"
#include "platform/system/FileSystem.h"

namespace CMN {

struct WebViewOptions {
  std::string backBtnImageFile = "CMN/cmn_images/CMN_Slider_Btn.png";
  std::optional<platform::Directory> baseDir;  // the address names a file in this folder
};

// A web page inside the app: the device's web view fills the screen below a dark bar holding a back
// button and a line asking the user to wait. The caller puts the group at the centre of the
// content area; the back button and the back key call the close function.
class WebViewDecorator : public platform::Group {
 public:
  void decorate(const std::string& address, std::function<void()> closeFxn,
                const WebViewOptions& options = {});
  void clean() override;

  const std::shared_ptr<platform::Rect>& bar() const { return bar_; }
  const std::shared_ptr<ButtonDecorator>& backButton() const { return backButton_; }
  const std::shared_ptr<platform::EmbossedText>& waitLine() const { return waitLine_; }
  const std::shared_ptr<platform::WebView>& webView() const { return webView_; }

 private:
  void makeBar(double screenWidth, double top);
  void makeWaitLine(double contentWidth, double top);
  void close();

  std::function<void()> closeFxn_;
  std::shared_ptr<platform::Rect> bar_;
  std::shared_ptr<ButtonDecorator> backButton_;
  std::shared_ptr<platform::EmbossedText> waitLine_;
  std::shared_ptr<platform::WebView> webView_;
};

}  // namespace CMN
