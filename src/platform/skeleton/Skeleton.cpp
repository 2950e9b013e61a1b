/*
 * Keeps the live pose of one skeleton over shared data and turns local bone values into transforms
 * in skeleton space. Callers change bones, slots or the skin and then call updateWorldTransform,
 * which poses the bones, solves the IK constraints and places the pictures; until then the world
 * transforms still show the earlier pose. Bones and slots are created in the order of the data, so
 * an index found by name in the data picks the matching live item here.
 */
#include "platform/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/display/Group.h"
#include "platform/skeleton/BoneWorld.h"
#include "platform/skeleton/IkSolver.h"

namespace platform::skeleton {

void Bone::setToSetupPose() {
  x = data->x;
  y = data->y;
  rotation = data->rotation;
  scaleX = data->scaleX;
  scaleY = data->scaleY;
  shearX = data->shearX;
  shearY = data->shearY;
}

double Bone::worldRotation() const {
  return std::atan2(world.b, world.a) * 180 / M_PI;
}
double Bone::worldScaleX() const {
  return std::hypot(world.a, world.b);
}
// The length of the y axis is never negative, so a mirrored axis loses its sign: c = 0 and d = -3
// give 3.
double Bone::worldScaleY() const {
  return std::hypot(world.c, world.d);
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data, const std::shared_ptr<Group>& group,
                   PictureHook hook)
    : data_(std::move(data)), pictures_(group, std::move(hook), data_->slots().size()) {
  bones_.reserve(data_->bones().size());
  for (const auto& b : data_->bones()) bones_.emplace_back(b);
  slots_.reserve(data_->slots().size());
  for (const auto& s : data_->slots()) slots_.emplace_back(s);
  setToSetupPose();
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (auto& b : bones_) b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  setDrawOrderToSetupPose();
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].color = slots_[i].data->color;
    setSlotToSetupAttachment(static_cast<int>(i));
  }
}

void Skeleton::setSlotToSetupAttachment(int slot) {
  const std::string& key = slots_[slot].data->attachmentName;
  slots_[slot].attachment = key.empty() ? nullptr : getAttachment(slot, key);
}

void Skeleton::setDrawOrderToSetupPose() {
  drawOrder_.resize(slots_.size());
  std::iota(drawOrder_.begin(), drawOrder_.end(), 0);
}

void Skeleton::updateWorldTransform() {
  // Clearing the overrides makes every update start from the bones' own rotations, so IK results
  // do not build up from frame to frame.
  ikRotations_.assign(bones_.size(), std::nullopt);
  poseBones(0);
  for (const auto& constraint : data_->ikConstraints) {
    solveIk(constraint, *this, ikRotations_);
    // Bones come after their parents, so everything from the first turned bone on is posed again.
    poseBones(static_cast<std::size_t>(*std::min_element(constraint.bones.begin(), constraint.bones.end())));
  }
  pictures_.place(*this);
}

// Bones before `from` must already be posed, since their world transforms are read as parents. An
// IK rotation, where there is one, replaces the bone's own.
void Skeleton::poseBones(std::size_t from) {
  const Affine root = rootTransform();
  const double sx = flipX ? -1 : 1, sy = flipY ? -1 : 1;
  for (std::size_t i = from; i < bones_.size(); ++i) {
    Bone& b = bones_[i];
    const int parent = b.data->parent;
    b.world = boneWorldTransform(b, ikRotations_[i].value_or(b.rotation),
                                 parent < 0 ? root : bones_[parent].world, sx, sy);
  }
}

void Skeleton::meshWorldVertices(const MeshAttachment& mesh, const Slot& slot,
                                 std::vector<Point>& out) const {
  out.resize(static_cast<std::size_t>(mesh.vertexCount()));
  for (int i = 0; i < mesh.vertexCount(); ++i) {
    if (!mesh.isWeighted()) {
      out[i] = bones_[slot.data->bone].world.apply(mesh.vertices[i]);
      continue;
    }
    // The weights are used as they are, without normalizing: points at x = 10 and x = 20 with
    // weights 0.75 and 0.25 give 12.5.
    Point p{0, 0};
    for (const auto& w : mesh.weighted[i]) {
      const Point q = bones_[w.bone].world.apply({w.x, w.y});
      p.x += q.x * w.weight;
      p.y += q.y * w.weight;
    }
    out[i] = p;
  }
}

Bone* Skeleton::findBone(std::string_view name) {
  const int i = data_->findBone(name);
  return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::findSlot(std::string_view name) {
  const int i = data_->findSlot(name);
  return i < 0 ? nullptr : &slots_[i];
}

bool Skeleton::setSkin(std::string_view name) {
  const Skin* next = data_->findSkin(name);
  if (!next) return false;
  const Skin* previous = skin_;
  // This must come before the loop, because getAttachment searches skin_.
  skin_ = next;
  for (size_t i = 0; i < slots_.size(); ++i) {
    const int slot = static_cast<int>(i);
    const Attachment* now = slots_[i].attachment;
    // A slot that a skin already left empty stays empty.
    if (!now && previous) continue;
    // With no skin set before, an empty slot tries its setup attachment. A key found in neither
    // the new skin nor the default one leaves the slot as it was.
    const std::string& key = now ? now->key : slots_[i].data->attachmentName;
    if (key.empty()) continue;
    if (const Attachment* found = getAttachment(slot, key)) slots_[i].attachment = found;
  }
  return true;
}

const Attachment* Skeleton::getAttachment(int slot, std::string_view key) const {
  if (skin_) {
    if (const Attachment* found = skin_->find(slot, key)) return found;
  }
  return data_->defaultSkin().find(slot, key);
}

}  // namespace platform::skeleton
