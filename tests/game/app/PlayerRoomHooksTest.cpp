/*
 * Exercises the hooks through which the player reacts to the game: room load, room exit, new
 * floor, damage taken and an enemy's death. The tests set up the player, level or room by hand,
 * call the hook directly and read back the result, without walking through doors. Bestiary and
 * wave changes also pass through the game, so those tests have it carry out its pending requests
 * before they look. Where a loop runs several cases on one player, whatever an earlier case could
 * leave behind is set anew.
 */
#include <gtest/gtest.h>

#include "PlayWorld.h"
#include "core/ids/EntityTypeIds.h"
#include "grid/GridEntity.h"
#include "save/PersistentGameData.h"

namespace {

using ZIRK::Math::Vector2;

class PlayerRoomHooksTest : public ::testing::Test
{
protected:
    Entity_Player& Player() { return m_world.Player; }

    PlayWorld m_world;
};

// The door's cell is one step further out than the arrival: slot 2 has its door at x = 600 and the
// player at 560, slot 3 has its door at y = 440 and the player at 400.
TEST_F(PlayerRoomHooksTest, EnteringByADoorPlacesThePlayerOneCellInsideIt)
{
    Player().GiveStartingItems();
    // 15 by 9 cells of 40 from (40, 120); the slots are left, up, right, down, then the
    // second door of each side, one cell in from the door's cell.
    const Vector2 arrivals[] = {{80, 280}, {320, 160}, {560, 280}, {320, 400},
                                {80, 560}, {240, 200}, {560, 560}, {240, 440}};
    for (int slot = 0; slot < 8; ++slot)
    {
        SCOPED_TRACE(slot);
        m_world.GetLevel().SetEnterDoor(slot);
        // Not an arrival point of any slot, so a load that failed to move the player would show.
        Player().Position = Vector2(200.0f, 200.0f);
        Player().Velocity = Vector2(3.0f, 1.0f);
        Player().Health.TemporaryHeartContainers = 2;
        Player().TriggerRoomLoad();
        EXPECT_EQ(Player().Position, arrivals[slot]);
        EXPECT_EQ(Player().Velocity, Vector2());
        EXPECT_EQ(Player().Health.TemporaryHeartContainers, 0) << "lent containers last one room";
    }
}

// The eternal half adds a container of two halves and fills it, taking 6 of 6 to 8 of 8, and is
// used up. Before the starting state the new floor leaves all three values alone.
TEST_F(PlayerRoomHooksTest, ANewFloorTurnsTheEternalHalfIntoAFilledContainer)
{
    struct Case
    {
        const char* Name;
        int32_t Eternal;
        bool StartingState;
        int32_t MaxAfter, HeartsAfter, EternalAfter;
    };
    const Case cases[] = {
        {"an eternal half", 1, true, 8, 8, 0},
        {"none", 0, true, 6, 6, 0},
        {"before the starting state", 1, false, 6, 6, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Init undoes the starting state given by the earlier cases; without it the last case
        // would not be testing a player that has yet to receive it.
        Player().Init(EntPlayer, PlayerMain, 0, 1);
        if (c.StartingState)
            Player().GiveStartingItems();
        PlayerHealth& health = Player().Health;
        // Comes after the starting items, so the hearts counted are those set here and not the
        // ones the character begins with.
        health.Clear();
        health.MaxHearts = 6;
        health.Hearts = 6;
        health.EternalHearts = c.Eternal;
        Player().TriggerNewStage();
        EXPECT_EQ(health.MaxHearts, c.MaxAfter);
        EXPECT_EQ(health.Hearts, c.HeartsAfter);
        EXPECT_EQ(health.EternalHearts, c.EternalAfter);
    }
}

// The argument spares ShieldStoppedHit only; DamagedInRoom is cleared in both cases.
TEST_F(PlayerRoomHooksTest, LeavingARoomForgetsItsHitsUnlessTheRunIsStored)
{
    for (bool keep : {false, true})
    {
        SCOPED_TRACE(keep ? "stored" : "left");
        Player().ShieldStoppedHit = true;
        Player().DamagedInRoom = true;
        Player().TriggerRoomExit(keep);
        EXPECT_EQ(Player().ShieldStoppedHit, keep);
        EXPECT_FALSE(Player().DamagedInRoom);
    }
}

TEST_F(PlayerRoomHooksTest, TheBestiaryCountsHitsKillersAndKillsOfTheKindsItShows)
{
    PersistentGameData& collection = m_world.GetManager().GetPersistentGameData();
    // The first boss is shown in the bestiary, the crawler is not.
    const uint32_t boss = 20u << 20;
    // Bestiary keys hold the entity type from bit 20 upwards; the bits below stay zero for these
    // kinds.
    const uint32_t crawler = 11u << 20;
    // Starts each hit with a fresh player, so that an earlier hit or death has no say in it. With
    // 6 half hearts the damage of 1 is survived, with 1 it kills.
    const auto hurt = [this](int32_t hearts, const EntityRef& source) {
        Player().Init(EntPlayer, PlayerMain, 0, 1);
        Player().Health.MaxHearts = 6;
        Player().Health.Hearts = hearts;
        Player().TakeDamage(1.0f, 0, source, 30);
        m_world.GetGame().CarryOutRunRequests();
    };
    EntityRef bossTouch;
    bossTouch.Type = 20;
    hurt(6, bossTouch);
    EXPECT_EQ(collection.GetBestiaryHits(boss), 1u);
    EXPECT_EQ(collection.GetBestiaryDeaths(boss), 0u);

    EntityRef crawlerTouch;
    crawlerTouch.Type = 11;
    hurt(6, crawlerTouch);
    EXPECT_EQ(collection.GetBestiaryHits(crawler), 0u) << "a kind the bestiary does not show";

    // A shot kills: its maker is the killer, shown in the bestiary or not.
    EntityRef crawlerShot;
    crawlerShot.Type = EntProjectile;
    // The killer is looked up by the spawner's type, since the projectile's own type says nothing
    // about who fired it.
    crawlerShot.SpawnerType = 11;
    hurt(1, crawlerShot);
    EXPECT_TRUE(Player().IsDead());
    EXPECT_EQ(collection.GetBestiaryDeaths(crawler), 1u);
    // Deaths are recorded for a kind the bestiary does not show, hits are not.
    EXPECT_EQ(collection.GetBestiaryHits(crawler), 0u);

    // The player died from the shot above and has to be alive again for the kills.
    Player().Init(EntPlayer, PlayerMain, 0, 1);
    Room& room = m_world.GetRoom();
    Entity* bossKilled = room.Spawn(20, 0, Vector2(200.0f, 200.0f), Vector2(), nullptr, 0, 1);
    Entity* crawlerKilled = room.Spawn(11, 0, Vector2(400.0f, 200.0f), Vector2(), nullptr, 0, 2);
    ASSERT_NE(bossKilled, nullptr);
    ASSERT_NE(crawlerKilled, nullptr);
    // The hook is told of the deaths directly; neither monster is actually killed, so only these
    // two calls can add to the kills.
    Player().TriggerEnemyDeath(*bossKilled);
    Player().TriggerEnemyDeath(*crawlerKilled);
    m_world.GetGame().CarryOutRunRequests();
    EXPECT_EQ(collection.GetBestiaryKills(boss), 1u);
    EXPECT_EQ(collection.GetBestiaryKills(crawler), 0u);
}

TEST_F(PlayerRoomHooksTest, APoopUnderTheEnteringPlayerGivesWayOrGrowsBackUnderAFlyingOne)
{
    Room& room = m_world.GetRoom();
    // Entering by the left door puts the player on the cell at column 1, row 4.
    const int cell = 1 + 4 * 15;
    m_world.GetLevel().SetEnterDoor(0);
    Player().GiveStartingItems();

    // The red poop of a flying player's cell breaks to grow back, and stays.
    ASSERT_TRUE(room.SpawnGridEntity(cell, GridEntityType::Poop, 1, 5, 0));
    // Kept to show that the poop was broken, as the entity itself stays in its cell.
    const int32_t intact = room.GetGridEntity(cell)->GetState();
    Player().Stats.CanFly = true;
    Player().TriggerRoomLoad();
    room.Update();
    ASSERT_NE(room.GetGridEntity(cell), nullptr);
    EXPECT_NE(room.GetGridEntity(cell)->GetState(), intact);
    // 900 is the path value the cell takes once its poop gives way, as the walking case below
    // shows.
    EXPECT_NE(room.GetGridPath(cell), 900);

    // Under a walking player it gives way; a poop beside the player stays.
    ASSERT_TRUE(room.SpawnGridEntity(cell + 1, GridEntityType::Poop, 0, 6, 0));
    // The second load finds the same red poop, already broken by the first one; only the player's
    // way of moving has changed.
    Player().Stats.CanFly = false;
    Player().TriggerRoomLoad();
    EXPECT_EQ(room.GetGridPath(cell), 900);
    // The path opens during the load but the entity goes only with the next update, so this has to
    // be checked before Update.
    EXPECT_NE(room.GetGridEntity(cell), nullptr) << "gone at the next update";
    room.Update();
    EXPECT_EQ(room.GetGridEntity(cell), nullptr);
    EXPECT_NE(room.GetGridEntity(cell + 1), nullptr);
    EXPECT_NE(room.GetGridPath(cell + 1), 900);
}

// In difficulties 2 and 3 the wave becomes the smaller of the current and the cleared one: 5 with
// 3 cleared gives 3, while 2 with 3 cleared stays 2. Difficulties 0 and 1 keep their wave.
TEST_F(PlayerRoomHooksTest, InTheWaveModesARoomLoadGoesBackToTheLastWaveCleared)
{
    struct Case
    {
        int32_t Difficulty, Wave, Cleared, WaveAfter;
    };
    const Case cases[] = {{2, 5, 3, 3}, {3, 5, 3, 3}, {2, 2, 3, 2}, {0, 5, 3, 5}, {1, 5, 3, 5}};
    Player().GiveStartingItems();
    for (const Case& c : cases)
    {
        // Packs both numbers into one label: difficulty 2 at wave 5 reads 205.
        SCOPED_TRACE(c.Difficulty * 100 + c.Wave);
        m_world.GetGame().Difficulty = c.Difficulty;
        m_world.GetLevel().SetWaveModeWave(c.Wave);
        m_world.GetLevel().SetWaveWavesCleared(c.Cleared);
        Player().TriggerRoomLoad();
        // The level's wave is read only after the floor changes the load asked for have been
        // carried out.
        m_world.GetGame().CarryOutFloorChanges();
        EXPECT_EQ(m_world.GetLevel().GetWaveModeWave(), c.WaveAfter);
    }
}

} // namespace
