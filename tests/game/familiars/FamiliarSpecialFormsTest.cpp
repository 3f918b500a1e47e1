/*
 * Checks the familiar that swaps its own variant for another, with the seed deciding which. The
 * tests spawn it with a known seed, call ChangeMirageFamiliarForm and compare the result with
 * FormOf, which works out the same rolls separately. Each change also leaves a new seed in
 * InitSeed, so one starting seed fixes the whole chain of forms.
 */
#include <gtest/gtest.h>

#include "FamiliarWorld.h"
#include "Math/RNG.h"

// The shape changer: a sequence of forms fixed by its first seed, a change that keeps its
// place, its chain and its player, and drops what the old form held.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kShapeChanger = 51;
constexpr int32_t kFamiliarSpecialFormsFollower = 1;
// The order counts as much as the contents, since a roll picks by index. The changer's own
// variant, 51, is in the list, so a change can land on it again.
constexpr int32_t kForms[] = {3, 4, 47, 51, 53, 54, 55, 58, 59, 61, 63, 80, 87, 92, 107, 108, 112};

// The form a change of a familiar with the seed takes, and the seed of the form after it.
int32_t FormOf(uint32_t seed, uint32_t& nextSeed)
{
    RNG rng;
    rng.SetSeed(seed, 33);
    // The first roll picks the form and the second becomes the next seed, so the two cannot change
    // places. The seed is passed by value, which lets a caller give the same variable for both
    // arguments.
    const int32_t form = kForms[rng.Next() % 17];
    nextSeed = rng.Next();
    return form;
}

class FamiliarSpecialFormsTest : public ::testing::Test
{
protected:
    Entity_Familiar* SpawnChanger(uint32_t seed)
    {
        return Entity_Familiar::FromEntity(m_world.GetFloor().Spawn(EntFamiliar, kShapeChanger, Vector2(200.0f, 220.0f),
                                                                   Vector2(), nullptr, 0, seed));
    }

    FamiliarWorld m_world;
};

TEST_F(FamiliarSpecialFormsTest, EachSeedGivesItsOwnFixedSequenceOfForms)
{
    for (uint32_t seed : {1u, 77u, 4242u, 900001u})
    {
        Entity_Familiar* familiar = SpawnChanger(seed);
        ASSERT_NE(familiar, nullptr);
        uint32_t expectedSeed = seed;
        for (int32_t change = 0; change < 5; ++change)
        {
            const int32_t form = FormOf(expectedSeed, expectedSeed);
            familiar->ChangeMirageFamiliarForm();
            EXPECT_EQ(familiar->Variant, form) << seed << " change " << change;
            // The seed must match after every change, not just the form, or the next change in the
            // loop would go astray.
            EXPECT_EQ(familiar->InitSeed, expectedSeed) << seed << " change " << change;
            EXPECT_TRUE(familiar->FormChanging);
        }
        familiar->Remove();
    }
}

TEST_F(FamiliarSpecialFormsTest, ChangeKeepsPlaceMotionAndPlayerAndSkipsTheAppearPhase)
{
    Entity_Familiar* familiar = SpawnChanger(77);
    ASSERT_NE(familiar, nullptr);
    familiar->Position = Vector2(250.0f, 260.0f);
    familiar->Velocity = Vector2(1.5f, -2.0f);
    familiar->SpawnerType = 1;
    familiar->SpawnerVariant = 2;
    familiar->ChangeMirageFamiliarForm();
    EXPECT_EQ(familiar->Position, Vector2(250.0f, 260.0f));
    EXPECT_EQ(familiar->Velocity, Vector2(1.5f, -2.0f));
    EXPECT_EQ(familiar->SpawnerType, 1);
    EXPECT_EQ(familiar->SpawnerVariant, 2);
    EXPECT_EQ(familiar->GetPlayer(), &m_world.Player);
    EXPECT_EQ(familiar->AppearCountdown, 0);
}

TEST_F(FamiliarSpecialFormsTest, FollowerFormKeepsItsPlaceBetweenTheSameNeighbours)
{
    // Seeds whose first form walks in the chain, and one whose first form does not.
    uint32_t followerSeed = 0;
    // Looks for the first seed whose form is one of the four that walk in the chain. The assertion
    // below stops the test if none of the 199 seeds gives one.
    for (uint32_t seed = 1; seed < 200 && followerSeed == 0; ++seed)
    {
        uint32_t next = 0;
        const int32_t form = FormOf(seed, next);
        if (form == 3 || form == 4 || form == 54 || form == 112)
            followerSeed = seed;
    }
    ASSERT_NE(followerSeed, 0u);
    Entity_Familiar* ahead = m_world.Spawn(kFamiliarSpecialFormsFollower);
    Entity_Familiar* changer = SpawnChanger(followerSeed);
    Entity_Familiar* behind = m_world.Spawn(kFamiliarSpecialFormsFollower);
    ASSERT_NE(behind, nullptr);
    ASSERT_EQ(changer->GetParent(), ahead);
    ASSERT_EQ(behind->GetParent(), changer);
    // The links are checked from both sides afterwards, because a change that took the familiar
    // out and added it at the end would put it after the one behind it.
    changer->ChangeMirageFamiliarForm();
    EXPECT_TRUE(changer->IsFollower);
    EXPECT_EQ(changer->GetParent(), ahead);
    EXPECT_EQ(ahead->GetChild(), changer);
    EXPECT_EQ(changer->GetChild(), behind);
    EXPECT_EQ(behind->GetParent(), changer);
}

TEST_F(FamiliarSpecialFormsTest, ChangeRemovesWhatTheOldFormHeld)
{
    Entity_Familiar* familiar = SpawnChanger(4242);
    ASSERT_NE(familiar, nullptr);
    Entity* linked = m_world.SpawnEntity(EntFamiliar, 43, Vector2(300.0f, 300.0f));
    Entity* weapon = m_world.SpawnEntity(EntFamiliar, 43, Vector2(320.0f, 300.0f));
    ASSERT_NE(weapon, nullptr);
    familiar->SetLinkedEntity(linked);
    familiar->SetLinkedWeapon(weapon);
    // The held entities must go and the links to them must be cleared too, or the new form would
    // still point at what was removed.
    familiar->ChangeMirageFamiliarForm();
    EXPECT_FALSE(linked->Exists());
    EXPECT_FALSE(weapon->Exists());
    EXPECT_EQ(familiar->GetLinkedEntity(), nullptr);
    EXPECT_EQ(familiar->GetLinkedWeapon(), nullptr);
}

TEST_F(FamiliarSpecialFormsTest, ChangingFamiliarTakesANewFormEveryThreeHundredFrames)
{
    Entity_Familiar* familiar = SpawnChanger(77);
    ASSERT_NE(familiar, nullptr);
    familiar->ChangeMirageFamiliarForm();
    int32_t changes = 0;
    uint32_t seed = familiar->InitSeed;
    for (int32_t frame = 0; frame < 600; ++frame)
    {
        m_world.Step();
        // The seed is watched and not the variant, because two rolls in a row may pick the same
        // form and that change would go unseen. In 600 frames there is room for two changes.
        if (familiar->InitSeed != seed)
        {
            ++changes;
            seed = familiar->InitSeed;
        }
    }
    EXPECT_EQ(changes, 2);
}

} // namespace
