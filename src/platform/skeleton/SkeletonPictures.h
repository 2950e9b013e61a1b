#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {
class Group;
class Mesh;
class PaintedObject;
class Rect;
}  // namespace platform

namespace platform::skeleton {

class Skeleton;
struct Attachment;
struct RegionAttachment;
struct MeshAttachment;
struct Slot;

// The display side of a skeleton: one picture per slot that shows a region or a mesh, posed in the group from
// the slot's bone (skeleton y up, display y down) and stacked in draw order; bone lines when debugging.
class SkeletonPictures {
 public:
  using PictureHook =
      std::function<std::shared_ptr<DisplayObject>(const std::string& pictureName, const RegionAttachment&)>;

  SkeletonPictures(std::weak_ptr<Group> group, PictureHook hook, size_t slotCount);
  SkeletonPictures(const SkeletonPictures&) = delete;
  SkeletonPictures& operator=(const SkeletonPictures&) = delete;
  // Takes its pictures and bone lines out of the group.
  ~SkeletonPictures();

  void setDebug(bool on);
  bool debug() const { return debug_; }

  // Asks for pictures of newly shown regions, then poses and restacks everything.
  void place(const Skeleton& skeleton);
  const std::shared_ptr<DisplayObject>& picture(int slot) const { return shown_[slot].picture; }

 private:
  struct Shown {
    const Attachment* attachment = nullptr;
    std::shared_ptr<DisplayObject> picture;
    PaintedObject* painted = nullptr;  // the picture, when it takes a tint
    Mesh* mesh = nullptr;              // the picture, when it shows a mesh
    double sizeX = 1, sizeY = 1;       // scale that shows the picture at the region's size
  };
  void show(Group& group, Shown& shown, const Attachment* attachment);
  void showMesh(Group& group, Shown& shown, const MeshAttachment& mesh);
  void pose(const Skeleton& skeleton, int slot);
  void poseMesh(const Skeleton& skeleton, const Slot& slot, Shown& shown);
  void restack(Group& group, const Skeleton& skeleton);
  void placeBoneLines(Group& group, const Skeleton& skeleton);
  void removeBoneLines();

  std::weak_ptr<Group> group_;
  PictureHook hook_;
  std::vector<Shown> shown_;
  std::vector<int> stackedOrder_;  // the draw order the group's pictures were last stacked in
  bool restackNeeded_ = false;
  bool debug_ = false;
  std::vector<std::shared_ptr<Rect>> boneLines_;
};

}  // namespace platform::skeleton
