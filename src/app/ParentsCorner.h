#pragma once
#include <memory>

#include "CMN/MarketingMessageDecorator.h"
#include "CMN/ParentCheckButtonDecorator.h"
#include "platform/core/Lifetime.h"
#include "platform/display/Group.h"
#include "zadozudavu/FeedbackDecorator.h"

namespace app {

// The selector's corner for adults: the "feedback" button in the top-left corner behind the
// parental gate, which opens the feedback menu, and the makers' marketing message above it. The
// selector builds it at the end of its create, asks it for the news when it has appeared, and
// cleans it in its destroy.
class ParentsCorner : private platform::Lifetime {
 public:
  static constexpr double kInset = 5;
  static constexpr double kLabelSize = 14;
  static constexpr double kLabelMarginWidth = 14, kLabelMarginHeight = 5;
  // The news is asked for from the use after this one on.
  static constexpr double kMarketingUseThreshold = 3;

  // Everything goes into `view`, above what is already there; menus opened later go on top.
  void build(const std::shared_ptr<platform::Group>& view);
  // Asks for the marketing message from the fourth use on (or always, with kDebugMarketingMessage).
  void showNews();
  void clean();

  const std::shared_ptr<CMN::ParentCheckButtonDecorator>& parentsButton() const { return button_; }
  // The open feedback menu; null while none is open.
  const std::shared_ptr<zadozudavu::FeedbackDecorator>& menu() const { return menu_; }
  const std::shared_ptr<CMN::MarketingMessageDecorator>& marketingMessage() const {
    return marketingMessage_;
  }

 private:
  void buildParentsButton();
  void buildMarketingMessage();
  void openFeedbackMenu();
  void closeFeedbackMenu();

  std::weak_ptr<platform::Group> view_;
  std::shared_ptr<CMN::ParentCheckButtonDecorator> button_;
  std::shared_ptr<zadozudavu::FeedbackDecorator> menu_;
  std::shared_ptr<CMN::MarketingMessageDecorator> marketingMessage_;
};

}  // namespace app
