#include "zadozudavu/EmailSignUpMenuDecorator.h"

#include <gtest/gtest.h>

#include "CMN/DecoratorTest.h"
#include "CMN/KPUtil/Mail.h"
#include "platform/async/RealTimePump.h"
#include "platform/native/HeadlessNativeBackend.h"
#include "platform/native/Native.h"
#include "platform/system/ModuleRegistry.h"
#include "support/StandIn.h"

namespace {

using zadozudavu::EmailSignUpMenuDecorator;

// The sign-up menu with the stand-in as MailChimp.
class EmailSignUpMenuTest : public cmn::testing::DecoratorTest {
 protected:
  EmailSignUpMenuTest() {
    writeResource("build_settings.json",
                  nlohmann::json{{"servers", {{"mailChimp", standIn.baseURL("mailchimp")}}},
                                 {"pages", {{"privacyPolicy", standIn.baseURL("remote") + "/privacy"}}},
                                 {"tokens",
                                  {{"mailChimpAPIKey", "0123456789abcdef0123456789abcdef-us9"},
                                   {"mailChimpListID", "abcdef0123"}}}}
                      .dump());
    rt.modules().unload("build_settings");
    // events() counts lines that start with "FLURRY: ", so this logging has to be on.
    CMN::globals().kLogFlurry = true;
    menu = platform::make<EmailSignUpMenuDecorator>();
    rt.stage().insert(menu);
    menu->decorate([this] { ++closes; });
    menu->show();
    rt.advance(1000);
  }
  ~EmailSignUpMenuTest() override { menu->clean(); }

  // Taps the point where the object's local origin lies on the stage now, so it follows a menu
  // that has moved. The 300 ms let what the tap started play out.
  void press(platform::DisplayObject& object) {
    const auto at = object.localToContent(0, 0);
    rt.tap(at.x, at.y);
    rt.advance(300);
  }
  void submit(const std::string& address) {
    menu->addressField()->text = address;
    press(*menu->submitButton());
  }
  platform::HeadlessNativeBackend& native() { return *platform::headlessNative(); }
  // Waits for an alert with exactly this message; an alert with other words does not end the wait,
  // and the result is false if the right one does not come.
  bool alertSays(const std::string& message) {
    return platform::testing::pumpUntil(
        rt, [&] { return native().openAlert() && native().openAlert()->message == message; });
  }
  int events(const std::string& name) { return log.count("FLURRY: " + name); }

  // Declared before the menu so that it is destroyed after it: the service outlives the menu that
  // talks to it.
  support::StandIn standIn;
  std::shared_ptr<EmailSignUpMenuDecorator> menu;
  int closes = 0;
};

TEST_F(EmailSignUpMenuTest, AValidAddressIsSubscribedAndTheConfirmationClosesTheMenu) {
  submit("first.last+tag@example.org");
  EXPECT_TRUE(platform::native().isActivityIndicatorOn());
  ASSERT_TRUE(
      alertSays("To complete the signup process, please click the link in the signup confirmation email."));
  EXPECT_EQ(native().openAlert()->title, "Check your email");
  EXPECT_FALSE(platform::native().isActivityIndicatorOn());
  const auto requests = standIn.requests("mailchimp");
  ASSERT_EQ(requests.size(), 1u);
  // The record holds the request body as a string, so that string is parsed as JSON a second time
  // to reach the address.
  EXPECT_EQ(nlohmann::json::parse(requests[0]["body"].get<std::string>())["email"]["email"],
            "first.last+tag@example.org");
  // Success alone does not close the menu; the click on the alert's button does.
  EXPECT_EQ(closes, 0);
  native().clickAlert(native().openAlert()->handle, 1);
  EXPECT_EQ(closes, 1);
}

// Refused before anything is sent: the subscription is never started.
TEST_F(EmailSignUpMenuTest, AnAddressOfTheWrongFormOrThePlaceholderIsRefusedBeforeAnyRequest) {
  int alerts = 0;
  for (const std::string& address :
       std::vector<std::string>{"parent.example.org", "pa rent@example.org", "parent@exa_mple.org", "",
                                CMN::KPUtil::kEmailTextPrompt}) {
    submit(address);
    // Nothing is pumped here: the refusal has to be on screen by the end of the press, without
    // waiting for a reply.
    ASSERT_TRUE(native().openAlert()) << address;
    EXPECT_EQ(native().openAlert()->message, "Please enter a valid email address to signup.") << address;
    native().clickAlert(native().openAlert()->handle, 1);
    // The count runs over the whole test, so each address must add exactly one event: 1 after the
    // first, 5 after the last.
    EXPECT_EQ(events("EmaisSignUpMenu - signup bad email address"), ++alerts) << address;
  }
  EXPECT_FALSE(log.contains("kpUtil.subscribeToEmailList() for"));
  EXPECT_FALSE(platform::native().isActivityIndicatorOn());
  // The placeholder was the last address submitted, and the refusal leaves it in the field.
  EXPECT_EQ(menu->addressField()->text, CMN::KPUtil::kEmailTextPrompt);
}

TEST_F(EmailSignUpMenuTest, AFailedSubscriptionShowsTheErrorAndKeepsTheMenuAndTheAddress) {
  submit("parent@example.org");
  ASSERT_TRUE(platform::testing::pumpUntil(rt, [&] { return native().openAlert().has_value(); }));
  native().clickAlert(native().openAlert()->handle, 1);
  // The first sign-up has to succeed and be confirmed, because the second one fails only through
  // its address being on the list already. From here on closes stays at 1.
  ASSERT_EQ(closes, 1);
  submit("parent@example.org");
  ASSERT_TRUE(alertSays(
      "Oops, we ran into some errors:  \"parent@example.org\" is already subscribed to our mailing list."));
  EXPECT_EQ(native().openAlert()->title, "Problem subscribing");
  EXPECT_EQ(events("EmaisSignUpMenu - signup failed"), 1);
  native().clickAlert(native().openAlert()->handle, 1);
  EXPECT_EQ(closes, 1) << "only the confirmation closes the menu";
  EXPECT_EQ(menu->addressField()->text, "parent@example.org");
}

// While the address is typed the menu is lifted and a tap beside the field only ends the typing.
TEST_F(EmailSignUpMenuTest, TypingLiftsTheMenuBehindATrapAndReturnSubmits) {
  const double homeY = menu->addressField()->y;
  platform::native().setKeyboardFocus(menu->addressField());
  rt.advance(200);
  EXPECT_DOUBLE_EQ(menu->y, -rt.display().contentHeight() * 0.45);
  // The field's own y moves by the same amount as the menu's; with a content height of 1000 both
  // would go up by 450.
  EXPECT_DOUBLE_EQ(menu->addressField()->y, homeY + menu->y);
  // The tap lands on the button's lifted position, yet no attempt is logged: it only takes the
  // focus from the field, and the menu comes back down.
  press(*menu->submitButton());
  EXPECT_EQ(events("EmaisSignUpMenu - signup attempt"), 0) << "the trap took the tap";
  EXPECT_FALSE(platform::native().keyboardFocus());
  rt.advance(200);
  EXPECT_DOUBLE_EQ(menu->y, 0);

  platform::native().setKeyboardFocus(menu->addressField());
  rt.advance(200);
  menu->addressField()->text = "parent@example.org";
  // Return on the keyboard submits without a tap on the button, and this is the first attempt
  // logged in the test.
  native().userInput(*menu->addressField(), "submitted");
  rt.advance(200);
  EXPECT_DOUBLE_EQ(menu->y, 0);
  EXPECT_EQ(events("EmaisSignUpMenu - signup attempt"), 1);
  EXPECT_TRUE(
      alertSays("To complete the signup process, please click the link in the signup confirmation email."));
}

TEST_F(EmailSignUpMenuTest, ThePrivacyLinkOpensOnePageAndCleaningWhileSubscribingSwitchesTheIndicatorOff) {
  press(*menu->privacyLink());
  // The second press must not open another page, so one web view is expected below.
  press(*menu->privacyLink());
  ASSERT_TRUE(menu->privacyPage());
  EXPECT_EQ(native().webViews().size(), 1u);
  EXPECT_EQ(native().webRequests().back(), standIn.baseURL("remote") + "/privacy");

  menu->privacyPage()->backButton()->press("press");
  menu->privacyPage()->backButton()->press("release");
  rt.advance(300);
  EXPECT_FALSE(menu->privacyPage());
  submit("parent@example.org");
  EXPECT_TRUE(platform::native().isActivityIndicatorOn());
  // No reply is awaited between submit and clean, so the subscription is still under way here. The
  // fixture's destructor cleans the same menu again, so clean has to bear a second call.
  menu->clean();
  EXPECT_FALSE(platform::native().isActivityIndicatorOn());
  EXPECT_TRUE(native().textFields().empty());
}

}  // namespace
