/*
 * Asks a server for a news message and shows it in a box that slides over the screen. displayNews
 * starts a delayed request, onReply drops failed, unreadable and already closed messages, and
 * showWhenPictureReady shows the box at once or after downloading its picture; displayMessageBox
 * skips all that and shows a given text. Shade, close button and back key all lead to close, which
 * slides the box out and stores the message number that isDue compares next time. decorate comes
 * before any of this, and clean ends it.
 */
#include "CMN/MarketingMessageDecorator.h"

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/BackKey.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Numbers.h"
#include "CMN/KPUtil/Screen.h"
#include "CMN/KPUtil/TableFile.h"
#include "CMN/OutsideRequest.h"
#include "CMN/ServerUtil.h"
#include "CMN/UrlQuery.h"
#include "platform/core/Runtime.h"
#include "platform/display/ImageInfo.h"
#include "platform/input/TouchEvent.h"
#include "platform/services/SystemServices.h"
#include "platform/system/DeviceInfo.h"

namespace CMN {
namespace {

namespace KPUtil = CMN::KPUtil;
using platform::TouchEvent;
using platform::TouchPhase;

constexpr const char* kTapSound = "CMN/cmn_audio/SFX_ButtonTap.wav";
constexpr const char* kBackKeyName = "marketingMessageDecorator";
constexpr const char* kPartialSuffix = ".part";
constexpr double kShadeAlpha = 0.6;
constexpr double kTextSize = 22;
// The offsets keep text and picture apart when both are placed by their centres. With W at 480,
// the picture is centred at 125 and spans 90 to 160, while text 230 wide is centred at 285 and
// starts at 170, which leaves a gap of 10.
constexpr double kTextWidthBesidePicture = 230, kTextWidthAlone = 300, kTextBesidePictureX = 45;
constexpr double kPictureSize = 70, kPictureX = -115;
constexpr double kCloseX = 165, kCloseY = -50;

// The market as this message's server knows it, in its own order of the flags.
std::string storeName() {
  static constexpr MarketFlag kOrder[] = {
      {&GlobalConfig::kIsOniOS, "Apple"},
      {&GlobalConfig::kIsAmazonMarket, "Amazon"},
      {&GlobalConfig::kIsNOOKMarket, "NOOK"},
      {&GlobalConfig::kIsGoogleMarket, "Google"},
      {&GlobalConfig::kIsVizitMeMarket, "VizitMe"},
      {&GlobalConfig::kIsNuhuMarket, "Nuhu"},
      {&GlobalConfig::kIsVINCIMarket, "VINCI"},
      {&GlobalConfig::kIsFamigoSandbox, "Famigo"},
      {&GlobalConfig::kIsSnappCloudMarket, "SnappCloud"},
  };
  return marketName(kOrder, "Unknown");
}

// A missing file, a missing key and a value that is no number all give none, which isDue takes as
// no message closed so far.
std::optional<double> storedMessageID() {
  const auto table = KPUtil::loadTableFromFile(MarketingMessageDecorator::kStateFile);
  return table ? KPUtil::tableNumber(*table, MarketingMessageDecorator::kStateKey) : std::nullopt;
}

bool isDue(double messageID) {
  if (isSet(globals().kDebugMarketingMessage)) return true;
  const auto stored = storedMessageID();
  // Numbers are expected to grow: with 7 stored, message 8 is due, while 7 and 6 are not. The
  // debug flag above skips the comparison, so a closed message shows again.
  return !stored || *stored < messageID;
}

std::string documentsPath(const std::string& name) {
  return *platform::Runtime::current().files().pathForFile(name, platform::Directory::documents);
}

// A picture takes its final name only once it has arrived whole; anything else leaves no file.
bool keepIfWholePicture(const std::string& partial, const std::string& final) {
  const auto bytes = platform::files::readBytes(partial);
  // The check comes before the rename because showWhenPictureReady takes any file under the final
  // name as complete. A failure at any of the three steps falls through to removing the partial
  // file.
  if (bytes && platform::isCompleteImage(*bytes) && platform::files::renameOver(partial, final)) return true;
  platform::files::remove(partial);
  return false;
}

}  // namespace

// Only stores its arguments. showBox and close read them later, so they must be set before the box
// shows; without them the box has no background, no close button and tells nobody.
void MarketingMessageDecorator::decorate(std::function<void()> onShow, std::function<void()> onClose,
                                         MarketingMessageOptions options) {
  onShow_ = std::move(onShow);
  onClose_ = std::move(onClose);
  options_ = std::move(options);
}

std::string MarketingMessageDecorator::requestQuery() const {
  const platform::DeviceInfo& device = platform::Runtime::current().device();
  const GlobalConfig& config = globals();
  // Configured values that are absent go in as empty text, except the device ID, which falls back
  // to the one the device reports.
  return queryString({{"deviceID", config.kDeviceID.value_or(device.deviceID)},
                      {"appID", config.kAppID ? toText(*config.kAppID) : ""},
                      {"platform", device.platformName},
                      {"store", storeName()},
                      {"model", device.model},
                      {"locale", KPUtil::getCurrentLanguageCode().code},
                      {"version", config.kAppVersion ? KPUtil::numberText(*config.kAppVersion) : ""}});
}

void MarketingMessageDecorator::displayNews() {
  if (isCleaned()) return;
  const std::string address = ServerUtil::getOverlayMessageServerURL();
  // With no usable server address the visit simply has no message; nothing is scheduled and
  // neither callback runs.
  if (!isWebAddress(address)) {
    KPUtil::logDebug("MarketingMessageDecorator.displayNews() no remote server, no message");
    return;
  }
  KPUtil::logDebug("MarketingMessageDecorator.displayNews() Accessing Marketing Message URL: " +
                   hostAndPath(address));
  // A second call within the delay replaces the waiting request, so only one is sent.
  platform::timer::cancel(requestTimer_);
  // The query is built now and captured, so it describes the configuration at the time of this
  // call and not when the timer fires.
  requestTimer_ = platform::timer::performWithDelay(
      kRequestDelayMs, std::function<void()>(platform::guard(
                           this, [this, address, query = requestQuery()] { sendRequest(address, query); })));
}

void MarketingMessageDecorator::sendRequest(const std::string& address, const std::string& query) {
  // The qualifier is needed: inside the class, the plain name finds this member function, which
  // hides the free one.
  CMN::sendRequest(
      {.service = "remote",
       .base = address,
       .query = query,
       .logPath = "/overlaymessage",
       .params = {.headers = {{"Cache-Control", "no-cache"}}}},
      platform::guard(this, [this](const platform::network::NetworkEvent& event) { onReply(event); }));
}

void MarketingMessageDecorator::onReply(const platform::network::NetworkEvent& event) {
  if (event.phase != "ended") return;
  if (event.isError) {
    KPUtil::logDebug("MarketingMessage - Error, possibly offline.");
    return;
  }
  // A status such as 404 is an answer and not a transport error, so isError does not cover it.
  if (event.status < 200 || event.status > 299) {
    KPUtil::logDebug("MarketingMessage - the server answered " + std::to_string(event.status) +
                     ", no message");
    return;
  }
  KPUtil::logDebug("MarketingMessage -  Received JSON: " + event.response);
  const auto reply = readMarketingReply(event.response);
  if (!reply) return;
  if (!isDue(reply->messageID)) {
    KPUtil::logDebug("MarketingMessage - message " + KPUtil::numberText(reply->messageID) +
                     " was closed before");
    return;
  }
  // Stored before the box shows, because onPictureDownloaded reads the text and link from it and
  // storeClosedMessage its number.
  reply_ = reply;
  showWhenPictureReady(*reply);
}

// Takes one of three ways: no picture shows the text alone, a picture kept from an earlier visit
// shows at once, and any other is downloaded first, with the box waiting for it.
void MarketingMessageDecorator::showWhenPictureReady(const MarketingReply& reply) {
  if (reply.imageFileName.empty()) {
    showBox(reply.message, reply.targetURL, "", "", platform::Directory::resource);
    return;
  }
  const std::string local = ServerUtil::kImageFilePrefix + reply.imageFileName;
  // Only keepIfWholePicture gives a download this name, so existence is enough and the bytes are
  // not checked again.
  if (platform::files::exists(documentsPath(local))) {
    KPUtil::logDebug("MarketingMessage - image Obj: " + local);
    showBox(reply.message, reply.targetURL, local, reply.targetURL, platform::Directory::documents);
    return;
  }
  const std::string url = ServerUtil::getImageServerURL() + reply.imageFileName;
  KPUtil::logDebug("MarketingMessage - downloading " + url);
  // The transfer writes under the ".part" name, so one that breaks off is not mistaken for a
  // finished picture on the next visit.
  const std::string partial = local + kPartialSuffix;
  sendDownload({.service = "remote", .base = ServerUtil::getImageServerURL(), .path = reply.imageFileName},
               partial, platform::Directory::documents,
               platform::guard(this, [this, partial](const platform::network::NetworkEvent& event) {
                 if (event.phase == "ended") onPictureDownloaded(event, partial);
               }));
}

void MarketingMessageDecorator::onPictureDownloaded(const platform::network::NetworkEvent& event,
                                                    const std::string& partial) {
  // Without its picture the message is not shown at all. Nothing is stored either, since only
  // close does that, so the same message is still due at the next request.
  if (!isSuccess(event)) {
    KPUtil::logDebug("MarketingMessage - error downloading  status " + std::to_string(event.status));
    return;
  }
  const std::string local = ServerUtil::kImageFilePrefix + reply_->imageFileName;
  if (!keepIfWholePicture(documentsPath(partial), documentsPath(local))) {
    KPUtil::logError("MarketingMessage - the downloaded picture is not a whole PNG or JPEG, no message");
    return;
  }
  KPUtil::logDebug("MarketingMessage - downloaded " + local);
  showBox(reply_->message, reply_->targetURL, local, reply_->targetURL, platform::Directory::documents);
}

void MarketingMessageDecorator::displayMessageBox(const std::string& text, const std::string& targetURL,
                                                  const std::string& imageFile,
                                                  const std::string& imageTargetURL,
                                                  platform::Directory dir) {
  if (isCleaned()) return;
  // Neither isDue nor the server has a say here; the caller decides that the box shows.
  showBox(text, targetURL, imageFile, imageTargetURL, dir);
}

void MarketingMessageDecorator::showBox(const std::string& text, const std::string& targetURL,
                                        const std::string& imageFile, const std::string& imageTargetURL,
                                        platform::Directory dir) {
  // makeShade sets shade_ and closing does not reset it, so a second message is ignored while the
  // box shows and also after it was closed.
  if (shade_) return;
  KPUtil::addOverlayBackBtnFxn(this, platform::guard(this, [this] { close(); }), {.name = kBackKeyName});
  if (onShow_) onShow_();
  // Loaded only for a box that shows: most visits show none.
  tapSound_ = platform::audio().loadSound(kTapSound);
  // Later children lie above earlier ones: the shade must come first, to sit behind everything and
  // get the touches the others let through, and the close button last.
  makeShade();
  makeBackground();
  makeText(text, targetURL, !imageFile.empty());
  if (!imageFile.empty()) makePicture(imageFile, dir, imageTargetURL);
  makeCloseButton();
  const double drop = KPUtil::configuredScreen().screenHeight;
  // The children are built at their final places and the whole group is moved down by one screen
  // height, then slides back. With y at 0 and a height of 320, it starts at 320 and ends at 0.
  y += drop;
  slideIn_ = platform::transition::to(shared_from_this(), {.y = y - drop, .time = kSlideMs});
}

void MarketingMessageDecorator::makeShade() {
  const auto screen = KPUtil::configuredScreen();
  shade_ = platform::newRect(screen.W * 0.5, screen.H * 0.5, screen.screenWidth, screen.screenHeight);
  shade_->setFillColor(0, 0, 0);
  shade_->alpha = kShadeAlpha;
  // The phase is not looked at, so the first touch event already closes the box; later ones of the
  // same touch end at the check in close. Returning true keeps touches from the scene below.
  shade_->addTouchListener(platform::guard(this, [this](TouchEvent&) {
    KPUtil::logDebug("MarketingMessageDecoratorevaluateURL: Shade swallowing touch event");
    close();
    return true;
  }));
  insert(shade_);
}

void MarketingMessageDecorator::makeBackground() {
  const auto& background = options_.backgroundImage;
  if (background.file.empty()) return;
  const auto screen = KPUtil::configuredScreen();
  // An image that cannot be made is left out and the box shows without it.
  if (auto image = platform::newImageRect(background.file, background.width, background.height)) {
    image->x = screen.W * 0.5;
    image->y = screen.H * 0.5;
    insert(image);
  }
}

void MarketingMessageDecorator::makeText(const std::string& message, const std::string& targetURL,
                                         bool withPicture) {
  const auto screen = KPUtil::configuredScreen();
  text_ = KPUtil::autoWrappedText({.text = message,
                                   .font = globals().kGameTextFont.value_or(platform::kSystemFont),
                                   .size = kTextSize,
                                   .color = options_.textColor,
                                   .width = withPicture ? kTextWidthBesidePicture : kTextWidthAlone,
                                   .embossed = true});
  if (!text_) return;
  text_->x = screen.W * 0.5 + (withPicture ? kTextBesidePictureX : 0);
  text_->y = screen.H * 0.5;
  insert(text_);
  // Text without a link gets no listener, so a tap on it reaches the shade and closes the box.
  if (targetURL.empty()) return;
  text_->addTouchListener(platform::guard(this, [targetURL](TouchEvent& event) {
    // Only the lifted finger opens the page, once per tap. Every phase returns true, so unlike the
    // picture, linked text keeps the touch from the shade and the box stays open.
    if (event.phase == TouchPhase::ended) platform::services().openURL(targetURL);
    return true;
  }));
}

// A linked picture opens its page and still lets the touch reach the shade, which closes the box.
void MarketingMessageDecorator::makePicture(const std::string& file, platform::Directory dir,
                                            const std::string& targetURL) {
  const auto screen = KPUtil::configuredScreen();
  picture_ = platform::newImageRect(file, dir, kPictureSize, kPictureSize);
  if (!picture_) return;
  picture_->x = screen.W * 0.5 + kPictureX;
  picture_->y = screen.H * 0.5;
  insert(picture_);
  // An unlinked picture leaves its touches to the shade, so a tap closes the box there too.
  if (targetURL.empty()) return;
  picture_->addTouchListener(platform::guard(this, [targetURL](TouchEvent& event) {
    if (event.phase == TouchPhase::ended) platform::services().openURL(targetURL);
    return false;
  }));
}

void MarketingMessageDecorator::makeCloseButton() {
  const auto& image = options_.closeBtnImage;
  // Without an image there is no button; the shade and the back key still close the box.
  if (image.defaultFile.empty()) return;
  const auto screen = KPUtil::configuredScreen();
  closeButton_ = KPUtil::newButtonRect({.default_ = image.defaultFile,
                                        .over = image.overFile,
                                        .width = image.width,
                                        .height = image.height,
                                        .onPress = platform::guard(this,
                                                                   [this](TouchEvent&) {
                                                                     // The sound plays on the press, while the box closes
                                                                     // only on the release. A sound that did not load is
                                                                     // skipped.
                                                                     if (tapSound_)
                                                                       tapChannel_.play(tapSound_);
                                                                     return true;
                                                                   }),
                                        .onRelease = platform::guard(this,
                                                                     [this](TouchEvent&) {
                                                                       close();
                                                                       return true;
                                                                     }),
                                        .x = screen.W * 0.5 + kCloseX,
                                        .y = screen.H * 0.5 + kCloseY,
                                        .id = "playBtn"});
  insert(closeButton_);
}

void MarketingMessageDecorator::close() {
  // Several touches and the back key can arrive during the slide; only the first gets past this
  // check, so the number is stored and onClose_ called once.
  if (closing_ || !shade_) return;
  closing_ = true;
  // Otherwise two transitions would move y at the same time when the box is closed while still
  // sliding in.
  platform::transition::cancel(slideIn_);
  // The distance counts from where the box is now: stopped at y 100 on a screen 320 high, it goes
  // to 420. The back key stays registered until the slide ends, so a press in between runs close,
  // which returns at once, and does not reach the scene below.
  slideOut_ = platform::transition::to(
      shared_from_this(), {.y = y + KPUtil::configuredScreen().screenHeight,
                           .time = kSlideMs,
                           .onComplete = platform::guard(
                               this, [this] { KPUtil::removeBackBtnFxn(this, {.name = kBackKeyName}); })});
  storeClosedMessage();
  // Comes last, so a callback that cleans this object finds the number already stored.
  if (onClose_) onClose_();
}

// A box shown without a reply of the server leaves no number behind.
void MarketingMessageDecorator::storeClosedMessage() {
  // The update starts from the stored table, so other entries in the file are kept. If the file
  // cannot be read or saved, the old number stays and the message may show again.
  KPUtil::updateTableInFile(kStateFile, [this](const std::optional<KPUtil::Table>& stored) {
    KPUtil::Table table = stored.value_or(KPUtil::Table{});
    if (reply_)
      table[kStateKey] = KPUtil::numberText(reply_->messageID);
    else
      table.erase(kStateKey);
    return table;
  });
}

void MarketingMessageDecorator::removeChildren() {
  // removeSelf takes the child out of the group, which lowers numChildren and ends the loop; going
  // from the end leaves the other indexes unchanged.
  while (numChildren() > 0) {
    const auto last = child(numChildren() - 1);
    last->removeTouchListeners();
    last->removeSelf();
  }
  // The members share ownership with the group, so they are released too; an empty shade_ also
  // makes a late close return at once.
  shade_.reset();
  text_.reset();
  picture_.reset();
  closeButton_.reset();
}

void MarketingMessageDecorator::clean() {
  KPUtil::logDebug("MarketingMessageDecorator.clean()");
  if (isCleaned()) return;
  // Needed here as well, because close removes the key only when its slide has ended, and the box
  // may be open or still sliding.
  KPUtil::removeBackBtnFxn(this, {.name = kBackKeyName});
  platform::timer::cancel(requestTimer_);
  // Both slides were given a shared pointer to this object and must not go on moving a cleaned
  // group.
  platform::transition::cancel(slideIn_);
  platform::transition::cancel(slideOut_);
  removeChildren();
  // The channel stops before the sound it may still be playing is disposed of.
  tapChannel_.stop();
  if (tapSound_) platform::audio().dispose(tapSound_);
  tapSound_ = {};
  // The base class is cleaned last, after the steps above have used the group and its children.
  platform::Group::clean();
}

}  // namespace CMN
