#pragma once
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#ifndef MORGLET_STANDIN_BINARY
#error "MORGLET_STANDIN_BINARY names the built stand-in program (link the target standin_support)"
#endif

extern char** environ;

namespace support {

// The stand-in of every outside service (tests/standin/main.cpp), run as a program of its own on a
// free port of 127.0.0.1 for the life of one test, with its request log and --services file in a
// temporary folder:
//
//   support::StandIn standIn({.behaviours = {"content1=500"}});
//   ... start the app with --services standIn.servicesFile(), or point a client at
//       standIn.baseURL("remote") ...
//   EXPECT_EQ(standIn.requests("remote").at(0)["path"], "/errorlog/record");
//
// Each request is a JSON record: seq, service, method, path (below the service's prefix), query (as
// sent), fields ([name, value] pairs, decoded, in order), headers, body.
class StandIn {
 public:
  struct Options {
    std::vector<std::string> behaviours;  // "SERVICE=MODE", as --behave takes them
    std::string filesDir;                 // the content servers' files
  };

  explicit StandIn(const Options& options = {}) {
    char folder[] = "/tmp/morglet-standin-XXXXXX";
    if (!mkdtemp(folder)) return;
    folder_ = folder;
    std::vector<std::string> args = {MORGLET_STANDIN_BINARY, "--log",        logFile(),
                                     "--services-out",       servicesFile(), "--exit-with-parent"};
    if (!options.filesDir.empty()) args.insert(args.end(), {"--files", options.filesDir});
    for (const auto& b : options.behaviours) args.insert(args.end(), {"--behave", b});
    start(args);
  }
  ~StandIn() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  bool running() const { return port_ > 0; }
  int port() const { return port_; }
  std::string baseURL(const std::string& service) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + service;
  }
  // The base address of every service, in the form the app's --services option reads.
  std::string servicesFile() const { return folder_ + "/services.json"; }
  nlohmann::json services() const {
    std::ifstream in(servicesFile());
    return nlohmann::json::parse(in, nullptr, false);
  }
  std::string logFile() const { return folder_ + "/requests.jsonl"; }
  const std::string& folder() const { return folder_; }

  // Every request received so far, oldest first; only those to `service` when one is named.
  std::vector<nlohmann::json> requests(const std::string& service = "") const {
    std::vector<nlohmann::json> out;
    std::ifstream in(logFile());
    for (std::string line; std::getline(in, line);) {
      auto record = nlohmann::json::parse(line, nullptr, false);
      if (record.is_object() && (service.empty() || record["service"] == service))
        out.push_back(std::move(record));
    }
    return out;
  }
  // Empties the request log.
  void clearLog() const { std::ofstream(logFile(), std::ios::trunc); }

  // "ok", "slow:MS", "500", "drop", "truncated" or "invalid"; false when the stand-in refused it.
  bool setBehaviour(const std::string& service, const std::string& mode) const {
    const auto res = control().Post(("/_standin/behaviour?service=" + service + "&mode=" + mode).c_str(), "",
                                    "text/plain");
    return res && res->status == 200;
  }
  // {"requests", "inFlight", "maxInFlight"} of a service since the start or the last reset.
  nlohmann::json counts(const std::string& service) const {
    const auto res = control().Get(("/_standin/counts?service=" + service).c_str());
    return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
  }
  // Every service back to "ok", its counts to zero.
  void reset() const { control().Post("/_standin/reset", "", "text/plain"); }

 private:
  httplib::Client control() const { return httplib::Client("127.0.0.1", port_); }

  void start(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const bool spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (!spawned) pid_ = -1;
    // The first line it prints names its port: "listening on http://127.0.0.1:PORT".
    std::string line;
    char c;
    while (spawned && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos)
      port_ = std::atoi(line.c_str() + colon + 1);
  }

  std::string folder_;
  pid_t pid_ = -1;
  int port_ = -1;
};

}  // namespace support
