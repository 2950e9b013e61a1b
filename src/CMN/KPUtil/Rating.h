#pragma once

namespace CMN::KPUtil {

// Whether the build's market has a store rating page, or a rating web address is set.
bool canShowRatingPopUp();

}  // namespace CMN::KPUtil
