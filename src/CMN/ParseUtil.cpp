/*
 * Reports usage events and errors to a Parse server. init has to come first: it stores the
 * credentials from the global configuration and sends AppOpened, and until it has found both of
 * them logEvent and logError send nothing. Errors are ordinary events named "Error", and all
 * events go through post, which adds the identifying headers. Answers are only logged, so a caller
 * never learns whether an event arrived.
 */
#include "CMN/ParseUtil.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>

#include "CMN/BuildSettings.h"
#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/OutsideRequest.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/json/Json.h"
#include "platform/system/DeviceInfo.h"

namespace CMN::ParseUtil {
namespace {

// The credentials are secrets: they travel in headers and are never logged.
struct Connection {
  std::string appID;
  std::string apiKey;
};

// Empty until init succeeds, which is how logEvent knows whether to send.
std::optional<Connection>& connection() {
  static platform::RuntimeLocal<std::optional<Connection>> local(
      [](platform::Runtime&) { return std::make_unique<std::optional<Connection>>(); });
  return local.get();
}

// A run of whitespace becomes a single plus, so "Level  Up" turns into "Level+Up". The unsigned
// char matters, since isspace is undefined for negative values.
std::string plusForSpaces(const std::string& name) {
  std::string out;
  bool inSpace = false;
  for (const unsigned char c : name) {
    if (std::isspace(c)) {
      if (!inSpace) out += '+';
      inSpace = true;
    } else {
      out += static_cast<char>(c);
      inSpace = false;
    }
  }
  return out;
}

void logAnswer(const platform::network::NetworkEvent& event) {
  if (event.isError)
    KPUtil::logDebug("ParseUtil: no answer");
  else
    KPUtil::logDebug("ParseUtil: answer " + std::to_string(event.status) + " " + event.response);
}

// Requires a stored connection, which is dereferenced unchecked. The log line holds the event and
// its body but leaves out the headers, where the credentials are.
void post(const std::string& event, const platform::json::Value& body) {
  const Connection& c = *connection();
  const std::string json = platform::json::encode(body);
  KPUtil::logDebug("ParseUtil: " + event + " " + json);
  platform::Runtime& runtime = platform::Runtime::current();
  // An app without a configured version reports 0.
  const double version = globals().kAppVersion.value_or(0);
  sendRequest({.service = "parse",
               .base = buildSetting("/servers/parse").value_or(""),
               .path = "/1/events/" + platform::network::urlEncode(event),
               .method = "POST",
               .params = {.headers = {{"X-Parse-Application-Id", c.appID},
                                      {"X-Parse-REST-API-Key", c.apiKey},
                                      {"X-Parse-Installation-Id", runtime.device().deviceID},
                                      {"X-Parse-App-Display-Version", platform::json::numberToText(version)},
                                      {"Content-Type", "application/json"}},
                          .body = json}},
              logAnswer);
}

}  // namespace

void init() {
  const GlobalConfig& config = globals();
  if (!config.kParseAppID || config.kParseAppID->empty() || !config.kParseAPIKey ||
      config.kParseAPIKey->empty())
    return;
  // Stored before posting, because post reads the credentials from there. With either credential
  // missing, this is not reached and any earlier connection stays.
  connection() = Connection{*config.kParseAppID, *config.kParseAPIKey};
  post("AppOpened", platform::json::Value::object());
}

void logEvent(const std::string& eventName, const Dimensions& dimensions) {
  if (!connection()) return;
  // Starting from an object makes an event without dimensions send an empty object instead of
  // null.
  platform::json::Value dims = platform::json::Value::object();
  for (const auto& [name, value] : dimensions) dims[name] = value;
  post(plusForSpaces(eventName), {{"dimensions", dims}});
}

void logError(const std::string& message, const std::string& stackTrace) {
  logEvent("Error", {{"msg", message}, {"stackTrace", stackTrace}});
}

}  // namespace CMN::ParseUtil
