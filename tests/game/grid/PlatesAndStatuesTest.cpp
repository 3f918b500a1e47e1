/*
 * Checks pressure plates and statues on one fixed cell. Plates are pressed by moving the player
 * near them and updating, or have Reward called directly where just the payment matters. The press
 * runs through the plate's states until it rests at 3, while state 4 stands for an ambush. Reward
 * tests build a new world for every seed and fix the shared generator or gather results over many
 * seeds, so that the spawn seed decides the outcome. Statues are broken with Destroy, and the
 * entity list then shows which guardian came out.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "FloorWorld.h"
#include "GoldenFile.h"
#include "Math/Random.h"
#include "core/ids/PickupIds.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_PressurePlate.h"
#include "grid/GridEntity_Statue.h"
#include "level/Level.h"

using Plate = GridEntity_PressurePlate;
using ZIRK::Math::Vector2;

namespace {

constexpr int kPlateCell = 3 + 2 * 15;
// Far enough from the plate's cell not to press it; the tests move the player here to step off.
constexpr Vector2 kAway(500.0f, 380.0f);

class PlatesTest : public ::testing::Test
{
protected:
    // The player is moved away before a plate is spawned, so that no plate is pressed by accident.
    PlatesTest() { m_world.Player.Position = kAway; }

    Plate& SpawnPlate(uint32_t variant, uint32_t seed)
    {
        EXPECT_TRUE(m_world.GetRoom().SpawnGridEntity(kPlateCell, GridEntityType::PressurePlate, variant, seed, 0));
        // The reference belongs to the entity now on the cell, so it is not to be used once
        // another plate is spawned there.
        return *dynamic_cast<Plate*>(m_world.GetRoom().GetGridEntity(kPlateCell));
    }

    void Step(int frames)
    {
        // Advances the whole world, whereas the tests that call Update on the plate itself move
        // nothing else forward.
        for (int i = 0; i < frames; ++i)
            m_world.Update();
    }

    FloorWorld m_world;
};

TEST_F(PlatesTest, APlainPlateKeepsTheRoomFromClearingUntilItsPressFinishes)
{
    Plate& plate = SpawnPlate(Plate::PLATE_PLAIN, 4);
    Step(40);
    EXPECT_FALSE(m_world.Descriptor.IsClear()) << "an unpressed plate keeps the doors shut";
    // 20 units is within the plate's reach, which ends before 30, and a single update is enough to
    // start the press.
    m_world.Player.Position = plate.GetPosition() + Vector2(20, 0);
    Step(1);
    EXPECT_TRUE(plate.GetSprite().IsPlaying("Switched"));
    m_world.Player.Position = kAway;
    Step(30);
    EXPECT_EQ(plate.GetState(), 3) << "stepping off at once does not undo the press";
    EXPECT_TRUE(m_world.Descriptor.IsClear());
    EXPECT_TRUE(m_world.Descriptor.GetPressurePlatesTriggered());

    // The state is copied before the second plate takes the same cell, and the new plate has to
    // get its pressed state from Restore alone.
    GridEntity::Desc saved = plate.GetSaveState();
    Plate& again = SpawnPlate(Plate::PLATE_PLAIN, 4);
    again.Restore(saved);
    EXPECT_EQ(again.GetState(), 3) << "a pressed plate stays on";
}

TEST_F(PlatesTest, APlateStaysOffWhileThePlayerKeepsThirtyUnitsAway)
{
    Plate& plate = SpawnPlate(Plate::PLATE_PLAIN, 4);
    // Exactly 30 units is the edge of the reach and must not press the plate yet.
    m_world.Player.Position = plate.GetPosition() + Vector2(30, 0);
    Step(30);
    EXPECT_EQ(plate.GetState(), 0);
    plate.Update();
    EXPECT_EQ(m_world.GetRoom().GetGridPath(kPlateCell), 300) << "an unpressed plate keeps its cell marked";
}

// What the reward plate of each spawn seed pays in a room with two doors on the first floor.
TEST_F(PlatesTest, RewardPlatesPayTheSameRewardForTheSameSeed)
{
    std::string sequence;
    for (uint32_t seed = 1; seed <= 24; ++seed)
    {
        FloorWorld world;
        world.Player.Position = kAway;
        world.Descriptor.SetClear(true);
        // The doors go to the two ends of row 4: index 60 in column 0 and index 74 in column 14.
        world.GetRoom().SpawnDoor(0, 4 * 15);
        world.GetRoom().SpawnDoor(2, 4 * 15 + 14);
        // Reseeded for every world, so any draw from the shared generator starts at the same point
        // and the lines differ by spawn seed alone.
        SeedRandom(9);
        ASSERT_TRUE(world.GetRoom().SpawnGridEntity(kPlateCell, GridEntityType::PressurePlate, 1, seed, 0));
        Plate& plate = *dynamic_cast<Plate*>(world.GetRoom().GetGridEntity(kPlateCell));
        plate.Reward();
        std::string line = "seed " + std::to_string(seed) + ":";
        for (Entity* entity : world.GetRoom().GetEntities()->GetRoomList())
        {
            char spawn[64];
            std::snprintf(spawn, sizeof(spawn), " %d.%d.%d/%u", entity->Type, entity->Variant, entity->SubType,
                          entity->InitSeed);
            line += spawn;
        }
        // Some rewards are grid entities and don't show up in the entity list, so the cells are
        // searched too, leaving out the plate and the doors placed above.
        for (int index = 0; index < world.GetRoom().GetGridSize(); ++index)
        {
            const GridEntity* cell = world.GetRoom().GetGridEntity(index);
            if (cell != nullptr && index != kPlateCell && cell->GetType() != GridEntityType::Door)
                line += " grid " + std::to_string(static_cast<int>(cell->GetType())) + "." +
                        std::to_string(cell->GetVariant());
        }
        line += plate.GetState() == 4 ? " ambush" : "";
        line += world.Descriptor.GetNoReward() ? " no-reward" : "";
        sequence += line + "\n";
    }
    std::string message;
    EXPECT_TRUE(GoldenFile("grid/reward_plates.txt").Matches(sequence, message)) << message;
}

// A reward plate that pays a chest draws one of four kinds; a seed for each.
TEST_F(PlatesTest, ARewardPlatesChestIsEachOfItsFourKindsForItsSeed)
{
    struct Case
    {
        uint32_t Seed;
        int32_t Chest;
    };
    // The seeds are tied to the plate's order of draws: another draw added before the chest is
    // chosen would need other seeds here.
    for (const Case c : {Case{76, PickupChest}, Case{30, PickupLockedChest}, Case{90, PickupBombChest},
                         Case{49, PickupEternalChest}})
    {
        FloorWorld world;
        world.Player.Position = kAway;
        world.Descriptor.SetClear(true);
        SeedRandom(9);
        ASSERT_TRUE(world.GetRoom().SpawnGridEntity(kPlateCell, GridEntityType::PressurePlate, 1, c.Seed, 0));
        dynamic_cast<Plate*>(world.GetRoom().GetGridEntity(kPlateCell))->Reward();
        std::vector<int32_t> pickups;
        for (Entity* entity : world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == EntPickup)
                pickups.push_back(entity->Variant);
        // The whole list is compared, so a second pickup fails the test just as a wrong chest
        // does.
        EXPECT_EQ(pickups, std::vector<int32_t>{c.Chest}) << "seed " << c.Seed;
    }
}

// On the eleventh floor's other stage types one of the listed monsters is a bundled one.
TEST(AmbushPlateTest, AnAmbushInAClearedRoomClosesTheDoorsAndWithholdsTheReward)
{
    int ambushes = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        FloorWorld world;
        world.Player.Position = Vector2(320, 280);
        world.GetLevel().SetStage(11, 1);
        world.Descriptor.SetClear(true);
        world.GetRoom().SpawnDoor(0, 4 * 15);
        world.GetRoom().GetDoor(0)->Open();
        ASSERT_TRUE(world.GetRoom().SpawnGridEntity(kPlateCell, GridEntityType::PressurePlate, 1, seed, 0));
        Plate& plate = *dynamic_cast<Plate*>(world.GetRoom().GetGridEntity(kPlateCell));
        plate.Reward();
        // Reward doesn't start an ambush for every seed, so seeds that leave no living enemy are
        // skipped.
        if (world.GetRoom().GetAliveEnemiesCount() == 0)
            continue;
        ++ambushes;
        // An ambush undoes what was set up above: the room was clear and its door open, and now
        // the room is unclear, the door shut and the reward withheld.
        EXPECT_EQ(plate.GetState(), 4) << "seed " << seed;
        EXPECT_FALSE(world.Descriptor.IsClear());
        EXPECT_TRUE(world.Descriptor.GetNoReward());
        EXPECT_FALSE(world.GetRoom().GetDoor(0)->IsOpen());
        for (Entity* entity : world.GetRoom().GetEntities()->GetRoomList())
        {
            if (entity->Type == 20)
            {
                EXPECT_LT(entity->Position.Distance(world.GetRoom().GetDoorSlotPosition(0)), 80.0f)
                    << "the monsters come in by the door far from the player";
            }
        }
    }
    // Keeps the test from passing on skipped seeds alone: at least 3 of the 40 must really start
    // an ambush.
    EXPECT_GE(ambushes, 3);
}

// Each floor draws its ambush from its own list of monsters; the seed decides which.
TEST(AmbushPlateTest, EachFloorDrawsItsAmbushFromItsOwnList)
{
    struct Row
    {
        int32_t Stage;
        int32_t StageType;
        std::set<std::string> Monsters;
    };
    // Monsters are written as type.variant, the same form in which the drawn ones are collected.
    const Row rows[] = {
        {9, 0, {"23.1", "257.1"}},
        {10, 1, {"20.0", "67.0", "79.0"}},
        {10, 0, {"404.0", "405.0", "50.0"}},
        {11, 0, {"252.0", "404.0"}},
    };
    for (const Row& row : rows)
    {
        std::set<std::string> drawn;
        for (uint32_t seed = 1; seed <= 40; ++seed)
        {
            FloorWorld world;
            world.Player.Position = Vector2(320, 280);
            world.GetLevel().SetStage(row.Stage, row.StageType);
            world.Descriptor.SetClear(true);
            ASSERT_TRUE(world.GetRoom().SpawnGridEntity(kPlateCell, GridEntityType::PressurePlate, 1, seed, 0));
            dynamic_cast<Plate*>(world.GetRoom().GetGridEntity(kPlateCell))->Reward();
            // Keeps to the range of NPC types and leaves out entities with a spawner type, so
            // monsters brought in by another one don't count as drawn from the list.
            for (Entity* entity : world.GetRoom().GetEntities()->GetRoomList())
                if (entity->Type >= EntNpcFirst && entity->Type <= EntNpcLast && entity->SpawnerType == 0)
                    drawn.insert(std::to_string(entity->Type) + "." + std::to_string(entity->Variant));
        }
        // The sets must be equal, so 40 seeds have to bring up every monster in the row and none
        // besides. Duplicates vanish in the set.
        EXPECT_EQ(drawn, row.Monsters) << row.Stage << "/" << row.StageType;
    }
}

// With no countdown running: pressed, the plate starts a wave and stays on until the room is
// clear and the player has stepped off; a room with monsters releases an idle plate; after
// the last wave it stays on.
TEST_F(PlatesTest, TheWavePlateCyclesWithEveryWaveUntilTheLast)
{
    m_world.Difficulty = 2;
    m_world.Descriptor.SetClear(true);
    Plate& plate = SpawnPlate(Plate::PLATE_WAVE, 4);
    // Stops after 60 updates at the latest, so a plate that never reaches state 3 fails the next
    // check instead of hanging the test.
    auto settle = [&plate] {
        for (int update = 0; update < 60 && plate.GetState() != 3; ++update)
            plate.Update();
    };
    auto showing = [&plate] { return std::string(plate.GetSprite().MainAnimation.GetName()); };
    EXPECT_EQ(plate.GetState(), 0);

    m_world.Player.Position = plate.GetPosition();
    plate.Update();
    EXPECT_EQ(plate.GetState(), 1);
    EXPECT_EQ(showing(), "Switched");
    settle();
    EXPECT_EQ(plate.GetState(), 3);
    EXPECT_EQ(showing(), "On");
    plate.Update();
    EXPECT_EQ(plate.GetState(), 3) << "not while the player stands on it";
    // The room is clear and the player has stepped off, so a single update takes the plate
    // straight from 3 back to 0.
    m_world.Player.Position = kAway;
    plate.Update();
    EXPECT_EQ(plate.GetState(), 0);
    EXPECT_EQ(showing(), "Off");

    // An unclear room sends an idle plate from 0 to 2 with nobody near it, while a press by the
    // player goes through 1. Both end in state 3.
    m_world.Descriptor.SetClear(false);
    plate.Update();
    EXPECT_EQ(plate.GetState(), 2) << "released by the wave's monsters";
    settle();
    EXPECT_EQ(plate.GetState(), 3);
    plate.Update();
    EXPECT_EQ(plate.GetState(), 3) << "on while the monsters live";

    m_world.Descriptor.SetClear(true);
    // The room is clear and the player away, which released the plate earlier, so the wave number
    // is what holds it at 3 now.
    m_world.GetLevel().SetWaveModeWave(11);
    plate.Update();
    EXPECT_EQ(plate.GetState(), 3) << "no wave after the last";
}

TEST_F(PlatesTest, AWaveTheWavePlateStartsRestartsAHeldSpeedRamp)
{
    m_world.Difficulty = 2;
    m_world.Descriptor.SetClear(true);
    Plate& plate = SpawnPlate(Plate::PLATE_WAVE, 4);
    Entity_Player& player = m_world.Player;
    player.Inventory.CollectibleNum[299] = 1;
    // Starts above zero so that the 0 checked at the end shows a reset and not merely an untouched
    // value.
    player.Stats.SpeedRamp = 0.5f;
    player.Position = plate.GetPosition();
    for (int update = 0; update < 60 && plate.GetState() != 3; ++update)
        plate.Update();
    EXPECT_EQ(plate.GetState(), 3);
    EXPECT_TRUE(player.GetEffects().HasCollectibleEffect(299));
    EXPECT_FLOAT_EQ(player.Stats.SpeedRamp, 0.0f);
}

TEST(WavePlateTest, AnimationNamesFollowTheWaveAndTheCountdown)
{
    struct Case
    {
        int State;
        bool Red, Skull, Pentagram;
        const char* Name;
    };
    // States 1 and 2 share the name Switched. If several flags are set, red wins over the others,
    // and the pentagram wins over the skull. State 3 has no red form and stays plain On.
    const Case cases[] = {
        {0, false, false, false, "Off"},          {0, true, true, true, "OffRed"},
        {0, false, true, false, "OffSkull"},      {0, false, true, true, "OffPentagram"},
        {1, true, false, false, "SwitchedRed"},   {2, false, true, false, "SwitchedSkull"},
        {1, false, true, true, "SwitchedPentagram"}, {2, false, false, false, "Switched"},
        {3, true, false, false, "On"},            {3, false, true, false, "OnSkull"},
        {3, false, true, true, "OnPentagram"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Plate::WaveAnimationName(c.State, c.Red, c.Skull, c.Pentagram), c.Name) << c.State;
    EXPECT_EQ(Plate::WaveAnimationName(4, false, false, false), nullptr);
}

TEST(WavePlateTest, TheCountdownShowsMinutesAndSecondsAndFlashesInItsLastSecond)
{
    struct Case
    {
        int Delay;
        int Frame;
        const char* Text;
        bool Grey;
    };
    // The delay runs at 30 updates a second, and the shown seconds are those of delay minus one:
    // 30 gives 00:00, 31 gives 00:01, and 5431 gives 5430 / 30 = 181 seconds, or 03:01. At zero or
    // below the text is grey on the frames tried, from 1 to 30 it depends on the frame, and above
    // 30 it isn't grey.
    const Case cases[] = {
        {0, 1, "00:00", true},     {0, 2, "00:00", true},    {-1, 2, "00:00", true},   {1, 0, "00:00", true},   {1, 2, "00:00", false},
        {30, 1, "00:00", true},    {30, 3, "00:00", false},  {31, 0, "00:01", false}, {1800, 0, "00:59", false},
        {1801, 4, "01:00", false}, {5431, 0, "03:01", false},
    };
    for (const Case& c : cases)
    {
        char text[16];
        Plate::FormatCountdown(c.Delay, text, sizeof(text));
        EXPECT_STREQ(text, c.Text) << c.Delay;
        EXPECT_EQ(Plate::IsCountdownGrey(c.Delay, c.Frame), c.Grey) << c.Delay << " on frame " << c.Frame;
    }
}

class StatueTest : public ::testing::Test
{
protected:
    GridEntity_Statue& SpawnStatue(uint32_t variant, uint32_t seed)
    {
        m_world.GetRoom().SetGridPath(kPlateCell, 0);
        EXPECT_TRUE(m_world.GetRoom().SpawnGridEntity(kPlateCell, GridEntityType::Statue, variant, seed, 0));
        return *dynamic_cast<GridEntity_Statue*>(m_world.GetRoom().GetGridEntity(kPlateCell));
    }

    int Count(int type)
    {
        int count = 0;
        // Dead entities can still be in the list, so they are left out of the count.
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            count += entity->Type == type && !entity->IsDead() ? 1 : 0;
        return count;
    }

    FloorWorld m_world;
};

TEST_F(StatueTest, AStandingStatueShowsItsFigureAndBlocks)
{
    struct Case
    {
        uint32_t Variant;
        int Figure;
    };
    // A Figure of -1 means that GetFigure gives null, as it does for variant 2.
    for (const Case& c : {Case{0, 6}, Case{1, 9}, Case{2, -1}})
    {
        GridEntity_Statue& statue = SpawnStatue(c.Variant, 3);
        EXPECT_EQ(statue.GetState(), 1);
        EXPECT_EQ(statue.GetCollisionClass(), GridCollisionClass::Solid);
        EXPECT_EQ(m_world.GetRoom().GetGridPath(kPlateCell), 1000);
        const Entity* figure = statue.GetFigure();
        EXPECT_EQ(figure != nullptr ? figure->Variant : -1, c.Figure);
        // For variant 1 the condition ends before Destroy is called, so the angel statue isn't
        // touched in this test.
        EXPECT_FALSE(c.Variant != 1 && statue.Destroy(true)) << "only the angel statue breaks";
    }
}

TEST_F(StatueTest, AnAngelStatueBreaksOnlyOnceItsGuardiansAreUnlocked)
{
    // Set clear first, so that the unclear room further down is the work of the released guardian.
    m_world.Descriptor.SetClear(true);
    GridEntity_Statue& statue = SpawnStatue(1, 3);
    // The return value alone doesn't tell whether the statue broke: without the achievement it is
    // true as well, and just the state and the missing guardian show the difference.
    EXPECT_TRUE(statue.Destroy(true)) << "reported as broken, though it stands";
    EXPECT_EQ(statue.GetState(), 1);
    EXPECT_EQ(Count(271) + Count(272), 0);

    m_world.UnlockAchievement(155);
    EXPECT_TRUE(statue.Destroy(true));
    EXPECT_EQ(statue.GetState(), 2);
    // Either guardian may come, so the two counts are added and must make exactly one.
    EXPECT_EQ(Count(271) + Count(272), 1);
    EXPECT_EQ(m_world.GetRoom().GetGridPath(kPlateCell), 0);
    EXPECT_FALSE(m_world.Descriptor.IsClear());
    // The collision class is checked after an Update, while the path value above is already 0
    // right after Destroy.
    statue.Update();
    EXPECT_EQ(statue.GetCollisionClass(), GridCollisionClass::None);
    EXPECT_FALSE(statue.Destroy(true)) << "a broken statue stays broken";
}

TEST_F(StatueTest, TheGuardiansComeInTurn)
{
    m_world.UnlockAchievement(155);
    struct Case
    {
        bool MetA, MetB;
        int Expected;
    };
    // With flag 25 set the statue releases 272, with flag 26 set it releases 271. Four seeds for
    // each show that the flags decide here and not the seed.
    for (const Case& c : {Case{true, false, 272}, Case{false, true, 271}})
    {
        for (uint32_t seed : {1u, 2u, 3u, 4u})
        {
            FloorWorld world;
            world.UnlockAchievement(155);
            world.SetStateFlag(25, c.MetA);
            world.SetStateFlag(26, c.MetB);
            ASSERT_TRUE(world.GetRoom().SpawnGridEntity(kPlateCell, GridEntityType::Statue, 1, seed, 0));
            world.GetRoom().GetGridEntity(kPlateCell)->Destroy(true);
            // Stays 0 if no guardian appears, which matches neither expected type and fails the
            // check.
            int released = 0;
            for (Entity* entity : world.GetRoom().GetEntities()->GetRoomList())
                released = entity->Type == 271 || entity->Type == 272 ? entity->Type : released;
            EXPECT_EQ(released, c.Expected) << "seed " << seed;
        }
    }
}

} // namespace
