// Starting tweens once the pool is warm must not touch the heap: the game starts dozens
// of them in a frame (coin flights, screen animations). This file counts every call of
// the global operator new in this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/tween/property_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_test_support.h"

namespace {
std::atomic<long> allocations{0};
}

// GCC flags free() inside a replacement operator delete as a mismatch; here it is the pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace fm {
namespace {

using testing::TweenTest;
using testing::Widget;

// One frame's worth of typical starts: a coin flight, a fade, a delayed call, a pulse.
void StartTypicalTweens(GameObject& object, Widget& widget, int& counter) {
  Transform& t = object.transform();
  Sequence::Create()
      .Append(DOScale(t, 1.8f, 0.5f))
      .Append(DOScale(t, 1.5f, 0.2f))
      .Append(DOAnchorPos(widget, Vector2(10.0f, 20.0f), 0.7f).SetEase(Ease::InExpo))
      .OnComplete([&counter, &object] {
        ++counter;
        (void)object;
      });
  DOFade(widget, 0.0f, 0.5f).SetDelay(0.1f);
  DORotate(t, Vector3(0.0f, 0.0f, 90.0f), 1.0f).SetEase(Ease::InPower).OnComplete([&counter] { ++counter; });
  Tween::DelayedCall(0.2f, [&counter] { ++counter; }).SetTarget(object);
  Tween::Float(0.0f, 1.0f, 0.3f, [&widget](float v) { widget.SetFillAmount(v); });
}

TEST_F(TweenTest, StartingAndPlayingTweensAllocatesNothingOnceWarm) {
  Widget& widget = object.AddComponent<Widget>();
  int counter = 0;
  for (int i = 0; i < 50; ++i) StartTypicalTweens(object, widget, counter);
  engine.RunFrames(100);  // warm-up: every record has been used and freed once

  const long before = allocations.load();
  void* volatile probe = ::operator new(16);  // the counter itself must be live
  ::operator delete(probe);
  ASSERT_EQ(allocations.load() - before, 1);
  for (int i = 0; i < 50; ++i) StartTypicalTweens(object, widget, counter);
  engine.RunFrames(100);
  EXPECT_EQ(allocations.load() - before, 1);
  EXPECT_EQ(counter, 2 * 50 * 3);
}

}  // namespace
}  // namespace fm
