#pragma once
#include "platform/skeleton/JsonFields.h"
#include "platform/skeleton/SkeletonData.h"

namespace platform::skeleton {

// Reads the "animations" object of a skeleton file into data, whose bones, slots and events are read.
// Stops with a json::ReadError.
void readAnimations(const json::Value& animations, SkeletonData& data, double scale);

}  // namespace platform::skeleton
