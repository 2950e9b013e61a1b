/*
 * Looks up text settings and switches in the build_settings module, with server addresses that can
 * be replaced for the running process. A pointer below "/servers/" is tried against the override
 * first and otherwise goes to the module. loadServerAddresses checks a file of addresses and
 * returns it; it takes effect only when it is handed to overrideServerAddresses.
 */
#include "CMN/BuildSettings.h"

#include <algorithm>
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/core/Runtime.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ModuleRegistry.h"

namespace CMN {
namespace {

constexpr std::string_view kServers = "/servers/";
constexpr std::array<std::string_view, 9> kKnownServers = {
    "remote", "content",  "chinaContent", "kissMetricsTracking", "flurry", "facebook",
    "parse",  "postmark", "mailChimp"};

nlohmann::json& overrides() {
  static nlohmann::json servers = nlohmann::json::object();
  return servers;
}

// An empty pointer names the whole value, which is how an override that is itself a text is read.
// Empty text counts as not set.
std::optional<std::string> textAt(const nlohmann::json& settings, const std::string& pointer) {
  try {
    const nlohmann::json::json_pointer at(pointer);
    if (!settings.contains(at)) return std::nullopt;
    const auto& value = settings.at(at);
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return std::nullopt;
    return value.get<std::string>();
  } catch (const nlohmann::json::exception&) {  // a malformed pointer names no setting
    return std::nullopt;
  }
}

// The override's server that a pointer below "/servers/" names, if the override has it.
const nlohmann::json* overriddenServer(const std::string& pointer) {
  // rfind with position 0 tests only the start of the pointer. "/servers/content/0" leaves
  // "content/0", of which "content" is the server looked up.
  if (pointer.rfind(kServers, 0) != 0) return nullptr;
  const std::string rest = pointer.substr(kServers.size());
  const auto it = overrides().find(rest.substr(0, rest.find('/')));
  return it == overrides().end() ? nullptr : &*it;
}

bool isAddress(const nlohmann::json& value) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  const bool scheme = text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
  // The unsigned parameter keeps bytes above 0x7f from being negative and so passing for control
  // characters.
  const bool plain = std::none_of(text.begin(), text.end(), [](unsigned char c) {
    return c <= ' ' || c == '?' || c == '#' || c == 0x7f;
  });
  return scheme && plain && text.size() > 8 && text.back() != '/';
}

bool isAddressOrList(const nlohmann::json& value) {
  if (!value.is_array()) return isAddress(value);
  // all_of is true for an empty list, so emptiness is tested separately. Lists can't be nested, as
  // isAddress accepts only text.
  return !value.empty() && std::all_of(value.begin(), value.end(), isAddress);
}

// Every error report asks for the remote server; a run without settings (a test's) stays quiet.
std::shared_ptr<const nlohmann::json> settingsModule() {
  platform::Runtime& runtime = platform::Runtime::current();
  const std::string module = "build_settings";
  // The file is looked for only when the module isn't loaded yet; require is not called if neither
  // is there.
  if (!runtime.modules().isLoaded(module) &&
      !runtime.files().pathForFile(platform::ModuleRegistry::fileNameOf(module),
                                   platform::Directory::resource))
    return nullptr;
  return runtime.modules().require(module);
}

}  // namespace

std::optional<std::string> buildSetting(const std::string& pointer) {
  // An overridden server answers alone: what it lacks is not looked up in the build's settings.
  // "/servers/content/1" reads "/1" of the override, and "/servers/content" reads it whole.
  if (const nlohmann::json* server = overriddenServer(pointer)) {
    const std::string rest = pointer.substr(kServers.size());
    const auto slash = rest.find('/');
    return textAt(*server, slash == std::string::npos ? "" : rest.substr(slash));
  }
  const auto settings = settingsModule();
  return settings ? textAt(*settings, pointer) : std::nullopt;
}

bool buildSwitch(const std::string& pointer) {
  const auto settings = settingsModule();
  if (!settings) return false;
  try {
    const nlohmann::json::json_pointer at(pointer);
    // The type is tested before the value is read, so the text "true" or the number 1 gives false.
    return settings->contains(at) && settings->at(at).is_boolean() && settings->at(at).get<bool>();
  } catch (const nlohmann::json::exception&) {  // a malformed pointer names no setting
    return false;
  }
}

void overrideServerAddresses(nlohmann::json servers) {
  overrides() = servers.is_object() ? std::move(servers) : nlohmann::json::object();
}

std::optional<nlohmann::json> loadServerAddresses(const std::string& path, std::string& problem) {
  const auto text = platform::files::readText(path);
  if (!text) {
    problem = "cannot read " + path;
    return std::nullopt;
  }
  // With exceptions off, a parse error yields a discarded value, which is no object, so the next
  // test covers bad syntax too.
  auto servers = nlohmann::json::parse(*text, nullptr, false);
  if (!servers.is_object()) {
    problem = path + " is not a JSON object";
    return std::nullopt;
  }
  // The first bad member rejects the whole file, so an override is never partly applied.
  for (const auto& [name, value] : servers.items()) {
    if (std::find(kKnownServers.begin(), kKnownServers.end(), name) == kKnownServers.end()) {
      problem = path + ": \"" + name + "\" is no server of the app";
      return std::nullopt;
    }
    if (!isAddressOrList(value)) {
      problem = path + ": \"" + name +
                "\" needs an http or https address, or a list of them, without query or trailing /";
      return std::nullopt;
    }
  }
  return servers;
}

}  // namespace CMN
