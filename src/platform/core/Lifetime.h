#pragma once
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

// Marks the span in which an object's callbacks may run: from construction until it is cleaned or
// destroyed. Callbacks handed to timers, transitions and sounds are wrapped with guard() so they do
// nothing afterwards, whoever still holds them.
class Lifetime {
 public:
  Lifetime() : alive_(std::make_shared<bool>(true)) {}
  Lifetime(const Lifetime&) : Lifetime() {}
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): each object keeps its own lifetime
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() { *alive_ = false; }

  bool isCleaned() const { return !*alive_; }
  std::shared_ptr<const bool> lifetimeToken() const { return alive_; }

 protected:
  void endLifetime() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
};

// Wraps fn so that it runs only while owner has not been cleaned or destroyed; afterwards a call
// gives a default result (false for a touch listener: the touch is not taken).
template <class F>
auto guard(const Lifetime* owner, F fn) {
  return [alive = owner->lifetimeToken(), fn = std::move(fn)](auto&&... args) mutable {
    using Result = std::invoke_result_t<F&, decltype(args)...>;
    if (!*alive) return Result();
    return fn(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace platform
