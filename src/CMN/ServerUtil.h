#pragma once
#include <string>

// The app's client of the makers' servers.
namespace CMN::ServerUtil {

// Sends one record to the remote server's error log; no answer is awaited.
void logErrorMessage(const std::string& message, const std::string& stackTrace);

}  // namespace CMN::ServerUtil
