/*
 * Plays two mail services: sending an e-mail through Postmark and subscribing an address to a
 * MailChimp list. Each handler checks the request step by step, answers the first thing wrong with
 * that service's own form of error, and otherwise reports success; no mail is sent. The only state
 * is a message counter and the set of subscriptions, which live as long as the process and are
 * shared by its threads.
 */
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>

#include "Services.h"

namespace standin {
namespace {

// Gives "" when the member is absent or is not a string, so callers need a single test for
// emptiness. The body must be a JSON object.
std::string textMember(const nlohmann::json& body, const char* name) {
  const auto it = body.find(name);
  return it != body.end() && it->is_string() ? it->get<std::string>() : "";
}

// Requires exactly one @ with something on both sides: "a@b" passes, while "@b", "a@" and "a@b@c"
// do not.
bool looksLikeAddress(const std::string& address) {
  const auto at = address.find('@');
  return at != std::string::npos && at > 0 && at + 1 < address.size() &&
         address.find('@', at + 1) == std::string::npos;
}

std::string nowIso8601() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // The reentrant form is needed because requests are answered on several threads. The text takes
  // 28 characters and its terminator, which fits the 32 bytes.
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.0000000Z", &utc);
  return text;
}

// A fixed prefix followed by a counter in 12 hex digits, so the first ends in 000000000001. The
// counter is atomic, so simultaneous requests get different IDs.
std::string messageID() {
  static std::atomic<unsigned> counter{0};
  char id[40];
  std::snprintf(id, sizeof id, "0a129aee-e1cd-480d-b08d-%012x", ++counter);
  return id;
}

// POST /email with the X-Postmark-Server-Token header and a JSON message, as Postmark's e-mail API
// documents it: ErrorCode 0 and Message "OK" on success, otherwise an error code and its message.
void sendEmail(const httplib::Request& req, httplib::Response& res) {
  if (req.get_header_value("X-Postmark-Server-Token").empty()) {
    answerJson(res, 401,
               {{"ErrorCode", 10},
                {"Message",
                 "No Account or Server API tokens were supplied in the HTTP headers. Please add a header for "
                 "either X-Postmark-Server-Token or X-Postmark-Account-Token."}});
    return;
  }
  const auto body = bodyJson(req);
  // A body that does not parse comes back as a discarded value, which is no object, so this one
  // test covers broken JSON and other kinds of JSON.
  if (!body.is_object()) {
    answerJson(res, 422, {{"ErrorCode", 402}, {"Message", "Received invalid JSON input."}});
    return;
  }
  // From is checked before To, so when both are wrong the answer names From.
  for (const char* field : {"From", "To"}) {
    if (!looksLikeAddress(textMember(body, field))) {
      answerJson(
          res, 422,
          {{"ErrorCode", 300},
           {"Message", std::string("Invalid '") + field + "' address: '" + textMember(body, field) + "'."}});
      return;
    }
  }
  answerJson(res, 200,
             {{"To", textMember(body, "To")},
              {"SubmittedAt", nowIso8601()},
              {"MessageID", messageID()},
              {"ErrorCode", 0},
              {"Message", "OK"}});
}

// MailChimp's API 2.0 answers an error with HTTP status 500 and a record of its code and name.
void answerMailChimpError(httplib::Response& res, int code, const std::string& name,
                          const std::string& error) {
  answerJson(res, 500, {{"status", "error"}, {"code", code}, {"name", name}, {"error", error}});
}

// A short stable hex digest of a text, for the euid and leid of an address.
std::string digest(const std::string& text, std::size_t salt) {
  char hex[17];
  // The mask keeps 40 bits, which are exactly 10 hex digits. The salt makes the euid and leid
  // differ even for equal text. Compare digests within one run only, since std::hash promises no
  // more.
  std::snprintf(hex, sizeof hex, "%010llx",
                static_cast<unsigned long long>((std::hash<std::string>{}(text) ^ salt) & 0xffffffffffULL));
  return hex;
}

// POST /2.0/lists/subscribe.json with apikey, id (the list) and email {email} in a JSON body.
void subscribe(const httplib::Request& req, httplib::Response& res) {
  // Shared by the four paths registered for this handler. A reset through the control interface
  // does not empty the set, so an address subscribed once stays subscribed until the process ends.
  static std::mutex mutex;
  static std::set<std::pair<std::string, std::string>> subscribed;
  const auto body = bodyJson(req);
  if (!body.is_object()) {
    answerMailChimpError(res, -100, "ValidationError", "The request body is not JSON");
    return;
  }
  const std::string apikey = textMember(body, "apikey");
  if (apikey.empty()) {
    answerMailChimpError(res, 104, "Invalid_ApiKey", "You must specify a apikey value");
    return;
  }
  // A key needs a dash: "abc" is refused, "abc-us1" passes.
  if (apikey.find('-') == std::string::npos) {
    answerMailChimpError(res, 104, "Invalid_ApiKey", "Invalid MailChimp API key");
    return;
  }
  const std::string list = textMember(body, "id");
  if (list.empty()) {
    answerMailChimpError(res, 200, "List_DoesNotExist", "Invalid MailChimp List ID: ");
    return;
  }
  const auto email = body.find("email");
  const std::string address = email != body.end() && email->is_object() ? textMember(*email, "email") : "";
  if (address.empty()) {
    answerMailChimpError(res, -100, "ValidationError",
                         "The email parameter should include an email, euid, or leid key");
    return;
  }
  if (!looksLikeAddress(address)) {
    answerMailChimpError(res, -100, "ValidationError", "An email address must contain a single @");
    return;
  }
  std::lock_guard lock(mutex);
  // insert() tests and records in one step under the lock, so of two simultaneous requests for the
  // same list and address exactly one succeeds. The same address may join another list.
  if (!subscribed.insert({list, address}).second) {
    answerMailChimpError(res, 214, "List_AlreadySubscribed", address + " is already subscribed to the list.");
    return;
  }
  answerJson(res, 200,
             {{"email", address}, {"euid", digest(address, 1)}, {"leid", digest(list + address, 2)}});
}

}  // namespace

void addMailServices(StandInServer& server) {
  server.route("postmark", "POST", "/email", sendEmail);
  server.alias("postmark", "POST", "/email", sendEmail);
  // Both spellings of the path work, with the service's prefix and without it, for clients that
  // cannot be given a prefixed address.
  for (const char* path : {"/2.0/lists/subscribe.json", "/2.0/lists/subscribe"}) {
    server.route("mailchimp", "POST", path, subscribe);
    server.alias("mailchimp", "POST", path, subscribe);
  }
}

}  // namespace standin
