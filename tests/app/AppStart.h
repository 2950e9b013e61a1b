#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CMN/KitTest.h"
#include "app/Startup.h"
#include "platform/native/HeadlessNativeBackend.h"
#include "platform/system/DeviceInfo.h"
#include "support/TestRuntime.h"

namespace app::testing {

// What start-up and its listeners asked of the outside services.
struct Requests {
  int profileInits = 0;
  std::vector<std::string> metricEvents;
  std::vector<std::string> splitTests;
  std::vector<std::pair<std::string, std::string>> ratingOffers;
  std::vector<std::pair<std::string, std::string>> errorReports;

  StartupServices services() {
    return {
        .initializeProfile = [this] { ++profileInits; },
        .logMetricEvent = [this](const std::string& name) { metricEvents.push_back(name); },
        .runSplitTest =
            [this](const std::string& name, const std::vector<std::string>&) {
              splitTests.push_back(name);
              return std::optional<std::string>();
            },
        .offerRating = [this](const std::string& title,
                              const std::string& message) { ratingOffers.emplace_back(title, message); },
        .logErrorMessage = [this](const std::string& message,
                                  const std::string& stack) { errorReports.emplace_back(message, stack); }};
  }
};

// Fake settings of the right forms; none of them is a real key.
inline constexpr const char* kFakeEditionConfig = R"({"config": {
  "os_specific": {"iOS": {"kAppID": 987654321}, "Android": {"kAppID": "org.example.fake"}},
  "market_specific": {
    "Apple": {"kFlurryKey": "FAKEFLURRYAPPLE00001"},
    "Google": {"kFlurryKey": "FAKEFLURRYGOOGLE0001", "kKISSMetricsAPIKey": "fa4efa4efa4efa4efa4efa4efa4efa4efa4e0001",
               "kFacebookAppID": "999999999999999"},
    "Amazon": {"kFlurryKey": "FAKEFLURRYAMAZON0001"}}}})";
inline constexpr const char* kFakeBuildSettings = R"({"flurryDevelopmentKey": "FAKEFLURRYDEVELOP001",
  "kissMetricsDevelopmentKey": "dededededededededededededededededede0001"})";

// Cold starts of the app on one data folder and one resource folder, as a device would see them:
// every start is a fresh runtime, and the documents folder survives from one to the next.
class AppStartTest : public ::testing::Test {
 protected:
  AppStartTest() {
    platform::files::makeFolders(resources);
    writeResource("FakeEditionConfig.json", kFakeEditionConfig);
    writeResource("build_settings.json", kFakeBuildSettings);
    build.kAppEdition = "Fake";
  }
  ~AppStartTest() override { CMN::globals() = {}; }

  void writeResource(const std::string& name, const std::string& text) const {
    platform::files::writeText(platform::files::join(resources, name), text);
  }

  // Starts the app and runs its first frames; the runtime stays until the next start.
  support::TestRuntime& start() {
    runtime.reset();
    runtime = std::make_unique<support::TestRuntime>(data.path());
    runtime->files().setRoot(platform::Directory::resource, resources);
    runtime->device() = device;
    runtime->setScreenSize(screenPixels.first, screenPixels.second);
    Startup::launch(*runtime, build, services());
    runtime->advance(100);
    return *runtime;
  }
  void startTimes(int count) {
    for (int i = 0; i < count; ++i) start();
  }
  platform::HeadlessNativeBackend& native() { return *platform::headlessNative(); }

  cmn::testing::TempFolder data;
  cmn::testing::TempFolder resourceFolder;
  std::string resources = resourceFolder.file("resources");
  CMN::GlobalConfig build = Startup::thisBuild();
  platform::DeviceInfo device;
  std::pair<int, int> screenPixels{480, 320};
  Requests requests;
  // What start-up reports to: the recorder, unless a test puts real services in.
  std::function<StartupServices()> services = [this] { return requests.services(); };
  platform::LogCapture log;
  std::unique_ptr<support::TestRuntime> runtime;
};

}  // namespace app::testing
