#pragma once
#include <string>
#include <vector>

#include "../KitTest.h"
#include "CMN/BuildSettings.h"
#include "platform/async/RealTimePump.h"
#include "platform/data/Zip.h"
#include "platform/net/Network.h"
#include "support/StandIn.h"

namespace cmn::testing {

// A run of the kit whose servers are the stand-in's (its content servers serve `files`), with a
// device whose identity needs encoding, and transfers that give up after a short stall.
class OnlineTest : public KitTest {
 protected:
  static constexpr double kStallMs = 1000;
  static constexpr const char* kHang = "slow:2500";  // a behaviour that outlasts the stall timeout

  OnlineTest() {
    CMN::overrideServerAddresses(standIn.services());
    platform::network::configure({.stallTimeoutMs = kStallMs});
    auto& device = rt.device();
    device.deviceID = "dev id/1";
    device.platformName = "Android";
    device.model = "Pixel 7 Pro+";
    CMN::GlobalConfig& config = CMN::globals();
    config.kAppID = std::string("com.example.morglet");
    config.kAppVersion = 1.02;
    config.kAppMarket = "Google";
  }
  ~OnlineTest() override { CMN::overrideServerAddresses({}); }

  // Turns the loop until the stand-in has logged `count` requests to `service` (any when empty).
  std::vector<nlohmann::json> awaitRequests(std::size_t count, const std::string& service = "") {
    platform::testing::pumpUntil(rt, [&] { return standIn.requests(service).size() >= count; });
    return standIn.requests(service);
  }
  bool pumpUntil(const std::function<bool()>& cond) { return platform::testing::pumpUntil(rt, cond); }
  // Until the network and zip workers have nothing left, a few rounds over: what one answer made the
  // app send or unpack next has been done, and has reached the stand-in, by the end of the last.
  void settle() {
    for (int round = 0; round < 3; ++round) {
      platform::testing::drain(rt, platform::network::waitUntilIdle);
      platform::testing::drain(rt, platform::zip::waitUntilIdle);
    }
  }

  TempFolder files;
  support::StandIn standIn{{.filesDir = files.path()}};
};

// The decoded query fields of a logged request, in order.
inline std::vector<std::pair<std::string, std::string>> fieldsOf(const nlohmann::json& request) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& pair : request["fields"]) out.emplace_back(pair[0], pair[1]);
  return out;
}

}  // namespace cmn::testing
