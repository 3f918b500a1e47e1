/*
 * Tests the Vemor and Input functions that scripts call, with a headless PlayWorld behind them,
 * with no game at all, and with a simulated controller. Scripts return their findings as one
 * string, so several answers are often joined and compared at once. Globals such as A and B live
 * in the Lua state and carry entities from one Run to the next. The controller test works on the
 * global input manager and has to start it and shut it down itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CapturedLog.h"
#include "Input/InputDeviceBase.h"
#include "Input/Manager.h"
#include "PlayWorld.h"
#include "ScriptEngine.h"
#include "ScriptedInputPlatform.h"
#include "core/WindowLayout.h"

namespace {

// A headless run with its one player, and a script engine over it.
class LuaVemorApiTest : public ::testing::Test
{
protected:
    std::string Run(const std::string& text) { return m_script.Run(text); }

    // Declared before m_script, so the world is still there while the script engine is destroyed.
    PlayWorld m_world;
    ScriptEngine m_script;
};

TEST_F(LuaVemorApiTest, AnyIndexOutOfRangeGivesTheFirstPlayer)
{
    // The world has one player, so 1 is already past the end. GetPtrHash compares the entities
    // behind the two results rather than the Lua values that wrap them.
    for (const char* index : {"0", "5", "1", "-1"})
        EXPECT_EQ(Run(std::string("return tostring(GetPtrHash(Vemor.GetPlayer(") + index +
                      ")) == GetPtrHash(Game():GetPlayer(0)))"),
                  "true")
            << index;
    EXPECT_EQ(Run("return Vemor.GetPlayer(3).Type"), "1") << "an EntityPlayer";
}

// Spawned entities are found by type, counted per spawner and listed in update order.
TEST_F(LuaVemorApiTest, SpawnedEntitiesAreFoundAndCounted)
{
    EXPECT_EQ(Run("A = Vemor.Spawn(11, 0, 3, Vector(200, 200), Vector(0, 0), nil) "
                  "B = Vemor.Spawn(11, 0, 4, Vector(260, 200), Vector(0, 0), A) B.SpawnerEntity = A "
                  "return A.Type .. ' ' .. A.SubType .. ' ' .. B.SubType"),
              "11 3 4");
    m_world.GetRoom().GetEntities()->Update();
    // -1 matches any variant or subtype: subtype 3 leaves only A, and variant 5 finds nothing
    // because both were spawned with variant 0. With nil as spawner both count; with A only B
    // does.
    const struct
    {
        const char* script;
        const char* result;
    } cases[] = {
        {"return #Vemor.FindByType(11, -1, -1, false, false)", "2"},
        {"local found = Vemor.FindByType(11, -1, 3, false, false) "
         "return #found .. tostring(GetPtrHash(found[1]) == GetPtrHash(A))",
         "1true"},
        {"return #Vemor.FindByType(11, 5, -1, false, false)", "0"},
        {"return Vemor.CountEntities(nil, 11, -1, -1) .. ' ' .. Vemor.CountEntities(A, 11, -1, -1)", "2 1"},
        {"local n = 0 for _, e in ipairs(Vemor.GetRoomEntities()) do if e.Type == 11 then n = n + 1 end end "
         "return n",
         "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.script), c.result) << c.script;
}

TEST_F(LuaVemorApiTest, DistancesScaleBetweenRoomAndScreen)
{
    // One room unit is 0.65 screen units: 100 becomes 65, and on the way back 13 / 0.65 = 20.
    EXPECT_EQ(Run("local d = Vemor.WorldToScreenDistance(Vector(100, 0)) return d.X .. ' ' .. d.Y"), "65.0 0.0");
    EXPECT_EQ(Run("local d = Vemor.ScreenToWorldDistance(Vector(65, 13)) "
                  "return string.format('%.3f %.3f', d.X, d.Y)"),
              "100.000 20.000");
}

// A room point shown on the screen and read back through the window's scale lands where it
// started, to within the frame's pixel snapping; the camera's scroll moves both ways alike.
TEST_F(LuaVemorApiTest, ScreenPointsConvertBackToTheRoom)
{
    m_world.GetRoom().RenderScrollOffset = ZIRK::Math::Vector2(6.0f, -4.0f);
    // The scroll is added after the conversion, in screen units, so (6, -4) goes in unscaled.
    const ZIRK::Math::Vector2 expected = WorldToScreenPoint(ZIRK::Math::Vector2(200.0f, 300.0f), true) +
                                         ZIRK::Math::Vector2(6.0f, -4.0f);
    char text[64];
    std::snprintf(text, sizeof(text), "%.3f %.3f", expected.X, expected.Y);
    EXPECT_EQ(Run("local s = Vemor.WorldToScreen(Vector(200, 300)) return string.format('%.3f %.3f', s.X, s.Y)"),
              text);
    // WorldToScreen answers in screen units but ScreenToWorld reads window points, hence the
    // factor PointScale between them.
    EXPECT_EQ(Run("local s = Vemor.WorldToScreen(Vector(200, 300)) "
                  "local w = Vemor.ScreenToWorld(Vector(s.X * " + std::to_string(PointScale) + ", s.Y * " +
                  std::to_string(PointScale) + ")) "
                  "return tostring(math.abs(w.X - 200) < 1 and math.abs(w.Y - 300) < 1)"),
              "true");
}

TEST_F(LuaVemorApiTest, DebugStringGoesToTheLog)
{
    // Has to exist before the script runs, or the message would not be captured.
    CapturedLog log;
    Run("Vemor.DebugString('checkpoint seven')");
    EXPECT_TRUE(log.Contains("Lua Debug: checkpoint seven")) << log.Text();
}

// Without a running game the queries answer empty, the counts 0 and the console nothing.
TEST(LuaVemorApiNoGameTest, QueriesWithoutAGameAnswerEmpty)
{
    ScriptEngine script;
    // Read the result as nil for the player, six zeros for the three lists and three counts, and
    // an empty answer between the brackets.
    EXPECT_EQ(script.Run("return tostring(Vemor.GetPlayer(0)) .. #Vemor.GetRoomEntities() .. "
                         "#Vemor.FindByType(10, -1, -1, false, false) .. #Vemor.FindInRadius(Vector(0, 0), 50, 0xFF) .. "
                         "Vemor.CountEnemies() .. Vemor.CountBosses() .. Vemor.CountEntities(nil, 10, -1, -1) .. "
                         "'[' .. Vemor.ExecuteCommand('help') .. ']'"),
              "nil000000[]");
    EXPECT_EQ(script.Run("local a, b = Vemor.WorldToScreen(Vector(3, 4)), Vemor.ScreenToWorld(Vector(5, 6)) "
                         "return a.X .. a.Y .. b.X .. b.Y"),
              "3.04.05.06.0")
        << "without a game the points stay as they are";
}

// A controller whose buttons the test holds.
class HeldPad : public ZIRK::Input::InputDeviceBase
{
public:
    // The scripts below spell this index out as 41, so the two must change together.
    static constexpr int kIndex = 41;
    HeldPad() : InputDeviceBase(kIndex)
    {
        // Every action is known to it, none bound to a button.
        static const ZIRK::Input::ActionDefault kLastAction[] = {
            {ZIRK::Input::kActionCount - 1, ZIRK::Input::kButtonNone}};
        // The list is set before Init runs; its array is static, so the pointer stays valid after
        // this constructor.
        SetDefaultList(kLastAction, 1);
        Init();
    }
    const char* GetName() const override { return "held pad"; }
    bool Poll() override { return true; }
};

TEST(LuaInputApiTest, ScriptsReadAControllersButtonsAndActions)
{
    ScriptedInputPlatform platform;
    ZIRK::Input::g_InputManager.SetInputPlatform(&platform);
    ASSERT_TRUE(ZIRK::Input::g_InputManager.Init());
    ZIRK::Input::g_InputManager.StopDetection();
    ScriptEngine script;
    auto* pad = new HeldPad();
    ZIRK::Input::g_InputManager.AddDevice(pad);
    // Button 4 and action 4 are set separately, because this pad binds no button to an action.
    ZIRK::Input::g_InputManager.SetButtonState(4, HeldPad::kIndex, true);
    ZIRK::Input::g_InputManager.SetActionValue(4, HeldPad::kIndex, 0.75f);
    EXPECT_EQ(script.Run("return tostring(Input.IsButtonPressed(4, 41)) .. tostring(Input.IsButtonPressed(2, 41)) .. "
                         "Input.GetButtonValue(4, 41) .. tostring(Input.IsButtonTriggered(4, 41))"),
              "truefalse1.0true");
    // A value of 0.75 counts as pressed; action 5 was given no value and does not.
    EXPECT_EQ(script.Run("return tostring(Input.IsActionPressed(4, 41)) .. Input.GetActionValue(4, 41) .. "
                         "tostring(Input.IsActionPressed(5, 41))"),
              "true0.75false");
    EXPECT_EQ(script.Run("return tostring(Input.IsButtonPressed(4, -1))"), "true") << "-1 asks every device";
    ZIRK::Input::g_InputManager.RemoveDevice(pad);
    // The manager outlives this test but platform does not, so it is shut down while platform
    // still exists.
    ZIRK::Input::g_InputManager.Shutdown();
}

} // namespace
