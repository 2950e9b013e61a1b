#include "CMN/ServerUtil.h"

namespace CMN::ServerUtil {

// The request to the remote server is not built yet; until it is, an error leaves only its log line.
void logErrorMessage(const std::string&, const std::string&) {}

}  // namespace CMN::ServerUtil
