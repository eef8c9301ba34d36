/*
 * Creates game objects, finds them by name and passes attachment and activation changes to the
 * current engine's world. The Create overloads differ in the parent or scene they supply and meet
 * in CreateIn, which settles the scene and hands over a ready Transform with its clone function.
 * An attached component takes its name and transform from its object. Whatever reaches the world
 * needs a running engine.
 */
#include "engine/core/game_object.h"

#include <cassert>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace fm {

GameObject::GameObject(EngineKey, std::string name, std::unique_ptr<Transform> transform,
                       detail::CloneFunction clone)
    : Object(std::move(name)) {
  // The raw pointer is taken before ownership moves into components_, where the Transform becomes
  // element 0.
  transform_ = transform.get();
  transform->gameObject_ = this;
  transform->clone_ = clone;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject& GameObject::CreateIn(std::string name, Transform* parent, Scene* scene,
                                 std::unique_ptr<Transform> transform, detail::CloneFunction clone) {
  Engine& engine = Engine::Current();
  // A parent outranks the scene argument, so a child starts in its parent's scene; with neither
  // given, the scene list chooses.
  Scene& target = parent != nullptr ? parent->gameObject().scene()
                  : scene != nullptr  ? *scene
                                      : engine.scenes().creationScene();
  return engine.world().CreateGameObject(std::move(name), parent, target, std::move(transform), clone);
}

GameObject& GameObject::Create(std::string name) {
  return CreateIn(std::move(name), nullptr, nullptr, std::make_unique<Transform>(),
                  &detail::CloneComponent<Transform>);
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
  return CreateIn(std::move(name), parent, nullptr, std::make_unique<Transform>(),
                  &detail::CloneComponent<Transform>);
}

GameObject& GameObject::Create(std::string name, Scene& scene) {
  return CreateIn(std::move(name), nullptr, &scene, std::make_unique<Transform>(),
                  &detail::CloneComponent<Transform>);
}

GameObject* GameObject::Find(std::string_view name) {
  // The scan follows creation order, so the oldest match wins when names repeat. Empty slots in
  // the list are skipped.
  for (const auto& object : Engine::Current().world().objects()) {
    if (object && object->activeInHierarchy_ && object->scene_->isLoaded() && object->name() == name) {
      return object.get();
    }
  }
  return nullptr;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Stored before the world is called, which works out activeInHierarchy from this flag.
  activeSelf_ = active;
  Engine::Current().world().UpdateActivation(*this);
}

void GameObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < kLayerCount);
  layer_ = layer;
}

Component& GameObject::GetComponentAt(int index) const {
  assert(index >= 0 && index < componentCount());
  return *components_[static_cast<std::size_t>(index)];
}

Component& GameObject::Attach(std::unique_ptr<Component> component, detail::CloneFunction clone) {
  return Engine::Current().world().Attach(*this, std::move(component), clone, true);
}

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const {
  return gameObject_ != nullptr ? gameObject_->name() : Object::name();
}

void Component::SetName(std::string name) {
  if (gameObject_ != nullptr) {
    // Renaming an attached component renames its GameObject, and so changes the name its sibling
    // components report.
    gameObject_->SetName(std::move(name));
  } else {
    Object::SetName(std::move(name));
  }
}

}  // namespace fm
