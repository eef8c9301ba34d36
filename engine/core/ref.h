// Ref<T>: a weak handle to an engine object. It reads as null once the object is
// destroyed, so behaviours can keep references across frames without dangling.
//
//   Ref<Coin> coin = &someCoin;
//   if (coin) coin->Collect();        // skipped once the coin is destroyed
//
// While Instantiate copies a tree, every Ref copied into the new components is
// noted, so that references into the source tree can be pointed at the copies.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace fm {

/// The untyped part of Ref<T>: a slot and a generation in the object table.
class RefBase {
 public:
  RefBase() = default;
  RefBase(const RefBase& other);
  RefBase(RefBase&& other) noexcept;
  RefBase& operator=(const RefBase& other) = default;
  RefBase& operator=(RefBase&& other) noexcept = default;
  ~RefBase();

  /// The referenced object, or null once it is destroyed.
  Object* target() const { return detail::LookupObject(slot_, generation_); }
  /// Points the handle at `object` (null clears it).
  void Retarget(const Object* object);

 protected:
  explicit RefBase(const Object* object) { Retarget(object); }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

/// Weak handle to an Object of type T; converts to T* (null when destroyed).
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  /// The null handle.
  Ref(std::nullptr_t) {}
  /// A handle to `object` (null allowed).
  Ref(T* object) : RefBase(object) {}
  /// A handle to `object`.
  Ref(T& object) : RefBase(&object) {}
  /// A handle to a derived type converts to a handle to its base.
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : RefBase(other.get()) {}

  /// The object, or null once destroyed.
  T* get() const { return static_cast<T*>(target()); }
  /// The object, or null once destroyed.
  operator T*() const { return get(); }
  /// Member access; the object must be alive.
  T* operator->() const {
    T* object = get();
    assert(object && "Ref used after its object was destroyed");
    return object;
  }
  /// The object; it must be alive.
  T& operator*() const { return *operator->(); }
};

/// Two handles are equal when they name the same live object, or are both absent.
template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
  return a.target() == b.target();
}
/// A handle equals null once its object is destroyed.
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) {
  return a.target() == nullptr;
}

namespace detail {

/// Collects the Refs constructed while Instantiate copies components (see instantiate.cpp).
struct RefCapture {
  std::vector<RefBase*> refs;
};

/// The capture in progress, or null; main thread only.
RefCapture*& ActiveRefCapture();

}  // namespace detail

}  // namespace fm
