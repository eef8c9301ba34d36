// InplaceFunction: a move-only callable wrapper that stores its callable inside itself,
// never on the heap. A callable larger than the capacity does not compile; capture a
// pointer or a Ref instead, or wrap it in a std::function (which then may allocate).
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace fm {

template <class Signature, std::size_t Capacity>
class InplaceFunction;

/// A callable of signature R(Args...) held in `Capacity` bytes of inline storage.
template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
 public:
  InplaceFunction() = default;
  /// The empty function.
  InplaceFunction(std::nullptr_t) {}
  /// Wraps `callable` (copied or moved into the inline storage).
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, InplaceFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
  InplaceFunction(F&& callable) {
    using Stored = std::decay_t<F>;
    static_assert(sizeof(Stored) <= Capacity,
                  "callable too large for InplaceFunction: capture less, or wrap it in a std::function");
    static_assert(alignof(Stored) <= alignof(std::max_align_t), "over-aligned callable");
    static_assert(std::is_nothrow_move_constructible_v<Stored>, "callable must be nothrow-movable");
    if constexpr (std::is_pointer_v<Stored> || std::is_member_pointer_v<Stored> ||
                  std::is_same_v<Stored, std::function<R(Args...)>>) {
      if (!callable) return;
    }
    ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(callable));
    ops_ = &kOps<Stored>;
  }
  InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
  InplaceFunction& operator=(InplaceFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  InplaceFunction(const InplaceFunction&) = delete;
  InplaceFunction& operator=(const InplaceFunction&) = delete;
  ~InplaceFunction() { Reset(); }

  /// True when a callable is held.
  explicit operator bool() const { return ops_ != nullptr; }
  /// Calls the held callable (one must be held).
  R operator()(Args... args) { return ops_->invoke(storage_, std::forward<Args>(args)...); }
  /// Drops the held callable.
  void Reset() {
    if (ops_ != nullptr) ops_->destroy(storage_);
    ops_ = nullptr;
  }

 private:
  struct Ops {
    R (*invoke)(void* storage, Args&&... args);
    void (*move)(void* to, void* from);
    void (*destroy)(void* storage);
  };
  template <class F>
  static constexpr Ops kOps = {
      [](void* storage, Args&&... args) -> R {
        return std::invoke(*static_cast<F*>(storage), std::forward<Args>(args)...);
      },
      [](void* to, void* from) {
        ::new (to) F(std::move(*static_cast<F*>(from)));
        static_cast<F*>(from)->~F();
      },
      [](void* storage) { static_cast<F*>(storage)->~F(); },
  };

  void MoveFrom(InplaceFunction& other) noexcept {
    if (other.ops_ == nullptr) return;
    other.ops_->move(storage_, other.storage_);
    ops_ = std::exchange(other.ops_, nullptr);
  }

  alignas(std::max_align_t) unsigned char storage_[Capacity];
  const Ops* ops_ = nullptr;
};

}  // namespace fm
