/*
 * Handles built by copy or move add their own address to the active capture, if there is one, and
 * the destructor takes it off again, so the list holds only live handles. Assignment and
 * construction from a pointer are not noted.
 */
#include "engine/core/ref.h"

#include <algorithm>

namespace fm {

namespace detail {

RefCapture*& ActiveRefCapture() {
  static RefCapture* capture = nullptr;
  return capture;
}

}  // namespace detail

namespace {

void NoteCopy(RefBase* ref) {
  if (detail::RefCapture* capture = detail::ActiveRefCapture()) capture->refs.push_back(ref);
}

}  // namespace

RefBase::RefBase(const RefBase& other) : slot_(other.slot_), generation_(other.generation_) {
  NoteCopy(this);
}

RefBase::RefBase(RefBase&& other) noexcept : slot_(other.slot_), generation_(other.generation_) {
  NoteCopy(this);
}

RefBase::~RefBase() {
  // A temporary made and dropped inside a copy constructor must not stay on the list.
  if (detail::RefCapture* capture = detail::ActiveRefCapture()) {
    auto& refs = capture->refs;
    // Searching from the back finds a short-lived temporary quickly, as it was added last.
    auto it = std::find(refs.rbegin(), refs.rend(), this);
    // A reverse iterator's base() lies one element further on, hence the std::next before
    // converting.
    if (it != refs.rend()) refs.erase(std::next(it).base());
  }
}

void RefBase::Retarget(const Object* object) {
  if (object == nullptr) {
    slot_ = 0;
    generation_ = 0;
    return;
  }
  slot_ = object->slot_;
  generation_ = object->generation_;
}

}  // namespace fm
