// Object: the base of everything the engine creates and destroys (game objects,
// components, scenes). Each object has a name and a unique instance id, and holds a
// slot in a process-wide table so that weak handles (Ref<T>, ref.h) can tell when it
// is gone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fm {

/// Base of every engine object: a name, an instance id and a slot for weak handles.
class Object {
 public:
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  /// The object's name (a component answers with its game object's name).
  virtual const std::string& name() const { return name_; }
  /// Renames the object (a component renames its game object).
  virtual void SetName(std::string name) { name_ = std::move(name); }
  /// Unique id of this object in the process; never reused.
  int GetInstanceID() const { return instanceId_; }

 protected:
  /// A new object with an empty name.
  Object();
  /// A new object named `name`.
  explicit Object(std::string name);
  /// A copy has the same name but a new identity (used by Instantiate).
  Object(const Object& other);

 private:
  friend class RefBase;
  void Register();

  std::string name_;
  int instanceId_ = 0;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

/// Destroys `object` at the end of the current frame, or `delaySeconds` later.
/// A game object takes its children and components with it. Null is ignored.
void Destroy(Object* object, float delaySeconds = 0.0f);
/// Destroys `object` now, calling OnDisable/OnDestroy; for tests and tools, not game code.
void DestroyImmediate(Object* object);

namespace detail {

/// One entry of the process-wide object table. The generation goes up each time the
/// slot is freed, so a handle to a destroyed object never matches a later tenant.
struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

/// Where the object table's entries live; object.cpp keeps it current as the table
/// grows. Constant-initialised (empty), so handles read it safely at any time.
struct ObjectSlotView {
  const ObjectSlot* slots = nullptr;
  std::uint32_t count = 0;
};
inline constinit ObjectSlotView objectSlots{};

/// The live object in `slot` if its generation still matches, else null. Inline, as
/// handles are read in per-frame paths (collision callbacks, trigger brackets).
inline Object* LookupObject(std::uint32_t slot, std::uint32_t generation) {
  const ObjectSlotView view = objectSlots;
  if (slot >= view.count) return nullptr;
  const ObjectSlot& entry = view.slots[slot];
  return entry.generation == generation ? entry.object : nullptr;
}

}  // namespace detail

}  // namespace fm
