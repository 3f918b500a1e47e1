/*
 * Checks the rules of a door: which variant its rooms and the run give it, what opens it, and what
 * happens to a player in or near it. A test prepares the run, spawns the door in the right wall,
 * sets its target index and then its room types, which fixes the variant. It then calls the door
 * directly or lets the room check for passage. Variant and state are separate: a door can be
 * unlocked and still closed, and opening a locked, cracked, hidden or barred one turns its variant
 * into 8.
 */
#include <gtest/gtest.h>

#include "FloorWorld.h"
#include "core/ids/EntityTypeIds.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "player/PlayerManager.h"
#include "room/RoomLayout.h"
#include "room/RoomTransition.h"

using Door = GridEntity_Door;
using ZIRK::Math::Vector2;

namespace {

// The door cell of the right wall of a 15 by 9 room.
constexpr int kDoorRightSlot = 2;
// Row 4, column 14 of the 15 wide grid, index 74. The centre of this cell is (600, 280), from
// which the player positions below are measured.
constexpr int kDoorRightDoorCell = 4 * 15 + 14;
// An off-grid room whose record the tests can mark as visited.
constexpr int kVisitableRoom = -3;
// States and variants are saved with the room, so they are stated as their numbers. States:
// 1 closed, 2 open, 3 half unlocked, 4 damaged. Variants: 1 locked, 2 double lock, 3 cracked,
// 4 bars, 5 a key familiar's target, 6 wave bars, 7 hidden, 8 unlocked.

class DoorTest : public ::testing::Test
{
protected:
    // The run must be set up before this call, because SetRoomTypes reads it and chooses the
    // variant once. The target index is stored first since it can decide the variant too.
    Door& MakeDoor(int current, int target, int targetIndex = 70)
    {
        EXPECT_TRUE(m_world.GetRoom().SpawnDoor(kDoorRightSlot, kDoorRightDoorCell));
        Door& door = *m_world.GetRoom().GetDoor(kDoorRightSlot);
        door.TargetRoomIndex = targetIndex;
        door.Slot = kDoorRightSlot;
        door.SetRoomTypes(current, target);
        return door;
    }

    FloorWorld m_world;
};

// The rows also fix which rule wins when several apply. A secret room on either side gives 7,
// ahead of the double lock of a chest room, the bars of an uncleared miniboss room and the
// challenge that locks plain doors.
TEST(DoorRulesTest, TheRoomTypesAndTheRunChooseTheVariant)
{
    struct Case
    {
        const char* name;
        int current, target;
        int stage, difficulty, challenge;
        // The sealed vault and the plain row have the same room types, so the index -7 alone turns
        // 8 into 5.
        int targetIndex;
        bool minibossUncleared;
        int expected;
    };
    const Case cases[] = {
        {"treasure", 1, 4, 2, 0, 0, 70, false, 1},
        {"treasure on the first floor", 1, 4, 1, 0, 0, 70, false, 8},
        {"treasure in wave", 1, 4, 2, 2, 0, 70, false, 8},
        {"shop", 1, 2, 3, 0, 0, 70, false, 1},
        {"shop in wave", 1, 2, 3, 2, 0, 70, false, 8},
        {"library", 1, 12, 3, 0, 0, 70, false, 1},
        {"arcade", 1, 9, 3, 0, 0, 70, false, 1},
        {"arcade from a curse room", 10, 9, 3, 0, 0, 70, false, 8},
        {"boss on the sealed floor", 1, 5, 9, 0, 0, 70, false, 1},
        {"boss elsewhere", 1, 5, 8, 0, 0, 70, false, 8},
        {"everything locked challenge", 1, 1, 3, 0, 24, 70, false, 1},
        {"secret room in that challenge", 1, 7, 3, 0, 24, 70, false, 7},
        {"barren room", 1, 19, 3, 0, 0, 70, false, 3},
        {"room 18", 1, 18, 3, 0, 0, 70, false, 3},
        {"chest room", 1, 20, 3, 0, 0, 70, false, 2},
        {"dice room", 1, 21, 3, 0, 0, 70, false, 2},
        {"chest room from a secret room", 7, 20, 3, 0, 0, 70, false, 7},
        {"uncleared miniboss room", 6, 1, 3, 0, 0, 70, true, 4},
        {"cleared miniboss room", 6, 1, 3, 0, 0, 70, false, 8},
        {"secret room from a miniboss room", 6, 8, 3, 0, 0, 70, true, 7},
        {"sealed vault", 1, 1, 3, 0, 0, -7, false, 5},
        {"into a secret room", 1, 7, 3, 0, 0, 70, false, 7},
        {"out of a super secret room", 8, 1, 3, 0, 0, 70, false, 7},
        {"plain", 1, 1, 3, 0, 0, 70, false, 8},
        {"wave exit before ten waves", 1, 23, 3, 2, 0, 70, false, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FloorWorld world;
        world.GetLevel().SetStage(c.stage);
        world.Difficulty = c.difficulty;
        world.Challenge = c.challenge;
        // Rows that do not ask for an uncleared miniboss room run in a cleared one, so bars cannot
        // come from the clear flag there.
        world.Descriptor.SetClear(!c.minibossUncleared);
        ASSERT_TRUE(world.GetRoom().SpawnDoor(kDoorRightSlot, kDoorRightDoorCell));
        Door& door = *world.GetRoom().GetDoor(kDoorRightSlot);
        door.TargetRoomIndex = c.targetIndex;
        door.SetRoomTypes(c.current, c.target);
        EXPECT_EQ(door.GetDoorVariant(), c.expected);
        // Even variant 8 starts closed: unlocked means that nothing has to be paid, not that the
        // door is open.
        EXPECT_EQ(door.GetState(), 1);
    }
}

// Each difficulty is tested on both sides of its limit. Wave 10 is enough for difficulty 2 but
// still gives bars in difficulty 3, which needs 11.
TEST(DoorRulesTest, TheWaveExitOpensAfterTenWavesOrElevenInTheHarderMode)
{
    struct Case
    {
        int difficulty, wave;
        int expected;
    };
    const Case cases[] = {
        {2, 9, 6},
        {2, 10, 8},
        {3, 10, 6},
        {3, 11, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " wave " << c.wave);
        FloorWorld world;
        world.Difficulty = c.difficulty;
        // The wave is read when the room types are set, so it has to be in place before them.
        world.GetLevel().SetWaveModeWave(c.wave);
        ASSERT_TRUE(world.GetRoom().SpawnDoor(kDoorRightSlot, kDoorRightDoorCell));
        Door& door = *world.GetRoom().GetDoor(kDoorRightSlot);
        door.SetRoomTypes(1, 23);
        EXPECT_EQ(door.GetDoorVariant(), c.expected);
    }
}

TEST_F(DoorTest, TheVariantIsChosenOnceAndLoadingGraphicsClosesTheDoor)
{
    m_world.GetLevel().SetStage(3);
    Door& door = MakeDoor(1, 4);
    ASSERT_EQ(door.GetDoorVariant(), 1);
    // A fresh door between two type 1 rooms would get variant 8; this one keeps its lock because
    // its variant is already chosen.
    door.SetRoomTypes(1, 1);
    EXPECT_EQ(door.GetDoorVariant(), 1);

    door.SetState(Door::STATE_OPEN);
    // Loading graphics resets more than the picture: it closes the door, forgets the target room
    // and its type, and sets the cell's path value to 1000. A target given before this call is
    // lost.
    door.LoadGraphics();
    EXPECT_EQ(door.GetState(), 1);
    EXPECT_EQ(door.TargetRoomIndex, -1);
    EXPECT_EQ(door.TargetRoomType, 0);
    EXPECT_EQ(m_world.GetRoom().GetGridPath(kDoorRightDoorCell), 1000);
}

// Three keys are given for two locks, so the last count shows that exactly two were spent: 3, then
// 2 in the half unlocked state, then 1 once open.
TEST_F(DoorTest, ADoubleLockNeedsTwoKeys)
{
    m_world.Player.AddKeys(3);
    Door& door = MakeDoor(1, 20);
    ASSERT_EQ(door.GetDoorVariant(), 2);

    EXPECT_FALSE(door.TryUnlock(false));
    EXPECT_EQ(door.GetState(), 3);
    EXPECT_EQ(m_world.Player.GetNumKeys(), 2);
    // The first chain comes off before the second lock takes a key.
    for (int frame = 0; frame < 10; ++frame)
        door.Update();

    EXPECT_TRUE(door.TryUnlock(false));
    EXPECT_EQ(door.GetState(), 2);
    EXPECT_EQ(door.GetDoorVariant(), 8);
    EXPECT_EQ(m_world.Player.GetNumKeys(), 1);
    EXPECT_FALSE(door.TryUnlock(false)) << "an open door takes no more keys";
    EXPECT_EQ(m_world.Player.GetNumKeys(), 1);
}

// The rows start from the same variant 1, so the target room decides the price. Coins do not open
// the treasure room and keys do not open the arcade, and a refused attempt leaves both counts as
// they were.
TEST(DoorRulesTest, KeysCoinsAndFreePassagesPayForLocks)
{
    struct Case
    {
        const char* name;
        int target, stage, keys, coins, trinket;
        bool goldenKey;
        bool opens;
        int keysLeft, coinsLeft;
    };
    const Case cases[] = {
        {"a key opens a treasure room", 4, 2, 1, 0, 0, false, true, 0, 0},
        {"no key, no way in", 4, 2, 0, 5, 0, false, false, 0, 5},
        {"the golden key spends nothing", 4, 2, 1, 0, 0, true, true, 1, 0},
        {"an arcade takes a coin", 9, 2, 1, 1, 0, false, true, 1, 0},
        {"an arcade refuses keys", 9, 2, 3, 0, 0, false, false, 3, 0},
        {"the shop trinket opens the shop", 2, 2, 0, 0, 83, false, true, 0, 0},
        {"the sealed boss door is free", 5, 9, 0, 0, 0, false, true, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FloorWorld world;
        world.GetLevel().SetStage(c.stage);
        world.Player.AddKeys(c.keys);
        world.Player.AddCoins(c.coins);
        world.Player.Inventory.Trinkets[0] = c.trinket;
        if (c.goldenKey)
            world.Player.AddGoldenKey();
        ASSERT_TRUE(world.GetRoom().SpawnDoor(kDoorRightSlot, kDoorRightDoorCell));
        Door& door = *world.GetRoom().GetDoor(kDoorRightSlot);
        door.TargetRoomIndex = 70;
        door.SetRoomTypes(1, c.target);
        ASSERT_EQ(door.GetDoorVariant(), 1);

        EXPECT_EQ(door.TryUnlock(false), c.opens);
        // The return value tells whether the door is open now, so it must agree with IsOpen.
        EXPECT_EQ(door.IsOpen(), c.opens);
        EXPECT_EQ(world.Player.GetNumKeys(), c.keysLeft);
        EXPECT_EQ(world.Player.GetNumCoins(), c.coinsLeft);
    }
}

// Forcing skips the half unlocked state and needs no keys, so the single call goes from two locks
// to open.
TEST_F(DoorTest, ForcedUnlockOpensEvenADoubleLockAtOnce)
{
    Door& door = MakeDoor(1, 21);
    EXPECT_TRUE(door.TryUnlock(true));
    EXPECT_TRUE(door.IsOpen());
    EXPECT_EQ(door.GetDoorVariant(), 8);
}

// The first blast only damages the door and returns false. The second arrives through Destroy,
// which shows that damage from one way of blasting counts for the other. The event counter stands
// at 1 after both hits, not 2.
TEST_F(DoorTest, ACrackedDoorNeedsTwoBlasts)
{
    Door& door = MakeDoor(1, 19);
    ASSERT_EQ(door.GetDoorVariant(), 3);
    EXPECT_TRUE(door.CanBlowOpen());

    EXPECT_FALSE(door.TryBlowOpen(true));
    EXPECT_EQ(door.GetState(), 4);
    EXPECT_FALSE(door.IsOpen());

    EXPECT_TRUE(door.Destroy(false));
    EXPECT_TRUE(door.IsOpen());
    EXPECT_TRUE(door.Busted);
    EXPECT_EQ(door.GetDoorVariant(), 8);
    EXPECT_EQ(m_world.GetEventCounter(199), 1);
}

// Unlike a cracked door, a hidden one gives way to a single blast. Open leaves it shut without any
// error, so callers have to check IsOpen.
TEST_F(DoorTest, AHiddenDoorOpensBustedWithItsOpenedLook)
{
    Door& door = MakeDoor(1, 7, kVisitableRoom);
    ASSERT_EQ(door.GetDoorVariant(), 7);
    door.Open();
    EXPECT_FALSE(door.IsOpen()) << "a hidden door yields only to blasts";

    EXPECT_TRUE(door.TryBlowOpen(true));
    EXPECT_TRUE(door.IsOpen());
    EXPECT_TRUE(door.Busted);
    EXPECT_EQ(door.GetDoorVariant(), 8);
    EXPECT_EQ(door.OpenAnimation, "Opened");

    door.Close(false);
    EXPECT_EQ(door.OpenAnimation, "Open") << "closing a secret door forgets its opened look";
}

// A failed blast is not without effect here: the door stays shut, but its variant changes from 7
// to 4, so it now counts as barred.
TEST_F(DoorTest, AHiddenDoorOfAnUnclearedMinibossRoomTurnsToBars)
{
    m_world.Descriptor.SetClear(false);
    Door& door = MakeDoor(6, 7);
    ASSERT_EQ(door.GetDoorVariant(), 7);
    EXPECT_FALSE(door.CanBlowOpen());
    EXPECT_FALSE(door.TryBlowOpen(true));
    EXPECT_EQ(door.GetDoorVariant(), 4);
    EXPECT_FALSE(door.IsOpen());
}

TEST_F(DoorTest, ALockedDoorOpensOnRequestOnlyOnceItsRoomWasVisited)
{
    m_world.GetLevel().SetStage(3);
    Door& door = MakeDoor(1, 4, kVisitableRoom);
    ASSERT_EQ(door.GetDoorVariant(), 1);
    door.Open();
    EXPECT_FALSE(door.IsOpen());

    // GetRoomByIdx gives a reference to the level's own record, so the door sees the visit without
    // being made again. No key is involved.
    m_world.GetLevel().GetRoomByIdx(kVisitableRoom).VisitedCount = 1;
    door.Open();
    EXPECT_TRUE(door.IsOpen());
    EXPECT_EQ(door.GetDoorVariant(), 8);
}

// SetLocked works one way on bars: false leaves variant 4 alone, while true replaces it with the
// lock, variant 1. Opening clears the bars, and Bar both closes the door and brings them back.
TEST_F(DoorTest, BarsHoldAgainstUnlockingAndGoOnOpening)
{
    m_world.Descriptor.SetClear(false);
    Door& door = MakeDoor(6, 1);
    ASSERT_EQ(door.GetDoorVariant(), 4);
    door.SetLocked(false);
    EXPECT_EQ(door.GetDoorVariant(), 4);
    EXPECT_FALSE(door.TryUnlock(false));

    door.Open();
    EXPECT_TRUE(door.IsOpen());
    EXPECT_EQ(door.GetDoorVariant(), 8);

    door.Bar();
    EXPECT_FALSE(door.IsOpen());
    EXPECT_EQ(door.GetDoorVariant(), 4);
    door.SetLocked(true);
    EXPECT_EQ(door.GetDoorVariant(), 1);
}

// The rule needs stage 11 or 12, an uncleared room and a stage type other than 3. Each of the last
// three rows breaks one of these conditions, and that is enough to let the door blow open.
TEST(DoorRulesTest, NoDoorOfTheLastFloorsBlowsOpenBeforeTheRoomIsClear)
{
    struct Case
    {
        int stage, stageType;
        bool clear, expected;
    };
    const Case cases[] = {
        {11, 0, false, false}, {12, 1, false, false}, {11, 3, false, true},
        {11, 0, true, true},   {10, 0, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " type " << c.stageType << " clear " << c.clear);
        FloorWorld world;
        world.GetLevel().SetStage(c.stage, c.stageType);
        world.Descriptor.SetClear(c.clear);
        ASSERT_TRUE(world.GetRoom().SpawnDoor(kDoorRightSlot, kDoorRightDoorCell));
        Door& door = *world.GetRoom().GetDoor(kDoorRightSlot);
        door.SetRoomTypes(1, 1);
        EXPECT_EQ(door.CanBlowOpen(), c.expected);
    }
}

// The door writes its cell's collision in Update, so each change is followed by one before the
// cell is read. The last step shows that an open door turns back into a wall while the player's
// ItemState is 130.
TEST_F(DoorTest, OnlyOpenDoorsLetThePlayerThrough)
{
    Door& door = MakeDoor(1, 1);
    door.Update();
    EXPECT_EQ(m_world.GetRoom().GetGridCollision(kDoorRightDoorCell), GridCollisionClass::Wall);
    door.Open();
    door.Update();
    EXPECT_EQ(m_world.GetRoom().GetGridCollision(kDoorRightDoorCell), GridCollisionClass::WallExceptPlayer);
    m_world.Player.Actives.ItemState = 130;
    door.Update();
    EXPECT_EQ(m_world.GetRoom().GetGridCollision(kDoorRightDoorCell), GridCollisionClass::Wall);
}

TEST(DoorRulesTest, StandingInAnOpenDoorStartsTheRoomChange)
{
    // The passage point lies 18 units out of the cell centre (600, 280), toward the next room.
    struct Case
    {
        float x;
        bool open, starts;
    };
    // The reach is just under 25 units from the passage point at x 618: 593.5 is 24.5 away and
    // starts the change, while 593.0 is exactly 25 away and does not.
    const Case cases[] = {
        {618.0f, true, true}, {593.5f, true, true}, {593.0f, true, false}, {618.0f, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "x " << c.x << (c.open ? " open" : " closed"));
        FloorWorld world;
        world.GetLevel().SetCurrentRoomIndex(45);
        ASSERT_TRUE(world.GetRoom().SpawnDoor(kDoorRightSlot, kDoorRightDoorCell));
        Door& door = *world.GetRoom().GetDoor(kDoorRightSlot);
        door.TargetRoomIndex = 46;
        door.SetRoomTypes(1, 1);
        if (c.open)
            door.Open();
        world.Player.Position = Vector2(c.x, 280.0f);
        world.GetRoom().CheckDoorPassage();
        const RoomTransition& transition = world.GetRoomTransition();
        EXPECT_EQ(transition.State, c.starts ? RoomTransition::STATE_STARTING : RoomTransition::STATE_IDLE);
        // An idle transition has no target or direction worth checking.
        if (!c.starts)
            continue;
        EXPECT_EQ(transition.TargetRoomIndex, 46);
        EXPECT_EQ(transition.Direction, 2);
        EXPECT_EQ(transition.Type, 0);
        EXPECT_EQ(world.GetLevel().GetLeaveDoor(), kDoorRightSlot);
    }
}

TEST(DoorRulesTest, ACurseRoomDoorHurtsAPlayerWithinFifteenUnitsOfItsCentre)
{
    // The door cell's centre is (600, 280).
    const struct
    {
        // The limit itself is outside: 614.9 is 14.9 from the centre and hurts, 615.0 is exactly
        // 15 away and does not.
        float x;
        bool hurt;
    } cases[] = {{600.0f, true}, {614.9f, true}, {615.0f, false}};
    for (const auto& c : cases)
    {
        FloorWorld world;
        ASSERT_TRUE(world.GetRoom().SpawnDoor(kDoorRightSlot, kDoorRightDoorCell));
        Door& door = *world.GetRoom().GetDoor(kDoorRightSlot);
        door.TargetRoomIndex = 46;
        door.SetRoomTypes(1, 10);
        world.Player.Position = Vector2(c.x, 280.0f);
        door.Update();
        EXPECT_EQ(world.Player.LastDamageFlags, c.hurt ? 0x10000 : 0) << "x " << c.x;
        EXPECT_EQ(world.Player.GetDamageCooldown() > 0, c.hurt) << "x " << c.x;
    }

    // Only the first player is looked at: a second one in the doorway is left alone.
    FloorWorld world;
    Entity_Player second;
    second.Init(EntPlayer, 0, 0, 1);
    world.GetPlayerManager().AddPlayer(&second);
    ASSERT_TRUE(world.GetRoom().SpawnDoor(kDoorRightSlot, kDoorRightDoorCell));
    Door& door = *world.GetRoom().GetDoor(kDoorRightSlot);
    door.TargetRoomIndex = 46;
    door.SetRoomTypes(1, 10);
    // The first player stands 200 units from the door and the second right on its centre, so
    // damage to the second could only come from the door looking past the first.
    world.Player.Position = Vector2(400.0f, 280.0f);
    second.Position = Vector2(600.0f, 280.0f);
    door.Update();
    EXPECT_EQ(second.LastDamageFlags, 0);
    EXPECT_EQ(second.GetDamageCooldown(), 0);
    // The second player was declared after the world and is destroyed before it, so it has to
    // leave the player list first.
    world.GetPlayerManager().RemovePlayer(&second);
}

TEST(DoorRulesTest, ADoorIntoTheEmptyDevilRoomFillsItOnTheWayIn)
{
    // The bundled store holds devil and angel layouts; the door's target type chooses.
    struct Case
    {
        const char* name;
        int targetIndex, targetType;
        bool alreadyFilled;
        int expectedType;
        bool devilFlag;
    };
    // A room counts as empty while its Data is null. The third row keeps its type 1 layout and
    // sets no flag, and the fourth shows that a type 14 target elsewhere leaves room -1 alone,
    // reported here as type 0.
    const Case cases[] = {
        {"a devil door", -1, 14, false, 14, true},
        {"an angel door", -1, 15, false, 15, false},
        {"a filled room stays", -1, 14, true, 1, false},
        {"a door elsewhere", 46, 14, false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FloorWorld world;
        RoomLayout filled;
        filled.Type = 1;
        RoomDescriptor& devilRoom = world.GetLevel().GetRoomByIdx(-1);
        if (c.alreadyFilled)
            devilRoom.Data = &filled;
        ASSERT_TRUE(world.GetRoom().SpawnDoor(kDoorRightSlot, kDoorRightDoorCell));
        Door& door = *world.GetRoom().GetDoor(kDoorRightSlot);
        door.TargetRoomIndex = c.targetIndex;
        door.SetRoomTypes(1, c.targetType);
        door.Open();
        ASSERT_TRUE(door.IsOpen());
        world.Player.Position = Vector2(618.0f, 280.0f);
        world.GetRoom().CheckDoorPassage();
        EXPECT_EQ(world.GetRoomTransition().TargetRoomIndex, c.targetIndex);
        EXPECT_EQ(devilRoom.Data != nullptr ? devilRoom.Data->Type : 0, c.expectedType);
        EXPECT_EQ(world.GetStateFlag(5), c.devilFlag);
    }
}

TEST(DoorRulesTest, WalkingIntoALockedDoorOfAClearRoomTriesTheKey)
{
    // The door's cell centre is (600, 280); the player stands 40 units inside, walking.
    struct Case
    {
        int movement;
        bool clear, opens;
    };
    // Direction 2 leads toward the door in the right wall. Walking another way, direction -1 or an
    // uncleared room leaves the door shut, and the key must then still be there.
    const Case cases[] = {{2, true, true}, {0, true, false}, {-1, true, false}, {2, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "walking " << c.movement << (c.clear ? " clear" : ""));
        FloorWorld world;
        world.GetLevel().SetStage(3);
        ASSERT_TRUE(world.GetRoom().SpawnDoor(kDoorRightSlot, kDoorRightDoorCell));
        Door& door = *world.GetRoom().GetDoor(kDoorRightSlot);
        door.TargetRoomIndex = 46;
        door.SetRoomTypes(1, 4);
        ASSERT_EQ(door.GetDoorVariant(), 1);
        world.Descriptor.SetClear(c.clear);
        world.Player.AddKeys(1);
        // At x 560 the player is 58 units from the passage point, too far to start a room change,
        // so only the unlocking is tested.
        world.Player.Position = Vector2(560.0f, 280.0f);
        world.Player.MovementDirection = c.movement;
        world.GetRoom().CheckDoorPassage();
        EXPECT_EQ(door.IsOpen(), c.opens);
        EXPECT_EQ(world.Player.GetNumKeys(), c.opens ? 0 : 1);
    }
}

TEST_F(DoorTest, AHoleOutOfAChallengeRoomBlowsOpenOnlyOnceTheChallengeIsDone)
{
    Door& door = MakeDoor(11, 7);
    ASSERT_EQ(door.GetDoorVariant(), 7);
    EXPECT_FALSE(door.CanBlowOpen());
    // The variant was fixed when the door was made, but the challenge flag is read each time
    // CanBlowOpen is asked, so the same door changes its answer.
    m_world.Descriptor.SetChallengeDone(true);
    EXPECT_TRUE(door.CanBlowOpen());
}

} // namespace
