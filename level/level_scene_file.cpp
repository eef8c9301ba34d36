/*
 * Turns a level file into live objects in two stages: the text is parsed into a checked
 * description, then a builder walks that description to make the tree. The builder first creates
 * the objects with their components and plain values, then sets references through a table of
 * objects by index. A problem travels back as text, empty meaning success, and makes the builder
 * destroy the root. A separate function maps asset names to paths in the level folder.
 */
#include "level/level_scene_file.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "level/level_scene_parser.h"

namespace fm {

namespace {

// A component whose reference fields wait for the whole tree.
struct PendingReferences {
  // Pointers into the created tree and into the description, none of them owned, so the
  // description must stay in place while the builder works.
  Component* component;
  const ComponentDescription* description;
  const ObjectDescription* owner;
};

// Builds the objects of a checked description; references are set once every object exists.
class Builder {
 public:
  // `scene` must outlive the builder. The table starts with one null slot per object, so every
  // index must be below objectCount.
  explicit Builder(const LevelSceneDescription& scene) : scene_(scene), objects_(scene.objectCount) {}

  kit::Result<GameObject*> Build(Scene& target) {
    const ObjectDescription& rootDescription = scene_.root;
    GameObject& root = GameObject::Create(rootDescription.name, target);
    root.SetActive(false);  // no hooks until every field and reference is in place
    std::string problem = Fill(rootDescription, root);
    // Waits for the whole of Fill, since a component may refer to an object later in the walk,
    // such as its own child.
    if (problem.empty()) problem = SetReferences();
    if (!problem.empty()) {
      DestroyImmediate(&root);
      return kit::Result<GameObject*>::Failure(scene_.source + ": " + problem);
    }
    root.SetActive(rootDescription.active);
    return kit::Result<GameObject*>::Success(&root);
  }

 private:
  // Placement, layer, components and plain fields of `object`, then its children; the problem if a
  // value cannot be stored.
  std::string Fill(const ObjectDescription& description, GameObject& object) {
    // Must come first: the next line tells the root from the others by slot 0, and leaves the root
    // inactive for Build to switch.
    objects_[static_cast<std::size_t>(description.index)] = &object;
    if (&object != objects_.front()) object.SetActive(description.active);
    object.SetLayer(description.layer);
    Transform& transform = object.transform();
    transform.SetLocalPosition(description.position);
    transform.SetLocalEulerAngles(description.rotation);
    transform.SetLocalScale(description.scale);

    for (const ComponentDescription& componentDescription : description.components) {
      Component& component = componentDescription.type->create(object);
      bool hasReferences = false;
      for (const FieldSetting& setting : componentDescription.fields) {
        // Target 0 is the root and counts as a reference. A null reference keeps -1 and is set
        // here like a plain value.
        if (setting.referenceTarget >= 0) {
          hasReferences = true;
        } else if (!setting.field->Set(component, setting.value)) {
          return Place(description, componentDescription, setting) + ": the value cannot be stored";
        }
      }
      // One entry per component, however many references it has; SetReferences goes through its
      // fields again.
      if (hasReferences) pending_.push_back({&component, &componentDescription, &description});
    }
    for (const ObjectDescription& child : description.children) {
      std::string problem = Fill(child, GameObject::Create(child.name, &object.transform()));
      if (!problem.empty()) return problem;
    }
    return {};
  }

  std::string SetReferences() {
    for (const PendingReferences& pending : pending_) {
      for (const FieldSetting& setting : pending.description->fields) {
        if (setting.referenceTarget < 0) continue;
        GameObject* target = objects_[static_cast<std::size_t>(setting.referenceTarget)];
        // Set is handed the object even where the field holds a component; false is reported as
        // that component missing on the target.
        if (!setting.field->Set(*pending.component, target)) {
          return Place(*pending.owner, *pending.description, setting) + ": \"" + setting.referencePath +
                 "\" has no " + TypeDisplayName(setting.field->valueType()) + " component";
        }
      }
    }
    return {};
  }

  static std::string Place(const ObjectDescription& object, const ComponentDescription& component,
                           const FieldSetting& setting) {
    return object.path + ": " + component.type->name + "." + setting.field->name();
  }

  const LevelSceneDescription& scene_;
  std::vector<GameObject*> objects_;  // by object index
  std::vector<PendingReferences> pending_;
};

}  // namespace

kit::Result<GameObject*> ReadLevelSceneFile(const std::filesystem::path& file, Scene& scene,
                                            const AssetResolver& resolveAsset) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return kit::Result<GameObject*>::Failure(file.string() + ": cannot be opened");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return kit::Result<GameObject*>::Failure(file.string() + ": cannot be read");
  return ReadLevelSceneText(text, file, scene, resolveAsset);
}

kit::Result<GameObject*> ReadLevelSceneText(std::string_view text, const std::filesystem::path& file, Scene& scene,
                                            const AssetResolver& resolveAsset) {
  kit::Result<LevelSceneDescription> description = ParseLevelScene(text, file, resolveAsset);
  if (!description.IsOk()) return kit::Result<GameObject*>::Failure(description.Error());
  return Builder(description.Value()).Build(scene);
}

kit::Result<std::filesystem::path> LevelAssetPath(const std::filesystem::path& folder, std::string_view name) {
  // Works on the text alone, without the disk. "pictures/../vatu06.png" becomes "vatu06.png" and
  // passes; "pictures/../../a.png" becomes "../a.png" and is refused. Looking at the first part is
  // enough, because a normalised relative path keeps any ".." that is left at its front.
  const std::filesystem::path relative = std::filesystem::path(name).lexically_normal();
  const bool climbsOut = !relative.empty() && *relative.begin() == "..";
  if (name.empty() || relative.is_absolute() || relative.has_root_name() || climbsOut) {
    return kit::Result<std::filesystem::path>::Failure("\"" + std::string(name) +
                                                       "\" is not a file name inside the level folder");
  }
  return kit::Result<std::filesystem::path>::Success(folder / relative);
}

}  // namespace fm
