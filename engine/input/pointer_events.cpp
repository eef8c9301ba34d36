#include "engine/input/pointer_events.h"

#include <cassert>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/input/input.h"

namespace fm {

namespace {

struct Registration {
  std::uint64_t id = 0;
  Ref<Behaviour> owner;
  IPointerHandler* handler = nullptr;
  PointerHitTest hitTest;
  bool removed = false;
};

// The registered handlers and the one holding the pointer.
class PointerRouter {
 public:
  static PointerRouter& Get() {
    static PointerRouter router;
    return router;
  }

  std::uint64_t Add(Behaviour& owner, IPointerHandler& handler, PointerHitTest hitTest) {
    assert(hitTest);
    const std::uint64_t id = nextId_++;
    entries_.push_back(Registration{id, Ref<Behaviour>(owner), &handler, std::move(hitTest), false});
    return id;
  }

  void Remove(std::uint64_t id) {
    if (id == captured_) captured_ = 0;
    for (Registration& entry : entries_) {
      if (entry.id == id) entry.removed = true;
    }
    if (!dispatching_) Compact();
  }

  void Reset() { captured_ = 0; }

  void Dispatch() {
    dispatching_ = true;
    const Vector2 position(Input::mousePosition());
    if (Input::GetMouseButtonDown(0)) {
      Press(position);
      // Pressed and released within one frame: the handler hears both now.
      if (!Input::GetMouseButton(0)) Release(position);
    } else if (captured_ != 0) {
      if (Input::GetMouseButton(0)) {
        if (IPointerHandler* handler = Follow(position)) handler->OnPointerDrag(event_);
      } else {
        Release(position);
      }
    }
    dispatching_ = false;
    Compact();
  }

 private:
  // The handler holding the pointer, with the event moved to `position`; null (and the
  // pointer let go) once the handler's behaviour is gone or inactive.
  IPointerHandler* Follow(Vector2 position) {
    Registration* entry = Live(captured_);
    if (entry == nullptr) {
      captured_ = 0;
      return nullptr;
    }
    event_.delta = position - event_.position;
    event_.position = position;
    return entry->handler;
  }

  void Release(Vector2 position) {
    IPointerHandler* handler = Follow(position);
    captured_ = 0;
    if (handler != nullptr) handler->OnPointerUp(event_);
  }

  void Press(Vector2 position) {
    captured_ = 0;
    // Handlers registered during the press are not asked until the next one.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (Live(entries_[i].id) == nullptr || !entries_[i].hitTest(position)) continue;
      captured_ = entries_[i].id;
      event_ = PointerEventData{position, position, Vector2(0.0f)};
      entries_[i].handler->OnPointerDown(event_);
      return;
    }
  }

  // The entry `id` if its owner still lives and is active and enabled.
  Registration* Live(std::uint64_t id) {
    for (Registration& entry : entries_) {
      if (entry.id != id) continue;
      if (entry.removed) return nullptr;
      Behaviour* owner = entry.owner.get();
      return owner != nullptr && owner->isActiveAndEnabled() ? &entry : nullptr;
    }
    return nullptr;
  }

  void Compact() {
    std::erase_if(entries_, [](const Registration& entry) { return entry.removed || entry.owner.get() == nullptr; });
  }

  std::vector<Registration> entries_;
  std::uint64_t nextId_ = 1;
  std::uint64_t captured_ = 0;
  PointerEventData event_;
  bool dispatching_ = false;
};

}  // namespace

PointerRegistration::PointerRegistration(PointerRegistration&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

PointerRegistration& PointerRegistration::operator=(PointerRegistration&& other) noexcept {
  if (this != &other) {
    Remove();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void PointerRegistration::Remove() {
  if (id_ != 0) PointerRouter::Get().Remove(id_);
  id_ = 0;
}

PointerRegistration PointerEvents::Register(Behaviour& owner, IPointerHandler& handler, PointerHitTest hitTest) {
  return PointerRegistration(PointerRouter::Get().Add(owner, handler, std::move(hitTest)));
}

namespace detail {

void DispatchPointerEvents() { PointerRouter::Get().Dispatch(); }

void ResetPointerEvents() { PointerRouter::Get().Reset(); }

}  // namespace detail

}  // namespace fm
