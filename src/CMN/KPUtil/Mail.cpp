/*
 * Sends mail through Postmark and adds addresses to MailChimp lists, both as JSON POST requests
 * whose outcome is judged in a callback, and checks the form of typed addresses. Each sender first
 * collects its build settings and makes no request when one is missing. The callbacks look at the
 * network error first, then at the status and the body. Neither sender calls isValidEmail, so a
 * caller who wants that check has to make it beforehand.
 */
#include "CMN/KPUtil/Mail.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "CMN/BuildSettings.h"
#include "CMN/KPUtil/Log.h"
#include "platform/json/Json.h"
#include "platform/net/Network.h"

namespace CMN::KPUtil {
namespace {

std::map<std::string, std::string> jsonHeaders() {
  return {{"Content-Type", "application/json"}, {"Accept-Language", "en-US"}, {"Accept", "application/json"}};
}

bool isSuccessStatus(int status) {
  return status >= 200 && status < 300;
}

// Postmark's answer to a message it accepted: ErrorCode 0.
bool postmarkAccepted(const platform::network::NetworkEvent& event) {
  // The status comes first, so the body of a refused request is never parsed here.
  if (!isSuccessStatus(event.status)) return false;
  const auto answer = platform::json::decode(event.response);
  if (!answer || !answer->is_object()) return false;
  const auto code = answer->find("ErrorCode");
  // A missing or non-numeric code counts as a refusal; the type test also keeps get from throwing.
  return code != answer->end() && code->is_number() && code->get<double>() == 0;
}

void onEmailSent(const platform::network::NetworkEvent& event) {
  if (event.isError) {
    logDebug("kpUtil.sendEmail() Network error");
    logError("kpUtil.sendEmail() failed: no answer from the mail service");
    return;
  }
  if (!postmarkAccepted(event)) {
    logError("kpUtil.sendEmail() failed: status " + std::to_string(event.status) + " " + event.response);
    return;
  }
  logDebug("kpUtil.sendEmail() Success: " + event.response);
}

// Gives the empty text for a field that is absent or not a string, so callers can compare the
// result without looking at types first.
std::string textOf(const platform::json::Value& record, const char* name) {
  const auto it = record.find(name);
  return it != record.end() && it->is_string() ? it->get<std::string>() : "";
}

// MailChimp's record of a subscribed address, as opposed to an error record.
bool isSubscriptionRecord(const std::optional<platform::json::Value>& answer) {
  // A record without a status field passes, because textOf then gives the empty text, which
  // differs from "error".
  return answer && answer->is_object() && answer->contains("email") && textOf(*answer, "status") != "error";
}

// The message shown for a refused subscription; none when the answer has no readable one.
std::optional<std::string> refusalMessage(const std::string& email,
                                          const std::optional<platform::json::Value>& answer) {
  if (!answer || !answer->is_object()) return std::nullopt;
  // This one refusal gets a wording of its own that names the address; for the others the
  // service's own error text is shown.
  if (textOf(*answer, "name") == "List_AlreadySubscribed")
    return "\"" + email + "\" is already subscribed to our mailing list.";
  const std::string error = textOf(*answer, "error");
  return error.empty() ? std::nullopt : std::optional<std::string>(error);
}

void onSubscribed(const std::string& email, const SubscribeCallback& callback,
                  const platform::network::NetworkEvent& event) {
  bool success = false;
  std::optional<std::string> message;
  const auto answer = platform::json::decode(event.response);
  if (event.isError) {
    logDebug("kpUtil.subscribeToEmailList() Network error");
    message = "No network available";
  } else if (!isSuccessStatus(event.status) || !isSubscriptionRecord(answer)) {
    logDebug("kpUtil.subscribeToEmailList() error status: " + std::to_string(event.status) + " " +
             event.response);
    // The message may stay none here. The callback then gets none, while the error line below says
    // "no readable answer".
    message = refusalMessage(email, answer);
  } else {
    logDebug("kpUtil.subscribeToEmailList() Success: " + event.response);
    success = true;
  }
  if (!success) logError("kpUtil.subscribeToEmailList() failed: " + message.value_or("no readable answer"));
  // Calling an empty std::function throws, so a caller that gave no callback is skipped.
  if (callback) callback(success, message);
}

// A build setting the request cannot do without; its absence is an error line naming the setting.
std::optional<std::string> required(const std::string& pointer, const char* caller) {
  // The pointer is a path such as "/servers/postmark", and the same path appears in the error
  // line.
  auto value = buildSetting(pointer);
  if (!value) logError(std::string(caller) + " the build settings have no " + pointer);
  return value;
}

// Collects in leftOver the characters that are neither ASCII letters or digits nor listed in
// extra, and is true when there are none. "a b!c" with the extra "._-+%" leaves " !" and fails.
// Clearing leftOver first lets the caller use one string for several checks.
bool onlyHas(const std::string& text, const std::string& extra, std::string& leftOver) {
  leftOver.clear();
  for (const char c : text) {
    // Bytes from 0x80 up, such as those of a UTF-8 "é", are refused whatever the locale says. The
    // casts matter where char is signed, since isalnum is undefined for negative values.
    const bool ascii = static_cast<unsigned char>(c) < 0x80;
    if (!(ascii && std::isalnum(static_cast<unsigned char>(c))) && extra.find(c) == std::string::npos)
      leftOver += c;
  }
  return leftOver.empty();
}

}  // namespace

void sendEmail(const std::string&, const std::string& toEmail, const SendEmailOptions& options) {
  const char* caller = "kpUtil.sendEmail()";
  // All settings are looked up before the test below, so a build that lacks several gets an error
  // line for each in one run.
  const auto endpoint = required("/servers/postmark", caller);
  const auto token = required("/tokens/postmarkServerToken", caller);
  // The sender setting is asked for only when the caller gave no address, so its absence is no
  // error otherwise.
  const auto from = options.fromEmail ? options.fromEmail : required("/mail/sender", caller);
  if (!endpoint || !token || !from) return;
  auto headers = jsonHeaders();
  headers["X-Postmark-Server-Token"] = *token;
  // Each inner pair starts with a string, which makes the JSON library build an object from the
  // list, not an array.
  const platform::json::Value body = {
      {"From", *from}, {"To", toEmail}, {"Subject", options.subjectLine}, {"TextBody", options.msg}};
  logDebug("kpUtil.sendEmail() to: " + toEmail + " msg: " + options.msg);
  platform::network::request(
      *endpoint + "/email", "POST", onEmailSent,
      {.headers = headers, .body = platform::json::encode(body), .timeout = options.timeoutMs});
}

void subscribeToEmailList(const std::string& email, SubscribeOptions options) {
  const char* caller = "kpUtil.subscribeToEmailList()";
  const auto endpoint = required("/servers/mailChimp", caller);
  const auto key = required("/tokens/mailChimpAPIKey", caller);
  const auto list = options.listID ? options.listID : required("/tokens/mailChimpListID", caller);
  if (!endpoint || !key || !list) {
    // The callback runs before this function returns here, so callers must be ready for it at
    // once. No message is passed, and the cause is only in the error log.
    if (options.callbackFxn) options.callbackFxn(false, std::nullopt);
    return;
  }
  // The address sits one level down: the body holds "email": {"email": address}.
  const platform::json::Value body = {{"apikey", *key}, {"id", *list}, {"email", {{"email", email}}}};
  logDebug("kpUtil.subscribeToEmailList() for: " + email);
  // The lambda keeps its own copy of the address and takes over the callback, as both must outlive
  // this call. Only callbackFxn is moved out of the options, so timeoutMs can still be read below.
  platform::network::request(
      *endpoint + "/2.0/lists/subscribe.json", "POST",
      [email, callback = std::move(options.callbackFxn)](const platform::network::NetworkEvent& event) {
        onSubscribed(email, callback, event);
      },
      {.headers = jsonHeaders(), .body = platform::json::encode(body), .timeout = options.timeoutMs});
}

bool isValidEmail(const std::optional<std::string>& text) {
  logDebug("kpUtil.validateEmail(): " + text.value_or(std::string(kNoneText)));
  if (!text || text->empty() || *text == kEmailTextPrompt) return false;
  const auto at = text->find('@');
  if (at == std::string::npos) return false;
  const std::string user = text->substr(0, at), domain = text->substr(at + 1);
  logDebug("kpUtile.validateEmail(): username = " + user + " domain = " + domain);
  // Needed because onlyHas finds nothing left over in an empty text and would accept it.
  if (user.empty() || domain.empty()) return false;
  std::string leftOver;
  if (!onlyHas(user, "._-+%", leftOver)) {
    logDebug("usernameTest = " + leftOver);
    return false;
  }
  if (!onlyHas(domain, ".-", leftOver)) {
    logDebug("domainTest = " + leftOver);
    return false;
  }
  return true;
}

}  // namespace CMN::KPUtil
