// morglet-standin: one HTTP server on 127.0.0.1 that plays every outside service the app talks to,
// so that tests and developers can watch what really goes over the wire.
//
//   morglet-standin --log FILE [--port N] [--files DIR] [--services-out FILE] [--behave SERVICE=MODE]...
//                   [--exit-with-parent]
//
// --log FILE          every request a service receives is appended as one JSON line:
//                     {"seq", "service", "method", "path" (below the service's prefix), "query" (as
//                     sent, still encoded), "fields" ([name, value] pairs in order, decoded),
//                     "headers" {name: value}, "body"}
// --port N            the port to listen on; 0 or none: one the system picks
// --files DIR         the static files of the content servers, and of the remote server's
//                     public/marketingImages/ and overlaymessage.json
// --services-out FILE writes the base address of every service there, as the app's --services file
// --exit-with-parent  ends when the process that started it ends (for tests)
// --behave S=MODE     how service S answers: ok, slow:MS (waits MS first), 500, drop (shuts the
//                     connection unanswered), truncated (the first half of the body), invalid (a
//                     body that is not what the service sends)
//
// Services and their prefixes: remote, content1, content2, cdn, bucket1, bucket2, kissmetrics,
// flurry, facebook, parse, postmark, mailchimp; Postmark's /email and MailChimp's /2.0/... are also
// served without a prefix. Once listening it prints "listening on http://127.0.0.1:PORT" and answers
// until SIGTERM or SIGINT.
//
// Control, neither logged nor counted: POST /_standin/behaviour?service=S&mode=MODE;
// GET /_standin/counts?service=S gives {"requests", "inFlight", "maxInFlight"}; POST /_standin/reset
// sets every service back to ok and its counts to zero. In-process tests use tests/support/StandIn.h.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "Services.h"

namespace {

struct Options {
  std::string log;
  int port = 0;
  std::string files;
  std::string servicesOut;
  std::vector<std::pair<std::string, standin::Behaviour>> behaviours;
  bool exitWithParent = false;
};

int usage(const std::string& problem) {
  std::fprintf(stderr,
               "morglet-standin: %s\nusage: morglet-standin --log FILE [--port N] [--files DIR] "
               "[--services-out FILE] [--behave SERVICE=MODE]... [--exit-with-parent]\n",
               problem.c_str());
  return 2;
}

bool parse(int argc, char** argv, Options& options, std::string& problem) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--exit-with-parent") {
      options.exitWithParent = true;
      continue;
    }
    if (i + 1 >= argc) {
      problem = arg + " needs a value";
      return false;
    }
    const std::string value = argv[++i];
    if (arg == "--log") {
      options.log = value;
    } else if (arg == "--port") {
      try {
        options.port = std::stoi(value);
      } catch (const std::exception&) {
        options.port = -1;
      }
      if (options.port < 0 || options.port > 65535) problem = "--port needs a port number";
    } else if (arg == "--files") {
      options.files = value;
    } else if (arg == "--services-out") {
      options.servicesOut = value;
    } else if (arg == "--behave") {
      const auto eq = value.find('=');
      standin::Behaviour behaviour;
      if (eq == std::string::npos || !standin::parseBehaviour(value.substr(eq + 1), behaviour))
        problem = "--behave needs SERVICE=MODE, the mode one of ok, slow:MS, 500, drop, truncated, invalid";
      else
        options.behaviours.emplace_back(value.substr(0, eq), behaviour);
    } else {
      problem = "unknown argument " + arg;
    }
    if (!problem.empty()) return false;
  }
  if (options.log.empty()) problem = "--log is required";
  return problem.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string problem;
  if (!parse(argc, argv, options, problem)) return usage(problem);
  // Blocked before any thread starts, so that only the wait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A test that crashes must not leave its stand-in behind, holding the test's output open.
  const pid_t parent = getppid();
  if (options.exitWithParent && (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)) return 1;

  standin::StandInServer server(options.log, options.files);
  standin::addRemoteServer(server);
  standin::addContentServers(server);
  standin::addTrackers(server);
  standin::addParse(server);
  standin::addMailServices(server);
  for (const auto& [service, behaviour] : options.behaviours) server.setBehaviour(service, behaviour);
  if (!server.bind(options.port)) return usage("cannot listen on 127.0.0.1:" + std::to_string(options.port));
  if (!options.servicesOut.empty()) {
    std::ofstream out(options.servicesOut);
    out << server.servicesJson().dump(2) << '\n';
    if (!out) return usage("cannot write " + options.servicesOut);
  }
  std::thread listener([&server] { server.listen(); });
  server.waitUntilListening();
  std::printf("listening on http://127.0.0.1:%d\n", server.port());
  std::fflush(stdout);
  int received = 0;
  sigwait(&stopSignals, &received);
  server.stop();
  listener.join();
  return 0;
}
