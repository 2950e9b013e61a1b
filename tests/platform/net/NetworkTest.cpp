/*
 * Runs real HTTP transfers over the loopback address and checks what the listeners of request()
 * and download() are told. Handlers answer on the server's threads, while events reach the test as
 * it pumps the runtime, so a typical test starts a transfer, pumps until "ended" and then looks at
 * the events. Where a listener must stay silent, the runtime is drained afterwards so that a late
 * answer would show itself. The download tests also watch the documents folder, where nothing new
 * may remain unless the transfer was complete and successful.
 */
#include "platform/net/Network.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "platform/async/RealTimePump.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Log.h"
#include "platform/net/LoopbackServer.h"

using namespace platform;
using namespace platform::network;
using platform::testing::drain;
using platform::testing::LoopbackServer;
using platform::testing::pumpUntil;

namespace {

// Handed to LoopbackServer, whose constructor calls it before the server binds its port. The /held
// handler keeps a reference to the server object, which owns the handlers and so outlives them.
void routes(httplib::Server& s, LoopbackServer& self) {
  s.Get("/ok",
        [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
  s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("not here", "text/plain");
  });
  s.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("oops", "text/plain");
  });
  s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    // Joins what arrived into one string, so a single comparison covers method, header and body,
    // as in POST|yes|{"a":1}.
    res.set_content(req.method + "|" + req.get_header_value("X-Test") + "|" + req.body, "text/plain");
  });
  s.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
  // Points back at itself, so following it ends only when the client gives up.
  s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
  // Announces 1000 bytes, sends 500, then drops the connection.
  s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1000, "application/octet-stream",
                             [](size_t offset, size_t, httplib::DataSink& sink) {
                               // The second call comes with offset 500; returning false there
                               // breaks the transfer off with half of the announced body unsent.
                               if (offset > 0) return false;
                               sink.write(std::string(500, 'x').data(), 500);
                               return true;
                             });
  });
  // 4000 bytes in four pieces, a little apart.
  s.Get("/slowbody", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(4000, "application/octet-stream",
                             [](size_t offset, size_t, httplib::DataSink& sink) {
                               // The first piece goes out at once and the other three wait 80 ms
                               // each, so the body takes about 240 ms with no gap much over 80 ms.
                               // The stall test relies on both figures.
                               if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(80));
                               sink.write(std::string(1000, 'y').data(), 1000);
                               return true;
                             });
  });
  s.Get("/held", [&self](const httplib::Request&, httplib::Response& res) {
    // Waits before anything of the answer is set, so the client gets no status and no data while
    // it is held.
    self.holdUntilReleased();
    res.set_content("late", "text/plain");
  });
}

// A port on 127.0.0.1 that is bound but never listens, so connecting to it is refused.
class RefusingPort {
 public:
  // The zeroed address leaves the port at 0, which lets the system pick a free one; getsockname
  // then reads back which one it was. listen() is left out on purpose, since that is what makes a
  // connection fail.
  RefusingPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname both reads and writes this size, so it has to be a variable.
    socklen_t size = sizeof addr;
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&addr), size), 0);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &size);
    port_ = ntohs(addr.sin_port);
  }
  // The socket stays open for the life of the object, which keeps the port reserved while a test
  // expects it to refuse.
  ~RefusingPort() { close(fd_); }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int fd_;
  int port_ = 0;
};

class NetworkTest : public ::testing::Test {
 protected:
  // Starts a request, checks that the listener was not called from inside the call, then pumps the
  // runtime until the last event has the phase "ended". Returns that event, or a default one if
  // nothing arrived, so back() is not called on an empty vector.
  NetworkEvent fetch(const std::string& url, RequestParams params = {}, const std::string& method = "GET") {
    std::vector<NetworkEvent> events;
    request(
        url, method, [&](const NetworkEvent& e) { events.push_back(e); }, std::move(params));
    EXPECT_TRUE(events.empty()) << "answered inside the call";
    EXPECT_TRUE(pumpUntil(rt, [&] { return !events.empty() && events.back().phase == "ended"; }));
    return events.empty() ? NetworkEvent{} : events.back();
  }

  // Declared before the server, so it is destroyed after it: the server releases its held handlers
  // and joins its thread while the runtime still exists.
  DeviceRuntime rt;
  LoopbackServer server{routes};
};

TEST_F(NetworkTest, HttpAnswersOfEveryStatusArriveWithTheirBodyAndAreNotErrors) {
  ASSERT_TRUE(server.running());
  struct Case {
    const char* path;
    int status;
    const char* body;
  };
  // A 404 or a 500 is still an answer: the transfer worked, so isError stays false and the caller
  // has to look at status. The byte counts expected are 5, 8 and 4, the lengths of the bodies.
  for (const Case& c :
       {Case{"/ok", 200, "hello"}, Case{"/missing", 404, "not here"}, Case{"/broken", 500, "oops"}}) {
    const NetworkEvent e = fetch(server.url(c.path));
    EXPECT_FALSE(e.isError) << c.path;
    EXPECT_EQ(e.phase, "ended") << c.path;
    EXPECT_EQ(e.status, c.status) << c.path;
    EXPECT_EQ(e.response, c.body) << c.path;
    EXPECT_EQ(e.url, server.url(c.path));
    EXPECT_EQ(e.bytesTransferred, static_cast<std::int64_t>(std::string(c.body).size())) << c.path;
  }
}

TEST_F(NetworkTest, PostSendsItsMethodHeadersAndBody) {
  const NetworkEvent e =
      fetch(server.url("/echo"), {.headers = {{"X-Test", "yes"}}, .body = R"({"a":1})"}, "POST");
  EXPECT_EQ(e.status, 200);
  EXPECT_EQ(e.response, R"(POST|yes|{"a":1})");
}

TEST_F(NetworkTest, RedirectIsFollowedAndTheEventNamesTheRequestedAddress) {
  const NetworkEvent e = fetch(server.url("/old"));
  EXPECT_FALSE(e.isError);
  EXPECT_EQ(e.status, 200);
  EXPECT_EQ(e.response, "hello");
  // The event keeps the address the caller passed in, not /ok where the redirect led, so a
  // listener can match it to its request.
  EXPECT_EQ(e.url, server.url("/old"));
}

TEST_F(NetworkTest, TransportFailuresAreErrors) {
  RefusingPort refusing;
  struct Case {
    const char* what;
    std::string url;
    RequestParams params;
  };
  // Five ways to end without a complete HTTP answer. The timeout case allows 200 ms while /held
  // waits up to 5 seconds, so the client gives up first; the ftp address fails for its scheme.
  const std::vector<Case> cases = {
      {"refused", refusing.url("/ok"), {}},           {"cut short", server.url("/cut"), {}},
      {"endless redirects", server.url("/loop"), {}}, {"timeout", server.url("/held"), {.timeout = 200}},
      {"not http", "ftp://127.0.0.1:1/ok", {}},
  };
  for (const Case& c : cases) {
    const NetworkEvent e = fetch(c.url, c.params);
    EXPECT_TRUE(e.isError) << c.what;
    EXPECT_EQ(e.phase, "ended") << c.what;
    EXPECT_EQ(e.url, c.url) << c.what;
  }
}

TEST_F(NetworkTest, ProgressEventsComeBetweenBeganAndEnded) {
  std::vector<NetworkEvent> events;
  // Without progress set, fetch() needs just the final event; here the whole sequence is gathered
  // and checked in order.
  request(server.url("/slowbody"), "GET", [&](const NetworkEvent& e) { events.push_back(e); },
          {.progress = true});
  ASSERT_TRUE(pumpUntil(rt, [&] { return !events.empty() && events.back().phase == "ended"; }));

  // At least "began", two of "progress" and "ended". The upper number is left open because how the
  // 4000 bytes are split into events depends on timing.
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events.front().phase, "began");
  EXPECT_EQ(events.front().status, 200);
  EXPECT_EQ(events.front().bytesEstimated, 4000);
  std::int64_t last = 0;
  int progress = 0;
  // Skips the first and the last event, which are checked on their own. The byte count may stand
  // still between two events but must not go back.
  for (std::size_t i = 1; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i].phase, "progress");
    EXPECT_GE(events[i].bytesTransferred, last);
    last = events[i].bytesTransferred;
    ++progress;
  }
  EXPECT_GE(progress, 2);
  EXPECT_EQ(events.back().bytesTransferred, 4000);
  EXPECT_EQ(events.back().response, std::string(4000, 'y'));
}

TEST_F(NetworkTest, CancelledRequestNeverCallsItsListener) {
  int calls = 0;
  const JobHandle handle = request(server.url("/held"), "GET", [&](const NetworkEvent&) { ++calls; });
  // Gives the request a turn of the runtime before it is cancelled; the handler is still holding
  // its answer back at this point.
  rt.advance(50);
  cancel(handle);
  // Released after the cancel, so the server now does answer. Draining until the network is idle
  // gives that answer its chance to reach the listener, and the count has to stay 0.
  server.release();
  EXPECT_TRUE(drain(rt, waitUntilIdle));
  EXPECT_EQ(calls, 0);
  cancel(handle);  // twice: harmless
}

TEST_F(NetworkTest, AnAnswerForAnOwnerThatIsGoneCallsNothing) {
  struct Owner : Lifetime {
    int calls = 0;
  };
  // Kept outside the owner, because it is read after the owner has been destroyed.
  int calls = 0;
  {
    Owner owner;
    // guard() ties the listener to the owner's life. The owner ends with this block, before the
    // release, so the answer finds it gone and the call is dropped without a cancel.
    request(server.url("/held"), "GET", guard(&owner, [&](const NetworkEvent&) { ++calls; }));
  }
  server.release();
  EXPECT_TRUE(drain(rt, waitUntilIdle));
  EXPECT_EQ(calls, 0);
}

TEST_F(NetworkTest, FailuresAreLoggedWithTheHostOnlyNeverTheAddress) {
  RefusingPort refusing;
  LogCapture log;
  // The refused port makes the request fail and so brings a log line about it. The host has to be
  // in the log, while both the path and the query have to stay out.
  const NetworkEvent e = fetch(refusing.url("/report?key=secret-token"));
  EXPECT_TRUE(e.isError);
  EXPECT_TRUE(log.contains("127.0.0.1"));
  EXPECT_FALSE(log.contains("secret-token"));
  EXPECT_FALSE(log.contains("/report"));
}

TEST_F(NetworkTest, AnAnswerThatStallsEndsAsAFailureWithALogLine) {
  // /held sends nothing at all, so the limit of 150 ms runs out and the request fails without a
  // timeout of its own.
  configure({.stallTimeoutMs = 150});
  LogCapture log;
  const NetworkEvent e = fetch(server.url("/held"));
  EXPECT_TRUE(e.isError);
  EXPECT_TRUE(log.contains("127.0.0.1: stalled: no data for 150 ms"))
      << ::testing::PrintToString(log.lines());
  // The limit counts the time since data last came, not the whole transfer: this body takes about
  // 240 ms, more than 150, but its gaps are about 80 ms.
  const NetworkEvent flowing = fetch(server.url("/slowbody"));
  EXPECT_FALSE(flowing.isError) << "data that keeps coming is no stall";
}

TEST_F(NetworkTest, OfflineEveryTransferFailsAtOnceAndNothingReachesTheServer) {
  int served = 0;
  // A server of its own that counts what it answers, so the test can tell a request that was never
  // sent from one whose answer was lost.
  LoopbackServer counting([&](httplib::Server& s, LoopbackServer&) {
    s.Get("/ok", [&](const httplib::Request&, httplib::Response& res) {
      ++served;
      res.set_content("hello", "text/plain");
    });
  });
  configure({.offline = true});
  LogCapture log;
  const NetworkEvent e = fetch(counting.url("/ok?key=secret"));
  EXPECT_TRUE(e.isError);
  EXPECT_EQ(e.phase, "ended");
  std::vector<NetworkEvent> events;
  download(
      counting.url("/ok"), "GET", [&](const NetworkEvent& ev) { events.push_back(ev); }, {}, "file.txt");
  // Waits for the first event of whatever phase and expects it to be the error: no "began" may
  // come ahead of it. The documents folder must still be empty then.
  EXPECT_TRUE(pumpUntil(rt, [&] { return !events.empty(); }));
  EXPECT_TRUE(events.at(0).isError);
  EXPECT_TRUE(files::list(rt.files().root(Directory::documents)).empty());
  EXPECT_EQ(served, 0);
  EXPECT_TRUE(log.contains("network: offline, nothing sent"));
  EXPECT_FALSE(log.contains("secret"));
  // Back to the default settings. The same address now answers and the count goes from 0 to 1,
  // which shows that the server was reachable all along.
  configure({});
  EXPECT_FALSE(fetch(counting.url("/ok")).isError);
  EXPECT_EQ(served, 1);
}

class NetworkDownloadTest : public NetworkTest {
 protected:
  // The counterpart of fetch() for downloads: takes a path on the test's own server, saves under
  // the given name in the documents folder and returns the last event.
  NetworkEvent fetchFile(const std::string& path, const std::string& name) {
    std::vector<NetworkEvent> events;
    download(
        server.url(path), "GET", [&](const NetworkEvent& e) { events.push_back(e); }, {}, name,
        Directory::documents);
    EXPECT_TRUE(pumpUntil(rt, [&] { return !events.empty() && events.back().phase == "ended"; }));
    return events.empty() ? NetworkEvent{} : events.back();
  }
  std::string documents() { return rt.files().root(Directory::documents); }
};

TEST_F(NetworkDownloadTest, CompleteTransferWritesTheFileAndAnswersItsPath) {
  const NetworkEvent e = fetchFile("/ok", "greeting.txt");
  EXPECT_FALSE(e.isError);
  EXPECT_EQ(e.status, 200);
  // For a download, response carries the path of the written file instead of the body, so it can
  // be passed straight to readText().
  EXPECT_EQ(e.response, files::join(documents(), "greeting.txt"));
  EXPECT_EQ(files::readText(e.response), "hello");
  // Comparing the whole listing also shows that no temporary file was left beside the finished
  // one.
  EXPECT_EQ(files::list(documents()), std::vector<std::string>{"greeting.txt"});
}

TEST_F(NetworkDownloadTest, FailedOrRefusedTransferLeavesNoFileAndTheOldOneIntact) {
  struct Case {
    const char* path;
    bool isError;
  };
  // The first two are HTTP answers and so no errors, yet their bodies must not be saved as if they
  // were the file; /cut is an error after half its data.
  for (const Case& c : {Case{"/missing", false}, Case{"/broken", false}, Case{"/cut", true}}) {
    const std::string old = *rt.files().pathForFile("old.bin", Directory::documents);
    ASSERT_TRUE(files::writeText(old, "previous"));
    // Once onto a file that exists and once onto a new name: the old content has to survive and
    // the new name must not appear.
    EXPECT_EQ(fetchFile(c.path, "old.bin").isError, c.isError) << c.path;
    EXPECT_EQ(fetchFile(c.path, "new.bin").isError, c.isError) << c.path;
    EXPECT_EQ(files::readText(old), "previous") << c.path;
    EXPECT_EQ(files::list(documents()), std::vector<std::string>{"old.bin"}) << c.path;
  }
}

TEST_F(NetworkDownloadTest, CancelledDownloadLeavesNoFile) {
  int calls = 0;
  const JobHandle handle = download(
      server.url("/slowbody"), "GET", [&](const NetworkEvent&) { ++calls; }, {}, "slow.bin",
      Directory::documents);
  // Waits up to 2000 ms for something to show up in the folder, so the cancel lands while the slow
  // body is being written.
  pumpUntil(
      rt, [&] { return !files::list(documents()).empty(); }, 2000);
  cancel(handle);
  // The partial file may go a little after cancel() returns, so the folder is polled here and not
  // checked at once.
  EXPECT_TRUE(pumpUntil(
      rt, [&] { return files::list(documents()).empty(); }, 2000));
  EXPECT_TRUE(drain(rt, waitUntilIdle));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(files::list(documents()).empty());
}

TEST(UrlEncode, KeepsUnreservedCharactersAndEncodesEveryOtherByteInUpperCase) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A space becomes %20 and not a plus sign, and a real plus becomes %2B. The last but one case
  // goes byte by byte: the two bytes of one character give two escapes, and FF, which is not valid
  // UTF-8, is encoded like the rest.
  for (const Case& c : {
           Case{"AZaz09-._~", "AZaz09-._~"},
           Case{"Tar Download Failed - Network", "Tar%20Download%20Failed%20-%20Network"},
           Case{"a&b=c?d/e+f%", "a%26b%3Dc%3Fd%2Fe%2Bf%25"},
           Case{"zh-Hans", "zh-Hans"},
           Case{"\xC3\xA9\xFF", "%C3%A9%FF"},
           Case{"", ""},
       }) {
    EXPECT_EQ(urlEncode(c.in), c.out) << c.in;
  }
}

}  // namespace
