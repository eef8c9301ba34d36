/*
 * Keeps one process-wide table that maps text names to functions adding a component to an object.
 * Registration appends to the table, Find scans it from the front, and Create runs the found
 * entry's function on the given object. Entries are only ever appended, so a pointer from Find
 * stays valid while the registry lives.
 */
#include "engine/core/component_registry.h"

#include <cxxabi.h>

#include <cassert>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace fm {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter because std::tolower is undefined for a negative char other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

std::string ComponentRegistry::DemangledName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer that the caller must release, hence std::free as the
  // deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

void ComponentRegistry::Add(std::string_view name, std::string cppName, Component& (*create)(GameObject&),
                            const std::type_info& type) {
  assert(!name.empty());
  for (const ComponentType& existing : types_) {
    if (!EqualsIgnoringCase(existing.name, name)) continue;
    assert(*existing.type == type && "another component type is already registered under this name");
    // The first entry stays as it was, so adding "crystal" after "Crystal" keeps the capital.
    return;
  }
  types_.push_back({std::string(name), std::move(cppName), create, &type});
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  for (const ComponentType& type : types_) {
    if (EqualsIgnoringCase(type.name, name)) return &type;
  }
  return nullptr;
}

Component* ComponentRegistry::Create(std::string_view name, GameObject& object) const {
  const ComponentType* type = Find(name);
  return type != nullptr ? &type->create(object) : nullptr;
}

}  // namespace fm
