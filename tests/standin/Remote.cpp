/*
 * Plays the remote server with mostly fixed answers: the version check and the two logs report
 * success whatever is sent. The overlay message and the marketing images come from the files
 * folder instead, so a test can change them by changing files.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Services.h"

namespace standin {
namespace {

void answerSuccess(const httplib::Request&, httplib::Response& res) {
  answerJson(res, 200, {{"success", true}});
}

void answerOverlayMessage(const StandInServer& server, httplib::Response& res) {
  std::ifstream in(std::filesystem::path(server.filesDir()) / "overlaymessage.json");
  // Without a files folder the path would be relative to the working directory, hence the first
  // test. The refusal is still status 200, with success false in the body.
  if (server.filesDir().empty() || !in) {
    answerJson(res, 200, {{"success", false}});
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  res.set_content(text.str(), "application/json; charset=utf-8");
}

}  // namespace

void addRemoteServer(StandInServer& server) {
  const std::string remote = "remote";
  server.route(remote, "GET", "/checkLatestVersion", [](const httplib::Request&, httplib::Response& res) {
    answerJson(
        res, 200,
        {{"success", true}, {"latestVersion", 1.02}, {"versionInfo", "The newest version of the app."}});
  });
  server.route(remote, "GET", "/usagelog/record", answerSuccess);
  server.route(remote, "GET", "/errorlog/record", answerSuccess);
  server.route(remote, "GET", "/pushmessage/registerDevice",
               [](const httplib::Request& req, httplib::Response& res) {
                 // An absent registrationID reads as "", so it is refused like an empty one.
                 answerJson(res, 200, {{"success", !req.get_param_value("registrationID").empty()}});
               });
  server.route(remote, "GET", "/overlaymessage", [&server](const httplib::Request&, httplib::Response& res) {
    answerOverlayMessage(server, res);
  });
  server.route(remote, "GET", "/public/marketingImages/(.+)",
               [&server](const httplib::Request& req, httplib::Response& res) {
                 // The folder is put in front before answerFile() checks the path, so the whole of
                 // it is checked.
                 answerFile(server, "public/marketingImages/" + std::string(req.matches[1]), res);
               });
}

}  // namespace standin
