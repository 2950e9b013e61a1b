#pragma once
#include <functional>
#include <optional>
#include <string>

namespace CMN::KPUtil {

// The placeholder of e-mail entry fields; as an address it counts as empty.
inline constexpr const char* kEmailTextPrompt = "name@example.com";

struct SendEmailOptions {
  std::string subjectLine;
  std::string msg;
  std::optional<std::string> fromEmail;  // default: the build's sender address
  double timeoutMs = 30000;              // no answer by then is a failure
};

// Sends a plain-text message through the Postmark e-mail API. The outcome is only logged: it is sent
// when Postmark answers 2xx with ErrorCode 0; anything else is a failure with an error line.
void sendEmail(const std::string& label, const std::string& toEmail, const SendEmailOptions& options = {});

using SubscribeCallback = std::function<void(bool success, const std::optional<std::string>& message)>;

struct SubscribeOptions {
  std::optional<std::string> listID;  // default: the build's list
  SubscribeCallback callbackFxn;      // called once the request has finished
  double timeoutMs = 30000;           // no answer by then is a failure
};

// Adds the address to a MailChimp list through its API 2.0. Success is a 2xx answer holding the
// subscribed address's record; a failure carries the message to show, when there is one.
void subscribeToEmailList(const std::string& email, SubscribeOptions options = {});

// The form of an address typed by the user: letters, digits and "._-+%" before the first "@",
// letters, digits, "." and "-" after it, neither part empty.
bool isValidEmail(const std::optional<std::string>& text);

}  // namespace CMN::KPUtil
