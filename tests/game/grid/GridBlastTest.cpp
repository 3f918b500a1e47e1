#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "EntityFloorWorld.h"
#include "Math/Random.h"
#include "RequireContent.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Rock.h"

namespace {

using ZIRK::Math::Vector2;
// A broken rock as its state is saved with the room.
constexpr int32_t kRockBroken = 2;

// Grid cell (c, r) of the plain 15 x 9 room lies at (40 + 40c, 120 + 40r).
Vector2 Cell(int column, int row)
{
    return Vector2(40.0f + column * 40.0f, 120.0f + row * 40.0f);
}

int Index(int column, int row)
{
    return column + row * 15;
}

// A monster one cell from the burning cell, one four cells away and a rock on the other
// side: the blast of a TNT barrel or a bomb rock reaches the first and the rock, not the second.
TEST(GridBlastTest, TntAndBombRocksHurtWhatStandsAroundThem)
{
    const struct
    {
        GridEntityType Kind;
        const char* What;
    } cases[] = {{GridEntityType::TNT, "TNT"}, {GridEntityType::RockBomb, "bomb rock"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        EntityFloorWorld world;
        SKIP_UNLESS_BUILT(world.Config().GetEntityCount() > 0, "the bundled entity configurations");
        FloorWorld& floor = world.GetFloor();
        floor.EnterDebugRoom("no such room file");
        Room& room = floor.GetRoom();
        SeedRandom(5);
        std::vector<std::pair<Entity*, Vector2>> monsters;
        for (const Vector2& at : {Cell(6, 4), Cell(9, 4)})
        {
            Entity* monster = world.Spawn(10, 0, at);
            ASSERT_NE(monster, nullptr);
            monster->SetGridCollisionClass(EntityGridCollisionClass::None);
            monster->AddEntityFlags(EntityFlag::NoCollisionPush);
            monsters.emplace_back(monster, at);
        }
        // One step files the monsters for the blast's query; they are put back where they were.
        world.Step();
        for (auto& [monster, at] : monsters)
        {
            monster->Position = at;
            monster->Velocity = Vector2();
        }
        for (int cell : {Index(5, 4), Index(4, 4)})
            room.SetGridPath(cell, 0);
        ASSERT_TRUE(room.SpawnGridEntity(Index(5, 4), c.Kind, 0, 7, 0));
        ASSERT_TRUE(room.SpawnGridEntity(Index(4, 4), GridEntityType::Rock, 0, 7, 0));
        GridEntity* burning = room.GetGridEntity(Index(5, 4));
        burning->Destroy(false);
        for (int update = 0; update < 5; ++update)
            burning->Update();

        EXPECT_EQ(monsters[0].first->GetPendingDamageCount(), 1u) << "the monster beside it";
        EXPECT_EQ(monsters[1].first->GetPendingDamageCount(), 0u) << "the monster out of reach";
        EXPECT_EQ(room.GetGridEntity(Index(4, 4))->GetState(), kRockBroken) << "the rock beside it";
        EXPECT_EQ(room.GetGridCollision(Index(4, 4)), GridCollisionClass::None);
    }
}

} // namespace
