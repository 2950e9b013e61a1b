/*
 * Checks how the operating system, the kind of device, the storage and vibration are worked out
 * from settings that a test puts into the headless runtime. A test describes a device first and
 * asks afterwards. The order matters for detectOSType, which keeps its first answer for the run,
 * while the other lookups are asked repeatedly with changed settings.
 */
#include "CMN/KPUtil/Device.h"

#include <gtest/gtest.h>

#include "KitTest.h"
#include "platform/services/HeadlessSystemBackend.h"
#include "platform/services/SystemServices.h"

namespace {

namespace KPUtil = CMN::KPUtil;

class DeviceTest : public cmn::testing::KitTest {
 protected:
  // Writes all three fields on each call, so a case inherits nothing from the one before it.
  void setDevice(const std::string& model, const std::string& platformName = "Android",
                 const std::string& environment = "device") {
    rt.device().model = model;
    rt.device().platformName = platformName;
    rt.device().environment = environment;
  }
};

TEST_F(DeviceTest, TheOSTypeIsWorkedOutOnceAndKept) {
  setDevice("iPad Simulator");
  EXPECT_EQ(KPUtil::detectOSType(), "iOS");
  setDevice("Nexus 5");
  // The model has changed, but the answer of the first call stands.
  EXPECT_EQ(KPUtil::detectOSType(), "iOS");
}

TEST_F(DeviceTest, OSTypeOfPlatformNamesAndModels) {
  struct Case {
    const char* model;
    const char* platformName;
    bool iOS;
  };
  // Either the model or the platform name is enough. A model must match a listed name as a whole:
  // "iPad Air" begins like "iPad" and is still refused.
  for (const Case& c : {Case{"iPhone", "Android", true}, Case{"iPod touch", "Android", true},
                        Case{"Desktop", "iPhone OS", true}, Case{"iPad Simulator", "Android", true},
                        Case{"iPad Air", "Android", false}, Case{"Nexus 5", "Android", false}}) {
    setDevice(c.model, c.platformName);
    EXPECT_EQ(KPUtil::isIOSDevice(rt.device(), {"iPhone", "iPad", "iPhone Simulator", "iPod touch",
                                                "iPad Simulator", "iPhone4"}),
              c.iOS)
        << c.model;
  }
}

TEST_F(DeviceTest, DeviceTypeIsTestedSimulatorFirstThenByModel) {
  struct Case {
    const char* model;
    const char* environment;
    const char* type;
  };
  // The simulator environment wins even over a Kindle model such as KFTHWI, and a model that fits
  // no group, the empty one included, ends as Android.
  for (const Case& c : {Case{"iPhone", "simulator", "Simulator"}, Case{"KFTHWI", "simulator", "Simulator"},
                        Case{"iPad", "device", "iOS"}, Case{"KFOT", "device", "Kindle Fire"},
                        Case{"KFAPWI", "device", "Kindle Fire"}, Case{"Kindle Fire", "device", "Kindle Fire"},
                        Case{"WFJWI", "device", "Kindle Fire"}, Case{"NookColor", "device", "NOOK"},
                        Case{"BNRV200", "device", "NOOK"}, Case{"Nexus 5", "device", "Android"},
                        Case{"", "device", "Android"}}) {
    setDevice(c.model, "Android", c.environment);
    EXPECT_EQ(KPUtil::detectDeviceType(), c.type) << c.model << " " << c.environment;
  }
}

TEST_F(DeviceTest, SdCardStatusOfStoragePaths) {
  EXPECT_EQ(KPUtil::sdCardStatus("/storage/emulated/0/Android"), "emulated");
  EXPECT_EQ(KPUtil::sdCardStatus("/storage/sdcard0/data"), "sdcard0");
  EXPECT_EQ(KPUtil::sdCardStatus("/mnt/sdcard/data"), "internalSD");
  // A path outside the known storage folders gives the same answer as no path.
  EXPECT_EQ(KPUtil::sdCardStatus("/data/data/app"), "noSD");
  EXPECT_EQ(KPUtil::sdCardStatus(std::nullopt), "noSD");
}

TEST_F(DeviceTest, EveryMarketButNookVibrates) {
  CMN::globals().kAppMarket = "Google";
  KPUtil::vibrateDevice();
  CMN::globals().kAppMarket = "NOOK";
  KPUtil::vibrateDevice();
  // Two calls but one vibration: the call under NOOK adds nothing.
  EXPECT_EQ(platform::headlessSystem()->vibrationCount(), 1);
}

}  // namespace
