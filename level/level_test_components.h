// Tests only: small components with one field of every kind, registered under test names, and
// the asset loader and namer the reader tests use (a "picture" is just its file name).
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_fields.h"
#include "level/level_scene_file.h"
#include "level/level_scene_writer.h"

namespace fm::testing {

/// A picture asset: the name it was loaded by.
struct TestPicture {
  std::string file;
};

/// How a TestSprite shines.
enum class TestLook { Plain, Glow, Pulse };

/// A target of references.
class TestRing : public Behaviour {};

/// References, an int and a float; notes what it saw when it woke up.
class TestCrystal : public Behaviour {
 public:
  int toCollectCount = 1;
  float moveSpeed = 0.0f;
  Ref<TestRing> collectProgress;
  Ref<GameObject> anchor;

  int countAtAwake = -1;     ///< toCollectCount when Awake ran.
  bool ringAtAwake = false;  ///< Whether collectProgress was set when Awake ran.

 protected:
  void Awake() override {
    countAtAwake = toCollectCount;
    ringAtAwake = collectProgress != nullptr;
  }
};

/// An asset, a colour, an enum, an int, and the enabled flag behind its accessors.
class TestSprite : public Behaviour {
 public:
  TestPicture sprite;
  Vector4 color{1.0f};
  int sortingOrder = 0;
  TestLook look = TestLook::Plain;
};

/// Paths, a bool and a Vector2.
class TestCollider : public Behaviour {
 public:
  Paths paths;
  bool isTrigger = false;
  Vector2 offset{0.0f};
};

/// Point lists, a string, a Vector4 and a float behind a getter and a setter.
class TestMove : public Behaviour {
 public:
  std::vector<Vector3> points;
  std::vector<Vector3> orients;
  std::vector<Vector2> outline;
  std::string label;
  Vector4 weights{0.0f};
  float accuracy() const { return accuracy_; }
  void SetAccuracy(float accuracy) { accuracy_ = accuracy; }

 private:
  float accuracy_ = 0.1f;
};

/// Registers the test components (again is harmless).
inline void RegisterTestComponents() {
  static constexpr EnumName<TestLook> kLooks[] = {
      {"Plain", TestLook::Plain}, {"Glow", TestLook::Glow}, {"Pulse", TestLook::Pulse}};
  RegisterComponentFields<TestRing>("TestRing");
  RegisterComponentFields<TestCrystal>("TestCrystal")
      .Field("toCollectCount", &TestCrystal::toCollectCount)
      .Field("moveSpeed", &TestCrystal::moveSpeed)
      .Field("collectProgress", &TestCrystal::collectProgress)
      .Field("anchor", &TestCrystal::anchor);
  RegisterComponentFields<TestSprite>("TestSprite")
      .Asset("sprite", &TestSprite::sprite)
      .Color("color", &TestSprite::color)
      .Field("sortingOrder", &TestSprite::sortingOrder)
      .Enum("look", &TestSprite::look, kLooks)
      .Field("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
  RegisterComponentFields<TestCollider>("TestCollider")
      .Field("paths", &TestCollider::paths)
      .Field("isTrigger", &TestCollider::isTrigger)
      .Field("offset", &TestCollider::offset);
  RegisterComponentFields<TestMove>("TestMove")
      .Field("points", &TestMove::points)
      .Field("orients", &TestMove::orients)
      .Field("outline", &TestMove::outline)
      .Field("label", &TestMove::label)
      .Field("weights", &TestMove::weights)
      .Field("accuracy", &TestMove::accuracy, &TestMove::SetAccuracy);
}

/// Loads a TestPicture by its name; "missing.png" is not there.
inline kit::Result<std::any> LoadTestPicture(const AssetRequest& request) {
  if (request.name == "missing.png") return kit::Result<std::any>::Failure("file not found");
  return kit::Result<std::any>::Success(TestPicture{std::string(request.name)});
}

/// Names a TestPicture by the name it was loaded by.
inline kit::Result<std::string> NameTestPicture(const std::any& asset, const std::type_info&) {
  return kit::Result<std::string>::Success(std::any_cast<const TestPicture&>(asset).file);
}

}  // namespace fm::testing
