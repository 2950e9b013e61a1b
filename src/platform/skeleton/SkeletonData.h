#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/skeleton/Animation.h"

namespace platform::skeleton {

// What a bone takes over from its parent besides the position, which it always takes.
enum class TransformMode { normal, onlyTranslation, noRotationOrReflection, noScale, noScaleOrReflection };

// Setup values of a bone, lengths and positions already multiplied by the reader's scale.
struct BoneData {
  std::string name;
  int parent = -1;  // index of an earlier bone, or -1 for a root
  double length = 0;
  double x = 0, y = 0;
  double rotation = 0;  // degrees, counter-clockwise (y points up)
  double scaleX = 1, scaleY = 1;
  double shearX = 0, shearY = 0;  // degrees added to the directions of the bone's x and y axes
  TransformMode transformMode = TransformMode::normal;
};

// Turns one bone, or a parent and its child, so that the tip of the last reaches the target bone.
struct IkConstraintData {
  std::string name;
  int order = 0;
  std::vector<int> bones;  // one bone, or a parent and its child
  int target = 0;
  double mix = 1;
  int bendDirection = 1;  // 1 bends counter-clockwise (y up), -1 clockwise
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color color;
  std::string attachmentName;  // the skin key shown in the setup pose; empty for none
};

enum class AttachmentType { region, boundingBox, mesh };

struct Attachment {
  virtual ~Attachment() = default;
  AttachmentType type;
  std::string key;   // the name slots and timelines use to pick it from a skin
  std::string name;  // its own name, the key unless the file gives one

 protected:
  explicit Attachment(AttachmentType t) : type(t) {}
};

// A picture centred on its offset from the bone.
struct RegionAttachment : Attachment {
  RegionAttachment() : Attachment(AttachmentType::region) {}
  std::string path;  // the picture's name: the file's "path", else the attachment's name
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  double width = 0, height = 0;
  Color color;
  Affine offset;  // x, y, rotation and scale as one transform in the bone's space
};

// A polygon in the bone's space, for hit tests.
struct BoundingBoxAttachment : Attachment {
  BoundingBoxAttachment() : Attachment(AttachmentType::boundingBox) {}
  std::vector<Point> vertices;
};

// A picture drawn as textured triangles whose corners follow the bones. Unweighted, each vertex is
// a point in the slot's bone space; weighted, it is the weighted sum of points in several bones'
// spaces.
struct MeshAttachment : Attachment {
  MeshAttachment() : Attachment(AttachmentType::mesh) {}
  struct Weight {
    int bone;
    double x, y;  // in that bone's space
    double weight;
  };
  std::string path;
  double width = 0, height = 0;
  Color color;
  std::vector<Point> uvs;  // per vertex, 0 to 1 across the picture, v growing downwards
  std::vector<int> triangles;
  std::vector<Point> vertices;                // unweighted
  std::vector<std::vector<Weight>> weighted;  // weighted: per vertex, its bones
  bool isWeighted() const { return !weighted.empty(); }
  int vertexCount() const { return static_cast<int>(uvs.size()); }
};

// Attachments by slot and key.
class Skin {
 public:
  explicit Skin(std::string skinName) : name(std::move(skinName)) {}
  std::string name;

  // A later attachment with the same slot and key replaces the earlier one.
  void add(int slot, std::unique_ptr<Attachment> attachment);
  const Attachment* find(int slot, std::string_view key) const;

 private:
  std::vector<std::vector<std::unique_ptr<Attachment>>> bySlot_;
};

// Everything read from one skeleton file, shared by every skeleton and animation state made from it.
class SkeletonData {
 public:
  SkeletonData() { skins.emplace_back("default"); }
  std::string version;

  // False, and nothing added, when the name is taken or the parent is not an earlier bone.
  bool addBone(BoneData bone);
  // In setup draw order. False, and nothing added, when the name is taken or the bone is unknown.
  bool addSlot(SlotData slot);
  const std::vector<BoneData>& bones() const { return bones_; }
  const std::vector<SlotData>& slots() const { return slots_; }

  std::vector<Skin> skins;                      // "default" first, always there
  std::vector<IkConstraintData> ikConstraints;  // in the order they are solved
  // The features of the file this runtime leaves out, each named once.
  std::vector<std::string> unsupported;
  void noteUnsupported(const std::string& feature);
  std::map<std::string, EventData, std::less<>> events;
  std::vector<Animation> animations;

  // Indices, or -1.
  int findBone(std::string_view name) const;
  int findSlot(std::string_view name) const;
  const Skin* findSkin(std::string_view name) const;
  const Skin& defaultSkin() const { return skins.front(); }
  const EventData* findEvent(std::string_view name) const;
  const Animation* findAnimation(std::string_view name) const;

 private:
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::map<std::string, int, std::less<>> boneIndex_, slotIndex_;
};

}  // namespace platform::skeleton
