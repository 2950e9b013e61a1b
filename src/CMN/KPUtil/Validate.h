#pragma once

namespace CMN::KPUtil {

// Checks the global configuration just before the first scene: a missing required field is an
// error line, a missing optional one a debug line, and what has a default is filled.
void validateCMNGlobalVariables();

}  // namespace CMN::KPUtil
