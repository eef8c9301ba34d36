#include "engine/core/object.h"

#include <cassert>
#include <vector>

namespace fm {

namespace {

// One entry of the process-wide object table. The generation goes up each time the
// slot is freed, so a handle to a destroyed object never matches a later tenant.
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null handle
  std::vector<std::uint32_t> free;
  int nextInstanceId = 1;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() { Register(); }

Object::Object(std::string name) : name_(std::move(name)) { Register(); }

Object::Object(const Object& other) : name_(other.name_) { Register(); }

Object::~Object() {
  ObjectTable& table = Table();
  Slot& slot = table.slots[slot_];
  assert(slot.object == this);
  slot.object = nullptr;
  ++slot.generation;
  table.free.push_back(slot_);
}

void Object::Register() {
  ObjectTable& table = Table();
  instanceId_ = table.nextInstanceId++;
  if (table.free.empty()) {
    slot_ = static_cast<std::uint32_t>(table.slots.size());
    table.slots.push_back(Slot{});
  } else {
    slot_ = table.free.back();
    table.free.pop_back();
  }
  Slot& slot = table.slots[slot_];
  slot.object = this;
  generation_ = slot.generation;
}

namespace detail {

Object* LookupObject(std::uint32_t slot, std::uint32_t generation) {
  const ObjectTable& table = Table();
  if (slot >= table.slots.size()) return nullptr;
  const Slot& entry = table.slots[slot];
  return entry.generation == generation ? entry.object : nullptr;
}

}  // namespace detail

}  // namespace fm
