#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Math/Random.h"
#include "PlayWorld.h"
#include "core/RoomType.h"
#include "entity/Entity.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "room/Ambush.h"
#include "room/Room.h"

namespace {

// Base has all four keys, Alt only key 1; the others are left out.
const char* const kWaves = R"(
<ambushRoom>
  <baseWave>
    <stage id="1"><wave><enemy type="13" count="3" /></wave><wave><enemy /></wave></stage>
    <stage id="2"><wave><enemy type="13" chunks="4" /></wave></stage>
    <stage id="3"><wave><enemy type="14" count="0" /><enemy type="15" /></wave></stage>
    <stage id="4"><wave /><wave /><wave /></stage>
  </baseWave>
  <altWave>
    <stage id="1"><wave><enemy type="18" /></wave></stage>
  </altWave>
  <secBaseWave /><secAltWave />
</ambushRoom>
<bossAmbushRoom><baseWave><stage id="1"><wave><enemy type="20" /></wave></stage></baseWave>
  <altWave /><secBaseWave /><secAltWave /></bossAmbushRoom>
<bossrush numWaves="15" spawnsPerWave="2"><spawn><enemy type="20" /></spawn><spawn><enemy type="20" /></spawn></bossrush>
)";

size_t WavesAt(const Ambush::WaveSet& set, int key)
{
    const auto found = set.find(key);
    return found != set.end() ? found->second.size() : 0;
}

TEST(AmbushLoadTest, MissingSetsCopyTheirSourcesAndKeyFourIsCompleted)
{
    Ambush ambush;
    ASSERT_TRUE(ambush.LoadText("ambush.xml", kWaves));
    // Floor 1 inverts the alternate flag: clear flag picks the alternate set.
    const Ambush::WaveSet& alt = ambush.ChooseWaveSet(1, 0, false, false);
    const Ambush::WaveSet& base = ambush.ChooseWaveSet(2, 0, false, false);
    EXPECT_EQ(WavesAt(alt, 1), 1u);
    EXPECT_EQ(WavesAt(alt, 4), 3u) << "key 4 comes from the base set";
    EXPECT_EQ(WavesAt(alt, 2), 0u);
    EXPECT_EQ(WavesAt(base, 1), 2u);
    // The second stage type's sets copy the first's.
    EXPECT_EQ(WavesAt(ambush.ChooseWaveSet(2, 1, false, false), 1), 2u);
    EXPECT_EQ(WavesAt(ambush.ChooseWaveSet(1, 1, false, false), 1), 1u);
    EXPECT_EQ(WavesAt(ambush.ChooseWaveSet(2, 0, true, false), 1), 1u);
    EXPECT_EQ(ambush.GetBossRushWaveCount(), 15);
    EXPECT_EQ(ambush.GetBossRushSpawnsPerWave(), 2);
    EXPECT_EQ(ambush.GetBossRushGroups().size(), 2u);
}

TEST(AmbushLoadTest, EnemyCountsAndDefaults)
{
    Ambush ambush;
    ASSERT_TRUE(ambush.LoadText("ambush.xml", kWaves));
    const Ambush::WaveSet& base = ambush.ChooseWaveSet(2, 0, false, false);
    const std::vector<Ambush::Wave>& first = base.at(1);
    EXPECT_EQ(first[0].size(), 3u);
    ASSERT_EQ(first[1].size(), 1u);
    EXPECT_EQ(first[1][0].Type, 0);
    EXPECT_EQ(first[1][0].Variant, 0);
    EXPECT_EQ(first[1][0].Chunks, 1);
    // A count of 0 adds no line.
    const Ambush::Wave& third = base.at(3)[0];
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].Type, 15);
}

TEST(AmbushLoadTest, StageKeysPairTheFloors)
{
    const int keys[][2] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}, {8, 4}, {11, 4}};
    for (const auto& k : keys)
        EXPECT_EQ(Ambush::StageKey(k[0]), k[1]) << "floor " << k[0];
}

// Floor 3 (odd, inverting the flag) with the flag clear takes the alternate set; floor 4 the base.
TEST(AmbushLoadTest, OddFloorsInvertTheAlternateFlag)
{
    Ambush ambush;
    ASSERT_TRUE(ambush.LoadText("ambush.xml", kWaves));
    EXPECT_EQ(&ambush.ChooseWaveSet(3, 0, false, false), &ambush.ChooseWaveSet(1, 0, false, false));
    EXPECT_EQ(&ambush.ChooseWaveSet(4, 0, false, false), &ambush.ChooseWaveSet(2, 0, false, false));
    EXPECT_EQ(&ambush.ChooseWaveSet(4, 0, false, true), &ambush.ChooseWaveSet(3, 0, false, false));
}

// A challenge room fought through: doors shut, waves around the room's centre one after the
// other, and the room's challenge done at the end.
class AmbushRoomTest : public ::testing::Test
{
protected:
    AmbushRoomTest()
    {
        SeedRandom(3);
        m_world.GetRoom().Type = ROOM_CHALLENGE;
        m_world.Descriptor.SpawnSeed = 99u;
        m_world.Descriptor.DecorationSeed = 7u;
        m_world.Player.Position = ZIRK::Math::Vector2(100.0f, 150.0f);
    }

    std::vector<Entity*> Monsters()
    {
        std::vector<Entity*> monsters;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type >= 10 && entity->Type < 1000 && entity->Exists() && !entity->IsDead())
                monsters.push_back(entity);
        return monsters;
    }

    void KillMonsters()
    {
        for (Entity* entity : Monsters())
            entity->Remove();
    }

    PlayWorld m_world;
};

TEST_F(AmbushRoomTest, WavesComeOneAfterTheOtherUntilTheChallengeIsDone)
{
    m_world.GetLevel().SetStage(2, 0);
    Ambush& ambush = m_world.GetGame().GetAmbush();
    ASSERT_TRUE(ambush.LoadText("ambush.xml", kWaves));
    ambush.SetFloor(2, 0, false);
    ambush.Start();
    ASSERT_TRUE(ambush.IsActive());
    EXPECT_EQ(ambush.GetTimer(), 30);
    // The base set's key 1 has two waves: the one of three monsters and the one of a type-0 line.
    int spawnedWaves = 0;
    for (int frame = 0; frame < 400 && ambush.IsActive(); ++frame)
    {
        const int before = ambush.GetWave();
        m_world.GetRoom().Update();
        if (ambush.GetWave() == before)
            continue;
        ++spawnedWaves;
        if (Monsters().size() == 3)
        {
            // Three entries stand at 0, 120 and 240 degrees on the ellipse around the centre.
            const ZIRK::Math::Vector2 centre =
                (m_world.GetRoom().GetTopLeftPos() + m_world.GetRoom().GetBottomRightPos()) * 0.5f;
            const ZIRK::Math::Vector2 first = Monsters()[0]->Position - centre;
            EXPECT_NEAR(first.X, 200.0f, 1.0f);
            EXPECT_NEAR(first.Y, 0.0f, 1.0f);
        }
        KillMonsters();
    }
    EXPECT_FALSE(ambush.IsActive());
    EXPECT_EQ(spawnedWaves, 2);
    EXPECT_TRUE(m_world.Descriptor.GetChallengeDone());

    // A done challenge never starts again.
    ambush.Start();
    EXPECT_FALSE(ambush.IsActive());
}

// An entry of four chunks stands at x - 20, x, x + 20 and x + 40.
TEST_F(AmbushRoomTest, ChunksStandSideBySide)
{
    Ambush& ambush = m_world.GetGame().GetAmbush();
    ASSERT_TRUE(ambush.LoadText("ambush.xml", kWaves));
    // Floor 3 with the flag clear takes the alternate set, whose key 2 is empty: the flag set
    // takes the base set.
    m_world.GetGame().SetStateFlag(4, true);
    ambush.SetFloor(3, 0, false);
    ambush.Start();
    for (int frame = 0; frame < 40 && ambush.GetWave() == 0; ++frame)
        ambush.Update();
    std::vector<float> xs;
    for (Entity* monster : Monsters())
        xs.push_back(monster->Position.X);
    ASSERT_EQ(xs.size(), 4u);
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[1] - xs[0], 20.0f, 0.01f);
    EXPECT_NEAR(xs[2] - xs[1], 20.0f, 0.01f);
    EXPECT_NEAR(xs[3] - xs[2], 20.0f, 0.01f);
}

} // namespace
