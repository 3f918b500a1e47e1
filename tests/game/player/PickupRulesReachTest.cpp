/*
 * Checks what collectibles, trinkets, pills and counters ask of the rest of the game the moment
 * they take effect. ReachRecorder stands in for the floor, pool and feedback services and writes
 * each request as a line of text, while pickups dropped into the room are counted in the world
 * itself. A test acts on the player, then compares the log, the spawned pickups or the pocket with
 * what it expects. Where a draw is involved, the test copies the item's generator before the
 * pickup and advances the copy to predict the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InstalledServices.h"
#include "ItemRulesWorld.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorChangeServices.h"
#include "items/PoolServices.h"
#include "items/ItemPool.h"

namespace {

// The entries carry nothing but an id and a name, so the effects asserted below come from rules
// keyed by id and not from attributes in this table.
constexpr const char* kReachItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="12" name="Big Mushroom" />
  <passive id="21" name="Floor Plan" />
  <passive id="54" name="Compass Map" />
  <passive id="72" name="Holy Page" />
  <passive id="75" name="Pill Guide" />
  <passive id="194" name="Card Deck" />
  <passive id="246" name="Blue Chart" />
  <passive id="251" name="Card Sleeve" />
  <passive id="252" name="Pill Case" />
  <passive id="258" name="Glitched Stats" />
  <passive id="260" name="Clean Slate" />
  <passive id="302" name="Tall Mushroom" />
  <passive id="333" name="Every Map" />
  <passive id="340" name="Small Pill" />
  <active id="284" name="Own Reroll" />
  <passive id="425" name="Night Light" />
  <trinket id="1" name="Worn Coin" />
</items>)";

// What the collectibles ask of the floor, the pools and the screen, in order; a card drawn is
// numbered 40 more than the low byte of its seed, so the test can tell which seed drew it.
class ReachRecorder : public FloorChangeServices,
                      public FloorActionServices,
                      public PoolServices,
                      public FeedbackServices
{
public:
    void ApplyBlueMapEffect() override { Calls.push_back("blue map"); }
    void ApplyMapEffect() override { Calls.push_back("map"); }
    // The flag is written into the text, so a full reveal and a plain one cannot pass for each
    // other in the log.
    void ApplyCompassEffect(bool all) override { Calls.push_back(all ? "compass all" : "compass"); }
    void RemoveLevelCurses() override { Calls.push_back("no curses"); }
    void RemoveCurse(uint32_t curse) override { Calls.push_back("lift curse " + std::to_string(curse)); }
    void AddPoolUpgrade(int32_t amount, int32_t pool) override
    {
        Calls.push_back("upgrade " + std::to_string(amount) + " of " + std::to_string(pool));
    }
    void IdentifyPill(int32_t colour) override { Calls.push_back("know " + std::to_string(colour)); }
    // Being const, this cannot write to the log; the draw shows only in its result. A seed ending
    // in 0x34 gives 52 + 40 = 92. Any request other than playing cards alone gives 0, which no
    // valid draw can return, so wrong flags show up as a wrong card.
    int32_t DrawCard(uint32_t seed, bool playing, bool runes, bool onlyRunes) const override
    {
        return playing && !runes && !onlyRunes ? static_cast<int32_t>(seed & 0xff) + 40 : 0;
    }
    void ShowStreakText(const std::string& key) override { Calls.push_back("streak " + key); }
    void ShowHudText(const std::string& text) override { Calls.push_back("hud " + text); }
    // Counted apart from Calls, so that tests comparing the whole log are not upset by counter
    // redraws.
    void RequestHudRefresh() override { ++Refreshes; }
    void StartScreenPulse(int32_t frames, int32_t length, float strength) override
    {
        Calls.push_back("pulse " + std::to_string(frames) + " " + std::to_string(length) + " " +
                        std::to_string(strength));
    }
    void RedrawPocketItems() override { Calls.push_back("pickups"); }

    // Requests in the order they arrived. Tests compare the order too, so a rule that makes the
    // same calls in another sequence fails.
    std::vector<std::string> Calls;
    int32_t Refreshes = 0;

private:
    // These four members follow Calls and Refreshes, so C++ builds them once the log exists and
    // destroys them before it goes.
    InstalledServices<FloorChangeServices> m_floor{*this, FloorChanges()};
    InstalledServices<FloorActionServices> m_floorActions{*this, FloorActions()};
    InstalledServices<PoolServices> m_pools{*this, Pools()};
    InstalledServices<FeedbackServices> m_feedback{*this, Feedback()};
};

class PickupRulesReachTest : public ::testing::Test
{
protected:
    RulesPlayer& Player() { return m_world.Player(); }

    // The world is declared before the recorder, so whatever it asks for while being built is not
    // logged, and the recorder is destroyed while the world still exists.
    ItemRulesWorld m_world{kReachItems};
    ReachRecorder m_recorder;
};

TEST_F(PickupRulesReachTest, TheMapAndCurseItemsChangeTheFloorAsTheyAreTaken)
{
    struct Case
    {
        int32_t Id;
        std::vector<std::string> Calls;
    int32_t Refreshes = 0;
    };
    // Item 333 combines the effects of 54, 21 and 246, and its three calls must come in exactly
    // that order.
    const Case cases[] = {
        {21, {"compass all"}},
        {54, {"map"}},
        {333, {"map", "compass all", "blue map"}},
        {246, {"blue map"}},
        {260, {"no curses"}},
        {425, {"lift curse 1"}},
        {72, {"upgrade 5 of 26"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Id);
        // One player collects all the items in turn, so the log is emptied to leave only the calls
        // of the current one.
        m_recorder.Calls.clear();
        Player().AddCollectible(c.Id);
        EXPECT_EQ(m_recorder.Calls, c.Calls);
    }
}

TEST_F(PickupRulesReachTest, ThePillGuideNamesEveryColourAndDropsAPill)
{
    Player().AddCollectible(75);
    std::vector<std::string> known;
    // The expected list is built in rising order from 1 to 13, so a skipped, repeated or reordered
    // colour fails the comparison.
    for (int32_t colour = 1; colour <= 13; ++colour)
        known.push_back("know " + std::to_string(colour));
    EXPECT_EQ(m_recorder.Calls, known);
    EXPECT_EQ(m_world.Count(EntPickup, 70), 1u);
}

TEST_F(PickupRulesReachTest, TheCardDeckDropsAPlayingCardDrawnFromItsGenerator)
{
    // A copy taken before the pickup: advancing it yields the seed the pickup will use, without
    // disturbing the player's own generator.
    RNG expected = Player().GetCollectibleRNG(194);
    Player().AddCollectible(194);
    EntityList::EL cards = m_world.List().QueryType(EntPickup, 300, -1, false, false);
    // Stops the test here if the card is missing, since the next line reads the first result.
    ASSERT_EQ(cards.Count, 1u);
    EXPECT_EQ(cards.Get(0)->SubType, static_cast<int32_t>(expected.Next() & 0xff) + 40);
}

TEST_F(PickupRulesReachTest, TheSleeveTurnsPocketPillsIntoCardsAndTheCaseCardsIntoPills)
{
    PlayerPocket& pocket = Player().Pocket;
    // Each slot holds an id and whether it is a card: pill 3 and card 5, one to be converted and
    // one to be left alone.
    pocket.PocketItems[0] = {3, false};
    pocket.PocketItems[1] = {5, true};
    RNG sleeve = Player().GetCollectibleRNG(251);
    sleeve.Next();  // the seed of the card it drops first
    Player().AddCollectible(251);
    EXPECT_TRUE(pocket.PocketItems[0].IsCard);
    // The second draw belongs to the converted slot, because the dropped card used up the first.
    // Taking the draws in the other order would put a different card here.
    EXPECT_EQ(pocket.PocketItems[0].Id, static_cast<int32_t>(sleeve.Next() & 0xff) + 40);
    EXPECT_EQ(pocket.PocketItems[1].Id, 5) << "a card stays as it is";

    // The slots are refilled the other way round, card 7 and pill 2, so the case is tested without
    // depending on what the sleeve left behind.
    pocket.PocketItems[0] = {7, true};
    pocket.PocketItems[1] = {2, false};
    RNG pillCase = Player().GetCollectibleRNG(252);
    pillCase.Next();  // the seed of the pill it drops first
    Player().AddCollectible(252);
    EXPECT_FALSE(pocket.PocketItems[0].IsCard);
    EXPECT_EQ(pocket.PocketItems[0].Id, ItemPool::GetPill(pillCase.Next()));
    EXPECT_FALSE(pocket.PocketItems[1].IsCard);
    EXPECT_EQ(pocket.PocketItems[1].Id, 2) << "a pill stays as it is";
}

TEST_F(PickupRulesReachTest, TheSmallPillShrinksThePlayerAndPocketsAPillOfItsDraw)
{
    // The pocketed pill comes from the first draw, so unlike the sleeve and the case no draw is
    // skipped.
    RNG expected = Player().GetCollectibleRNG(340);
    Player().AddCollectible(340);
    const Entity_Player::PocketItem pocket = Player().Pocket.GetPocketItem(0);
    EXPECT_FALSE(pocket.IsCard);
    EXPECT_EQ(pocket.Id, ItemPool::GetPill(expected.Next()));

    std::unique_ptr<RulesPlayer> baby = m_world.MakePlayer(PlayerCoopBaby, 0);
    baby->AddCollectible(340);
    EXPECT_EQ(baby->Pocket.GetPocketItem(0).Id, 0) << "a co-op baby gets no pill";
}

// The glitched stats reroll what the player holds (which clears the stat steps), then nudge
// every step by -1, 0 or +1 twice: once in the reroll, once from the item's own draw. A co-op
// baby rerolls nothing and keeps its steps within one of where they were.
TEST_F(PickupRulesReachTest, TheGlitchedStatsRerollTheHeldItemsAndNudgeEveryStatStep)
{
    for (const bool baby : {false, true})
    {
        SCOPED_TRACE(baby ? "a co-op baby" : "the main player");
        // Owns the baby for the length of one pass; on the main player's pass it stays null and
        // the fixture's player is used.
        std::unique_ptr<RulesPlayer> owned = baby ? m_world.MakePlayer(PlayerCoopBaby, 0) : nullptr;
        RulesPlayer& player = baby ? *owned : Player();
        // Starting at 5 keeps the two outcomes apart: cleared steps nudged twice end between -2
        // and 2, while untouched steps nudged once end between 4 and 6.
        std::fill(std::begin(player.Stats.StatSteps), std::end(player.Stats.StatSteps), 5);
        // Reseeded on each pass so that the random nudges repeat from run to run.
        SeedRandom(3);
        player.AddCollectible(258);
        for (const int32_t step : player.Stats.StatSteps)
        {
            if (baby)
                EXPECT_TRUE(step >= 4 && step <= 6) << step;
            else
                EXPECT_TRUE(step >= -2 && step <= 2) << step << ": the reroll cleared the steps first";
        }
    }
}

TEST_F(PickupRulesReachTest, TheThirdGrowingItemAnnouncesItsFormOnTheStreakBanner)
{
    Player().AddCollectible(12);
    Player().AddCollectible(302);
    // Two growing items are not enough, and neither pickup may ask anything else of the recorded
    // services.
    EXPECT_TRUE(m_recorder.Calls.empty());
    // A second copy of 12 makes the third pickup, so repeats count towards this form: 12, 302, 12.
    Player().AddCollectible(12);
    EXPECT_EQ(m_recorder.Calls, std::vector<std::string>{"streak Transform_Form13"});
    Player().AddCollectible(302);
    EXPECT_EQ(m_recorder.Calls.size(), 1u) << "announced once";
}

TEST_F(PickupRulesReachTest, EveryPillPulsesTheScreenForThirtyFramesFirst)
{
    Player().Pocket.UsePill(Player(), 10, 4, 0);
    ASSERT_FALSE(m_recorder.Calls.empty());
    // Only the first entry is compared, which leaves the effect free to log more after it.
    // std::to_string prints a float with six decimals, hence 1.000000.
    EXPECT_EQ(m_recorder.Calls.front(), "pulse 30 30 1.000000");
}

TEST_F(PickupRulesReachTest, EveryCounterChangeAsksTheHudToRedrawItsCounters)
{
    RulesPlayer& player = Player();
    player.AddCoins(1);
    player.AddBombs(1);
    player.AddKeys(2);
    player.AddGoldenKey();
    player.RemoveGoldenKey();
    player.AddGoldenBomb();
    player.RemoveGoldenBomb();
    player.AddJarHearts(1);
    player.AddJarFlies(1);
    // Nine calls above, nine refreshes: giving and taking a golden key or bomb count separately.
    EXPECT_EQ(m_recorder.Refreshes, 9);
    EXPECT_TRUE(player.TryUseKey());
    EXPECT_EQ(m_recorder.Refreshes, 10);
    // Adding the negative of the current count empties the keys. That is a counter change too, so
    // the baseline is read only afterwards.
    player.AddKeys(-player.GetNumKeys());
    const int32_t before = m_recorder.Refreshes;
    EXPECT_FALSE(player.TryUseKey());
    EXPECT_EQ(m_recorder.Refreshes, before) << "no key spent, nothing to redraw";
    player.Inventory.AddTrinket(1);
    ASSERT_FALSE(m_recorder.Calls.empty());
    // Gaining a trinket has to finish by asking for the pocket items to be redrawn.
    EXPECT_EQ(m_recorder.Calls.back(), "pickups");
}

} // namespace
