/*
 * Exercises AI_Type307 in seeded worlds: the setup wait, teleporting between marks, the six-shot
 * volley, the mouth it opens under a target, and the trail of marks it leaves. Tests put marks on
 * the floor with PlaceMark, then force decisions with DecideUntil until the state they want
 * starts: 4 sinks away, 8 fires the volley and 9 opens the mouth. State 6 is the rise that follows
 * 4, and 3 is the idle state that the attacks return to. After a decision, Tick plays the attack
 * out, because the routine follows its animation. Only the trail test steps the whole world.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "RoutineWorld.h"
#include "ai/monsters/MonsterRoutines.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"
#include "pickups/Entity_Effect.h"
#include "room/Room.h"
#include "weapons/Entity_Projectile.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kMark = 26;

// One frame of this monster alone: the routine runs first and the sprite advances after it, so the
// next call sees the animation's new position. The world is not stepped, so other entities are
// left as they are.
void Tick(Entity_NPC& npc)
{
    AI_Type307(npc);
    npc.GetSprite().Update();
}

Entity_Effect* PlaceMark(RoutineWorld& world, const Vector2& at, int32_t timeout)
{
    // The mark has no spawner, which is why the last test can tell the monster's own marks apart
    // by SpawnerType.
    auto* mark = static_cast<Entity_Effect*>(world.GetFloor().Spawn(1000, kMark, at, Vector2(), nullptr, 0, 91));
    mark->SetTimeout(timeout);
    return mark;
}

// Runs decisions until one starts; attack decisions are put back to idle when wanted. The
// state the last decision led to.
int32_t DecideUntil(Entity_NPC& npc, int32_t wanted, int frames)
{
    // State 3 with I1 at zero makes the very next call a decision, so the drawn wait is skipped.
    // The sprite is not advanced here. If the wanted state never starts, the state left by the
    // last try is returned, so a caller can assert refusal with a plain inequality.
    for (int i = 0; i < frames; ++i)
    {
        npc.State = 3;
        npc.I1 = 0;
        AI_Type307(npc);
        if (npc.State == wanted)
            return npc.State;
    }
    return npc.State;
}

TEST(MarkTeleporterTest, SetUpRootsItWithBlackSplatsAndAWaitOf21To60)
{
    std::set<int32_t> waits;
    // Forty seeds give forty separate draws. Asking for more than ten distinct values shows a
    // spread without depending on the exact sequence.
    for (uint32_t seed = 400; seed < 440; ++seed)
    {
        RoutineWorld world(seed);
        Entity_NPC* npc = world.SpawnAwake(307, 0, CellCentre(3, 3));
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->State, 3);
        EXPECT_EQ(npc->TargetPosition, CellCentre(3, 3));
        EXPECT_EQ(npc->SplatColor, ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "Idle");
        // Both ends belong to the range. SpawnAwake leaves the wait not yet counted down, unlike
        // the wait seen after a rise, which has already lost one.
        EXPECT_GE(npc->I1, 21);
        EXPECT_LE(npc->I1, 60);
        waits.insert(npc->I1);
    }
    EXPECT_GT(waits.size(), 10u) << "the wait is drawn";
}

TEST(MarkTeleporterTest, ItChoosesTheUsableMarkNearestThePlayer)
{
    struct Case
    {
        const char* What;
        Vector2 Off;
        int32_t Timeout;
        int32_t Path;
        bool Chosen;
    };
    // The cases come in pairs on either side of a limit: the offset must be under 10, the timeout
    // over 20 and the path value under 400. Each refused case breaks one limit only, so a failure
    // names the rule that moved.
    const Case cases[] = {
        {"on its cell's centre", Vector2(), 30, 0, true},
        {"9.9 from the centre", Vector2(9.9f, 0.0f), 30, 0, true},
        {"10 from the centre", Vector2(0.0f, 10.0f), 30, 0, false},
        {"21 frames left", Vector2(), 21, 0, true},
        {"20 frames left", Vector2(), 20, 0, false},
        {"a path value of 399", Vector2(), 30, 399, true},
        {"a path value of 400", Vector2(), 30, 400, false},
    };
    for (const Case& c : cases)
    {
        RoutineWorld world(410);
        world.Player().Position = CellCentre(12, 6);
        Entity_NPC* npc = world.SpawnAwake(307, 0, CellCentre(1, 1));
        ASSERT_NE(npc, nullptr);
        const int32_t cell = world.Grid().GetGridIndex(CellCentre(6, 4));
        PlaceMark(world, CellCentre(6, 4) + c.Off, c.Timeout);
        // The path value belongs to the cell, not to the mark, so it is set on the cell whose
        // centre the offsets are measured from.
        ActiveRoom().SetGridPathAt(cell, c.Path);
        // The player is far off here, where a teleport comes on about 7 decisions in 8, so 200
        // tries without one mean that the mark was refused and not that the draw was unlucky.
        const int32_t state = DecideUntil(*npc, 4, 200);
        EXPECT_EQ(state == 4, c.Chosen) << c.What;
        if (c.Chosen)
        {
            // V1 takes the centre of the cell and not the mark's own position: the mark 9.9 to the
            // side still gives CellCentre(6, 4).
            EXPECT_EQ(npc->V1, CellCentre(6, 4)) << c.What;
            EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "Teleport");
        }
    }
}

TEST(MarkTeleporterTest, ItsOwnSpotAndBlockedCellsAreNeverChosenAndTheNearestWins)
{
    RoutineWorld world(411);
    world.Player().Position = CellCentre(12, 6);
    Entity_NPC* npc = world.SpawnAwake(307, 0, CellCentre(1, 1));
    ASSERT_NE(npc, nullptr);
    PlaceMark(world, CellCentre(1, 1), 30);
    // The rock's cell is one column from the player, nearer than the marks placed later, so it
    // would win if blocked cells counted.
    world.GetRoom().SpawnGridEntityAt(world.Grid().GetGridIndex(CellCentre(11, 6)), GridEntityType::Rock, 0, 9, 0);
    PlaceMark(world, CellCentre(11, 6), 30);
    EXPECT_NE(DecideUntil(*npc, 4, 200), 4) << "only its own spot and a rock's cell hold marks";

    // Counted in cells from the player at (12, 6), these lie 7 and 3, 2 and 1, and 4 and 0 away.
    // The nearest is placed second of the three, so neither the first nor the last mark found can
    // pass for it.
    PlaceMark(world, CellCentre(5, 3), 30);
    PlaceMark(world, CellCentre(10, 5), 30);
    PlaceMark(world, CellCentre(8, 6), 30);
    ASSERT_EQ(DecideUntil(*npc, 4, 200), 4);
    EXPECT_EQ(npc->V1, CellCentre(10, 5)) << "the mark nearest the player";
}

// Teleports in 800 decisions with the player at that distance to the right.
int CountTeleports(float distance)
{
    RoutineWorld world(412);
    world.Player().Position = CellCentre(1, 1) + Vector2(distance, 0.0f);
    Entity_NPC* npc = world.SpawnAwake(307, 0, CellCentre(1, 1));
    // A failed spawn gives -1, which falls under both lower bounds in the test below, so it cannot
    // pass as a low count.
    if (npc == nullptr)
        return -1;
    // Columns 5, 7, 9 and 11 with rows 0, 2, 4 and 6 give 16 marks, so decisions do not hang on a
    // single cell being usable.
    for (int column = 5; column < 13; column += 2)
        for (int row = 0; row < 7; row += 2)
            PlaceMark(world, CellCentre(column, row), 3000);
    int teleports = 0;
    for (int tries = 0; tries < 800; ++tries)
    {
        // The same reset as in DecideUntil, but the loop runs on after a teleport starts, because
        // the rate is wanted and not the first success.
        npc->State = 3;
        npc->I1 = 0;
        AI_Type307(*npc);
        teleports += npc->State == 4 ? 1 : 0;
    }
    return teleports;
}

TEST(MarkTeleporterTest, CloseToThePlayerItTeleportsOnlyNowAndThen)
{
    // Within 120 a teleport comes on 7 decisions in 8 and only on 1 frame in 16: about 44 in
    // 800; beyond it on 7 in 8, about 700.
    for (const float distance : {80.0f, 120.0f})
    {
        // 800 × 7/8 × 1/16 is 43.75, and the bounds of 15 and 90 leave wide room around it. Since
        // 120 is tested here and 121 below, the close range includes 120 itself.
        const int teleports = CountTeleports(distance);
        EXPECT_GT(teleports, 15) << distance;
        EXPECT_LT(teleports, 90) << distance;
    }
    EXPECT_GT(CountTeleports(121.0f), 600);
}

TEST(MarkTeleporterTest, ItSinksAwayAndRisesOnItsMark)
{
    RoutineWorld world(413);
    world.Player().Position = CellCentre(12, 6);
    Entity_NPC* npc = world.SpawnAwake(307, 0, CellCentre(1, 1));
    ASSERT_NE(npc, nullptr);
    PlaceMark(world, CellCentre(9, 5), 3000);
    ASSERT_EQ(DecideUntil(*npc, 4, 200), 4);
    // DecideUntil leaves the sprite where the decision put it, so this finishes that frame before
    // the Tick loop takes over.
    npc->GetSprite().Update();
    const int32_t destination = world.Grid().GetGridIndex(CellCentre(9, 5));
    int frames = 0;
    while (npc->State == 4 && frames++ < 60)
    {
        // Clearing the path value before each frame proves that the routine writes 900 again every
        // frame while it is under way, and not just once at the start.
        ActiveRoom().SetGridPathAt(destination, 0);
        Tick(*npc);
        if (npc->State == 4)
        {
            EXPECT_EQ(world.Grid().GetGridPath(destination), 900) << "its destination is held";
        }
    }
    EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::None) << "gone under";
    EXPECT_EQ(world.CountSounds(72), 1u);
    ASSERT_EQ(npc->State, 6);
    EXPECT_EQ(npc->Position, CellCentre(9, 5));
    EXPECT_EQ(npc->TargetPosition, CellCentre(9, 5));
    EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "TeleportEnd");
    EXPECT_FALSE(npc->GetSprite().FlipX) << "it faces the player to its right";
    // The frame counter carries on from the sinking loop, so 120 limits both phases together.
    while (npc->State == 6 && frames++ < 120)
        Tick(*npc);
    EXPECT_EQ(npc->State, 3);
    EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::All);
    EXPECT_EQ(world.CountSounds(72), 2u);
    // The wait was drawn and then counted down once in the same frame.
    EXPECT_GE(npc->I1, 20);
    EXPECT_LE(npc->I1, 59);
}

TEST(MarkTeleporterTest, TheVolleyIsSixGreyShotsWherePlayerIsHeading)
{
    RoutineWorld world(414);
    world.Player().Position = CellCentre(6, 3);
    world.Player().Velocity = Vector2(0.0f, 3.0f);
    Entity_NPC* npc = world.SpawnAwake(307, 0, CellCentre(10, 3));
    ASSERT_NE(npc, nullptr);
    ASSERT_EQ(DecideUntil(*npc, 8, 200), 8);
    EXPECT_TRUE(npc->GetSprite().FlipX) << "it faces the player to its left";
    int frames = 0;
    // The loop ends on the first frame that has any shots, so finding six of them shows that the
    // whole volley leaves at once.
    while (world.Living(9).empty() && frames++ < 40)
        Tick(*npc);
    const std::vector<Entity*> shots = world.Living(9);
    ASSERT_EQ(shots.size(), 6u);
    for (Entity* entity : shots)
    {
        auto* shot = static_cast<Entity_Projectile*>(entity);
        // A volley's shots are 0.9 or 1.3 (and up to 0.05 more) times the scale of 0.7.
        EXPECT_GE(shot->Scale, 0.63f - 1e-5f);
        EXPECT_LT(shot->Scale, 0.945f);
        // 0.7 × 0.9 to 0.7 × 0.95 is 0.63 to 0.665, and 0.7 × 1.3 to 0.7 × 1.35 is 0.91 to 0.945.
        // No shot may fall in the gap between the two groups.
        EXPECT_TRUE(shot->Scale < 0.67f || shot->Scale > 0.9f) << shot->Scale;
        EXPECT_NE(shot->ProjectileFlags & 0x8u, 0u);
        EXPECT_NEAR(shot->GetColor().Tint[0], 0.3f, 1e-5f) << "grey";
    }
    ASSERT_EQ(world.CountSounds(226), 1u);
    for (const auto& sound : world.Sounds)
        if (sound.Id == 226)
        {
            EXPECT_EQ(sound.Delay, 15);
        }
    while (npc->State == 8 && frames++ < 80)
        Tick(*npc);
    EXPECT_EQ(npc->State, 3);
    // After a volley the wait is shorter by five at both ends than the 20 to 59 seen after a rise.
    EXPECT_GE(npc->I1, 15);
    EXPECT_LE(npc->I1, 54);
}

struct MouthCase
{
    // How far to the right of the monster the player stands.
    float Distance;
    // How far the mark lies from the player along Y; the mouth needs this to be under 26.
    float MarkOff;
    bool Opens;
};

// With the player standing still, where it will be is where it stands.
bool MouthOpens(const MouthCase& c)
{
    RoutineWorld world(415);
    const Vector2 from = CellCentre(1, 3);
    world.Player().Position = from + Vector2(c.Distance, 0.0f);
    world.Player().Velocity = Vector2();
    Entity_NPC* npc = world.SpawnAwake(307, 0, from);
    if (npc == nullptr)
        return false;
    PlaceMark(world, world.Player().Position + Vector2(0.0f, c.MarkOff), 3000);
    // A mouth comes on 1 decision in 10 where it may: 300 decisions leave no doubt.
    return DecideUntil(*npc, 9, 300) == 9;
}

TEST(MarkTeleporterTest, TheMouthOpensOnAMarkWhereThePlayerIsHeadingFrom60To280Away)
{
    // Both distance limits are exclusive: 60 and 280 fail while 61 and 279 pass. At 1 decision in
    // 10, the chance of 300 misses in a row is 0.9 to the power 300, far below one in a billion.
    const MouthCase cases[] = {
        {60.0f, 0.0f, false}, {61.0f, 0.0f, true},   {279.0f, 0.0f, true},
        {280.0f, 0.0f, false}, {150.0f, 25.9f, true}, {150.0f, 26.0f, false},
    };
    for (const MouthCase& c : cases)
        EXPECT_EQ(MouthOpens(c), c.Opens) << c.Distance << " away, mark " << c.MarkOff << " off";
}

TEST(MarkTeleporterTest, TheMouthIsItsOwnKindOnTheMarkAndSpewsOneShotAFrameUntilShootEnd)
{
    RoutineWorld world(416);
    world.Player().Position = CellCentre(6, 3);
    Entity_NPC* npc = world.SpawnAwake(307, 0, CellCentre(1, 3));
    ASSERT_NE(npc, nullptr);
    PlaceMark(world, CellCentre(6, 3), 3000);
    ASSERT_EQ(DecideUntil(*npc, 9, 200), 9);
    EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "Attack2");
    auto* mouth = dynamic_cast<Entity_NPC*>(npc->GetChild());
    ASSERT_NE(mouth, nullptr);
    EXPECT_EQ(mouth->Type, 307);
    EXPECT_EQ(mouth->Variant, 0);
    // Type and variant match the teleporter's, so the subtype is what tells the two apart, and the
    // same routine drives both.
    EXPECT_EQ(mouth->SubType, 1);
    EXPECT_EQ(mouth->Position, CellCentre(6, 3));
    EXPECT_EQ(mouth->GetParent(), npc);
    EXPECT_EQ(mouth->State, 3);
    EXPECT_TRUE(mouth->HasEntityFlags(EntityFlag::StatusImmune));
    EXPECT_FALSE(mouth->HasEntityFlags(EntityFlag::Appearing));
    EXPECT_EQ(mouth->GetSprite().MainAnimation.GetName(), "Mouth");
    EXPECT_FALSE(mouth->CanShutDoors()) << "the mouth holds no doors";

    // Shots while "Shoot" has fired and "ShootEnd" has not: frames 6 to 26 of the animation.
    int frames = 0;
    // Only the teleporter is ticked, so the mouth's animation stands still and the shots stay
    // where they were made. One shot a frame over frames 6 to 26 gives 26 - 6 + 1 = 21.
    while (npc->State == 9 && frames++ < 80)
        Tick(*npc);
    EXPECT_EQ(world.Living(9).size(), 21u);
    EXPECT_EQ(world.CountSounds(185), 21u);
    for (Entity* shot : world.Living(9))
    {
        EXPECT_LT((shot->Position - CellCentre(6, 3)).Length(), 8.0f) << "out of the mouth";
        EXPECT_LE(shot->Velocity.Length(), 0.2f + 1e-4f) << "a slow shot";
    }
    EXPECT_EQ(npc->State, 3);
}

TEST(MarkTeleporterTest, AMouthGoneStopsTheSpewAndANewMouthReplacesTheOld)
{
    RoutineWorld world(417);
    world.Player().Position = CellCentre(6, 3);
    Entity_NPC* npc = world.SpawnAwake(307, 0, CellCentre(1, 3));
    ASSERT_NE(npc, nullptr);
    PlaceMark(world, CellCentre(6, 3), 3000);
    ASSERT_EQ(DecideUntil(*npc, 9, 200), 9);
    Entity* first = npc->GetChild();
    ASSERT_NE(first, nullptr);
    // The mouth goes before any shot is due, and the teleporter must still finish its attack
    // without its child.
    first->Remove();
    int frames = 0;
    while (npc->State == 9 && frames++ < 80)
        Tick(*npc);
    EXPECT_TRUE(world.Living(9).empty()) << "no mouth, no shots";

    ASSERT_EQ(DecideUntil(*npc, 9, 200), 9);
    Entity* second = npc->GetChild();
    ASSERT_NE(second, nullptr);
    // DecideUntil resets State and I1 but not the animation, so the sprite is put back by hand.
    // The second mouth is still alive at this point, which makes the next decision replace it.
    npc->GetSprite().Play("Idle", true);
    ASSERT_EQ(DecideUntil(*npc, 9, 200), 9);
    EXPECT_FALSE(second->Exists()) << "the old mouth is removed";
    EXPECT_NE(npc->GetChild(), second);
}

TEST(MarkTeleporterTest, AMouthDiesWithItsTeleporterAndOtherwiseLastsItsAnimation)
{
    RoutineWorld world(418);
    world.Player().Position = CellCentre(6, 3);
    Entity_NPC* npc = world.SpawnAwake(307, 0, CellCentre(1, 3));
    ASSERT_NE(npc, nullptr);
    PlaceMark(world, CellCentre(6, 3), 3000);
    ASSERT_EQ(DecideUntil(*npc, 9, 200), 9);
    auto* mouth = dynamic_cast<Entity_NPC*>(npc->GetChild());
    ASSERT_NE(mouth, nullptr);
    AI_Type307(*mouth);
    EXPECT_EQ(mouth->GetEntityCollisionClass(), EntityCollisionClass::None);
    EXPECT_TRUE(mouth->Exists());
    // Jumping to the last frame and updating once ends the animation without ticking through it.
    mouth->GetSprite().SetLastFrame();
    mouth->GetSprite().Update();
    AI_Type307(*mouth);
    EXPECT_FALSE(mouth->Exists()) << "removed once its animation ends";

    ASSERT_EQ(DecideUntil(*npc, 9, 200), 9);
    mouth = dynamic_cast<Entity_NPC*>(npc->GetChild());
    ASSERT_NE(mouth, nullptr);
    npc->Remove();
    AI_Type307(*mouth);
    // Losing its parent kills the mouth, while the end of its animation above removes it outright.
    EXPECT_TRUE(mouth->IsDead()) << "killed with its teleporter gone";
}

TEST(MarkTeleporterTest, ItLeavesAMarkEveryEighthFrameWhereItStands)
{
    RoutineWorld world(419);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* npc = world.SpawnAwake(307, 0, CellCentre(8, 4));
    ASSERT_NE(npc, nullptr);
    // A mark lives through several steps and is met again on each, so its InitSeed is used to
    // count it once, on the frame it first appears.
    std::set<uint32_t> seen;
    std::vector<int> firstSeen;
    // Before its own volleys' bursts leave creep it could rise on.
    for (int frame = 0; frame < 64; ++frame)
    {
        world.Step();
        for (Entity* mark : world.Living(1000, kMark))
        {
            // Its shots leave creep where they burst; only its own marks count here.
            if (mark->SpawnerType != 307)
                continue;
            EXPECT_EQ(mark->Position, npc->Position);
            EXPECT_FLOAT_EQ(mark->Size, 40.0f) << "made at scale 2";
            EXPECT_LE(static_cast<Entity_Effect*>(mark)->GetTimeout(), 30);
            if (seen.insert(mark->InitSeed).second)
                firstSeen.push_back(frame);
        }
        EXPECT_EQ(npc->Position, CellCentre(8, 4)) << "it never walks";
    }
    // 64 frames at one mark in 8 have room for eight. Asking for at least seven guarantees six
    // gaps to compare below.
    ASSERT_GE(firstSeen.size(), 7u);
    for (size_t i = 1; i < firstSeen.size(); ++i)
        EXPECT_EQ(firstSeen[i] - firstSeen[i - 1], 8);
}

} // namespace
