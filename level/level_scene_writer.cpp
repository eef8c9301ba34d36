/*
 * Turns a live object tree into ordered JSON by a depth-first walk from the root. WriteLevelScene
 * writes the head of the file and hands the root to a Writer, whose Object method recurses into
 * the children and calls ComponentJson for the components. A problem met on the way throws a
 * WriteFailure, which WriteLevelScene catches, so the caller gets a failed Result with the message
 * and no partial JSON.
 */
#include "level/level_scene_writer.h"

#include <vector>

#include "engine/core/component_fields.h"
#include "engine/core/component_registry.h"
#include "level/field_json.h"
#include "level/level_layers.h"

namespace fm {

namespace {

using nlohmann::ordered_json;

// The message of a tree that cannot be written.
struct WriteFailure {
  std::string message;
};

// Holds references to the root and the namer, so both must outlive it. The root is kept apart from
// the object being walked because reference paths start from it, however deep the referring
// component sits.
class Writer {
 public:
  Writer(const GameObject& root, const AssetNamer& nameAsset) : root_(root), nameAsset_(nameAsset) {}

  // `path` serves the messages only. It begins with the root's own name, as in "tower/Crystal2",
  // while the paths that PathOf writes into the file leave the root out.
  ordered_json Object(const GameObject& object, const std::string& path) const {
    const std::string_view layer = LevelLayerName(object.layer());
    if (layer.empty()) Fail(path + ": layer " + std::to_string(object.layer()) + " has no name");
    ordered_json json;
    json["name"] = object.name();
    json["active"] = object.activeSelf();
    json["layer"] = std::string(layer);
    const Transform& transform = object.transform();
    json["position"] = Vector3ToJson(transform.localPosition());
    json["rotation"] = Vector3ToJson(transform.localEulerAngles());
    json["scale"] = Vector3ToJson(transform.localScale());
    json["components"] = ordered_json::array();
    for (int i = 0; i < object.componentCount(); ++i) {
      const Component& component = object.GetComponentAt(i);
      // The transform is one of the listed components, but its values are already written as
      // position, rotation and scale.
      if (&component == &transform) continue;
      json["components"].push_back(ComponentJson(component, path));
    }
    json["children"] = ordered_json::array();
    for (const Transform* child : transform.children()) {
      json["children"].push_back(Object(child->gameObject(), path + "/" + child->name()));
    }
    return json;
  }

 private:
  [[noreturn]] static void Fail(std::string message) { throw WriteFailure{std::move(message)}; }

  ordered_json ComponentJson(const Component& component, const std::string& path) const {
    const ComponentType* type = nullptr;
    for (const ComponentType& registered : ComponentRegistry::Instance().types()) {
      // Compares the exact dynamic type, so a class derived from a registered one does not match
      // through its base and needs a registration of its own.
      if (*registered.type == typeid(component)) type = &registered;
    }
    if (type == nullptr) Fail(path + ": " + TypeDisplayName(typeid(component)) + " has no registered name");
    ordered_json json;
    json["type"] = type->name;
    const ComponentFieldTable* table = ComponentFields::Of(component);
    // A registered type without a field table is written with its "type" key alone.
    if (table == nullptr) return json;
    for (const ComponentField& field : table->fields()) {
      const std::string where = path + ": " + type->name + "." + field.name();
      const FieldValue value = field.Get(component);
      if (field.kind() == FieldKind::Reference) {
        const GameObject* target = std::get<GameObject*>(value);
        // An unset reference still gets its key, with an explicit null, whereas an asset with an
        // empty name gets no key.
        json[field.name()] = target != nullptr ? ordered_json(PathOf(*target, where)) : ordered_json(nullptr);
      } else if (field.kind() == FieldKind::Asset) {
        const std::string name = AssetName(std::get<AssetValue>(value), field, where);
        if (!name.empty()) json[field.name()] = name;
      } else {
        json[field.name()] = FieldValueToJson(field, value);
      }
    }
    return json;
  }

  std::string AssetName(const AssetValue& asset, const ComponentField& field, const std::string& where) const {
    // Calling an empty std::function would throw an exception that WriteLevelScene does not catch.
    // The check runs only when an asset field is met, so a tree without assets can be written
    // without a namer.
    if (!nameAsset_) Fail(where + ": no asset namer was given");
    kit::Result<std::string> name = nameAsset_(asset.value, field.valueType());
    if (!name.IsOk()) Fail(where + ": " + name.Error());
    return name.Value();
  }

  // The path from the root that names `target` and nothing else.
  std::string PathOf(const GameObject& target, const std::string& where) const {
    // Must come before the climb below, which stops only at the root and would run past the top of
    // an unrelated tree.
    if (!target.transform().IsChildOf(root_.transform())) Fail(where + ": refers to an object outside the tree");
    std::string path;
    for (const Transform* node = &target.transform(); node != &root_.transform(); node = node->parent()) {
      int namesakes = 0;
      // The count includes the node itself, so 1 means the name is unique. For Ring under Crystal1
      // under the root, the path grows from "Ring" to "Crystal1/Ring"; a second Crystal1 beside
      // the first makes the count 2 and fails the write.
      for (const Transform* sibling : node->parent()->children()) namesakes += sibling->name() == node->name();
      if (namesakes > 1) Fail(where + ": the path to \"" + node->name() + "\" is ambiguous (siblings share the name)");
      path = path.empty() ? node->name() : node->name() + "/" + path;
    }
    return path;
  }

  const GameObject& root_;
  const AssetNamer& nameAsset_;
};

}  // namespace

kit::Result<ordered_json> WriteLevelScene(const GameObject& root, std::string_view name, const AssetNamer& nameAsset) {
  try {
    ordered_json file;
    // ordered_json keeps insertion order, so the order of these statements is the order of the
    // keys in the file.
    file["format"] = "fluidmaze-level";
    file["version"] = 1;
    file["name"] = std::string(name);
    file["root"] = Writer(root, nameAsset).Object(root, root.name());
    return kit::Result<ordered_json>::Success(std::move(file));
  } catch (const WriteFailure& failure) {
    return kit::Result<ordered_json>::Failure(failure.message);
  }
}

}  // namespace fm
