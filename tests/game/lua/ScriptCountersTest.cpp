/*
 * Calls script functions with the largest and smallest 32-bit integers and checks that the game
 * clamps or refuses them. Scripts reach the player through the global P, set before each test, and
 * results are read either back through Lua or straight from the PlayWorld. Within a test the world
 * is shared, so the calls build on what earlier ones left.
 */
#include <gtest/gtest.h>

#include <string>

#include "CapturedLog.h"
#include "PlayWorld.h"
#include "ScriptEngine.h"

namespace {

// Counters that scripts add to, driven to the ends of a 32-bit integer: each stays inside its
// range instead of wrapping.
class ScriptCountersTest : public ::testing::Test
{
protected:
    void SetUp() override { Run("P = Vemor.GetPlayer(0)"); }
    std::string Run(const std::string& text) { return m_script.Run(text); }

    PlayWorld m_world;
    ScriptEngine m_script;
};

TEST_F(ScriptCountersTest, ExtremeAmountsSaturateAtTheCountersLimits)
{
    // Calls is run as a statement and must give back no text, since an error would appear there;
    // Read is an expression whose value is compared as text with Expected.
    struct Case
    {
        const char* Calls;
        const char* Read;
        const char* Expected;
    };
    // Rows run in order on one world without a reset. The negative wave donation therefore starts
    // from 1000000 and still has to land on -1000000, and the coins fall from 99 to 0. Adding 5
    // first makes a plain 32-bit sum overflow: 5 + 2147483647 would wrap to a negative number.
    const Case cases[] = {
        {"Game():DonateWave(2147483647) Game():DonateWave(2147483647)", "Game():GetDonationModWave()", "1000000"},
        {"Game():DonateWave(-2147483648)", "Game():GetDonationModWave()", "-1000000"},
        {"Game():DonateAngel(2147483647) Game():DonateAngel(2147483647)", "Game():GetDonationModAngel()", "1000000"},
        {"P:AddJarHearts(-2147483648)", "P:GetJarHearts()", "0"},
        {"P:AddJarHearts(2147483647)", "P:GetJarHearts()", "8"},
        {"P:AddJarFlies(-2147483648)", "P:GetJarFlies()", "0"},
        {"P:AddJarFlies(2147483647)", "P:GetJarFlies()", "20"},
        {"P:AddGoldenHearts(-2147483648)", "P:GetGoldenHearts()", "0"},
        {"P:AddCoins(5) P:AddCoins(2147483647)", "P:GetNumCoins()", "99"},
        {"P:AddKeys(5) P:AddKeys(2147483647)", "P:GetNumKeys()", "99"},
        {"P:AddCoins(-2147483648)", "P:GetNumCoins()", "0"},
        {"P:DonateLuck(2147483647) P:DonateLuck(2147483647)", "P.Luck > 999000", "true"},
        {"P:DonateLuck(-2147483648)", "P.Luck < -999000", "true"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Run(c.Calls), "") << c.Calls;
        EXPECT_EQ(Run(std::string("return tostring(") + c.Read + ")"), c.Expected) << c.Calls;
    }
}

TEST_F(ScriptCountersTest, HeartAmountsPastAnyLimitChangeNothingButTheCount)
{
    Run("P:AddMaxHearts(2147483647) P:AddHearts(2147483647)");
    EXPECT_EQ(Run("return P:GetMaxHearts() .. ' ' .. P:GetHearts()"), "24 24");
    Run("P:AddSoulHearts(2147483647) P:AddBlackHearts(2147483647) P:AddEternalHearts(2147483647)");
    EXPECT_EQ(Run("return P:GetSoulHearts()"), "0") << "the containers fill every slot";
    // Hearts go before their containers, so both removals meet an extreme amount, and both counts
    // must stop at zero instead of going negative.
    Run("P:AddHearts(-2147483648) P:AddMaxHearts(-2147483648)");
    EXPECT_EQ(Run("return P:GetMaxHearts() .. ' ' .. P:GetHearts()"), "0 0");
}

TEST_F(ScriptCountersTest, AControlsCooldownHoldsAtTheLongestWait)
{
    // The second call is the one that could overflow: the plain sum 4294967294 would wrap to -2 in
    // 32 bits, and a negative cooldown would no longer be a long wait.
    Run("P:AddControlsCooldown(2147483647) P:AddControlsCooldown(2147483647)");
    EXPECT_EQ(m_world.Player.ControlsCooldown, 2147483647);
    EXPECT_FALSE(m_world.Player.AreControlsEnabled());
}

TEST_F(ScriptCountersTest, ACardOrPillWithoutAFaceIsRefusedWithAnError)
{
    CapturedLog log;
    // The refusal is a line in the log and not a Lua error, so the calling script carries on and
    // Run gives back an empty text. Zero is refused like the negative ids.
    for (const char* call : {"P:AnimateCard(-2147483648, 'UseCard')", "P:AnimateCard(0, 'UseCard')",
                             "P:AnimatePill(-2147483648, 'UsePill')", "P:AnimatePill(0, 'UsePill')"})
        EXPECT_EQ(Run(call), "") << call;
    EXPECT_TRUE(log.Contains("AnimateCard: -2147483648 is not a card id; nothing is held up\n")) << log.Text();
    EXPECT_TRUE(log.Contains("AnimateCard: 0 is not a card id; nothing is held up\n"));
    EXPECT_TRUE(log.Contains("AnimatePill: -2147483648 is not a pill colour; nothing is held up\n"));
    EXPECT_FALSE(m_world.Player.Look.HeldItemSprite.Loaded) << "nothing was held up";
    // A valid id shows that the refusal is about the id and not the call. It comes after the
    // sprite check, which needs that nothing has been held up yet.
    Run("P:AnimateCard(1, 'UseCard')");
    EXPECT_FALSE(log.Contains("AnimateCard: 1 ")) << "a card with a face is held up";
}

} // namespace
