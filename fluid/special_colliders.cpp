/*
 * Collects the components that want to hear of liquid contacts and forwards each collider pass to
 * them. Entries sit in a vector that fixes the order of the start and end calls, while a map from
 * collider address to vector index finds the receiver of a hit. Registration fills both, and
 * dispatch checks weak references before calling an implementer.
 */
#include "fluid/special_colliders.h"

#include <cassert>

#include "engine/core/debug.h"
#include "engine/core/object_queries.h"
#include "engine/physics2d/layer_mask.h"

namespace fm {

void SpecialColliders::InitSpecialColliders() {
  _specialColliders.clear();
  _byCollider.clear();
  SpecialCollidersAllLayersMask = 0;
  SpecialCollidersOncePerStepLayersMask = 0;
  for (Component* component : FindObjectsOfType<Component>(true)) {
    auto* special = dynamic_cast<ISpecialFluidCollider*>(component);
    if (special == nullptr) continue;
    auto* collider = component->GetComponent<Collider2D>();
    // Leaving the component out here also keeps its layer out of both masks.
    if (collider == nullptr) {
      Debug::LogError("'" + component->name() + "' hears the liquid but has no 2D collider; it is left out");
      continue;
    }
    AddSpecialCollider(collider, special);
    const std::int32_t bit = LayerMask::LayerBit(component->gameObject().layer());
    SpecialCollidersAllLayersMask |= bit;
    if (special->CheckCollisionsOnlyOncePerStep()) SpecialCollidersOncePerStepLayersMask |= bit;
  }
}

void SpecialColliders::AddSpecialCollider(Collider2D* collider, ISpecialFluidCollider* specialCollider) {
  assert(collider != nullptr && specialCollider != nullptr);
  collider->SetIsTrigger(true);
  auto* owner = dynamic_cast<Object*>(specialCollider);
  // The flag is stored because an empty reference alone cannot tell an implementer that was no
  // engine object from one since destroyed.
  Entry entry{Ref<Collider2D>(collider), specialCollider, Ref<Object>(owner), owner != nullptr};
  // The current size is the index the new entry will get from push_back. Indices stay valid
  // because entries are replaced in place and removed only by clearing everything.
  auto [found, added] = _byCollider.try_emplace(collider, _specialColliders.size());
  if (added) {
    _specialColliders.push_back(std::move(entry));
  } else {
    _specialColliders[found->second] = std::move(entry);
  }
}

bool SpecialColliders::OwnerLive(const Entry& entry) const { return !entry.hasOwner || entry.owner.get() != nullptr; }

bool SpecialColliders::IsLive(const Entry& entry) const { return entry.collider.get() != nullptr && OwnerLive(entry); }

void SpecialColliders::OnStartSpecialCollissions() {
  for (const Entry& entry : _specialColliders) {
    if (IsLive(entry)) entry.special->OnStartSpecialCollisions();
  }
}

void SpecialColliders::OnSpecialCollission(std::int32_t particleIdx, Collider2D* hit) {
  const auto found = _byCollider.find(hit);
  if (found == _byCollider.end()) return;
  const Entry& entry = _specialColliders[found->second];
  // The key may be the address of a destroyed collider that a new one now occupies. A live
  // `hit` that matches is the entry's live collider, so only the implementer is left to check.
  if (entry.collider.get() != hit || !OwnerLive(entry)) return;
  entry.special->OnCollideWithParticle(particleIdx, hit);
}

void SpecialColliders::OnEndSpecialCollissions() {
  // Liveness is tested again here, so an implementer destroyed since the start call gets no end
  // call.
  for (const Entry& entry : _specialColliders) {
    if (IsLive(entry)) entry.special->OnEndSpecialCollisions();
  }
}

}  // namespace fm
