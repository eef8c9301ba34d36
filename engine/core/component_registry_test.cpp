/*
 * Checks registration, lookup and creation by name through the process-wide registry.
 */
#include "engine/core/component_registry.h"

#include <gtest/gtest.h>

#include "engine/core/core_test_support.h"

namespace fm {
namespace {

class Crystal : public Behaviour {};
class Key : public Behaviour {};

using ComponentRegistryTest = testing::EngineTest;

TEST_F(ComponentRegistryTest, CreatesComponentsByNameInAnyLetterCase) {
  RegisterComponent<Crystal>("Crystal");
  RegisterComponent<Key>("Key");
  RegisterComponent<Crystal>("crystal");  // same type again: no-op

  const ComponentType* type = ComponentRegistry::Instance().Find("CRYSTAL");
  ASSERT_NE(type, nullptr);
  // The spelling of the first registration is kept, not the later "crystal" or the searched
  // "CRYSTAL".
  EXPECT_EQ(type->name, "Crystal");
  // Only a substring is checked because the demangled name also carries its namespaces.
  EXPECT_NE(type->cppName.find("Crystal"), std::string::npos);

  GameObject& object = GameObject::Create("item");
  Component* created = ComponentRegistry::Instance().Create("key", object);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(object.GetComponent<Key>(), created);
  EXPECT_EQ(ComponentRegistry::Instance().Create("Lock", object), nullptr);
  // The unknown "Lock" added nothing, so the 2 are Key and one component the object already had.
  EXPECT_EQ(object.componentCount(), 2);
}

}  // namespace
}  // namespace fm
