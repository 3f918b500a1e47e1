#include <gtest/gtest.h>

#include <string>

#include "../entity/EntityWorld.h"
#include "core/ContentXmlDocument.h"
#include "entity/Entity_NPC.h"

namespace {

using ZIRK::Math::Vector2;

constexpr const char* kCrawlerSprite = "gfx/monsters/crawler.anm2";
constexpr const char* kKnotSprite = "gfx/monsters/regrowth.anm2";
constexpr int32_t kStandIn = 900;

// A regenerating champion killed in a room, updated frame by frame with the same push each
// frame, so that the velocity after an update shows the friction of that frame.
class NpcRegrowthTest : public ::testing::Test
{
protected:
    NpcRegrowthTest()
    {
        // A stand-in kind no monster uses: no routine of its own moves it, so each frame shows
        // only what the revival does.
        const std::string text = R"(<entities version="5">
            <entity id="900" variant="0" anm2path="gfx/monsters/crawler.anm2" baseHP="10" champion="1" friction="0.8" collisionRadius="10" />
            </entities>)";
        ContentXmlDocument document;
        document.Parse("test.xml", text.data(), text.size());
        m_world.Config().Read(document, "test.xml", true);
    }

    Entity_NPC* KilledRegrower(int32_t type)
    {
        auto* npc = dynamic_cast<Entity_NPC*>(m_world.Spawn(type, 0, Vector2(300, 280)));
        if (npc == nullptr || !npc->Morph(type, 0, 0, 12))
            return nullptr;
        npc->ClearEntityFlags(EntityFlag::Appearing);
        npc->Update();
        npc->TargetPosition = Vector2(100, 100);
        npc->Die();
        return npc;
    }

    void Push(Entity_NPC& npc)
    {
        npc.Position = Vector2(300, 280);
        npc.Velocity = Vector2(10, 0);
        npc.Update();
    }

    EntityWorld m_world;
};

TEST_F(NpcRegrowthTest, TheRevivalShrinksSwapsAndRegrowsOnItsFrames)
{
    Entity_NPC* npc = KilledRegrower(kStandIn);
    ASSERT_NE(npc, nullptr);
    ASSERT_EQ(npc->GetSprite().Filename, kCrawlerSprite) << "the stand-in's own record";
    const float scale = npc->GetScale();

    struct Row
    {
        int32_t Frame;
        float Scale;
        const char* Sprite;
        // The velocity left of a push of 10: 10 × 0.8 of the record, × 0.8 while reviving.
        float Speed;
    };
    // The revival's frame counts from 1 on the frame of death, so the k-th update shows k + 1.
    const Row rows[] = {
        {2, 0.5f, kCrawlerSprite, 6.4f},      {4, 0.125f, kCrawlerSprite, 6.4f},
        {5, 0.0625f, kKnotSprite, 6.4f},      {6, 0.125f, kKnotSprite, 6.4f},
        {9, 1.0f, kKnotSprite, 6.4f},         {10, 1.0f, kKnotSprite, 6.4f},
        {80, 1.0f, kKnotSprite, 6.4f},        {81, 0.5f, kKnotSprite, 6.4f},
        {85, 0.03125f, kKnotSprite, 6.4f},    {86, 0.0625f, kKnotSprite, 6.4f},
        {89, 0.5f, kKnotSprite, 6.4f},        {90, 1.0f, kCrawlerSprite, 8.0f},
        {91, 1.0f, kCrawlerSprite, 8.0f},
    };
    int32_t frame = 1;
    for (const Row& row : rows)
    {
        while (frame < row.Frame)
        {
            Push(*npc);
            ++frame;
        }
        EXPECT_FLOAT_EQ(npc->GetScale(), scale * row.Scale) << row.Frame;
        EXPECT_FLOAT_EQ(npc->GetSprite().Scale.X, scale * row.Scale) << row.Frame;
        EXPECT_EQ(npc->GetSprite().Filename, row.Sprite) << row.Frame;
        EXPECT_NEAR(npc->Velocity.X, row.Speed, 1e-4f) << row.Frame;
        EXPECT_FALSE(npc->IsDead()) << row.Frame;
        EXPECT_EQ(npc->GetRegenFrame(), row.Frame < 90 ? row.Frame : 0) << row.Frame;
        if (row.Frame == 2)
        {
            EXPECT_FLOAT_EQ(npc->HitPoints, 10.0f);
        }
        if (row.Frame == 5)
        {
            EXPECT_TRUE(npc->GetSprite().IsPlaying("ReGenChamp"));
        }
        if (row.Frame == 89)
        {
            EXPECT_EQ(npc->TargetPosition, Vector2(100, 100)) << "kept while reviving";
        }
        if (row.Frame == 90)
        {
            EXPECT_EQ(npc->State, 1) << "it appears anew";
            EXPECT_EQ(npc->TargetPosition, Vector2(100, 100)) << "this kind keeps where it was heading";
        }
    }
}

// The cell hoppers forget their target point when they come back; other kinds keep it. Each
// kind runs its own routine: the target set one frame before shows the routine keeps it, so the
// loss on the revival's last frame is the revival's.
TEST_F(NpcRegrowthTest, OnlyForgettingKindsDropTheirTargetWhenTheRevivalEnds)
{
    struct Row
    {
        int32_t Type;
        bool Forgets;
    };
    const Row rows[] = {{29, true}, {30, false}};
    for (const Row& row : rows)
    {
        Entity_NPC* npc = KilledRegrower(row.Type);
        ASSERT_NE(npc, nullptr) << row.Type;
        for (int32_t frame = 2; frame <= 88; ++frame)
            Push(*npc);
        npc->TargetPosition = Vector2(100, 100);
        Push(*npc);
        EXPECT_EQ(npc->GetRegenFrame(), 89) << row.Type;
        EXPECT_EQ(npc->TargetPosition, Vector2(100, 100)) << row.Type;
        Push(*npc);
        EXPECT_EQ(npc->GetRegenFrame(), 0) << row.Type;
        EXPECT_EQ(npc->TargetPosition, row.Forgets ? Vector2() : Vector2(100, 100)) << row.Type;
        npc->Remove();
    }
}

} // namespace
