/*
 * Drives real pickups through their life while a small Lua mod listens, and checks both what the
 * mod hears and what its answers change. The mod appends a word to the global Heard for the init,
 * update, render and touch callbacks. The tests act on a pickup in C++ and then compare the text
 * gathered since the last look. Two more globals, Keys and Guard, are switched from the tests to
 * make the selection and touch callbacks answer instead of staying silent.
 */
#include <gtest/gtest.h>

#include <string>

#include "../pickups/PickupWorld.h"
#include "CapturedLog.h"
#include "ScriptEngine.h"

namespace {

using ZIRK::Math::Vector2;

// Pickups while a mod listens to their selection, init, update, render and touch callbacks; the
// mod may turn every selection into a key and may keep the players' hands off the pickups.
class PickupCallbacksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_engine.RunFile("mods/listener/main.lua",
                         "local m = {} Vemor.RegisterMod(m, 'Listener', 1) Heard = '' Keys = false Guard = false\n"
                         "local function hear(word) return function() Heard = Heard .. word .. ' ' end end\n"
                         "Vemor.AddCallback(m, 34, hear('init'), -1)\n"
                         "Vemor.AddCallback(m, 35, hear('update'), -1)\n"
                         "Vemor.AddCallback(m, 36, hear('render'), -1)\n"
                         "Vemor.AddCallback(m, 37, function(_, p, v, s) if Keys then return {30, 3} end end, -1)\n"
                         "Vemor.AddCallback(m, 38, function() Heard = Heard .. 'touch ' if Guard then return true end end, -1)\n"));
    }
    // What the mod heard since the last call.
    std::string Heard()
    {
        // Reading and clearing go together, so a later check sees just the words added after this
        // one.
        const std::string heard = m_engine.Run("return Heard");
        m_engine.Run("Heard = ''");
        return heard;
    }

    CapturedLog m_log;
    ScriptEngine m_engine;
    PickupWorld m_world;
};

TEST_F(PickupCallbacksTest, APickupTellsTheModsOfItsLifeButAHiddenOneIsNotDrawn)
{
    Entity_Pickup* coin = m_world.Pickup(20, 1);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(Heard(), "init ");
    coin->Update();
    EXPECT_EQ(Heard(), "update ");
    coin->Render(Vector2());
    EXPECT_EQ(Heard(), "render ");
    coin->Visible = false;
    coin->Render(Vector2());
    EXPECT_EQ(Heard(), "");
}

TEST_F(PickupCallbacksTest, TheSelectionAnswerChoosesTheKindAndATouchAnswerKeepsThePickup)
{
    m_engine.Run("Keys = true");
    Entity_Pickup* chosen = m_world.Pickup(0, 0);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Variant, 30);
    EXPECT_EQ(chosen->SubType, 3);
    m_engine.Run("Keys = false");

    Entity_Player& first = m_world.First();
    for (const bool guarded : {true, false})
    {
        SCOPED_TRACE(guarded ? "guarded" : "free");
        m_engine.Run(guarded ? "Guard = true" : "Guard = false");
        // An empty purse makes the result exact: 0 when the mod keeps the coin, 1 when the touch
        // goes through.
        first.AddCoins(-first.GetNumCoins());
        Entity_Pickup* coin = m_world.Pickup(20, 1);
        coin->Wait = 0;
        // Making the coin has already added 'init ', which is thrown away here so that the touch
        // stands alone.
        Heard();
        coin->HandleCollision(&first, false);
        EXPECT_EQ(Heard(), "touch ");
        EXPECT_EQ(first.GetNumCoins(), guarded ? 0 : 1);
    }
}

} // namespace
