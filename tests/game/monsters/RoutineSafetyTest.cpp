#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

struct Kind
{
    int32_t Type;
    int32_t Variant;
};

// One of every kind the monster families of this folder drive.
const Kind kKinds[] = {
    {10, 0},  {10, 1},  {10, 2},  {12, 0},  {13, 0},  {14, 0},  {14, 1},  {15, 0},  {15, 1},  {15, 2},  {16, 0},
    {16, 1},  {16, 2},  {18, 0},  {22, 0},  {22, 1},  {24, 0},  {24, 1},  {24, 2},  {25, 0},  {25, 1},  {25, 2},
    {26, 0},  {26, 1},  {26, 2},  {27, 0},  {27, 1},  {30, 0},  {30, 1},  {30, 2},  {32, 0},  {35, 0},  {35, 2},
    {40, 0},  {40, 1},  {41, 0},  {41, 1},  {61, 0},  {61, 1},  {61, 2},  {77, 0},  {80, 0},  {96, 0},  {201, 0},
    {202, 0}, {202, 10}, {202, 11}, {205, 0}, {208, 0}, {208, 1}, {208, 2}, {210, 0}, {211, 0}, {214, 0}, {218, 0},
    {238, 0}, {248, 0}, {249, 0}, {252, 0}, {254, 0}, {257, 0}, {257, 1}, {278, 0}, {279, 0}, {280, 0}, {282, 0},
    {283, 0}, {284, 0}, {301, 0}, {302, 0}, {302, 10},
    // The bouncing floaters and the splitting wanderers.
    {91, 0},  {229, 0}, {230, 0}, {253, 0}, {57, 0},  {57, 1},  {90, 0},  {99, 0},  {99, 2},
    // The worms.
    {21, 0},  {23, 0},  {23, 1},  {23, 2},  {31, 0},  {55, 0},  {55, 1},  {55, 2},  {237, 0}, {237, 1}, {237, 2},
    {243, 0},
    // The horizontal chargers.
    {224, 0}, {225, 0},
    // The stationary heads and the turning eye.
    {42, 0},  {42, 1},  {203, 0}, {203, 3}, {203, 7}, {235, 0}, {236, 0}, {60, 0},  {60, 1},
    // The cell hoppers.
    {29, 0},  {29, 1},  {34, 0},  {54, 0},  {86, 0},  {246, 0}, {246, 1}, {305, 0},
    // The dark wanderer, the swinging anchor and the hovering dashers.
    {223, 0}, {231, 0}, {231, 1}, {232, 0}, {234, 0},
    // The weaving shooter and the layered blob.
    {308, 0}, {310, 0}, {310, 1},
    // The fly swarms.
    {222, 0}, {256, 0}, {281, 0},
    // The puff walkers and the axis spitters.
    {226, 0}, {226, 1}, {226, 2}, {227, 0}, {277, 0},
    // The axis laser shooters and the thrown copies.
    {39, 0},  {39, 1},  {39, 2},  {39, 3},  {39, 22}, {49, 0},  {49, 1},
    // The mirror walkers and the spike blocks.
    {53, 0},  {53, 1},  {44, 0},  {44, 1},
    // The walkers that jump and the lobbing walkers.
    {85, 0},  {94, 0},  {215, 0}, {250, 0}, {87, 0},  {88, 0},  {88, 1},  {88, 2},
    // The burrowers.
    {56, 0},  {58, 0},  {58, 1},  {59, 0},
    // The teleporting chasers and the burrowing shooters.
    {38, 0},  {38, 1},  {38, 2},  {259, 0}, {244, 0}, {244, 1}, {255, 0}, {276, 0}, {289, 0}, {289, 1},
    // The wall crawlers.
    {240, 0}, {241, 0}, {242, 0}, {304, 0},
    // The tethered walkers.
    {228, 0}, {251, 0},
    // The pit lurker.
    {311, 0},
    // The leapers and layers, the ceiling droppers and the darting blobs, the sliders and pop-ups.
    {206, 0}, {206, 1}, {207, 0}, {207, 1}, {209, 0}, {221, 0}, {213, 0}, {287, 0}, {217, 0}, {217, 1}, {217, 2},
    {220, 0}, {220, 1}, {216, 0}, {216, 1}, {219, 0}, {285, 0},
    // The monster spawner, the mark teleporter and the creep spreader.
    {306, 0}, {307, 0}, {309, 0},
    // The poop heap, the slot prizes, the wall turret and its walker.
    {245, 0}, {245, 1}, {293, 0}, {293, 1}, {293, 2}, {293, 3}, {294, 0}, {299, 0},
    // The winged laser floaters, the shelled head shooters and drifters, the dodger, cougher and
    // guarded shooter, the bleeding sprayer, the axis hopper and its spat chaser.
    {271, 0}, {271, 1}, {272, 0}, {272, 1}, {204, 0}, {247, 0}, {212, 0}, {212, 1}, {286, 0}, {258, 0},
    {288, 0}, {300, 0}, {290, 0}, {303, 0}, {404, 1},
    // The roaming heart and the body bound to it.
    {92, 0},  {93, 0},
};

bool IsFinite(const Vector2& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y);
}

// Every entity of the room keeps a finite position and speed.
void ExpectAllFinite(RoutineWorld& world, const Kind& kind, const char* when)
{
    for (Entity* entity : world.List().GetRoomList())
    {
        if (!entity->Exists())
            continue;
        EXPECT_TRUE(IsFinite(entity->Position) && IsFinite(entity->Velocity))
            << "type " << kind.Type << "." << kind.Variant << " " << when << ": entity " << entity->Type;
    }
}

// One test per kind, so the kinds run side by side and a failure names its kind.
class EveryRoutineTest : public ::testing::TestWithParam<Kind>
{
};

TEST_P(EveryRoutineTest, StandsNoHealthAndATargetUnderfoot)
{
    const Kind kind = GetParam();
    RoutineWorld world(11);
    const Vector2 spot = world.Player().Position;
    Entity_NPC* npc = world.SpawnAwake(kind.Type, kind.Variant, spot);
    ASSERT_NE(npc, nullptr) << kind.Type << "." << kind.Variant;
    EXPECT_EQ(npc->Type, kind.Type) << "the routine set up its kind";
    npc->MaxHitPoints = 0.0f;
    npc->HitPoints = 0.0f;
    npc->Velocity = Vector2();
    world.Step(45);
    ExpectAllFinite(world, kind, "on the player with no health");
}

TEST_P(EveryRoutineTest, OutlivesItsParent)
{
    const Kind kind = GetParam();
    RoutineWorld world(12);
    Entity_NPC* parent = world.SpawnAwake(26, 2, Vector2(200, 250));
    Entity_NPC* npc = world.SpawnAwake(kind.Type, kind.Variant, Vector2(240, 250));
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(npc, nullptr);
    npc->SetParent(parent);
    npc->SetChild(parent);
    world.Step(3);
    parent->Remove();
    world.Step(40);
    ExpectAllFinite(world, kind, "after its parent went");
}

// Wedged into the room's top-left corner and pushed at the walls, with its target in the far
// corner: the walls stand in the way of every step toward it.
TEST_P(EveryRoutineTest, WedgedIntoACornerAgainstTheWalls)
{
    const Kind kind = GetParam();
    RoutineWorld world(13);
    const Vector2 corner = world.Grid().GetTopLeftPos() + Vector2(1.0f, 1.0f);
    world.Player().Position = world.Grid().GetBottomRightPos() - Vector2(20.0f, 20.0f);
    Entity_NPC* npc = world.SpawnAwake(kind.Type, kind.Variant, corner);
    ASSERT_NE(npc, nullptr);
    npc->Velocity = Vector2(-8.0f, -8.0f);
    world.Step(60);
    ExpectAllFinite(world, kind, "wedged into a corner");
}

INSTANTIATE_TEST_SUITE_P(RoutineSafety, EveryRoutineTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return "Type" + std::to_string(info.param.Type) + "Variant" +
                                    std::to_string(info.param.Variant);
                         });

// The kinds of the burrowers, teleporting chasers, burrowing shooters, tethered walkers, pit
// lurker, monster spawner, mark teleporter and creep spreader, in a room with pits for the lurkers.
const Kind kDiggers[] = {
    {56, 0},  {58, 0},  {58, 1},  {59, 0},  {38, 0},  {38, 1},  {38, 2},  {259, 0}, {244, 0}, {244, 1},
    {255, 0}, {276, 0}, {289, 0}, {289, 1}, {228, 0}, {251, 0}, {311, 0}, {306, 0}, {307, 0}, {309, 0},
};

// A digest of every entity's kind, state and place after the steps.
template <size_t N>
uint64_t RoomDigest(uint32_t seed, int frames, const Kind (&kinds)[N], bool pits = false)
{
    RoutineWorld world(seed);
    if (pits)
    {
        for (int column : {2, 6, 10})
            world.GetRoom().SpawnGridEntityAt(world.Grid().GetGridIndex(CellCentre(column, 7)), GridEntityType::Pit, 0, 9, 0);
    }
    float x = 80.0f;
    for (const Kind& kind : kinds)
    {
        world.SpawnNpc(kind.Type, kind.Variant, Vector2(x, 160.0f + static_cast<float>(kind.Variant) * 20.0f));
        x = x >= 560.0f ? 80.0f : x + 40.0f;
    }
    world.Step(frames);
    uint64_t digest = 1469598103934665603ull;
    const auto mix = [&digest](uint64_t value) { digest = (digest ^ value) * 1099511628211ull; };
    for (Entity* entity : world.List().GetRoomList())
    {
        if (!entity->Exists())
            continue;
        mix(static_cast<uint64_t>(entity->Type));
        mix(static_cast<uint64_t>(entity->Variant));
        mix(static_cast<uint64_t>(std::llround(entity->Position.X * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->Position.Y * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->HitPoints * 16.0f)));
        if (const auto* npc = dynamic_cast<const Entity_NPC*>(entity))
            mix(static_cast<uint64_t>(npc->State));
    }
    return digest;
}

TEST(RoutineSafetyTest, TheSameSeedGivesTheSameRoomAfter600Steps)
{
    const uint64_t first = RoomDigest(42, 600, kKinds);
    EXPECT_EQ(RoomDigest(42, 600, kKinds), first);
    EXPECT_NE(RoomDigest(43, 600, kKinds), first) << "the seed decides the room";
}

TEST(RoutineSafetyTest, TheSameSeedGivesTheSameRoomOfDiggersAfter600Steps)
{
    const uint64_t first = RoomDigest(44, 600, kDiggers, true);
    EXPECT_EQ(RoomDigest(44, 600, kDiggers, true), first);
    EXPECT_NE(RoomDigest(45, 600, kDiggers, true), first) << "the seed decides the room";
}

} // namespace
