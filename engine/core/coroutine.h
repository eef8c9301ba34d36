// Cooperative routines written as C++20 coroutines, resumed by the engine between
// frames. A routine is a function returning Coroutine; it waits with co_await:
//
//   Coroutine Flick() {
//     for (int i = 0; i < 4; ++i) {
//       Light();  co_await Seconds{0.07f};
//       Dark();   co_await Seconds{0.04f};
//     }
//     co_await NextFrame{};                   // resume in the next frame, after Update
//     co_await EndOfFrame{};                  // resume at the end of this frame
//     co_await Until{[&] { return ready; }};  // resume once the predicate holds
//     co_await Spin(1.5f);                    // run an inner routine to its end
//     co_await SceneManager::LoadSceneAsync("vatu06");
//   }
//   StartCoroutine(Flick());                  // on a Behaviour
//
// A started routine runs at once up to its first wait. When it runs an inner
// routine, the inner one starts at once and the outer one goes on in the same frame
// as the inner one ends. See coroutine_scheduler.h for when each wait resumes.
//
// Lifetimes: a routine's parameters are copied into its frame, but what a lambda
// captures stays in the lambda object. Write routines as member or free functions,
// or as capture-free lambdas taking what they need as parameters; pass references
// only to objects that outlive the routine. Exceptions must not leave a routine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace fm {

namespace detail {
struct RoutineState;
}  // namespace detail

/// Names a started routine, for StopCoroutine; the default value names none.
struct CoroutineHandle {
  std::uint64_t id = 0;
  /// True when it names a routine (which may have ended since).
  explicit operator bool() const { return id != 0; }
  friend bool operator==(CoroutineHandle, CoroutineHandle) = default;
};

/// The return type of a routine; owns the coroutine frame until the engine takes it.
class [[nodiscard]] Coroutine {
 public:
  struct promise_type;
  /// The typed coroutine handle of a routine.
  using Handle = std::coroutine_handle<promise_type>;

  /// Passes control back to the awaiting routine when a routine ends.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  /// The promise of a routine: which scheduled routine it belongs to, and who awaits it.
  struct promise_type {
    detail::RoutineState* state = nullptr;
    Handle awaiting;
    Coroutine get_return_object() noexcept { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept { std::terminate(); }
  };

  Coroutine() = default;
  Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Coroutine& operator=(Coroutine&& other) noexcept;
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine();

  /// True when the routine has run to its end (or holds nothing).
  bool done() const { return !handle_ || handle_.done(); }
  /// Gives up ownership of the frame (to the scheduler).
  Handle Release() { return std::exchange(handle_, {}); }

  /// Awaiting a routine runs it to its end before the awaiting routine goes on.
  bool await_ready() const noexcept { return done(); }
  /// Starts the inner routine in place of the awaiting one.
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Coroutine(Handle handle) : handle_(handle) {}

  Handle handle_;
};

/// Waits until the next frame's routine step (after Update).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle routine) const noexcept;
  void await_resume() const noexcept {}
};

/// Waits at least `seconds` of game time (scaled), and at least one frame.
struct Seconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle routine) const noexcept;
  void await_resume() const noexcept {}
};

/// Waits until the end of the frame, after every camera and the UI have drawn.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle routine) const noexcept;
  void await_resume() const noexcept {}
};

namespace detail {

/// Registers a wait for `condition(context)` to become true.
void WaitForCondition(Coroutine::Handle routine, bool (*condition)(const void*), const void* context) noexcept;

}  // namespace detail

/// Waits until `predicate()` is true; checked once a frame in the routine step.
/// A predicate that already holds does not wait at all.
template <class Predicate>
struct Until {
  Predicate predicate;
  bool await_ready() { return predicate(); }
  void await_suspend(Coroutine::Handle routine) noexcept { detail::WaitForCondition(routine, &Check, this); }
  void await_resume() const noexcept {}

 private:
  static bool Check(const void* self) {
    return const_cast<Until*>(static_cast<const Until*>(self))->predicate();
  }
};

template <class Predicate>
Until(Predicate) -> Until<Predicate>;

}  // namespace fm
