/*
 * Checks how the HUD turns a player's health into heart slots and draws them. Some tests call
 * FillHeartSlots directly and compare the animation names slot by slot; the others go through
 * Update and Render-side drawing and compare the log with golden files or single lines. Give sets
 * the health fields outright, and the fixture supplies up to three more players for the rows
 * beside the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudTestWorld.h"
#include "level/Level.h"

namespace {

// Red, soul and container amounts count half hearts, so a MaxHearts of 6 is three containers; bone
// and golden hearts count whole ones. The tests fill this by position, so the order of the fields
// has to stay.
struct Hearts
{
    int MaxHearts = 0;
    int Hearts = 0;
    int Soul = 0;
    unsigned BlackMask = 0;
    int Bone = 0;
    unsigned BoneMask = 0;
    int Eternal = 0;
    int Golden = 0;
};

// Writes every field, including the zeros, so nothing of an earlier case is left on the player.
void Give(Entity_Player& player, const Hearts& hearts, int playerType = 0)
{
    PlayerHealth& health = player.Health;
    health.MaxHearts = hearts.MaxHearts;
    health.Hearts = hearts.Hearts;
    health.SoulHearts = hearts.Soul;
    health.BlackHearts = hearts.BlackMask;
    health.BoneHearts = hearts.Bone;
    health.BoneHeartMask = hearts.BoneMask;
    health.EternalHearts = hearts.Eternal;
    health.GoldenHearts = hearts.Golden;
    player.PlayerType = playerType;
}

// The visible slots as "Animation[+overlay][*golden]".
std::vector<std::string> Describe(const HUD::HeartSlot* slots, int count)
{
    std::vector<std::string> shown;
    for (int i = 0; i < count; ++i)
    {
        // Hidden slots leave no gap in the result, so a list shows the order of the hearts but not
        // their slot numbers.
        if (!slots[i].Visible)
            continue;
        std::string text = slots[i].Animation;
        if (slots[i].HasOverlay)
            text += std::string("+") + slots[i].OverlayAnimation;
        if (slots[i].Golden)
            text += "*";
        shown.push_back(text);
    }
    return shown;
}

} // namespace

class HudHeartsTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // There is no world to work with when the base setup stopped early.
        if (SetUpStopped())
            return;
        for (int i = 0; i < 3; ++i)
            m_others[i].Init(1, 0, 0, 2 + i);
    }
    // The fixture's player first, then count - 1 of the others; removed before the world goes.
    void UsePlayers(int count)
    {
        PlayerManager& players = GetGame().GetPlayerManager();
        players.RemoveAllPlayers();
        players.AddPlayer(&Player());
        // There are three others to draw on, so count must not go above 4.
        for (int i = 0; i + 1 < count; ++i)
            players.AddPlayer(&m_others[i]);
    }
    void TearDown() override
    {
        // The world is missing if the setup stopped, and teardown still runs then.
        if (m_world)
            GetGame().GetPlayerManager().RemoveAllPlayers();
        HudTest::TearDown();
    }

    std::string DrawAllHearts()
    {
        // Update fills the slots of each player from the current health; without it the rows drawn
        // would be those of an earlier state.
        Hud().Update(Facts());
        return Record([this] {
            ANM2 sprite;
            sprite.Load("gfx/ui/ui_hearts.anm2", true);
            for (int i = 0; i < GetGame().GetNumPlayers(); ++i)
                Hud().RenderPlayerHearts(Hud().Hearts[i], sprite, HUD::HeartsAnchor(i, 0.0f));
        });
    }

    Entity_Player m_others[3];
};

TEST_F(HudHeartsTest, SlotsFollowEveryHeartKind)
{
    // Red health fills the containers first and what is left goes to the bones: 5 halves over two
    // containers leave a half for the bone heart. Bit 1 of the black mask marks the second soul
    // heart. Golden hearts count back from the last filled heart, so two of them skip the empty
    // container and land on hearts two and three.
    const struct
    {
        const char* name;
        Hearts hearts;
        int playerType;
        std::vector<std::string> expected;
    } cases[] = {
        {"red and soul", {6, 5, 3}, 0, {"RedHeartFull", "RedHeartFull", "RedHeartHalf", "BlueHeartFull", "BlueHeartHalf"}},
        {"black by mask", {0, 0, 4, 0b10}, 0, {"BlueHeartFull", "BlackHeartFull"}},
        {"bone takes the red left", {4, 5, 0, 0, 1, 0b1, 1}, 0,
         {"RedHeartFull", "RedHeartFull", "BoneHeartHalf+WhiteHeartOverlay"}},
        {"eternal on the last red", {4, 3, 2, 0, 0, 0, 1}, 0, {"RedHeartFull", "RedHeartHalf+WhiteHeartOverlay", "BlueHeartFull"}},
        {"golden on the last filled", {8, 6, 0, 0, 0, 0, 0, 2}, 0,
         {"RedHeartFull", "RedHeartFull*", "RedHeartFull*", "EmptyHeart"}},
        {"coin hearts", {6, 3}, 14, {"CoinHeartFull", "CoinHeartHalf", "CoinEmpty"}},
        {"empty bone", {2, 2, 0, 0, 1, 0b1}, 0, {"RedHeartFull", "BoneHeartEmpty"}},
    };
    for (const auto& c : cases)
    {
        Give(Player(), c.hearts, c.playerType);
        HUD::HeartSlot slots[HUD::kHeartSlots];
        HUD::FillHeartSlots(slots, HUD::kHeartSlots, Player());
        EXPECT_EQ(Describe(slots, HUD::kHeartSlots), c.expected) << c.name;
    }
}

TEST_F(HudHeartsTest, MoreHealthThanTwelveSlotsShowsTheFirstTwelve)
{
    // 24 halves make twelve containers and use up the slots, so the three soul hearts are left
    // out.
    Give(Player(), {24, 24, 6});
    HUD::HeartSlot slots[HUD::kHeartSlots];
    HUD::FillHeartSlots(slots, HUD::kHeartSlots, Player());
    const std::vector<std::string> shown = Describe(slots, HUD::kHeartSlots);
    EXPECT_EQ(shown, std::vector<std::string>(12, "RedHeartFull"));
}

TEST_F(HudHeartsTest, HalfAHeartLeftPulsesTenOfEveryFortyFiveFrames)
{
    Give(Player(), {2, 1});
    // The pulse fades as 255 * (9 - f) / 9, rounded down, where f is the frame within the 45:
    // frame 1 gives 226, and frame 50 is f = 5, giving 113.
    const struct
    {
        int frame;
        int flash;
    } cases[] = {{0, 255}, {1, 226}, {9, 0}, {10, 0}, {44, 0}, {45, 255}, {50, 113}};
    for (const auto& c : cases)
    {
        GetGame().SetFrameCount(c.frame);
        Hud().Update(Facts());
        EXPECT_EQ(Hud().Hearts[0].Flash, c.flash) << "frame " << c.frame;
    }
    Give(Player(), {2, 2});
    // Frame 0 is where half a heart would flash at its full 255.
    GetGame().SetFrameCount(0);
    Hud().Update(Facts());
    EXPECT_EQ(Hud().Hearts[0].Flash, 0) << "a whole heart does not pulse";
}

TEST_F(HudHeartsTest, DrawsEveryKindInRowsAsRecorded)
{
    const struct
    {
        const char* name;
        Hearts hearts;
        int playerType;
        int players;
        uint32_t curses;
    } cases[] = {
        // Seven containers and soul hearts: the first player's row wraps after six.
        {"first-player-rows", {14, 11, 5, 0b1, 0, 0, 1, 1}, 8, 1, 0},
        // Four players: the others wrap every three hearts.
        {"four-players", {8, 5, 2}, 0, 4, 0},
        {"unknown-curse", {6, 6}, 10, 1, Level::kCurseUnknown},
        // The ghost type draws no hearts of its own; the second player's are still drawn.
        {"ghost-type", {0, 0, 4}, 10, 2, 0},
    };
    for (const auto& c : cases)
    {
        UsePlayers(c.players);
        Give(Player(), c.hearts, c.playerType);
        // The others get the same health but the default type 0, so a special type applies to the
        // first player only.
        for (int i = 0; i + 1 < c.players; ++i)
            Give(m_others[i], c.hearts);
        // Set in every case, so the curse of one does not reach the next.
        GetGame().GetLevel().SetCurses(c.curses);
        ExpectGolden(std::string("hearts-") + c.name, DrawAllHearts());
    }
}

TEST_F(HudHeartsTest, SplitCharacterDrawsItsOtherHalfFaintInTheSecondRow)
{
    Give(Player(), {4, 4}, 16);
    Give(m_others[0], {0, 0, 3}, 17);
    // The second half is not added as a player of its own; it is drawn because it hangs on the
    // first. The link is cut again right after drawing, as it points into the fixture.
    Player().SubPlayer = &m_others[0];
    const std::string draws = DrawAllHearts();
    Player().SubPlayer = nullptr;
    ExpectGolden("hearts-split-character", draws);
    // The other half's row starts at the same x, 10 pixels below the first.
    EXPECT_NE(draws.find("BlueHeartFull at 68,34 alpha 0.314"), std::string::npos) << draws;
    EXPECT_NE(draws.find("RedHeartFull at 68,24 alpha 1.000"), std::string::npos) << draws;
}
