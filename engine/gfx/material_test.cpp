/*
 * Exercises the property store through MaterialPropertyBlock, then materials built on it, then the
 * shader's static name, id and global texture tables. The tests need no engine fixture. Version
 * numbers are compared with earlier readings rather than fixed values, so they check that changes
 * can be detected without relying on a starting count.
 */
#include "engine/gfx/material.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/material_property_block.h"
#include "engine/gfx/texture_2d.h"

namespace fm {
namespace {

TEST(ShaderProperties, EveryKindReadsBackByNameOrIdAndUnsetReadsZero) {
  MaterialPropertyBlock block;
  auto texture = std::make_shared<Texture2D>(2, 2);
  const std::vector<Vector4> points{Vector4(1, 2, 0, 0), Vector4(3, 4, 0, 0)};
  block.SetFloat("_Progress", 0.5f);
  block.SetInt("_ParticlesCount", 200);
  block.SetColor("_MaskUV_Rect", Color(0.1f, 0.2f, 0.8f, 0.9f));
  // Set by id here and read by name below, while "_Progress" goes the other way, which shows that
  // both forms reach the same entry.
  block.SetVector(Shader::PropertyToID("_Offset"), Vector4(1, 2, 3, 4));
  block.SetMatrix("_Frame", Matrix4x4(2.0f));
  block.SetTexture("_MainTex", texture);
  block.SetVectorArray("_Points", points);

  EXPECT_EQ(block.GetFloat(Shader::PropertyToID("_Progress")), 0.5f);
  EXPECT_EQ(block.GetInt("_ParticlesCount"), 200);
  EXPECT_EQ(block.GetColor("_MaskUV_Rect"), Color(0.1f, 0.2f, 0.8f, 0.9f));
  EXPECT_EQ(block.GetVector("_Offset"), Vector4(1, 2, 3, 4));
  EXPECT_EQ(block.GetMatrix("_Frame"), Matrix4x4(2.0f));
  EXPECT_EQ(block.GetTexture("_MainTex"), texture);
  ASSERT_EQ(block.GetVectorArray("_Points").size(), 2u);
  EXPECT_EQ(block.GetVectorArray("_Points")[1], Vector4(3, 4, 0, 0));
  // Seven setters with seven different names leave one entry each.
  EXPECT_EQ(block.properties().size(), 7u);

  EXPECT_FALSE(block.HasProperty("_Missing"));
  EXPECT_EQ(block.GetFloat("_Missing"), 0.0f);
  EXPECT_EQ(block.GetColor("_Missing"), Color(0.0f));
  // A missing matrix reads as the identity rather than zero, so multiplying by it changes nothing.
  EXPECT_EQ(block.GetMatrix("_Missing"), Matrix4x4(1.0f));
  EXPECT_EQ(block.GetTexture("_Missing"), nullptr);
  EXPECT_TRUE(block.GetVectorArray("_Missing").empty());
}

TEST(ShaderProperties, ResettingAValueKeepsOneEntryOfTheNewKind) {
  MaterialPropertyBlock block;
  block.SetTexture("_X", std::make_shared<Texture2D>(1, 1));
  block.SetFloat("_X", 2.0f);
  EXPECT_EQ(block.properties().size(), 1u);
  EXPECT_EQ(block.properties()[0].type, ShaderPropertyType::Float);
  // The name now holds a float, so asking for a texture gives null instead of the old one.
  EXPECT_EQ(block.GetTexture("_X"), nullptr);
}

TEST(ShaderProperties, VersionRisesWithEveryChangeEvenWhenCopiedFromAnOlderSet) {
  MaterialPropertyBlock older;
  older.SetFloat("_A", 1.0f);
  MaterialPropertyBlock block;
  // Five changes put this block's version ahead of the single change in `older`. If assignment
  // copied the version too, it would go backwards, and a reader comparing versions could miss the
  // new contents.
  for (int i = 0; i < 5; ++i) block.SetFloat("_B", static_cast<float>(i));
  const auto before = block.version();
  block = older;
  EXPECT_GT(block.version(), before);
  EXPECT_EQ(block.GetFloat("_A"), 1.0f);
  const auto afterCopy = block.version();
  // Clearing counts as a change as well, so the version rises rather than restarting.
  block.Clear();
  EXPECT_GT(block.version(), afterCopy);
  EXPECT_TRUE(block.isEmpty());
}

TEST(Material, KeywordsTurnOnAndOffOnce) {
  Material material(Shader::Find("Fluid/Quad"));
  material.EnableKeyword("USE_MASK");
  // The repeat must not add a second entry, or one DisableKeyword call might not be enough to turn
  // the keyword off.
  material.EnableKeyword("USE_MASK");
  material.EnableKeyword("BLOOM");
  EXPECT_TRUE(material.IsKeywordEnabled("USE_MASK"));
  EXPECT_EQ(material.shaderKeywords(), (std::vector<std::string>{"USE_MASK", "BLOOM"}));
  const auto before = material.version();
  material.DisableKeyword("USE_MASK");
  material.DisableKeyword("NEVER_ON");
  EXPECT_FALSE(material.IsKeywordEnabled("USE_MASK"));
  // Only the first disable removed something; the keyword that was never on adds nothing, so the
  // version rises by exactly one.
  EXPECT_EQ(material.version(), before + 1);
}

TEST(Material, RenderQueueComesFromTheShaderUnlessSet) {
  auto shader = std::make_shared<Shader>("Test/Opaque");
  shader->SetRenderQueue(kRenderQueueGeometry);
  Material material(shader);
  // No name was passed, so the material takes the shader's.
  EXPECT_EQ(material.name(), "Test/Opaque");
  EXPECT_EQ(material.renderQueue(), kRenderQueueGeometry);
  material.SetRenderQueue(3100);
  EXPECT_EQ(material.renderQueue(), 3100);
  // Going back to -1 drops the material's own 3100 and exposes the shader's queue again.
  material.SetRenderQueue(-1);
  EXPECT_EQ(material.renderQueue(), kRenderQueueGeometry);
}

TEST(Material, CopyIsAnIndependentInstance) {
  Material original(Shader::Find("Sprites/Default"), "LevelSprite");
  original.SetFloat("_UseMask", 1.0f);
  original.EnableKeyword("MASKED");
  // The shader pointer is shared between the two, while values and keywords are copied, so later
  // edits to the instance stay there.
  Material instance(original);
  EXPECT_NE(instance.GetInstanceID(), original.GetInstanceID());
  EXPECT_EQ(instance.shader(), original.shader());
  EXPECT_EQ(instance.GetFloat("_UseMask"), 1.0f);
  EXPECT_TRUE(instance.IsKeywordEnabled("MASKED"));
  instance.SetFloat("_UseMask", 0.0f);
  instance.SetColor(Color(1, 0, 0, 1));
  EXPECT_EQ(original.GetFloat("_UseMask"), 1.0f);
  // The original never had a colour set, so it still reads zero after the instance turned red.
  EXPECT_EQ(original.color(), Color(0.0f));
  EXPECT_EQ(instance.color(), Color(1, 0, 0, 1));
}

TEST(Shader, NamesAndPropertyIdsAreStable) {
  // Compares pointers: looking up one name twice must give the same shared shader, not an equal
  // copy.
  EXPECT_EQ(Shader::Find("Hidden/Internal-Colored"), Shader::Find("Hidden/Internal-Colored"));
  EXPECT_NE(Shader::Find("Hidden/Internal-Colored"), Shader::Find("Sprites/Default"));
  const int id = Shader::PropertyToID("_FluidColor");
  EXPECT_EQ(Shader::PropertyToID("_FluidColor"), id);
  // A single differing letter makes another property, so a misspelt name gets its own id instead
  // of an error.
  EXPECT_NE(Shader::PropertyToID("_FluidColour"), id);
  EXPECT_EQ(Shader::PropertyName(id), "_FluidColor");
}

TEST(Shader, GlobalTexturesArePublishedByName) {
  auto field = std::make_shared<Texture2D>(4, 4);
  Shader::SetGlobalTexture("_FluidDistanceField", field);
  EXPECT_EQ(Shader::GetGlobalTexture("_FluidDistanceField"), field);
  // Global textures outlive the test, so this also removes the entry for later tests. A name set
  // to null then reads the same as one never set.
  Shader::SetGlobalTexture("_FluidDistanceField", nullptr);
  EXPECT_EQ(Shader::GetGlobalTexture("_FluidDistanceField"), nullptr);
  EXPECT_EQ(Shader::GetGlobalTexture("_NeverSet"), nullptr);
}

}  // namespace
}  // namespace fm
