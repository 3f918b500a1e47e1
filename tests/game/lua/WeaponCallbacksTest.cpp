/*
 * Spawns a tear, an enemy projectile and a bomb in turn and checks that a Lua mod hears of the
 * start, update, drawing and collision of each. The mod appends one word per callback to the Lua
 * global Heard, and the fixture's Heard() reads that string and empties it, so an expectation
 * covers just the step before it. SetUp has to run the mod first, because the callbacks must be
 * registered before a shot spawns.
 */
#include <gtest/gtest.h>

#include <string>

#include "CapturedLog.h"
#include "ScriptEngine.h"
#include "../weapons/TearWorld.h"

namespace {

using ZIRK::Math::Vector2;

// Shots in a room while a mod listens to the init, update, render and collision callbacks of
// tears, enemy projectiles and bombs, writing what it hears into Heard.
class WeaponCallbacksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Three runs of four callback ids share the same four words, so one set of expectations
        // fits the three kinds of shot. A callback that fired twice would show up as 'init init '.
        ASSERT_TRUE(m_engine.RunFile("mods/listener/main.lua",
                         "local m = {} Vemor.RegisterMod(m, 'Listener', 1) Heard = ''\n"
                         "local function hear(word) return function() Heard = Heard .. word .. ' ' end end\n"
                         "for id, word in pairs({[39] = 'init', [40] = 'update', [41] = 'render', [42] = 'touch',\n"
                         "  [43] = 'init', [44] = 'update', [45] = 'render', [46] = 'touch',\n"
                         "  [57] = 'init', [58] = 'update', [59] = 'render', [60] = 'touch'}) do\n"
                         "  Vemor.AddCallback(m, id, hear(word), -1)\n"
                         "end\n"));
    }
    // What the mod heard since the last call.
    std::string Heard()
    {
        const std::string heard = m_engine.Run("return Heard");
        // Emptied only once the copy is taken, or the words would be lost.
        m_engine.Run("Heard = ''");
        return heard;
    }

    CapturedLog m_log;
    ScriptEngine m_engine;
    TearWorld m_world;
};

TEST_F(WeaponCallbacksTest, EachShotTellsTheModsOfItsLifeButAHiddenTearDoesNotTellItsDrawing)
{
    Entity* enemy = m_world.Spawn(11, 0, Vector2(420, 200));
    ASSERT_NE(enemy, nullptr);
    const struct
    {
        const char* what;
        int32_t type;
        Entity* touched;
        const char* hiddenRender;
    } kinds[] = {
        {"tear", 2, enemy, ""},
        {"enemy projectile", 9, &m_world.World.Player, "render "},
        {"bomb", 4, enemy, "render "},
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.what);
        // Drops whatever was heard before this spawn, so the first expectation sees this shot
        // alone.
        Heard();
        Entity* shot = m_world.World.Spawn(kind.type, 0, Vector2(300, 200), Vector2(), nullptr, 0, 41);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(Heard(), "init ");
        shot->Update();
        EXPECT_EQ(Heard(), "update ");
        shot->Render(Vector2());
        EXPECT_EQ(Heard(), "render ");
        shot->HandleCollision(kind.touched, true);
        EXPECT_EQ(Heard(), "touch ");
        // Hidden only after the visible pass, so the two Render calls differ in nothing but this
        // flag.
        shot->Visible = false;
        shot->Render(Vector2());
        EXPECT_EQ(Heard(), kind.hiddenRender) << "only a hidden tear keeps its drawing from the mods";
        shot->Remove();
    }
}

} // namespace
