#include <gtest/gtest.h>

#include <string>

#include "../entity/EntityWorld.h"
#include "Input/Manager.h"
#include "ScriptedInputPlatform.h"
#include "app/Game.h"
#include "core/Run.h"
#include "core/ids/SeedEffectIds.h"
#include "items/ItemConfig.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "save/ScoreSheet.h"
#include "ui/HUD.h"

namespace {

// The run facts the pickups read of the whole program: its players and clock, the bundled item
// tables and the seed effect the test sets.
class ProgramPickupHost : public RunHost
{
public:
    bool HasGame() const override { return true; }
    bool IsPaused() const override { return false; }
    int32_t FrameCount() const override { return g_Game != nullptr ? g_Game->GetFrameCount() : 0; }
    int32_t NumPlayers() const override { return g_Game->GetPlayerManager().GetNumPlayers(); }
    Entity* Player(int32_t index) const override { return g_Game->GetPlayerManager().GetPlayer(index); }
    PlayerManager* Players() const override { return &g_Game->GetPlayerManager(); }
    const ItemConfig* ItemConfiguration() const override { return Items; }
    bool HasSeedEffect(int32_t id) const override { return id == SeedEffect; }
    bool HasAnySeedEffect() const override { return SeedEffect != 0; }

    const ItemConfig* Items = nullptr;
    int32_t SeedEffect = 0;
};

// Pickups taken in the whole program, whose HUD shows the item taken and whose score sheet
// counts what is taken: a first player in the game's room and the host above installed.
class PickupCollectTest : public ::testing::Test
{
protected:
    PickupCollectTest()
    {
        // The player's keyboard must be there, or its step pauses the game as for a lost controller.
        ZIRK::Input::g_InputManager.SetInputPlatform(&m_platform);
        ZIRK::Input::g_InputManager.Init();
        ZIRK::Input::g_InputManager.StopDetection();
        m_items.LoadItems("items.xml", nullptr);
        m_host.Items = &m_items;
        m_previousHost = Run::Install(&m_host);
        Players().SetItemConfig(&m_items);
        Players().Init(0, 7);
        First().Position = ZIRK::Math::Vector2(100, 400);
        First().Look.StopExtraAnimation();
        First().Health.MaxHearts = 6;
        First().Health.Hearts = 6;
        First().Health.SoulHearts = 0;
    }
    ~PickupCollectTest() override
    {
        Players().RemoveAllPlayers();
        Run::Install(m_previousHost);
        ZIRK::Input::g_InputManager.Shutdown();
    }

    PlayerManager& Players() { return m_world.GetGame().GetPlayerManager(); }
    Entity_Player& First() { return *Players().GetPlayer(0); }
    Entity_Pickup* Pickup(int32_t variant, int32_t subtype)
    {
        return dynamic_cast<Entity_Pickup*>(m_world.GetGame().Spawn(EntPickup, variant, ZIRK::Math::Vector2(300, 300),
                                                                    ZIRK::Math::Vector2(), nullptr, subtype, 1));
    }
    // A touch as the collision pass makes it: the player is the first of the pair.
    bool Touch(Entity_Pickup& pickup)
    {
        First().Look.ExtraAnimSprite.Reset();
        First().Look.StopExtraAnimation();
        return pickup.HandleCollision(&First(), false);
    }

    ScriptedInputPlatform m_platform;
    EntityWorld m_world;
    ItemConfig m_items;
    ProgramPickupHost m_host;
    RunHost* m_previousHost = nullptr;
};

// The banner over the room names the item taken and says what it does on its second line; the
// garbling seed garbles both.
TEST_F(PickupCollectTest, ATakenItemsBannerShowsItsNameAndDescription)
{
    for (const bool garbled : {false, true})
    {
        SCOPED_TRACE(garbled ? "garbling seed" : "plain");
        HUD& hud = m_world.GetGame().GetHUD();
        hud.ItemTextTitle.clear();
        hud.ItemTextSubtitle.clear();
        m_host.SeedEffect = garbled ? SeedGarbledNames : 0;
        Entity_Pickup* pedestal = Pickup(100, 1);
        pedestal->Wait = 0;
        m_world.Step();
        Touch(*pedestal);
        m_world.GetGame().ApplyFeedback();
        ASSERT_EQ(pedestal->SubType, 0) << "taken";
        if (garbled)
        {
            EXPECT_NE(hud.ItemTextTitle, "Brass Lantern");
            EXPECT_EQ(hud.ItemTextTitle.size(), std::string("Brass Lantern").size());
            EXPECT_NE(hud.ItemTextSubtitle, "Shoots faster");
            EXPECT_EQ(hud.ItemTextSubtitle.size(), std::string("Shoots faster").size());
        }
        else
        {
            EXPECT_EQ(hud.ItemTextTitle, "Brass Lantern");
            EXPECT_EQ(hud.ItemTextSubtitle, "Shoots faster");
        }
        First().FlushQueueItem();
    }
}

TEST_F(PickupCollectTest, WhatIsTakenScoresAndWhatIsLeftDoesNot)
{
    ScoreSheet& sheet = m_world.GetGame().GetScoreSheet();
    sheet.SchwagPoints = 0;
    Entity_Pickup* full = Pickup(10, 1);
    Touch(*full);
    m_world.GetGame().CarryOutRunRequests();
    EXPECT_EQ(sheet.SchwagPoints, 0) << "a heart a full player leaves scores nothing";
    Entity_Pickup* dime = Pickup(20, 3);
    EXPECT_TRUE(Touch(*dime));
    m_world.GetGame().CarryOutRunRequests();
    EXPECT_EQ(sheet.SchwagPoints, 12) << "a dime scores its own points and the heart row's";
}

} // namespace
