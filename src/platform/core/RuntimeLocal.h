#pragma once
#include <functional>
#include <memory>

#include "platform/core/Runtime.h"

namespace platform {

// The object of type T that belongs to the current runtime, made by `makeDefault` on first use and
// kept by the runtime, so that it goes with it.
template <class T>
class RuntimeLocal {
 public:
  using Factory = std::function<std::unique_ptr<T>(Runtime&)>;
  explicit RuntimeLocal(Factory makeDefault) : makeDefault_(std::move(makeDefault)) {}

  T& get() {
    Runtime& runtime = Runtime::current();
    if (auto found = runtime.findService(this)) return *static_cast<T*>(found.get());
    return install(makeDefault_(runtime));
  }

  // Replaces the current runtime's object.
  T& install(std::unique_ptr<T> object) {
    T& ref = *object;
    Runtime::current().putService(this, std::shared_ptr<T>(std::move(object)));
    return ref;
  }

 private:
  Factory makeDefault_;
};

}  // namespace platform
