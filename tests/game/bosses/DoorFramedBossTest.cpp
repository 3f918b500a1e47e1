/*
 * Exercises AI_Type45, which runs a boss made of five entities of one type: four parts in the
 * doorways and a foot in the room. All five are spawned before any is set up, so that they can
 * find one another and link to the foot. They then work through the foot, which passes health
 * around, counts the open eyes and holds a cooldown that the parts heed. Rules of a single frame
 * are tested by calling the routine directly, and chance or timing by stepping the world. Tests
 * that depend on the room's clock enter the room first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "entity/Entity_NPC.h"
#include "room/RoomConfig.h"

namespace {

using ZIRK::Math::Vector2;

// The order is left, top, right, bottom. The tests rely on it: index i times 90 degrees is the
// direction from that doorway into the room, with y growing downward.
const Vector2 kDoors[4] = {{40.0f, 280.0f}, {320.0f, 120.0f}, {600.0f, 280.0f}, {320.0f, 440.0f}};
// Where the room's layout puts the parts: the cell inside each doorway.
const Vector2 kDoorCells[4] = {{80.0f, 280.0f}, {320.0f, 160.0f}, {560.0f, 280.0f}, {320.0f, 400.0f}};

// The room entered, so that its clock runs from 0.
struct EnteredRoom
{
    // The world's descriptor keeps a pointer to Layout inside this object, so the object must be
    // neither copied nor moved and must live as long as the world is stepped. Declaring it after
    // the world and in the same scope does that.
    explicit EnteredRoom(RoutineWorld& world)
    {
        Layout.Type = 1;
        Layout.Shape = 1;
        Layout.Width = 13;
        Layout.Height = 7;
        Layout.Weight = 1.0f;
        Layout.InitialWeight = 1.0f;
        Layout.Name = "doorways";
        world.Descriptor().AllowedDoors = 0x0F;
        world.Descriptor().Data = &Layout;
        Entered = world.GetRoom().Init(&Layout, &world.Descriptor());
    }
    RoomConfig::Room Layout;
    bool Entered = false;
};

// Plain pointers to entities spawned in the world; nothing is freed here. Parts follows the order
// of kDoors.
struct Boss
{
    Entity_NPC* Foot = nullptr;
    Entity_NPC* Parts[4] = {};
};

// Four door parts and a foot, spawned together as a layout brings them, then set up in the order
// the test asks.
Boss Assemble(RoutineWorld& world, int32_t subtype = 0, bool footFirst = false, Vector2 footAt = Vector2(320.0f, 240.0f))
{
    Boss boss;
    // SpawnNpc is used so that set-up does not run yet: a part set up before the others exist
    // could not link to them.
    for (int i = 0; i < 4; ++i)
        boss.Parts[i] = world.SpawnNpc(45, 0, kDoorCells[i], subtype);
    boss.Foot = world.SpawnNpc(45, 0, footAt, subtype);
    Entity_NPC* order[5] = {boss.Parts[0], boss.Parts[1], boss.Parts[2], boss.Parts[3], boss.Foot};
    // The swap puts the foot first and the left part last, which tests that linking works
    // whichever side is set up first.
    if (footFirst)
        std::swap(order[0], order[4]);
    for (Entity_NPC* part : order)
    {
        if (part == nullptr)
            continue;
        // With the flag gone, this one Update carries out the part's set-up, in the chosen order.
        part->ClearEntityFlags(EntityFlag::Appearing);
        part->Update();
    }
    return boss;
}

TEST(DoorFramedBossTest, ThePartInTheRoomBecomesTheFootAndTheDoorPartsJoinIt)
{
    for (const bool footFirst : {false, true})
    {
        RoutineWorld world(61);
        const Boss boss = Assemble(world, 0, footFirst);
        ASSERT_NE(boss.Foot, nullptr);
        EXPECT_EQ(boss.Foot->Variant, 10);
        EXPECT_EQ(boss.Foot->I1, 0);
        EXPECT_EQ(boss.Foot->ProjectileDelay, 0);
        EXPECT_EQ(boss.Foot->State, 3);
        EXPECT_FLOAT_EQ(boss.Foot->HitPoints, boss.Foot->MaxHitPoints);
        EXPECT_EQ(boss.Foot->GetGridCollisionClass(), EntityGridCollisionClass::Ground);
        // A set is compared because the numbers follow the order of set-up, which footFirst
        // changes; what must hold is that 1 to 4 are each given once.
        std::set<int32_t> orders;
        for (int i = 0; i < 4; ++i)
        {
            const Entity_NPC* part = boss.Parts[i];
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->Variant, 0);
            EXPECT_EQ(part->GetParent(), boss.Foot) << "door " << i << (footFirst ? ", foot set up first" : "");
            orders.insert(part->I1);
            // The seat lies 15 units into the room from the doorway: for the top door, 90 degrees
            // turns (320, 120) into (320, 135). The sprite turns along, from -90 at the left door
            // to 180 at the bottom one.
            const float angle = 1.5707964f * static_cast<float>(i);
            const Vector2 seat = kDoors[i] + Vector2(std::cos(angle), std::sin(angle)) * 15.0f;
            EXPECT_NEAR(part->Position.X, seat.X, 0.01f) << "door " << i;
            EXPECT_NEAR(part->Position.Y, seat.Y, 0.01f) << "door " << i;
            EXPECT_FLOAT_EQ(part->GetSprite().Rotation, 90.0f * static_cast<float>(i) - 90.0f);
            EXPECT_EQ(part->GetGridCollisionClass(), EntityGridCollisionClass::None);
            EXPECT_EQ(part->ShadowSize, 0.0f);
            EXPECT_EQ(part->GetEntityCollisionClass(), EntityCollisionClass::None);
        }
        EXPECT_EQ(orders, (std::set<int32_t>{1, 2, 3, 4})) << "numbered in the order they were found";
        EXPECT_EQ(world.Player().Position, Vector2(320.0f, 370.0f)) << "the foot sends the player below it";
    }
}

TEST(DoorFramedBossTest, APartWithinFiftyUnitsOfADoorwayTakesIt)
{
    // The limit itself is outside. At 49.9 units the part snaps to its seat at x 40 + 15 = 55; at
    // 50 it stays where it is and becomes a foot, variant 10.
    const struct
    {
        float Away;
        bool Doorway;
    } cases[] = {{49.9f, true}, {50.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(62);
        Entity_NPC* part = world.SpawnAwake(45, 0, kDoors[0] + Vector2(c.Away, 0.0f));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->Variant, c.Doorway ? 0 : 10) << c.Away << " units from the left doorway";
        EXPECT_EQ(part->Position, c.Doorway ? Vector2(55.0f, 280.0f) : kDoors[0] + Vector2(c.Away, 0.0f));
    }
}

// In its first 60 frames the foot comes down on its own spot at once, unless the player stands
// within 70 units of a doorway, where it only groans.
TEST(DoorFramedBossTest, TheOpeningStompLandsOnTheFootsOwnSpotUnlessThePlayerHugsADoor)
{
    // The bottom doorway is at y 440, so y 369 is 71 units away and free, while y 371 is 69 away
    // and counts as hugging the door.
    const struct
    {
        float PlayerY;
        bool Stomps;
    } cases[] = {{369.0f, true}, {371.0f, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(63);
        EnteredRoom room(world);
        ASSERT_TRUE(room.Entered);
        const Boss boss = Assemble(world);
        ASSERT_NE(boss.Foot, nullptr);
        const Vector2 spot = boss.Foot->Position;
        // Set-up may have made sounds; clearing them leaves only those of the call below.
        world.Sounds.clear();
        // This has to follow Assemble, because the foot's set-up moves the player to y 370, right
        // on the limit. No step has run, so the room's clock still stands in the opening.
        world.Player().Position = Vector2(320.0f, c.PlayerY);
        AI_Type45(*boss.Foot);
        EXPECT_EQ(boss.Foot->State, c.Stomps ? 7 : 3) << "player at y " << c.PlayerY;
        EXPECT_EQ(boss.Foot->TargetPosition, spot);
        EXPECT_EQ(boss.Foot->ProjectileCooldown, c.Stomps ? 79 : 29) << "80 or 30, one counted off";
        EXPECT_EQ(world.CountSounds(93), c.Stomps ? 1u : 0u);
        EXPECT_EQ(world.CountSounds(101), c.Stomps ? 0u : 1u);
        if (c.Stomps)
        {
            EXPECT_EQ(boss.Foot->GetSprite().MainAnimation.GetName(), "Stomp");
        }
    }
}

TEST(DoorFramedBossTest, AfterTheOpeningTheFootStompsWhereThePlayerStands)
{
    RoutineWorld world(64);
    EnteredRoom room(world);
    const Boss boss = Assemble(world);
    ASSERT_NE(boss.Foot, nullptr);
    const Vector2 player(200.0f, 240.0f);
    bool stomped = false;
    for (int frame = 0; frame < 900 && !stomped; ++frame)
    {
        // The player is put back on each frame so that the target can be compared exactly,
        // whatever pushed it in the last step.
        world.Player().Position = player;
        // Readiness is read before the step: the foot must be idle and the opening over, or the
        // opening stomp, which aims at the foot's own spot, would be taken for this one.
        const bool ready = world.GetRoom().GetFrameCount() >= 60 && boss.Foot->State == 3;
        world.Step();
        stomped = ready && boss.Foot->State == 7;
    }
    ASSERT_TRUE(stomped) << "a stomp within 30 seconds";
    EXPECT_EQ(boss.Foot->TargetPosition, player);
}

// The stomp's frames: the foot is solid from animation frame 27 to 61, bursts on 28.
TEST(DoorFramedBossTest, TheFootIsSolidFromFrame27To61AndBurstsOn28)
{
    RoutineWorld world(65);
    EnteredRoom room(world);
    const Boss boss = Assemble(world);
    ASSERT_NE(boss.Foot, nullptr);
    world.Player().Position = Vector2(200.0f, 240.0f);
    // This call starts the opening stomp, so that the right animation is playing when the frames
    // are set by hand below.
    AI_Type45(*boss.Foot);
    ASSERT_EQ(boss.Foot->State, 7);
    // The shadow is measured against the configured size, since the routine changes the foot's own
    // value.
    const float base = boss.Foot->GetConfig()->ShadowSize;
    const struct
    {
        int Frame;
        EntityCollisionClass Class;
        size_t Bursts;
    } cases[] = {{26, EntityCollisionClass::None, 0},
                 {27, EntityCollisionClass::All, 0},
                 {28, EntityCollisionClass::All, 1},
                 {61, EntityCollisionClass::All, 0},
                 {62, EntityCollisionClass::None, 0}};
    // The rows sit on both sides of each limit: solid at 27 and 61 but not at 26 and 62, with the
    // burst's sound at 28 alone.
    for (const auto& c : cases)
    {
        // State and StateFrame are put back because the call before may have changed them;
        // StateFrame 0 also fixes the shadow at its largest, 1.33 times the base.
        boss.Foot->State = 7;
        boss.Foot->StateFrame = 0;
        boss.Foot->GetSprite().SetFrame(static_cast<float>(c.Frame));
        world.Sounds.clear();
        AI_Type45(*boss.Foot);
        EXPECT_EQ(boss.Foot->GetEntityCollisionClass(), c.Class) << "frame " << c.Frame;
        EXPECT_EQ(world.CountSounds(52), c.Bursts) << "frame " << c.Frame;
        EXPECT_FLOAT_EQ(boss.Foot->ShadowSize, 1.33f * base) << "StateFrame 0";
    }
    boss.Foot->StateFrame = 45;
    boss.Foot->GetSprite().SetFrame(45.0f);
    AI_Type45(*boss.Foot);
    EXPECT_FLOAT_EQ(boss.Foot->ShadowSize, 0.83f * base) << "StateFrame counts no further than 30";
}

TEST(DoorFramedBossTest, TheStompingKindStartsItsStompLateAndSkipsTheMiddle)
{
    RoutineWorld world(66);
    EnteredRoom room(world);
    const Boss boss = Assemble(world, 2);
    ASSERT_NE(boss.Foot, nullptr);
    world.Player().Position = Vector2(200.0f, 240.0f);
    AI_Type45(*boss.Foot);
    ASSERT_EQ(boss.Foot->State, 7);
    EXPECT_EQ(boss.Foot->GetSprite().GetFrame(), 10);
    EXPECT_EQ(boss.Foot->StateFrame, 11) << "10, then the frame's count";
    EXPECT_EQ(boss.Foot->ProjectileCooldown, 49);
    // At animation frame 40 the stomp jumps to 50. StateFrame goes the same 10 ahead, from 20 to
    // 30, and the frame's count makes it 31.
    boss.Foot->GetSprite().SetFrame(40.0f);
    boss.Foot->StateFrame = 20;
    AI_Type45(*boss.Foot);
    EXPECT_EQ(boss.Foot->GetSprite().GetFrame(), 50);
    EXPECT_EQ(boss.Foot->StateFrame, 31);
}

TEST(DoorFramedBossTest, ThePartsKeepTheFootsHealthAndFallWithIt)
{
    RoutineWorld world(67);
    EnteredRoom room(world);
    const Boss boss = Assemble(world);
    ASSERT_NE(boss.Foot, nullptr);
    const float full = boss.Foot->HitPoints;
    // Health is compared part by part as each routine runs, and the lower value wins. The hurt
    // part has to run first to lower the foot; the next part, still at full health, then takes the
    // foot's value.
    boss.Parts[1]->HitPoints = full - 40.0f;
    AI_Type45(*boss.Parts[1]);
    EXPECT_FLOAT_EQ(boss.Foot->HitPoints, full - 40.0f) << "a hurt part passes its health to the foot";
    AI_Type45(*boss.Parts[2]);
    EXPECT_FLOAT_EQ(boss.Parts[2]->HitPoints, full - 40.0f) << "and the foot to the others";

    // An unrelated monster, there to show that the foot's death reaches beyond the boss.
    Entity_NPC* bystander = world.SpawnAwake(10, 0, CellCentre(3, 3));
    ASSERT_NE(bystander, nullptr);
    boss.Parts[0]->Kill();
    AI_Type45(*boss.Parts[0]);
    EXPECT_TRUE(boss.Foot->IsDead()) << "a dying part takes the foot with it";
    world.Sounds.clear();
    // The part's call only killed the foot. The sound and the damage to others come from the
    // foot's own routine, so it has to run once while dead.
    AI_Type45(*boss.Foot);
    EXPECT_EQ(world.CountSounds(82), 1u);
    EXPECT_GE(bystander->GetFrameDamage(), 100.0f) << "the foot's death hurts whatever holds the doors";
    EXPECT_FALSE(boss.Foot->HasEntityFlags(EntityFlag::NoKillNotify));
    world.Step(2);
    for (const Entity_NPC* part : boss.Parts)
        EXPECT_TRUE(!part->Exists() || part->IsDead()) << "no part outlives the foot";
}

TEST(DoorFramedBossTest, ThePartsNeverHurtOneAnother)
{
    RoutineWorld world(68);
    const Boss boss = Assemble(world);
    ASSERT_NE(boss.Foot, nullptr);
    // Two hits wait together, 30 from the foot and 5 from the player. The routine must drop the
    // first and keep the second, so the frame's damage is 5 and not 35.
    boss.Parts[0]->TakeDamage(30.0f, 4, EntityRef::FromEntity(boss.Foot), 0);
    boss.Parts[0]->TakeDamage(5.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    AI_Type45(*boss.Parts[0]);
    EXPECT_FLOAT_EQ(boss.Parts[0]->GetFrameDamage(), 5.0f);
}

// A door part reaches out an arm at a player within 35 units, or within 40 when level with it.
TEST(DoorFramedBossTest, TheArmReachesOnlyAPlayerCloseEnough)
{
    // Being level means a height difference of about 20 at most. (34, 19) is 38.9 away and passes
    // by the 40 limit; (33, 21) is 39.1 away but not level, so the limit of 35 shuts it out.
    const struct
    {
        Vector2 Offset;
        bool Reaches;
    } cases[] = {{{38.0f, 0.0f}, true}, {{41.0f, 0.0f}, false}, {{34.0f, 19.0f}, true}, {{33.0f, 21.0f}, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(69);
        EnteredRoom room(world);
        const Boss boss = Assemble(world);
        ASSERT_NE(boss.Foot, nullptr);
        // The foot holds still so that its cooldown stays free for the arm.
        boss.Foot->State = 5;
        const Vector2 player = boss.Parts[0]->Position + c.Offset;
        bool reached = false;
        // The arm comes by chance, so the loop gives it 900 frames; for the rows that must not
        // reach, every one of those frames has to stay without it.
        for (int frame = 0; frame < 900 && !reached; ++frame)
        {
            world.Player().Position = player;
            world.Player().Velocity = Vector2();
            world.Step();
            reached = boss.Parts[0]->State == 9;
        }
        EXPECT_EQ(reached, c.Reaches) << "player at " << c.Offset.X << ", " << c.Offset.Y;
        if (reached)
        {
            EXPECT_GT(world.GetRoom().GetFrameCount(), 60) << "never in the room's first 60 frames";
        }
    }
}

TEST(DoorFramedBossTest, NoMoreThanTwoEyesOpenAtOnce)
{
    RoutineWorld world(70);
    EnteredRoom room(world);
    const Boss boss = Assemble(world);
    ASSERT_NE(boss.Foot, nullptr);
    int most = 0;
    for (int frame = 0; frame < 2400 && boss.Foot->Exists(); ++frame)
    {
        world.Player().Position = Vector2(320.0f, 300.0f);
        // Health is refilled each frame so that the player lasts through the whole run.
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Step();
        int open = 0;
        // State 8 is a part with its eye open. The foot's ProjectileDelay has to match this count
        // after every step, since the parts go by it.
        for (const Entity_NPC* part : boss.Parts)
            open += part->State == 8 ? 1 : 0;
        most = std::max(most, open);
        ASSERT_LE(open, 2) << "frame " << frame;
        ASSERT_EQ(boss.Foot->ProjectileDelay, open) << "the foot counts the open eyes, frame " << frame;
    }
    // Without this check a boss that never opened an eye would pass the limit above.
    EXPECT_EQ(most, 2) << "two eyes do open together";
}

// What a belly lets out, over many seeds: the table of its kind, a 25 coming as 26.1.
TEST(DoorFramedBossTest, TheBellyLetsOutTheMonstersOfItsKind)
{
    const struct
    {
        int32_t SubType;
        std::set<std::pair<int32_t, int32_t>> Kinds;
    } cases[] = {
        {0, {{10, 0}, {11, 0}, {12, 0}, {14, 0}, {15, 0}, {16, 0}, {18, 0}, {21, 0}, {23, 0}, {24, 0}, {26, 0}, {26, 1}}},
        {1, {{85, 0}, {94, 0}, {89, 0}, {86, 0}, {29, 1}}},
    };
    for (const auto& c : cases)
    {
        std::set<std::pair<int32_t, int32_t>> seen;
        for (uint32_t seed = 1; seed <= 150; ++seed)
        {
            RoutineWorld world(seed);
            const Boss boss = Assemble(world, c.SubType);
            ASSERT_NE(boss.Foot, nullptr);
            Entity_NPC& part = *boss.Parts[0];
            // Animation, frame and state together put the part right at the moment its belly lets
            // something out, so one call per seed is enough.
            part.GetSprite().Play("Fat01", true);
            part.GetSprite().SetFrame(7.0f);
            part.State = 10;
            AI_Type45(part);
            for (Entity* entity : world.List().GetRoomList())
            {
                // Only what the boss let out carries its type as spawner, which leaves out the
                // player and the five parts.
                if (entity->SpawnerType != 45 || !entity->Exists())
                    continue;
                seen.insert({entity->Type, entity->Variant});
                // Part 0 sits in the left doorway, so into the room means toward larger x.
                EXPECT_NEAR(entity->Position.X, part.Position.X + 18.0f, 0.01f) << "into the room, 18 units";
            }
            EXPECT_EQ(part.ProjectileCooldown, 99);
        }
        // Equality works both ways: nothing outside the table may come, and each of its kinds must
        // turn up within the 150 seeds.
        EXPECT_EQ(seen, c.Kinds) << "subtype " << c.SubType;
    }
}

// The bellies stay shut through the room's first 60 frames and open from the 61st.
TEST(DoorFramedBossTest, NoBellyOpensBeforeTheRoomsSixtyFirstFrame)
{
    const struct
    {
        int32_t Frame;
        bool Opens;
    } cases[] = {{60, false}, {61, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(71);
        EnteredRoom room(world);
        const Boss boss = Assemble(world);
        ASSERT_NE(boss.Foot, nullptr);
        // In this state the foot holds still and starts no stomp while the clock runs up.
        boss.Foot->State = 5;
        // The cap of 200 steps keeps a clock that does not run from hanging the test; the check
        // below then reports it.
        for (int frame = 0; frame < 200 && world.GetRoom().GetFrameCount() < c.Frame; ++frame)
            world.Step();
        ASSERT_EQ(world.GetRoom().GetFrameCount(), c.Frame);
        Entity_NPC& part = *boss.Parts[0];
        int opened = 0;
        // Only the routine is called here, so the room's clock stays on the chosen frame. Opening
        // is a matter of chance: 400 tries must give none at frame 60 and at least one at 61.
        for (int call = 0; call < 400; ++call)
        {
            part.State = 3;
            part.ProjectileCooldown = 0;
            // The foot's cooldown and its count of open eyes can hold a part back too, so they are
            // cleared along with the part's own to make every try a fresh one.
            boss.Foot->ProjectileCooldown = 0;
            boss.Foot->ProjectileDelay = 0;
            part.GetSprite().Play("Idle", true);
            AI_Type45(part);
            opened += part.State == 10 ? 1 : 0;
        }
        EXPECT_EQ(opened > 0, c.Opens) << "room frame " << c.Frame;
    }
}

} // namespace
