/*
 * Builds the requests to the remote server and the content server and turns their answers into
 * callbacks. A public call that expects an answer stores its callback in a slot of the shared
 * State and then sends; the matching response function decodes the answer and calls whatever the
 * slot holds at that moment. There is one slot for each kind of request, so a newer call replaces
 * the callback of an earlier one still under way. Usage and error reports have no slot, and their
 * outcome is only logged.
 */
#include "CMN/ServerUtil.h"

#include <cmath>
#include <utility>

#include "CMN/BuildSettings.h"
#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Localization.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/OutsideRequest.h"
#include "CMN/ServerUtilState.h"
#include "CMN/UrlQuery.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/system/DeviceInfo.h"

namespace CMN::ServerUtil {
namespace detail {

State& state() {
  static platform::RuntimeLocal<State> local([](platform::Runtime&) { return std::make_unique<State>(); });
  return local.get();
}

void send(const std::string& service, const std::string& base, const std::string& path,
          const std::string& query, Headers headers, platform::network::Listener listener) {
  sendRequest({.service = service,
               .base = base,
               .path = path,
               .query = query,
               .params = {.headers = std::move(headers)}},
              std::move(listener));
}

}  // namespace detail

namespace {

using detail::noCacheHeaders;
using detail::send;
using detail::State;
using detail::state;
using platform::network::NetworkEvent;

const platform::DeviceInfo& device() {
  return platform::Runtime::current().device();
}

// An unset ID gives empty text, so the requests can be built before the configuration is filled
// in.
std::string appID() {
  return globals().kAppID ? toText(*globals().kAppID) : "";
}

std::string appVersion() {
  return globals().kAppVersion ? platform::json::numberToText(*globals().kAppVersion) : "";
}

const std::string& locale() {
  State& s = state();
  // Looked up on first use and then kept, so a later change of language does not show in the
  // reports of this State.
  if (!s.locale) s.locale = KPUtil::getCurrentLanguageCode().code;
  return *s.locale;
}

std::string timeStamp() {
  // Cut down to whole seconds: 1000.9 is sent as 1000.
  return platform::json::numberToText(std::floor(platform::Runtime::current().unixSeconds()));
}

// The body of a 2xx answer, decoded; none for any other answer, and for a body that is not JSON,
// which is then marked.
struct Decoded {
  // Empty with badJson false means that the status was not 2xx; empty with badJson true means that
  // a 2xx answer could not be decoded.
  std::optional<platform::json::Value> body;
  bool badJson = false;
};
Decoded decodeAnswer(const NetworkEvent& event) {
  if (!isSuccess(event)) return {};
  auto body = platform::json::decode(event.response);
  const bool bad = !body;
  return {std::move(body), bad};
}

// Strict on purpose of type: only the boolean true counts, while 1, "true" or an absent field is a
// failure. The object test has to come before the lookup by key.
bool succeeded(const std::optional<platform::json::Value>& body) {
  if (!body || !body->is_object()) return false;
  const auto it = body->find("success");
  return it != body->end() && it->is_boolean() && it->get<bool>();
}

// The outcomes differ for the caller: a network error ends without a call, an answer that is not a
// success passes nullopt, and a success passes the version data.
void checkLatestVersionResponse(const NetworkEvent& event) {
  if (event.isError) {
    KPUtil::logDebug("checkLatestVersionResponse: Network error");
    return;
  }
  const auto body = decodeAnswer(event).body;
  // A copy, so the callback may itself start a new check, which replaces the slot, without
  // destroying the function that is still running.
  const auto callback = state().versionSlot;
  if (!succeeded(body)) {
    KPUtil::logDebug("checkLatestVersionResponse: Failed");
    if (callback) callback(std::nullopt);
    return;
  }
  KPUtil::logDebug("checkLatestVersionResponse: " + event.response);
  // A field that the answer lacks is passed on as JSON null; the check still counts as successful.
  if (callback)
    callback(LatestVersion{body->value("latestVersion", platform::json::Value()),
                           body->value("versionInfo", platform::json::Value())});
}

// Each outcome reaches the callback: a network error, a status other than 2xx, bad JSON and a
// "success" other than true all report false.
void registerDevicePushMsgResponse(const NetworkEvent& event) {
  const auto callback = state().pushSlot;
  bool registered = false;
  if (event.isError) {
    KPUtil::logDebug("registerDevicePushMsgResponse: Network Error");
  } else {
    const Decoded answer = decodeAnswer(event);
    if (answer.badJson) KPUtil::logError("registerDevicePushMsgResponse: Bad JSON returned");
    registered = succeeded(answer.body);
  }
  if (callback) callback(registered);
}

void getJSONFileResponse(const NetworkEvent& event) {
  const auto callback = state().jsonSlot;
  // Without a callback nobody needs the result, so the body is not even decoded.
  if (!callback) return;
  if (event.isError) {
    KPUtil::logDebug("serverUtil.getJSONFileResponse: Network Error");
    callback(std::nullopt);
    return;
  }
  Decoded answer = decodeAnswer(event);
  if (answer.badJson)
    KPUtil::logError("serverUtil.getJSONFileResponse: Bad JSON returned");
  else if (!answer.body)
    KPUtil::logDebug("serverUtil.getJSONFileResponse: status " + std::to_string(event.status));
  // Bad JSON and a status other than 2xx both arrive as nullopt; only the log tells them apart.
  callback(std::move(answer.body));
}

}  // namespace

std::string getRemoteServerURL() {
  // The debug address goes before the build setting. With neither the result is empty, which
  // logErrorMessage() takes as a sign not to send.
  if (globals().kDebugRemoteServer) return *globals().kDebugRemoteServer;
  return buildSetting("/servers/remote").value_or("");
}

std::string getOverlayMessageServerURL() {
  return getRemoteServerURL() + "/overlaymessage";
}

std::string getImageServerURL() {
  return getRemoteServerURL() + "/public/marketingImages/";
}

std::string getStoreName() {
  static constexpr MarketFlag kOrder[] = {
      {&GlobalConfig::kIsOniOS, "Apple"},
      {&GlobalConfig::kIsGoogleMarket, "Google"},
      {&GlobalConfig::kIsAmazonMarket, "Amazon"},
      {&GlobalConfig::kIsNOOKMarket, "NOOK"},
      {&GlobalConfig::kIsVizitMeMarket, "VizitMe"},
      {&GlobalConfig::kIsNuhuMarket, "Nuhu"},
      {&GlobalConfig::kIsVINCIMarket, "VINCI"},
      {&GlobalConfig::kIsFamigoSandbox, "Famigo"},
      {&GlobalConfig::kIsSnappCloudMarket, "SnappCloud"},
  };
  return marketName(kOrder, "");
}

void checkLatestVersion(std::function<void(std::optional<LatestVersion>)> callback) {
  // Stored before sending, since the response function takes the callback from the slot and not
  // from the request.
  state().versionSlot = std::move(callback);
  send("remote", getRemoteServerURL(), "/checkLatestVersion",
       queryString({{"deviceID", device().deviceID},
                    {"appID", appID()},
                    {"platform", device().platformName},
                    {"model", device().model},
                    {"store", getStoreName()},
                    {"version", appVersion()}}),
       noCacheHeaders(), checkLatestVersionResponse);
}

void logUsage(const std::string& eventName, const std::vector<std::string>& tags) {
  QueryFields fields = {{"deviceID", device().deviceID}, {"appID", appID()},
                        {"timeStamp", timeStamp()},      {"platform", device().platformName},
                        {"model", device().model},       {"eventName", eventName}};
  // One field for each tag, all with the same name: the tags "a" and "b" add two "tags" fields
  // after the fixed ones.
  for (const auto& tag : tags) fields.emplace_back("tags", tag);
  send("remote", getRemoteServerURL(), "/usagelog/record", queryString(fields), noCacheHeaders(),
       [](const NetworkEvent& event) {
         KPUtil::logDebug(event.isError ? "LogUsage: Network Error" : "LogUsage: Success");
       });
}

void registerDevicePushMsg(const std::string& registrationID, std::function<void(bool)> callback) {
  state().pushSlot = std::move(callback);
  send("remote", getRemoteServerURL(), "/pushmessage/registerDevice",
       queryString({{"deviceID", device().deviceID},
                    {"appID", appID()},
                    {"platform", device().platformName},
                    {"registrationID", registrationID}}),
       noCacheHeaders(), registerDevicePushMsgResponse);
}

void getJSONFile(const std::string& path,
                 std::function<void(std::optional<platform::json::Value>)> callback) {
  state().jsonSlot = std::move(callback);
  if (path.empty()) {
    KPUtil::logError("serverUtil.getJSONFile() no file name found.");
    return;
  }
  // Sent without the no-cache headers that the other requests here carry. The path is appended as
  // given, so the caller supplies it without a leading slash.
  send("content", getContentServerURL(), "/" + path, "", {}, getJSONFileResponse);
}

void logErrorMessage(const std::string& message, const std::string& stackTrace) {
  // Tested first because the state and the device data below both come from the current runtime,
  // and an error may be logged before there is one.
  if (!platform::Runtime::exists() || getRemoteServerURL().empty()) return;
  State& s = state();
  // Reading the locale may itself log an error; that one would only report this one again.
  if (s.reportingError) return;
  s.reportingError = true;
  const std::string query = queryString({{"deviceID", device().deviceID},
                                         {"appID", appID()},
                                         {"platform", device().platformName},
                                         {"model", device().model},
                                         {"locale", locale()},
                                         {"message", message},
                                         {"stackTrace", stackTrace},
                                         {"version", appVersion()},
                                         {"store", getStoreName()}});
  // Lowered as soon as the query is built, before the request goes out, so that later errors are
  // reported again.
  s.reportingError = false;
  send("remote", getRemoteServerURL(), "/errorlog/record", query, noCacheHeaders(),
       [](const NetworkEvent& event) {
         // Logged at debug level only: a logged error can itself lead to a report, and with the
         // network down each failed report would then cause another.
         if (event.isError)
           KPUtil::logDebug("serverUtil.logErrorMessage() the report did not reach the server");
       });
}

int getMaxConcurrentFileDownloads() {
  // The download queue uses this as the number of entries at its front that may run at once: one
  // on Android, so files come strictly one after another there, and seven elsewhere.
  return isSet(globals().kIsOnAndroid) ? 1 : 7;
}

}  // namespace CMN::ServerUtil
