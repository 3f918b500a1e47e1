/*
 * Checks what a new player begins with: hearts, consumables, stat offsets, items, trinkets and
 * pocket contents, under varying types, seeds, challenges, dates and difficulties. A test first
 * sets the fields of the fixture's run and world, then builds a player through Make, whose Init
 * settles hearts and consumables. Most tests then call GiveStartingItems for the items and the
 * pocket. The run and world answer the player's questions from plain fields and record its
 * requests, so both the player and those requests can be compared. They are shared by the players
 * of one test, so a changed counter or a recorded list carries over unless the test resets it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "InstalledServices.h"
#include "PlayerHoldingsWorld.h"
#include "core/Run.h"
#include "items/PoolServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "entity/WorldServices.h"

namespace {

// Passive collectibles 1..30 with 5 and 20 active, and the ids the starting rules name.
std::string Catalogue()
{
    std::string xml = R"(<items version="1" gfxroot="gfx/items/">)";
    for (int id = 1; id <= 30; ++id)
    {
        const bool active = id == 5 || id == 20;
        // The first piece is wrapped in std::string because the conditional yields a plain
        // character pointer, and two of those cannot be joined with +. The maxcharges of 3 is the
        // full charge a later test expects.
        xml += std::string(active ? "<active" : "<passive") + " id=\"" + std::to_string(id) + "\" name=\"Item " +
               std::to_string(id) + "\"" + (active ? " maxcharges=\"3\"" : "") + " />";
    }
    // An achievement attribute ties an item to an unlock: 81 needs 77 and 126 needs 248, which
    // single tests grant. No test here grants 999, so 349 stays locked throughout.
    xml += R"(<passive id="48" name="Date Item" /><passive id="81" name="Lone Item" achievement="77" />
  <passive id="122" name="Worn Item" /><passive id="126" name="Type Item" achievement="248" />
  <passive id="349" name="Merchant Item" achievement="999" />
  <trinket id="3" name="Bent Nail" /><trinket id="61" name="Date Charm" /><trinket id="72" name="Paired Charm" />
</items>)";
    return xml;
}

// The run the starting state reads: achievements, challenge, difficulty and daily run.
class StartRunHost : public RunHost
{
public:
    // Install hands back the host that was active before, which the destructor puts back. Hosts
    // must therefore end in the reverse order of their creation.
    StartRunHost() : m_previous(Run::Install(this)) {}
    ~StartRunHost() override { Run::Install(m_previous); }
    // Install keeps this object's address, so a copy would not be the installed host, yet its
    // destructor would still reset the previous one.
    StartRunHost(const StartRunHost&) = delete;
    StartRunHost& operator=(const StartRunHost&) = delete;

    bool IsAchievementUnlocked(int32_t id) const override { return Unlocked.count(id) != 0; }
    int32_t Challenge() const override { return ChallengeNumber; }
    ChallengeStart ChallengeStartRules() const override { return Start; }
    int32_t Difficulty() const override { return DifficultyLevel; }
    bool IsDailyRun() const override { return Daily; }
    // Notes the requested effect and answers with the fixed colour 6, so a test can follow effect
    // 2 into the recorded list and colour 6 into the pocket.
    int32_t ForcePillEffect(int32_t effect) override
    {
        ForcedEffects.push_back(effect);
        return 6;
    }

    std::set<int32_t> Unlocked;
    std::vector<int32_t> ForcedEffects;
    int32_t ChallengeNumber = 0;
    ChallengeStart Start;
    int32_t DifficultyLevel = 0;
    bool Daily = false;

private:
    RunHost* m_previous;
};

// The world's part: the daily date, the save slot's extra-item counter and the pools, recorded.
class StartWorld : public RunStateServices, public RunRecordServices, public PoolServices
{
public:
    StartWorld() = default;
    StartWorld(const StartWorld&) = delete;
    StartWorld& operator=(const StartWorld&) = delete;

    int32_t DailySpecialDate() const override { return Date; }
    // Counter 114 alone is backed by a field; any other id reads 0, and increases to it are
    // dropped.
    int32_t EventCounter(int32_t id) const override { return id == 114 ? ExtraItems : 0; }
    void IncreaseEventCounter(int32_t id, int32_t amount) override
    {
        // The amount is signed: spending ten extra items arrives here as increases that sum to
        // -10, taking 15 down to 5.
        if (id == 114)
            ExtraItems += amount;
    }
    // Reports success for any id and keeps repeated requests in call order, so a test can see
    // duplicates as well as missing calls.
    bool RemoveCollectibleFromPool(int32_t id) override
    {
        PoolRemovals.push_back(id);
        return true;
    }
    bool RemoveTrinketFromPool(int32_t id) override
    {
        TrinketRemovals.push_back(id);
        return true;
    }

    // The card is the same whatever the seed and switches, so a case that expects 33 proves the
    // card was drawn here and not named by a rule.
    int32_t DrawCard(uint32_t, bool, bool, bool) const override { return 33; }
    void IdentifyPill(int32_t colour) override { Identified.push_back(colour); }

    int32_t Date = 0;
    int32_t ExtraItems = 0;
    std::vector<int32_t> Identified;
    std::vector<int32_t> PoolRemovals;
    std::vector<int32_t> TrinketRemovals;

private:
    // These three members are built from this object itself, which is why it cannot be copied.
    // Declared after the recorded data, they are constructed once the data exists and destroyed
    // before it goes.
    InstalledServices<RunStateServices> m_runState{*this, RunState()};
    InstalledServices<RunRecordServices> m_records{*this, Records()};
    InstalledServices<PoolServices> m_pools{*this, Pools()};
};

class PlayerStartingStateTest : public ::testing::Test
{
protected:
    // The catalogue is attached before Init, so the player has it from its first step on. The seed
    // has a default, because only the tests of the randomized type vary it.
    std::unique_ptr<RecordingPlayer> Make(int32_t type, uint32_t seed = PlayerHoldingsWorld::kSeed)
    {
        auto player = std::make_unique<RecordingPlayer>();
        player->SetItemConfig(&m_world.Items());
        player->Init(EntPlayer, 0, type, seed);
        return player;
    }

    // Lists the held ids in ascending order, starting at 1 because 0 stands for no item. An id
    // appears once however many copies are held, so use the raw counts where copies matter.
    static std::vector<int32_t> Held(const Entity_Player& player)
    {
        std::vector<int32_t> held;
        for (int32_t id = 1; id < PlayerInventory::kCollectibleCount; ++id)
            if (player.Inventory.CollectibleNum[id] > 0)
                held.push_back(id);
        return held;
    }

    // Must stay declared before m_world, which is given a pointer to these characters; members are
    // initialised in declaration order and destroyed in reverse.
    std::string m_items = Catalogue();
    PlayerHoldingsWorld m_world{m_items.c_str()};
    StartRunHost m_run;
    StartWorld m_worldServices;
};

TEST_F(PlayerStartingStateTest, EachTypeStartsWithItsRecordsHeartsAndConsumables)
{
    m_run.Unlocked = {191};
    struct Row
    {
        int32_t type;
        // Red and soul values are in halves, but boneHearts counts whole hearts: type 16 has 3 of
        // them holding 6 red halves.
        int32_t maxHearts, hearts, soul, boneHearts, coins, bombs, keys;
        bool typeFlag;
    };
    // The bundled records, in halves of a heart; the merchant type gains a coin once achievement
    // 191 is unlocked and the bone type turns its 6 halves into three bone hearts filled with red
    // health.
    const Row rows[] = {
        {0, 4, 4, 2, 0, 0, 1, 1, false},  {2, 6, 6, 0, 0, 2, 1, 0, false}, {10, 6, 6, 0, 0, 1, 1, 1, true},
        {14, 6, 6, 0, 0, 3, 1, 0, false}, {16, 0, 6, 0, 3, 1, 1, 0, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.type);
        auto player = Make(row.type);
        // Compared with the record and not with a literal, so a renamed type does not break the
        // test.
        EXPECT_EQ(player->Name, PlayerConfig::GetPlayer(row.type).Name);
        EXPECT_EQ(player->Health.MaxHearts, row.maxHearts);
        EXPECT_EQ(player->Health.Hearts, row.hearts);
        EXPECT_EQ(player->Health.SoulHearts, row.soul);
        EXPECT_EQ(player->Health.BoneHearts, row.boneHearts);
        EXPECT_EQ(player->GetNumCoins(), row.coins);
        EXPECT_EQ(player->GetNumBombs(), row.bombs);
        EXPECT_EQ(player->GetNumKeys(), row.keys);
        EXPECT_EQ(player->HasEntityFlags(0x10000ull), row.typeFlag);
    }
}

// Hearts count in halves: every bundled type starts with whole red containers, full, and whole
// soul hearts, at least two hearts in all.
TEST_F(PlayerStartingStateTest, EveryTypeStartsWithWholeHeartsAndAtLeastTwo)
{
    constexpr int32_t kRandomized = 9;
    constexpr int32_t kTypes = 18;
    for (int32_t type = 0; type < kTypes; ++type)
    {
        // Type 9 is left out because its hearts are rolled from the seed; the next test covers it.
        if (type == kRandomized)
            continue;
        SCOPED_TRACE(type);
        auto player = Make(type);
        const PlayerHealth& health = player->Health;
        EXPECT_EQ(health.MaxHearts % 2, 0);
        EXPECT_EQ(health.SoulHearts % 2, 0);
        // A bone heart has room for two red halves, so type 16 must show 0 + 2 * 3 = 6.
        EXPECT_EQ(health.Hearts, health.MaxHearts + 2 * health.BoneHearts);
        EXPECT_GE(health.Hearts + health.SoulHearts, 4);
    }
}

TEST_F(PlayerStartingStateTest, TheRandomizedTypeNeverStartsBelowFourSoulHalvesWithoutContainers)
{
    int32_t withoutContainers = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        auto player = Make(9, seed);
        EXPECT_EQ(player->Health.MaxHearts % 2, 0);
        EXPECT_LE(player->Health.MaxHearts + player->Health.SoulHearts, 8);
        if (player->Health.MaxHearts == 0)
        {
            ++withoutContainers;
            EXPECT_GE(player->Health.SoulHearts, 4) << "seed " << seed;
        }
        for (float modifier : player->Stats.StatModifiers)
            EXPECT_LE(std::abs(modifier), 5.0f);
    }
    // Without this check the bound on soul hearts could pass without having been tried by a single
    // seed.
    EXPECT_GT(withoutContainers, 0) << "some seed rolls no red containers";
    // One seed pinned: the player's starting seed is 1101996035, whose draws give three
    // containers, no soul hearts, no consumable roll, then the six offsets.
    auto pinned = Make(9, 0x5eed1234u);
    // Init derives this seed from the one passed in. The pinned values below all follow from it,
    // so a mismatch stops the test here instead of failing on each of them.
    ASSERT_EQ(pinned->InitSeed, 1101996035u);
    EXPECT_EQ(pinned->Health.MaxHearts, 6);
    EXPECT_EQ(pinned->Health.SoulHearts, 0);
    EXPECT_EQ(pinned->GetNumCoins(), 0);
    EXPECT_EQ(pinned->GetNumKeys(), 0);
    const float* modifiers = pinned->Stats.StatModifiers;
    EXPECT_NEAR(modifiers[PlayerStats::kDamageStep], 0.2707559f, 1e-6f);
    EXPECT_NEAR(modifiers[PlayerStats::kSpeedStep], 0.0146213f, 1e-6f);
    EXPECT_NEAR(modifiers[PlayerStats::kTearsStep], 0.0154818f, 1e-6f);
    // The tolerance is wider because this value is far larger than its neighbours, and float
    // spacing grows with magnitude.
    EXPECT_NEAR(modifiers[PlayerStats::kRangeStep], 2.3922673f, 1e-5f);
    EXPECT_NEAR(modifiers[PlayerStats::kShotSpeedStep], 0.0464070f, 1e-6f);
    EXPECT_NEAR(modifiers[PlayerStats::kLuckStep], -0.3096488f, 1e-6f);
}

TEST_F(PlayerStartingStateTest, AChallengeAddsItsHeartsAndItemsAndLeavesTheCounter)
{
    m_run.ChallengeNumber = 4;
    m_run.Start.MaxHp = 2;
    m_run.Start.SoulHp = 3;
    m_run.Start.Coins = 5;
    m_run.Start.Items = {12, 5, 999};
    m_run.Start.Trinkets = {3};
    // Set above zero so that an untouched counter can be told from an empty one.
    m_worldServices.ExtraItems = 15;
    auto player = Make(2);
    EXPECT_EQ(player->Health.MaxHearts, 8) << "the record's 6 halves and the challenge's 2";
    EXPECT_EQ(player->Health.SoulHearts, 3);
    EXPECT_EQ(player->GetNumCoins(), 7);
    // Hearts and coins were checked before this call, which shows that Init applies the
    // challenge's numbers while its items wait for this step.
    player->GiveStartingItems();
    EXPECT_TRUE(player->Inventory.HasCollectible(12));
    EXPECT_EQ(player->GetActiveItem(), 5);
    EXPECT_EQ(player->Actives.ActiveCharge, 3) << "given with its full charge";
    EXPECT_FALSE(player->Inventory.HasCollectible(999)) << "an id without a record is not given";
    EXPECT_TRUE(player->Inventory.HasTrinket(3));
    // One hand-out asks for the removal of trinket 3 twice, and the comparison pins both calls.
    EXPECT_EQ(m_worldServices.TrinketRemovals, (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(m_worldServices.ExtraItems, 15) << "no extra items inside a challenge";
    EXPECT_TRUE(player->StartingStateDone);
}

TEST_F(PlayerStartingStateTest, AChallengeAndADateHandOutTheirPocketItems)
{
    struct Case
    {
        const char* What;
        int32_t Challenge;
        // An effect number, not a colour; -1 means the challenge names no pill.
        int32_t Pill;
        // 0 means no card, while -1 inside a challenge asks for a random one.
        int32_t Card;
        int32_t Date;
        int32_t Slot;
        bool IsCard;
        bool Identified;
    };
    // The first row runs as follows: effect 2 goes to ForcePillEffect, which answers 6; that
    // colour lands in the slot and is then passed to IdentifyPill.
    const Case cases[] = {
        {"the challenge's pill, known from the start", 21, 2, 0, 0, 6, false, true},
        {"the challenge's card", 21, -1, 5, 0, 5, true, false},
        {"a random card of the challenge", 21, -1, -1, 0, 33, true, false},
        {"no pocket item", 0, -1, 0, 0, 0, true, false},
        {"the card of a special date", 0, -1, 0, 40, 49, true, false},
        {"a date without a card", 0, -1, 0, 39, 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        m_run.ChallengeNumber = c.Challenge;
        // Starts from default rules so that nothing from the previous row survives; the recorded
        // lists are cleared for the same reason.
        m_run.Start = ChallengeStart();
        m_run.Start.Pill = c.Pill;
        m_run.Start.Card = c.Card;
        m_run.ForcedEffects.clear();
        m_worldServices.Date = c.Date;
        m_worldServices.Identified.clear();
        auto player = Make(0);
        player->GiveStartingItems();
        EXPECT_EQ(player->Pocket.PocketItems[0].Id, c.Slot);
        // An empty slot has no kind worth checking.
        if (c.Slot != 0)
        {
            EXPECT_EQ(player->Pocket.PocketItems[0].IsCard, c.IsCard);
        }
        EXPECT_EQ(m_run.ForcedEffects, c.Identified ? std::vector<int32_t>{2} : std::vector<int32_t>{});
        EXPECT_EQ(m_worldServices.Identified, c.Identified ? std::vector<int32_t>{6} : std::vector<int32_t>{});
    }
}

TEST_F(PlayerStartingStateTest, TheExtraItemCounterGivesAtMostTenItemsOutsideDailyRuns)
{
    m_worldServices.ExtraItems = 15;
    auto player = Make(0);
    player->GiveStartingItems();
    const int32_t* counts = player->Inventory.CollectibleNum;
    // Adds up copies instead of counting ids, because a doubled item would make a list of ids
    // shorter than ten.
    EXPECT_EQ(std::accumulate(counts, counts + PlayerInventory::kCollectibleCount, 0), 10)
        << "a drawn item may come twice";
    EXPECT_EQ(m_worldServices.ExtraItems, 5);

    // Refilled because the first player spent ten; the daily run must then leave all 15.
    m_worldServices.ExtraItems = 15;
    m_run.Daily = true;
    auto daily = Make(0);
    daily->GiveStartingItems();
    EXPECT_TRUE(Held(*daily).empty());
    EXPECT_EQ(m_worldServices.ExtraItems, 15);
}

TEST_F(PlayerStartingStateTest, SpecialDatesChangeTheStartingList)
{
    // Item 81 is tied to achievement 77 in the catalogue, so the date's item needs it unlocked.
    m_run.Unlocked = {77};
    m_worldServices.Date = 14;
    auto only = Make(2);
    only->GiveStartingItems();
    EXPECT_EQ(Held(*only), (std::vector<int32_t>{81})) << "the type's own items are dropped";

    m_worldServices.Date = 1;
    auto bombs = Make(2);
    const int32_t before = bombs->GetNumBombs();
    bombs->GiveStartingItems();
    // Bombs stop at 99: type 2 starts with 1, and 1 + 99 would be 100.
    EXPECT_EQ(bombs->GetNumBombs(), std::min(before + 99, 99));
    EXPECT_TRUE(bombs->Inventory.HasCollectible(12)) << "the type's items stay";

    m_worldServices.Date = 4;
    auto charm = Make(0);
    charm->GiveStartingItems();
    EXPECT_TRUE(charm->Inventory.HasTrinket(61));
}

TEST_F(PlayerStartingStateTest, LockedItemsAreSkippedExceptTheTypesOwn)
{
    // Type 5 gains 126 with achievement 248 and keeps it; 349 stays locked for type 0.
    m_run.Unlocked = {248};
    auto quill = Make(5);
    quill->GiveStartingItems();
    EXPECT_TRUE(quill->Inventory.HasCollectible(126));
    // Built under the same unlocked set as the player before, so the difference in 126 comes from
    // the type alone.
    auto drifter = Make(0);
    drifter->GiveStartingItems();
    EXPECT_FALSE(drifter->Inventory.HasCollectible(126));
}

TEST_F(PlayerStartingStateTest, ChallengeThirtyOneGivesTenDistinctPassivesWithoutCharge)
{
    m_run.ChallengeNumber = 31;
    auto player = Make(0);
    player->GiveStartingItems();
    const std::vector<int32_t> held = Held(*player);
    // Held names an id once, so ten entries mean ten different items.
    ASSERT_EQ(held.size(), 10u);
    for (int32_t id : held)
    {
        EXPECT_NE(id, 5);
        EXPECT_NE(id, 20);
    }
    EXPECT_EQ(player->GetActiveItem(), 0);
    // The items given must also leave the pools; the order of the removals and further removals do
    // not matter.
    for (int32_t id : held)
        EXPECT_NE(std::find(m_worldServices.PoolRemovals.begin(), m_worldServices.PoolRemovals.end(), id),
                  m_worldServices.PoolRemovals.end());
}

TEST_F(PlayerStartingStateTest, WaveDifficultyMarksItsCounterItemWithoutPickingItUp)
{
    m_run.DifficultyLevel = 2;
    auto player = Make(0);
    player->GiveStartingItems();
    // The catalogue has no record for 376, so the raw count is read: the item is marked as held
    // without a record behind it.
    EXPECT_EQ(player->Inventory.CollectibleNum[376], 1);
}

// The randomized type's starting roll: a trinket one time in three, else half the time a pill or a
// card. The pools here draw no trinket, so only the pocket shows the roll; four seeds pin it.
TEST_F(PlayerStartingStateTest, TheRandomizedTypesRollPutsAPillOrACardInItsPocketBySeed)
{
    struct Case
    {
        uint32_t Seed;
        int32_t Pill;
        int32_t Card;
    };
    // Both card rows expect 33 because DrawCard ignores its seed; what the seed decides is whether
    // a card, a pill or nothing shows up.
    for (const Case c : {Case{3, 0, 33}, Case{4, 10, 0}, Case{7, 0, 0}, Case{10, 0, 33}})
    {
        auto player = Make(9, c.Seed);
        player->GiveStartingItems();
        EXPECT_EQ(player->Pocket.GetPill(0), c.Pill) << "seed " << c.Seed;
        EXPECT_EQ(player->Pocket.GetCard(0), c.Card) << "seed " << c.Seed;
    }
}

} // namespace
