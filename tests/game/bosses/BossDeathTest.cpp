#include <gtest/gtest.h>

#include <string>

#include "CapturedLog.h"
#include "RoutineWorld.h"
#include "ai/bosses/WallBoss.h"
#include "entity/Entity_NPC.h"

namespace {

// A boss beaten in its room is counted out by the room, which then knows no boss is left.
TEST(BossDeathTest, EveryFirstBossHandsItsDeathToTheRoom)
{
    for (const int32_t type : {20, 43, 46, 47, 48, 50, 63, 64, 65, 67, 69, 82, 83, 102, 267, 268, 36, 52, 270, 100, 101, 68, 403,
                               262, 263, 264, 261, 269, 401, 78})
    {
        CapturedLog log;
        RoutineWorld world(61);
        Entity_NPC* boss = world.SpawnAwake(type, 0, CellCentre(7, 2));
        ASSERT_NE(boss, nullptr) << type;
        ASSERT_TRUE(boss->IsBoss()) << type;
        // The room counts a newcomer once more on the step that meets it.
        world.Step(2);
        EXPECT_EQ(world.GetRoom().GetAliveBossesCount(), 1) << type;
        boss->TakeDamage(boss->HitPoints + 1.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
        for (int frame = 0; frame < 90 && boss->Exists(); ++frame)
            world.Step();
        world.Step();
        EXPECT_TRUE(boss->HasEntityFlags(EntityFlag::BossDeathHandled)) << type;
        EXPECT_EQ(world.GetRoom().GetAliveBossesCount(), 0) << type;
        EXPECT_EQ(world.GetRoom().BossesRemaining, 0) << type;
        EXPECT_FALSE(log.Contains("last boss died without triggering")) << type;
    }
}

// The form-changing boss killed in a form goes through its flashes and scream before the room
// counts it out; until then it keeps the doors shut.
TEST(BossDeathTest, TheFormChangerHandsItsDeathToTheRoomAfterItsSequence)
{
    CapturedLog log;
    RoutineWorld world(63);
    world.GetFloor().AddEncounteredBoss(20, 0);
    Entity_NPC* boss = world.SpawnAwake(412, 0, CellCentre(7, 2));
    ASSERT_NE(boss, nullptr);
    world.Step(30);
    ASSERT_NE(boss->FormType, 0);
    boss->TakeDamage(boss->HitPoints + 1.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    int frames = 0;
    for (; frames < 600 && boss->Exists() && !boss->HasEntityFlags(EntityFlag::BossDeathHandled); ++frames)
    {
        world.Step();
        if (frames == 100)
        {
            EXPECT_EQ(world.GetRoom().GetAliveBossesCount(), 1) << "still standing in its flashes";
        }
    }
    EXPECT_GT(frames, 180) << "five flashes and ten scream loops come first";
    for (int settle = 0; settle < 90 && boss->Exists(); ++settle)
        world.Step();
    EXPECT_TRUE(boss->HasEntityFlags(EntityFlag::BossDeathHandled));
    EXPECT_EQ(world.GetRoom().GetAliveBossesCount(), 0);
    EXPECT_EQ(world.GetRoom().BossesRemaining, 0);
    EXPECT_FALSE(log.Contains("last boss died without triggering"));
}

// What each boss leaves when it dies: one of the rolling pair leaves its twin fighting, a lone one
// nothing; the swarm boss below half health leaves its body and fights on as a head, and its body,
// killed, stays in the room as a corpse. The peeling boss takes its guards with it, and keeps them
// while it lives.
TEST(BossDeathTest, TheRollingAndSwarmBossesLeaveWhatTheyBecome)
{
    const struct
    {
        int32_t Type;
        int32_t Variant;
        int32_t SubType;
        // Below 0 the boss is killed; else its health falls to this share of its maximum.
        float Health;
        int32_t LeftVariant;
        size_t Left;
        bool Stays;
    } cases[] = {
        {265, 0, 2, -1.0f, 0, 1, false}, {265, 0, 0, -1.0f, 0, 0, false},
        {273, 0, 0, 0.51f, 10, 0, true},  {273, 0, 0, 0.49f, 10, 1, true},  {273, 10, 0, -1.0f, 10, 1, true},
        {260, 0, 0, -1.0f, 10, 0, false}, {260, 0, 1, -1.0f, 10, 0, false}, {260, 0, 2, -1.0f, 10, 0, false},
        {260, 0, 0, 0.5f, 10, 3, true},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(62);
        world.Player().Position = CellCentre(1, 1);
        Entity_NPC* boss = world.SpawnAwake(c.Type, c.Variant, CellCentre(7, 4), c.SubType);
        ASSERT_NE(boss, nullptr) << c.Type;
        world.Step(2);
        if (c.Health < 0.0f)
            boss->Kill();
        else
            boss->HitPoints = boss->MaxHitPoints * c.Health;
        world.Step(90);
        const std::string row = std::to_string(c.Type) + "." + std::to_string(c.Variant) + "." + std::to_string(c.SubType);
        EXPECT_EQ(world.Living(c.Type, c.LeftVariant).size(), c.Left) << row;
        EXPECT_EQ(boss->Exists() && !boss->IsDead(), c.Stays) << row;
    }
}

// The swarm boss's killed body stays as a corpse that cannot be hurt and only the player touches.
TEST(BossDeathTest, TheSwarmBossesBodyStaysAsAnUntouchableCorpse)
{
    RoutineWorld world(63);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* body = world.SpawnAwake(273, 10, CellCentre(7, 4));
    ASSERT_NE(body, nullptr);
    world.Step(2);
    body->Kill();
    world.Step(3);
    ASSERT_TRUE(body->Exists());
    EXPECT_FALSE(body->IsDead());
    EXPECT_TRUE(body->IsInvincible());
    EXPECT_EQ(body->HitPoints, 0.0f);
    EXPECT_EQ(body->GetEntityCollisionClass(), EntityCollisionClass::PlayerOnly);
    EXPECT_EQ(world.Living(1000, 15).size(), 1u) << "one poof where it fell";
}

// The two-form wall boss killed before its last hide hides instead; killed after it, it stays a
// boss of the room as its second form, at full health; only the second form beaten hands the
// death to the room.
TEST(BossDeathTest, TheWallBossComesBackOnceAndOnlyItsSecondFormEndsTheFight)
{
    CapturedLog log;
    RoutineWorld world(64);
    Entity_NPC* boss = world.SpawnAwake(274, 0, CellCentre(7, 2));
    ASSERT_NE(boss, nullptr);
    for (int frame = 0; frame < 300 && boss->State != 3; ++frame)
        world.Step();
    ASSERT_EQ(boss->State, 3);
    EXPECT_EQ(world.GetRoom().GetAliveBossesCount(), 1);
    boss->TakeDamage(boss->HitPoints + 1.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    // The hit lands on the next step and the body meets it on the one after.
    world.Step(2);
    EXPECT_EQ(boss->Type, 274);
    EXPECT_EQ(boss->State, 13) << "a kill before the last hide is a hide";
    EXPECT_FLOAT_EQ(boss->HitPoints, 0.75f * boss->MaxHitPoints);
    boss->State = 3;
    boss->SetInvincible(false);
    WallBoss::SetByte(*boss, 0, 3);
    boss->TakeDamage(boss->HitPoints + 1.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    for (int frame = 0; frame < 300 && boss->Type == 274; ++frame)
    {
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Step();
    }
    ASSERT_EQ(boss->Type, 275);
    ASSERT_TRUE(boss->Exists());
    EXPECT_FALSE(boss->IsDead());
    EXPECT_FLOAT_EQ(boss->HitPoints, boss->MaxHitPoints);
    EXPECT_FALSE(boss->HasEntityFlags(EntityFlag::BossDeathHandled));
    for (int frame = 0; frame < 300 && boss->State != 3; ++frame)
        world.Step();
    ASSERT_EQ(boss->State, 3) << "the second form shows itself";
    EXPECT_EQ(world.GetRoom().GetAliveBossesCount(), 1) << "the second form is still the room's boss";
    boss->TakeDamage(boss->HitPoints + 1.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    for (int frame = 0; frame < 300 && boss->Exists(); ++frame)
    {
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Step();
    }
    world.Step();
    EXPECT_TRUE(boss->HasEntityFlags(EntityFlag::BossDeathHandled));
    EXPECT_EQ(world.GetRoom().GetAliveBossesCount(), 0);
    EXPECT_FALSE(log.Contains("last boss died without triggering"));
}

} // namespace
