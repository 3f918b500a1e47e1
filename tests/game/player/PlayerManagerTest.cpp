/*
 * Exercises the player manager of a headless floor: starting a run, adding and removing players,
 * the room hooks and the choice of co-op babies, together with the PowderTrail paths that players
 * record. Players from MakePlayer belong to the test and are lent to the manager as raw pointers,
 * so a test takes them out again before they are destroyed. The room hooks are driven in the order
 * exit, clear, load, because a load empties the path that the exit may keep.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CapturedLog.h"
#include "PlayerWorld.h"
#include "entity/EntityConfig.h"
#include "player/PlayerManager.h"
#include "player/PowderTrail.h"

namespace {

using ZIRK::Math::Vector2;

class PlayerManagerTest : public ::testing::Test
{
protected:
    PlayerManager& Players() { return m_world.GetFloor().GetPlayerManager(); }

    PlayerWorld m_world;
};

TEST_F(PlayerManagerTest, InitMakesTheMainPlayerOnceAndPutsItInTheRoom)
{
    Players().Init(3, 0xc0ffee);
    ASSERT_EQ(Players().GetNumPlayers(), 1);
    Entity_Player* main = Players().GetPlayer(0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->PlayerType, 3);
    EXPECT_EQ(main->Variant, 0);
    EXPECT_EQ(main->Position, Vector2(320, 400));
    EXPECT_TRUE(main->IsInList());
    EXPECT_EQ(Players().GetFirstPlayerType(), 3);
    EXPECT_EQ(Players().GetRNG().GetSeed(), 0xc0ffeeu);
    for (int32_t slot = 0; slot < PlayerManager::kJoinSlots; ++slot)
    {
        EXPECT_EQ(Players().GetJoinSlot(slot).ControllerId, -1);
        EXPECT_EQ(Players().GetJoinSlot(slot).BabySubType, 59);
        EXPECT_EQ(Players().GetJoinSlot(slot).ChoiceIndex, -1);
    }
    // The twin is built outside the manager from the same type and seed, so equal generator seeds
    // show that Init handed its seed on unchanged.
    auto twin = m_world.MakePlayer(0, 3, 0xc0ffee);
    EXPECT_EQ(main->GetCollectibleRNG(10).GetSeed(), twin->GetCollectibleRNG(10).GetSeed())
        << "the main player is initialised from the run's seed";

    // This leftover makes reuse visible: the pointer must stay the same while the count falls back
    // to zero.
    main->Inventory.CollectibleNum[12] = 1;
    Players().Init(5, 7);
    EXPECT_EQ(Players().GetNumPlayers(), 1);
    EXPECT_EQ(Players().GetPlayer(0), main) << "a new run reuses the main player";
    EXPECT_EQ(main->PlayerType, 5);
    EXPECT_EQ(main->Inventory.CollectibleNum[12], 0);
    const auto listed = m_world.List().QueryType(EntPlayer, -1, -1, false, false);
    EXPECT_LE(listed.Count, 1u) << "never twice in the room";
}

TEST_F(PlayerManagerTest, GetPlayerFallsBackToTheFirstAndReportsAnEmptyList)
{
    {
        // The inner block limits the log to this one call, made while the list is still empty.
        CapturedLog log;
        EXPECT_EQ(Players().GetPlayer(0), nullptr);
        EXPECT_TRUE(log.Contains("Player Manager must always have at least one player\n"));
    }
    Players().Init(0, 11);
    auto second = m_world.MakePlayer(PlayerCoopBaby, 4, 12);
    ASSERT_TRUE(Players().AddPlayer(second.get()));
    EXPECT_EQ(Players().GetPlayer(1), second.get());
    // An index past the end and a negative one both give player 0; null is the answer only while
    // the list is empty.
    EXPECT_EQ(Players().GetPlayer(2), Players().GetPlayer(0));
    EXPECT_EQ(Players().GetPlayer(-1), Players().GetPlayer(0));
    EXPECT_EQ(Players().GetPlayerIndex(second.get()), 1);
    Players().RemovePlayer(second.get());
    EXPECT_EQ(Players().GetNumPlayers(), 1);
    // Removal also ends the player's existence in the game, but the object can still be read
    // because the test owns it.
    EXPECT_FALSE(second->Exists());
    EXPECT_TRUE(second->IsDead());
    EXPECT_EQ(Players().GetPlayerIndex(second.get()), -1);
}

// A trail kept from a room carries the ghost's sprite along with the path, even into a trail
// that had none.
TEST_F(PlayerManagerTest, AnAssignedTrailTakesThePathAndTheSpriteOfTheOther)
{
    // The default player's record supplies a sprite path that loads, so the test needs no file
    // name of its own.
    const EntityConfig::Entity* record = GetEntityConfig()->GetEntity(EntPlayer, 0, 0);
    ASSERT_NE(record, nullptr);
    PowderTrail room;
    room.LoadSprite(record->Anm2Path.c_str());
    ASSERT_TRUE(room.GetSprite().Loaded);
    room.AddPoint({Vector2(100, 100), Vector2(), 0, 0, -1, 0});
    room.AddPoint({Vector2(100, 130), Vector2(), 0, 1, -1, 0});
    PowderTrail kept;
    kept.Assign(room);
    EXPECT_EQ(kept.GetCount(), 2);
    // One step from (100, 100) to (100, 130) is 30 long.
    EXPECT_FLOAT_EQ(kept.GetLength(), 30.0f);
    EXPECT_TRUE(kept.GetSprite().Loaded);
    EXPECT_EQ(kept.GetSprite().Filename, room.GetSprite().Filename);
    EXPECT_FLOAT_EQ(kept.GetSprite().Color.Tint[3], 0.5f) << "half see-through like the original";
}

TEST_F(PlayerManagerTest, RoomHooksReachEveryPlayer)
{
    Players().Init(0, 11);
    Players().GetPlayer(0)->GiveStartingItems();
    auto second = m_world.MakePlayer(PlayerCoopBaby, 4, 12);
    Players().AddPlayer(second.get());
    for (int32_t i = 0; i < Players().GetNumPlayers(); ++i)
    {
        Entity_Player* player = Players().GetPlayerAt(i);
        player->RoomTrail.AddPoint({Vector2(100, 100), Vector2(), 0, 0, -1, 0});
        // The step is (30, 40), so the path is 50 long.
        player->RoomTrail.AddPoint({Vector2(130, 140), Vector2(), 0, 1, -1, 0});
        player->TriggerRoomExit();
        EXPECT_FLOAT_EQ(player->KeptTrail.GetLength(), 50.0f) << "the longest room path is kept";
        // Replaying must not use the points up: the kept trail still counts two after the room
        // load below.
        player->KeptTrail.AdvanceReplay();
    }
    EXPECT_EQ(Players().TriggerRoomClear(), 2);
    Players().TriggerRoomLoad();
    for (int32_t i = 0; i < Players().GetNumPlayers(); ++i)
    {
        Entity_Player* player = Players().GetPlayerAt(i);
        EXPECT_EQ(player->RoomTrail.GetCount(), 0);
        EXPECT_FLOAT_EQ(player->RoomTrail.GetLength(), 0.0f);
        EXPECT_EQ(player->KeptTrail.GetCount(), 2);
    }
    // A reference, so each check below reads the floor's current flag and not a copy taken here.
    // The flag follows the weapons only at a room load, hence a TriggerRoomLoad after each weapon
    // change.
    const bool& tearsLoaded = m_world.GetFloor().PlayerTearsPreloaded;
    EXPECT_TRUE(tearsLoaded) << "the players fire tears";
    Players().GetPlayerAt(0)->Weapons.WeaponTypes[1] = false;
    Players().TriggerRoomLoad();
    EXPECT_TRUE(tearsLoaded) << "one player still fires tears";
    // Now neither player has weapon type 1, so the next load turns the flag off.
    second->Weapons.WeaponTypes[1] = false;
    Players().TriggerRoomLoad();
    EXPECT_FALSE(tearsLoaded);
    // The player dies with the test body while the manager lives on in the fixture, so it must
    // leave the list first.
    Players().RemovePlayer(second.get());
}

TEST_F(PlayerManagerTest, TheBabiesOfferedAreFiveFreeBasicOnesInASeededOrder)
{
    // Without progress the babies that need an achievement stay locked; past the 59 basic
    // babies none is offered.
    EntityConfig& store = *GetEntityConfig();
    store.Babies.clear();
    // Even ids up to 58 need no achievement and odd ones do: id 4 gets -1, id 5 gets 105. Ids from
    // 59 on get -1 as well, so only the limit on basic babies can keep them out, not a lock.
    for (int32_t id = 0; id < 70; ++id)
        store.Babies.push_back(BabyConfig{id, "", "", id % 2 == 0 || id > 58 ? -1 : 100 + id});
    std::vector<int32_t> free;
    // This leaves 30 candidates, 0 to 58 in steps of two, for five offers.
    for (int32_t id = 0; id <= 58; id += 2)
        free.push_back(id);
    std::vector<std::vector<int32_t>> orders;
    // Seed 5 runs twice and must give the same order, seed 6 another. The count of five after each
    // call also shows that a new choice replaces the last one and does not add to it.
    for (uint32_t seed : {5u, 5u, 6u})
    {
        Players().InitBabyChoices(seed);
        ASSERT_EQ(Players().GetBabyChoiceCount(), 5);
        std::vector<int32_t> order;
        for (int32_t i = 0; i < 5; ++i)
        {
            const int32_t baby = Players().GetBabyChoice(i);
            EXPECT_NE(std::find(free.begin(), free.end(), baby), free.end()) << baby;
            EXPECT_EQ(std::find(order.begin(), order.end(), baby), order.end()) << "offered twice: " << baby;
            order.push_back(baby);
        }
        orders.push_back(order);
    }
    EXPECT_EQ(orders[0], orders[1]) << "the seed decides";
    EXPECT_NE(orders[0], orders[2]);
}

TEST(PowderTrailTest, KeepsTheNewestPointsAndCountsEveryStep)
{
    PowderTrail trail;
    // The bound is inclusive, so 901 points go in, with frames 0 to 900 and 900 steps of length 1.
    // The 900 points that remain span only 899.
    for (int i = 0; i <= PowderTrail::kCapacity; ++i)
        trail.AddPoint({Vector2(static_cast<float>(i), 0), Vector2(), 0, i, -1, 0});
    EXPECT_EQ(trail.GetCount(), 900);
    EXPECT_EQ(trail.GetPoint(0).Frame, 1) << "the 901st point drops the first";
    EXPECT_EQ(trail.GetPoint(899).Frame, 900);
    EXPECT_FLOAT_EQ(trail.GetLength(), 900.0f) << "the dropped point's step still counts";
    PowderTrail kept;
    kept.Assign(trail);
    // Clearing the source after Assign shows that the kept trail has points of its own. Its oldest
    // is frame 1, so index 10 holds frame 11.
    trail.Clear();
    EXPECT_EQ(trail.GetCount(), 0);
    EXPECT_EQ(kept.GetPoint(10).Frame, 11);
    EXPECT_FLOAT_EQ(kept.GetLength(), 900.0f);
}

} // namespace
