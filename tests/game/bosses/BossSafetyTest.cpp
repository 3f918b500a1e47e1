#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "RoutineWorld.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

struct Kind
{
    int32_t Type;
    int32_t Variant;
    int32_t SubType;
};

// One of every form the boss families of this folder drive.
const Kind kKinds[] = {
    {19, 0, 0}, {19, 1, 1}, {19, 0, 2}, {20, 0, 0}, {20, 0, 2}, {43, 0, 0}, {43, 1, 0}, {46, 0, 0}, {46, 1, 0},
    {46, 2, 0}, {47, 0, 0}, {47, 1, 0}, {48, 0, 0}, {48, 1, 0}, {50, 0, 0}, {50, 1, 0}, {51, 0, 0}, {51, 1, 0},
    {63, 0, 0}, {63, 0, 1}, {64, 0, 0}, {64, 0, 1}, {67, 0, 0}, {67, 1, 2}, {69, 0, 0}, {69, 1, 0}, {71, 0, 0},
    {71, 1, 1}, {72, 0, 0}, {73, 0, 0}, {89, 0, 0}, {89, 1, 0}, {239, 0, 0},
    // The slot-machine boss and its second form.
    {406, 0, 0}, {406, 1, 0},
    {28, 0, 0}, {28, 0, 1}, {28, 1, 0}, {28, 2, 0}, {28, 2, 1}, {45, 0, 0}, {45, 0, 2},
    {71, 1, 1}, {72, 0, 0}, {73, 0, 0}, {89, 0, 0}, {89, 1, 0}, {239, 0, 0}, {36, 0, 0}, {36, 0, 1}, {52, 0, 0},
    {52, 1, 0}, {52, 2, 0}, {270, 0, 0}, {100, 0, 0}, {100, 0, 1}, {100, 0, 2}, {100, 1, 0}, {101, 0, 0}, {101, 1, 0},
    // The charging bosses.
    {65, 0, 0}, {65, 0, 1}, {65, 1, 0}, {65, 10, 1}, {82, 0, 0}, {83, 0, 0}, {267, 0, 0},
    {268, 0, 0}, {81, 0, 0}, {81, 1, 0}, {66, 0, 0}, {66, 0, 1}, {66, 30, 1}, {66, 20, 0},
    {102, 0, 0}, {102, 1, 0}, {102, 2, 0},
    // The burrowing worm, the beating heart and the walking body with its head.
    {62, 0, 0}, {62, 0, 1}, {62, 1, 0}, {62, 2, 0}, {62, 2, 1}, {78, 0, 0}, {78, 1, 0}, {79, 0, 0}, {79, 0, 1},
    {79, 1, 0}, {79, 2, 0},
    // The masked dasher and its beating heart.
    {97, 0, 0}, {98, 0, 0}, {98, 0, 1},
    // The pinned, gorging and transforming bosses.
    {262, 0, 0}, {262, 0, 1}, {262, 0, 2}, {263, 0, 0}, {263, 0, 1}, {263, 0, 2}, {264, 0, 0}, {264, 0, 1},
    {264, 0, 2}, {84, 0, 0}, {84, 10, 0},
    // The splitting bosses.
    {74, 0, 0}, {75, 0, 0}, {76, 0, 0}, {68, 0, 0}, {68, 0, 1}, {68, 0, 2}, {68, 1, 0}, {68, 1, 1},
    // The peeling, swarm-splitting and rolling bosses.
    {260, 0, 0}, {260, 0, 1}, {260, 0, 2}, {260, 10, 0}, {265, 0, 0}, {265, 0, 1}, {265, 0, 2}, {273, 0, 0}, {273, 10, 0},
    // The later bosses: the sliding summoners, the burrowers, the moody blob and its pulse mine.
    {261, 0, 0}, {261, 1, 0}, {261, 0, 1}, {261, 0, 2}, {269, 0, 0}, {269, 0, 1}, {269, 0, 2},
    {401, 0, 0}, {401, 0, 1}, {402, 0, 0}, {402, 0, 1}, {295, 0, 0},
    // The later walking and wall bosses.
    {405, 0, 0}, {405, 0, 1}, {405, 0, 2}, {405, 1, 0}, {405, 1, 2}, {404, 0, 0}, {404, 0, 1}, {404, 0, 2},
    {404, 1, 0}, {404, 1, 1}, {291, 0, 0}, {291, 1, 0}, {291, 2, 0}, {291, 3, 0}, {266, 0, 0}, {409, 0, 0},
    {409, 0, 2}, {409, 1, 0}, {409, 2, 0},
    // The fading summoner and its second form.
    {403, 0, 0}, {403, 0, 1},
    // The hole dweller, its small holes of every action and its big hole (the holes share a
    // parent's hit points and go without one).
    {411, 0, 0}, {411, 1, 0}, {411, 1, 1}, {411, 1, 3}, {411, 1, 5}, {411, 2, 0},
    // The swarm weaver and the laser twins.
    {413, 0, 0}, {410, 0, 0},
    // The two-form wall boss, its hands and its second form.
    {274, 0, 0}, {274, 1, 0}, {274, 2, 0}, {275, 0, 0},
    // The floor face and its brood.
    {407, 0, 0}, {296, 0, 0}, {297, 0, 0}, {297, 3, 0}, {298, 0, 0}, {298, 2, 0},
    // The form-changing boss (the run met no boss: it keeps its own form and fires its volleys).
    {412, 0, 0},
};

// The kinds that leave the room on purpose in a state, and come back.
bool AwayOnPurpose(const Kind& kind, int32_t state)
{
    return (kind.Type == 65 && (state == 6 || state == 9)) || (kind.Type == 83 && state == 8) ||
           (kind.Type == 267 && state == 10) ||
           (kind.Type == 66 && kind.Variant == 20) || (kind.Type == 102 && state == 9) ||
           (kind.Type == 62 && state == 4) || (kind.Type == 266 && state == 10);
}

bool IsFinite(const Vector2& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y);
}

void ExpectAllFinite(RoutineWorld& world, const Kind& kind, const char* when)
{
    for (Entity* entity : world.List().GetRoomList())
    {
        if (!entity->Exists())
            continue;
        EXPECT_TRUE(IsFinite(entity->Position) && IsFinite(entity->Velocity))
            << "type " << kind.Type << "." << kind.Variant << "." << kind.SubType << " " << when << ": entity "
            << entity->Type;
    }
}

TEST(BossSafetyTest, EveryBossStandsNoHealthAndItsTargetUnderfoot)
{
    for (const Kind& kind : kKinds)
    {
        RoutineWorld world(81);
        Entity_NPC* boss = world.SpawnAwake(kind.Type, kind.Variant, world.Player().Position, kind.SubType);
        ASSERT_NE(boss, nullptr) << kind.Type << "." << kind.Variant;
        boss->MaxHitPoints = 0.0f;
        boss->HitPoints = 0.0f;
        boss->Velocity = Vector2();
        world.Step(45);
        ExpectAllFinite(world, kind, "on the player with no health");
    }
}

TEST(BossSafetyTest, EveryBossFightsALongWhileAndKeepsToTheRoom)
{
    for (const Kind& kind : kKinds)
    {
        RoutineWorld world(82);
        // Three segments for the chained kinds; one for the others.
        const int copies = kind.Type == 19 || kind.Type == 89 || kind.Type == 239 ? 3 : 1;
        Entity_NPC* boss = nullptr;
        for (int i = 0; i < copies; ++i)
            boss = world.SpawnAwake(kind.Type, kind.Variant, CellCentre(4 + i, 2), kind.SubType);
        ASSERT_NE(boss, nullptr) << kind.Type;
        const Vector2 topLeft = world.Grid().GetTopLeftPos();
        const Vector2 bottomRight = world.Grid().GetBottomRightPos();
        for (int frame = 0; frame < 600; ++frame)
        {
            world.Player().Position = CellCentre(10, 6);
            world.Step();
        }
        ExpectAllFinite(world, kind, "after 600 frames");
        if (!boss->Exists() || boss->IsDead() || boss->State == 8 || AwayOnPurpose(kind, boss->State))
            continue;
        // A dashing floater leaves the room on purpose and comes back.
        EXPECT_GE(boss->Position.X, topLeft.X - 40.0f) << kind.Type;
        EXPECT_LE(boss->Position.X, bottomRight.X + 40.0f) << kind.Type;
        EXPECT_GE(boss->Position.Y, topLeft.Y - 40.0f) << kind.Type;
        EXPECT_LE(boss->Position.Y, bottomRight.Y + 40.0f) << kind.Type;
    }
}

// Whatever a boss spawned or holds (parts, summons, shots, effects) taken away again and again while
// it attacks: every reference it keeps must let go, no step may read a removed entity's remains.
TEST(BossSafetyTest, EveryBossStandsItsPartsAndSummonsRemovedMidAttack)
{
    for (const Kind& kind : kKinds)
    {
        RoutineWorld world(83);
        Entity_NPC* boss = world.SpawnAwake(kind.Type, kind.Variant, CellCentre(7, 3), kind.SubType);
        ASSERT_NE(boss, nullptr) << kind.Type;
        for (int frame = 0; frame < 240; ++frame)
        {
            world.Player().Position = CellCentre(10, 6);
            world.Player().HitPoints = world.Player().MaxHitPoints;
            world.Step();
            if (frame % 6 != 5)
                continue;
            std::vector<Entity*> others;
            for (Entity* entity : world.List().GetRoomList())
            {
                if (entity->Exists() && entity != boss && entity != &world.Player())
                    others.push_back(entity);
            }
            for (Entity* entity : others)
                entity->Remove();
        }
        // The room lets go of what was removed on its next step.
        world.Step();
        ExpectAllFinite(world, kind, "with its parts and summons removed");
        for (Entity* entity : world.List().GetRoomList())
        {
            if (!entity->Exists())
                continue;
            for (const Entity* link : {entity->GetParent(), entity->GetChild(), entity->GetTarget()})
            {
                EXPECT_TRUE(link == nullptr || link->Exists())
                    << "type " << kind.Type << "." << kind.Variant << "." << kind.SubType << ": entity " << entity->Type
                    << " holds a removed one";
            }
        }
    }
}

} // namespace
