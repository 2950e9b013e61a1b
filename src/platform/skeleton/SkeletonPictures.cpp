/*
 * Keeps a group's display objects in step with a skeleton. On each pass, place compares the
 * attachment a slot has with the one it last showed, swaps the picture through show where they
 * differ, and poses it. Restacking comes last, and only after a picture, the bone lines or the
 * draw order changed. The group is held weakly, so place does nothing once it is gone.
 */
#include "platform/skeleton/SkeletonPictures.h"

#include <cmath>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Mesh.h"
#include "platform/display/PaintedObject.h"
#include "platform/skeleton/Skeleton.h"

namespace platform::skeleton {
namespace {

constexpr double kBoneLineThickness = 1;
constexpr Color kBoneLineColor{1, 0.2, 0.2, 1};

double degrees(double radians) {
  return radians * 180 / M_PI;
}

// The same transform seen with y pointing down, as the display draws it.
Affine toDisplay(const Affine& m) {
  // Flipping y on both sides negates b, c and ty, while d is negated twice and so stays. A quarter
  // turn with b = 1 becomes b = -1, which reads as -90 degrees.
  return {m.a, -m.b, -m.c, m.d, m.tx, -m.ty};
}

// Places an object so that it shows `m` (display space), its own size multiplied by sizeX x sizeY. A
// display object has no shear, so a sheared transform keeps its x axis and its area.
void placeObject(DisplayObject& object, const Affine& m, double sizeX, double sizeY) {
  object.x = m.tx;
  object.y = m.ty;
  double scaleX = std::hypot(m.a, m.b), scaleY;
  if (scaleX > 0) {
    object.rotation = degrees(std::atan2(m.b, m.a));
    // Dividing the area by the x axis length leaves the height across that axis, negative for a
    // mirrored transform. Axes (2, 0) and (1, 3) have area 6, so scaleY is 3 and the sideways 1 is
    // dropped.
    scaleY = m.determinant() / scaleX;
  } else {
    // The x axis has shrunk to nothing and has no direction, so the angle comes from the y axis,
    // which a plain rotation by t turns to (-sin t, cos t).
    object.rotation = degrees(std::atan2(-m.c, m.d));
    scaleY = std::hypot(m.c, m.d);
  }
  object.xScale = scaleX * sizeX;
  object.yScale = scaleY * sizeY;
}

// Slots switch between a few attachments many times a clip, and the clips of a story share them:
// without a sheet, one line for each attachment a run is enough.
bool firstReportOf(const std::string& attachment) {
  // Without a runtime nothing is remembered, so each failure counts as the first.
  if (!Runtime::exists()) return true;
  static RuntimeLocal<std::set<std::string>> reported(
      [](Runtime&) { return std::make_unique<std::set<std::string>>(); });
  return reported.get().insert(attachment).second;
}

Color tint(const Color& a, const Color& b, const Color& c) {
  // Factors multiply per channel: opacities of 0.5, 0.5 and 1 give 0.25.
  return {a.r * b.r * c.r, a.g * b.g * c.g, a.b * b.b * c.b, a.a * b.a * c.a};
}

}  // namespace

// Entry i of shown_ belongs to slot i, so a skeleton passed to place needs at least slotCount
// slots.
SkeletonPictures::SkeletonPictures(std::weak_ptr<Group> group, PictureHook hook, size_t slotCount)
    : group_(std::move(group)), hook_(std::move(hook)), shown_(slotCount) {}

SkeletonPictures::~SkeletonPictures() {
  removeBoneLines();
  const auto group = group_.lock();
  if (!group) return;
  for (auto& s : shown_) {
    // A picture that has since moved to another parent is left there.
    if (s.picture && s.picture->parent() == group.get()) s.picture->removeSelf();
  }
}

// Switching on only sets the flag, and the lines appear at the next place; switching off removes
// them at once.
void SkeletonPictures::setDebug(bool on) {
  debug_ = on;
  if (!on) removeBoneLines();
}

void SkeletonPictures::place(const Skeleton& skeleton) {
  const auto group = group_.lock();
  if (!group) return;
  const auto& slots = skeleton.slots();
  for (size_t i = 0; i < shown_.size(); ++i) {
    // Attachments are compared by address, so an unchanged slot keeps its picture and the hook is
    // not called again.
    if (slots[i].attachment != shown_[i].attachment) show(*group, shown_[i], slots[i].attachment);
    if (shown_[i].picture) pose(skeleton, static_cast<int>(i));
  }
  // Must run before the restack check, because newly made lines set restackNeeded_.
  if (debug_) placeBoneLines(*group, skeleton);
  if (restackNeeded_ || skeleton.drawOrder() != stackedOrder_) restack(*group, skeleton);
}

void SkeletonPictures::show(Group& group, Shown& shown, const Attachment* attachment) {
  if (shown.picture && shown.picture->parent() == &group) shown.picture->removeSelf();
  // Clears the raw painted and mesh pointers together with the picture they point into. The
  // attachment is recorded even if no picture follows, so a failed one is not requested again
  // until the slot changes.
  shown = Shown{.attachment = attachment};
  restackNeeded_ = true;
  if (attachment && attachment->type == AttachmentType::mesh) {
    showMesh(group, shown, static_cast<const MeshAttachment&>(*attachment));
    return;
  }
  if (!attachment || attachment->type != AttachmentType::region) return;
  const auto& region = static_cast<const RegionAttachment&>(*attachment);
  auto picture = hook_ ? hook_(region.path, region) : nullptr;
  if (!picture) {
    if (firstReportOf(region.name)) logLine("Error creating image: " + region.name);
    return;
  }
  group.insert(picture);
  // With the anchor in the middle, the position set by placeObject is the picture's centre.
  picture->anchorX = picture->anchorY = 0.5;
  const double w = picture->width(), h = picture->height();
  // A region 100 wide shown by a picture 50 wide gets sizeX 2. A picture without a size keeps 1,
  // which avoids dividing by zero.
  shown.sizeX = w > 0 ? region.width / w : 1;
  shown.sizeY = h > 0 ? region.height / h : 1;
  shown.painted = dynamic_cast<PaintedObject*>(picture.get());
  shown.picture = std::move(picture);
}

// The mesh is cut from the picture the hook gives for a region of the mesh's name and size.
void SkeletonPictures::showMesh(Group& group, Shown& shown, const MeshAttachment& mesh) {
  RegionAttachment region;
  region.key = mesh.key;
  region.name = mesh.name;
  region.path = mesh.path;
  region.width = mesh.width;
  region.height = mesh.height;
  const auto picture = hook_ ? hook_(mesh.path, region) : nullptr;
  // Only an Image can supply a mesh; another kind of object is reported like a missing picture.
  // The image itself is not inserted here, just the mesh made from it.
  const auto* image = dynamic_cast<const Image*>(picture.get());
  if (!image) {
    if (firstReportOf(mesh.name)) logLine("Error creating image: " + mesh.name);
    return;
  }
  auto shape = make<Mesh>(*image);
  shape->uvs = mesh.uvs;
  shape->triangles = mesh.triangles;
  // One vertex for each uv; poseMesh fills in the positions later in the same place call.
  shape->vertices.resize(mesh.uvs.size());
  group.insert(shape);
  shown.painted = shape.get();
  shown.mesh = shape.get();
  shown.picture = std::move(shape);
}

void SkeletonPictures::poseMesh(const Skeleton& skeleton, const Slot& slot, Shown& shown) {
  const auto& mesh = static_cast<const MeshAttachment&>(*shown.attachment);
  auto& out = shown.mesh->vertices;
  skeleton.meshWorldVertices(mesh, slot, out);
  // The vertices are already in world space, so flipping y is enough and the object's own
  // position, rotation and scale are not touched.
  for (Point& p : out) p.y = -p.y;
  const Color c = tint(skeleton.color, slot.color, mesh.color);
  // Opacity goes into alpha alone; the fill stays opaque so that it is not applied twice.
  shown.mesh->fill = {c.r, c.g, c.b, 1};
  shown.mesh->alpha = c.a;
}

void SkeletonPictures::pose(const Skeleton& skeleton, int slot) {
  Shown& shown = shown_[slot];
  const Slot& s = skeleton.slots()[slot];
  if (shown.mesh) {
    poseMesh(skeleton, s, shown);
    return;
  }
  // This cast relies on show, which sets a picture without a mesh for regions only.
  const auto& region = static_cast<const RegionAttachment&>(*shown.attachment);
  // The region's offset within the bone applies first, then the bone's world transform.
  const Affine m = skeleton.bones()[s.data->bone].world * region.offset;
  placeObject(*shown.picture, toDisplay(m), shown.sizeX, shown.sizeY);
  const Color c = tint(skeleton.color, s.color, region.color);
  if (shown.painted) shown.painted->fill = {c.r, c.g, c.b, 1};
  shown.picture->alpha = c.a;
}

void SkeletonPictures::restack(Group& group, const Skeleton& skeleton) {
  // Each picture is brought to the front in turn, so the last in the order ends on top: with {2,
  // 0, 1}, slot 1 covers the others. Bone lines follow and lie above them all.
  for (int slot : skeleton.drawOrder()) {
    const auto& picture = shown_[slot].picture;
    if (picture && picture->parent() == &group) picture->toFront();
  }
  for (const auto& line : boneLines_) line->toFront();
  stackedOrder_ = skeleton.drawOrder();
  restackNeeded_ = false;
}

void SkeletonPictures::placeBoneLines(Group& group, const Skeleton& skeleton) {
  const auto& bones = skeleton.bones();
  // Lines are made once and matched to bones by index, so later calls must pass a skeleton with
  // the same bones.
  if (boneLines_.empty()) {
    for (const auto& bone : bones) {
      auto line = newRect(0, 0, bone.data->length, kBoneLineThickness);
      // The line starts at the bone's origin and turns about it.
      line->anchorX = 0;
      line->fill = kBoneLineColor;
      group.insert(line);
      boneLines_.push_back(std::move(line));
    }
    restackNeeded_ = true;
  }
  for (size_t i = 0; i < bones.size(); ++i) {
    const Affine m = toDisplay(bones[i].world);
    boneLines_[i]->x = m.tx;
    boneLines_[i]->y = m.ty;
    boneLines_[i]->rotation = degrees(std::atan2(m.b, m.a));
    // The line was made at the bone's own length, so the x axis scale is all it needs; yScale is
    // left alone to keep the thickness.
    boneLines_[i]->xScale = std::hypot(m.a, m.b);
  }
}

void SkeletonPictures::removeBoneLines() {
  for (const auto& line : boneLines_) line->removeSelf();
  boneLines_.clear();
}

}  // namespace platform::skeleton
