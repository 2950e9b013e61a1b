#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Runtime.h"

namespace platform {

class DisplayObject;

// Keeps one object per live runtime without the runtime knowing of it. An entry remembers its
// runtime's stage, which dies with the runtime, so a later runtime made at the same address never
// finds an old object; entries of dead runtimes are dropped on the next use of the slots.
class RuntimeSlots {
 public:
  std::shared_ptr<void> find(Runtime& runtime);
  void put(Runtime& runtime, std::shared_ptr<void> object);

 private:
  struct Entry {
    const Runtime* runtime;
    std::weak_ptr<const DisplayObject> stage;
    std::shared_ptr<void> object;
  };
  void dropDead();
  std::vector<Entry> entries_;
};

// The object of type T that belongs to the current runtime, made by `makeDefault` on first use.
template <class T>
class RuntimeLocal {
 public:
  using Factory = std::function<std::unique_ptr<T>(Runtime&)>;
  explicit RuntimeLocal(Factory makeDefault) : makeDefault_(std::move(makeDefault)) {}

  T& get() {
    Runtime& runtime = Runtime::current();
    if (auto found = slots_.find(runtime)) return *static_cast<T*>(found.get());
    return install(makeDefault_(runtime));
  }

  // Replaces the current runtime's object.
  T& install(std::unique_ptr<T> object) {
    T& ref = *object;
    slots_.put(Runtime::current(), std::shared_ptr<T>(std::move(object)));
    return ref;
  }

 private:
  RuntimeSlots slots_;
  Factory makeDefault_;
};

}  // namespace platform
