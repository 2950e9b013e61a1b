/*
 * Checks how an argument list becomes either a filled CommandLine or a string that tells why it
 * was refused, the two alternatives of one variant. The parse helper supplies the program name, so
 * the cases list only what a user would type. Further cases carry a parsed locale on into the
 * device's language fields and derive the data and cache folders from environment variables, which
 * EnvironmentSwap puts back afterwards.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using app::CommandLine;
using app::defaultDataDir;
using app::parseCommandLine;

std::variant<CommandLine, std::string> parse(std::vector<const char*> args) {
  // The list begins with the program name, as main's argv does; args is a copy, so the caller's
  // list stays as it was.
  args.insert(args.begin(), "morglet-dazer");
  return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, ReadsEveryOption) {
  const auto parsed = parse({"--headless", "--data-dir", "/d", "--resources", "/r", "--seed", "42",
                             "--run-for", "1000", "--debug", "--services", "/s.json", "--offline"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
  const auto& line = std::get<CommandLine>(parsed);
  EXPECT_TRUE(line.headless);
  EXPECT_EQ(line.dataDir, "/d");
  EXPECT_EQ(line.resources, "/r");
  EXPECT_EQ(line.seed, 42u);
  EXPECT_EQ(line.runFor, 1000);
  EXPECT_TRUE(line.debug);
  EXPECT_EQ(line.services, "/s.json");
  EXPECT_TRUE(line.offline);
  EXPECT_FALSE(line.help);
}

TEST(CommandLineTest, NoArgumentsMeansEveryDefault) {
  // std::get throws when parse returned a reason instead, so a refusal fails the test here.
  const CommandLine line = std::get<CommandLine>(parse({}));
  EXPECT_FALSE(line.headless);
  EXPECT_EQ(line.dataDir, std::nullopt);
  EXPECT_EQ(line.runFor, std::nullopt);
  EXPECT_TRUE(std::get<CommandLine>(parse({"--help"})).help);
}

TEST(CommandLineTest, BadArgumentsAreRefusedWithAReason) {
  for (const auto& args : std::vector<std::vector<const char*>>{{"--bogus"},
                                                                {"--seed"},
                                                                {"--seed", "-1"},
                                                                {"--seed", "x"},
                                                                {"--run-for", "soon"},
                                                                {"--run-for", "-5"},
                                                                {"--data-dir", ""},
                                                                {"--services"},
                                                                {"--services", ""},
                                                                {"headless"}}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(parse(args))) << args.front();
  }
}

TEST(CommandLineTest, AutoplayAndALocaleThatBecomesTheDevicesLanguagePreferences) {
  const auto line = std::get<CommandLine>(parse({"--autoplay", "--locale", "EN_gb"}));
  EXPECT_TRUE(line.autoplay);
  ASSERT_EQ(line.locale, "EN_gb");
  platform::DeviceInfo device;
  app::applyLocale(*line.locale, device);
  // Case is normalised for each part: EN becomes en and gb becomes GB. The identifier joins them
  // with an underscore, the two language tags with a hyphen.
  EXPECT_EQ(device.localeLanguage, "en");
  EXPECT_EQ(device.localeCountry, "GB");
  EXPECT_EQ(device.localeIdentifier, "en_GB");
  EXPECT_EQ(device.uiLanguage, "en-GB");
  EXPECT_EQ(device.preferredLanguage, "en-GB");
  for (const char* bad : {"fr", "fr-CA", "f_CA", "fr_C", "fr_CAN", "12_34", ""}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(parse({"--locale", bad}))) << bad;
  }
}

// Sets an environment variable while it lives.
class EnvironmentSwap {
 public:
  EnvironmentSwap(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv may invalidate the pointer getenv returned. An unset
    // variable leaves old_ empty, which differs from one set to an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value means the variable is to be absent.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvironmentSwap() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(CommandLineTest, TheDataAndCacheFoldersFollowXdg) {
  {
    // The inner block ends these two swaps before the next ones begin, so those save the original
    // values and not the ones set here.
    EnvironmentSwap data("XDG_DATA_HOME", "/xdg");
    EnvironmentSwap cache("XDG_CACHE_HOME", "/xdg-cache");
    EXPECT_EQ(defaultDataDir(), "/xdg/morglet-dazer");
    EXPECT_EQ(app::defaultCacheDir(), "/xdg-cache/morglet-dazer");
  }
  EnvironmentSwap data("XDG_DATA_HOME", nullptr);
  EnvironmentSwap cache("XDG_CACHE_HOME", nullptr);
  EnvironmentSwap home("HOME", "/home/kid");
  EXPECT_EQ(defaultDataDir(), "/home/kid/.local/share/morglet-dazer");
  EXPECT_EQ(app::defaultCacheDir(), "/home/kid/.cache/morglet-dazer");
}

}  // namespace
