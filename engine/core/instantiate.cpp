/*
 * Deep-copies an object tree in two passes. The first walks the source from parent to children,
 * clones each component, and records both the source-to-copy pairs and every Ref the copy
 * constructors make. The second turns those Refs from source objects to their copies, which has to
 * wait until the whole tree is in the map. Naming, root placement and activation follow, so hooks
 * run on a finished tree.
 */
#include "engine/core/instantiate.h"

#include <unordered_map>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace fm {

namespace {

// Source object -> its copy, for every object and component of the copied tree.
using CopyMap = std::unordered_map<const Object*, Object*>;

// Copies one component, noting every Ref its copy constructor makes.
std::unique_ptr<Component> CopyNoting(detail::CloneFunction clone, const Component& source,
                                      detail::RefCapture& capture) {
  // The capture is active for this one clone call only, so Refs copied elsewhere are not noted.
  // The assert trips if a copy constructor starts another noted copy.
  detail::RefCapture*& active = detail::ActiveRefCapture();
  assert(active == nullptr);
  active = &capture;
  std::unique_ptr<Component> copy = clone(source);
  active = nullptr;
  return copy;
}

class TreeCopier {
 public:
  explicit TreeCopier(World& world) : world_(world) {}

  GameObject& Copy(const GameObject& source, Transform* parent, Scene& scene) {
    const Transform& sourceTransform = source.transform();
    const detail::CloneFunction transformClone = CloneOf(sourceTransform);
    std::unique_ptr<Component> transform = CopyNoting(transformClone, sourceTransform, capture_);
    // The clone function returns a Component, but it was given a Transform, so the downcast holds.
    // Ownership passes to the world.
    GameObject& copy = world_.CreateGameObject(source.name(), parent, scene,
                                               std::unique_ptr<Transform>(static_cast<Transform*>(transform.release())),
                                               transformClone);
    copy.SetLayer(source.layer());
    // Only the flag is set here; activation waits for UpdateActivation at the end of
    // InstantiateTree.
    SetActiveSelf(copy, source.activeSelf());
    map_[&source] = &copy;
    map_[&sourceTransform] = &copy.transform();

    // Starts at 1 because the transform was already copied above.
    for (int i = 1; i < source.componentCount(); ++i) {
      const Component& component = source.GetComponentAt(i);
      const detail::CloneFunction clone = CloneOf(component);
      std::unique_ptr<Component> duplicate = clone != nullptr ? CopyNoting(clone, component, capture_) : nullptr;
      // Covers both a type without a clone function and a clone that returned null. The component
      // gets no map entry, so Refs to it keep the source as target.
      if (duplicate == nullptr) {
        Debug::LogError("Instantiate: a component of '" + source.name() + "' cannot be copied and is left out");
        continue;
      }
      map_[&component] = &world_.Attach(copy, std::move(duplicate), clone, false);
    }
    for (const Transform* child : sourceTransform.children()) Copy(child->gameObject(), &copy.transform(), scene);
    return copy;
  }

  // Points every noted Ref that targets the source tree at the matching copy.
  void RemapReferences() {
    // A target missing from the map lies outside the tree and is kept.
    for (RefBase* ref : capture_.refs) {
      auto it = map_.find(ref->target());
      if (it != map_.end()) ref->Retarget(it->second);
    }
    capture_.refs.clear();
  }

  Object* CopyOf(const Object* source) const {
    auto it = map_.find(source);
    return it != map_.end() ? it->second : nullptr;
  }

 private:
  static detail::CloneFunction CloneOf(const Component& component) { return World::CloneFunctionOf(component); }
  static void SetActiveSelf(GameObject& object, bool active) { World::SetActiveSelfQuietly(object, active); }

  World& world_;
  CopyMap map_;
  detail::RefCapture capture_;
};

}  // namespace

namespace detail {

GameObject& InstantiateTree(const GameObject& original, Transform* parent, const Component* find,
                            Component** found) {
  Engine& engine = Engine::Current();
  Scene& scene = parent != nullptr ? parent->gameObject().scene() : engine.scenes().creationScene();
  TreeCopier copier(engine.world());
  GameObject& copy = copier.Copy(original, parent, scene);
  copier.RemapReferences();
  // The cloned transform holds local values, which without a parent would be read as world values.
  // A source at local x 1 under a parent at x 5 belongs at 6.
  if (parent == nullptr) {
    copy.transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
  }
  copy.SetName(original.name() + "(Clone)");
  // Stays null when the component was left out of the copy.
  if (find != nullptr && found != nullptr) *found = static_cast<Component*>(copier.CopyOf(find));
  engine.world().UpdateActivation(copy);
  return copy;
}

}  // namespace detail

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  return detail::InstantiateTree(original, parent, nullptr, nullptr);
}

GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  GameObject& copy = detail::InstantiateTree(original, parent, nullptr, nullptr);
  copy.transform().SetPositionAndRotation(position, rotation);
  return copy;
}

}  // namespace fm
