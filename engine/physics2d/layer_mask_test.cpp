/*
 * Checks how layer names, layer numbers and mask bits turn into one another, and which pairs of
 * layer and trigger flag a contact filter accepts. Layer names are static state shared by the
 * whole program, so the fixture names two layers before each test and restores the initial names
 * afterwards. The filter test uses bare layer numbers and needs no fixture.
 */
#include "engine/physics2d/contact_filter2d.h"

#include <gtest/gtest.h>

namespace fm {
namespace {

class LayerMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        LayerMask::SetLayerName(8, "Colliders");
        LayerMask::SetLayerName(9, "Collectables");
    }
    void TearDown() override { LayerMask::ResetLayerNames(); }
};

TEST_F(LayerMaskTest, NamesMapToLayersAndMissingNamesToMinusOne) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Colliders"), 8);
    EXPECT_EQ(LayerMask::LayerToName(9), "Collectables");
    EXPECT_EQ(LayerMask::NameToLayer("colliders"), -1);  // names are case-sensitive
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);           // unnamed layers are not found by ""
    EXPECT_EQ(LayerMask::NameToLayer("Water"), -1);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

// A missing layer must add no bit at all (not the sign bit a shift by -1 would give).
TEST_F(LayerMaskTest, MissingLayerContributesNoBit) {
    EXPECT_EQ(LayerMask::LayerBit(-1), 0);
    EXPECT_EQ(LayerMask::LayerBit(32), 0);
    EXPECT_EQ(LayerMask::LayerBit(31), std::int32_t(0x80000000u));
    EXPECT_EQ(LayerMask::GetMask({"Colliders", "Water", "Collectables"}).value, (1 << 8) | (1 << 9));
    // No layer is named "Water", so NameToLayer gives -1, LayerBit(-1) gives 0, and the mask is
    // left with 1 << 3 = 8 alone.
    const LayerMask mask = LayerMask::LayerBit(LayerMask::NameToLayer("Water")) | (1 << 3);
    EXPECT_EQ(mask.value, 1 << 3);
    EXPECT_TRUE(mask.Contains(3));
    EXPECT_FALSE(mask.Contains(-1));
}

TEST_F(LayerMaskTest, ResetForgetsProjectNames) {
    // SetUp has just named layers 8 and 9, so this call, not TearDown, is what must remove them.
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Colliders"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
}

TEST(ContactFilter2DTest, AcceptsByLayerAndTriggerFlag) {
    struct Case {
        const char* name;
        ContactFilter2D filter;
        int layer;
        bool isTrigger;
        bool accepted;
    };
    ContactFilter2D masked;
    masked.useTriggers = true;
    masked.SetLayerMask((1 << 8) | (1 << 9));
    // The copy keeps useTriggers on, so the cleared case differs from the masked one only in its
    // layer mask.
    ContactFilter2D cleared = masked;
    cleared.ClearLayerMask();
    const Case cases[] = {
        {"default takes solids", ContactFilter2D{}, 5, false, true},
        {"default leaves triggers out", ContactFilter2D{}, 5, true, false},
        {"no filter takes triggers", ContactFilter2D::NoFilter(), 5, true, true},
        {"mask takes its layer", masked, 9, true, true},
        {"mask leaves other layers", masked, 0, false, false},
        {"cleared mask takes all layers", cleared, 0, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.filter.Accepts(c.layer, c.isTrigger), c.accepted) << c.name;
    }
}

}  // namespace
}  // namespace fm
