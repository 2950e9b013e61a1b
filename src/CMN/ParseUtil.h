#pragma once
#include <map>
#include <string>

// App-opened reports, named events and error reports to the Parse hosted backend over its REST
// interface. Nothing is sent until init() has opened a connection with both credentials.
namespace CMN::ParseUtil {

using Dimensions = std::map<std::string, std::string>;

// With kParseAppID and kParseAPIKey set: keeps the connection and reports that the app was opened.
void init();
// Every run of white space in the name becomes one "+".
void logEvent(const std::string& eventName, const Dimensions& dimensions = {});
// The event "Error" with the dimensions msg and stackTrace.
void logError(const std::string& message, const std::string& stackTrace);

}  // namespace CMN::ParseUtil
