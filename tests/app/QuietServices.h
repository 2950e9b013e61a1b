#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/StartupServices.h"

namespace app::testing {

// Outside services that take every report and answer none, for runs that watch the app itself.
inline StartupServices quietServices() {
  return {.initializeProfile = [] {},
          .logMetricEvent = [](const std::string&) {},
          .runSplitTest = [](const std::string&,
                             const std::vector<std::string>&) { return std::optional<std::string>(); },
          .offerRating = [](const std::string&, const std::string&) {},
          .logErrorMessage = [](const std::string&, const std::string&) {}};
}

}  // namespace app::testing
