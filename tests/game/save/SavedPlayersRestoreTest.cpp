#include <gtest/gtest.h>

#include "../player/PlayerWorld.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityFlag.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "player/PlayerManager.h"
#include "player/PlayerRecord.h"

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
    PlayerManager& Players() { return m_world.GetGame().GetPlayerManager(); }
    Entity_Player& Main() { return *Players().GetPlayer(0); }
    std::vector<Entity_Familiar*> Familiars(int32_t variant)
    {
        std::vector<Entity_Familiar*> found;
        for (Entity* entity : m_world.List().QueryType(EntFamiliar, variant, -1, false, false))
            if (entity->Exists())
                found.push_back(Entity_Familiar::FromEntity(entity));
        return found;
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
            m_world.GetGame().GetSeeds().AddSeedEffect(55);
        Players().Init(0, kSeed);
        Players().RestoreGameState(record);
        EXPECT_EQ(Players().GetNumPlayers(), 1);
        EXPECT_EQ(Main().Health.MaxHearts, c.MaxHearts);
        EXPECT_EQ(Main().Health.Hearts, c.Hearts);
        EXPECT_EQ(Main().Health.SoulHearts, c.SoulHearts);
        EXPECT_EQ(Main().Health.BoneHearts, c.BoneHearts);
        EXPECT_EQ(Main().Health.BlackHearts != 0, !c.SharedHealthSeed) << "the second soul slot was black";
        m_world.GetGame().GetSeeds().ClearSeedEffects();
    }
}

} // namespace
