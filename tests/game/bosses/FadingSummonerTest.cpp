/*
 * Drives the boss of type 403 through its states and checks what each one leaves behind. State 13
 * summons a minion and passes to 16, the fade, whose phases in I1 run from faded (1) through the
 * glide (2) to the fade-in (3). From there it goes on to another summon, the lasers of state 8,
 * the drifters of state 14 or the idle of state 3. I2 carries a touch from the faded wait to the
 * next summon. Tests either step a seeded RoutineWorld until a state ends, or set the fields by
 * hand and call AI_Type403 directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RoomDigest.h"
#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Laser.h"

namespace fading_summoner_test {

using ZIRK::Math::Vector2;

Entity_NPC* Summoner(RoutineWorld& world, int32_t subtype = 0, Vector2 at = CellCentre(7, 4))
{
    return world.SpawnAwake(403, 0, at, subtype);
}

// An NPC counted in the boss's group, placed away from it.
Entity_NPC* Minion(RoutineWorld& world, const Entity_NPC& boss, int column)
{
    Entity_NPC* minion = world.SpawnAwake(227, 0, CellCentre(column, 8));
    // GroupIdx set to the boss's Index is what makes it count as a minion; GroupOf matches on the
    // same pair. A failed spawn is handed back as null for the caller's assert.
    if (minion != nullptr)
        minion->GroupIdx = boss.Index;
    return minion;
}

std::vector<Entity_NPC*> GroupOf(RoutineWorld& world, const Entity_NPC& boss, int32_t type)
{
    std::vector<Entity_NPC*> found;
    for (Entity* entity : world.Living(type))
    {
        auto* npc = static_cast<Entity_NPC*>(entity);
        if (npc->GroupIdx == boss.Index)
            found.push_back(npc);
    }
    return found;
}

std::vector<Entity_Laser*> LasersOf(RoutineWorld& world, const Entity& parent)
{
    std::vector<Entity_Laser*> found;
    for (Entity* entity : world.Living(7))
    {
        if (entity->GetParent() == &parent)
            found.push_back(static_cast<Entity_Laser*>(entity));
    }
    return found;
}

// Marks the animation as played to its end, so that the routine's next call moves on.
void FinishAnimation(Entity_NPC& boss, const char* name)
{
    boss.GetSprite().SetFrame(name, 1000.0f);
}

// Brings an angle into one turn so that differences across 0 compare well. std::fmod keeps the
// sign of its argument, hence the added turn: -90 stays -90 and becomes 270, while 450 becomes 90.
float Wrapped(float degrees)
{
    const float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

TEST(FadingSummonerTest, ItStartsBySummoningAndKeepsToTheWalls)
{
    RoutineWorld world(401);
    Entity_NPC* boss = Summoner(world);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->State, 13);
    EXPECT_EQ(boss->StateFrame, 0);
    EXPECT_EQ(boss->GetGridCollisionClass(), EntityGridCollisionClass::Walls);
    EXPECT_EQ(boss->SplatColor, ColorMod(0.0f, 0.0f, 0.0f, 0.3f, 0.8f, 0.8f, 0.8f));
    EXPECT_TRUE(boss->IsBoss());
}

// Above a quarter of its health it adds a minion only with none; below a quarter with fewer than
// two; a touch while faded adds one whatever their number. The second form calls triple spitters.
TEST(FadingSummonerTest, TheSummonAddsAMinionBelowItsCap)
{
    // 0.26 and 0.24 lie on either side of the quarter. In the last row the standing minion is a
    // 227 while the count is of 277s, so 0 before and 0 after shows that the cap goes by the group
    // and not by the type the form would call.
    const struct
    {
        float Fraction;
        int Minions;
        bool Touched;
        int32_t SubType;
        int32_t MinionType;
        int Added;
    } cases[] = {
        {0.26f, 0, false, 0, 227, 1}, {0.26f, 1, false, 0, 227, 0}, {0.24f, 1, false, 0, 227, 1},
        {0.24f, 2, false, 0, 227, 0}, {1.0f, 3, true, 0, 227, 1},   {1.0f, 0, false, 1, 277, 1},
        {1.0f, 1, false, 1, 277, 0},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(402);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* boss = Summoner(world, c.SubType);
        ASSERT_NE(boss, nullptr);
        boss->HitPoints = boss->MaxHitPoints * c.Fraction;
        for (int i = 0; i < c.Minions; ++i)
            ASSERT_NE(Minion(world, *boss, 2 + 3 * i), nullptr);
        boss->I2 = c.Touched ? 1 : 0;
        const size_t before = GroupOf(world, *boss, c.MinionType).size();
        Vector2 bossAt = boss->Position;
        // A negative value means no new minion has been seen, which also keeps a later frame from
        // overwriting the first measurement.
        float spawnDistance = -1.0f;
        for (int frame = 0; frame < 120 && boss->State == 13; ++frame)
        {
            // Taken before the step, because the boss can move within the step that spawns the
            // minion and the distance counts from where it stood.
            bossAt = boss->Position;
            world.Step();
            const auto group = GroupOf(world, *boss, c.MinionType);
            if (spawnDistance < 0.0f && group.size() > before)
                spawnDistance = (group.back()->Position - bossAt).Length();
        }
        const size_t after = GroupOf(world, *boss, c.MinionType).size();
        EXPECT_EQ(static_cast<int>(after - before), c.Added) << c.Fraction << " " << c.Minions << " " << c.SubType;
        EXPECT_EQ(boss->State, 16) << "the summon ends in the fade";
        EXPECT_EQ(boss->I2, 0) << "a summon spends the touch";
        if (c.Added != 0)
        {
            EXPECT_NEAR(spawnDistance, 70.0f, 1.0f);
        }
    }
}

TEST(FadingSummonerTest, TheCallSoundsOncePerSummon)
{
    RoutineWorld world(403);
    Entity_NPC* boss = Summoner(world);
    ASSERT_NE(boss, nullptr);
    for (int frame = 0; frame < 120 && boss->State == 13; ++frame)
        world.Step();
    ASSERT_EQ(world.CountSounds(417), 1u);
    for (const auto& sound : world.Sounds)
    {
        if (sound.Id != 417)
            continue;
        EXPECT_FLOAT_EQ(sound.Volume, 1.0f);
        EXPECT_EQ(sound.Delay, 2);
        EXPECT_FLOAT_EQ(sound.Pitch, 1.0f);
    }
}

TEST(FadingSummonerTest, FadedItCannotBeHitAndWaitsForItsMinionsToGo)
{
    RoutineWorld world(404);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* boss = Summoner(world);
    ASSERT_NE(boss, nullptr);
    for (int frame = 0; frame < 200 && !(boss->State == 16 && boss->I1 == 1); ++frame)
        world.Step();
    ASSERT_EQ(boss->State, 16);
    ASSERT_EQ(boss->I1, 1);
    EXPECT_TRUE(boss->IsInvincible());
    EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::None);
    const auto minions = GroupOf(world, *boss, 227);
    ASSERT_EQ(minions.size(), 1u);
    world.Step(60);
    EXPECT_EQ(boss->I1, 1) << "its minion still lives";
    // The minion gone mid-fade, it glides back.
    minions.front()->Remove();
    world.Step(3);
    EXPECT_EQ(boss->I1, 2);
    EXPECT_TRUE(boss->IsInvincible());
}

// A player nearer than both sizes together touches it; the touch cuts the wait short.
TEST(FadingSummonerTest, ATouchWhileFadedEndsTheWait)
{
    const struct
    {
        float Beyond;
        int32_t Touch;
        int32_t Phase;
    } cases[] = {{-0.5f, 1, 2}, {0.5f, 0, 1}};
    for (const auto& c : cases)
    {
        RoutineWorld world(405);
        Entity_NPC* boss = Summoner(world);
        ASSERT_NE(boss, nullptr);
        // Without a living minion the wait would end by itself and the row at 0.5 could not stay
        // in phase 1.
        ASSERT_NE(Minion(world, *boss, 1), nullptr);
        boss->State = 16;
        boss->I1 = 1;
        boss->Velocity = Vector2();
        const float reach = world.Player().Size + boss->Size;
        world.Player().Position = boss->Position + Vector2(reach + c.Beyond, 0.0f);
        // One direct call runs the routine on the exact distance set above, whereas a world step
        // could also move the boss or the player first.
        AI_Type403(*boss);
        EXPECT_EQ(boss->I2, c.Touch) << c.Beyond;
        EXPECT_EQ(boss->I1, c.Phase) << c.Beyond;
    }
}

// The glide ends on its 121st frame, or once the middle is nearer than 45.
TEST(FadingSummonerTest, TheGlideEndsNearTheMiddleOrAfter121Frames)
{
    // StateFrame counts from 0, so the call made at 120 is the 121st. The last two rows start at
    // frame 0, where the time limit cannot apply, and put 44 and 46 around the distance of 45.
    const struct
    {
        int32_t Frame;
        float FromMiddle;
        int32_t Phase;
    } cases[] = {{119, 200.0f, 2}, {120, 200.0f, 3}, {0, 44.0f, 3}, {0, 46.0f, 2}};
    for (const auto& c : cases)
    {
        RoutineWorld world(406);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* boss = Summoner(world);
        ASSERT_NE(boss, nullptr);
        boss->State = 16;
        boss->I1 = 2;
        boss->StateFrame = c.Frame;
        // The test enters phase 2 directly, so it sets by hand what fading out would have left.
        // Otherwise the checks below could not show that the glide's end lifts both.
        boss->SetInvincible(true);
        boss->SetEntityCollisionClass(EntityCollisionClass::None);
        boss->Position = world.Grid().GetCenterPos() + Vector2(c.FromMiddle, 0.0f);
        AI_Type403(*boss);
        EXPECT_EQ(boss->I1, c.Phase) << c.Frame << " " << c.FromMiddle;
        EXPECT_EQ(boss->IsInvincible(), c.Phase == 2) << c.Frame << " " << c.FromMiddle;
        EXPECT_EQ(boss->GetEntityCollisionClass() == EntityCollisionClass::All, c.Phase == 3);
    }
}

TEST(FadingSummonerTest, TheGlideHeadsForTheMiddleAtNoMoreThan3Point2)
{
    RoutineWorld world(407);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* boss = Summoner(world);
    ASSERT_NE(boss, nullptr);
    boss->State = 16;
    boss->I1 = 2;
    // 100 units above the middle, as Y grows downwards, so the way to the goal is along +Y and the
    // starting speed of 10 is far above the cap.
    boss->Position = world.Grid().GetCenterPos() + Vector2(0.0f, -100.0f);
    boss->Velocity = Vector2(0.0f, 10.0f);
    AI_Type403(*boss);
    // 3.2 toward the middle, and the half-unit roam the boss walk adds after it.
    EXPECT_GE(boss->Velocity.Length(), 2.7f);
    EXPECT_LE(boss->Velocity.Length(), 3.7f);
    boss->Velocity = Vector2();
    AI_Type403(*boss);
    // From rest a single call gives 1.2; a roam straight against it still leaves 0.7, just over
    // the bound.
    EXPECT_GT(boss->Velocity.Y, 0.6f) << "1.2 toward the middle below";
}

// Faded in: a touch with fewer than four minions calls one more; else the lasers, or for the
// second form the pair of drifters while no unfriendly one is left, and idling while one is.
TEST(FadingSummonerTest, FadingInLeadsToTheNextAttack)
{
    // The rows with four minions show a touch that no longer summons: the first form goes to 8 and
    // the second to 14. The last two differ in the Friendly flag alone, which turns idling into
    // the drifter call.
    const struct
    {
        int32_t SubType;
        int32_t Touch;
        int Minions;
        int Drifters;
        bool Friendly;
        int32_t State;
    } cases[] = {
        {0, 1, 3, 0, false, 13}, {0, 1, 4, 0, false, 8}, {0, 0, 0, 0, false, 8},  {1, 1, 3, 0, false, 13},
        {1, 1, 4, 0, false, 14}, {1, 0, 0, 1, false, 3}, {1, 0, 0, 1, true, 14},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(408);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* boss = Summoner(world, c.SubType);
        ASSERT_NE(boss, nullptr);
        for (int i = 0; i < c.Minions; ++i)
            ASSERT_NE(Minion(world, *boss, 2 + 3 * i), nullptr);
        for (int i = 0; i < c.Drifters; ++i)
        {
            Entity_NPC* drifter = world.SpawnAwake(212, 1, CellCentre(12, 1));
            ASSERT_NE(drifter, nullptr);
            if (c.Friendly)
                drifter->AddEntityFlags(EntityFlag::Friendly);
        }
        // Phase 3 waits for its FadeIn animation, so the sprite must be put past its end for the
        // single call to choose the next state.
        boss->State = 16;
        boss->I1 = 3;
        boss->I2 = c.Touch;
        FinishAnimation(*boss, "FadeIn");
        world.Sounds.clear();
        AI_Type403(*boss);
        EXPECT_EQ(boss->State, c.State) << c.SubType << " " << c.Touch << " " << c.Minions << " " << c.Drifters;
        EXPECT_EQ(boss->I1, 0);
        EXPECT_EQ(boss->StateFrame, 0);
        EXPECT_EQ(world.CountSounds(418), c.State == 8 ? 1u : 0u);
    }
}

TEST(FadingSummonerTest, TheSecondFormCallsAPairOfLastingDrifters)
{
    RoutineWorld world(409);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* boss = Summoner(world, 1);
    ASSERT_NE(boss, nullptr);
    boss->State = 14;
    for (int frame = 0; frame < 120 && boss->State == 14; ++frame)
        world.Step();
    EXPECT_EQ(boss->State, 16);
    const auto drifters = world.Living(212, 1);
    ASSERT_EQ(drifters.size(), 2u);
    for (Entity* drifter : drifters)
        EXPECT_EQ(static_cast<Entity_NPC*>(drifter)->GroupIdx, -1) << "the pair is no part of its group";
    EXPECT_EQ(world.CountSounds(417), 1u);
}

// Runs the lasers' start until its "Blast"; the boss's new lasers.
std::vector<Entity_Laser*> Blast(RoutineWorld& world, Entity_NPC& boss)
{
    boss.State = 8;
    boss.I1 = 0;
    boss.StateFrame = 0;
    boss.GetSprite().Play("BlastStart", true);
    // The boss may already own a laser, as in one row of the spin test, so the count before the
    // attack decides when new ones have come and how many to cut off the front.
    const size_t before = LasersOf(world, boss).size();
    for (int frame = 0; frame < 60 && LasersOf(world, boss).size() == before; ++frame)
        world.Step();
    auto lasers = LasersOf(world, boss);
    // Relies on world.Living listing older entities first and on the old lasers still being alive.
    // With no blast within 60 steps the result is empty and the callers' size checks fail.
    lasers.erase(lasers.begin(), lasers.begin() + static_cast<std::ptrdiff_t>(before));
    return lasers;
}

// Four lasers at 120-degree steps from a line away from the player, give or take 30 degrees; the
// first and the last start on the same line.
TEST(FadingSummonerTest, FourLasersTurnFromALineAwayFromThePlayer)
{
    // Angles run with Y downwards: right is 0, down 90, left 180 and up 270. A player below the
    // boss thus gives 270, straight up.
    const struct
    {
        Vector2 PlayerOffset;
        float Away;
    } cases[] = {{{200.0f, 0.0f}, 180.0f}, {{0.0f, 150.0f}, 270.0f}, {{-200.0f, 0.0f}, 0.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(410);
        Entity_NPC* boss = Summoner(world);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = boss->Position + c.PlayerOffset;
        const auto lasers = Blast(world, *boss);
        ASSERT_EQ(lasers.size(), 4u);
        for (Entity_Laser* laser : lasers)
        {
            EXPECT_TRUE(laser->IsActiveRotating);
            EXPECT_FLOAT_EQ(std::fabs(laser->RotationSpd), 2.0f) << "no minions: spin 2";
            EXPECT_LE(laser->RotationDelay, 44);
        }
        const float start = lasers[0]->StartAngleDegrees;
        // Signed difference between -180 and 180. For Away 0 and a start at 350, 350 + 180 = 530
        // wraps to 170, less 180 gives -10, where a plain subtraction would give 350.
        const float off = Wrapped(start - c.Away + 180.0f) - 180.0f;
        EXPECT_LE(std::fabs(off), 30.0f + 3.0f) << c.Away;
        EXPECT_NEAR(Wrapped(lasers[1]->StartAngleDegrees - start), 120.0f, 0.01f);
        EXPECT_NEAR(Wrapped(lasers[2]->StartAngleDegrees - start), 240.0f, 0.01f);
        EXPECT_NEAR(Wrapped(lasers[3]->StartAngleDegrees - start), 0.0f, 0.01f);
        EXPECT_NEAR(lasers[0]->Position.Y, boss->Position.Y - 30.0f, 4.0f);
    }
}

// The spin grows by a quarter per minion; another enemy's turning laser lends its spin.
TEST(FadingSummonerTest, TheSpinGrowsWithTheMinionsOrFollowsAnotherEnemysLaser)
{
    // The base of 2 gains 0.5 per minion: 2 + 2 x 0.5 = 3 and 2 + 4 x 0.5 = 4. In the fourth row
    // one minion would make 2.5, yet the other laser's 5.5 is expected, so the lent spin replaces
    // the sum, and the longest delay falls from 44 to 14.
    const struct
    {
        int Minions;
        int32_t OtherLaser; // 0 none, 1 another enemy's turning one, 2 its own, 3 another's still one
        float Spin;
        int32_t MaxDelay;
    } cases[] = {{0, 0, 2.0f, 44}, {2, 0, 3.0f, 44}, {4, 0, 4.0f, 44}, {1, 1, 5.5f, 14},
                 {0, 2, 2.0f, 44}, {0, 3, 2.0f, 44}};
    for (const auto& c : cases)
    {
        RoutineWorld world(411);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* boss = Summoner(world);
        ASSERT_NE(boss, nullptr);
        for (int i = 0; i < c.Minions; ++i)
            ASSERT_NE(Minion(world, *boss, 2 + 3 * i), nullptr);
        if (c.OtherLaser != 0)
        {
            Entity_NPC* owner = c.OtherLaser == 2 ? boss : world.SpawnAwake(227, 0, CellCentre(13, 1));
            ASSERT_NE(owner, nullptr);
            Entity_Laser* other = Entity_Laser::ShootAngle(1, owner->Position, 90.0f, 200, Vector2(), owner);
            ASSERT_NE(other, nullptr);
            // A spin of 0 makes the still laser of kind 3, which must not be followed; the boss's
            // own laser turns at 5.5 and must not be either.
            other->SetActiveRotation(0, 1800.0f, c.OtherLaser == 3 ? 0.0f : 5.5f, false);
        }
        const auto lasers = Blast(world, *boss);
        ASSERT_EQ(lasers.size(), 4u) << c.Minions << " " << c.OtherLaser;
        for (Entity_Laser* laser : lasers)
        {
            EXPECT_FLOAT_EQ(std::fabs(laser->RotationSpd), c.Spin) << c.Minions << " " << c.OtherLaser;
            EXPECT_LE(laser->RotationDelay, c.MaxDelay) << c.Minions << " " << c.OtherLaser;
        }
    }
}

TEST(FadingSummonerTest, TheSeedPinsTheSpinAndTheDelay)
{
    RoutineWorld world(412);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* boss = Summoner(world);
    ASSERT_NE(boss, nullptr);
    const auto lasers = Blast(world, *boss);
    ASSERT_EQ(lasers.size(), 4u);
    for (Entity_Laser* laser : lasers)
    {
        // Spin direction and delay are random draws, shared by the four lasers. One draw more or
        // less before the shot can change them, so a failure here alone can point to a changed
        // order of draws.
        EXPECT_FLOAT_EQ(laser->RotationSpd, -2.0f);
        EXPECT_EQ(laser->RotationDelay, 30);
    }
}

// The blasting holds to its 121st frame; the idle to its 151st.
TEST(FadingSummonerTest, BlastingAndIdlingLastTheirFrames)
{
    const struct
    {
        int32_t State;
        int32_t Phase;
        int32_t Frame;
        int32_t NextState;
        int32_t NextPhase;
    } cases[] = {{8, 1, 119, 8, 1}, {8, 1, 120, 8, 2}, {3, 0, 149, 3, 0}, {3, 0, 150, 13, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(413);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* boss = Summoner(world);
        ASSERT_NE(boss, nullptr);
        boss->State = c.State;
        boss->I1 = c.Phase;
        boss->StateFrame = c.Frame;
        AI_Type403(*boss);
        EXPECT_EQ(boss->State, c.NextState) << c.State << " " << c.Frame;
        EXPECT_EQ(boss->I1, c.NextPhase) << c.State << " " << c.Frame;
        // Staying put counts the frame up, 119 to 120; a new phase or state starts again at 0, so
        // the next limit is measured from its own beginning.
        EXPECT_EQ(boss->StateFrame, c.NextState == c.State && c.NextPhase == c.Phase ? c.Frame + 1 : 0);
    }
}

TEST(FadingSummonerTest, TheBlastEndsInTheIdle)
{
    RoutineWorld world(414);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* boss = Summoner(world);
    ASSERT_NE(boss, nullptr);
    boss->State = 8;
    boss->I1 = 2;
    FinishAnimation(*boss, "BlastEnd");
    AI_Type403(*boss);
    EXPECT_EQ(boss->State, 3);
    EXPECT_EQ(boss->I1, 0);
}

// The lasers and the fade-in hold it still; elsewhere it roams. Every frame ends with 0.9.
TEST(FadingSummonerTest, ItStandsStillWhileBlastingAndFadingIn)
{
    const struct
    {
        int32_t State;
        int32_t Phase;
        const char* Animation;
        // Starting from 1, 0.9 is the closing factor alone; 0.63 is 0.7 x 0.9, and 0.567 is that
        // times 0.9 once more during Blasting.
        float Friction;
    } cases[] = {{8, 0, "BlastStart", 0.63f}, {8, 1, "Blasting", 0.567f}, {16, 3, "FadeIn", 0.63f},
                 {16, 1, "Faded", 0.9f},      {3, 0, "Idle", 0.9f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(415);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* boss = Summoner(world);
        ASSERT_NE(boss, nullptr);
        // Keeps the Faded row in phase 1, since with no minion left the routine would go on to the
        // glide.
        ASSERT_NE(Minion(world, *boss, 1), nullptr);
        boss->State = c.State;
        boss->I1 = c.Phase;
        boss->GetSprite().Play(c.Animation, true);
        boss->Friction = 1.0f;
        AI_Type403(*boss);
        EXPECT_NEAR(boss->Friction, c.Friction, 1e-5f) << c.State << "." << c.Phase;
    }
}

TEST(FadingSummonerTest, ARoomOfBothFormsGivesOneDigestAfter600Steps)
{
    const std::initializer_list<PlacedKind> room = {{403, 0, 0, {200.0f, 240.0f}}, {403, 0, 1, {440.0f, 300.0f}}};
    // Two runs from the same seed must agree, which fails if the routine draws on anything besides
    // the seeded world, such as leftovers of the first run.
    const uint64_t first = RoomDigest(room, 97, 600);
    EXPECT_EQ(RoomDigest(room, 97, 600), first);
    EXPECT_NE(RoomDigest(room, 98, 600), first) << "the seed decides the room";
}

// In the L-shaped rooms it glides to a cell of the wide part instead of the middle.
TEST(FadingSummonerTest, InAnLShapedRoomTheGlideEndsNearItsCell)
{
    const struct
    {
        int Shape;
        Vector2 Goal;
    } cases[] = {{11, {840.0f, 280.0f}}, {12, {320.0f, 280.0f}}, {9, {840.0f, 560.0f}}, {10, {320.0f, 560.0f}}};
    for (const auto& c : cases)
    {
        for (const float beside : {44.0f, 46.0f})
        {
            RoutineWorld world(416);
            world.Player().Position = CellCentre(1, 1);
            Entity_NPC* boss = Summoner(world);
            ASSERT_NE(boss, nullptr);
            // The routine only reads the shape and the width; the room is not stepped.
            ASSERT_TRUE(const_cast<RoomGrid&>(world.Grid()).SetShape(c.Shape, 28, 16));
            boss->State = 16;
            boss->I1 = 2;
            // At frame 0 the 121-frame limit is out of play, so the distance to the goal alone
            // decides between phases 2 and 3.
            boss->StateFrame = 0;
            boss->Position = c.Goal + Vector2(beside, 0.0f);
            AI_Type403(*boss);
            EXPECT_EQ(boss->I1, beside < 45.0f ? 3 : 2) << "shape " << c.Shape << ", " << beside << " beside";
        }
    }
}

} // namespace fading_summoner_test
