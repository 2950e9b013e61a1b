/*
 * Asks the user to rate the app through a native alert and remembers a lasting refusal in a small
 * state file. Both offers build a list of label and action pairs for ask, and the button for not
 * asking again leads to logWontRateApp. offerRating reads that flag back through wontRateApp
 * before it shows anything, while offerRatingNoStore asks without that check.
 */
#include "CMN/promote.h"

#include <functional>
#include <vector>

#include "CMN/KPUtil/Localization.h"
#include "CMN/KPUtil/Rating.h"
#include "CMN/KPUtil/TableFile.h"
#include "platform/native/Native.h"

namespace CMN::promote {
namespace {

constexpr const char* kStateFile = "RatingPromoStates.txt";
constexpr const char* kWontRateApp = "WontRateApp";

std::string localized(const char* english, const char* key) {
  return KPUtil::getLocalizedString(english, key).text;
}

// One action per button, in order; dismissing the alert does nothing.
void ask(const std::optional<std::string>& title, const std::optional<std::string>& message,
         std::vector<std::pair<std::string, std::function<void()>>> buttons) {
  std::vector<std::string> labels;
  std::vector<std::function<void()>> actions;
  // Labels and actions are filled in the same order, because the alert reports only a button's
  // position.
  for (auto& button : buttons) {
    labels.push_back(button.first);
    actions.push_back(std::move(button.second));
  }
  platform::native().showAlert(
      title.value_or(""), message.value_or(""), labels,
      [actions = std::move(actions)](const platform::AlertEvent& event) {
        // Positions count from 1, so a click on the second of three buttons runs actions[1]. A
        // button given nullptr holds an empty function and just closes the question.
        if (event.action != "clicked" || event.index < 1 || event.index > static_cast<int>(actions.size()))
          return;
        if (const auto& action = actions[static_cast<std::size_t>(event.index - 1)]) action();
      });
}

}  // namespace

void offerRating(const std::optional<std::string>& title, const std::optional<std::string>& message) {
  const std::string rate = localized("Rate", "rating_btnRate");
  const std::string notNow = localized("Not Now", "rating_btnNotNow");
  const std::string never = localized("Don't Ask Again", "rating_btnNever");
  if (wontRateApp()) return;
  ask(title, message, {{rate, KPUtil::showRatingPopUp}, {notNow, nullptr}, {never, logWontRateApp}});
}

void offerRatingNoStore(const std::optional<std::string>& title, const std::optional<std::string>& message) {
  ask(title, message,
      {{localized("OK", "OK"), nullptr}, {localized("Don't Ask Again", "rating_btnNever"), logWontRateApp}});
}

bool wontRateApp() {
  const auto state = KPUtil::loadTableFromFile(kStateFile);
  return state && KPUtil::tableFlag(*state, kWontRateApp).value_or(false);
}

void logWontRateApp() {
  // The stored table is loaded first so that its other entries survive the save; when none loads,
  // an empty one is used.
  KPUtil::Table state = KPUtil::loadTableFromFile(kStateFile).value_or(KPUtil::Table{});
  state[kWontRateApp] = true;
  KPUtil::saveTableIntoFile(state, kStateFile);
}

}  // namespace CMN::promote
