#include <gtest/gtest.h>

#include "../player/PlayerWorld.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityFlag.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "player/PlayerManager.h"
#include "player/PlayerRecord.h"
#include "save/GameState.h"
#include "save/SavedPlayerExtras.h"

namespace {

using ZIRK::Math::Vector2;

constexpr uint32_t kSeed = 0x5eed;

// The run's players in the room of a headless game, saved into a record and restored from it
// as a continued run does.
class SavedPlayersRestoreTest : public ::testing::Test
{
protected:
    SavedPlayersRestoreTest()
    {
        Players().Init(0, kSeed);
        Main().Position = Vector2(320, 280);
    }
    PlayerManager& Players() { return m_world.GetFloor().GetPlayerManager(); }
    Entity_Player& Main() { return *Players().GetPlayer(0); }
    std::vector<Entity_Familiar*> Familiars(int32_t variant)
    {
        std::vector<Entity_Familiar*> found;
        for (Entity* entity : m_world.List().QueryType(EntFamiliar, variant, -1, false, false))
            if (entity->Exists())
                found.push_back(Entity_Familiar::FromEntity(entity));
        return found;
    }

    size_t Babies()
    {
        size_t count = 0;
        for (Entity* entity : m_world.List().QueryType(EntPlayer, 1, -1, false, false))
            count += entity->Exists() ? 1 : 0;
        return count;
    }
    // The record as the run-state file gives it back.
    std::unique_ptr<GameState> ThroughTheFile(uint32_t version = GameState::kVersion)
    {
        auto saved = std::make_unique<GameState>();
        Players().StoreGameState(saved->Player);
        SavedPlayerExtras::Store(Players(), saved->PlayerExtra);
        const std::vector<uint8_t> file = saved->Write(version);
        auto read = std::make_unique<GameState>();
        EXPECT_TRUE(read->Read(file.data(), file.size(), "gamestate1.dat", 0));
        return read;
    }

    PlayerWorld m_world;
};

// The familiar of an item held keeps what it had gathered; the evaluation after it adds no
// second one.
TEST_F(SavedPlayersRestoreTest, SavedFamiliarsComeBackWithTheirCountersAndAreNotDoubled)
{
    Main().Inventory.CollectibleNum[8] = 1;
    PlayerRecord record;
    record.Familiars = {{0xABCDu, 1, 0, 3, 0, 2, 0, 4}};
    Players().RestoreFamiliars(record);

    const std::vector<Entity_Familiar*> back = Familiars(1);
    ASSERT_EQ(back.size(), 1u);
    const Entity_Familiar& familiar = *back.front();
    EXPECT_EQ(familiar.InitSeed, 0xABCDu);
    EXPECT_EQ(familiar.Coins, 3);
    EXPECT_EQ(familiar.Keys, 2);
    EXPECT_EQ(familiar.RoomClearCount, 4);
    EXPECT_EQ(familiar.GetPlayer(), &Main());
    EXPECT_FALSE(familiar.HasEntityFlags(EntityFlag::Appearing));
    EXPECT_TRUE(Main().StartingStateDone);

    PlayerRecord saved;
    Players().StoreGameState(saved);
    ASSERT_EQ(saved.Familiars.size(), 1u);
    EXPECT_EQ(saved.Familiars[0].InitSeed, 0xABCDu);
    EXPECT_EQ(saved.Familiars[0].Variant, 1);
    EXPECT_EQ(saved.Familiars[0].Coins, 3);
    EXPECT_EQ(saved.Familiars[0].Keys, 2);
    EXPECT_EQ(saved.Familiars[0].RoomClearCount, 4);
}

TEST_F(SavedPlayersRestoreTest, TheAnchoredBlockerIsNotSavedAndAFamiliarWithoutItsItemGoes)
{
    ActiveRoom().Spawn(EntFamiliar, 900, Main().Position, Vector2(), &Main(), 0, 5);
    PlayerRecord saved;
    Players().StoreGameState(saved);
    EXPECT_TRUE(saved.Familiars.empty());

    PlayerRecord record;
    record.Familiars = {{0x77u, 1, 0, 9, 0, 0, 0, 0}};
    Players().RestoreFamiliars(record);
    EXPECT_TRUE(Familiars(1).empty()) << "no item holds it any more";
}

// A saved co-op player that is not in the run hands its hearts to the main player, slot by
// slot: bone, soul, black, then containers and red hearts.
TEST_F(SavedPlayersRestoreTest, ASavedCoPlayerNotInTheRunHandsItsHeartsToTheMainPlayer)
{
    struct Case
    {
        const char* Name;
        bool SharedHealthSeed;
        int32_t MaxHearts;
        int32_t Hearts;
        int32_t SoulHearts;
        int32_t BoneHearts;
    };
    const Case cases[] = {{"plain run", false, 8, 8, 3, 1}, {"co-op players keep their hearts", true, 6, 6, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        PlayerRecord record;
        Players().StoreGameState(record);
        record.MaxHearts = 6;
        record.Hearts = 6;
        record.SoulHearts = 0;
        record.BlackHearts = 0;
        record.BoneHearts = 0;
        record.BoneHeartMask = 0;
        record.EternalHearts = 0;
        CoPlayerRecord baby;
        baby.Type = 59;
        baby.MaxHearts = 2;
        baby.Hearts = 2;
        baby.SoulHearts = 3;
        baby.BoneHearts = 1;
        baby.BoneHeartMask = 0b1;
        baby.BlackHearts = 0b10;
        record.CoPlayers = {baby};
        if (c.SharedHealthSeed)
            m_world.GetFloor().AddSeedEffect(55);
        Players().Init(0, kSeed);
        Players().RestoreGameState(record);
        EXPECT_EQ(Players().GetNumPlayers(), 1);
        EXPECT_EQ(Babies(), 0u) << "the baby made for the hand-back left again";
        EXPECT_EQ(Main().Health.MaxHearts, c.MaxHearts);
        EXPECT_EQ(Main().Health.Hearts, c.Hearts);
        EXPECT_EQ(Main().Health.SoulHearts, c.SoulHearts);
        EXPECT_EQ(Main().Health.BoneHearts, c.BoneHearts);
        EXPECT_EQ(Main().Health.BlackHearts != 0, !c.SharedHealthSeed) << "the second soul slot was black";
        m_world.GetFloor().ClearSeedEffects();
    }
}

// A baby still in the run when the saved state is taken back gets the hearts it had; one
// wearing another skin keeps its own.
TEST_F(SavedPlayersRestoreTest, ABabyInTheRunTakesBackItsSavedHeartsFromTheFile)
{
    Entity_Player* baby = Players().SpawnCoPlayer(5);
    Entity_Player* other = Players().SpawnCoPlayer(7);
    ASSERT_NE(baby, nullptr);
    ASSERT_NE(other, nullptr);
    for (Entity_Player* player : {baby, other})
    {
        player->Health.MaxHearts = 4;
        player->Health.Hearts = 3;
        player->Health.SoulHearts = 3;
        player->Health.BlackHearts = 0b10;
        player->Health.EternalHearts = 1;
    }
    std::unique_ptr<GameState> read = ThroughTheFile();
    ASSERT_EQ(read->Player.CoPlayers.size(), 2u);
    EXPECT_EQ(read->Player.CoPlayers[0].Type, 5);
    EXPECT_EQ(read->Player.CoPlayers[0].EternalHearts, 0) << "a baby keeps no eternal heart";

    read->Player.CoPlayers[1].Type = 9;
    for (Entity_Player* player : {baby, other})
    {
        player->Health.Hearts = 1;
        player->Health.SoulHearts = 0;
        player->Health.BlackHearts = 0;
    }
    Players().RestoreGameState(read->Player);
    ASSERT_EQ(Players().GetNumPlayers(), 3);
    EXPECT_EQ(baby->Health.MaxHearts, 4);
    EXPECT_EQ(baby->Health.Hearts, 3);
    EXPECT_EQ(baby->Health.SoulHearts, 3);
    EXPECT_EQ(baby->Health.BlackHearts, 0b10u);
    EXPECT_EQ(other->Health.Hearts, 1) << "another skin keeps its own hearts";
    EXPECT_EQ(other->Health.SoulHearts, 0);
}

// The main player's slant-look and delayed-death timers come back from a file of the layout
// that kept them, and a baby still in the run takes its controller back; one wearing another
// skin keeps its own. The files written now have no room for them.
TEST_F(SavedPlayersRestoreTest, TheItemTimersAndTheBabiesControllersComeBackFromTheFile)
{
    Entity_Player* baby = Players().SpawnCoPlayer(5);
    Entity_Player* other = Players().SpawnCoPlayer(7);
    ASSERT_NE(baby, nullptr);
    ASSERT_NE(other, nullptr);
    baby->ControllerIndex = 2;
    other->ControllerIndex = 3;
    Main().ItemTimerA = 40;
    Main().ItemTimerB = 90;
    const std::unique_ptr<GameState> current = ThroughTheFile();
    EXPECT_TRUE(current->PlayerExtra == GameState::PlayerExtras()) << "not in a file written now";
    std::unique_ptr<GameState> read = ThroughTheFile(GameState::kOwnLaterVersion);
    EXPECT_EQ(read->PlayerExtra.ItemTimerA, 40);
    EXPECT_EQ(read->PlayerExtra.ItemTimerB, 90);
    EXPECT_EQ(read->PlayerExtra.CoPlayerControllers, (std::vector<int32_t>{2, 3}));

    read->Player.CoPlayers[1].Type = 9;
    baby->ControllerIndex = 0;
    other->ControllerIndex = 0;
    Main().ItemTimerA = 0;
    Main().ItemTimerB = 0;
    Players().RestoreGameState(read->Player);
    SavedPlayerExtras::Restore(Players(), read->Player, read->PlayerExtra);
    EXPECT_EQ(Main().ItemTimerA, 40);
    EXPECT_EQ(Main().ItemTimerB, 90);
    EXPECT_EQ(baby->ControllerIndex, 2);
    EXPECT_EQ(other->ControllerIndex, 0) << "another skin keeps its own controller";
}

// A continued run starts without its babies: each is made, takes its hearts and leaves, and
// the main player gets them by the leaving rule.
TEST_F(SavedPlayersRestoreTest, AContinuedRunHandsTheSavedBabiesHeartsToTheMainPlayer)
{
    for (int32_t skin : {5, 7})
    {
        Entity_Player* baby = Players().SpawnCoPlayer(skin);
        ASSERT_NE(baby, nullptr);
        baby->Health.MaxHearts = 2;
        baby->Health.Hearts = 2;
        baby->Health.SoulHearts = 2;
    }
    Main().Health.MaxHearts = 6;
    Main().Health.Hearts = 6;
    Main().Health.SoulHearts = 0;
    std::unique_ptr<GameState> read = ThroughTheFile();
    while (Players().GetNumPlayers() > 1)
        Players().RemovePlayer(Players().GetPlayer(1));
    Main().Health.MaxHearts = 6;
    Main().Health.Hearts = 6;
    Main().Health.SoulHearts = 0;

    Players().RestoreGameState(read->Player);
    EXPECT_EQ(Players().GetNumPlayers(), 1);
    EXPECT_EQ(Babies(), 0u);
    EXPECT_EQ(Main().Health.MaxHearts, 10);
    EXPECT_EQ(Main().Health.Hearts, 10);
    EXPECT_EQ(Main().Health.SoulHearts, 4);
}

} // namespace
