#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BuildDir.h"
#include "CapturedLog.h"
#include "Math/Random.h"
#include "PlayWorld.h"
#include "RequireContent.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "entity/Entity.h"
#include "room/Room.h"

namespace {

// Bodies of the bundled content bursting in a room: each gib they throw shows a piece of its
// own, and none asks its picture for a layer it lacks.
TEST(BurstGibsTest, EveryGibABurstThrowsShowsAPiece)
{
    SKIP_UNLESS_BUILT(std::filesystem::exists(BuildDir() + "/resources/gfx/effects/poopgib.png"), "built sprites");
    SeedRandom(7);
    CapturedLog log;
    PlayWorld world;
    // A wanderer throws blood and guts; the hopping boss blood and bone.
    const struct
    {
        int Type;
        const char* Name;
    } bodies[] = {{NpcBleedingWanderer, "wanderer"}, {NpcHoppingBoss, "boss"}};
    uint32_t seed = 40;
    for (const auto& body : bodies)
    {
        Entity* entity = world.GetGame().Spawn(body.Type, 0, ZIRK::Math::Vector2(200.0f, 200.0f), ZIRK::Math::Vector2(),
                                               nullptr, 0, ++seed);
        ASSERT_NE(entity, nullptr) << body.Name;
        entity->BloodExplode();
    }
    int gibs = 0;
    for (Entity* entity : world.GetRoom().GetEntities()->GetRoomList())
    {
        if (entity->Type != EntEffect || entity->Variant != EffectGib)
            continue;
        ++gibs;
        const ANM2& sprite = entity->GetSprite();
        EXPECT_TRUE(sprite.Loaded) << "gib of subtype " << entity->SubType;
        EXPECT_FALSE(sprite.MainAnimation.GetName().empty()) << "gib of subtype " << entity->SubType;
    }
    EXPECT_GT(gibs, 0);
    EXPECT_FALSE(log.Contains("No layer with Id")) << log.Text();
}

} // namespace
