#include "CMN/KPUtil/Rating.h"

#include "CMN/GlobalConfig.h"

namespace CMN::KPUtil {

bool canShowRatingPopUp() {
  const GlobalConfig& config = globals();
  const auto& market = config.kAppMarket;
  return market == "Apple" || market == "NOOK" || market == "Google" || market == "Amazon" ||
         market == "Samsung" || config.kRatingURL.has_value();
}

}  // namespace CMN::KPUtil
