/*
 * Tests how a dying NPC bleeds and bursts at a guide null in its death animation. The fixture
 * parses a small animation document made in memory, and Dying spawns an NPC, gives it that
 * animation and puts it in the death state. The tests then call Update by hand and use Effects to
 * count what appeared in the room, since the timing is judged update by update. One test follows
 * the spurts between the start and stop events, the other the explosion for several kinds of NPC.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../entity/EntityWorld.h"
#include "Math/Random.h"
#include "animation/AnmCache.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

constexpr const char* kDeathSprite = "gfx/tests/bleeding_death.anm2";

// A death of 40 ticks whose guide null sits at (3, -20), twice as wide as high: the blood
// starts at tick 5, stops at tick 25, and the body explodes at tick 30.
std::string DeathDocument()
{
    // The single frame lasts 40 ticks, the whole animation, without interpolation, so the guide
    // never moves and the offsets checked below hold at every tick. The leading space lets the
    // text follow the last attribute before it.
    const std::string frame = R"( Delay="40" Visible="true" Rotation="0" Interpolated="false")";
    return R"(<AnimatedActor><Content><Spritesheets><Spritesheet Id="0" Path="sheet.png"/></Spritesheets>)"
           R"(<Layers><Layer Id="0" Name="body" SpritesheetId="0"/></Layers>)"
           R"(<Nulls><Null Id="0" Name="BloodGuide"/></Nulls>)"
           R"(<Events><Event Id="0" Name="BloodStart"/><Event Id="1" Name="BloodStop"/><Event Id="2" Name="Explosion"/></Events>)"
           R"(</Content><Animations DefaultAnimation="Death"><Animation Name="Death" FrameNum="40" Loop="false">)"
           R"(<RootAnimation><Frame XPosition="0" YPosition="0" XScale="100" YScale="100")" +
           frame +
           R"(/></RootAnimation><LayerAnimations><LayerAnimation LayerId="0" Visible="true"><Frame XPosition="0")"
           R"( YPosition="0" XPivot="0" YPivot="0" Width="16" Height="16" XCrop="0" YCrop="0" XScale="100" YScale="100")" +
           frame +
           R"(/></LayerAnimation></LayerAnimations><NullAnimations><NullAnimation NullId="0" Visible="true">)"
           R"(<Frame XPosition="3" YPosition="-20" XScale="200" YScale="100")" +
           frame +
           R"(/></NullAnimation></NullAnimations><Triggers><Trigger EventId="0" AtFrame="5"/>)"
           R"(<Trigger EventId="1" AtFrame="25"/><Trigger EventId="2" AtFrame="30"/></Triggers>)"
           R"(</Animation></Animations></AnimatedActor>)";
}

class NpcBloodGuideTest : public ::testing::Test
{
protected:
    // The document is parsed under the same path that Dying loads, so the two must stay equal.
    NpcBloodGuideTest()
    {
        std::string text = DeathDocument();
        g_AnmCache.ParseAnm2Text(text.data(), kDeathSprite, kDeathSprite, 0);
    }

    // An NPC whose death animation is the guided one, entering its death state.
    Entity_NPC* Dying(int32_t type)
    {
        auto* npc = dynamic_cast<Entity_NPC*>(m_world.Spawn(type, 0, Vector2(300, 280)));
        if (npc == nullptr)
            return nullptr;
        npc->ClearEntityFlags(EntityFlag::Appearing);
        // This update runs before the sprite and state are replaced, so the first update a test
        // makes is also the first one of the death.
        npc->Update();
        if (!npc->GetSprite().Load(kDeathSprite, false))
            return nullptr;
        npc->State = 18;
        npc->StateFrame = 0;
        return npc;
    }

    // The effects of the variant in the room, leaving out those of an earlier case.
    std::vector<Entity*> Effects(int32_t variant, const std::vector<Entity*>& earlier = {})
    {
        // Identity is by pointer: an entity listed in earlier is skipped, which lets cases that
        // share a world count only their own effects.
        std::vector<Entity*> found;
        for (Entity* entity : m_world.List().GetRoomList())
        {
            if (entity->Type == 1000 && entity->Variant == variant && entity->Exists() &&
                std::find(earlier.begin(), earlier.end(), entity) == earlier.end())
                found.push_back(entity);
        }
        return found;
    }

    EntityWorld m_world;
};

TEST_F(NpcBloodGuideTest, BloodSpurtsFromTheGuideBetweenStartAndStop)
{
    Entity_NPC* npc = Dying(20);
    ASSERT_NE(npc, nullptr);
    // Seeding comes after Dying, so random draws made while spawning cannot shift the exact counts
    // of 10 and 3 below.
    SeedRandom(8);
    std::vector<size_t> spurts;
    // The animation starts on the first update, and update k shows the events of tick k - 1.
    for (int update = 1; update <= 31; ++update)
    {
        npc->Update();
        spurts.push_back(Effects(17).size());
    }
    // Entry n holds the count after update n + 1. The start at tick 5 shows on update 6 and the
    // stop at tick 25 on update 26, which leaves updates 6 to 25, twenty in all, for the ten
    // spurts.
    EXPECT_EQ(spurts[4], 0u) << "update 5 still shows tick 4, before the start";
    EXPECT_EQ(spurts[24], spurts[30]) << "none from update 26 on, which shows the stop";
    EXPECT_EQ(spurts[30], 10u) << "one frame in two on average, as the seed gives";
    EXPECT_EQ(Effects(42).size(), 3u) << "this boss sheds a chunk one spurt in five";

    for (Entity* blood : Effects(17))
    {
        const ANM2& sprite = blood->GetSprite();
        // The null is at X 3 with scale 200, so the reach is 4 x 2 = 8 to each side; at scale 100
        // the Y reach stays 4 around -20.
        EXPECT_LE(std::fabs(sprite.Offset.X - 3.0f), 8.0f) << "4 units at the null's double width";
        EXPECT_LE(std::fabs(sprite.Offset.Y + 20.0f), 4.0f);
        EXPECT_FLOAT_EQ(blood->DepthOffset, 50.0f);
        EXPECT_EQ(std::fmod(sprite.Rotation, 90.0f), 0.0f);
        // Absolute values are compared because a spurt may be mirrored, which makes one scale
        // negative while the size stays even.
        EXPECT_FLOAT_EQ(std::fabs(sprite.Scale.X), std::fabs(sprite.Scale.Y));
        EXPECT_GT(std::fabs(sprite.Scale.X), 0.6f - 1e-5f);
        EXPECT_LE(std::fabs(sprite.Scale.X), 1.0f);
        EXPECT_EQ(blood->SpawnerType, 20);
    }
    for (Entity* chunk : Effects(42))
        EXPECT_EQ(chunk->GetParent(), npc);
}

TEST_F(NpcBloodGuideTest, TheExplosionBurstsAtTheGuide)
{
    // One row per NPC: its type, whether splats are turned off, then the expected bursts of
    // variant 2 and 77, the subtype of the former and whether shots appear.
    struct Case
    {
        int32_t Type;
        bool NoSplat;
        size_t Bursts, LargeBursts;
        int32_t BurstSize;
        bool Shots;
        const char* Why;
    };
    const Case cases[] = {
        {20, false, 1, 1, 3, false, "a large boss with a wide shadow: a large burst and the boss's own"},
        {20, true, 0, 0, 0, false, "no blood splat, no burst"},
        {10, false, 1, 0, 1, false, "a small NPC without large gibs"},
        {78, false, 1, 1, 3, true, "this large boss also showers shots as it bursts"},
    };
    for (const Case& c : cases)
    {
        // All rows run in one world, so what is already there is noted first and only the
        // difference is judged.
        const std::vector<Entity*> earlierBursts = Effects(2);
        const std::vector<Entity*> earlierLarge = Effects(77);
        const int32_t earlierShots = m_world.List().CountByType(9, -1, -1);
        Entity_NPC* npc = Dying(c.Type);
        ASSERT_NE(npc, nullptr) << c.Why;
        if (c.NoSplat)
            npc->AddEntityFlags(EntityFlag::NoBloodSplat);
        // Update 31 shows tick 30, where the body explodes.
        for (int update = 1; update <= 30; ++update)
            npc->Update();
        EXPECT_TRUE(Effects(2, earlierBursts).empty()) << c.Why << ": nothing before the explosion";
        npc->Update();
        const std::vector<Entity*> bursts = Effects(2, earlierBursts);
        ASSERT_EQ(bursts.size(), c.Bursts) << c.Why;
        for (const Entity* burst : bursts)
        {
            EXPECT_EQ(burst->SubType, c.BurstSize) << c.Why;
            // Unlike the spurts, the burst has no random spread: it sits exactly on the null.
            EXPECT_EQ(burst->PositionOffset, Vector2(3, -20)) << c.Why;
        }
        EXPECT_EQ(Effects(77, earlierLarge).size(), c.LargeBursts) << c.Why;
        EXPECT_EQ(m_world.List().CountByType(9, -1, -1) > earlierShots, c.Shots) << c.Why;
        // This holds for the row without a splat too, so the shadow goes even when no burst is
        // spawned.
        EXPECT_EQ(npc->ShadowSize, 0.0f) << c.Why;
    }
}

} // namespace
