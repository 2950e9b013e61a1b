/*
 * Runs an HTTP server on the loopback address that plays several services, each under its own path
 * prefix. route() and alias() register handlers behind wrap(), which logs and counts a request and
 * applies the behaviour chosen for its service. Requests run on a pool of threads, so one mutex
 * guards the log, the counts, the behaviours and the table of services. The order of calls
 * matters: add the routes, then bind(), which appends the fallback, then listen(), which blocks
 * until stop().
 */
#include "StandInServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace standin {
namespace {

// A slow answer occupies its thread for the whole delay, so this is also the number of requests
// that can be in progress at once; further ones wait in the queue.
constexpr int kWorkerThreads = 32;
constexpr int kHighestDescriptor = 4096;
constexpr int kBacklog = 128;

int portOf(const sockaddr_in& address) {
  return ntohs(address.sin_port);
}

// cpp-httplib does not hand its socket to a handler, so the connection of a request is found by its
// two ports among this process's open sockets and shut, which the client sees as a dropped link.
void dropConnection(const httplib::Request& req) {
  // Descriptors 0 to 2 are the standard streams. Numbers that are not open, or not connected
  // sockets, fail getpeername() and are passed over, the listening socket among them.
  for (int fd = 3; fd < kHighestDescriptor; ++fd) {
    sockaddr_in peer{}, local{};
    socklen_t peerSize = sizeof peer, localSize = sizeof local;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
    // Both ports are compared in their roles. With a client at 50000 and the server at 8080, the
    // server's end has peer 50000 and local 8080; a client in this same process has them reversed
    // and is not matched.
    if (peer.sin_family != AF_INET || portOf(peer) != req.remote_port || portOf(local) != req.local_port)
      continue;
    // Shut but not closed: the descriptor still belongs to cpp-httplib, which closes it. Closing
    // it here could let its number be reused before that.
    shutdown(fd, SHUT_RDWR);
    return;
  }
}

// cpp-httplib files the connection's addresses among the headers; they were not sent.
bool isSentHeader(const std::string& name) {
  return name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT";
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape is decoded only when two hex digits follow, so "%41" gives "A" while "%4" and
    // "%zz" stay as they are. A plus sign becomes a space.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

// The query's fields in the order they were sent, decoded.
nlohmann::json queryFields(const std::string& query) {
  nlohmann::json fields = nlohmann::json::array();
  std::size_t start = 0;
  while (start < query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string part = query.substr(start, end - start);
    const std::size_t eq = part.find('=');
    fields.push_back({percentDecode(part.substr(0, eq)),
                      eq == std::string::npos ? "" : percentDecode(part.substr(eq + 1))});
    start = end + 1;
  }
  return fields;
}

// Spoils a finished answer. Truncating keeps the first half, 5 bytes becoming 2. In both modes the
// status stays what the handler set, whatever the replaced body says. Other modes change nothing.
void applyAfterAnswer(Behaviour::Mode mode, httplib::Response& res) {
  if (mode == Behaviour::Mode::truncated) {
    res.body.resize(res.body.size() / 2);
  } else if (mode == Behaviour::Mode::invalid) {
    res.body = "<html><body>502 Bad Gateway</body></html>";
    res.set_header("Content-Type", "text/html");
  }
}

}  // namespace

// Turns the text of a control request into a behaviour; on false, out is untouched.
bool parseBehaviour(const std::string& text, Behaviour& out) {
  static const std::map<std::string, Behaviour::Mode> kModes = {{"ok", Behaviour::Mode::ok},
                                                                {"500", Behaviour::Mode::fail},
                                                                {"drop", Behaviour::Mode::drop},
                                                                {"truncated", Behaviour::Mode::truncated},
                                                                {"invalid", Behaviour::Mode::invalid}};
  if (text.rfind("slow:", 0) == 0) {
    try {
      std::size_t used = 0;
      const int ms = std::stoi(text.substr(5), &used);
      // Everything after the colon must be the number: "slow:250" is accepted, "slow:25x" and
      // "slow:-5" are not. For "slow:" or a number too large for int, stoi throws, which also ends
      // in false.
      if (used != text.size() - 5 || ms < 0) return false;
      out = {Behaviour::Mode::slow, ms};
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  const auto it = kModes.find(text);
  if (it == kModes.end()) return false;
  out = {it->second, 0};
  return true;
}

StandInServer::StandInServer(const std::string& logPath, std::string filesDir)
    : filesDir_(std::move(filesDir)), log_(logPath, std::ios::app) {
  // cpp-httplib takes ownership of the pool returned here.
  server_.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  // One request per connection, so that the counts are of connections too, and a client never
  // retries a request on a connection the server has closed meanwhile.
  server_.set_keep_alive_max_count(1);
  // Setting this replaces cpp-httplib's own socket options, so address reuse is asked for here; it
  // lets a restarted server take its port again without waiting for old connections to expire. The
  // socket is remembered because bind() needs it to lengthen the queue.
  server_.set_socket_options([this](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listenSocket_ = sock;
  });
  addControl();
}

// Registers a handler below the service's prefix: service "parse" with "/x" answers at "/parse/x".
// A method other than "GET" is registered as POST. Call it before bind(), because a route added
// after the fallback would not be reached.
void StandInServer::route(const std::string& service, const std::string& method, const std::string& pattern,
                          Handler handler) {
  const std::string full = "/" + service + pattern;
  {
    std::lock_guard lock(mutex_);
    services_[service] = service;
  }
  auto wrapped = wrap(service, std::move(handler));
  if (method == "GET")
    server_.Get(full, wrapped);
  else
    server_.Post(full, wrapped);
}

// Registers the same kind of handler at the bare path, without a prefix. The path's first part is
// what later identifies the service.
void StandInServer::alias(const std::string& service, const std::string& method, const std::string& pattern,
                          Handler handler) {
  {
    std::lock_guard lock(mutex_);
    // "/2.0/lists/subscribe" files "2.0" under the service. "/email" has no second slash, so the
    // count becomes huge and substr() stops at the end, giving "email". Two services cannot share
    // a first part, as the later one would replace the earlier.
    services_[pattern.substr(1, pattern.find('/', 1) - 1)] = service;
  }
  auto wrapped = wrap(service, std::move(handler));
  if (method == "GET")
    server_.Get(pattern, wrapped);
  else
    server_.Post(pattern, wrapped);
}

Handler StandInServer::wrap(const std::string& service, Handler handler) {
  return [this, service, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
    // Logged before anything can go wrong with the answer, so failed and dropped requests appear
    // in the log too. writeLog() and behaviourOf() take the mutex themselves and must be called
    // without it.
    writeLog(req);
    const Behaviour behaviour = behaviourOf(service);
    {
      std::lock_guard lock(mutex_);
      Counts& counts = counts_[service];
      ++counts.requests;
      // Two overlapping requests raise inFlight to 1 and then 2, so maxInFlight stays at 2 after
      // both have ended. The lock is released before the delay and the handler, or requests could
      // never overlap.
      counts.maxInFlight = std::max(counts.maxInFlight, ++counts.inFlight);
    }
    if (behaviour.mode == Behaviour::Mode::slow)
      std::this_thread::sleep_for(std::chrono::milliseconds(behaviour.delayMs));
    if (behaviour.mode == Behaviour::Mode::fail) {
      res.status = 500;
      res.set_content("Internal Server Error", "text/plain");
    } else if (behaviour.mode == Behaviour::Mode::drop) {
      dropConnection(req);
    } else {
      // Reached for ok, slow, truncated and invalid: the real answer is made first and then
      // spoiled if the mode says so.
      handler(req, res);
      applyAfterAnswer(behaviour.mode, res);
    }
    std::lock_guard lock(mutex_);
    --counts_[service].inFlight;
  };
}

// Looks up the first part of the path; the caller must hold the mutex.
std::string StandInServer::serviceOf(const std::string& path) {
  const std::string first = path.substr(1, path.find('/', 1) - 1);
  const auto it = services_.find(first);
  return it == services_.end() ? "unknown" : it->second;
}

// The path is logged below the service's prefix, as the service itself sees it.
void StandInServer::writeLog(const httplib::Request& req) {
  const std::size_t mark = req.target.find('?');
  const std::string query = mark == std::string::npos ? "" : req.target.substr(mark + 1);
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : req.headers) {
    if (!isSentHeader(name)) continue;
    nlohmann::json& slot = headers[name];
    // A header sent several times is joined into one value with ", " between, in place of keeping
    // the last.
    slot = slot.is_string() ? nlohmann::json(slot.get<std::string>() + ", " + value) : nlohmann::json(value);
  }
  std::lock_guard lock(mutex_);
  const std::string service = serviceOf(req.path);
  const std::string prefix = "/" + service;
  // "/postmark/email" is logged as "/email", and the alias "/email", which lacks the prefix, stays
  // as it is, so both look the same in the log.
  const std::string path = req.path.rfind(prefix + "/", 0) == 0 ? req.path.substr(prefix.size()) : req.path;
  const nlohmann::json line = {{"seq", ++sequence_}, {"service", service}, {"method", req.method},
                               {"path", path},       {"query", query},     {"fields", queryFields(query)},
                               {"headers", headers}, {"body", req.body}};
  // Bytes that are not valid UTF-8 are replaced, where dump() would otherwise throw. Flushing lets
  // a test read the line while the server is still running.
  log_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  log_.flush();
}

// Gives a copy, so a request keeps the behaviour it started with even if a test changes it
// meanwhile. A service with none set gets the default.
Behaviour StandInServer::behaviourOf(const std::string& service) {
  std::lock_guard lock(mutex_);
  const auto it = behaviours_.find(service);
  return it == behaviours_.end() ? Behaviour{} : it->second;
}

void StandInServer::setBehaviour(const std::string& service, Behaviour behaviour) {
  std::lock_guard lock(mutex_);
  behaviours_[service] = behaviour;
}

// The control interface of tests: not logged, not counted.
void StandInServer::addControl() {
  server_.Post("/_standin/behaviour", [this](const httplib::Request& req, httplib::Response& res) {
    Behaviour behaviour;
    if (!req.has_param("service") || !parseBehaviour(req.get_param_value("mode"), behaviour)) {
      answerJson(res, 400,
                 {{"error", "needs service and a mode: ok, slow:MS, 500, drop, truncated, invalid"}});
      return;
    }
    setBehaviour(req.get_param_value("service"), behaviour);
    answerJson(res, 200, {{"ok", true}});
  });
  server_.Get("/_standin/counts", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    // Asking about a service that has had no requests creates an entry of zeros, so the answer has
    // the same form.
    const Counts counts = counts_[req.get_param_value("service")];
    answerJson(
        res, 200,
        {{"requests", counts.requests}, {"inFlight", counts.inFlight}, {"maxInFlight", counts.maxInFlight}});
  });
  server_.Post("/_standin/reset", [this](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    behaviours_.clear();
    // Requests still running will lower inFlight when they end, so it is kept: with two running,
    // the counts become 0, 2, 2 and later fall to 0 instead of -2. The log and its sequence
    // numbers carry on.
    for (auto& [service, counts] : counts_) counts = {0, counts.inFlight, counts.inFlight};
    answerJson(res, 200, {{"ok", true}});
  });
}

// Valid after bind() has succeeded, since port_ holds the real port from then on, also when any
// free one was asked for.
std::string StandInServer::baseURL(const std::string& service) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + service;
}

nlohmann::json StandInServer::servicesJson() const {
  return {{"remote", baseURL("remote")},
          {"content", {baseURL("content2"), baseURL("content1")}},
          {"chinaContent", {baseURL("cdn"), baseURL("bucket1"), baseURL("bucket2"), baseURL("content2")}},
          {"kissMetricsTracking", baseURL("kissmetrics")},
          {"flurry", baseURL("flurry")},
          {"facebook", baseURL("facebook")},
          {"parse", baseURL("parse")},
          {"postmark", baseURL("postmark")},
          {"mailChimp", baseURL("mailchimp")}};
}

// Routes are tried in the order they were made, so this one, which logs whatever no service takes,
// comes last.
void StandInServer::addFallback() {
  const auto notFound = [this](const httplib::Request& req, httplib::Response& res) {
    writeLog(req);
    res.status = 404;
    res.set_content("Not Found", "text/plain");
  };
  server_.Get(".*", notFound);
  server_.Post(".*", notFound);
  server_.Put(".*", notFound);
  server_.Delete(".*", notFound);
}

// Port 0 asks for any free port; on failure port_ is -1 and the result false. Call it once, after
// the last route() and alias(), because it adds the fallback.
bool StandInServer::bind(int port) {
  addFallback();
  port_ = port == 0 ? server_.bind_to_any_port("127.0.0.1")
                    : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
  // cpp-httplib listens with a backlog of 5: more clients at once would have their connections
  // dropped and retried a second later. Listening again only makes the queue longer.
  if (port_ > 0) ::listen(listenSocket_, kBacklog);
  return port_ > 0;
}

// Blocks the calling thread until stop(), which therefore has to come from another thread or a
// handler.
void StandInServer::listen() {
  server_.listen_after_bind();
}

void StandInServer::waitUntilListening() const {
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void StandInServer::stop() {
  server_.stop();
}

// Sends compact JSON with the given status.
void answerJson(httplib::Response& res, int status, const nlohmann::json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

// Gives a discarded value for invalid JSON instead of throwing; callers test is_object() before
// reading members.
nlohmann::json bodyJson(const httplib::Request& req) {
  return nlohmann::json::parse(req.body, nullptr, false);
}

}  // namespace standin
