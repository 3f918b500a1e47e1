/*
 * Checks which entity FindNearest returns for a point when one entry may be skipped, when two are
 * equally far, and when nothing is left to return.
 */
#include <gtest/gtest.h>

#include "RoutineWorld.h"
#include "entity/EntityList.h"

namespace {

using ZIRK::Math::Vector2;

TEST(NearestEntityTest, TheNearestEntrySkipsOneAndTheEarlierWinsATie)
{
    RoutineWorld world(3);
    Entity* a = world.SpawnNpc(77, 0, Vector2(100, 200));
    Entity* b = world.SpawnNpc(77, 0, Vector2(160, 200));
    Entity* c = world.SpawnNpc(77, 0, Vector2(220, 200));
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
    EntityList::EL list(4);
    for (Entity* entity : {a, b, c})
        list.PushBack(entity);
    struct Case
    {
        const char* Name;
        const Entity* Skip;
        Vector2 Point;
        const Entity* Nearest;
    };
    // The three stand 60 apart on one row. From (150, 190) the squared distances are 2600, 200 and
    // 5000, so b wins and a follows once b is skipped. At X 130 a and b tie at 30; at 190.5 c is
    // nearer than b, 29.5 against 30.5.
    const Case cases[] = {
        {"the nearest", nullptr, Vector2(150, 190), b},
        {"skipping it, the next nearest", b, Vector2(150, 190), a},
        {"midway: the earlier of a tie", nullptr, Vector2(130, 200), a},
        {"midway, the earlier skipped", a, Vector2(190, 200), b},
        {"just past midway", nullptr, Vector2(190.5f, 200), c},
    };
    for (const Case& k : cases)
        EXPECT_EQ(list.FindNearest(k.Skip, k.Point.X, k.Point.Y), k.Nearest) << k.Name;

    EntityList::EL alone(2);
    alone.PushBack(a);
    EXPECT_EQ(alone.FindNearest(a, 0, 0), nullptr) << "only the skipped entity";
    EntityList::EL empty(2);
    EXPECT_EQ(empty.FindNearest(nullptr, 0, 0), nullptr);
}

} // namespace
