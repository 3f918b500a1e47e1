#include <gtest/gtest.h>

#include <string>

#include "TearWorld.h"

namespace {

using ZIRK::Math::Vector2;

class TearEntityTest : public ::testing::Test
{
protected:
    TearWorld m_world;
};

TEST_F(TearEntityTest, ANewTearStartsHighAndDriftsSlowly)
{
    for (int i = 0; i < 20; ++i)
    {
        Entity_Tear* tear = m_world.SpawnTear(0, Vector2(200, 200));
        ASSERT_NE(tear, nullptr);
        EXPECT_FLOAT_EQ(tear->Height, -23.0f);
        EXPECT_FLOAT_EQ(tear->PositionOffset.Y, -26.5f);
        EXPECT_GE(tear->FallingSpeed, -0.1f);
        EXPECT_LT(tear->FallingSpeed, 0.1f);
        EXPECT_FLOAT_EQ(tear->CollisionDamage, 3.5f);
        EXPECT_FLOAT_EQ(tear->BaseDamage, 3.5f);
        EXPECT_EQ(tear->GetGridCollisionClass(), EntityGridCollisionClass::Bullet);
        EXPECT_FLOAT_EQ(tear->HomingFriction, 0.85f);
        EXPECT_FLOAT_EQ(tear->KnockbackMultiplier, 1.7f);
        EXPECT_EQ(tear->AnimationKey, -1);
        tear->Remove();
    }
}

TEST_F(TearEntityTest, TheDrawnHeightBendsOnlyForTearsWithoutAcceleration)
{
    Entity_Tear* tear = m_world.SpawnTear(0, Vector2(200, 200));
    ASSERT_NE(tear, nullptr);
    const struct
    {
        float Acceleration;
        float Height;
        float Drawn;
    } cases[] = {
        {0.0f, -23.0f, -26.5f}, {0.0f, -5.0f, -5.25f},  {0.0f, -10.0f, -20.0f},
        {0.001f, -10.0f, -20.0f}, {0.0011f, -10.0f, -10.0f}, {0.5f, -23.0f, -23.0f},
    };
    for (const auto& c : cases)
    {
        tear->FallingAcceleration = c.Acceleration;
        tear->SetHeight(c.Height);
        EXPECT_FLOAT_EQ(tear->PositionOffset.Y, c.Drawn) << c.Acceleration << " " << c.Height;
    }
}

TEST_F(TearEntityTest, TheSizeStepPicksTheAnimationAndTheSpriteFactor)
{
    const struct
    {
        int32_t Variant;
        float Scale;
        const char* Animation;
        float LayerScale;
    } cases[] = {
        {0, 1.0f, "RegularTear6", 1.0f},   {0, 1.04f, "RegularTear6", 1.0f}, {0, 1.1f, "RegularTear7", 1.0f},
        {0, 0.29f, "RegularTear1", 1.0f},  {0, 0.31f, "RegularTear2", 1.0f}, {0, 2.55f, "RegularTear12", 1.0f},
        {0, 2.6f, "RegularTear13", 2.6f / 2.75f}, {0, 5.5f, "RegularTear13", 2.0f}, {1, 1.0f, "BloodTear6", 1.0f},
        {34, 0.5f, "BloodTear2", 1.0f},    {2, 2.75f, "Tooth6Move", 1.0f},   {2, 0.25f, "Tooth1Move", 1.0f},
        {30, 1.1f, "Tooth3Move", 1.0f},    {22, 1.0f, "Stone3Move", 1.0f},   {29, 0.5f, "Stone1Move", 1.0f},
        {4, 2.0f, "Idle", 1.0f},           {5, 2.75f, "MoveHori", 1.0f},
    };
    for (const auto& c : cases)
    {
        Entity_Tear* tear = m_world.SpawnTear(c.Variant, Vector2(200, 200));
        ASSERT_NE(tear, nullptr);
        tear->SetScale(c.Scale);
        EXPECT_TRUE(tear->GetSprite().IsPlaying(c.Animation)) << c.Variant << " at " << c.Scale;
        ASSERT_GT(tear->GetSprite().GetLayerCount(), 0u);
        EXPECT_FLOAT_EQ(tear->GetSprite().LayerStates[0].Scale.X, c.LayerScale) << c.Variant << " at " << c.Scale;
        EXPECT_FLOAT_EQ(tear->Size, 6.0f * c.Scale) << "the collision size follows the scale";
        tear->Remove();
    }
}

TEST_F(TearEntityTest, GrowingAndGuidedTearsStretchToTheirExactScale)
{
    for (int32_t flag : {7, 60})
    {
        Entity_Tear* tear = m_world.SpawnTear(0, Vector2(200, 200));
        tear->SetTearFlags(1ull << flag);
        tear->SetScale(1.1f);
        EXPECT_TRUE(tear->GetSprite().IsPlaying("RegularTear7"));
        EXPECT_FLOAT_EQ(tear->GetSprite().LayerStates[0].Scale.X, 1.1f / 1.125f) << "flag " << flag;
        tear->Remove();
    }
}

TEST_F(TearEntityTest, AnUnchangedStepDoesNotRestartTheAnimation)
{
    Entity_Tear* tear = m_world.SpawnTear(0, Vector2(200, 200));
    tear->SetScale(1.0f);
    tear->GetSprite().Update();
    tear->GetSprite().Update();
    tear->GetSprite().Update();
    const int32_t running = tear->GetSprite().GetFrame();
    ASSERT_GT(running, 0);
    tear->SetScale(1.02f);
    EXPECT_EQ(tear->GetSprite().GetFrame(), running) << "same step, same key";
    EXPECT_EQ(tear->AnimationKey, 6);
    tear->SetScale(1.15f);
    EXPECT_EQ(tear->GetSprite().GetFrame(), 0) << "a new step starts its animation";
    EXPECT_EQ(tear->AnimationKey, 7);
}

TEST_F(TearEntityTest, ScaleHasAFloorAndTheSlowSpinDoublesIt)
{
    Entity_Tear* tear = m_world.SpawnTear(0, Vector2(200, 200));
    tear->SetScale(0.0f);
    EXPECT_FLOAT_EQ(tear->Scale, 0.01f);
    EXPECT_FLOAT_EQ(tear->BaseScale, 0.01f);

    Entity_Tear* coin = m_world.SpawnTear(8, Vector2(200, 200));
    coin->SetScale(1.0f);
    EXPECT_FLOAT_EQ(coin->Scale, 2.0f);
    coin->ResetSpriteScale();
    EXPECT_FLOAT_EQ(coin->Scale, 4.0f);
    EXPECT_TRUE(coin->GetSprite().IsPlaying("RotateSlow"));
}

TEST_F(TearEntityTest, ACopyKeepsTheTrailingKindsAndMakesTheRestPlainCopies)
{
    const struct
    {
        int32_t Variant;
        int32_t CopyVariant;
    } cases[] = {{0, 21}, {1, 21}, {21, 21}, {34, 21}, {35, 35}, {36, 21}, {37, 37}, {38, 38}};
    for (const auto& c : cases)
    {
        Entity_Tear* tear = m_world.SpawnTear(c.Variant, Vector2(200, 200), Vector2(3, 1), 2);
        tear->SetHeight(-15.0f);
        tear->FallingSpeed = 0.4f;
        tear->SetScale(1.3f);
        tear->Scale = 1.5f;
        tear->SetTearFlags(1ull << 3);
        tear->SetCollisionDamage(7.0f);
        tear->TearIndex = 9;
        tear->KnockbackMultiplier = 2.5f;
        const uint32_t state = tear->GetDropSeed();
        Entity_Tear* copy = tear->SpawnCopy(nullptr);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Variant, c.CopyVariant) << "from variant " << c.Variant;
        EXPECT_EQ(copy->SubType, 2);
        EXPECT_EQ(copy->InitSeed, state);
        EXPECT_EQ(copy->Position, Vector2(200, 200));
        EXPECT_EQ(copy->Velocity, Vector2(3, 1));
        EXPECT_FLOAT_EQ(copy->Height, -15.0f);
        EXPECT_FLOAT_EQ(copy->FallingSpeed, 0.4f);
        EXPECT_FLOAT_EQ(copy->BaseScale, 1.5f) << "the copy's base is this tear's current scale";
        EXPECT_EQ(copy->TearFlags, 1ull << 3);
        EXPECT_FLOAT_EQ(copy->CollisionDamage, 7.0f);
        EXPECT_FLOAT_EQ(copy->BaseDamage, 7.0f);
        EXPECT_EQ(copy->TearIndex, 9);
        EXPECT_FLOAT_EQ(copy->KnockbackMultiplier, 2.5f);
        tear->Remove();
        copy->Remove();
    }
}

TEST_F(TearEntityTest, OverlaysLoadWithTheirFlagsAndStayWhenTheFlagGoes)
{
    Entity_Tear* tear = m_world.SpawnTear(0, Vector2(200, 200));
    EXPECT_FALSE(tear->GetHaloSprite().Loaded);
    tear->SetTearFlags(1ull << 32);
    EXPECT_TRUE(tear->GetHaloSprite().Loaded);
    EXPECT_TRUE(tear->GetHaloSprite().IsPlaying("Idle"));
    tear->SetScale(2.0f);
    EXPECT_FLOAT_EQ(tear->GetHaloSprite().GetScale().X, 0.9f) << "the halo is drawn at 0.45 of the tear's scale";
    tear->SetTearFlags(0);
    EXPECT_TRUE(tear->GetHaloSprite().Loaded);

    tear->SetTearFlags((1ull << 37) | (1ull << 54));
    EXPECT_EQ(tear->GetEffectSprite().Filename, "gfx/TearFlag54Effect.anm2") << "the horn wins";
    tear->SetDeadEyeIntensity(0.4f);
    EXPECT_TRUE(tear->GetDeadEyeSprite().Loaded);
    EXPECT_FLOAT_EQ(tear->GetDeadEyeSprite().Color.Tint[3], 0.4f);
    tear->SetDeadEyeIntensity(0.9f);
    EXPECT_FLOAT_EQ(tear->DeadEyeIntensity, 0.9f);
    EXPECT_FLOAT_EQ(tear->GetDeadEyeSprite().Color.Tint[3], 0.4f) << "a later intensity keeps the first colour";
}

} // namespace
