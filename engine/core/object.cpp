#include "engine/core/object.h"

#include <cassert>
#include <vector>

namespace fm {

namespace {

using Slot = detail::ObjectSlot;

struct ObjectTable {
  ObjectTable() { Publish(); }
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;
  // Handles read after the table is gone (static destruction) see no objects.
  ~ObjectTable() { detail::objectSlots = {}; }

  // Points the inline lookup at the entries; called whenever they may have moved.
  void Publish() {
    detail::objectSlots = {slots.data(), static_cast<std::uint32_t>(slots.size())};
  }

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
    table.Publish();
  } else {
    slot_ = table.free.back();
    table.free.pop_back();
  }
  Slot& slot = table.slots[slot_];
  slot.object = this;
  generation_ = slot.generation;
}

}  // namespace fm
