/*
 * Checks what a player's items, trinkets and hearts do when the player is hit: which hits are
 * turned away, and which effects, pickups, sounds, book pages and rumbles follow a hit that lands.
 * The tests share one shape: the fixture resets the player, a case sets up items and luck, a hit
 * goes through TakeDamage, and the state left behind is compared with a table or literal. Chance
 * is pinned by seeding an item's own generator, or covered by running many seeds. Resetting the
 * player does not empty the room, so spawned things are counted as a difference from before the
 * hit or removed by the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "ItemRulesWorld.h"
#include "Input/InputDeviceBase.h"
#include "Input/Manager.h"
#include "Math/Random.h"
#include "core/ids/PickupIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityFlag.h"
#include "level/Level.h"
#include "entity/EntityConfig.h"
#include "pickups/Entity_Effect.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// The cooldowns tell apart whose duration was used. Item 58 has 30 of its own, while 162 and 327
// lend that same effect with 90 and 120, so a test reading 90 or 120 knows the lender's value won.
// Item 65 is listed because item 371 answers a hit with the effect of 65.
constexpr const char* kPlayerHitAnswersItems = R"(<items version="1" gfxroot="gfx/items/">
  <active id="35" name="Loud Book" maxcharges="1" />
  <active id="93" name="Blink Book" maxcharges="1" cooldown="60" />
  <active id="479" name="Trinket Glue" maxcharges="2" />
  <passive id="58" name="Blink" cooldown="30" />
  <passive id="65" name="Quick Feet" />
  <passive id="100" name="Last Shield" />
  <passive id="108" name="Half Hits" />
  <passive id="117" name="Hit Costume" />
  <passive id="122" name="Low Anger" />
  <passive id="142" name="Soul Wrap" />
  <passive id="157" name="Hit Rage" />
  <passive id="162" name="Blink Chance" cooldown="90" />
  <passive id="214" name="Pain Speed" />
  <passive id="223" name="Fire And Blast Proof" />
  <passive id="227" name="Coin Purse Hits" />
  <passive id="256" name="Fire Proof" />
  <passive id="262" name="Last Hearts Book" />
  <passive id="274" name="Hit Effect" />
  <passive id="316" name="Charge Throw" />
  <passive id="327" name="Last Blink" cooldown="120" />
  <passive id="371" name="Hit Speed" />
  <passive id="391" name="Hit Charm" />
  <passive id="433" name="Hit Fear" />
  <passive id="375" name="Guarding Halo" />
  <passive id="407" name="Purity" />
  <passive id="408" name="Void Ring" />
  <passive id="449" name="Return Tears" />
  <passive id="457" name="Flash Dodge" />
  <passive id="474" name="Gift Of Hits" />
  <passive id="513" name="Hit Poop" />
  <passive id="525" name="Hit Friends" />
  <passive id="538" name="Trinket Eater" />
  <passive id="549" name="Bone Body" />
  <trinket id="1" name="Coin Charm" />
  <trinket id="8" name="Blink Charm" />
  <trinket id="20" name="Worn Heart" />
  <trinket id="33" name="Last Shield Charm" />
  <trinket id="40" name="Hit Charm" />
  <trinket id="97" name="Gift Charm" />
  <trinket id="108" name="Blast Charm" />
  <trinket id="121" name="Floor Shield Charm" />
  <trinket id="128" name="Bone Charm" />
</items>)";

// Damage flags are single bits handed to TakeDamage, here 2 and 4, so they could be combined with
// a bitwise or.
constexpr uint32_t kFire = 1u << 1;
constexpr uint32_t kExplosion = 1u << 2;

// A seed of the generator on which the next draw of RandomInt(n) is 0, or is not.
uint32_t SeedDrawing(const RNG& rng, uint32_t n, bool zero)
{
    // The search has no upper bound, so the wanted outcome must be possible for n; asking for an
    // impossible one would loop forever.
    for (uint32_t seed = 1;; ++seed)
    {
        // Draws from a copy, so the generator passed in keeps its state and the caller seeds it
        // afterwards. The second SetSeed argument must be the same 35 the callers use, or the draw
        // found here would not be the draw they get.
        RNG copy = rng;
        copy.SetSeed(seed, 35);
        if ((copy.RandomInt(n) == 0) == zero)
            return seed;
    }
}

// The variant and subtype pairs that Snapshot counts before a hit. A test that asks Added about
// another pair must add it here first.
const std::pair<int32_t, int32_t> kWatchedPickups[] = {{PickupCoin, -1}, {PickupHeart, HeartBlended}};

// GoogleTest builds a new fixture for each test, so the world starts fresh per test but is shared
// by all the cases a test loops over.
class PlayerHitAnswersTest : public ::testing::Test
{
public:
    RulesPlayer& Player() { return m_world.Player(); }

    // A new first player on six full red hearts, the book and the room transition at rest.
    void Restart(int32_t red = 6)
    {
        // Cases rely on Init to drop the items, trinkets, effects and counters of the case before,
        // since nothing else here does. Anything a test sets on the player must therefore come
        // after Restart.
        Player().Init(EntPlayer, PlayerMain, 0, ItemRulesWorld::kSeed);
        // Hearts are counted in halves and set by hand, so the amounts do not depend on what Init
        // gives. A red value below 6 leaves the rest of the containers empty.
        Player().Health.Clear();
        Player().Health.MaxHearts = 6;
        Player().Health.Hearts = red;
        // The value -1 stands for no page shown, and the tests compare with it to prove that no
        // book was read.
        m_world.GetFloor().GiantBookPage = -1;
        // The floor shield charm sets this flag on the level, which outlives the player's reset,
        // so it has to be cleared separately.
        m_world.GetFloor().GetLevel().SetStateFlag(15, false);
        m_host.ChallengeNumber = 0;
        // Sounds pile up in the host across cases; without this a later count would include
        // earlier hits.
        m_host.Sounds.clear();
    }
    // Writes the count straight into the inventory, so a second call for the same id still leaves
    // one, and the id must lie within the array.
    void Give(int32_t id) { Player().Inventory.CollectibleNum[static_cast<size_t>(id)] = 1; }
    // Uses the first slot only, so a second call replaces the trinket instead of adding one.
    void GiveTrinket(int32_t id) { Player().Inventory.Trinkets[0] = id; }
    // Seeds the item's generator so that its next one-in-n draw succeeds, or fails.
    void SeedCollectible(int32_t id, uint32_t n, bool fires)
    {
        // A reference to the player's own generator, so the seed takes hold in the code under
        // test. The outcome is forced only for the first draw after this, and only if that draw
        // uses the same n. For example, n of 4 with fires true makes the next RandomInt(4) return
        // 0. The item need not be held, as the cases with 543 show.
        RNG& rng = Player().GetCollectibleRNG(id);
        rng.SetSeed(SeedDrawing(rng, n, fires), 35);
    }
    void SeedTrinket(int32_t id, uint32_t n, bool fires)
    {
        RNG& rng = Player().GetTrinketRNG(id);
        rng.SetSeed(SeedDrawing(rng, n, fires), 35);
    }
    bool Hit(float amount = 1.0f, uint32_t flags = 0, int32_t sourceType = 0)
    {
        // The source is a bare reference with a type and a velocity but no entity set, which is
        // enough for answers that look at what kind of thing did the hitting.
        EntityRef source;
        source.Type = sourceType;
        source.Velocity = Vector2(3.0f, 0.0f);
        // Returns whether the hit was taken. The cooldown left behind is not the 30 passed here:
        // the guard cases below expect 60 after a taken hit.
        return Player().TakeDamage(amount, flags, source, 30);
    }
    int32_t Book() { return m_world.GetFloor().GiantBookPage; }
    // Counts everything lying in the room, including drops of earlier cases, so a single reading
    // means little without one from before the hit.
    size_t Pickups(int32_t variant, int32_t subtype = -1) { return m_world.Count(EntPickup, variant, subtype); }
    // The pickups of a kind spawned since the last snapshot.
    void Snapshot()
    {
        // Must run after the setup and before the hit, so that the difference holds just what the
        // hit spawned.
        m_snapshot.clear();
        for (const auto& kind : kWatchedPickups)
            m_snapshot[kind] = Pickups(kind.first, kind.second);
    }
    // A pair missing from the snapshot reads as 0 through the map's operator, which would make the
    // result the full count. The subtraction is unsigned, so losing pickups would show as a huge
    // number and fail the comparison.
    size_t Added(int32_t variant, int32_t subtype) { return Pickups(variant, subtype) - m_snapshot[{variant, subtype}]; }

    // Declared ahead of the host, so it is built first and destroyed last.
    ItemRulesWorld m_world{kPlayerHitAnswersItems};
    // Records the sounds played and supplies the challenge number that Restart sets to zero.
    ItemRulesRunHost m_host;
    std::map<std::pair<int32_t, int32_t>, size_t> m_snapshot;
};

// Holds several answering items at once and reads the effects back in the order they were added.
TEST_F(PlayerHitAnswersTest, TheEffectsOfTheAnswersComeInTheTablesOrder)
{
    Restart();
    GiveTrinket(40);
    Player().Stats.Luck = 10.0f;
    // The expected list follows neither this order nor the order of the ids, so it can only come
    // from the sequence in which the answers run. Item 371 shows up there as effect 65.
    for (int32_t id : {371, 157, 214, 274, 117})
        Give(id);
    ASSERT_TRUE(Hit());
    std::vector<std::pair<int32_t, int32_t>> effects;
    for (size_t i = 0; i < Player().GetEffects().GetEffectCount(); ++i)
        effects.emplace_back(Player().GetEffects().GetEffect(i).Kind, Player().GetEffects().GetEffect(i).ID);
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {ItemConfig::ITEM_TRINKET, 40}, {ItemConfig::ITEM_PASSIVE, 117}, {ItemConfig::ITEM_PASSIVE, 274},
        {ItemConfig::ITEM_PASSIVE, 214}, {ItemConfig::ITEM_PASSIVE, 157}, {ItemConfig::ITEM_PASSIVE, 65}};
    // Comparing whole lists also fails on a missing, extra or doubled effect, not just on a wrong
    // order.
    EXPECT_EQ(effects, expected);
}

TEST_F(PlayerHitAnswersTest, GuardsAndDodgesTurnHitsAway)
{
    // Taken is the result of TakeDamage, Cooldown the damage cooldown left afterwards, and
    // TearsBack the number of tears the hit added to the room.
    struct Case
    {
        const char* Name;
        std::function<void(PlayerHitAnswersTest&)> Setup;
        uint32_t Flags;
        int32_t SourceType;
        bool Taken;
        int32_t Cooldown;
        size_t TearsBack;
    };
    // Builds a setup that hands over one item. The id is captured by value because the returned
    // lambda is called after this one has returned.
    const auto give = [](int32_t id) { return [id](PlayerHitAnswersTest& t) { t.Give(id); }; };
    const Case cases[] = {
        {"the halo guards a blast", give(375), kExplosion, 0, false, 0, 0},
        {"the halo lets a plain hit through", give(375), 0, 0, true, 60, 0},
        {"the fire proof item stops fire", give(256), kFire, 0, false, 0, 0},
        {"the fire proof item lets a blast through", give(256), kExplosion, 0, true, 60, 0},
        {"returned tears on their draw",
         [](PlayerHitAnswersTest& t) {
             t.Give(449);
             t.SeedCollectible(449, 4, true);
         },
         0, EntProjectile, false, 0, 1},
        {"returned tears off their draw",
         [](PlayerHitAnswersTest& t) {
             t.Give(449);
             t.SeedCollectible(449, 4, false);
         },
         0, EntProjectile, true, 60, 0},
        {"returned tears only answer shots",
         [](PlayerHitAnswersTest& t) {
             // The draw is seeded to succeed, yet the source is not a projectile, so the hit
             // lands. This proves that the source type decides before luck can.
             t.Give(449);
             t.SeedCollectible(449, 4, true);
         },
         0, 10, true, 60, 0},
        {"the flash dodges on its draw",
         [](PlayerHitAnswersTest& t) {
             t.Give(457);
             t.SeedCollectible(457, 5, true);
         },
         0, 0, false, 0, 0},
        {"the flash misses off its draw",
         [](PlayerHitAnswersTest& t) {
             t.Give(457);
             t.SeedCollectible(457, 5, false);
         },
         0, 0, true, 60, 0},
        {"the dodging countdown slips a hit on its draw",
         [](PlayerHitAnswersTest& t) {
             // The item itself is not given: a running countdown is what allows the dodge, and the
             // draw comes from the generator of 543. A dodge of this kind leaves a cooldown of 8,
             // where the other guards leave 0.
             t.Player().Stats.ItemTimerD = 1;
             t.SeedCollectible(543, 2, true);
         },
         0, 0, false, 8, 0},
        {"no dodge once the countdown is out",
         [](PlayerHitAnswersTest& t) {
             // Same winning seed with the countdown at 0, so the only difference from the case
             // above is the countdown.
             t.Player().Stats.ItemTimerD = 0;
             t.SeedCollectible(543, 2, true);
         },
         0, 0, true, 60, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Restart();
        c.Setup(*this);
        // Tears sent back in earlier cases may still be in the room, hence a count from before the
        // hit.
        const size_t tears = m_world.Count(EntTear, -1);
        EXPECT_EQ(Hit(1.0f, c.Flags, c.SourceType), c.Taken);
        // A hit of 1 costs one half heart, 6 to 5; a hit turned away must cost nothing.
        EXPECT_EQ(Player().Health.Hearts, c.Taken ? 5 : 6);
        EXPECT_EQ(Player().GetDamageCooldown(), c.Cooldown);
        EXPECT_EQ(m_world.Count(EntTear, -1) - tears, c.TearsBack);
    }
}

TEST_F(PlayerHitAnswersTest, TheBlastCharmBreaksIntoDropsOnItsDraw)
{
    for (bool fires : {true, false})
    {
        SCOPED_TRACE(fires ? "on its draw" : "off its draw");
        Restart();
        GiveTrinket(108);
        // The charm fires on a draw below 33 of 100.
        RNG& rng = Player().GetTrinketRNG(108);
        // SeedDrawing only tells zero from non-zero, which does not fit a threshold, so the search
        // is written out here. A draw of 0 to 32 counts as firing and 33 to 99 as not firing.
        for (uint32_t seed = 1;; ++seed)
        {
            RNG copy;
            copy.SetSeed(seed, 35);
            if ((copy.RandomInt(100) < 33) == fires)
            {
                rng.SetSeed(seed, 35);
                break;
            }
        }
        const size_t keys = Pickups(PickupKey);
        const size_t hearts = Pickups(PickupHeart);
        // Unlike the halo, this charm does not stop the blast: the hit is taken whether or not it
        // breaks.
        EXPECT_TRUE(Hit(1.0f, kExplosion)) << "the hit goes on";
        EXPECT_EQ(Pickups(PickupKey) - keys, fires ? 1u : 0u);
        EXPECT_EQ(Pickups(PickupHeart) - hearts, fires ? 1u : 0u);
        // Breaking uses the trinket up, so it must be gone exactly when the key and the heart
        // appeared.
        EXPECT_EQ(Player().Inventory.HasTrinket(108), !fires);
    }
}

TEST_F(PlayerHitAnswersTest, TheItemsAnswerATakenHit)
{
    // Setup runs on a freshly reset player before the hit, Check after it. Amount comes last with
    // a default, so a case names it only when the hit is not one half heart.
    struct Case
    {
        const char* Name;
        std::function<void(PlayerHitAnswersTest&)> Setup;
        std::function<void(PlayerHitAnswersTest&)> Check;
        float Amount = 1.0f;
    };
    const Case cases[] = {
        {"the friends item adds a familiar", [](PlayerHitAnswersTest& t) { t.Give(525); },
         [](PlayerHitAnswersTest& t) { EXPECT_EQ(t.Player().BonusFamiliars, 1); }},
        {"the friends item stops at three",
         [](PlayerHitAnswersTest& t) {
             // Starts at the limit, so an answer without a cap would show up as four.
             t.Give(525);
             t.Player().BonusFamiliars = 3;
         },
         [](PlayerHitAnswersTest& t) { EXPECT_EQ(t.Player().BonusFamiliars, 3); }},
        {"the blink chance lends the blink for its own duration",
         [](PlayerHitAnswersTest& t) {
             t.Give(162);
             // No generator is seeded in this case; the high luck is what it relies on for the
             // blink to come.
             t.Player().Stats.Luck = 30.0f;
         },
         [](PlayerHitAnswersTest& t) {
             const TemporaryEffect* blink = t.Player().GetEffects().GetCollectibleEffect(58);
             ASSERT_NE(blink, nullptr);
             // 90 is the cooldown of item 162; the lent item 58 would have given 30.
             EXPECT_EQ(blink->Cooldown, 90);
         }},
        {"the hit book reads at four halves left of a two-half hit",
         [](PlayerHitAnswersTest& t) {
             // This case and the next pin the edge for a hit of 2: from 4 halves the book opens at
             // page 31, from 5 it stays shut.
             t.Give(262);
             t.Player().Health.Hearts = 4;
         },
         [](PlayerHitAnswersTest& t) { EXPECT_EQ(t.Book(), 31); }, 2.0f},
        {"the hit book is silent at five halves",
         [](PlayerHitAnswersTest& t) {
             t.Give(262);
             t.Player().Health.Hearts = 5;
         },
         [](PlayerHitAnswersTest& t) { EXPECT_EQ(t.Book(), -1); }, 2.0f},
        {"the purity effect breaks and draws a new statistic",
         [](PlayerHitAnswersTest& t) {
             // Holding the item is not enough: the effect must be active too, and the hit takes it
             // away.
             t.Give(407);
             t.Player().GetEffects().AddCollectibleEffect(407);
             // A marker outside the range 0 to 3, so finding a value within that range afterwards
             // proves that a new one was drawn.
             t.Player().Stats.ItemStateWords[0] = 9;
         },
         [](PlayerHitAnswersTest& t) {
             EXPECT_FALSE(t.Player().GetEffects().HasCollectibleEffect(407));
             EXPECT_GE(t.Player().Stats.ItemStateWords[0], 0);
             EXPECT_LE(t.Player().Stats.ItemStateWords[0], 3);
         }},
        {"purity without its effect keeps its statistic",
         [](PlayerHitAnswersTest& t) {
             t.Give(407);
             t.Player().Stats.ItemStateWords[0] = 9;
         },
         [](PlayerHitAnswersTest& t) { EXPECT_EQ(t.Player().Stats.ItemStateWords[0], 9); }},
        {"the gift charm gives its item on the last counted hit",
         [](PlayerHitAnswersTest& t) {
             t.GiveTrinket(97);
             // The counter runs down by one a hit. From 1 it reaches zero, which gives item 474
             // and starts a new count of 12 to 20 while the trinket stays.
             t.Player().Trinket97Hits = 1;
         },
         [](PlayerHitAnswersTest& t) {
             EXPECT_EQ(t.Player().GetCollectibleNum(474), 1);
             EXPECT_GE(t.Player().Trinket97Hits, 12);
             EXPECT_LE(t.Player().Trinket97Hits, 20);
             EXPECT_TRUE(t.Player().Inventory.HasTrinket(97));
         }},
        {"the gift charm goes with the second item",
         [](PlayerHitAnswersTest& t) {
             t.GiveTrinket(97);
             // One copy is already held, so the gift makes two, and that is what uses the trinket
             // up.
             t.Give(474);
             t.Player().Trinket97Hits = 1;
         },
         [](PlayerHitAnswersTest& t) {
             EXPECT_EQ(t.Player().GetCollectibleNum(474), 2);
             EXPECT_FALSE(t.Player().Inventory.HasTrinket(97));
         }},
        {"the gift charm counts down before that",
         [](PlayerHitAnswersTest& t) {
             t.GiveTrinket(97);
             // From 2 the hit only leaves 1, with no gift.
             t.Player().Trinket97Hits = 2;
         },
         [](PlayerHitAnswersTest& t) {
             EXPECT_EQ(t.Player().Trinket97Hits, 1);
             EXPECT_EQ(t.Player().GetCollectibleNum(474), 0);
         }},
        {"the coin charm throws one coin", [](PlayerHitAnswersTest& t) { t.GiveTrinket(1); },
         [](PlayerHitAnswersTest& t) { EXPECT_EQ(t.Added(PickupCoin, -1), 1u); }},
        {"the blink charm blinks and the player does not flinch",
         [](PlayerHitAnswersTest& t) {
             t.GiveTrinket(8);
             // One draw decides two things: the effect of 93 is added and the flinch animation is
             // left out. The next case loses the same draw and expects the opposite of both.
             t.SeedTrinket(8, 20, true);
         },
         [](PlayerHitAnswersTest& t) {
             EXPECT_TRUE(t.Player().GetEffects().HasCollectibleEffect(93));
             EXPECT_FALSE(t.Player().Look.ExtraAnimOnBody);
         }},
        {"off its draw the player flinches",
         [](PlayerHitAnswersTest& t) {
             t.GiveTrinket(8);
             t.SeedTrinket(8, 20, false);
         },
         [](PlayerHitAnswersTest& t) {
             EXPECT_FALSE(t.Player().GetEffects().HasCollectibleEffect(93));
             EXPECT_TRUE(t.Player().Look.ExtraAnimOnBody);
         }},
        {"the poop item sounds on its draw",
         [](PlayerHitAnswersTest& t) {
             t.Give(513);
             // The sound is looked for by its id, 37, among all those the hit made, since other
             // sounds may be played as well.
             t.SeedCollectible(513, 20, true);
         },
         [](PlayerHitAnswersTest& t) { EXPECT_EQ(std::count(t.m_host.Sounds.begin(), t.m_host.Sounds.end(), 37), 1); }},
        {"and is silent off it",
         [](PlayerHitAnswersTest& t) {
             t.Give(513);
             t.SeedCollectible(513, 20, false);
         },
         [](PlayerHitAnswersTest& t) { EXPECT_EQ(std::count(t.m_host.Sounds.begin(), t.m_host.Sounds.end(), 37), 0); }},
        {"the bone charm grows a bone heart on its draw",
         [](PlayerHitAnswersTest& t) {
             t.GiveTrinket(128);
             t.SeedTrinket(128, 50, true);
         },
         [](PlayerHitAnswersTest& t) { EXPECT_EQ(t.Player().Health.BoneHearts, 1); }},
        {"and not off it",
         [](PlayerHitAnswersTest& t) {
             t.GiveTrinket(128);
             t.SeedTrinket(128, 50, false);
         },
         [](PlayerHitAnswersTest& t) { EXPECT_EQ(t.Player().Health.BoneHearts, 0); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Restart();
        c.Setup(*this);
        Snapshot();
        // Ends any animation still running, so the flinch flag read by a check can only come from
        // this hit.
        Player().Look.StopExtraAnimation();
        // A failed assertion here leaves the whole test and skips the remaining cases, whereas one
        // inside a check only leaves that lambda.
        ASSERT_TRUE(Hit(c.Amount));
        c.Check(*this);
    }
}

// The sources differ only in type: 50 and 406 steal, 10 does not. Purses of ten, one and no coins
// cover the edges.
TEST_F(PlayerHitAnswersTest, ThievesKnockCoinsOut)
{
    struct Case
    {
        const char* Name;
        int32_t Coins;
        int32_t SourceType;
        bool Steals;
    };
    const Case cases[] = {
        {"a thief", 10, 50, true},
        {"another thief", 10, 406, true},
        {"a plain monster", 10, 10, false},
        {"a thief and one coin", 1, 50, true},
        {"a thief and no coin", 0, 50, false},
    };
    // Gathers the numbers of coins thrown over all seeds, since a single hit shows just one of
    // them.
    std::set<int32_t> thrown;
    for (uint32_t seed = 1; seed <= 12; ++seed)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            Restart();
            // Seeded after Restart, so draws made while resetting the player cannot shift the ones
            // the hit makes.
            SeedRandom(seed);
            Player().AddCoins(c.Coins);
            const size_t pickups = Pickups(PickupCoin, CoinDouble);
            ASSERT_TRUE(Hit(1.0f, 0, c.SourceType));
            const int32_t flying = static_cast<int32_t>(Pickups(PickupCoin, CoinDouble) - pickups);
            // Coins in the purse and in the air are added up, because only one may vanish. With 10
            // coins and 3 flying, 6 must remain, and 6 + 3 = 9. With a single coin that one is
            // lost and nothing flies.
            EXPECT_EQ(Player().GetNumCoins() + flying, c.Steals ? c.Coins - 1 : c.Coins) << "one coin is lost";
            if (!c.Steals || c.Coins == 1)
                EXPECT_EQ(flying, 0);
            else
                thrown.insert(flying);
        }
    // The set must match exactly: a throw of 0 or 4 fails, and so does a number that never came up
    // in the 24 throws from a full purse.
    EXPECT_EQ(thrown, (std::set<int32_t>{1, 2, 3})) << "one to three coins fly out";
}

TEST_F(PlayerHitAnswersTest, TheCoinPurseThrowsOneOrTwoDoubleCoinsAndOneFewerForTheUnlucky)
{
    for (int32_t type : {0, 14})
    {
        std::set<size_t> counts;
        for (uint32_t seed = 1; seed <= 12; ++seed)
        {
            Restart();
            // Set after Restart, which starts the player anew. Type 14 is the one that gets a coin
            // fewer.
            Player().PlayerType = type;
            Give(227);
            SeedRandom(seed);
            const size_t before = Pickups(PickupCoin, CoinDouble);
            ASSERT_TRUE(Hit());
            counts.insert(Pickups(PickupCoin, CoinDouble) - before);
        }
        // Twelve seeds have to show both outcomes for each type, so this fails on a fixed number
        // as well as on one out of range.
        EXPECT_EQ(counts, type == 0 ? (std::set<size_t>{1, 2}) : (std::set<size_t>{0, 1})) << type;
    }
}

TEST_F(PlayerHitAnswersTest, LowAndLastHeartsAnswer)
{
    // Red and Soul are the half hearts before the hit, so 2 red and no soul means that one half is
    // left when the answers are judged.
    struct Case
    {
        const char* Name;
        int32_t Red;
        int32_t Soul;
        std::function<void(PlayerHitAnswersTest&)> Setup;
        std::function<void(PlayerHitAnswersTest&)> Check;
    };
    const Case cases[] = {
        {"the anger item at one half left", 2, 0, [](PlayerHitAnswersTest& t) { t.Give(122); },
         [](PlayerHitAnswersTest& t) {
             // From 2 halves the hit leaves 1 and the anger comes with page 3. The next case
             // leaves 2 and must do neither.
             EXPECT_TRUE(t.Player().GetEffects().HasCollectibleEffect(122));
             EXPECT_EQ(t.Book(), 3);
         }},
        {"the anger item at two halves left", 3, 0, [](PlayerHitAnswersTest& t) { t.Give(122); },
         [](PlayerHitAnswersTest& t) {
             EXPECT_FALSE(t.Player().GetEffects().HasCollectibleEffect(122));
             EXPECT_EQ(t.Book(), -1);
         }},
        {"the anger item of the light hitter at two halves", 3, 0,
         [](PlayerHitAnswersTest& t) {
             t.Give(122);
             // Type 5 has a wider limit: the two halves left that give other types nothing are low
             // enough here.
             t.Player().PlayerType = 5;
         },
         [](PlayerHitAnswersTest& t) { EXPECT_TRUE(t.Player().GetEffects().HasCollectibleEffect(122)); }},
        {"the last blink lends the blink for its own duration", 2, 0, [](PlayerHitAnswersTest& t) { t.Give(327); },
         [](PlayerHitAnswersTest& t) {
             const TemporaryEffect* blink = t.Player().GetEffects().GetCollectibleEffect(58);
             ASSERT_NE(blink, nullptr);
             // 120 comes from item 327; item 58 on its own would give 30.
             EXPECT_EQ(blink->Cooldown, 120);
         }},
        {"no last blink above the last heart", 3, 0, [](PlayerHitAnswersTest& t) { t.Give(327); },
         [](PlayerHitAnswersTest& t) { EXPECT_FALSE(t.Player().GetEffects().HasCollectibleEffect(58)); }},
        {"the shield charm on the last half", 2, 0, [](PlayerHitAnswersTest& t) { t.GiveTrinket(33); },
         [](PlayerHitAnswersTest& t) { EXPECT_TRUE(t.Player().GetEffects().HasCollectibleEffect(100)); }},
        {"the shield charm waits while soul hearts remain", 1, 3, [](PlayerHitAnswersTest& t) { t.GiveTrinket(33); },
         [](PlayerHitAnswersTest& t) { EXPECT_FALSE(t.Player().GetEffects().HasCollectibleEffect(100)); }},
        {"the soul wrap gives a soul heart and goes", 2, 0,
         [](PlayerHitAnswersTest& t) {
             t.Give(142);
             // The active effect is what gets spent. The hit removes it and leaves 2 soul halves,
             // one full heart, where there were none.
             t.Player().GetEffects().AddCollectibleEffect(142);
         },
         [](PlayerHitAnswersTest& t) {
             EXPECT_EQ(t.Player().Health.SoulHearts, 2);
             EXPECT_FALSE(t.Player().GetEffects().HasCollectibleEffect(142));
         }},
        {"the worn heart drops a heart and counts", 2, 0, [](PlayerHitAnswersTest& t) { t.GiveTrinket(20); },
         [](PlayerHitAnswersTest& t) {
             EXPECT_EQ(t.Added(PickupHeart, HeartBlended), 1u);
             // A new player's counter goes down from 3, so the first drop leaves 2 and the trinket
             // stays.
             EXPECT_EQ(t.Player().Trinket20Hits, 2);
             EXPECT_TRUE(t.Player().Inventory.HasTrinket(20));
         }},
        {"the worn heart breaks on its last drop", 2, 0,
         [](PlayerHitAnswersTest& t) {
             t.GiveTrinket(20);
             // The next drop is the last: the counter reaches zero, goes back to 3, and the
             // trinket is gone.
             t.Player().Trinket20Hits = 1;
         },
         [](PlayerHitAnswersTest& t) {
             EXPECT_EQ(t.Player().Trinket20Hits, 3);
             EXPECT_FALSE(t.Player().Inventory.HasTrinket(20));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Restart(c.Red);
        // Restart clears the hearts, so soul hearts can only be added after it.
        Player().Health.SoulHearts = c.Soul;
        c.Setup(*this);
        Snapshot();
        ASSERT_TRUE(Hit());
        // The cases are about the last hearts still standing; a dead player would make the checks
        // below meaningless.
        ASSERT_FALSE(Player().IsDead());
        c.Check(*this);
    }
}

// The charge item throws the player away, so it does not flinch, while the shot is charged
// from one frame to one frame short of twice the fire delay.
TEST_F(PlayerHitAnswersTest, AHalfChargedShotKeepsTheChargeItemsPlayerFromFlinching)
{
    struct Case
    {
        int32_t Charge;
        bool Flinches;
    };
    // With a fire delay of 10, twice the delay is 20. The charges 1 and 19 are the two ends of the
    // half charged range, and 0 and 20 lie just outside it.
    const Case cases[] = {{0, true}, {1, false}, {19, false}, {20, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Charge);
        Restart();
        Give(316);
        Player().Weapons.WeaponTypes[WeaponTypeTears] = true;
        Player().Stats.MaxFireDelay = 10;
        Player().Weapons.WeaponCharge = c.Charge;
        // Clears a leftover animation, which would otherwise pass for a flinch.
        Player().Look.StopExtraAnimation();
        ASSERT_TRUE(Hit());
        EXPECT_EQ(Player().Look.ExtraAnimOnBody, c.Flinches);
    }
}

// The two items differ in what they ask for: the charm wants more than one enemy and shows page
// 35, while the fear reaches a lone enemy and shows no page.
TEST_F(PlayerHitAnswersTest, TheCharmAndFearItemsReachTheRoomsEnemies)
{
    struct Case
    {
        const char* Name;
        int32_t Item;
        int32_t Walkers;
        EntityFlag Flag;
        bool Reached;
        int32_t Book;
    };
    const Case cases[] = {
        {"two enemies are charmed", 391, 2, EntityFlag::Charmed, true, 35},
        {"a lone enemy is not", 391, 1, EntityFlag::Charmed, false, -1},
        {"a lone enemy is frightened", 433, 1, EntityFlag::Feared, true, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Restart();
        Give(c.Item);
        std::vector<Entity*> walkers;
        for (int32_t i = 0; i < c.Walkers; ++i)
        {
            walkers.push_back(
                m_world.GetFloor().Spawn(10, 0, Vector2(200.0f + 80.0f * i, 200.0f), Vector2(), nullptr, 0, 9 + i));
            ASSERT_NE(walkers.back(), nullptr);
            // No frame is run between the spawn and the hit, so the appearing state is ended by
            // hand.
            walkers.back()->ClearEntityFlags(EntityFlag::Appearing);
        }
        ASSERT_TRUE(Hit());
        for (Entity* walker : walkers)
        {
            EXPECT_EQ(walker->HasEntityFlags(c.Flag), c.Reached);
            // A walker left standing would turn the lone enemy of the next case into a second one.
            walker->Remove();
        }
        EXPECT_EQ(Book(), c.Book);
    }
}

TEST_F(PlayerHitAnswersTest, TheFloorShieldCharmKeepsTheShieldBrokenForTheFloor)
{
    for (bool charm : {false, true})
    {
        SCOPED_TRACE(charm ? "with the charm" : "without");
        Restart();
        if (charm)
            GiveTrinket(121);
        // The active effect of 313 is what blocks the hit, with or without the charm, so both
        // rounds expect it not to be taken.
        Player().GetEffects().AddCollectibleEffect(313);
        EXPECT_FALSE(Hit());
        // The two records exclude each other: with the charm the level flag is set and the
        // player's own mark stays off, without it the other way round.
        EXPECT_EQ(m_world.GetFloor().GetLevel().GetStateFlag(15), charm);
        EXPECT_EQ(Player().ShieldStoppedHit, !charm);
    }
}

TEST_F(PlayerHitAnswersTest, HeartsPaidAnswerFromTheBookAndTheBones)
{
    Restart();
    // One soul heart of two halves, marked black. The hit of 2 is just large enough to use it up.
    Player().Health.SoulHearts = 2;
    Player().Health.BlackHearts = 1;
    ASSERT_TRUE(Hit(2.0f));
    EXPECT_EQ(Book(), 16) << "a black heart reads from the book";

    Restart();
    Give(549);
    Player().Health.MaxHearts = 2;
    Player().Health.Hearts = 2;
    // The count and the mask describe the same bone heart, so they are set together.
    Player().Health.BoneHearts = 1;
    Player().Health.BoneHeartMask = 1;
    const int16_t steps = Player().Stats.BonusTearSteps;
    const size_t bones = m_world.Count(EntTear, TearBone);
    ASSERT_TRUE(Hit());
    // The hit of 1 costs the whole bone heart, and losing it sets off both the ring of tears and
    // the extra tear step.
    EXPECT_EQ(Player().Health.BoneHearts, 0);
    EXPECT_EQ(m_world.Count(EntTear, TearBone) - bones, 10u) << "a ring of ten bone tears";
    EXPECT_EQ(Player().Stats.BonusTearSteps, steps + 1);
}

} // namespace

namespace {

// The live entities of a kind, in list order.
std::vector<Entity*> LiveOf(EntityList& list, int32_t type, int32_t variant)
{
    std::vector<Entity*> found;
    // Removed entities can still be in the list, so Exists keeps them out. Collecting into a
    // vector first lets callers remove what was found without disturbing the walk. The pointers
    // are borrowed, not owned.
    for (Entity* entity : list.GetRoomList())
        if (entity->Type == type && entity->Variant == variant && entity->Exists())
            found.push_back(entity);
    return found;
}

// A pad that keeps every motor request it is given.
class RecordingPad : public ZIRK::Input::InputDeviceBase
{
public:
    struct Motor
    {
        float Duration;
        float Strength;
    };
    explicit RecordingPad(int index) : InputDeviceBase(index) { Init(); }
    const char* GetName() const override { return "recording pad"; }
    bool Poll() override { return true; }
    // Duration comes first and strength second, matching the order of the fields in Motor;
    // swapping one without the other would mix up the values.
    void SetMotor(float duration, float strength) override { Motors.push_back({duration, strength}); }

    std::vector<Motor> Motors;
};

TEST_F(PlayerHitAnswersTest, TheGrownFormLeavesAShortRingOfCracksOnAboutOneHitInFive)
{
    Restart();
    // A counter of 3 completes the form; the end of the test lowers it to 2 to show that this is
    // the limit.
    Player().Inventory.PlayerFormCounters[13] = 3;
    // Seeded once for the whole run, so the 200 hits draw one repeatable sequence and the count of
    // rings does not vary between runs.
    SeedRandom(77);
    int32_t rings = 0;
    constexpr int32_t kHits = 200;
    for (int32_t hit = 0; hit < kHits; ++hit)
    {
        // Hearts are refilled and the cooldown reset before each hit, so that all 200 are taken
        // and the player lives through them.
        Player().Health.Hearts = 6;
        Player().ResetDamageCooldown();
        ASSERT_TRUE(Hit());
        for (Entity* ring : LiveOf(m_world.List(), EntEffect, 61))
        {
            ++rings;
            auto* effect = dynamic_cast<Entity_Effect*>(ring);
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(ring->GetParent(), &Player());
            EXPECT_EQ(ring->Position, Player().Position);
            // The ring reaches from the player's own size out to 90 and lives for 10, which is
            // what makes it short.
            EXPECT_FLOAT_EQ(effect->GetMinRadius(), Player().Size);
            EXPECT_FLOAT_EQ(effect->GetMaxRadius(), 90.0f);
            EXPECT_EQ(effect->GetTimeout(), 10);
            EXPECT_EQ(effect->GetLifeSpan(), 10);
            // Taken away at once, or it would be counted again after the next hit.
            ring->Remove();
        }
    }
    // One in five of 200 is 40 on average. One in ten would give about 20 and one in two about
    // 100, both outside 25 to 55.
    EXPECT_GE(rings, 25) << "one hit in five, not one in ten";
    EXPECT_LE(rings, 55) << "one hit in five, not one in two";

    // If the form still counted here, a run of 20 hits without a ring would have a chance of about
    // one in a hundred.
    Player().Inventory.PlayerFormCounters[13] = 2;
    for (int32_t hit = 0; hit < 20; ++hit)
    {
        Player().ResetDamageCooldown();
        ASSERT_TRUE(Hit());
    }
    EXPECT_TRUE(LiveOf(m_world.List(), EntEffect, 61).empty()) << "short of the form, no ring";
}

TEST_F(PlayerHitAnswersTest, TheVoidRingOfAHitMarksBlackHeartsMoreOftenThanTheShotOne)
{
    Restart();
    Give(408);
    ASSERT_TRUE(Hit());
    const std::vector<Entity*> lasers = LiveOf(m_world.List(), EntLaser, 1);
    // Exactly one laser is required, which also keeps the access to the first element valid.
    ASSERT_EQ(lasers.size(), 1u);
    auto* ring = dynamic_cast<Entity_Laser*>(lasers[0]);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->SubType, 3);
    EXPECT_FLOAT_EQ(ring->BlackHpDropChance, 0.15f);
    // The flag is already off when the hit returns, although the test runs no frame, so the update
    // must have happened within the hit.
    EXPECT_FALSE(ring->FirstUpdate) << "updated at once";
}

TEST_F(PlayerHitAnswersTest, AHitRumblesTheHurtPlayersControllerByItsSizeWhenTheOptionIsOn)
{
    // The input manager owns the pads until the world shuts it down.
    auto* own = new RecordingPad(41);
    auto* other = new RecordingPad(42);
    // Refers to the list inside the pad, so it sees new requests at once and holds only as long as
    // the pad lives.
    std::vector<RecordingPad::Motor>& ownMotor = own->Motors;
    ZIRK::Input::g_InputManager.AddDevice(own);
    ZIRK::Input::g_InputManager.AddDevice(other);
    ZIRK::Input::g_InputManager.Update();
    // The option lives on the floor and Restart leaves it alone, so it is set once for all the
    // cases.
    m_world.GetFloor().ControllersRumble = true;
    struct Case
    {
        float Amount;
        float Strength;
        float Duration;
    };
    // Half hearts lost: 1 gives the least of both, 2 a stronger rumble of 1.2 s held at 1 s,
    // 12 the strongest; strength 0.2 and 0.6 s a half heart between 0.4 and 2, 0.6 and 1 s.
    const Case cases[] = {{1.0f, 0.4f, 0.6f}, {2.0f, 0.4f, 1.0f}, {3.0f, 0.6f, 1.0f}, {12.0f, 2.0f, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Amount);
        Restart();
        // This links the player to one of the two pads. It has to follow Restart, which sets the
        // player up again.
        Player().ControllerIndex = own->GetIndex();
        // Room for the largest hit: 12 of 24 halves leaves the player alive.
        Player().Health.MaxHearts = 24;
        Player().Health.Hearts = 24;
        ownMotor.clear();
        ASSERT_TRUE(Hit(c.Amount));
        // One hit asks for one rumble; a second request would mean that the same hit was answered
        // twice.
        ASSERT_EQ(ownMotor.size(), 1u);
        // A hit of 3 gives 3 x 0.2 = 0.6 strength and 1.8 s, cut to 1 s. A hit of 12 gives 2.4 and
        // 7.2 s, cut to 2 and 1 s.
        EXPECT_FLOAT_EQ(ownMotor[0].Strength, c.Strength);
        EXPECT_FLOAT_EQ(ownMotor[0].Duration, c.Duration);
    }
    EXPECT_TRUE(other->Motors.empty()) << "only the hurt player's controller";

    // The same player and pad with only the option changed, so the silence can come from nothing
    // else.
    m_world.GetFloor().ControllersRumble = false;
    Restart();
    Player().ControllerIndex = own->GetIndex();
    ownMotor.clear();
    ASSERT_TRUE(Hit());
    EXPECT_TRUE(ownMotor.empty()) << "the option is off";
}

} // namespace
