#pragma once
#include <memory>
#include <string>

#include "platform/skeleton/JsonFields.h"
#include "platform/skeleton/SkeletonData.h"

// The readers of the skeleton file's meshes and constraints, used by SkeletonJson.
namespace platform::skeleton::json {

// A "mesh" (also the older "skinnedmesh" and "weightedmesh"); weighted when its vertex list is
// longer than two numbers a vertex.
std::unique_ptr<MeshAttachment> readMesh(const Value& a, const std::string& name, const SkeletonData& data,
                                         double scale, const std::string& where);

// The bones' transform mode: "transform", or the older "inheritRotation" and "inheritScale".
TransformMode readTransformMode(const Value& bone, std::string_view where);

// IK constraints into data; transform and path constraints are noted as unsupported.
void readConstraints(const Value& root, SkeletonData& data);

}  // namespace platform::skeleton::json
