#include "Services.h"

namespace standin {

// Parse's analytics events: POST /1/events/AppOpened and /1/events/<name>, authenticated by the
// application ID and REST API key headers; an empty JSON object on success.
void addParse(StandInServer& server) {
  server.route("parse", "POST", "/1/events/([^/]+)", [](const httplib::Request& req, httplib::Response& res) {
    if (req.get_header_value("X-Parse-Application-Id").empty() ||
        req.get_header_value("X-Parse-REST-API-Key").empty()) {
      answerJson(res, 401, {{"error", "unauthorized"}});
      return;
    }
    if (!req.body.empty() && !bodyJson(req).is_object()) {
      answerJson(res, 400, {{"code", 107}, {"error", "invalid JSON"}});
      return;
    }
    answerJson(res, 200, nlohmann::json::object());
  });
}

}  // namespace standin
