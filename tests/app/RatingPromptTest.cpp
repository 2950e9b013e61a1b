#include <gtest/gtest.h>

#include "AppStart.h"
#include "CMN/promote.h"

namespace {

using ::testing::ElementsAre;

// Cold starts with the real rating question, answered as the user would.
class RatingPromptTest : public app::testing::AppStartTest {
 protected:
  RatingPromptTest() {
    services = [this] {
      auto real = requests.services();
      real.offerRating = [](const std::string& title, const std::string& message) {
        CMN::promote::offerRating(title, message);
      };
      return real;
    };
  }
  // Starts once; the button pressed on the question, from 1, when one came.
  bool startAndAnswer(int button) {
    start();
    const auto alert = native().openAlert();
    if (!alert) return false;
    EXPECT_EQ(alert->title, "Like Morglet Dazer?");
    native().clickAlert(alert->handle, button);
    return true;
  }
};

TEST_F(RatingPromptTest, RateAsksAgainFiveStartsLaterAndDontAskAgainEndsItAcrossRestarts) {
  std::vector<int> askedOn;
  for (int use = 1; use <= 20; ++use) {
    const int button = use == 5 ? 1 : use == 10 ? 3 : 2;
    if (startAndAnswer(button)) askedOn.push_back(use);
    if (use == 5) {
      ASSERT_EQ(native().storePopups().size(), 1u);
      EXPECT_EQ(native().storePopups().back().options.supportedAndroidStores,
                std::vector<std::string>{"google"});
    }
  }
  EXPECT_THAT(askedOn, ElementsAre(5, 10));
}

}  // namespace
