// Component fields: the authored fields of each component type, by name, with typed access, so
// that scene files can set them and tools can read them back. A type declares its fields where
// it is registered:
//
//   RegisterComponentFields<Crystal>("Crystal")                      // registers Crystal too
//       .Field("toCollectCount", &Crystal::toCollectCount)            // a public field
//       .Field("collectProgress", &Crystal::collectProgress);         // Ref<CrystalRing>
//   RegisterComponentFields<CircleCollider2D>("CircleCollider2D")
//       .Field("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);  // getter, setter
//   RegisterComponentFields<LevelObject>("LevelObject")
//       .Enum("cameraType", &LevelObject::cameraType, kCameraTypeNames);  // {{"Fixed", CameraType::Fixed}, ...}
//   RegisterComponentFields<SpriteRenderer>("SpriteRenderer")
//       .Color("color", &SpriteRenderer::color)                       // a Vector4 shown as a colour
//       .Asset("sprite", &SpriteRenderer::sprite, &SpriteRenderer::SetSprite);  // loaded by the reader
//
// Field gives the kind from the C++ type: bool, int, float, std::string, Vector2, Vector3,
// Vector4, std::vector<Vector2>, std::vector<Vector3>, Paths, and Ref<T>: a reference to another
// object's component of type T (Ref<GameObject>: to the object itself). Asset takes any copyable
// type; its value arrives as an AssetValue made by whoever reads the file. Declaring a field again
// under the same name replaces it, so a registration function may run more than once.
//
// Through the type-erased ComponentField, values travel as FieldValue; a reference travels as the
// referenced game object, which the field's setter searches for the component it needs.
#pragma once

#include <any>
#include <cassert>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace fm {

/// Closed outlines, each a list of points: path 0 the outer outline, later paths the holes.
using Paths = std::vector<std::vector<Vector2>>;

/// What a field holds, and so how a scene file writes it.
enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Enum,          ///< An enum value, written by name.
  Vector2,
  Vector3,
  Vector4,
  Color,         ///< A Vector4 read as red, green, blue, alpha.
  Vector2Array,
  Vector3Array,
  Paths,
  Reference,     ///< Another object of the same tree (or its component).
  Asset,         ///< A loaded resource named by a string (a picture file, say).
};

/// A short lower-case name of `kind` for messages ("float", "reference").
std::string_view FieldKindName(FieldKind kind);

/// A loaded resource of an asset field, of the field's own type.
struct AssetValue {
  std::any value;  ///< The resource (a copy of the field's value type).
};

/// One value of any field kind. Int and Enum hold an int, Vector4 and Color a Vector4,
/// Reference the referenced game object (null: none), Asset the loaded resource. Values are
/// not comparable as a whole, since a resource need not be.
using FieldValue = std::variant<bool, int, float, std::string, Vector2, Vector3, Vector4, std::vector<Vector2>,
                                std::vector<Vector3>, Paths, GameObject*, AssetValue>;

/// One named value of an enum field's names table.
template <class E>
struct EnumName {
  std::string_view name;  ///< The name scene files use.
  E value;                ///< The value it stands for.
};

/// One authored field of a component type, with type-erased access.
class ComponentField {
 public:
  /// Reads the field of a component of the field's type.
  using Getter = std::function<FieldValue(const Component&)>;
  /// Writes the field; false when the value cannot be stored (see Set).
  using Setter = std::function<bool(Component&, const FieldValue&)>;

  /// A field; ComponentFieldsBuilder makes these.
  ComponentField(std::string name, FieldKind kind, const std::type_info& valueType, Getter get, Setter set,
                 std::vector<std::pair<std::string, int>> enumNames = {});

  /// The name scene files use.
  const std::string& name() const { return name_; }
  /// What the field holds.
  FieldKind kind() const { return kind_; }
  /// The C++ type of the value: for a reference the referenced component type (or GameObject),
  /// for an enum the enum type.
  const std::type_info& valueType() const { return *valueType_; }
  /// An enum field's names and values, in declaration order.
  const std::vector<std::pair<std::string, int>>& enumNames() const { return enumNames_; }

  /// The field's value in `component`.
  FieldValue Get(const Component& component) const { return get_(component); }
  /// Stores `value` (whose alternative must suit the kind) in `component`; false, leaving the
  /// field unchanged, when a referenced object lacks the component, an asset has another type or
  /// an enum value is not in the names table.
  bool Set(Component& component, const FieldValue& value) const;

  /// The enum value named `name`, in any letter case.
  std::optional<int> FindEnumValue(std::string_view name) const;
  /// The name of enum value `value`; empty when the table has none.
  std::string_view FindEnumName(int value) const;

 private:
  std::string name_;
  FieldKind kind_;
  const std::type_info* valueType_;
  Getter get_;
  Setter set_;
  std::vector<std::pair<std::string, int>> enumNames_;
};

/// The fields of one component type, in declaration order.
class ComponentFieldTable {
 public:
  /// An empty table for `componentType`.
  explicit ComponentFieldTable(const std::type_info& componentType) : componentType_(&componentType) {}

  /// The component type the fields belong to.
  const std::type_info& componentType() const { return *componentType_; }
  /// Every field, in declaration order.
  const std::vector<ComponentField>& fields() const { return fields_; }
  /// The field named exactly `name`, or null.
  const ComponentField* Find(std::string_view name) const;
  /// Adds `field`, replacing a field of the same name in its place.
  void Add(ComponentField field);

 private:
  const std::type_info* componentType_;
  std::vector<ComponentField> fields_;
};

/// The field tables of every component type that declared fields (process-wide).
class ComponentFields {
 public:
  /// The table of the type `type`, or null when it declared no fields.
  static const ComponentFieldTable* Find(const std::type_info& type);
  /// The table of a component's own (most derived) type, or null.
  static const ComponentFieldTable* Of(const Component& component) { return Find(typeid(component)); }
  /// The table of `type`, made empty when it does not exist yet.
  static ComponentFieldTable& Declare(const std::type_info& type);
};

/// A readable name of a C++ type for messages: its registered component name when it has one,
/// else its C++ name.
std::string TypeDisplayName(const std::type_info& type);

namespace detail {

/// How a field's C++ type travels as a FieldValue: Stored is the alternative, Store and Load
/// convert (Load gives nothing when the value cannot be stored).
template <class V>
struct FieldCodec {
  using Stored = V;
  static constexpr FieldKind kind = [] {
    if constexpr (std::is_same_v<V, bool>) return FieldKind::Bool;
    else if constexpr (std::is_same_v<V, int>) return FieldKind::Int;
    else if constexpr (std::is_same_v<V, float>) return FieldKind::Float;
    else if constexpr (std::is_same_v<V, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<V, Vector2>) return FieldKind::Vector2;
    else if constexpr (std::is_same_v<V, Vector3>) return FieldKind::Vector3;
    else if constexpr (std::is_same_v<V, Vector4>) return FieldKind::Vector4;
    else if constexpr (std::is_same_v<V, std::vector<Vector2>>) return FieldKind::Vector2Array;
    else if constexpr (std::is_same_v<V, std::vector<Vector3>>) return FieldKind::Vector3Array;
    else if constexpr (std::is_same_v<V, Paths>) return FieldKind::Paths;
    else static_assert(sizeof(V) == 0, "no field kind for this type: use Enum, Asset or a supported type");
  }();
  static const std::type_info& Type() { return typeid(V); }
  static const V& Store(const V& value) { return value; }
  static std::optional<V> Load(const Stored& stored) { return stored; }
};

/// A reference travels as the referenced game object.
template <class U>
struct FieldCodec<Ref<U>> {
  using Stored = GameObject*;
  static constexpr FieldKind kind = FieldKind::Reference;
  static const std::type_info& Type() { return typeid(U); }
  static GameObject* Store(const Ref<U>& ref) {
    U* target = ref.get();
    if constexpr (std::is_same_v<U, GameObject>) {
      return target;
    } else {
      return target != nullptr ? &target->gameObject() : nullptr;
    }
  }
  static std::optional<Ref<U>> Load(GameObject* object) {
    if (object == nullptr) return Ref<U>();
    if constexpr (std::is_same_v<U, GameObject>) {
      return Ref<U>(object);
    } else {
      U* component = object->GetComponent<U>();
      if (component == nullptr) return std::nullopt;
      return Ref<U>(component);
    }
  }
};

/// An enum travels as an int (the names table is checked by ComponentField::Set).
template <class E>
struct EnumCodec {
  using Stored = int;
  static const std::type_info& Type() { return typeid(E); }
  static int Store(E value) { return static_cast<int>(value); }
  static std::optional<E> Load(int stored) { return static_cast<E>(stored); }
};

/// An asset travels as an AssetValue holding the value itself.
template <class V>
struct AssetCodec {
  using Stored = AssetValue;
  static const std::type_info& Type() { return typeid(V); }
  static AssetValue Store(const V& value) { return AssetValue{std::any(value)}; }
  static std::optional<V> Load(const AssetValue& stored) {
    const V* value = std::any_cast<V>(&stored.value);
    if (value == nullptr) return std::nullopt;
    return *value;
  }
};

/// The value type of a getter for T.
template <class T, class G>
using GetterValue = std::decay_t<std::invoke_result_t<const G&, const T&>>;

}  // namespace detail

/// Declares the fields of component type T (see the top of this file).
template <class T>
class ComponentFieldsBuilder {
 public:
  /// A builder adding to `table`.
  explicit ComponentFieldsBuilder(ComponentFieldTable& table) : table_(&table) {}

  /// A public field; its kind comes from its type.
  template <class V>
    requires std::is_member_object_pointer_v<V T::*>
  ComponentFieldsBuilder& Field(std::string_view name, V T::*member) {
    return Add<detail::FieldCodec<V>>(name, detail::FieldCodec<V>::kind, Reader(member), Writer(member));
  }
  /// A field behind a getter and a setter (member functions or callables taking the component).
  template <class G, class S>
  ComponentFieldsBuilder& Field(std::string_view name, G get, S set) {
    using Codec = detail::FieldCodec<detail::GetterValue<T, G>>;
    return Add<Codec>(name, Codec::kind, std::move(get), std::move(set));
  }
  /// A public Vector4 field read as a colour.
  ComponentFieldsBuilder& Color(std::string_view name, Vector4 T::*member) {
    return Add<detail::FieldCodec<Vector4>>(name, FieldKind::Color, Reader(member), Writer(member));
  }
  /// A colour behind a getter and a setter.
  template <class G, class S>
  ComponentFieldsBuilder& Color(std::string_view name, G get, S set) {
    static_assert(std::is_same_v<detail::GetterValue<T, G>, Vector4>, "a colour field holds a Vector4");
    return Add<detail::FieldCodec<Vector4>>(name, FieldKind::Color, std::move(get), std::move(set));
  }
  /// A public enum field written by the names in `names`.
  template <class E>
    requires std::is_enum_v<E>
  ComponentFieldsBuilder& Enum(std::string_view name, E T::*member, std::type_identity_t<std::span<const EnumName<E>>> names) {
    return Add<detail::EnumCodec<E>>(name, FieldKind::Enum, Reader(member), Writer(member), NamesOf(names));
  }
  /// An enum behind a getter and a setter.
  template <class G, class S>
  ComponentFieldsBuilder& Enum(std::string_view name, G get, S set,
                               std::span<const EnumName<detail::GetterValue<T, G>>> names) {
    using E = detail::GetterValue<T, G>;
    return Add<detail::EnumCodec<E>>(name, FieldKind::Enum, std::move(get), std::move(set), NamesOf(names));
  }
  /// A public field holding a resource that the scene file names.
  template <class V>
    requires std::is_member_object_pointer_v<V T::*>
  ComponentFieldsBuilder& Asset(std::string_view name, V T::*member) {
    return Add<detail::AssetCodec<V>>(name, FieldKind::Asset, Reader(member), Writer(member));
  }
  /// A resource behind a getter and a setter.
  template <class G, class S>
  ComponentFieldsBuilder& Asset(std::string_view name, G get, S set) {
    using Codec = detail::AssetCodec<detail::GetterValue<T, G>>;
    return Add<Codec>(name, FieldKind::Asset, std::move(get), std::move(set));
  }

 private:
  template <class V>
  static auto Reader(V T::*member) {
    return [member](const T& component) -> const V& { return component.*member; };
  }
  template <class V>
  static auto Writer(V T::*member) {
    return [member](T& component, V value) { component.*member = std::move(value); };
  }
  template <class E>
  static std::vector<std::pair<std::string, int>> NamesOf(std::span<const EnumName<E>> names) {
    std::vector<std::pair<std::string, int>> table;
    for (const EnumName<E>& entry : names) table.emplace_back(entry.name, static_cast<int>(entry.value));
    return table;
  }

  template <class Codec, class G, class S>
  ComponentFieldsBuilder& Add(std::string_view name, FieldKind kind, G get, S set,
                              std::vector<std::pair<std::string, int>> enumNames = {}) {
    using Stored = typename Codec::Stored;
    static_assert(std::is_invocable_v<const G&, const T&>, "the getter must take the component");
    ComponentField::Getter getter = [get = std::move(get)](const Component& component) -> FieldValue {
      assert(dynamic_cast<const T*>(&component) != nullptr && "component of another type");
      return FieldValue(std::in_place_type<Stored>, Codec::Store(std::invoke(get, static_cast<const T&>(component))));
    };
    ComponentField::Setter setter = [set = std::move(set)](Component& component, const FieldValue& value) -> bool {
      assert(dynamic_cast<T*>(&component) != nullptr && "component of another type");
      const Stored* stored = std::get_if<Stored>(&value);
      assert(stored != nullptr && "the value does not suit the field's kind");
      if (stored == nullptr) return false;
      auto loaded = Codec::Load(*stored);
      if (!loaded) return false;
      std::invoke(set, static_cast<T&>(component), std::move(*loaded));
      return true;
    };
    table_->Add(ComponentField(std::string(name), kind, Codec::Type(), std::move(getter), std::move(setter),
                               std::move(enumNames)));
    return *this;
  }

  ComponentFieldTable* table_;
};

/// Registers T under `name` (as RegisterComponent does) and opens its field table.
template <class T>
ComponentFieldsBuilder<T> RegisterComponentFields(std::string_view name) {
  RegisterComponent<T>(name);
  return ComponentFieldsBuilder<T>(ComponentFields::Declare(typeid(T)));
}

}  // namespace fm
