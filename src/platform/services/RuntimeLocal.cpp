/*
 * Looks up and replaces per-runtime objects in a flat list. Both find and put first clear out
 * entries whose stage has expired, then match on the runtime's address. The weak stage reference
 * checks identity without keeping the stage alive.
 */
#include "platform/services/RuntimeLocal.h"

#include <algorithm>

#include "platform/display/Group.h"

namespace platform {
namespace {
std::weak_ptr<const DisplayObject> stageOf(Runtime& runtime) {
  return runtime.stage().shared_from_this();
}

bool isStageOf(const std::weak_ptr<const DisplayObject>& stage, Runtime& runtime) {
  // An expired stage locks to null, which cannot equal the address of a live stage.
  return stage.lock().get() == static_cast<const DisplayObject*>(&runtime.stage());
}
}  // namespace

std::shared_ptr<void> RuntimeSlots::find(Runtime& runtime) {
  dropDead();
  for (const auto& e : entries_) {
    if (e.runtime == &runtime && isStageOf(e.stage, runtime)) return e.object;
  }
  return nullptr;
}

void RuntimeSlots::put(Runtime& runtime, std::shared_ptr<void> object) {
  dropDead();
  // One entry at most stays per runtime address, so find can stop at its first match.
  std::erase_if(entries_, [&](const Entry& e) { return e.runtime == &runtime; });
  entries_.push_back({&runtime, stageOf(runtime), std::move(object)});
}

void RuntimeSlots::dropDead() {
  // Taken out first: an object going away may use the slots again.
  std::vector<Entry> dead;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->stage.expired()) {
      dead.push_back(std::move(*it));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
