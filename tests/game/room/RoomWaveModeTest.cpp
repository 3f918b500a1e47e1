#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MusicTable.h"
#include "PlayWorld.h"
#include "RoomFixtures.h"
#include "TempDir.h"
#include "audio/Music.h"
#include "core/RoomType.h"
#include "entity/Entity.h"
#include "level/Level.h"
#include "room/Room.h"
#include "room/RoomConfig.h"
#include "room/StageID.h"

namespace {

using namespace room_fixtures;

constexpr int kEnemyType = 13;

// A wave room of the first floor over a store whose first stage holds one normal layout of
// each wave difficulty (1, 5, 10) and one boss layout of each, every one with an enemy.
class RoomWaveModeTest : public ::testing::Test
{
protected:
    RoomWaveModeTest()
    {
        std::vector<CompiledRoom> rooms;
        int variant = 0;
        for (int type : {ROOM_DEFAULT, ROOM_BOSS})
            for (int difficulty : {1, 5, 10})
            {
                CompiledRoom room = MakeRoom(Plan().Type(type).Variant(variant++).Difficulty(difficulty).Doors(FourDoors()));
                AddSpawn(room, 2, 2, {{kEnemyType, 0, 0, 1.0f}});
                rooms.push_back(room);
            }
        m_dir.WriteFile("s1.stb", StageFile(rooms));
        m_dir.WriteFile("stages.xml", "<stages root=\"" + m_dir.Path() + "\"><stage id=\"" +
                                          std::to_string(GetStageID(1, 0)) + "\" name=\"s1\" path=\"s1.xml\"/></stages>");
        EXPECT_TRUE(m_world.GetGame().GetRoomConfig().LoadStages((m_dir / "stages.xml").c_str()));
        EXPECT_TRUE(LoadNumberedTracks(m_world.GetManager().GetMusic(), 100));
        m_layout = FloorLayout();
        m_world.GetLevel().SeedFloor(31);
        m_world.GetLevel().SetStage(1);
    }

    static RoomConfig::Room FloorLayout()
    {
        RoomConfig::Room layout;
        layout.Type = ROOM_DEFAULT;
        layout.Shape = 1;
        layout.Doors = 0x0F;
        return layout;
    }

    void Build(int difficulty)
    {
        m_world.GetGame().Difficulty = difficulty;
        m_world.Descriptor.Data = &m_layout;
        m_world.Descriptor.AllowedDoors = 0x0F;
        ASSERT_TRUE(m_world.GetRoom().Init(&m_layout, &m_world.Descriptor));
    }

    int Count(int type, int variant)
    {
        int count = 0;
        for (const Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            count += entity->Type == type && entity->Variant == variant ? 1 : 0;
        return count;
    }

    struct Wave
    {
        int32_t Delay;
        int Coins;
    };
    // Starts the waves one by one, each once, and notes its delay and the coins it paid.
    std::vector<Wave> PlayWaves(int count)
    {
        std::vector<Wave> waves;
        for (int i = 0; i < count; ++i)
        {
            const int coins = Count(5, 20);
            const int enemies = Count(kEnemyType, 0);
            m_world.GetRoom().SpawnWaveModeWave();
            EXPECT_EQ(Count(kEnemyType, 0) - enemies, 1) << "wave " << i + 1 << " spawns its layout";
            waves.push_back({m_world.GetRoom().GetWaveWaveDelay(), Count(5, 20) - coins});
        }
        return waves;
    }

    TempDir m_dir;
    PlayWorld m_world;
    RoomConfig::Room m_layout;
};

// Wave mode, stage 1: normal waves wait (w + 7) seconds and pay 2 coins, every third call one
// more; the last normal wave and the waves after the first boss wave wait for the button;
// the last wave pays only the extra coin of its call.
TEST_F(RoomWaveModeTest, WaveModeDelaysAndCoinsByWave)
{
    Build(2);
    const std::vector<Wave> expected = {{240, 2}, {270, 2}, {300, 2}, {330, 3}, {360, 2},  {390, 2},
                                        {420, 3}, {-1, 2},  {1020, 4}, {-1, 5}, {-1, 0}};
    const std::vector<Wave> waves = PlayWaves(11);
    ASSERT_EQ(waves.size(), expected.size());
    for (size_t i = 0; i < waves.size(); ++i)
    {
        EXPECT_EQ(waves[i].Delay, expected[i].Delay) << "wave " << i + 1;
        EXPECT_EQ(waves[i].Coins, expected[i].Coins) << "wave " << i + 1;
    }
    EXPECT_EQ(m_world.GetManager().GetMusic().GetCurrentMusicID(), 23) << "the last wave's music";
    EXPECT_FALSE(m_world.Descriptor.IsClear());
}

// Wave-hard, stage 1: (w + 8) seconds, one coin, the ninth and eleventh waves pay more.
TEST_F(RoomWaveModeTest, WaveHardDelaysAndCoinsByWave)
{
    Build(3);
    const std::vector<Wave> expected = {{270, 1}, {300, 1}, {330, 1}, {360, 2}, {390, 1}, {420, 1},
                                        {450, 2}, {480, 1}, {-1, 2},  {450, 4}, {-1, 6}, {-1, 0}};
    const std::vector<Wave> waves = PlayWaves(12);
    ASSERT_EQ(waves.size(), expected.size());
    for (size_t i = 0; i < waves.size(); ++i)
    {
        EXPECT_EQ(waves[i].Delay, expected[i].Delay) << "wave " << i + 1;
        EXPECT_EQ(waves[i].Coins, expected[i].Coins) << "wave " << i + 1;
    }
}

// The shorter-waves achievement takes a second off the normal waves and three off the first
// boss wave; a wave played again after a fall-back pays nothing.
TEST_F(RoomWaveModeTest, ShorterWavesAndReplayedWaves)
{
    m_world.GetManager().GetPersistentGameData().UnlockAchievement(246);
    Build(2);
    m_world.GetRoom().SpawnWaveModeWave();
    EXPECT_EQ(m_world.GetRoom().GetWaveWaveDelay(), 210);
    m_world.GetLevel().SetWaveModeWave(8);
    m_world.GetRoom().SpawnWaveModeWave();
    EXPECT_EQ(m_world.GetRoom().GetWaveWaveDelay(), 930);

    m_world.GetLevel().SetWaveModeWave(0);
    const int coins = Count(5, 20);
    m_world.GetRoom().SpawnWaveModeWave();
    EXPECT_EQ(Count(5, 20), coins) << "wave 1 was paid already";
    EXPECT_EQ(m_world.GetLevel().GetWaveWavesSpawned(), 3);
}

} // namespace
