#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace platform::testing {

// An HTTP server on 127.0.0.1, on a port the system picks, for the life of one test. Handlers that
// hold an answer back wait for release(), which the destructor calls before stopping.
class LoopbackServer {
 public:
  explicit LoopbackServer(const std::function<void(httplib::Server&, LoopbackServer&)>& routes) {
    server_.set_keep_alive_max_count(1);
    routes(server_, *this);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~LoopbackServer() {
    release();
    server_.stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  bool running() const { return port_ > 0 && server_.is_running(); }

  void release() { released_ = true; }
  // For handlers: waits until released, at most a few seconds.
  void holdUntilReleased() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!released_ && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::atomic<bool> released_{false};
};

}  // namespace platform::testing
