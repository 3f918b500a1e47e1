#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CapturedLog.h"
#include "Input/InputDeviceBase.h"
#include "Math/Random.h"
#include "PlayerWorld.h"
#include "player/PlayerManager.h"

namespace {

using ZIRK::Math::Vector2;

// A second controller whose actions the test sets.
class StandInPad : public ZIRK::Input::InputDeviceBase
{
public:
    // A device index no real device of the test takes.
    static constexpr int kIndex = 40;
    StandInPad() : InputDeviceBase(kIndex)
    {
        // Every action is known to it, none bound to a button.
        static const ZIRK::Input::ActionDefault kLastAction[] = {
            {ZIRK::Input::kActionCount - 1, ZIRK::Input::kButtonNone}};
        // The list is static, so it stays alive after the constructor returns.
        SetDefaultList(kLastAction, 1);
        Init();
    }
    const char* GetName() const override { return "stand-in pad"; }
    // There is no hardware to read; the values come from SetActionValue in Tap.
    bool Poll() override { return true; }
};

constexpr char kItemsXml[] = R"(<items>
  <passive id="7" name="Plain Stone" />
  <trinket id="3" name="Old Nail" />
</items>)";

constexpr int kJoin = 19;
constexpr int kChoiceRight = 21;
constexpr int kConfirm = 14;

// Hearts are counted in halves, so {2, 2} is one full container. The black heart mask has one bit
// for each whole heart: 0x3 marks two black hearts, which are 4 in SoulHearts.
struct JoinHearts
{
    int32_t MaxHearts = 0;
    int32_t Hearts = 0;
    int32_t SoulHearts = 0;
    uint32_t BlackHearts = 0;
    int32_t BoneHearts = 0;
    uint32_t BoneHeartMask = 0;
};

class CoopJoinTest : public ::testing::Test
{
protected:
    CoopJoinTest()
    {
        m_items.ReadItems("coop-items", kItemsXml, std::strlen(kItemsXml), nullptr);
        Players().SetItemConfig(&m_items);
        Players().Init(0, 0x5eed);
        auto* pad = new StandInPad();
        // The tests reach the pad through its index, so the pointer is not needed once the input
        // manager has the device.
        m_pad = pad->GetIndex();
        ZIRK::Input::g_InputManager.AddDevice(pad);
    }
    PlayerManager& Players() { return m_world.GetFloor().GetPlayerManager(); }
    Entity_Player& Main() { return *Players().GetPlayer(0); }
    // Writes the fields directly after a Clear, so nothing is left from an earlier case and the
    // exact values in the table are what the join sees.
    void SetMain(const JoinHearts& h)
    {
        PlayerHealth& health = Main().Health;
        health.Clear();
        health.MaxHearts = h.MaxHearts;
        health.Hearts = h.Hearts;
        health.SoulHearts = h.SoulHearts;
        health.BlackHearts = h.BlackHearts;
        health.BoneHearts = h.BoneHearts;
        health.BoneHeartMask = h.BoneHeartMask;
    }
    // One press of the action on the pad, then the manager's frame.
    void Tap(int action)
    {
        ZIRK::Input::g_InputManager.SetActionValue(action, m_pad, 1.0f);
        Players().Update();
        // Back to zero once Update has seen the press, so the next Tap counts as a new press and
        // not as a held button.
        ZIRK::Input::g_InputManager.SetActionValue(action, m_pad, 0.0f);
    }

    // The players read the catalogue until the world is gone.
    ItemConfig m_items;
    // Members are destroyed in reverse order, so standing after m_items makes the world go first.
    PlayerWorld m_world;
    int m_pad = -1;
};

// Compares everything but BoneHeartMask, which serves only to set up the starting hearts.
void ExpectHearts(const Entity_Player& player, const JoinHearts& h, const std::string& what)
{
    EXPECT_EQ(player.Health.MaxHearts, h.MaxHearts) << what;
    EXPECT_EQ(player.Health.Hearts, h.Hearts) << what;
    EXPECT_EQ(player.Health.SoulHearts, h.SoulHearts) << what;
    EXPECT_EQ(player.Health.BlackHearts, h.BlackHearts) << what;
    EXPECT_EQ(player.Health.BoneHearts, h.BoneHearts) << what;
}

TEST_F(CoopJoinTest, TheNewcomerTakesAboutAQuarterOfTheMainPlayersHearts)
{
    struct Case
    {
        std::string Name;
        JoinHearts Before;
        JoinHearts Main;
        JoinHearts Joined;
    };
    const Case cases[] = {
        {"containers only: one full container", {12, 12}, {10, 10}, {2, 2}},
        {"an odd red health gives the half first", {12, 11}, {10, 10}, {2, 1}},
        {"the last soul heart of the row", {6, 6, 4, 0, 1, 0x1}, {6, 6, 2, 0, 1}, {0, 0, 2}},
        {"a black heart stays black", {4, 4, 4, 0x3}, {4, 4, 2, 0x1}, {0, 0, 2, 0x1}},
        {"a full bone heart costs three", {4, 4, 0, 0, 1, 0x1}, {4, 4}, {0, 2, 0, 0, 1}},
        {"two whole hearts suffice", {4, 4}, {2, 2}, {2, 2}},
    };
    for (const Case& c : cases)
    {
        SetMain(c.Before);
        // A bone heart holds red health too. The 6 halves are 4 in the containers and 2 in the
        // bone heart, and the newcomer takes the bone heart with its 2, leaving the main player
        // {4, 4}.
        if (c.Name == "a full bone heart costs three")
            Main().Health.Hearts = 6;
        Entity_Player* joined = Players().HandleCoPlayerJoin(5, m_pad);
        ASSERT_NE(joined, nullptr) << c.Name;
        ExpectHearts(Main(), c.Main, c.Name + " (main)");
        ExpectHearts(*joined, c.Joined, c.Name + " (joined)");
        // Removing the newcomer hands hearts back to the main player, which does no harm here
        // because SetMain overwrites them in the next case.
        Players().RemovePlayer(joined);
    }
}

TEST_F(CoopJoinTest, OneHeartIsNotEnoughUnlessTheSeedGivesHealth)
{
    SetMain({2, 2});
    CapturedLog log;
    EXPECT_EQ(Players().HandleCoPlayerJoin(5, m_pad), nullptr);
    EXPECT_EQ(Players().GetNumPlayers(), 1);
    EXPECT_FALSE(log.Contains("Spawn co-player!\n"));
    // Three halves round up to two hearts, just enough to give one away.
    SetMain({4, 3});
    EXPECT_NE(Players().HandleCoPlayerJoin(5, m_pad), nullptr) << "a heart and a half count as two";
}

TEST_F(CoopJoinTest, LeavingGivesTheHeartsBack)
{
    SetMain({6, 6, 0});
    // The newcomer takes one full container, so the main player is left with {4, 4}.
    Entity_Player* joined = Players().HandleCoPlayerJoin(5, m_pad);
    ASSERT_NE(joined, nullptr);
    joined->Health.AddBlackHearts(2);
    joined->Health.AddSoulHearts(1);
    // The main player is hurt in the meantime, so the sum shows real adding: containers 4 + 2 = 6,
    // red health 2 + 2 = 4, and the 2 black and 1 soul halves arrive as 3.
    Main().Health.Hearts = 2;
    Players().RemovePlayer(joined);
    EXPECT_EQ(Players().GetNumPlayers(), 1);
    ExpectHearts(Main(), {6, 4, 3, 0x1}, "containers, red health and the black heart come back");
}

TEST_F(CoopJoinTest, TheNewcomerMirrorsTheMainPlayersItems)
{
    SetMain({6, 6});
    // The items are set before the join, because the newcomer copies what the main player holds at
    // that moment.
    Main().Inventory.CollectibleNum[7] = 2;
    Main().Inventory.Trinkets[0] = 3;
    Entity_Player* joined = Players().HandleCoPlayerJoin(5, m_pad);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->GetCollectibleNum(7), 2);
    EXPECT_EQ(joined->Inventory.Trinkets[0], 3);
    EXPECT_EQ(joined->ControllerIndex, m_pad);
    EXPECT_EQ(joined->Variant, PlayerCoopBaby);
    EXPECT_TRUE(joined->IsInList());
    const Vector2 offset = joined->Position - Main().Position;
    EXPECT_LE(offset.Length(), 180.0f) << "it appears near the main player";
}

TEST_F(CoopJoinTest, APadJoinsThroughTheChoiceOfABaby)
{
    SetMain({6, 6});
    ASSERT_GT(Players().GetBabyChoiceCount(), 0);
    Tap(kJoin);
    EXPECT_EQ(Players().GetPendingJoins(), 1);
    EXPECT_EQ(Players().GetJoinSlot(0).ControllerId, m_pad);
    // Until a choice is made the slot shows 59, a basic baby and not one of the offers; the first
    // step to the right lands on offer 0.
    EXPECT_EQ(Players().GetJoinSlot(0).BabySubType, 59);
    Tap(kChoiceRight);
    EXPECT_EQ(Players().GetJoinSlot(0).ChoiceIndex, 0);
    // Read now, because confirming empties the slot and the skin is compared again on the joined
    // player.
    const int32_t chosen = Players().GetBabyChoice(0);
    EXPECT_EQ(Players().GetJoinSlot(0).BabySubType, chosen);
    Tap(kConfirm);
    ASSERT_EQ(Players().GetNumPlayers(), 2);
    EXPECT_EQ(Players().GetPendingJoins(), 0);
    EXPECT_EQ(Players().GetJoinSlot(0).ControllerId, -1);
    Entity_Player* joined = Players().GetPlayer(1);
    EXPECT_EQ(joined->CoOp.BabySkin, chosen);
    EXPECT_EQ(joined->ControllerIndex, m_pad);

    // The same action that opened the slot also leaves, but it is ignored while the arrival
    // animation plays. The test stops that animation by hand instead of waiting for its end.
    Tap(kJoin);
    EXPECT_EQ(Players().GetNumPlayers(), 2) << "not while it still appears";
    joined->Look.StopExtraAnimation();
    Tap(kJoin);
    EXPECT_EQ(Players().GetNumPlayers(), 1) << "the join action again leaves";
}

TEST_F(CoopJoinTest, AChosenSkinIsSkippedByTheNextChooser)
{
    SetMain({12, 12});
    ASSERT_GE(Players().GetBabyChoiceCount(), 2);
    // Joined under another controller number, so the pad is still free to open a slot of its own.
    Entity_Player* first = Players().HandleCoPlayerJoin(Players().GetBabyChoice(0), 99);
    ASSERT_NE(first, nullptr);
    Tap(kJoin);
    Tap(kChoiceRight);
    EXPECT_EQ(Players().GetJoinSlot(0).ChoiceIndex, 1) << "the first offer is worn already";
}

TEST_F(CoopJoinTest, ABabyThatLeavesTakesItsSkinOffTheOffers)
{
    SetMain({12, 12});
    const int32_t offered = Players().GetBabyChoiceCount();
    // At least two offers, so that the last one is a different skin from the first.
    ASSERT_GE(offered, 2);
    const int32_t skin = Players().GetBabyChoice(0);
    const int32_t last = Players().GetBabyChoice(offered - 1);
    Entity_Player* chosen = Players().HandleCoPlayerJoin(skin, 8);
    // Asking for -1 gives a basic baby, with a SubType of 59 or more.
    Entity_Player* basic = Players().HandleCoPlayerJoin(-1, 9);
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(basic, nullptr);
    EXPECT_GE(basic->SubType, 59);
    Players().RemoveCoPlayer(basic);
    EXPECT_EQ(Players().GetBabyChoiceCount(), offered) << "a basic baby frees no offer";
    Players().RemoveCoPlayer(chosen);
    EXPECT_EQ(Players().GetBabyChoiceCount(), offered - 1);
    // The freed place is filled from the end and the rest do not move: offers A, B, C without A
    // become C, B.
    EXPECT_EQ(Players().GetBabyChoice(0), last) << "the last offer takes its place";
    EXPECT_EQ(Players().GetNumPlayers(), 1);
}

TEST_F(CoopJoinTest, NoMoreThan64Players)
{
    SetMain({24, 24});
    // Starts at 1 because the main player already takes one of the 64 places.
    for (int32_t i = 1; i < 64; ++i)
        ASSERT_NE(Players().SpawnCoPlayer(5), nullptr) << i;
    // Opened after the loop, so it holds only what the refused spawn writes.
    CapturedLog log;
    EXPECT_EQ(Players().SpawnCoPlayer(5), nullptr);
    EXPECT_TRUE(log.Contains("[warn] cannot spawn P2, already exists.\n"));
    EXPECT_EQ(Players().GetNumPlayers(), 64);
}

TEST_F(CoopJoinTest, TheSafeSpotKeepsAwayFromMonsters)
{
    // Fixes whatever the global generator adds to the search, so the result is the same on each
    // run.
    SeedRandom(99);
    const Vector2 quiet = Players().FindCoPlayerSpawnPosition(320, 280);
    EXPECT_NEAR((quiet - Vector2(320, 280)).Length(), 30.0f, 20.0f) << "the first spot in an empty room";
    Entity* monster = m_world.GetFloor().GetRoom().Spawn(10, 0, Vector2(320, 280), Vector2(), nullptr, 0, 1);
    ASSERT_NE(monster, nullptr);
    const Vector2 safe = Players().FindCoPlayerSpawnPosition(320, 280);
    // The first spot was at most 50 away from the same centre. It would fail this check, so the
    // monster must have changed the answer.
    EXPECT_GT((safe - monster->Position).Length(), 60.0f);
}

} // namespace
