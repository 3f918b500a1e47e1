/*
 * Drives the player of a headless run through the Lua global P and compares the outcome with the
 * C++ player that the world owns. Data goes both ways: some tests set fields in C++ and read them
 * with script getters, others assign in Lua and look at the fields. Along the way they settle
 * which results are live objects, which are read-only views and which are copies that must be
 * assigned back.
 */
#include <gtest/gtest.h>

#include <string>

#include "CapturedLog.h"
#include "PlayWorld.h"
#include "ScriptEngine.h"

namespace {

// The player of a headless run, as scripts reach it.
class LuaPlayerActionsApiTest : public ::testing::Test
{
protected:
    // P is a Lua global, so it stays available to the chunks that the tests run later.
    void SetUp() override { Run("P = Vemor.GetPlayer(0)"); }
    std::string Run(const std::string& text) { return m_script.Run(text); }
    // The C++ side of the same player that P refers to, so a change made on one side can be
    // checked on the other.
    Entity_Player& Player() { return m_world.Player; }

    PlayWorld m_world;
    ScriptEngine m_script;
};

TEST_F(LuaPlayerActionsApiTest, ScriptsChangeTheControlsAndCooldowns)
{
    EXPECT_EQ(Run("P:AddControlsCooldown(5) return tostring(P:AreControlsEnabled())"), "false");
    EXPECT_EQ(Player().ControlsCooldown, 5);
    Run("P:SetShootingCooldown(8) P:SetShootingCooldown(4)");
    EXPECT_EQ(Player().Weapons.ShootingCooldown, 8) << "a shorter cooldown leaves the longer one";
    Run("P:QueueExtraAnimation('Sad')");
    EXPECT_EQ(Player().Look.QueuedExtraAnim, "Sad");
    EXPECT_EQ(Run("P:AddCoins(7) P:AddKeys(2) return P:GetNumCoins() .. ' ' .. P:GetNumKeys() .. ' ' .. "
                  "tostring(P:HasGoldenKey()) .. ' ' .. P:GetActiveItem()"),
              "7 2 false 0")
        << "the main slot is read without an argument";
}

// The item generators are the player's own: a draw through the script advances the player's.
TEST_F(LuaPlayerActionsApiTest, ItemGeneratorsAreThePlayersOwn)
{
    // The seed is taken before the script draws. It is then pasted into the chunk as a decimal
    // number, which a 64-bit Lua integer holds without loss.
    const uint32_t before = Player().GetCollectibleRNG(3).GetSeed();
    EXPECT_EQ(Run("local r = P:GetCollectibleRNG(3) r:Next() return tostring(r:GetSeed() ~= " + std::to_string(before) +
                  ")"),
              "true");
    // Asking again for the same item must give the advanced generator; a copy handed to Lua would
    // have left this seed as it was.
    EXPECT_NE(Player().GetCollectibleRNG(3).GetSeed(), before);
    CapturedLog log;
    // An id outside the range is logged but still answered with a usable generator, so the script
    // does not fail on it.
    EXPECT_EQ(Run("return math.type(P:GetCardRNG(100000):GetSeed())"), "integer");
    EXPECT_TRUE(log.Contains("Card ID out of bounds!")) << log.Text();
}

TEST_F(LuaPlayerActionsApiTest, GettersReadThePlayersState)
{
    Entity_Player& p = Player();
    // The getters' results are joined without separators, so 6, 5, 4, 2, 1, 2 and 3 read back as
    // 6542123. BlackHearts comes back as its raw number, 0x2 giving 2.
    p.Health.MaxHearts = 6;
    p.Health.Hearts = 5;
    p.Health.SoulHearts = 4;
    p.Health.BlackHearts = 0x2;
    p.Health.BoneHearts = 1;
    p.Health.GoldenHearts = 2;
    p.JarFlies = 3;
    p.Actives.ActiveCharge = 4;
    p.Actives.BatteryCharge = 2;
    // Just the second slot is filled, so a getter that ignored its index would show up in the four
    // reads below.
    p.Inventory.Trinkets[1] = 17;
    p.Weapons.HeadDirection = 1;
    p.Weapons.AimDirection = ZIRK::Math::Vector2(0.0f, -1.0f);
    EXPECT_EQ(Run("return P:GetMaxHearts() .. P:GetHearts() .. P:GetSoulHearts() .. P:GetBlackHearts() .. "
                  "P:GetBoneHearts() .. P:GetGoldenHearts() .. P:GetJarFlies()"),
              "6542123");
    EXPECT_EQ(Run("return P:GetActiveCharge() .. ' ' .. P:GetBatteryCharge() .. ' ' .. P:GetHeadDirection() .. ' ' .. "
                  "P:GetPlayerType()"),
              "4 2 1 " + std::to_string(p.PlayerType));
    EXPECT_EQ(Run("return P:GetTrinket(0) .. ' ' .. P:GetTrinket(1) .. ' ' .. P:GetTrinket(2) .. ' ' .. P:GetTrinket(-1)"),
              "0 17 0 0")
        << "slots outside the two read as empty";
    EXPECT_EQ(Run("return P:GetAimDirection().Y"), "-1.0");
    // Writing a component raises an error in Lua, and the check on AimDirection.Y that follows
    // makes sure the field kept its value.
    EXPECT_NE(Run("P:GetAimDirection().Y = 3").find("no member named 'Y'"), std::string::npos)
        << "the player's own vector is read-only";
    EXPECT_EQ(p.Weapons.AimDirection.Y, -1.0f);
}

TEST_F(LuaPlayerActionsApiTest, StatPropertiesWriteThePlayersStats)
{
    // The values suit the fields' types: fractions for the float stats, whole numbers for the
    // delays, and bit 35 to prove that the tear flags are wider than 32 bits.
    Run("P.Damage = 5.5 P.MaxFireDelay = 7 P.TearFlags = 1 << 35 P.CanFly = true P.Luck = -2 P.MoveSpeed = 1.25 "
        "P.ControlsEnabled = false P.ItemHoldCooldown = 12");
    const Entity_Player& p = Player();
    EXPECT_EQ(p.Stats.Damage, 5.5f);
    EXPECT_EQ(p.Stats.MaxFireDelay, 7);
    EXPECT_EQ(p.Stats.TearFlags, uint64_t{1} << 35);
    EXPECT_TRUE(p.Stats.CanFly);
    EXPECT_EQ(p.Stats.Luck, -2.0f);
    EXPECT_EQ(p.Stats.MoveSpeed, 1.25f);
    EXPECT_FALSE(p.ControlsEnabled);
    EXPECT_EQ(p.Actives.ItemHoldCooldown, 12);
    EXPECT_EQ(Run("return P.Damage .. ' ' .. P.MaxFireDelay .. ' ' .. tostring(P.CanFly)"), "5.5 7 true");
    // The variable kept is read after the copy has changed but before it is assigned back, hence
    // 1.0 first and 0.25 after.
    EXPECT_EQ(Run("local c = P.TearColor c.R = 0.25 local kept = P.TearColor.R P.TearColor = c "
                  "return kept .. ' ' .. P.TearColor.R"),
              "1.0 0.25")
        << "the colour is a copy until assigned back";
    // Reading gives an integer while assigning raises an error, which pcall turns into false: the
    // property is read-only.
    EXPECT_EQ(Run("return math.type(P.ControllerIndex) .. tostring((pcall(function() P.ControllerIndex = 2 end)))"),
              "integerfalse");
}

TEST_F(LuaPlayerActionsApiTest, InputReadingsMatchTheJoysticks)
{
    // The readings are compared with each other and not with fixed numbers, so the test does not
    // depend on a particular input.
    EXPECT_EQ(Run("local a, b = P:GetMovementInput(), P:GetMovementJoystick() "
                  "local c, d = P:GetShootingInput(), P:GetShootingJoystick() "
                  "return tostring(a.X == b.X and a.Y == b.Y and c.X == d.X and c.Y == d.Y)"),
              "true");
}

} // namespace
