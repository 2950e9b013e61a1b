/*
 * Passes start-up and event reports first to the platform's native interface and then, when a key
 * or app id is present, to the service itself through sendRequest(). The Flurry key is remembered
 * by the client's init and read by each later event, so events logged before init reach the native
 * interface alone. Failures end in a debug line and are not retried.
 */
#include "CMN/OutsideAnalytics.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "CMN/BuildSettings.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/OutsideRequest.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/json/Json.h"
#include "platform/native/Native.h"
#include "platform/system/DeviceInfo.h"

namespace CMN {
namespace {

struct Flurry {
  std::string key;  // a secret: sent in a header, never logged
};

// The key lives in state tied to the current runtime, created on first use, instead of in a plain
// global.
Flurry& flurry() {
  static platform::RuntimeLocal<Flurry> local([](platform::Runtime&) { return std::make_unique<Flurry>(); });
  return local.get();
}

void logFailure(const char* what, const platform::network::NetworkEvent& event) {
  if (!isSuccess(event)) KPUtil::logDebug(std::string(what) + ": the report did not reach the service");
}

void startFlurry(const std::string& key) {
  platform::native().startAnalytics(key);
  // The first non-empty key stays: a later start with another key reaches the native interface but
  // does not change the header of posted events.
  if (flurry().key.empty()) flurry().key = key;
}

void logFlurryEvent(const std::string& name) {
  platform::native().logAnalyticsEvent(name);
  const std::string& key = flurry().key;
  // Without a key the native record above is all that happens; nothing is posted.
  if (key.empty()) return;
  platform::Runtime& runtime = platform::Runtime::current();
  const platform::json::Value body = {
      {"event", name},
      {"deviceID", runtime.device().deviceID},
      {"appVersion", globals().kAppVersion ? platform::json::numberToText(*globals().kAppVersion) : ""},
      {"timeStamp", std::floor(runtime.unixSeconds())}};
  // A build without a Flurry address passes an empty base, which sendRequest() turns into an error
  // event, so the outcome is the same debug line as for a failed post.
  sendRequest({.service = "flurry",
               .base = buildSetting("/servers/flurry").value_or(""),
               .path = "/events",
               .method = "POST",
               .params = {.headers = {{"Content-Type", "application/json"}, {"X-Flurry-ApiKey", key}},
                          .body = platform::json::encode(body)}},
              [](const platform::network::NetworkEvent& event) { logFailure("Flurry", event); });
}

}  // namespace

AnalyticsClient flurryClient() {
  return {.init = startFlurry, .logEvent = logFlurryEvent};
}

void reportFacebookInstall(const std::string& appID) {
  platform::native().reportFacebookInstall(appID);
  // The native interface has been told by now; an empty id would only give a path that names no
  // app.
  if (appID.empty()) return;
  // A children's app: the device's advertising identity stays out, and tracking is declared off.
  sendRequest({.service = "facebook",
               .base = buildSetting("/servers/facebook").value_or(""),
               .path = "/" + platform::network::urlEncode(appID) + "/activities",
               .logPath = "/{app id}/activities",
               .method = "POST",
               .params = {.headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
                          .body = "event=MOBILE_APP_INSTALL&advertiser_tracking_enabled=0&"
                                  "application_tracking_enabled=0"}},
              [](const platform::network::NetworkEvent& event) { logFailure("Facebook install", event); });
}

}  // namespace CMN
