/*
 * Checks what using a pill does: identifying its colour, showing a name, counting the use, telling
 * the mods and carrying out the effect. UsePill takes the player, the effect, the colour and the
 * use flags, and the tests then read the results from the player, the floor, the host and the
 * callback log. Tests that need a fresh player for each case build a world inside the loop, while
 * the others share one world through PillPlayerTest. The host and the callback log outlive those
 * inner worlds, so their contents must be set or cleared for each case that relies on them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ItemRulesWorld.h"
#include "Math/Random.h"
#include "core/ids/PickupIds.h"
#include "room/Room.h"

namespace {

// Entries 28 and 108 are the ones whose collectible effects the fast time and ward cases look for
// on the player.
constexpr const char* kPillEffectsItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="28" name="Quick Watch" />
  <passive id="93" name="Rampage" />
  <passive id="108" name="Ward" />
  <passive id="342" name="Dark Look" />
</items>)";

// One world at a time: a case that needs a fresh player builds its own.
class PillEffectsTest : public ::testing::Test
{
protected:
    // A fixed seed for each test makes results that rest on chance, such as the announcer's line,
    // repeat from run to run.
    void SetUp() override { SeedRandom(0x1234u); }

    // Tests set the challenge and seed effect here and read back the sounds and unlocks. As a base
    // class member it is built before the world of PillPlayerTest and destroyed after it.
    ItemRulesRunHost m_host;
    ItemCallbackLog m_callbacks;
};

// A test of one world.
class PillPlayerTest : public PillEffectsTest
{
protected:
    Entity_Player& Player() { return m_world.Player(); }
    // The name a pill displays ends up as the floor's item text title, which is where the tests
    // read it.
    const std::string& ShownName() { return m_world.GetFloor().ItemTextTitle; }

    ItemRulesWorld m_world{kPillEffectsItems};
};

TEST_F(PillEffectsTest, UseIdentifiesTheColourShowsTheNameCountsAndTellsTheMods)
{
    struct Case
    {
        const char* Label;
        int32_t Challenge;
        int32_t SeedEffect;
        const char* Shown;
    };
    // In the disguising challenge the name is another effect's, drawn from the pill's generator.
    const Case cases[] = {
        {"plain", 0, 0, "Pill 12"},
        {"hidden names seed", 0, 29, "???"},
        {"disguising challenge", 32, 0, "Pill 20"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Label);
        ItemRulesWorld world{kPillEffectsItems};
        // Both settings are written on every pass, since the host is shared and a value from the
        // previous case would otherwise carry over.
        m_host.ChallengeNumber = c.Challenge;
        m_host.SeedEffect = c.SeedEffect;
        m_callbacks.Pills.clear();
        ItemPool& pool = world.GetFloor().GetItemPool();
        // Makes sure the colour starts unknown, or the check after the use would prove nothing.
        ASSERT_FALSE(pool.IsPillIdentified(5));

        world.Player().Pocket.UsePill(world.Player(), 12, 5, 0);

        EXPECT_TRUE(pool.IsPillIdentified(5));
        // Only the colour that was used becomes known; its neighbour stays unidentified.
        EXPECT_FALSE(pool.IsPillIdentified(6));
        EXPECT_EQ(world.GetFloor().ItemTextTitle, c.Shown);
        EXPECT_EQ(world.Player().Inventory.PillEffectUses[12], 1) << "the real effect is counted";
        EXPECT_EQ(world.Player().Inventory.PillEffectUses[40], 0);
        // Tested as a single bit, so other pending stat flags do not matter. It holds in the
        // disguised case too, where only the displayed name belongs to another effect.
        EXPECT_NE(world.Player().Stats.CacheFlags & CacheRange, 0u) << "the real effect is carried out";
        EXPECT_EQ(m_callbacks.Pills, std::vector<int32_t>{12});
        EXPECT_EQ(world.Player().Inventory.LastPillColor, 5);
    }
}

TEST_F(PillPlayerTest, GarbledNamesKeepTheirLengthAndSpaces)
{
    m_host.SeedEffect = 9;
    Player().Pocket.UsePill(Player(), 33, 2, 0);
    // "Pill 33" has seven characters with the space at index 4. The size is asserted first because
    // the last check indexes into the string.
    ASSERT_EQ(ShownName().size(), 7u);
    EXPECT_NE(ShownName(), "Pill 33");
    EXPECT_EQ(ShownName()[4], ' ');
}

TEST_F(PillPlayerTest, EffectsOutsideTheBuiltOnesOnlyTellTheMods)
{
    // One value below zero and two above the effects in the case table further down, whose highest
    // is 46, so 47 tests the edge.
    for (int32_t effect : {-1, 47, 60})
    {
        SCOPED_TRACE(effect);
        m_callbacks.Pills.clear();
        // The whole vector is copied, so the comparison also catches a counter added for the
        // unknown effect, not just a changed one.
        const std::vector<int32_t> usesBefore = Player().Inventory.PillEffectUses;
        const int32_t keys = Player().Pocket.GetNumKeys();

        Player().Pocket.UsePill(Player(), effect, 0, 0);

        EXPECT_EQ(m_callbacks.Pills, std::vector<int32_t>{effect});
        EXPECT_EQ(Player().Inventory.PillEffectUses, usesBefore);
        EXPECT_EQ(Player().Pocket.GetNumKeys(), keys);
        EXPECT_EQ(Player().Inventory.LastPillColor, 0) << "colour 0 is no pill";
    }
}

// What one use of an effect does to a player of the first type in an empty room.
struct EffectCase
{
    const char* Label;
    int32_t Effect;
    // Runs on a new player before the pill, to give the effect something to act on.
    std::function<void(Entity_Player&)> Setup;
    // Runs after the pill and also gets the world, for effects that show in the room or on the
    // floor instead of the player.
    std::function<void(Entity_Player&, ItemRulesWorld&)> Check;
};

TEST_F(PillEffectsTest, EachEffectChangesWhatItNames)
{
    auto nothing = [](Entity_Player&) {};
    // Brings the containers to 6 whatever the player starts with, then fills them, so the
    // container and spilling cases can expect exact numbers.
    auto fullContainers = [](Entity_Player& p) {
        p.Health.AddMaxHearts(6 - p.Health.MaxHearts, false);
        p.Health.AddHearts(12);
    };
    const EffectCase cases[] = {
        {"soul hearts", 2, [](Entity_Player& p) { p.Health.SoulHearts = 0; },
         [](Entity_Player& p, ItemRulesWorld&) { EXPECT_EQ(p.Health.SoulHearts, 4); }},
        {"keys and bombs swap", 3,
         [](Entity_Player& p) {
             // Unequal counts, 2 keys and 7 bombs, so that a swap that did nothing would be
             // noticed.
             p.Pocket.SetStartingCounts(2, 0, 7);
         },
         [](Entity_Player& p, ItemRulesWorld&) {
             EXPECT_EQ(p.Pocket.GetNumKeys(), 7);
             EXPECT_EQ(p.Pocket.GetNumBombs(), 2);
         }},
        {"bombs fall", 4, nothing,
         [](Entity_Player& p, ItemRulesWorld&) {
             // The assertion guards the pointer used on the next line. A failure leaves only this
             // lambda, and the remaining cases still run.
             ASSERT_NE(p.GetEffects().GetNullEffect(0), nullptr);
             EXPECT_EQ(p.GetEffects().GetNullEffect(0)->Cooldown, 60);
         }},
        {"containers down", 6, fullContainers,
         [](Entity_Player& p, ItemRulesWorld&) { EXPECT_EQ(p.Health.MaxHearts, 4); }},
        {"containers up", 7, fullContainers,
         [](Entity_Player& p, ItemRulesWorld&) { EXPECT_EQ(p.Health.MaxHearts, 8); }},
        {"range down", 11, nothing, [](Entity_Player& p, ItemRulesWorld&) { EXPECT_EQ(p.Stats.CacheFlags, 0x8u); }},
        {"speed up", 14, nothing, [](Entity_Player& p, ItemRulesWorld&) { EXPECT_EQ(p.Stats.CacheFlags, 0x10u); }},
        {"tears down", 15, nothing, [](Entity_Player& p, ItemRulesWorld&) { EXPECT_EQ(p.Stats.CacheFlags, 0x2u); }},
        {"luck up", 18, nothing, [](Entity_Player& p, ItemRulesWorld&) { EXPECT_EQ(p.Stats.CacheFlags, 0x400u); }},
        {"hearts spill", 21, fullContainers,
         [](Entity_Player& p, ItemRulesWorld& w) {
             // Of the 6 hearts the set-up filled in, 2 stay with the player and the other 4 lie in
             // the room as pickups.
             EXPECT_EQ(p.Health.Hearts, 2);
             EXPECT_EQ(w.Count(EntPickup, PickupHeart, 1), 4u);
         }},
        {"dazed", 22, nothing, [](Entity_Player& p, ItemRulesWorld&) { EXPECT_EQ(p.ControlsCooldown, 120); }},
        {"slanted look", 27, nothing, [](Entity_Player& p, ItemRulesWorld&) { EXPECT_EQ(p.ItemTimerA, 900); }},
        {"ward", 28, nothing,
         [](Entity_Player& p, ItemRulesWorld&) { EXPECT_TRUE(p.GetEffects().HasCollectibleEffect(108)); }},
        {"dung trail", 30, nothing,
         [](Entity_Player& p, ItemRulesWorld&) {
             ASSERT_NE(p.GetEffects().GetNullEffect(28), nullptr);
             EXPECT_EQ(p.GetEffects().GetNullEffect(28)->Cooldown, 30);
         }},
        {"grow", 32, nothing,
         [](Entity_Player& p, ItemRulesWorld&) { EXPECT_FLOAT_EQ(p.GetPlayerSpriteScale().X, 1.25f); }},
        {"shrink", 33, nothing,
         [](Entity_Player& p, ItemRulesWorld&) { EXPECT_FLOAT_EQ(p.GetPlayerSpriteScale().X, 0.8f); }},
        {"spiders without enemies", 35, nothing,
         [](Entity_Player& p, ItemRulesWorld&) { EXPECT_EQ(p.NumBlueSpiders, 1); }},
        {"blur", 37, nothing,
         [](Entity_Player& p, ItemRulesWorld& w) {
             EXPECT_EQ(w.GetFloor().GetPixelationCountdown(), 210);
             EXPECT_EQ(p.PillTimers[0], 2700);
         }},
        {"slow time", 41, nothing,
         [](Entity_Player&, ItemRulesWorld& w) { EXPECT_EQ(w.GetFloor().GetRoom().Soundscape().BrokenWatchState, 1); }},
        {"fast time", 42, nothing,
         [](Entity_Player& p, ItemRulesWorld& w) {
             EXPECT_EQ(w.GetFloor().GetRoom().Soundscape().BrokenWatchState, 2);
             EXPECT_EQ(p.PillTimers[1], 2700);
             EXPECT_TRUE(p.GetEffects().HasCollectibleEffect(28));
         }},
        {"first repeat drops its own colour", 46, nothing,
         [](Entity_Player&, ItemRulesWorld& w) { EXPECT_EQ(w.Count(EntPickup, PickupPill, 9), 1u); }},
        {"repeat drops the last colour", 46, [](Entity_Player& p) { p.Inventory.LastPillColor = 4; },
         [](Entity_Player& p, ItemRulesWorld& w) {
             // The player last used colour 4 and now swallows a 9. The drop must use the
             // remembered colour before this use overwrites it, after which 9 is the last colour.
             EXPECT_EQ(w.Count(EntPickup, PickupPill, 4), 1u);
             EXPECT_EQ(w.Count(EntPickup, PickupPill, 9), 0u);
             EXPECT_EQ(p.Inventory.LastPillColor, 9);
         }},
    };
    for (const EffectCase& c : cases)
    {
        SCOPED_TRACE(c.Label);
        ItemRulesWorld world{kPillEffectsItems};
        Entity_Player& player = world.Player();
        c.Setup(player);
        // Settles stat changes left from creation and set-up. The stat cases compare CacheFlags
        // with one exact bit, so a flag still pending here would break them.
        player.EvaluateItems();
        // Colour 9 throughout, which is why the first repeat case, with no earlier pill to recall,
        // expects a drop of colour 9.
        player.Pocket.UsePill(player, c.Effect, 9, PlayerPocket::kPillNoAnnouncer);
        c.Check(player, world);
    }
}

TEST_F(PillPlayerTest, StatPillsLeftPendingAreSharedWithTheCoopBabies)
{
    std::unique_ptr<RulesPlayer> baby = m_world.MakePlayer(PlayerCoopBaby, 0);
    // The list is handed a raw pointer while the unique_ptr keeps ownership, so the baby has to be
    // taken off the list before this test returns.
    m_world.Players().AddPlayer(baby.get());
    const float babyLuck = baby->Stats.Luck;

    Player().Pocket.UsePill(Player(), 18, 1, 0);
    // Sharing depends on the stat flag the pill has just left pending, so it must come before
    // anything that evaluates the player's stats.
    Player().SharePillStatsWithCoopBabies();

    EXPECT_EQ(baby->Inventory.PillEffectUses[18], 1);
    EXPECT_FLOAT_EQ(baby->Stats.Luck, babyLuck + 1.0f);
    EXPECT_FLOAT_EQ(Player().Stats.Luck, 1.0f);
    // Sharing also settles the main player's own stats and leaves no flag behind; a second call
    // therefore has nothing to pass on.
    EXPECT_EQ(Player().Stats.CacheFlags, 0u);

    // Effect 3 swaps keys and bombs and leaves no stat pending, so the baby's counter for it must
    // stay at 0.
    Player().Pocket.UsePill(Player(), 3, 1, 0);
    Player().SharePillStatsWithCoopBabies();
    EXPECT_EQ(baby->Inventory.PillEffectUses[3], 0) << "nothing pending: nothing shared";
    m_world.Players().RemovePlayer(baby.get());
}

TEST_F(PillPlayerTest, RepeatedUsesPayOutAtTheirCount)
{
    const int32_t containers = Player().Health.MaxHearts;
    for (int32_t use = 1; use <= 4; ++use)
    {
        Player().Pocket.UsePill(Player(), 9, 1, 0);
        // Nothing for the first two uses, 2 more containers at the third, and no further gain at
        // the fourth.
        EXPECT_EQ(Player().Health.MaxHearts, containers + (use >= 3 ? 2 : 0)) << "use " << use;
    }
    // The form counter rises with each use, not only with the one that pays out.
    EXPECT_EQ(Player().Inventory.PlayerFormCounters[11], 4);

    for (int32_t use = 1; use <= 5; ++use)
    {
        Player().Pocket.UsePill(Player(), 43, 1, 0);
        // The list is checked for being empty first, because back() on an empty vector is
        // undefined.
        const bool unlocked = !m_host.Unlocked.empty() && m_host.Unlocked.back() == 386;
        // Fails on an early unlock as well as a missing one: uses 1 to 4 must not produce it and
        // use 5 must.
        EXPECT_EQ(unlocked, use == 5) << "use " << use;
    }
}

TEST_F(PillPlayerTest, AnnouncerAndAnimationFollowTheUseFlags)
{
    for (int32_t use = 0; use < 8; ++use)
        Player().Pocket.UsePill(Player(), 2, 1, PlayerPocket::kPillNoAnimation | PlayerPocket::kPillNoAnnouncer);
    EXPECT_EQ(Player().PendingSound, 0);
    EXPECT_FALSE(Player().Look.ExtraAnimOnBody);
    // Eight uses leave exactly eight entries of sound 132, so an announcer line played at once
    // would be caught here too.
    EXPECT_EQ(m_host.Sounds, std::vector<int32_t>(8, 132)) << "only the jingle";

    // One time in two by default: eight tries queue the delayed line at least once.
    for (int32_t use = 0; use < 8 && Player().PendingSound == 0; ++use)
        Player().Pocket.UsePill(Player(), 2, 1, PlayerPocket::kPillNoAnimation);
    // The loop stops at the first queued line. At one in two, eight misses in a row would be 1 in
    // 256, and the fixed seed makes the outcome the same each run.
    EXPECT_EQ(Player().PendingSound, 330);
    EXPECT_EQ(Player().PendingSoundDelay, 70);
}

} // namespace
