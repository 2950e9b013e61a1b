#pragma once

#include <optional>
#include <vector>

#include "Image.h"

namespace morglet::art {

// Places rectangles of the given sizes into a sheet of width x height, keeping `gap` units
// free around each (also along the sheet's edges), by the maximal-rectangles method, with
// several orders and fits tried in turn. The answer lists each rectangle's place in input order, or is absent
// when they do not all fit. Equal input gives equal output.
std::optional<std::vector<Rect>> packRectangles(const std::vector<Rect>& sizes, int width, int height,
                                                int gap);

}  // namespace morglet::art
