#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PlayWorld.h"
#include "TempDir.h"
#include "core/RoomType.h"
#include "core/ids/EntityTypeIds.h"
#include "room/FXLayers.h"
#include "room/Room.h"
#include "room/RoomConfig.h"
#include "room/RoomDrawLog.h"

namespace {

using ZIRK::Math::Vector2;

int CountLines(const std::string& text, const std::string& start)
{
    int count = 0;
    for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1))
        ++count;
    return count;
}

// A room of a floor chosen by each test, with an empty layers file: the veins come with every
// load, whatever the file holds.
class FxLayerVeinsTest : public ::testing::Test
{
protected:
    FxLayerVeinsTest()
    {
        m_layout.Shape = 1;
        m_world.Descriptor.Data = &m_layout;
        m_dir.WriteFile("fxlayers.xml", "<fxLayers /><fxRays />");
        RoomDrawLog::Attach(&m_draws);
    }
    ~FxLayerVeinsTest() override { RoomDrawLog::Attach(nullptr); }

    Room& GetRoom() { return m_world.GetRoom(); }
    FXLayers& Layers() { return GetRoom().View().GetFXLayers(); }
    FXLayers::Scene Scene() { return GetRoom().View().GetFxScene(); }

    void Enter(int32_t stage, int32_t type)
    {
        m_world.GetLevel().SetStage(stage);
        m_layout.Type = type;
        ASSERT_TRUE(GetRoom().Init(&m_layout, &m_world.Descriptor));
        Layers().Load(m_dir / "fxlayers.xml", stage, 0, Scene());
    }

    TempDir m_dir;
    PlayWorld m_world;
    RoomConfig::Room m_layout;
    RoomDrawLog m_draws;
};

// Only the ninth floor's boss room grows its trees at load; any other room, and the clearing of
// the layers, leaves the ten bare roots. The sprites play their two vein animations.
TEST_F(FxLayerVeinsTest, TheTreesGrowOnlyInTheNinthFloorsBossRoom)
{
    const struct
    {
        int32_t Stage, Type;
        bool Grown;
    } rooms[] = {{9, ROOM_BOSS, true}, {8, ROOM_BOSS, false}, {10, ROOM_BOSS, false}, {9, ROOM_DEFAULT, false}};
    for (const auto& room : rooms)
    {
        SCOPED_TRACE(testing::Message() << "stage " << room.Stage << " type " << room.Type);
        Enter(room.Stage, room.Type);
        if (room.Grown)
            EXPECT_GT(Layers().GetVeins().CountNodes(), 10);
        else
            EXPECT_EQ(Layers().GetVeins().CountNodes(), 10);
    }
    Enter(9, ROOM_BOSS);
    EXPECT_TRUE(Layers().GetVeinSprite(0).IsPlaying("Vein1"));
    EXPECT_TRUE(Layers().GetVeinSprite(1).IsPlaying("Vein2"));
    EXPECT_EQ(Layers().GetVeinSprite(0).GetLayerCount(), 1u);
    Layers().Clear();
    EXPECT_EQ(Layers().GetVeins().CountNodes(), 10);
}

// Without the dark boss the veins are dark (speed 0) and play at a quarter speed; as it loses
// health they brighten with the square of the loss and play faster.
TEST_F(FxLayerVeinsTest, TheDarkBossesLostHealthBrightensAndSpeedsTheVeins)
{
    Enter(9, ROOM_BOSS);
    m_world.Player.Position = GetRoom().GetCenterPos();
    Layers().Update(Scene());
    EXPECT_FLOAT_EQ(Layers().GetVeinSprite(0).GetPlaybackSpeed(), 0.25f);
    for (int i = 0; i < VeinTree::kRoots; ++i)
        EXPECT_EQ(Layers().GetVeins().GetNode(i).Speed, 0.0f);

    Entity* boss = m_world.GetGame().Spawn(NpcDarkBoss, 0, Vector2(320.0f, 200.0f), Vector2(), nullptr, 0, 1);
    ASSERT_NE(boss, nullptr);
    boss->MaxHitPoints = 100.0f;
    const struct
    {
        float HitPoints, Playback;
    } cases[] = {{90.0f, 0.25f}, {75.0f, 0.25f}, {40.0f, 0.6f}, {0.0f, 1.0f}};
    for (const auto& c : cases)
    {
        boss->HitPoints = c.HitPoints;
        Layers().Update(Scene());
        EXPECT_FLOAT_EQ(Layers().GetVeinSprite(1).GetPlaybackSpeed(), c.Playback) << "hit points " << c.HitPoints;
    }
    // A root far from the target: factor 2 (capped) times the whole loss squared.
    const VeinTree::Node& root = Layers().GetVeins().GetNode(0);
    const float distance = (Vector2(root.X, root.Y) - Layers().GetVeins().GetTarget()).Length();
    const float factor = std::min(std::max((distance - 5.0f) * 0.002f, 0.2f), 2.0f);
    EXPECT_FLOAT_EQ(root.Speed, factor);
}

// The overlay draws every node of every tree, roots first and each subtree depth first, and
// nothing outside the vein room.
TEST_F(FxLayerVeinsTest, TheOverlayDrawsEveryNodeOnlyInTheVeinRoom)
{
    Enter(9, ROOM_BOSS);
    m_draws.Text.clear();
    Layers().RenderVeins(Scene());
    const int drawn = CountLines(m_draws.Text, "vein depth ");
    EXPECT_EQ(drawn, Layers().GetVeins().CountNodes());
    EXPECT_EQ(m_draws.Text.rfind("vein depth 0", 0), 0u) << "a root opens the draw";
    EXPECT_EQ(CountLines(m_draws.Text, "vein depth 0"), 10);
    EXPECT_GT(CountLines(m_draws.Text, "vein depth 5"), 0) << "the build at load reaches depth 5";

    Enter(9, ROOM_TREASURE);
    m_draws.Text.clear();
    Layers().RenderVeins(Scene());
    EXPECT_EQ(m_draws.Text, "");
}

// The black poop's clouds and the bomb's go to the room's layers through the room's service.
TEST_F(FxLayerVeinsTest, TheRoomServiceStartsTheClouds)
{
    Enter(1, ROOM_DEFAULT);
    ColorMod dark;
    dark.SetTint(0.01f, 0.01f, 0.01f, 1.0f);
    static_cast<RoomServices&>(GetRoom()).StartRoomPooClouds(dark);
    EXPECT_EQ(Layers().GetPooCloudTimer(), 180);
}

} // namespace
