// Component fields: every kind reads back what was stored, references find the component they
// need on the target object, enum names ignore case, and values that cannot be stored leave the
// field as it was.
#include "engine/core/component_fields.h"

#include <gtest/gtest.h>

#include "engine/core/core_test_support.h"

namespace fm {
namespace {

// The gap between 1 and 5 shows that a field carries the enum's value rather than its index in the
// table, and leaves 3 as an int that no name covers.
enum class Mode { Still = 0, Spin = 1, Orbit = 5 };
constexpr EnumName<Mode> kModeNames[] = {{"Still", Mode::Still}, {"Spin", Mode::Spin}, {"Orbit", Mode::Orbit}};

// No FieldCodec kind exists for this type, so it can only be declared through Asset, which needs
// no more than a copyable type.
struct Picture {
  std::string file;
};

// The component that the Ref<Ring> field looks for on a referenced object.
class Ring : public Behaviour {};

// One field of every kind, public or behind accessors.
class Gadget : public Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  std::string label;
  Mode mode = Mode::Still;
  Vector2 offset{};
  Vector3 axis{};
  Vector4 weights{};
  Vector4 tint{1, 1, 1, 1};
  std::vector<Vector2> outline;
  std::vector<Vector3> points;
  Paths paths;
  Ref<Ring> ring;
  Ref<GameObject> anchor;
  Picture picture;

  float radius() const { return radius_; }
  // Clamping makes the setter visible: storing -4 gives 0, which a direct write to the member
  // would not.
  void SetRadius(float radius) { radius_ = radius < 0 ? 0 : radius; }
  Mode secondMode() const { return secondMode_; }
  void SetSecondMode(Mode mode) { secondMode_ = mode; }

 private:
  float radius_ = 1.0f;
  Mode secondMode_ = Mode::Still;
};

// The order of these calls is the table's order: flag has index 0, count index 1, and there are 17
// fields in all. The tests check these numbers, so adding or moving a field means updating them.
// Running it again replaces each field in its place.
void RegisterGadget() {
  RegisterComponentFields<Ring>("FieldsTestRing");
  RegisterComponentFields<Gadget>("FieldsTestGadget")
      .Field("flag", &Gadget::flag)
      .Field("count", &Gadget::count)
      .Field("speed", &Gadget::speed)
      .Field("label", &Gadget::label)
      .Enum("mode", &Gadget::mode, kModeNames)
      .Field("offset", &Gadget::offset)
      .Field("axis", &Gadget::axis)
      .Field("weights", &Gadget::weights)
      .Color("tint", &Gadget::tint)
      .Field("outline", &Gadget::outline)
      .Field("points", &Gadget::points)
      .Field("paths", &Gadget::paths)
      .Field("ring", &Gadget::ring)
      .Field("anchor", &Gadget::anchor)
      .Asset("picture", &Gadget::picture)
      .Field("radius", &Gadget::radius, &Gadget::SetRadius)
      .Enum("secondMode", &Gadget::secondMode, &Gadget::SetSecondMode, kModeNames);
}

// True when `a` and `b` hold the same alternative with equal contents (assets never compare).
bool SameValue(const FieldValue& a, const FieldValue& b) {
  // Must come first: std::get<V>(b) below throws when b holds another alternative.
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& value) {
        using V = std::decay_t<decltype(value)>;
        // AssetValue wraps a std::any, which has no equality operator, so the comparison in the
        // other branch would not compile for it.
        if constexpr (std::is_same_v<V, AssetValue>) {
          return false;
        } else {
          return value == std::get<V>(b);
        }
      },
      a);
}

class ComponentFieldsTest : public testing::EngineTest {
 protected:
  // Runs before each test, although the tables last for the whole process; this relies on repeated
  // registration leaving the same 17 fields.
  void SetUp() override { RegisterGadget(); }

  const ComponentFieldTable& Table() const { return *ComponentFields::Find(typeid(Gadget)); }
  const ComponentField& FieldNamed(std::string_view name) const {
    const ComponentField* field = Table().Find(name);
    EXPECT_NE(field, nullptr) << name;
    return *field;
  }

  // Must be declared before gadget, whose initialiser uses it. Both are created while the fixture
  // is constructed, before SetUp registers the fields.
  GameObject& object = GameObject::Create("gadget");
  Gadget& gadget = object.AddComponent<Gadget>();
};

TEST_F(ComponentFieldsTest, EveryKindReadsBackWhatWasStored) {
  GameObject& target = GameObject::Create("target");
  struct Case {
    const char* field;
    FieldKind kind;
    FieldValue value;
  };
  // Enum cases give the int value, so 5 means Orbit. The ring and picture fields are left out: the
  // first needs a target with a Ring, the second cannot be compared by SameValue, and each has its
  // own test.
  const Case cases[] = {
      {"flag", FieldKind::Bool, true},
      {"count", FieldKind::Int, -42},
      {"speed", FieldKind::Float, 2.5f},
      {"label", FieldKind::String, std::string("hello")},
      {"mode", FieldKind::Enum, 5},
      {"offset", FieldKind::Vector2, Vector2(1, -2)},
      {"axis", FieldKind::Vector3, Vector3(0, 0, 1)},
      {"weights", FieldKind::Vector4, Vector4(1, 2, 3, 4)},
      {"tint", FieldKind::Color, Vector4(0.5f, 0.25f, 0, 1)},
      {"outline", FieldKind::Vector2Array, std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}}},
      {"points", FieldKind::Vector3Array, std::vector<Vector3>{{0, 0, 0}, {0, 5, 0}}},
      {"paths", FieldKind::Paths, Paths{{{0, 0}, {4, 0}, {4, 4}}, {{1, 1}, {2, 1}, {2, 2}}}},
      {"anchor", FieldKind::Reference, &target},
      {"radius", FieldKind::Float, 3.0f},
      {"secondMode", FieldKind::Enum, 1},
  };
  for (const Case& c : cases) {
    const ComponentField& field = FieldNamed(c.field);
    EXPECT_EQ(field.kind(), c.kind) << c.field;
    // A refused value ends the test here, since reading back would then only show the old
    // contents.
    ASSERT_TRUE(field.Set(gadget, c.value)) << c.field;
    EXPECT_TRUE(SameValue(field.Get(gadget), c.value)) << c.field;
  }
  // Looks at the members directly, so that a getter and setter agreeing with each other on the
  // wrong member would still be noticed.
  EXPECT_EQ(gadget.mode, Mode::Orbit);
  EXPECT_EQ(gadget.anchor.get(), &target);
  EXPECT_EQ(gadget.secondMode(), Mode::Spin);
  EXPECT_EQ(Table().fields().front().name(), "flag") << "declaration order";
  EXPECT_EQ(Table().fields().size(), 17u);
}

TEST_F(ComponentFieldsTest, ReferencesNeedTheComponentOnTheTarget) {
  const ComponentField& ring = FieldNamed("ring");
  // For a reference, the value type is the component searched for, not GameObject, even though a
  // GameObject pointer is what travels.
  EXPECT_EQ(ring.valueType(), typeid(Ring));
  GameObject& bare = GameObject::Create("bare");
  GameObject& withRing = GameObject::Create("withRing");
  Ring& component = withRing.AddComponent<Ring>();

  EXPECT_TRUE(ring.Set(gadget, &withRing));
  EXPECT_EQ(gadget.ring.get(), &component);
  // Reading goes back from the stored component to its game object, so the result equals the
  // pointer that was passed in.
  EXPECT_EQ(std::get<GameObject*>(ring.Get(gadget)), &withRing);

  // With no Ring on the object, the codec's Load gives nothing and Set returns before the member
  // is written.
  EXPECT_FALSE(ring.Set(gadget, &bare));
  EXPECT_EQ(gadget.ring.get(), &component) << "a refused reference leaves the field as it was";

  // Null is a value that can be stored: it loads as an empty Ref, so Set succeeds and clears the
  // field, unlike the refusal above.
  EXPECT_TRUE(ring.Set(gadget, static_cast<GameObject*>(nullptr)));
  EXPECT_EQ(gadget.ring.get(), nullptr);
  EXPECT_EQ(std::get<GameObject*>(ring.Get(gadget)), nullptr);

  // The field was just cleared, so it is pointed at the ring again before its owner is destroyed.
  // Neither withRing nor component may be used after that.
  gadget.ring = &component;
  DestroyImmediate(&withRing);
  EXPECT_EQ(std::get<GameObject*>(ring.Get(gadget)), nullptr) << "a destroyed target reads as none";
}

TEST_F(ComponentFieldsTest, EnumNamesIgnoreCaseAndUnknownValuesAreRefused) {
  const ComponentField& mode = FieldNamed("mode");
  EXPECT_EQ(mode.valueType(), typeid(Mode));
  EXPECT_EQ(mode.FindEnumValue("orbit"), 5);
  EXPECT_EQ(mode.FindEnumValue("SPIN"), 1);
  // Whole names are compared, so sharing a beginning with "Spin" is not enough.
  EXPECT_EQ(mode.FindEnumValue("Spinning"), std::nullopt);
  EXPECT_EQ(mode.FindEnumName(5), "Orbit");
  EXPECT_EQ(mode.FindEnumName(3), "");
  // 3 lies between Spin (1) and Orbit (5) and has no name, so Set refuses it and the mode keeps
  // its initial Still.
  EXPECT_FALSE(mode.Set(gadget, 3));
  EXPECT_EQ(gadget.mode, Mode::Still);
}

TEST_F(ComponentFieldsTest, AssetsMustHaveTheFieldsType) {
  const ComponentField& picture = FieldNamed("picture");
  EXPECT_EQ(picture.valueType(), typeid(Picture));
  EXPECT_TRUE(picture.Set(gadget, AssetValue{Picture{"maze.png"}}));
  EXPECT_EQ(gadget.picture.file, "maze.png");
  // Get wraps a copy of the picture in an AssetValue, and the any_cast must name exactly the
  // stored type.
  EXPECT_EQ(std::any_cast<Picture>(std::get<AssetValue>(picture.Get(gadget)).value).file, "maze.png");
  // The any holds a std::string, and any_cast to Picture does not convert, so it yields null and
  // the earlier picture stays.
  EXPECT_FALSE(picture.Set(gadget, AssetValue{std::string("maze.png")}));
  EXPECT_EQ(gadget.picture.file, "maze.png");
}

TEST_F(ComponentFieldsTest, SettersKeepTheirOwnRulesAndDeclaringAgainReplaces) {
  // Set reports whether the value could be handed to the setter, not what the setter kept: -4 is
  // accepted, then stored as 0.
  EXPECT_TRUE(FieldNamed("radius").Set(gadget, -4.0f));
  EXPECT_EQ(gadget.radius(), 0.0f) << "the setter clamps";

  RegisterGadget();
  EXPECT_EQ(Table().fields().size(), 17u);
  // Replaces the member access of count with callables that scale by ten, so a member value of 7
  // must read as 70 below. The kind stays Int because it comes from the getter's return type.
  RegisterComponentFields<Gadget>("FieldsTestGadget").Field("count", [](const Gadget& g) { return g.count * 10; },
                                                           [](Gadget& g, int value) { g.count = value / 10; });
  EXPECT_EQ(Table().fields().size(), 17u);
  EXPECT_EQ(Table().fields()[1].name(), "count") << "replaced in its place";
  gadget.count = 7;
  EXPECT_EQ(std::get<int>(FieldNamed("count").Get(gadget)), 70);
  // Restores plain access to count, because the table is process-wide and the scaled version would
  // outlast this test.
  RegisterGadget();
}

TEST_F(ComponentFieldsTest, LookupsByTypeAndName) {
  // Of uses typeid on a reference to a polymorphic object, so it finds the table of the most
  // derived type, Gadget.
  EXPECT_EQ(ComponentFields::Of(gadget), &Table());
  // Find only looks; unlike Declare, it does not create an empty table for a type without one.
  EXPECT_EQ(ComponentFields::Find(typeid(Transform)), nullptr);
  EXPECT_EQ(Table().Find("Count"), nullptr) << "field names are exact";
  // Component names are matched in any letter case here, whereas the field lookup above rejects
  // "Count".
  EXPECT_NE(ComponentRegistry::Instance().Find("fieldstestgadget"), nullptr) << "registered by name too";
  EXPECT_EQ(TypeDisplayName(typeid(Gadget)), "FieldsTestGadget");
  // Picture is not a registered component, so its C++ name is used. That name may carry
  // namespaces, hence a substring check rather than equality.
  EXPECT_NE(TypeDisplayName(typeid(Picture)).find("Picture"), std::string::npos);
  EXPECT_EQ(FieldKindName(FieldKind::Paths), "array of paths");
}

}  // namespace
}  // namespace fm
