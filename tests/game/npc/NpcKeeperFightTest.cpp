#include <gtest/gtest.h>

#include <string>

#include "MusicTable.h"
#include "PlayWorld.h"
#include "audio/Music.h"
#include "entity/Entity_NPC.h"
#include "grid/GridEntity_Door.h"

namespace {

using ZIRK::Math::Vector2;

// A shop with its four doors open, a music table of ids 1 to 30 and a keeper in the middle.
class NpcKeeperFightTest : public ::testing::Test
{
protected:
    static constexpr int kDoorCells[4] = {60, 7, 74, 127};

    NpcKeeperFightTest()
    {
        EXPECT_TRUE(LoadNumberedTracks(GetMusic(), 30));
        GetMusic().Crossfade(1);
        GetRoom().Type = 2;
        m_world.Descriptor.SetClear(true);
        for (int slot = 0; slot < 4; ++slot)
        {
            EXPECT_TRUE(GetRoom().SpawnDoor(slot, kDoorCells[slot]));
            GridEntity_Door* door = GetRoom().GetDoor(slot);
            // Slot 1 leads to a secret room.
            door->SetRoomTypes(2, slot == 1 ? 7 : 1);
            door->SetState(GridEntity_Door::STATE_OPEN);
        }
    }

    Music& GetMusic() { return m_world.GetManager().GetMusic(); }
    Room& GetRoom() { return m_world.GetRoom(); }

    // The keeper of the variant and seed is set up, then killed; its death is handled by its
    // next update.
    void KillKeeper(int32_t variant, uint32_t seed)
    {
        auto* keeper = dynamic_cast<Entity_NPC*>(
            m_world.GetGame().Spawn(17, variant, Vector2(300, 280), Vector2(), nullptr, 0, seed));
        ASSERT_NE(keeper, nullptr);
        keeper->Update();
        ASSERT_EQ(keeper->State, 3);
        keeper->Kill();
        keeper->Update();
    }

    int32_t CountKeepers() { return GetRoom().GetEntities()->CountByType(50, 0, -1); }

    bool AllDoorsClosed()
    {
        for (int slot = 0; slot < 4; ++slot)
            if (GetRoom().GetDoor(slot)->GetState() != 1)
                return false;
        return true;
    }

    PlayWorld m_world;
};

// Seed 211 makes the first draw of the keeper's own generator a multiple of 128; seed 5 does not.
TEST_F(NpcKeeperFightTest, ASummonedKeeperShutsTheShopAndStartsTheFightMusic)
{
    const std::string normalOpen = GetRoom().GetDoor(0)->OpenAnimation;
    KillKeeper(3, 211);
    EXPECT_EQ(CountKeepers(), 1);
    EXPECT_EQ(GetMusic().GetCurrentMusicID(), 9);
    EXPECT_TRUE(AllDoorsClosed());
    EXPECT_EQ(GetRoom().GetDoor(1)->OpenAnimation, "Open") << "the secret passage opens like a door";
    EXPECT_EQ(GetRoom().GetDoor(0)->OpenAnimation, normalOpen);
    EXPECT_FALSE(m_world.Descriptor.IsClear());
}

TEST_F(NpcKeeperFightTest, TheDescriptorsFlagPicksTheOtherFightMusic)
{
    m_world.Descriptor.Flags |= 0x40;
    KillKeeper(4, 211);
    EXPECT_EQ(CountKeepers(), 1);
    EXPECT_EQ(GetMusic().GetCurrentMusicID(), 26);
}

TEST_F(NpcKeeperFightTest, NoFightWithoutTheDrawInABossRoomOrForOtherKeepers)
{
    struct Case
    {
        int32_t RoomType, Variant;
        uint32_t Seed;
        const char* Why;
    };
    const Case cases[] = {
        {2, 3, 5, "the draw calls no keeper"},
        {5, 4, 211, "never in a boss room"},
        {2, 0, 211, "plain keepers drop things instead"},
        {2, 2, 211, "so do these"},
    };
    for (const Case& c : cases)
    {
        GetRoom().Type = c.RoomType;
        KillKeeper(c.Variant, c.Seed);
        EXPECT_EQ(CountKeepers(), 0) << c.Why;
        EXPECT_EQ(GetMusic().GetCurrentMusicID(), 1) << c.Why;
        EXPECT_FALSE(AllDoorsClosed()) << c.Why;
        EXPECT_TRUE(m_world.Descriptor.IsClear()) << c.Why;
    }
}

} // namespace
