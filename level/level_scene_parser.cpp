// The checks of a level scene file, in file order: the top-level keys, then each object (its keys,
// layer and placement), its components (registered type, known fields, values of the field's
// kind, assets loaded) and its children; last, every reference path is looked up in the finished
// tree. The first problem ends the parse: it is thrown as a Refusal inside this file and caught in
// ParseLevelScene, the one way out, as are the JSON parser's own syntax errors.
#include "level/level_scene_parser.h"

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "level/field_json.h"
#include "level/level_layers.h"
#include "level/level_names.h"

namespace fm {

namespace {

using nlohmann::json;

// Compared exactly, including case, unlike the level's name.
constexpr std::string_view kFormat = "fluidmaze-level";
// The refusal for other versions spells out "version 1" in its text, so that text belongs with
// this number.
constexpr int kVersion = 1;

// Every key the parser reads must be listed in these two tables, or CheckKeys refuses files that
// use it.
constexpr std::array<std::string_view, 4> kTopLevelKeys = {"format", "version", "name", "root"};
constexpr std::array<std::string_view, 8> kObjectKeys = {"name",     "active", "layer",      "position",
                                                         "rotation", "scale",  "components", "children"};

// The message of a refused file.
struct Refusal {
  // The finished text, file name included; ParseLevelScene passes it on unchanged.
  std::string message;
};

// "a: b" without an empty side.
std::string Join(std::string_view where, std::string_view what) {
  // Lets callers leave out a part without a stray ": ". Joining "" and "name" gives "name";
  // joining "mini.json" to that gives "mini.json: name".
  if (where.empty()) return std::string(what);
  if (what.empty()) return std::string(where);
  return std::string(where) + ": " + std::string(what);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Parses one text and is then used up, because the object counter is not reset. Its methods return
// only good values: any problem leaves through Refuse as an exception, so callers check nothing.
class Parser {
 public:
  Parser(const std::filesystem::path& file, const AssetResolver& resolveAsset)
      : file_(file), source_(file.string()), resolveAsset_(resolveAsset) {}

  // Runs from the outside in: syntax, top-level keys, format, version and name, then the object
  // tree, and references at the end. Format and version come before the tree so that a file of
  // another kind is refused for that reason and not for some detail inside.
  LevelSceneDescription Parse(std::string_view text) {
    json document;
    try {
      document = json::parse(text);
    } catch (const json::parse_error& error) {
      Refuse("", "", SyntaxProblem(error));
    }
    if (!document.is_object()) Refuse("", "", "expected a JSON object at the top level");
    // Comes before the required keys, so a misspelt key is reported as unknown rather than as a
    // missing field.
    CheckKeys(document, kTopLevelKeys, "");

    const json& format = Required(document, "format", "");
    if (!format.is_string() || format.get<std::string>() != kFormat) Refuse("", "format", "expected " + Quoted(kFormat));
    const json& version = Required(document, "version", "");
    if (!version.is_number_integer()) Refuse("", "version", "expected an integer");
    // Read as 64 bits so that a large number is not cut down to a valid one: 4294967297 would
    // become 1 in 32 bits.
    if (version.get<std::int64_t>() != kVersion) {
      Refuse("", "version", "version " + version.dump() + " is not known (this game reads version 1)");
    }
    const json& name = Required(document, "name", "");
    if (!name.is_string()) Refuse("", "name", "expected a string");
    const std::string stem = file_.stem().string();
    // The comparison ignores case, and scene.name below keeps the spelling in the file.
    if (!NamesEqual(name.get<std::string>(), stem)) {
      Refuse("", "name", Quoted(name.get<std::string>()) + " does not match the file name " + Quoted(stem));
    }

    LevelSceneDescription scene;
    scene.source = source_;
    scene.name = name.get<std::string>();
    // The root is depth 1 and has no parent path; "root" stands in for its name in messages until
    // the name is read.
    scene.root = ParseObject(Required(document, "root", ""), "", "root", 1);
    // After the tree is parsed, the next free index equals the number of objects. The builder
    // sizes its table by it.
    scene.objectCount = nextIndex_;
    ResolveReferences(scene.root, scene.root);
    return scene;
  }

 private:
  // Being noreturn, it lets callers use a value right after the check. For "mini/Child", "active"
  // and a problem the message reads "mini.json: mini/Child: active: expected true or false"; empty
  // parts drop out.
  [[noreturn]] void Refuse(std::string_view where, std::string_view what, std::string_view problem) const {
    throw Refusal{Join(Join(source_, Join(where, what)), problem)};
  }

  // The JSON parser's message (which names the line and column) without its error code.
  static std::string SyntaxProblem(const json::parse_error& error) {
    const std::string message = error.what();
    // The library's text starts with a bracketed code, so everything up to the first "] " is cut.
    // Without that mark the whole text is kept.
    const std::size_t start = message.find("] ");
    return "not valid JSON: " + (start == std::string::npos ? message : message.substr(start + 2));
  }

  // Matches keys exactly, case included. N is taken from the table passed in, so one function
  // serves both tables.
  template <std::size_t N>
  void CheckKeys(const json& object, const std::array<std::string_view, N>& allowed, std::string_view where) const {
    for (const auto& [key, value] : object.items()) {
      bool known = false;
      for (std::string_view name : allowed) known = known || key == name;
      if (!known) Refuse(where, "", "unknown key " + Quoted(key));
    }
  }

  // The result refers into `object` and lives as long as the document. A key that is present with
  // null counts as found; the caller's type check deals with it.
  const json& Required(const json& object, std::string_view key, std::string_view where) const {
    const auto it = object.find(key);
    if (it == object.end()) Refuse(where, "", "missing required field " + Quoted(key));
    return *it;
  }

  ObjectDescription ParseObject(const json& value, const std::string& parentPath, const std::string& place,
                                int depth) {
    // Names the object by its position, such as "mini/children[0]", until its own name is known to
    // be good.
    const std::string unnamed = parentPath.empty() ? place : parentPath + "/" + place;
    if (!value.is_object()) Refuse(unnamed, "", "expected an object");
    // Checked before going deeper, which bounds the recursion here and in the later walks over the
    // finished tree.
    if (depth > kMaxLevelObjectDepth) {
      Refuse(unnamed, "", "objects nested deeper than " + std::to_string(kMaxLevelObjectDepth) + " levels");
    }
    const json& name = Required(value, "name", unnamed);
    if (!name.is_string()) Refuse(unnamed, "name", "expected a string");
    // The code takes an empty parent path to mean the root, which holds only if no name is empty.
    if (name.get<std::string>().empty()) Refuse(unnamed, "name", "must not be empty");
    if (name.get<std::string>().find('/') != std::string::npos) {
      Refuse(unnamed, "name", "must not hold '/', which separates the names of a path");
    }

    ObjectDescription object;
    object.name = name.get<std::string>();
    object.path = parentPath.empty() ? object.name : parentPath + "/" + object.name;
    // Taken before the children are parsed, which gives the pre-order numbering: in a root with
    // children Child and Ring, the root is 0, Child 1 and Ring 2.
    object.index = nextIndex_++;
    const std::string& where = object.path;
    // Waits until the name is read, so that an unknown key is reported with the object's path.
    CheckKeys(value, kObjectKeys, where);

    if (const auto it = value.find("active"); it != value.end()) {
      if (!it->is_boolean()) Refuse(where, "active", "expected true or false");
      object.active = it->get<bool>();
    }
    if (const auto it = value.find("layer"); it != value.end()) {
      if (!it->is_string()) Refuse(where, "layer", "expected a layer name");
      const std::optional<int> layer = LevelLayerFromName(it->get<std::string>());
      if (!layer) {
        // dump() supplies the quotes and escapes, so Quoted is not needed.
        Refuse(where, "layer", "unknown layer " + it->dump() + " (known: " + std::string(LevelLayerNames()) + ")");
      }
      object.layer = *layer;
    }
    // Passing the current value as the fallback keeps the defaults of ObjectDescription: zero for
    // position and rotation, one for scale.
    object.position = ReadVector3(value, "position", where, object.position);
    object.rotation = ReadVector3(value, "rotation", where, object.rotation);
    object.scale = ReadVector3(value, "scale", where, object.scale);

    if (const auto it = value.find("components"); it != value.end()) {
      if (!it->is_array()) Refuse(where, "components", "expected an array of components");
      for (std::size_t i = 0; i < it->size(); ++i) object.components.push_back(ParseComponent((*it)[i], where, i));
    }
    if (const auto it = value.find("children"); it != value.end()) {
      if (!it->is_array()) Refuse(where, "children", "expected an array of objects");
      for (std::size_t i = 0; i < it->size(); ++i) {
        object.children.push_back(ParseObject((*it)[i], where, "children[" + std::to_string(i) + "]", depth + 1));
      }
    }
    return object;
  }

  Vector3 ReadVector3(const json& object, std::string_view key, std::string_view where, Vector3 fallback) const {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    kit::Result<Vector3> vector = Vector3FromJson(*it);
    if (!vector.IsOk()) Refuse(where, key, vector.Error());
    return vector.Value();
  }

  // Problems are placed by "components[i]" until the type is known and by the type's registered
  // name afterwards.
  ComponentDescription ParseComponent(const json& value, const std::string& objectPath, std::size_t index) {
    const std::string place = "components[" + std::to_string(index) + "]";
    if (!value.is_object()) Refuse(objectPath, place, "expected an object with a \"type\"");
    const json& typeName = Required(value, "type", Join(objectPath, place));
    if (!typeName.is_string()) Refuse(objectPath, place, "type: expected a component type name");
    ComponentDescription component;
    component.type = ComponentRegistry::Instance().Find(typeName.get<std::string>());
    if (component.type == nullptr) Refuse(objectPath, place, "unknown component type " + typeName.dump());

    // May be null for a type that has no field table; any key besides "type" is then refused as
    // unknown.
    const ComponentFieldTable* table = ComponentFields::Find(*component.type->type);
    // Plain json iterates its keys in sorted order, so the fields are checked, and later set, in
    // that order.
    for (const auto& [key, fieldValue] : value.items()) {
      if (key == "type") continue;
      const ComponentField* field = table != nullptr ? table->Find(key) : nullptr;
      if (field == nullptr) Refuse(objectPath, component.type->name, UnknownFieldProblem(table, key));
      component.fields.push_back(ParseField(*field, fieldValue, Join(objectPath, component.type->name + "." + key)));
    }
    return component;
  }

  static std::string UnknownFieldProblem(const ComponentFieldTable* table, const std::string& key) {
    std::string problem = "unknown field " + Quoted(key);
    if (table == nullptr || table->fields().empty()) return problem + " (this component has no fields)";
    for (const ComponentField& field : table->fields()) {
      // Fields are looked up by exact name. One that differs only in case is offered as a hint and
      // still refused.
      if (NamesEqual(field.name(), key)) return problem + " (did you mean " + Quoted(field.name()) + "?)";
    }
    return problem;
  }

  FieldSetting ParseField(const ComponentField& field, const json& value, const std::string& where) const {
    FieldSetting setting;
    setting.field = &field;
    switch (field.kind()) {
      case FieldKind::Reference:
        if (value.is_null()) {
          // The target stays at -1, so ResolveReferences skips it and the builder stores the null
          // like a plain value.
          setting.value = static_cast<GameObject*>(nullptr);
        } else if (value.is_string()) {
          setting.referencePath = value.get<std::string>();
          // Any value from 0 up marks a path that needs looking up; ResolveReferences replaces it.
          // An empty path is valid and ends at index 0, the root.
          setting.referenceTarget = 0;  // looked up once the tree is complete
        } else {
          Refuse(where, "", "expected the path of an object from the root, or null");
        }
        return setting;
      case FieldKind::Asset:
        if (!value.is_string()) Refuse(where, "", "expected an asset name");
        // Loads during the parse, so a missing asset refuses the file before any game object is
        // made.
        setting.value = LoadAsset(field, value.get<std::string>(), where);
        return setting;
      default: {
        kit::Result<FieldValue> parsed = FieldValueFromJson(field, value);
        if (!parsed.IsOk()) Refuse(where, "", parsed.Error());
        setting.value = std::move(parsed).Value();
        return setting;
      }
    }
  }

  AssetValue LoadAsset(const ComponentField& field, const std::string& name, const std::string& where) const {
    if (!resolveAsset_) Refuse(where, "", "cannot load " + Quoted(name) + ": no asset loader was given");
    // The request refers to this local folder and to `name`, so a loader must copy what it wants
    // to keep after the call.
    const std::filesystem::path folder = file_.parent_path();
    kit::Result<std::any> asset = resolveAsset_(AssetRequest{name, field.valueType(), folder});
    if (!asset.IsOk()) Refuse(where, "", "cannot load " + Quoted(name) + ": " + asset.Error());
    // The types must be identical; a value of a derived or convertible type is refused as well.
    if (asset.Value().type() != field.valueType()) {
      Refuse(where, "", "the asset loader gave a " + TypeDisplayName(asset.Value().type()) + " for " + Quoted(name) +
                            ", the field holds a " + TypeDisplayName(field.valueType()));
    }
    return AssetValue{std::move(asset).Value()};
  }

  // Walks the whole tree and changes only the targets, while `root` gives a read-only view of the
  // same tree for the lookups.
  void ResolveReferences(ObjectDescription& object, const ObjectDescription& root) const {
    for (ComponentDescription& component : object.components) {
      for (FieldSetting& setting : component.fields) {
        if (setting.referenceTarget < 0) continue;
        const std::string where = Join(object.path, component.type->name + "." + setting.field->name());
        setting.referenceTarget = FindByPath(root, setting.referencePath, where).index;
      }
    }
    for (ObjectDescription& child : object.children) ResolveReferences(child, root);
  }

  // The object at `path` from the root ("" is the root); each name must name exactly one child.
  const ObjectDescription& FindByPath(const ObjectDescription& root, std::string_view path,
                                      std::string_view where) const {
    // Goes down one name per pass. For "Mover/Arm" the first pass finds Mover among the root's
    // children and leaves "Arm", the second finds Arm and leaves nothing, which ends the loop.
    const ObjectDescription* node = &root;
    std::string_view rest = path;
    while (!rest.empty()) {
      const std::size_t slash = rest.find('/');
      // Without a slash the position is npos, and substr then gives all that is left.
      const std::string_view name = rest.substr(0, slash);
      const ObjectDescription* next = nullptr;
      int matches = 0;
      for (const ObjectDescription& child : node->children) {
        if (child.name != name) continue;
        // Keeps the first match and goes on counting, because the message below states how many
        // there are.
        next = next != nullptr ? next : &child;
        ++matches;
      }
      if (next == nullptr) Refuse(where, "", "no object at " + Quoted(path));
      // Applies to every step of the path, so two parents of the same name make a path ambiguous
      // even if only one has the wanted child.
      if (matches > 1) {
        Refuse(where, "", Quoted(path) + " is ambiguous: " + std::to_string(matches) + " objects under " +
                              Quoted(node->path) + " are named " + Quoted(name));
      }
      node = next;
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
      // "Ring/" leaves nothing after its slash and would otherwise pass as "Ring". A leading slash
      // fails earlier, as it asks for a child with an empty name.
      if (slash != std::string_view::npos && rest.empty()) Refuse(where, "", "no object at " + Quoted(path));
    }
    return *node;
  }

  // Refers to the caller's path, as resolveAsset_ does to the caller's loader; both must outlive
  // the parser.
  const std::filesystem::path& file_;
  std::string source_;
  const AssetResolver& resolveAsset_;
  // The index the next object gets.
  int nextIndex_ = 0;
};

}  // namespace

kit::Result<LevelSceneDescription> ParseLevelScene(std::string_view text, const std::filesystem::path& file,
                                                   const AssetResolver& resolveAsset) {
  // Turns only a Refusal into a failed result; any other exception, such as one thrown by the
  // asset loader, passes through to the caller.
  try {
    return kit::Result<LevelSceneDescription>::Success(Parser(file, resolveAsset).Parse(text));
  } catch (const Refusal& refusal) {
    return kit::Result<LevelSceneDescription>::Failure(refusal.message);
  }
}

}  // namespace fm
