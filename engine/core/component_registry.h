// ComponentRegistry: component types by name, so that scene files can name the
// components they hold. Names compare case-insensitively ("crystal" finds "Crystal").
// Register each type once at start-up, for example in a module's registration function:
//   RegisterComponent<Crystal>("Crystal");
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <deque>

#include "engine/core/game_object.h"

namespace fm {

/// A registered component type.
struct ComponentType {
  std::string name;                            // the name scene files use
  std::string cppName;                         // the C++ type name, for messages
  Component& (*create)(GameObject& object);    // adds a new component of the type to `object`
  const std::type_info* type;                  // the C++ type
};

/// Component types by case-insensitive name.
class ComponentRegistry {
 public:
  /// The process-wide registry.
  static ComponentRegistry& Instance();

  /// Registers T under `name`. Registering the same type again under that name is a
  /// no-op; a different type under a taken name is a programming error.
  template <class T>
  void Register(std::string_view name) {
    Add(name, DemangledName(typeid(T)), &AddTo<T>, typeid(T));
  }
  /// The type registered under `name` (any letter case), or null.
  const ComponentType* Find(std::string_view name) const;
  /// Adds a component of the type registered under `name` to `object`; null if none is.
  Component* Create(std::string_view name, GameObject& object) const;
  /// Every registered type, in registration order.
  const std::deque<ComponentType>& types() const { return types_; }

 private:
  template <class T>
  static Component& AddTo(GameObject& object) {
    return object.AddComponent<T>();
  }
  static std::string DemangledName(const std::type_info& type);
  void Add(std::string_view name, std::string cppName, Component& (*create)(GameObject&), const std::type_info& type);

  std::deque<ComponentType> types_;  // stable addresses for Find()
};

/// Registers T in the process-wide registry under `name`.
template <class T>
void RegisterComponent(std::string_view name) {
  ComponentRegistry::Instance().Register<T>(name);
}

}  // namespace fm
