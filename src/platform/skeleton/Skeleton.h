#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonPictures.h"

namespace platform {
class Group;
}

namespace platform::skeleton {

// A bone's current local values and, after updateWorldTransform, its place in skeleton space.
struct Bone {
  explicit Bone(const BoneData& boneData) : data(&boneData) { setToSetupPose(); }
  const BoneData* data;
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  Affine world;  // bone space to skeleton space (y up)

  void setToSetupPose();
  double worldX() const { return world.tx; }
  double worldY() const { return world.ty; }
  double worldRotation() const;  // degrees, of the bone's x axis
  double worldScaleX() const;
  double worldScaleY() const;
};

struct Slot {
  explicit Slot(const SlotData& slotData) : data(&slotData), color(slotData.color) {}
  const SlotData* data;
  Color color;
  const Attachment* attachment = nullptr;
  void setColor(double r, double g, double b, double a = 1) { color = {r, g, b, a}; }
};

// A posable instance of skeleton data that shows its region attachments as pictures in a display group.
// The pictures come from the hook when a slot starts to show a region; updateWorldTransform places them.
class Skeleton {
 public:
  using PictureHook = SkeletonPictures::PictureHook;

  // Without a group the skeleton only poses. The data stays alive as long as the skeleton.
  Skeleton(std::shared_ptr<const SkeletonData> data, const std::shared_ptr<Group>& group = nullptr,
           PictureHook hook = nullptr);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

  double x = 0, y = 0;  // the root's place in skeleton space
  bool flipX = false, flipY = false;
  Color color;  // tints every slot

  void setColor(double r, double g, double b, double a = 1) { color = {r, g, b, a}; }
  void setDebug(bool on) { pictures_.setDebug(on); }
  bool debug() const { return pictures_.debug(); }

  void setToSetupPose();
  void setBonesToSetupPose();
  // Setup colours, setup attachments and setup draw order.
  void setSlotsToSetupPose();
  void setSlotToSetupAttachment(int slot);
  void setDrawOrderToSetupPose();

  // Poses every bone in skeleton space from its local values, turns the bones of the IK constraints
  // towards their targets, then places the pictures.
  void updateWorldTransform();
  // Where root bones are placed: the skeleton's position and flips.
  Affine rootTransform() const { return {flipX ? -1.0 : 1.0, 0, 0, flipY ? -1.0 : 1.0, x, y}; }

  Bone* findBone(std::string_view name);
  Slot* findSlot(std::string_view name);

  // Shows the named skin, keeping what the slots show where the new skin has the same keys; an
  // unknown name changes nothing and returns false.
  bool setSkin(std::string_view name);
  const Skin* skin() const { return skin_; }
  // The attachment of a slot by key, from the current skin, else the default skin.
  const Attachment* getAttachment(int slot, std::string_view key) const;

  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  // Slot indices, back to front.
  std::vector<int>& drawOrder() { return drawOrder_; }
  const std::vector<int>& drawOrder() const { return drawOrder_; }

  // The mesh's vertices in skeleton space as the slot shows it now.
  void meshWorldVertices(const MeshAttachment& mesh, const Slot& slot, std::vector<Point>& out) const;

  // The picture a slot shows at the moment, or none.
  const std::shared_ptr<DisplayObject>& picture(int slot) const { return pictures_.picture(slot); }

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<int> drawOrder_;
  void poseBones(std::size_t from);

  const Skin* skin_ = nullptr;
  // Rotations set by the IK constraints for this pose only; the bones keep their own.
  std::vector<std::optional<double>> ikRotations_;
  SkeletonPictures pictures_;
};

}  // namespace platform::skeleton
