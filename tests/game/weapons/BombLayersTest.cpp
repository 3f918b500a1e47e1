/*
 * Checks which layers of a bomb's sprite are shown for its flags. The first test hands bare flags
 * and the overlay and big switches to the static ChooseSpriteLayers; the second spawns real bombs
 * and reads layer visibility back, to show that the same choice reaches the sprite. Both results
 * become plain lists of layer ids, so a live bomb can be held against a row of the table.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EntityFloorWorld.h"
#include "RequireContent.h"
#include "weapons/Entity_Bomb.h"
#include "FlagBit.h"

namespace {

using ZIRK::Math::Vector2;

// A negative id marks a slot without a layer. Dropping those keeps the rest in slot order, which
// the comparison with the table depends on.
std::vector<int32_t> Shown(const Entity_Bomb::LayerChoice& choice)
{
    std::vector<int32_t> layers;
    for (const int32_t id : choice.Layers)
    {
        if (id >= 0)
            layers.push_back(id);
    }
    return layers;
}

// Big moves the base layer to its neighbour (0 to 1, 2 to 3, 8 to 9). Flags also act on each
// other: flag 30 alone adds layer 55, but together with flag 28 it adds 52.
TEST(BombLayerChoice, FlagSetsChooseABaseLayerAndItsOverlays)
{
    const struct
    {
        uint64_t Flags;
        bool Overlay;
        bool Big;
        std::vector<int32_t> Layers;
    } cases[] = {
        {0, false, false, {0}},
        {0, false, true, {1}},
        {Flag(4) | Flag(29) | Flag(2), false, false, {6, 24}},
        {Flag(4), false, false, {2}},
        {Flag(29), false, true, {5}},
        {Flag(22) | Flag(30), false, false, {16, 50, 55}},
        {Flag(28) | Flag(30), false, false, {14, 42, 52}},
        {Flag(28), false, false, {8, 42}},
        {Flag(28) | Flag(2), false, true, {9, 29, 43}},
        {Flag(4) | Flag(28), false, true, {3, 39}},
        {Flag(4) | Flag(28), false, false, {2, 38}},
        {Flag(22), false, false, {10, 50}},
        {Flag(30), false, false, {12, 55}},
        {0, true, true, {19}},
        {Flag(22), true, true, {21, 51}},
        {Flag(22), true, false, {20, 50}},
        {Flag(2), true, false, {18, 22}},
        {Flag(4) | Flag(28) | Flag(22) | Flag(30), true, false, {2, 30, 38, 44, 52}},
        // The upper half of the word never counts.
        {Flag(32 + 4) | Flag(32 + 22) | Flag(32 + 2), false, false, {0}},
        {Flag(28) | Flag(32 + 28), false, false, {8, 42}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(Entity_Bomb::ChooseSpriteLayers(c.Flags, c.Overlay, c.Big)), c.Layers)
            << std::hex << c.Flags << (c.Overlay ? " overlay" : "") << (c.Big ? " big" : "");
}

class BombSpriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(m_world.Config().GetEntityCount() > 0, "the bundled entity configurations");
        m_world.GetFloor().EnterDebugRoom("no such room file");
    }
    static std::vector<int32_t> VisibleLayers(Entity_Bomb& bomb)
    {
        std::vector<int32_t> layers;
        for (int32_t id = 0; id < static_cast<int32_t>(bomb.GetSprite().GetLayerCount()); ++id)
        {
            if (bomb.GetSprite().GetLayer(id)->Visible)
                layers.push_back(id);
        }
        return layers;
    }

    EntityFloorWorld m_world;
};

TEST_F(BombSpriteTest, TheSpriteShowsTheChosenLayersAndThePlainKindsKeepTheirOwn)
{
    auto* bomb = dynamic_cast<Entity_Bomb*>(m_world.Spawn(4, 0, Vector2(200, 200)));
    ASSERT_NE(bomb, nullptr);
    ASSERT_EQ(bomb->GetSprite().GetLayerCount(), 57u) << "the contract of the bomb's sprite";
    EXPECT_EQ(VisibleLayers(*bomb), std::vector<int32_t>({0}));
    bomb->SetFlags(Flag(22) | Flag(30));
    EXPECT_EQ(VisibleLayers(*bomb), std::vector<int32_t>({16, 50, 55})) << "setting the flags chooses again";

    auto* big = dynamic_cast<Entity_Bomb*>(m_world.Spawn(4, 10, Vector2(240, 200)));
    ASSERT_NE(big, nullptr);
    // SetFlags makes the choice by itself, but after writing this field UpdateSpriteLayers has to
    // be called. Layer 19 is the table's answer for overlay and big without flags, so variant 10
    // counts as big.
    big->OverlayFlag = true;
    big->UpdateSpriteLayers();
    EXPECT_EQ(VisibleLayers(*big), std::vector<int32_t>({19}));

    for (const int32_t variant : {1, 2, 3, 4})
    {
        auto* plain = dynamic_cast<Entity_Bomb*>(m_world.Spawn(4, variant, Vector2(280, 200)));
        ASSERT_NE(plain, nullptr);
        const std::vector<int32_t> loaded = VisibleLayers(*plain);
        // Flags 4 and 22 each change the layers in the table above, so an unchanged list shows
        // that these variants skip the choice.
        plain->SetFlags(Flag(4) | Flag(22));
        EXPECT_EQ(VisibleLayers(*plain), loaded) << "variant " << variant;
    }
}

} // namespace
