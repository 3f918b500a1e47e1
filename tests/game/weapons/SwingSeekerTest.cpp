/*
 * Checks the seeker that item 168 puts in the player's hands while the swinging knife charges, and
 * the mark that decides where it lands. The constructor makes the knife, Hold runs pressed steps
 * at a chosen charge, and LetGo runs the release. The waiting seeker sits in AimEntity and the
 * mark in FiringEntityB, and a release uses up both. How long the hold lasts decides the landing
 * place: one frame gives a seeker without a mark, a second frame adds the mark.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Math/Random.h"
#include "FloorWorld.h"
#include "SwingingKnifePlayer.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityList.h"
#include "pickups/Entity_Effect.h"
#include "player/WeaponStep.h"
#include "weapons/Entity_Knife.h"

namespace {

using ZIRK::Math::Vector2;

// The seeker item (168) with the swinging knife: the charge puts a seeker in the player's hands,
// the aim steers a mark while it waits, and letting go hurls it at the mark.
class SwingSeekerTest : public ::testing::Test
{
protected:
    SwingSeekerTest()
    {
        SeedRandom(23);
        ArmSwingingKnife(m_world.Player, 5);
        m_world.Player.Inventory.CollectibleNum[168] = 1;
        m_world.SetFrameCount(21);
        // With no charge, an unpressed step makes the knife and releases nothing, so each test can
        // begin straight away with Hold(1).
        m_world.Player.Weapons.WeaponCharge = 0;
        WeaponStep make = SwingStep(m_world.Player, false, 1);
        m_world.Player.Weapons.FireSwingingKnife(make);
    }

    void Hold(int32_t charge)
    {
        m_world.Player.Weapons.WeaponCharge = charge;
        WeaponStep hold = SwingStep(m_world.Player, true, 1);
        m_world.Player.Weapons.FireSwingingKnife(hold);
    }
    // Sets no charge of its own, so a Hold has to come first or there is no seeker to let go.
    void LetGo(int32_t numTears)
    {
        WeaponStep release = SwingStep(m_world.Player, false, numTears);
        m_world.Player.Weapons.FireSwingingKnife(release);
    }
    Entity_Effect* Held() { return dynamic_cast<Entity_Effect*>(m_world.Player.Weapons.AimEntity.Get()); }
    Entity* Mark() { return m_world.Player.Weapons.FiringEntityB.Get(); }
    // Finds thrown and still carried seekers alike, since a hidden one is in the room list too.
    // Callers should let go first if they want a volley's count.
    std::vector<Entity_Effect*> Seekers()
    {
        std::vector<Entity_Effect*> found;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Exists() && entity->Type == EntEffect && entity->Variant == EffectThrownBomb)
                found.push_back(static_cast<Entity_Effect*>(entity));
        return found;
    }

    FloorWorld m_world;
};

TEST_F(SwingSeekerTest, TheChargeHoldsAGroundedSeekerAndTheAimSteersAMarkWhileItWaits)
{
    Hold(1);
    Entity_Effect* seeker = Held();
    ASSERT_NE(seeker, nullptr) << "the seeker comes on the charge's first frame";
    EXPECT_EQ(seeker->Variant, EffectThrownBomb);
    EXPECT_FALSE(seeker->Visible);
    EXPECT_EQ(seeker->State, 0) << "a held seeker does not fly";
    EXPECT_EQ(Mark(), nullptr) << "the mark comes once a seeker waits";

    Hold(2);
    Entity* mark = Mark();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->Variant, EffectTargetMark);
    EXPECT_EQ(mark->Position, m_world.Player.Position);
    EXPECT_EQ(mark->Velocity, Vector2(8, 0));
    Hold(3);
    EXPECT_EQ(Mark(), mark) << "the same mark is steered on";
    // Each held step adds 8 along the aim to the mark's velocity, so two steps give 16. Nothing
    // updates the mark in between, so the sum is exact and its position hasn't moved.
    EXPECT_EQ(mark->Velocity, Vector2(16, 0));
    EXPECT_EQ(Held(), seeker);

    const Vector2 aimed = m_world.Player.Position + Vector2(150, 0);
    // The mark is moved by hand because no update carries it there. At 150 it is well away from
    // the 80 ahead that a seeker without a mark uses, so the two landing places can't be mixed up.
    mark->Position = aimed;
    LetGo(1);
    EXPECT_EQ(Held(), nullptr);
    EXPECT_TRUE(seeker->Visible);
    EXPECT_EQ(seeker->State, 1) << "hurled, it takes off";
    EXPECT_EQ(seeker->TargetPosition, aimed) << "it lands on the mark";
    EXPECT_FALSE(mark->Exists()) << "the mark goes with the throw";

    seeker->Update();
    EXPECT_GT(seeker->Velocity.X, 0.0f) << "it flies toward the mark";
    EXPECT_NEAR(seeker->Velocity.Y, 0.0f, 1e-3f) << "straight at the mark, level with the player";
    EXPECT_LT(seeker->PositionOffset.Y, 0.0f) << "and rises";
}

TEST_F(SwingSeekerTest, WithoutAMarkTheSeekerLandsAheadAndAVolleyFansAboutTheLine)
{
    // A single held frame makes the seeker but no mark, so the release has to fall back on a place
    // straight ahead.
    Hold(1);
    Entity_Effect* seeker = Held();
    ASSERT_NE(seeker, nullptr);
    const Vector2 from = m_world.Player.Position;
    LetGo(3);
    const std::vector<Entity_Effect*> seekers = Seekers();
    ASSERT_EQ(seekers.size(), 3u);
    // Each takes off with its own place in the volley, the held one in the middle.
    std::vector<int32_t> states;
    // The spread turns the line but keeps its length, so the distance to the player is 80 for each
    // seeker although their targets differ.
    for (const Entity_Effect* each : seekers)
    {
        states.push_back(each->State);
        EXPECT_NEAR(each->TargetPosition.Distance(from), 80.0f, 1e-3f) << "80 ahead, turned by its spread";
    }
    // The states are sorted because the room list's order doesn't matter here, only that places 1,
    // 2 and 3 are each taken once.
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(seeker->State, 2);
    // The middle seeker has no turn, so its target can be checked on both axes: 80 further along X
    // and level in Y.
    EXPECT_NEAR(seeker->TargetPosition.X, from.X + 80.0f, 1e-3f);
    EXPECT_NEAR(seeker->TargetPosition.Y, from.Y, 1e-3f);
}

} // namespace
