/*
 * Stores the parts of a skeleton and finds them by name, or attachments by slot and key. Bones and
 * slots may only refer to bones already stored, so parents are added before children and bones
 * before their slots.
 */
#include "platform/skeleton/SkeletonData.h"

#include <algorithm>

namespace platform::skeleton {
namespace {

// The index takes the name first and refuses a duplicate before the list changes. The size before
// the push is the new item's position, so the first item gets 0.
template <class Item>
bool addNamed(std::vector<Item>& items, std::map<std::string, int, std::less<>>& index, Item item) {
  if (!index.emplace(item.name, static_cast<int>(items.size())).second) return false;
  items.push_back(std::move(item));
  return true;
}

int indexOf(const std::map<std::string, int, std::less<>>& index, std::string_view name) {
  const auto found = index.find(name);
  return found == index.end() ? -1 : found->second;
}

}  // namespace

void SkeletonData::noteUnsupported(const std::string& feature) {
  if (std::find(unsupported.begin(), unsupported.end(), feature) == unsupported.end())
    unsupported.push_back(feature);
}

// The slot must not be negative. Replacing an attachment destroys the old one, so pointers that
// find returned for it become invalid.
void Skin::add(int slot, std::unique_ptr<Attachment> attachment) {
  if (static_cast<size_t>(slot) >= bySlot_.size()) bySlot_.resize(static_cast<size_t>(slot) + 1);
  auto& list = bySlot_[slot];
  for (auto& a : list) {
    if (a->key == attachment->key) {
      a = std::move(attachment);
      return;
    }
  }
  list.push_back(std::move(attachment));
}

const Attachment* Skin::find(int slot, std::string_view key) const {
  if (slot < 0 || static_cast<size_t>(slot) >= bySlot_.size()) return nullptr;
  for (const auto& a : bySlot_[slot]) {
    if (a->key == key) return a.get();
  }
  return nullptr;
}

// With three bones stored, parents -1 to 2 are accepted and 3 is refused. Skeleton::poseBones
// relies on this order to pose each parent before its children.
bool SkeletonData::addBone(BoneData bone) {
  if (bone.parent < -1 || bone.parent >= static_cast<int>(bones_.size())) return false;
  return addNamed(bones_, boneIndex_, std::move(bone));
}

bool SkeletonData::addSlot(SlotData slot) {
  if (slot.bone < 0 || slot.bone >= static_cast<int>(bones_.size())) return false;
  return addNamed(slots_, slotIndex_, std::move(slot));
}

int SkeletonData::findBone(std::string_view name) const {
  return indexOf(boneIndex_, name);
}
int SkeletonData::findSlot(std::string_view name) const {
  return indexOf(slotIndex_, name);
}

const Skin* SkeletonData::findSkin(std::string_view name) const {
  for (const auto& skin : skins) {
    if (skin.name == name) return &skin;
  }
  return nullptr;
}

const EventData* SkeletonData::findEvent(std::string_view name) const {
  const auto found = events.find(name);
  return found == events.end() ? nullptr : &found->second;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
  for (const auto& animation : animations) {
    if (animation.name == name) return &animation;
  }
  return nullptr;
}

}  // namespace platform::skeleton
