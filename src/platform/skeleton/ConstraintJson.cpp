/*
 * Reads the constraints of a skeleton file into the skeleton data, and a bone's transform mode.
 * Bones are looked up by name and stored as indices, so they must be in the data before
 * readConstraints runs. A bad field stops the read through fail, with the constraints added before
 * it still in place. Transform and path constraints are only noted as unsupported.
 */
#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/skeleton/SkeletonJsonParts.h"

namespace platform::skeleton::json {
namespace {

int boneNamed(const SkeletonData& data, const Value& name, std::string_view where) {
  if (!name.is_string()) fail(where, "a bone name is not text");
  const int bone = data.findBone(name.get<std::string>());
  if (bone < 0) fail(where, "bone " + inQuotes(name.get<std::string>()) + " is unknown");
  return bone;
}

void readIk(const Value& ik, SkeletonData& data) {
  for (const Value& c : asArray(ik, "ik")) {
    IkConstraintData constraint;
    constraint.name = requiredText(asObject(c, "ik constraint"), "name", "ik constraint");
    const std::string where = "ik constraint " + inQuotes(constraint.name);
    constraint.order = wholeNumber(c, "order", 0, where);
    const Value* bones = find(c, "bones");
    if (!bones) fail(where, "it names no bones");
    for (const Value& b : asArray(*bones, where)) constraint.bones.push_back(boneNamed(data, b, where));
    if (constraint.bones.empty() || constraint.bones.size() > 2) fail(where, "it must name one or two bones");
    // The two-bone solver works from the second bone's position inside the first, so the pair must
    // be parent and child, in that order.
    if (constraint.bones.size() == 2 && data.bones()[constraint.bones[1]].parent != constraint.bones[0]) {
      fail(where, "its second bone is not a child of the first");
    }
    const Value* target = find(c, "target");
    if (!target) fail(where, "it names no target");
    constraint.target = boneNamed(data, *target, where);
    constraint.mix = number(c, "mix", 1, where);
    const Value* bend = find(c, "bendPositive");
    if (bend && !bend->is_boolean()) fail(where, "bendPositive is not true or false");
    // An absent bendPositive counts as true and gives 1; only an explicit false gives -1.
    constraint.bendDirection = !bend || bend->get<bool>() ? 1 : -1;
    data.ikConstraints.push_back(std::move(constraint));
  }
  // Constraints of equal order, such as those that leave it out and get 0, keep their file order.
  std::stable_sort(data.ikConstraints.begin(), data.ikConstraints.end(),
                   [](const auto& a, const auto& b) { return a.order < b.order; });
}

}  // namespace

TransformMode readTransformMode(const Value& bone, std::string_view where) {
  // A transform field wins: the two inherit flags below are then not looked at.
  if (find(bone, "transform")) {
    const std::string name = text(bone, "transform", "normal", where);
    if (name == "normal") return TransformMode::normal;
    if (name == "onlyTranslation") return TransformMode::onlyTranslation;
    if (name == "noRotationOrReflection") return TransformMode::noRotationOrReflection;
    if (name == "noScale") return TransformMode::noScale;
    if (name == "noScaleOrReflection") return TransformMode::noScaleOrReflection;
    fail(where, "transform " + inQuotes(name) + " is unknown");
  }
  // A missing flag counts as true, so a bone with neither flag ends as normal.
  const auto flag = [&](const char* key) {
    const Value* v = find(bone, key);
    if (v && !v->is_boolean()) fail(where, std::string(key) + " is not true or false");
    return !v || v->get<bool>();
  };
  const bool rotation = flag("inheritRotation"), scale = flag("inheritScale");
  if (!rotation && !scale) return TransformMode::onlyTranslation;
  if (!rotation) return TransformMode::noRotationOrReflection;
  if (!scale) return TransformMode::noScale;
  return TransformMode::normal;
}

void readConstraints(const Value& root, SkeletonData& data) {
  if (const Value* ik = find(root, "ik")) readIk(*ik, data);
  for (const char* kind : {"transform", "path"}) {
    const Value* list = find(root, kind);
    // An empty list is passed over; a value that is not a list is noted like a filled one.
    if (list && (!list->is_array() || !list->empty()))
      data.noteUnsupported(std::string(kind) + " constraints");
  }
}

}  // namespace platform::skeleton::json
