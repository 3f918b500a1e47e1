/*
 * Checks what effects share, whatever their kind: the values set at spawn, the countdown of the
 * timeout, pausing, following a parent, and removal when an animation ends. The first tests read
 * an effect straight after the spawn, before an Update can change it. The later ones set a few
 * fields, call Update a known number of times and compare. Poofs and stains come last because they
 * pick their size and alpha on their first Update, so scale or colour has to be set before it.
 */
#include <cmath>

#include "EffectWorld.h"

namespace {

using ZIRK::Math::Vector2;

TEST_F(EffectTest, InitSetsLayerTimeoutsAndDepthByVariant)
{
    // A timeout of -1 means that no countdown runs. Variants 32 and 90 are the two rows whose life
    // span equals their timeout; the others keep 1. Layer 0 alone does not make a decal: variants
    // 14, 76 and 116 are on it without the flag.
    const struct
    {
        int32_t Variant;
        int32_t SubType;
        int32_t Layer;
        int32_t ZOffset;
        int32_t Timeout;
        int32_t LifeSpan;
        float DepthOffset;
        bool Decal;
    } rows[] = {
        {7, 0, 0, 0, -1, 1, 0.0f, true},       {8, 0, 2, 0, -1, 1, -40.0f, false},
        {14, 0, 0, 0, -1, 1, 0.0f, false},     {15, 2, 2, 8000, -1, 1, 0.0f, false},
        {18, 0, 0, 0, -1, 1, 0.0f, true},      {21, 0, 1, 0, -1, 1, 0.0f, false},
        {22, 0, 0, 2000, 125, 1, 0.0f, false}, {25, 0, 0, 2000, 125, 1, 0.0f, false},
        {32, 0, 0, 2000, 290, 290, 0.0f, false}, {53, 0, 0, 2000, 25, 1, 0.0f, false},
        {61, 0, 2, 0, 20, 1, 0.0f, false},     {67, 0, 2, 0, 50, 1, 0.0f, false},
        {71, 0, 2, 0, 90, 1, 0.0f, false},     {72, 0, 2, 0, 120, 1, 0.0f, false},
        {73, 0, 2, 0, 8, 1, 0.0f, false},      {75, 0, 2, 0, 50, 1, 0.0f, false},
        {76, 3, 0, 0, -1, 1, 0.0f, false},     {89, 0, 0, 0, -1, 1, 0.0f, true},
        {90, 0, 0, 2000, 290, 290, 0.0f, false}, {93, 0, 0, 2000, 125, 1, 0.0f, false},
        {100, 0, 0, 0, -1, 1, 0.0f, true},     {105, 0, 2, 1000, -1, 1, 0.0f, false},
        {110, 0, 2, 0, 60, 1, 0.0f, false},    {115, 0, 2, 10000, -1, 1, 0.0f, false},
        {116, 0, 0, 0, -1, 1, 0.0f, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.Variant);
        Entity_Effect* effect = SpawnEffect(row.Variant, Cell(6, 3), row.SubType);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetRenderLayer(), row.Layer);
        EXPECT_EQ(effect->RenderZOffset, row.ZOffset);
        EXPECT_EQ(effect->GetTimeout(), row.Timeout);
        EXPECT_EQ(effect->GetLifeSpan(), row.LifeSpan);
        EXPECT_FLOAT_EQ(effect->DepthOffset, row.DepthOffset);
        EXPECT_EQ(effect->HasEntityFlags(EntityFlag::FloorDecal), row.Decal);
        // Of these rows only variant 21 can be collided with; the rest are for show and get no
        // collision class.
        EXPECT_EQ(effect->GetEntityCollisionClass(), row.Variant == 21 ? EntityCollisionClass::All
                                                                       : EntityCollisionClass::None);
        EXPECT_EQ(effect->MaxHitPoints, 0.0f);
    }
}

TEST_F(EffectTest, InitSetsRadiiGridClassesAndFallingStarts)
{
    // The effects are read without an Update, so these are the values from the spawn itself.
    const Entity_Effect* ring = SpawnEffect(61, Cell(6, 3));
    const Entity_Effect* cone = SpawnEffect(67, Cell(6, 3));
    ASSERT_TRUE(ring && cone);
    EXPECT_EQ(ring->GetMinRadius(), 20.0f);
    EXPECT_EQ(ring->GetMaxRadius(), 95.0f);
    EXPECT_EQ(cone->GetMinRadius(), 45.0f);
    EXPECT_EQ(cone->GetMaxRadius(), 320.0f);
    EXPECT_FALSE(ring->IsVisible());
    EXPECT_EQ(SpawnEffect(5, Cell(6, 3))->GetGridCollisionClass(), EntityGridCollisionClass::Walls);
    EXPECT_EQ(SpawnEffect(10, Cell(6, 3))->GetGridCollisionClass(), EntityGridCollisionClass::NoPits);
    EXPECT_EQ(SpawnEffect(52, Cell(6, 3))->GetGridCollisionClass(), EntityGridCollisionClass::NoPits);
    EXPECT_EQ(SpawnEffect(51, Cell(6, 3))->GetGridCollisionClass(), EntityGridCollisionClass::None);
    const Entity_Effect* rubble = SpawnEffect(27, Cell(6, 3));
    ASSERT_NE(rubble, nullptr);
    EXPECT_EQ(rubble->m_height, -23.0f);
    // The height is copied into the sprite's offset at spawn, so the piece is drawn in the air
    // from its first frame.
    EXPECT_EQ(rubble->PositionOffset.Y, -23.0f);
    EXPECT_EQ(rubble->FallingAcceleration, 1.3f);
    // The starting speed is drawn at random, so the test checks the range from -15 to -5, which is
    // upwards throughout.
    EXPECT_LE(rubble->FallingSpeed, -5.0f);
    EXPECT_GE(rubble->FallingSpeed, -15.0f);
}

TEST_F(EffectTest, PlayerCreepTellsItselfFromEnemyCreep)
{
    // The range starts at -1 to include a number that belongs to no variant, which has to give
    // false.
    for (int32_t variant = -1; variant <= 120; ++variant)
    {
        const bool player = variant == 32 || variant == 37 || variant == 44 || variant == 45 || variant == 46 ||
                            variant == 53 || variant == 54 || variant == 78 || variant == 90 || variant == 92 ||
                            variant == 93;
        EXPECT_EQ(Entity_Effect::IsPlayerCreep(variant), player) << variant;
    }
}

TEST_F(EffectTest, TimeoutSetsTheDeadFlagWhenItRunsOut)
{
    const struct
    {
        int32_t Timeout;
        int32_t Steps;
        // The flag is set by counting down to 0, so a timeout of 2 needs two steps. A timeout that
        // is 0 from the start does not count as run out, and neither does -1.
        bool Dead;
    } rows[] = {{1, 1, true}, {2, 1, false}, {2, 2, true}, {-1, 500, false}, {0, 50, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.Timeout << " after " << row.Steps);
        Entity_Effect* effect = SpawnEffect(8, Cell(6, 3));
        ASSERT_NE(effect, nullptr);
        effect->SetTimeout(row.Timeout);
        for (int i = 0; i < row.Steps; ++i)
            effect->Update();
        EXPECT_EQ(effect->IsDead(), row.Dead);
        EXPECT_TRUE(effect->Exists()) << "the dead flag alone removes nothing";
    }
}

TEST_F(EffectTest, APausedEffectHoldsItsPlaceAndItsCountdown)
{
    Entity_Effect* effect = SpawnEffect(8, Cell(6, 3));
    ASSERT_NE(effect, nullptr);
    effect->SetTimeout(3);
    effect->Velocity = Vector2(5.0f, 0.0f);
    // Two updates use up this pause, and the timeout of 3 stays untouched. The next two updates
    // count again and take it from 3 to 1.
    effect->PauseCountdown = 2;
    effect->Update();
    effect->Update();
    EXPECT_EQ(effect->PauseCountdown, 0);
    EXPECT_EQ(effect->GetTimeout(), 3) << "no behaviour while paused";
    // The limit is 3.01, far below the 10 that two free steps at a speed of 5 would cover.
    EXPECT_LT(effect->Position.X - Cell(6, 3).X, 5.0f * 0.6f + 0.01f) << "held at the remembered place";
    effect->Update();
    effect->Update();
    EXPECT_EQ(effect->GetTimeout(), 1);

    Entity_Effect* frozen = SpawnEffect(8, Cell(6, 3));
    frozen->SetTimeout(1);
    // A negative pause is not counted down and so has no end. The timeout of 1 would otherwise run
    // out on the first Update.
    frozen->PauseCountdown = -1;
    for (int i = 0; i < 20; ++i)
        frozen->Update();
    EXPECT_EQ(frozen->PauseCountdown, -1);
    EXPECT_FALSE(frozen->IsDead());
    EXPECT_EQ(frozen->Position, Cell(6, 3));
}

TEST_F(EffectTest, AFollowerKeepsItsOffsetAndTakesTheParentsVelocity)
{
    Entity_Effect* parent = SpawnEffect(8, Vector2(100, 200));
    Entity_Effect* follower = SpawnEffect(8, Vector2(120, 190));
    ASSERT_TRUE(parent && follower);
    // The offset is taken from where the two stand at this moment: 120 - 100 = 20 and 190 - 200 =
    // -10.
    follower->FollowParent(parent);
    EXPECT_TRUE(follower->IsFollowing);
    EXPECT_EQ(follower->ParentOffset, Vector2(20, -10));
    parent->Position = Vector2(150, 210);
    parent->Velocity = Vector2(4, -2);
    follower->Update();
    // The parent's new place plus the offset plus one step of its velocity: 150 + 20 + 4 = 174 and
    // 210 - 10 - 2 = 198.
    EXPECT_EQ(follower->Position, Vector2(174, 198));
}

TEST_F(EffectTest, OneShotsRemoveThemselvesWhenTheirAnimationEnds)
{
    Entity_Effect* poof = SpawnEffect(15, Cell(6, 3));
    ASSERT_NE(poof, nullptr);
    // The test needs a real animation, as an effect without a sprite would end at once.
    SKIP_UNLESS_BUILT(poof->GetSprite().Loaded, "the poof sprite");
    poof->Update();
    EXPECT_TRUE(poof->Exists()) << "still playing";
    // Starts at 1 to include the Update above. Six frames of two ticks make 12, so the limit of 14
    // leaves two to spare.
    int steps = 1;
    while (poof->Exists() && steps < 100)
    {
        poof->Update();
        ++steps;
    }
    EXPECT_FALSE(poof->Exists());
    EXPECT_LE(steps, 14) << "six frames of two ticks";

    const int32_t before = Count(15) + Count(14);
    // The two variants alternate and are spread over 13 by 7 cells. All 600 have to get a slot,
    // and 30 steps are more than twice as long as a poof lasts.
    for (int i = 0; i < 600; ++i)
        SpawnEffect(i % 2 == 0 ? 15 : 14, Cell(i % 13, i % 7));
    EXPECT_EQ(Count(15) + Count(14), before + 600);
    m_world.Step(30);
    EXPECT_EQ(Count(15), 0) << "a busy room does not fill up with poofs";

    // The step each one-shot goes on: its animation's length, or at once without a sprite.
    const struct
    {
        int32_t Variant;
        int Steps;
    } oneShots[] = {{1, 16}, {2, 12}, {3, 12}, {102, 10}, {103, 8}, {111, 12}, {117, 32}};
    for (const auto& row : oneShots)
    {
        SCOPED_TRACE(row.Variant);
        Entity_Effect* effect = SpawnEffect(row.Variant, Cell(6, 3));
        ASSERT_NE(effect, nullptr);
        int ended = 0;
        while (effect->Exists() && ended < 400)
        {
            effect->Update();
            ++ended;
        }
        // The count includes the Update that removed the effect.
        EXPECT_EQ(ended, row.Steps);
    }
}

TEST_F(EffectTest, PoofsAndStainsSizeThemselvesOnTheirFirstStep)
{
    // A small poof is shown larger than its given scale: 0.4 becomes 0.4 / 0.5 = 0.8, and 0.6
    // becomes 0.6 / 0.75 = 0.8. At 0.5, 0.75 and 1 the result is exactly 1.
    const struct
    {
        float Scale;
        float Shown;
    } poofs[] = {{0.4f, 0.8f}, {0.5f, 1.0f}, {0.6f, 0.8f}, {0.75f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& row : poofs)
    {
        Entity_Effect* poof = SpawnEffect(14, Cell(6, 3));
        poof->GetSprite().Scale = Vector2(row.Scale, row.Scale);
        poof->Update();
        EXPECT_NEAR(poof->GetSpriteScale().X, row.Shown, 1e-4f) << row.Scale;
    }

    // The rows sit on the edges between sizes. A value on the limit belongs to the larger size:
    // 0.39 gives size 1 and 0.4 size 2, 1.19 gives size 4 and 1.2 size 5.
    const struct
    {
        float Scale;
        const char* Animation;
    } stains[] = {{0.39f, "Size1BloodStains"}, {0.4f, "Size2BloodStains"}, {0.6f, "Size3BloodStains"},
                  {1.19f, "Size4BloodStains"}, {1.2f, "Size5BloodStains"}, {1.99f, "Size5BloodStains"},
                  {2.0f, "Size6BloodStains"}};
    for (const auto& row : stains)
    {
        Entity_Effect* stain = SpawnEffect(7, Cell(6, 3));
        SKIP_UNLESS_BUILT(stain->GetSprite().Loaded, "the blood stain sprite");
        // Two scales are at work: the sprite's scale picks the animation, and the effect's own
        // Scale of 0.5 then replaces it as the scale that is drawn.
        stain->GetSprite().Scale = Vector2(row.Scale, row.Scale);
        stain->Scale = 0.5f;
        stain->Update();
        EXPECT_TRUE(stain->GetSprite().IsPlaying(row.Animation)) << row.Scale;
        EXPECT_EQ(stain->GetSpriteScale(), Vector2(0.5f, 0.5f)) << "the sheet carries the size";
    }
}

TEST_F(EffectTest, AStainKeepsAGivenAlphaAndDrawsOneForAnOpaqueColour)
{
    Entity_Effect* tinted = SpawnEffect(7, Cell(6, 3));
    ColorMod faint;
    faint.SetA(0.7f);
    tinted->SetColor(faint, -1, 255, false, true);
    tinted->Update();
    EXPECT_FLOAT_EQ(tinted->GetColor().Tint[3], 0.7f);
    bool seen[6] = {};
    // Enough stains for six values to show up: if they are equally likely, the chance that a given
    // one is missing after 120 draws is (5/6) to the power of 120, or about 3 in ten billion.
    for (int i = 0; i < 120; ++i)
    {
        Entity_Effect* stain = SpawnEffect(7, Cell(6, 3));
        stain->Update();
        const float alpha = stain->GetColor().Tint[3];
        // Turns the alpha into an index from 0 to 5, so 0.7 gives 2. It is rounded because a
        // difference of floats can fall just short of the whole number.
        const int step = static_cast<int>(std::lround((alpha - 0.5f) * 10.0f));
        // An ASSERT and not an EXPECT, because the value is used as an index into seen a few lines
        // on.
        ASSERT_TRUE(step >= 0 && step <= 5) << alpha;
        EXPECT_NEAR(alpha, 0.5f + step * 0.1f, 1e-5f);
        seen[step] = true;
    }
    for (bool step : seen)
        EXPECT_TRUE(step) << "every alpha from 0.5 to 1.0 comes up";
}

} // namespace
