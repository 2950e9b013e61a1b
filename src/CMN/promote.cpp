#include "CMN/promote.h"

namespace CMN::promote {

// The alert and the stored refusal are not built yet: offering shows nothing for now.
void offerRating(const std::optional<std::string>&, const std::optional<std::string>&) {}

}  // namespace CMN::promote
