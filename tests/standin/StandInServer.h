#pragma once
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace standin {

// How a service answers for now, set per service from the command line or the control interface.
struct Behaviour {
  enum class Mode { ok, slow, fail, drop, truncated, invalid };
  Mode mode = Mode::ok;
  int delayMs = 0;  // for slow: the pause before the answer
};
// "ok", "slow:MS", "500", "drop", "truncated" or "invalid"; false for anything else.
bool parseBehaviour(const std::string& text, Behaviour& out);

// Counts of one service since the start or the last reset.
struct Counts {
  int requests = 0;
  int inFlight = 0;
  int maxInFlight = 0;
};

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// One HTTP server on 127.0.0.1 that plays many services, each under a path prefix of its own
// ("/remote", "/content1", ...). Every request it receives, but those of the control interface, is
// written to the request log as one JSON line before it is answered, whatever the service's behaviour
// and whether or not a route takes it ("unknown" service when no prefix matches).
class StandInServer {
 public:
  StandInServer(const std::string& logPath, std::string filesDir);

  // Serves `method` on prefix + pattern (a regular expression) for `service`.
  void route(const std::string& service, const std::string& method, const std::string& pattern,
             Handler handler);
  // The same handler on a path outside any prefix, for clients that are given only a host.
  void alias(const std::string& service, const std::string& method, const std::string& pattern,
             Handler handler);
  void setBehaviour(const std::string& service, Behaviour behaviour);

  // The folder of static files that the content servers and the remote server's pictures come from.
  const std::string& filesDir() const { return filesDir_; }
  // The base address of a service once listening.
  std::string baseURL(const std::string& service) const;
  // Every base address, in the form of the app's --services file.
  nlohmann::json servicesJson() const;

  // Binds to `port` (0: one the system picks) and answers until stop(); false when it cannot bind.
  bool bind(int port);
  int port() const { return port_; }
  void listen();
  // Until listen() has started answering; a stop() before that would be lost.
  void waitUntilListening() const;
  void stop();

 private:
  Handler wrap(const std::string& service, Handler handler);
  std::string serviceOf(const std::string& path);
  void writeLog(const httplib::Request& req);
  void addControl();
  void addFallback();
  Behaviour behaviourOf(const std::string& service);

  httplib::Server server_;
  std::string filesDir_;
  std::mutex mutex_;
  std::ofstream log_;
  long long sequence_ = 0;
  std::map<std::string, Behaviour> behaviours_;
  std::map<std::string, Counts> counts_;
  std::map<std::string, std::string> services_;  // first path segment to service
  int port_ = -1;
  int listenSocket_ = -1;
};

// Answers helpers for the services.
void answerJson(httplib::Response& res, int status, const nlohmann::json& body);
// The request body as JSON, or a discarded value when it is not JSON.
nlohmann::json bodyJson(const httplib::Request& req);

}  // namespace standin
