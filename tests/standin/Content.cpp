#include <filesystem>
#include <fstream>
#include <sstream>

#include "Services.h"

namespace standin {
namespace {

// Only plain names below the folder: no "..", no hidden files, no absolute paths.
bool isSafeRelative(const std::string& relative) {
  const std::filesystem::path path(relative);
  if (relative.empty() || path.is_absolute()) return false;
  // The test for a leading dot covers ".", ".." and hidden names alike. A trailing slash yields an
  // empty last part and is refused too.
  for (const auto& part : path) {
    const std::string name = part.string();
    if (name.empty() || name[0] == '.') return false;
  }
  return true;
}

}  // namespace

void answerFile(const StandInServer& server, const std::string& relative, httplib::Response& res) {
  const auto path = std::filesystem::path(server.filesDir()) / relative;
  std::ifstream in(path, std::ios::binary);
  if (server.filesDir().empty() || !isSafeRelative(relative) || !std::filesystem::is_regular_file(path) ||
      !in) {
    res.status = 404;
    res.set_content("Not Found", "text/plain");
    return;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const bool json = path.extension() == ".json";
  res.set_content(bytes.str(), json ? "application/json" : "application/octet-stream");
}

void addContentServers(StandInServer& server) {
  // The names share one folder but keep separate behaviours and counts, so one can fail while
  // another answers.
  for (const char* name : {"content1", "content2", "cdn", "bucket1", "bucket2"}) {
    server.route(name, "GET", "/(.+)", [&server](const httplib::Request& req, httplib::Response& res) {
      answerFile(server, req.matches[1], res);
    });
  }
}

}  // namespace standin
