/*
 * Applies keyed slot colours, attachments and draw orders to a skeleton. Colours blend by alpha,
 * whereas the other two switch whole or not at all. These write to the skeleton's slots and draw
 * order, so timelines applied later build on or replace what earlier ones left.
 */
#include "platform/skeleton/SlotTimelines.h"

#include <algorithm>

#include "platform/skeleton/Skeleton.h"

namespace platform::skeleton {

void ColorTimeline::apply(Skeleton& skeleton, double time, double alpha, bool base) const {
  Slot& slot = skeleton.slots()[slot_];
  const Color& setup = slot.data->color;
  Values v{setup.r, setup.g, setup.b, setup.a};
  // When sample returns false it has not touched v, which still holds the setup colour for a base
  // timeline to mix towards.
  if (!sample(time, v) && !base) return;
  // Mixing starts from the slot's present colour: red 1 towards 0 with alpha 0.25 gives 0.75.
  slot.color = {mix(slot.color.r, v[0], alpha), mix(slot.color.g, v[1], alpha),
                mix(slot.color.b, v[2], alpha), mix(slot.color.a, v[3], alpha)};
}

void ColorTimeline::setToSetupPose(Skeleton& skeleton) const {
  Slot& slot = skeleton.slots()[slot_];
  slot.color = slot.data->color;
}

void AttachmentTimeline::addKey(double time, std::optional<std::string> key) {
  times_.push_back(time);
  keys_.push_back(std::move(key));
}

void AttachmentTimeline::apply(Skeleton& skeleton, double time, double alpha, bool base) const {
  if (alpha < kDiscreteSwitchAlpha) return;
  const int i = keyAt(times_, time);
  if (i < 0) {
    if (base) setToSetupPose(skeleton);
    return;
  }
  Slot& slot = skeleton.slots()[slot_];
  const auto& key = keys_[i];
  // A key without a name hides the slot. Otherwise the lookup is skipped when the attachment shown
  // already has that key.
  if (!key) {
    slot.attachment = nullptr;
  } else if (!slot.attachment || slot.attachment->key != *key) {
    slot.attachment = skeleton.getAttachment(slot_, *key);
  }
}

void AttachmentTimeline::setToSetupPose(Skeleton& skeleton) const {
  skeleton.setSlotToSetupAttachment(slot_);
}

void DrawOrderTimeline::addKey(double time, std::vector<int> order) {
  times_.push_back(time);
  orders_.push_back(std::move(order));
}

void DrawOrderTimeline::apply(Skeleton& skeleton, double time, double alpha, bool base) const {
  if (alpha < kDiscreteSwitchAlpha) return;
  const int i = keyAt(times_, time);
  if (i < 0) {
    if (base) setToSetupPose(skeleton);
    return;
  }
  if (orders_[i].empty()) {
    setToSetupPose(skeleton);
  } else {
    // Copies over the existing entries without resizing, so a key must not hold more slots than
    // the skeleton's draw order.
    std::copy(orders_[i].begin(), orders_[i].end(), skeleton.drawOrder().begin());
  }
}

void DrawOrderTimeline::setToSetupPose(Skeleton& skeleton) const {
  skeleton.setDrawOrderToSetupPose();
}

}  // namespace platform::skeleton
