#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CMN/KPUtil/ButtonRect.h"
#include "CMN/KPUtil/Localization.h"
#include "CMN/MarketingMessageReply.h"
#include "CMN/SoundChannel.h"
#include "platform/audio/Audio.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/PaintedObject.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"
#include "platform/net/Network.h"

namespace CMN {

struct MarketingBackgroundImage {
  std::string file;
  double width = 0, height = 0;
};

struct MarketingCloseBtnImage {
  std::string defaultFile, overFile;
  double width = 0, height = 0;
};

struct MarketingMessageOptions {
  KPUtil::Rgb255 textColor{255, 242, 0};
  MarketingBackgroundImage backgroundImage;
  MarketingCloseBtnImage closeBtnImage;
};

// The makers' news over the story selector: asked of their server, shown when its number is higher
// than that of the last message the user closed, as a box with a text and maybe a picture, each
// maybe linked to a web page, that rises from below over a dark shade. One group shows at most one
// message.
class MarketingMessageDecorator : public platform::Group {
 public:
  static constexpr const char* kStateFile = "MarketingMessageState.txt";
  static constexpr const char* kStateKey = "MarketingMessageID";
  static constexpr double kRequestDelayMs = 750, kSlideMs = 750;

  void decorate(std::function<void()> onShow, std::function<void()> onClose, MarketingMessageOptions options);
  // Asks the server, 750 ms from now, and shows its message when it is due.
  void displayNews();
  // Shows a box at once, with a 70 x 70 picture from imageFile in dir when one is named.
  void displayMessageBox(const std::string& text, const std::string& targetURL,
                         const std::string& imageFile = "", const std::string& imageTargetURL = "",
                         platform::Directory dir = platform::Directory::resource);
  void clean() override;

  bool isShowing() const { return shade_ != nullptr && !closing_; }
  const std::shared_ptr<platform::Rect>& shade() const { return shade_; }
  const std::shared_ptr<platform::Group>& text() const { return text_; }
  const std::shared_ptr<platform::Image>& picture() const { return picture_; }
  const std::shared_ptr<KPUtil::ButtonRect>& closeButton() const { return closeButton_; }

 private:
  std::string requestQuery() const;
  void sendRequest(const std::string& address, const std::string& query);
  void onReply(const platform::network::NetworkEvent& event);
  void showWhenPictureReady(const MarketingReply& reply);
  void onPictureDownloaded(const platform::network::NetworkEvent& event, const std::string& tempName);
  void showBox(const std::string& text, const std::string& targetURL, const std::string& imageFile,
               const std::string& imageTargetURL, platform::Directory dir);
  void makeShade();
  void makeBackground();
  void makeText(const std::string& message, const std::string& targetURL, bool withPicture);
  void makePicture(const std::string& file, platform::Directory dir, const std::string& targetURL);
  void makeCloseButton();
  void close();
  void storeClosedMessage();
  void removeChildren();

  std::function<void()> onShow_, onClose_;
  MarketingMessageOptions options_;
  std::optional<MarketingReply> reply_;
  platform::TimerHandle requestTimer_;
  platform::TransitionHandle slideIn_, slideOut_;
  platform::SoundHandle tapSound_;
  SoundChannel tapChannel_;
  std::shared_ptr<platform::Rect> shade_;
  std::shared_ptr<platform::Group> text_;
  std::shared_ptr<platform::Image> picture_;
  std::shared_ptr<KPUtil::ButtonRect> closeButton_;
  bool closing_ = false;
};

}  // namespace CMN
