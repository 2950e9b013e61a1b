/*
 * Registers what three tracking services answer on a StandInServer: KISSmetrics calls get a fixed
 * image whatever they carry, while Flurry and Facebook calls are checked first and get a JSON
 * error when something needed is absent. The handlers keep no state between requests, so the order
 * of registration and of calls does not matter to them.
 */
#include <algorithm>
#include <cctype>

#include "Services.h"

namespace standin {
namespace {

// KISSmetrics answers every tracking call with a transparent 1 x 1 GIF.
const std::string& transparentGif() {
  // The length is passed because the data holds zero bytes: built from the pointer alone, the
  // string would end after 7 of its 43 bytes.
  static const std::string gif(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04\x01\x00\x00\x00\x00"
      "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
      43);
  return gif;
}

void addKissMetrics(StandInServer& server) {
  for (const char* call : {"/e", "/s", "/a"}) {
    server.route("kissmetrics", "GET", call, [](const httplib::Request&, httplib::Response& res) {
      res.set_content(transparentGif(), "image/gif");
    });
  }
}

// The app's own Flurry protocol: POST /events, the key in X-Flurry-ApiKey, a JSON body naming the
// event.
void addFlurry(StandInServer& server) {
  server.route("flurry", "POST", "/events", [](const httplib::Request& req, httplib::Response& res) {
    if (req.get_header_value("X-Flurry-ApiKey").empty()) {
      answerJson(res, 401, {{"status", "error"}, {"message", "missing api key"}});
      return;
    }
    const auto body = bodyJson(req);
    // contains must come before the lookup, since operator[] on a const object may not be given an
    // absent key. A discarded body fails is_object, and {"event": 5} fails the last test.
    if (!body.is_object() || !body.contains("event") || !body["event"].is_string()) {
      answerJson(res, 400, {{"status", "error"}, {"message", "the body needs an event name"}});
      return;
    }
    answerJson(res, 200, {{"status", "ok"}});
  });
}

// all_of holds for an empty range, hence the separate test. The unsigned char parameter keeps
// isdigit from getting negative values.
bool allDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The Graph API's mobile install event: POST /{app id}/activities, form fields.
void addFacebook(StandInServer& server) {
  server.route("facebook", "POST", "/([^/]+)/activities",
               [](const httplib::Request& req, httplib::Response& res) {
                 // The pattern takes any single segment, so /12ab/activities lands here too and
                 // gets this error.
                 if (!allDigits(req.matches[1])) {
                   answerJson(res, 400,
                              {{"error",
                                {{"message", "Unsupported post request."},
                                 {"type", "GraphMethodException"},
                                 {"code", 100}}}});
                   return;
                 }
                 if (req.get_param_value("event").empty()) {
                   answerJson(res, 400,
                              {{"error",
                                {{"message", "(#100) The parameter event is required"},
                                 {"type", "OAuthException"},
                                 {"code", 100}}}});
                   return;
                 }
                 answerJson(res, 200, {{"success", true}});
               });
}

}  // namespace

void addTrackers(StandInServer& server) {
  addKissMetrics(server);
  addFlurry(server);
  addFacebook(server);
}

}  // namespace standin
