#pragma once
#include <string>

#include "CMN/GlobalConfig.h"

// The two outside reports of start-up besides KISSmetrics. Flurry publishes no wire protocol, so
// its client posts each event as JSON to the build's Flurry address; Facebook gets the Graph API's
// mobile install event. Both also tell the platform's native interface, which keeps the record.
namespace CMN {

// Started with the market's key; does nothing without one.
AnalyticsClient flurryClient();
// The install report for the app id, without any advertising identity of the device.
void reportFacebookInstall(const std::string& appID);

}  // namespace CMN
