/*
 * Checks how dark a room gets and which entities throw light into it. The first tests fill a
 * RoomLighting::Facts by hand and ask IsActive and Alpha, so they need neither a room nor a level.
 * The fixture's tests relabel one shared entity per class and ask its GiveLight, passing a context
 * with the stage, darkness, boss and lit cells. What a test changes in that context stays in force
 * for its later checks, so the order of the steps within a test matters.
 */
#include <gtest/gtest.h>

#include <bitset>

#include "entity/EntityLight.h"
#include "entity/Entity_NPC.h"
#include "pickups/Entity_Effect.h"
#include "room/RoomLighting.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

// Leaves the other facts at their defaults, so an expected strength comes from the stage plus
// whatever the test sets afterwards.
RoomLighting::Facts OnStage(int32_t stage, int32_t stageType)
{
    RoomLighting::Facts facts;
    facts.Stage = stage;
    facts.StageType = stageType;
    return facts;
}

TEST(RoomLightingTest, DarkStagesAreLitFromTheirOwnBase)
{
    // Whether a stage is dark depends on both numbers: stage 10 is dark at 0.3 with stage type 0
    // and not dark with type 1. IsActive and Alpha are compared separately because they can
    // disagree, as the tests with the switch and the blended darkness show.
    const struct
    {
        int32_t stage;
        int32_t stageType;
        bool dark;
        float alpha;
    } stages[] = {
        {1, 0, true, 0.3f},  {2, 1, true, 0.4f},  {3, 0, true, 0.5f},   {6, 2, true, 0.5f},
        {7, 0, false, 0.0f}, {8, 2, true, 0.5f},  {9, 0, true, 0.5f},   {10, 0, true, 0.3f},
        {10, 1, false, 0.0f}, {11, 0, false, 0.0f}, {12, 0, false, 0.0f},
    };
    for (const auto& s : stages)
    {
        const RoomLighting::Facts facts = OnStage(s.stage, s.stageType);
        EXPECT_EQ(RoomLighting::IsActive(facts), s.dark) << s.stage << "." << s.stageType;
        EXPECT_FLOAT_EQ(RoomLighting::Alpha(facts), s.alpha) << s.stage << "." << s.stageType;
    }
}

TEST(RoomLightingTest, ItemsCurseAndDarknessMoveTheStrength)
{
    // The two items act together: the first takes stage 1's base from 0.3 down to 0.15, and with
    // the second added the strength rises to 0.25, still under the base.
    RoomLighting::Facts facts = OnStage(1, 0);
    facts.FirstPlayerHasSpotLight = true;
    EXPECT_FLOAT_EQ(RoomLighting::Alpha(facts), 0.15f);
    facts.FirstPlayerHasDimmer = true;
    EXPECT_FLOAT_EQ(RoomLighting::Alpha(facts), 0.25f);

    // The curse darkens every floor fully, even where no stage is dark.
    RoomLighting::Facts cursed = OnStage(12, 0);
    cursed.DarknessCurse = true;
    EXPECT_TRUE(RoomLighting::IsActive(cursed));
    EXPECT_FLOAT_EQ(RoomLighting::Alpha(cursed), 1.0f);

    // The game's darkness blends from the stage's base to its target.
    RoomLighting::Facts darkened = OnStage(12, 0);
    // A target alone changes nothing; the room counts as dark only once Darkness itself is above
    // 0.
    darkened.DarknessTarget = 0.8f;
    EXPECT_FALSE(RoomLighting::IsActive(darkened));
    darkened.Darkness = 1.0f / 21.0f;
    EXPECT_TRUE(RoomLighting::IsActive(darkened));
    // Stage 12 has base 0, so the blend gives 0 + (0.8 - 0) / 21, about 0.038. At Darkness 1 only
    // the target is left.
    EXPECT_NEAR(RoomLighting::Alpha(darkened), 0.8f / 21.0f, 1e-6f);
    darkened.Darkness = 1.0f;
    EXPECT_FLOAT_EQ(RoomLighting::Alpha(darkened), 0.8f);

    // The options' switch turns the light map off, but the strength is still answered.
    RoomLighting::Facts off = OnStage(1, 0);
    off.Enabled = false;
    EXPECT_FALSE(RoomLighting::IsActive(off));
    EXPECT_FLOAT_EQ(RoomLighting::Alpha(off), 0.3f);
}

TEST(RoomLightingTest, TheNinthFloorDarkensByItsBossAndItsAntechamber)
{
    // The room index picks the antechamber rule, where distance replaces the stage's base of 0.5.
    // The strength is 1 - distance / 300 held at 0 or above: 150 gives 0.5, and 450 gives 0
    // instead of -0.5.
    RoomLighting::Facts antechamber = OnStage(9, 0);
    antechamber.RoomIndex = -9;
    const struct
    {
        float distance;
        float alpha;
    } distances[] = {{0.0f, 1.0f}, {150.0f, 0.5f}, {300.0f, 0.0f}, {450.0f, 0.0f}};
    for (const auto& d : distances)
    {
        antechamber.DistanceToCenter = d.distance;
        EXPECT_FLOAT_EQ(RoomLighting::Alpha(antechamber), d.alpha) << d.distance;
    }

    // The strength is the larger of the stage's base and 1 - health: health 0.3 gives 0.7, while
    // health 0.9 would give 0.1 and so stays at the base of 0.5.
    RoomLighting::Facts bossRoom = OnStage(9, 0);
    bossRoom.LayoutType = 5;
    bossRoom.HasDarkBoss = true;
    bossRoom.DarkBossHealth = 0.3f;
    EXPECT_FLOAT_EQ(RoomLighting::Alpha(bossRoom), 0.7f) << "the wounds darken it";
    bossRoom.DarkBossHealth = 0.9f;
    EXPECT_FLOAT_EQ(RoomLighting::Alpha(bossRoom), 0.5f) << "never lighter than the stage";
    // Stage 8 with stage type 2 has the same base of 0.5, so losing the 0.7 can only come from the
    // change of floor.
    bossRoom.Stage = 8;
    bossRoom.StageType = 2;
    bossRoom.DarkBossHealth = 0.3f;
    EXPECT_FLOAT_EQ(RoomLighting::Alpha(bossRoom), 0.5f) << "only on the ninth floor";
}

// One entity of each kind that lights, each answering for its own kind.
class RoomLightTableTest : public ::testing::Test
{
protected:
    RoomLightTableTest()
    {
        // The context holds plain pointers to the grid and the cell set, so both must live as long
        // as it does. The grid gets its size here because the flame test turns cell indices into
        // positions.
        m_grid.SetSize(15, 9);
        m_context.Grid = &m_grid;
        m_context.LitCells = &m_litCells;
    }

    // Returns the fixture's shared object, not a new one, so a second call for the same class
    // relabels the entity an earlier reference points to. Only the fields written here are reset:
    // hit points, flags, size and sprite colour carry over.
    Entity& Make(int32_t type, int32_t variant)
    {
        Entity& entity = KindOf(type);
        entity.Type = type;
        entity.Variant = variant;
        entity.SubType = 0;
        entity.Position = Vector2(100.0f, 200.0f);
        entity.PositionOffset = Vector2(0.0f, -10.0f);
        return entity;
    }

    // Types without a case share m_npc, so a fire (33), a monster (30) and type 85 are one object
    // under changing labels.
    Entity& KindOf(int32_t type)
    {
        switch (type)
        {
        case 1000: return m_effect;
        case 2: return m_tear;
        case 4: return m_bomb;
        case 9: return m_projectile;
        default: return m_npc;
        }
    }

    RoomGrid m_grid;
    // One bit per grid cell, set when a small flame lights there; later flames in that cell are
    // refused until the set is reset.
    std::bitset<RoomGrid::kMaxGridSize> m_litCells;
    EntityLight::Facts m_context;
    Entity_Effect m_effect;
    Entity_Tear m_tear;
    Entity_Bomb m_bomb;
    Entity_Projectile m_projectile;
    Entity_NPC m_npc;
};

TEST_F(RoomLightTableTest, EachKindLightsInItsColourSizeAndPlace)
{
    // The three places a light can sit for the entity from Make: its position, the position plus
    // its offset of -10, and a point 15 above the position, at y 185.
    const Vector2 at(100.0f, 200.0f);
    const Vector2 offset(100.0f, 190.0f);
    const Vector2 raised(100.0f, 185.0f);
    const struct
    {
        int32_t type;
        int32_t variant;
        float r, g, b, a;
        float scale;
        Vector2 position;
        float jitter;
    } rows[] = {
        {1000, 65, 0.4f, 0.6f, 1.0f, 1.0f, 0.5f, offset, 0.0f},
        {1000, 51, 1.0f, 0.5f, 0.2f, 1.0f, 1.0f, raised, 2.0f},
        {1000, 52, 1.0f, 0.5f, 0.2f, 1.0f, 1.0f, raised, 2.0f},
        {1000, 70, 1.0f, 0.5f, 0.5f, 1.0f, 0.3f, at, 0.0f},
        {1000, 115, 1.0f, 1.0f, 1.0f, 1.0f, 4.0f, offset, 0.0f},
        {2, 5, 1.0f, 1.0f, 0.4f, 1.0f, 0.4f, offset, 0.0f},
        {2, 7, 0.2f, 1.0f, 0.2f, 1.0f, 0.4f, offset, 0.0f},
        {54, 0, 1.0f, 1.0f, 0.7f, 1.0f, 1.0f, raised, 3.0f},
        {208, 2, 1.0f, 1.0f, 0.7f, 1.0f, 1.0f, raised, 3.0f},
        {9, 2, 1.0f, 0.1f, 1.0f, 1.0f, 1.0f, at, 3.0f},
        {263, 0, 1.0f, 0.3f, 0.1f, 1.0f, 2.0f, raised, 1.0f},
        {4, 8, 1.0f, 0.3f, 0.1f, 1.0f, 0.75f, raised, 2.0f},
        {273, 10, 1.0f, 0.1f, 1.0f, 1.0f, 1.5f, raised, 1.0f},
    };
    for (const auto& row : rows)
    {
        const Entity& entity = Make(row.type, row.variant);
        // A fresh light for each row, so a field GiveLight left alone could not pass on the
        // previous row's value.
        EntityLight light;
        ASSERT_TRUE(entity.GiveLight(m_context, light)) << row.type << "." << row.variant;
        EXPECT_FLOAT_EQ(light.Color.Tint[0], row.r) << row.type << "." << row.variant;
        EXPECT_FLOAT_EQ(light.Color.Tint[1], row.g) << row.type << "." << row.variant;
        EXPECT_FLOAT_EQ(light.Color.Tint[2], row.b) << row.type << "." << row.variant;
        EXPECT_FLOAT_EQ(light.Color.Tint[3], row.a) << row.type << "." << row.variant;
        EXPECT_FLOAT_EQ(light.Scale, row.scale) << row.type << "." << row.variant;
        EXPECT_EQ(light.Position, row.position) << row.type << "." << row.variant;
        EXPECT_FLOAT_EQ(light.Jitter, row.jitter) << row.type << "." << row.variant;
    }
}

TEST_F(RoomLightTableTest, ConditionsDecideWhetherAKindLights)
{
    EntityLight light;
    // The ninth floor's red flames on the eleventh floor.
    m_context.Stage = 11;
    ASSERT_TRUE(Make(1000, 65).GiveLight(m_context, light));
    // The same effect has blue 1.0 in the table test, where no stage is set.
    EXPECT_FLOAT_EQ(light.Color.Tint[2], 0.5f);

    // Other tears glow only under the special seed, in their own colour.
    Entity& tear = Make(2, 0);
    EXPECT_FALSE(tear.GiveLight(m_context, light));
    m_context.TearsGlow = true;
    // The glow copies the sprite's tint, so a tint unlike the table's tear colours shows where it
    // came from.
    tear.GetSprite().Color.SetTint(0.3f, 0.6f, 0.9f, 1.0f);
    ASSERT_TRUE(tear.GiveLight(m_context, light));
    EXPECT_FLOAT_EQ(light.Color.Tint[0], 0.3f);

    // A fire's light fades and shrinks as it is put out, and goes with its last hit point.
    Entity& fire = Make(33, 1);
    fire.MaxHitPoints = 10.0f;
    fire.HitPoints = 5.0f;
    ASSERT_TRUE(fire.GiveLight(m_context, light));
    EXPECT_FLOAT_EQ(light.Color.Tint[1], 0.2f) << "a red fire";
    EXPECT_FLOAT_EQ(light.Color.Tint[3], 0.75f);
    EXPECT_FLOAT_EQ(light.Scale, 1.1f);
    // The light is already gone at 1 hit point, not only at 0.
    fire.HitPoints = 1.0f;
    EXPECT_FALSE(fire.GiveLight(m_context, light));

    // Burning monsters glow whatever their kind.
    Entity& monster = Make(30, 0);
    EXPECT_FALSE(monster.GiveLight(m_context, light));
    monster.AddEntityFlags(EntityFlag::Burning);
    EXPECT_TRUE(monster.GiveLight(m_context, light));
    // Make does not clear flags, and type 85 below uses this same object; left burning, it would
    // glow and break the check that it gives no light.
    monster.ClearEntityFlags(EntityFlag::Burning);

    // Faint shots light only deep darkness; type 85 only in its boss's room.
    EXPECT_FALSE(Make(9, 0).GiveLight(m_context, light));
    // Only the room's strength changes between the two checks of the same shot.
    m_context.LightingAlpha = 0.6f;
    EXPECT_TRUE(Make(9, 0).GiveLight(m_context, light));
    EXPECT_FALSE(Make(85, 0).GiveLight(m_context, light));
    m_context.BossID = 51;
    EXPECT_TRUE(Make(85, 0).GiveLight(m_context, light));

    // A flash lights only its first frames; a subtype-less spark never.
    Entity& flash = Make(1000, 1);
    // This effect has not been updated since it was built, so it is still in its first frames.
    ASSERT_TRUE(flash.GiveLight(m_context, light));
    EXPECT_FLOAT_EQ(light.Color.Offset[0], 50.0f / 255.0f);
    EXPECT_FLOAT_EQ(light.Scale, 1.5f);
    EXPECT_FALSE(Make(1000, 104).GiveLight(m_context, light));
    EXPECT_FALSE(Make(1000, 3).GiveLight(m_context, light)) << "an effect that gives no light";
}

TEST_F(RoomLightTableTest, SmallFlamesLightOncePerCellInDeepDarkness)
{
    EntityLight light;
    Entity& flame = Make(1000, 22);
    // With 15 columns, index 16 is column 1, row 1.
    flame.Position = m_grid.GetGridPosition(16);
    // The refusal must also leave the cell unmarked, or the next call, in the same cell, would
    // fail.
    EXPECT_FALSE(flame.GiveLight(m_context, light)) << "too light a room";
    m_context.LightingAlpha = 0.6f;
    EXPECT_TRUE(flame.GiveLight(m_context, light));
    flame.Variant = 23;
    // Cells are 40 units wide, so 10 right and 5 down of the centre is still cell 16. The other
    // variant is refused too, as both share one set of lit cells.
    flame.Position += Vector2(10.0f, 5.0f);
    EXPECT_FALSE(flame.GiveLight(m_context, light)) << "the cell is lit already";
    flame.Position = m_grid.GetGridPosition(17);
    EXPECT_TRUE(flame.GiveLight(m_context, light)) << "the next cell";
    flame.Size = 100.0f;
    // Cell 17 was marked by the call before, so without the reset the larger flame would be
    // refused.
    m_litCells.reset();
    ASSERT_TRUE(flame.GiveLight(m_context, light));
    EXPECT_FLOAT_EQ(light.Scale, 2.0f);
}

} // namespace
