/*
 * Drives a news box from its delayed request to its closing, against a local server that answers
 * from a temporary folder. A test may first store the number of the last closed message; it then
 * serves a reply and calls ask(), which replaces the box, passes the request delay and waits for
 * the box or for a log line. Taps go to the points where the box's parts lie, and results are read
 * from the counters, the opened addresses and the state file. That file outlives each box, so a
 * second ask() within a test acts as a later visit.
 */
#include "CMN/MarketingMessageDecorator.h"

#include <gtest/gtest.h>

#include "CMN/KPUtil/BackKey.h"
#include "CMN/KPUtil/TableFile.h"
#include "OnlineTest.h"
#include "platform/display/ImageFixtures.h"
#include "platform/services/HeadlessSystemBackend.h"
#include "support/ResourceFolder.h"

namespace {

using CMN::MarketingMessageDecorator;
using nlohmann::json;

constexpr const char* kPicture = "news.png";

// The box against the stand-in's remote server, which answers with the overlaymessage.json of its
// files and serves the pictures below public/marketingImages.
class MarketingMessageTest : public cmn::testing::OnlineTest {
 protected:
  // The picture must be in the resources before a box is decorated: ask() names it for both states
  // of the close button, and the local box shows it as its own picture.
  MarketingMessageTest() {
    support::writeFileBelow(resources, "close.png", platform::testing::pngBytes(8, 8));
  }
  // This body runs before the members and the base fixture go, so the box is cleaned while the
  // stage and the counters its callbacks capture still exist.
  ~MarketingMessageTest() override {
    if (box) box->clean();
  }

  // Goes through serveText(), which can also serve a body that is no JSON at all.
  void serve(const json& reply) const { serveText(reply.dump()); }
  void serveText(const std::string& text) const {
    platform::files::writeText(files.file("overlaymessage.json"), text);
  }
  void servePicture(const std::vector<std::uint8_t>& bytes) const {
    support::writeFileBelow(files.path(), std::string("public/marketingImages/") + kPicture, bytes);
  }
  // Keys in `more` replace the defaults: message(9, {{"message", ""}}) keeps success and number 9
  // but empties the text, so a case differs from a good reply in just one point.
  static json message(double id, const json& more = json::object()) {
    json reply = {{"success", true}, {"messageID", id}, {"message", "New stories are here!"}};
    reply.update(more);
    return reply;
  }
  // The number is written as text, and stored() still reads it back as a number. The second entry
  // is there to show whether the box rewrites its own key and leaves the rest of the table alone.
  void storeClosed(const std::string& id) const {
    CMN::KPUtil::saveTableIntoFile(
        CMN::KPUtil::Table{{MarketingMessageDecorator::kStateKey, id}, {"other", "kept"}},
        MarketingMessageDecorator::kStateFile);
  }
  // Empty both when the file is missing and when it has no number under the key.
  std::optional<double> stored() const {
    const auto table = CMN::KPUtil::loadTableFromFile(MarketingMessageDecorator::kStateFile);
    return table ? CMN::KPUtil::tableNumber(*table, MarketingMessageDecorator::kStateKey) : std::nullopt;
  }

  // A new box asks the server and waits until its answer has been dealt with: shown, or a line
  // says why not.
  void ask(const std::string& untilLine = "") {
    // Ends the former visit without closing its message, so its number is not stored and the same
    // message stays due.
    if (box) box->clean();
    // The wait below looks for a line in the log; one left from the former visit would end it
    // before the new answer came.
    log.clear();
    box = platform::make<MarketingMessageDecorator>();
    rt.stage().insert(box);
    box->decorate(
        [this] { ++shows; }, [this] { ++closes; },
        {.textColor = {0, 0, 0},
         .closeBtnImage = {.defaultFile = "close.png", .overFile = "close.png", .width = 48, .height = 48}});
    box->displayNews();
    // The request goes out only after this delay, so the clock has to pass it before there is an
    // answer to wait for.
    rt.advance(MarketingMessageDecorator::kRequestDelayMs);
    // Without a line the wait is for the box itself; with one, for the reason it stays away, since
    // isShowing() being false would also hold before any answer had come.
    EXPECT_TRUE(pumpUntil([&] { return untilLine.empty() ? box->isShowing() : log.contains(untilLine); }))
        << (untilLine.empty() ? "the box shows" : untilLine);
    // Lets the slide finish, so that the tests read resting positions and tap where the parts end
    // up.
    rt.advance(MarketingMessageDecorator::kSlideMs);
  }
  // Takes stage coordinates. The time after the tap covers the whole slide and a little more, so a
  // closing box has left before the test looks at it.
  void tapAt(double x, double y) {
    rt.tap(x, y);
    rt.advance(MarketingMessageDecorator::kSlideMs + 50);
  }
  // The list grows over the whole test, so a later check of its size also counts the pages opened
  // earlier.
  std::vector<std::string> opened() { return platform::headlessSystem()->openedURLs(); }

  // Null until a test or ask() makes one; the last box stays here for the checks.
  std::shared_ptr<MarketingMessageDecorator> box;
  // Not reset by ask(), so they count over all visits of a test.
  int shows = 0, closes = 0;
};

TEST_F(MarketingMessageTest, ANewerMessageRisesIntoViewAndItsNumberIsStoredWhenClosed) {
  // 7 was closed before and 8 is larger, which makes the message due.
  storeClosed("7");
  serve(message(8));
  ask();
  const auto requests = standIn.requests("remote");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["path"], "/overlaymessage");
  EXPECT_EQ(requests[0]["headers"]["Cache-Control"], "no-cache");
  // The fields are compared decoded and in order. The space, slash and plus in the device's values
  // would come out changed if they were sent raw or encoded twice.
  EXPECT_EQ(cmn::testing::fieldsOf(requests[0]),
            (std::vector<std::pair<std::string, std::string>>{{"deviceID", "dev id/1"},
                                                              {"appID", "com.example.morglet"},
                                                              {"platform", "Android"},
                                                              {"store", "Google"},
                                                              {"model", "Pixel 7 Pro+"},
                                                              {"locale", "en"},
                                                              {"version", "1.02"}}));
  EXPECT_EQ(shows, 1);
  EXPECT_DOUBLE_EQ(box->y, 0) << "slid up into place";
  ASSERT_TRUE(box->text());
  EXPECT_TRUE(support::isShown(*box->text()));
  // While it shows, the box holds the top of the back key's stack; once closed it must have taken
  // its entry off again, as the last check of this test asks.
  EXPECT_EQ(CMN::KPUtil::backBtnStackNames().back(), "marketingMessageDecorator");

  // The button's own origin turned into stage coordinates, which is what tapAt() expects.
  const auto close = box->closeButton()->localToContent(0, 0);
  tapAt(close.x, close.y);

  EXPECT_EQ(closes, 1);
  // Closing moves the stored number from 7 to 8, so the same message would not be due at the next
  // visit.
  EXPECT_EQ(stored(), 8);
  EXPECT_EQ(CMN::KPUtil::loadTableFromFile(MarketingMessageDecorator::kStateFile)->at("other"),
            CMN::KPUtil::TableValue("kept"));
  EXPECT_GT(box->y, 300) << "slid away";
  EXPECT_TRUE(CMN::KPUtil::backBtnStackNames().empty());
}

// Each case is a new visit: a fresh box asks the server again.
TEST_F(MarketingMessageTest, AMessageThatIsNotDueOrNotWholeShowsNothingAndSaysWhy) {
  struct Case {
    const char* name;
    std::string reply;
    std::string line;
  };
  // The stored number is 7 for each case. The replies meant to fail on text or picture carry 9, so
  // they get past the comparison first. Number 0 has a line of its own although it is also below
  // 7, so zero is told apart before the comparison. 8.5 is above 7 but counts as missing, because
  // a message number has to be whole.
  const std::vector<Case> cases = {
      {"closed before", message(7).dump(), "DEBUG: MarketingMessage - message 7 was closed before"},
      {"older", message(6).dump(), "was closed before"},
      {"no success", json{{"success", false}, {"messageID", 9}}.dump(),
       "DEBUG: MarketingMessage - JSON response is false"},
      {"not JSON", "<html>", "DEBUG: MarketingMessage - JSON response is false"},
      {"number 0", message(0).dump(), "DEBUG: MarketingMessage - msgID is 0, don't show message"},
      {"no number", json{{"success", true}, {"message", "Hi"}}.dump(),
       "ERROR: MarketingMessage - messageID is missing"},
      {"number as text", message(9, {{"messageID", "9"}}).dump(),
       "ERROR: MarketingMessage - messageID is missing"},
      {"fraction", message(8.5).dump(), "ERROR: MarketingMessage - messageID is missing"},
      {"empty text", message(9, {{"message", ""}}).dump(),
       "ERROR: MarketingMessage - the message has no text"},
      {"no text", json{{"success", true}, {"messageID", 9}}.dump(),
       "ERROR: MarketingMessage - the message has no text"},
      {"picture up a folder", message(9, {{"imageFileURL", "../evil.png"}}).dump(),
       "ERROR: MarketingMessage - refused an image file name"},
      {"picture in a folder", message(9, {{"imageFileURL", "a/b.png"}}).dump(),
       "ERROR: MarketingMessage - refused an image file name"},
  };
  for (const auto& c : cases) {
    // Written anew for each case, so the check for 7 below shows that this very case did not touch
    // it.
    storeClosed("7");
    serveText(c.reply);
    ask(c.line);
    EXPECT_FALSE(box->isShowing()) << c.name;
    // Hidden is not enough: a refused message must not have built any part of the box either.
    EXPECT_EQ(box->numChildren(), 0) << c.name;
    EXPECT_EQ(stored(), 7) << c.name;
  }
  EXPECT_EQ(shows, 0);
  const auto requests = standIn.requests("remote");
  // Refusals logged as errors are themselves reported to this server, so other paths than the
  // message's are expected. Error reports are part of the left count; if both counts agree, no
  // third kind of request, such as a picture, was made.
  EXPECT_EQ(std::ranges::count_if(requests, [](const json& r) { return r["path"] != "/overlaymessage"; }),
            std::ranges::count_if(requests, [](const json& r) { return r["path"] == "/errorlog/record"; }))
      << "no picture was asked for";
}

TEST_F(MarketingMessageTest, AFailingServerOrAPictureCutShortShowsNothingAndKeepsNoPicture) {
  serve(message(9, {{"imageFileURL", kPicture}}));
  standIn.setBehaviour("remote", "500");
  ask("DEBUG: MarketingMessage - the server answered 500, no message");
  EXPECT_FALSE(box->isShowing());

  // Takes the 500 back, so the next visit gets its message and fails on the picture instead.
  standIn.reset();
  auto picture = platform::testing::pngBytes(16, 16);
  // A PNG ends with a 12-byte IEND chunk, so cutting 20 bytes removes that and the end of the
  // chunk before it, while the signature at the start stays intact.
  picture.resize(picture.size() - 20);
  servePicture(picture);
  ask("ERROR: MarketingMessage - the downloaded picture is not a whole PNG or JPEG, no message");
  EXPECT_FALSE(box->isShowing());
  // Neither the final name nor the partial one may remain: a picture found on the device is not
  // fetched again, so a broken one would be used at each later visit.
  EXPECT_FALSE(platform::files::exists(documentsPath(std::string("MarketingImages_") + kPicture)));
  EXPECT_FALSE(platform::files::exists(documentsPath(std::string("MarketingImages_") + kPicture + ".part")));

  // The same name now served whole must show, which proves that the failed attempt left nothing in
  // its way.
  servePicture(platform::testing::pngBytes(16, 16));
  ask();
  EXPECT_TRUE(box->picture());
  EXPECT_TRUE(platform::files::exists(documentsPath(std::string("MarketingImages_") + kPicture)));
  EXPECT_EQ(shows, 1);
}

TEST_F(MarketingMessageTest, APictureOnTheDeviceIsNotFetchedAgain) {
  serve(message(9, {{"imageFileURL", kPicture}}));
  servePicture(platform::testing::pngBytes(16, 16));
  ask();
  // Number 9 was shown but not closed, so it is due again and needs its picture a second time.
  ask();
  EXPECT_TRUE(box->picture());
  const auto requests = standIn.requests("remote");
  // The order is message, picture, message; the second visit adds no fourth request, and the
  // picture sits at index 1.
  ASSERT_EQ(requests.size(), 3u) << "two messages and one picture";
  EXPECT_EQ(requests[1]["path"], std::string("/public/marketingImages/") + kPicture);
}

TEST_F(MarketingMessageTest, ALinkedTextOpensItsPageAndStaysWhileALinkThatIsNotAWebAddressIsDropped) {
  serve(message(9, {{"targetURL", "https://example.com/news"}}));
  ask();
  const auto text = box->text()->localToContent(0, 0);
  tapAt(text.x, text.y);
  EXPECT_EQ(opened(), std::vector<std::string>{"https://example.com/news"});
  // A tap on a linked text is used up by the link and does not reach the shade that closes the
  // box.
  EXPECT_TRUE(box->isShowing());

  double id = 10;  // each closed message makes the next one a newer one
  for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", " "}) {
    serve(message(id++, {{"targetURL", link}}));
    ask();
    // The blank link counts as no link and is passed over without a line, while the other two are
    // reported. ask() clears the log, so the line belongs to this link.
    EXPECT_EQ(log.contains("ERROR: MarketingMessage - dropped a link"), std::string(link) != " ") << link;
    const auto unlinked = box->text()->localToContent(0, 0);
    tapAt(unlinked.x, unlinked.y);
    // Still the one page opened by the good link above.
    EXPECT_EQ(opened().size(), 1u) << link;
    EXPECT_FALSE(box->isShowing()) << "an unlinked text lets the touch close the box: " << link;
  }
}

TEST_F(MarketingMessageTest, AMessageShownButNeverClosedIsShownAgainAtTheNextVisit) {
  storeClosed("7");
  serve(message(8));
  ask();
  // Cleaning is not closing: the number stays 7, so 8 remains due. ask() then cleans this same box
  // once more, so clean() has to bear a second call.
  box->clean();
  EXPECT_EQ(stored(), 7);
  ask();
  EXPECT_TRUE(box->isShowing());
  EXPECT_EQ(shows, 2);
}

TEST_F(MarketingMessageTest, OfflineNothingIsAskedAndNothingShows) {
  serve(message(9));
  // The server would answer with a message that is due, so an empty request list shows that the
  // request stopped on the device.
  platform::network::configure({.offline = true});
  ask("DEBUG: MarketingMessage - Error, possibly offline.");
  EXPECT_FALSE(box->isShowing());
  EXPECT_TRUE(standIn.requests().empty());
}

// A box shown from the device, without a reply, leaves no number behind when it is closed.
TEST_F(MarketingMessageTest, ALocalBoxShowsItsPictureAndClosingItForgetsTheStoredNumber) {
  storeClosed("7");
  box = platform::make<MarketingMessageDecorator>();
  rt.stage().insert(box);
  // Empty callbacks and default settings are accepted; only closing is counted here.
  box->decorate({}, [this] { ++closes; }, {});
  box->displayMessageBox("Made on this device", "", "close.png", "https://example.com/picture");
  rt.advance(MarketingMessageDecorator::kSlideMs);
  ASSERT_TRUE(box->picture());
  const auto picture = box->picture()->localToContent(0, 0);
  tapAt(picture.x, picture.y);
  EXPECT_EQ(opened(), std::vector<std::string>{"https://example.com/picture"});
  EXPECT_EQ(closes, 1) << "the linked picture lets the touch reach the shade";
  // With no reply there is no number to store, and closing removes the old 7 while the table's
  // other entry stays.
  EXPECT_FALSE(stored());
  EXPECT_EQ(CMN::KPUtil::loadTableFromFile(MarketingMessageDecorator::kStateFile)->count("other"), 1u);
}

// The request waits 750 ms, so that a selector left at once asks nothing.
TEST_F(MarketingMessageTest, ABoxCleanedBeforeItsRequestGoesOutNeverAsks) {
  serve(message(9));
  box = platform::make<MarketingMessageDecorator>();
  box->decorate([this] { ++shows; }, {}, {});
  box->displayNews();
  // Stops 10 ms short of the request; the full delay passed after clean() would reach it if its
  // timer were still running.
  rt.advance(MarketingMessageDecorator::kRequestDelayMs - 10);
  box->clean();
  // clean() has to cancel the waiting timer itself, not just ignore it when it fires.
  EXPECT_EQ(rt.timers().activeCount(), 0);
  rt.advance(MarketingMessageDecorator::kRequestDelayMs);
  EXPECT_EQ(shows, 0);
  EXPECT_TRUE(log.contains("DEBUG: MarketingMessageDecorator.clean()"));
}

}  // namespace
