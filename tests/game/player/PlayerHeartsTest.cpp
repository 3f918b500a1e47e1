/*
 * Checks the rules by which a player's hearts, coins, keys, bombs and blue flies change, for
 * several player types and for co-op babies. Tests usually lay out hearts with Set, call one
 * method on the player or its Health, and compare the fields. Coins, heart types and spawned
 * entities act on each other, so some tests also count pickups or familiars in the world. The last
 * tests follow side effects: enemies frozen by a broken golden heart and the replay of the item
 * overlay.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Math/Random.h"
#include "PlayerHoldingsWorld.h"
#include "core/ids/PickupIds.h"

namespace {

using ZIRK::Math::Vector2;

constexpr const char* kPlayerHeartsItems = R"(<items version="1" gfxroot="gfx/items/">
  <passive id="501" name="Coin Hearts" />
  <passive id="139" name="Second Pocket" />
</items>)";

// Max, Red, Soul and Eternal count halves, Bone counts whole hearts. Bit n of Black marks soul
// slot n as black; bit n of BoneMask says that slot n, in the row shared with soul hearts, is a
// bone heart.
struct Hearts
{
    int32_t Max = 0;
    int32_t Red = 0;
    int32_t Soul = 0;
    uint32_t Black = 0;
    int32_t Bone = 0;
    uint32_t BoneMask = 0;
    int32_t Eternal = 0;
};

struct HeartCase
{
    const char* Name;
    int32_t Type;
    Hearts Before;
    std::function<void(Entity_Player&)> Change;
    Hearts After;
};

class PlayerHeartsTest : public ::testing::Test
{
protected:
    RecordingPlayer& Player() { return m_world.Player(); }

    // Clears Health first, so that golden hearts and other state outside the Hearts struct do not
    // carry over. The fields are then written directly, which allows layouts the Add methods would
    // trim, such as 22 container halves with 4 soul halves against a limit of 24.
    void Set(const Hearts& hearts, int32_t type = 0)
    {
        Player().PlayerType = type;
        PlayerHealth& health = Player().Health;
        health.Clear();
        health.MaxHearts = hearts.Max;
        health.Hearts = hearts.Red;
        health.SoulHearts = hearts.Soul;
        health.BlackHearts = hearts.Black;
        health.BoneHearts = hearts.Bone;
        health.BoneHeartMask = hearts.BoneMask;
        health.EternalHearts = hearts.Eternal;
    }

    void Expect(const Hearts& hearts, const char* name)
    {
        const PlayerHealth& health = Player().Health;
        EXPECT_EQ(health.MaxHearts, hearts.Max) << name;
        EXPECT_EQ(health.Hearts, hearts.Red) << name;
        EXPECT_EQ(health.SoulHearts, hearts.Soul) << name;
        EXPECT_EQ(health.BlackHearts, hearts.Black) << name;
        EXPECT_EQ(health.BoneHearts, hearts.Bone) << name;
        EXPECT_EQ(health.BoneHeartMask, hearts.BoneMask) << name;
        EXPECT_EQ(health.EternalHearts, hearts.Eternal) << name;
    }

    PlayerHoldingsWorld m_world{kPlayerHeartsItems};
};

TEST_F(PlayerHeartsTest, HeartChangesKeepTheLayoutAndTheTypesRules)
{
    // Slots are counted in whole hearts, so 3 soul halves take slots 0 and 1 and two new bone
    // hearts get bits 2 and 3, mask 0xC. Black marks work alike: 4 black halves on top of 2 soul
    // halves fill slots 1 and 2, mask 0x6. RemoveBlackHeart takes a half's index, so 3 means slot
    // 1 and mask 0x3 becomes 0x1. Two soul halves lost shift the marks down one slot, 0x4 to 0x2.
    // Near the limit, 20 + 2 halves leave room for one bone heart out of three.
    const HeartCase cases[] = {
        {"containers fill up to the limit and push soul hearts out", 0, {22, 22, 4}, [](Entity_Player& p) { p.Health.AddMaxHearts(2, false); }, {24, 22, 0}},
        {"lost containers take their red hearts", 0, {6, 6}, [](Entity_Player& p) { p.Health.AddMaxHearts(-4, false); }, {2, 2}},
        {"the coin-health type keeps four container halves", 14, {2, 2}, [](Entity_Player& p) { p.Health.AddMaxHearts(10, false); }, {4, 2}},
        {"the soul-only type turns containers into soul hearts", 4, {0, 0, 2}, [](Entity_Player& p) { p.Health.AddMaxHearts(4, false); }, {0, 0, 6}},
        {"the bone half turns containers into bone hearts", 16, {0, 0, 0}, [](Entity_Player& p) { p.Health.AddMaxHearts(4, false); }, {0, 0, 0, 0, 2, 0x3}},
        {"red hearts stop at the containers", 0, {6, 2}, [](Entity_Player& p) { p.Health.AddHearts(100); }, {6, 6}},
        {"red hearts also fill bone hearts", 0, {4, 0, 0, 0, 1, 0x1}, [](Entity_Player& p) { p.Health.AddHearts(100); }, {4, 6, 0, 0, 1, 0x1}},
        {"red hearts stop at nothing", 0, {6, 6}, [](Entity_Player& p) { p.Health.AddHearts(-100); }, {6, 0}},
        {"the soul-only type takes no red hearts", 4, {0, 0, 2}, [](Entity_Player& p) { p.Health.AddHearts(2); }, {0, 0, 2}},
        {"the coin-health type heals in whole hearts", 14, {4, 0}, [](Entity_Player& p) { p.Health.AddHearts(1); }, {4, 2}},
        {"the coin-health type rounds a loss away from zero", 14, {4, 4}, [](Entity_Player& p) { p.Health.AddHearts(-3); }, {4, 0}},
        {"two eternal halves become a filled container", 0, {2, 2, 0, 0, 0, 0, 1}, [](Entity_Player& p) { p.Health.AddEternalHearts(1); }, {4, 4}},
        {"three eternal halves keep one", 0, {2, 2}, [](Entity_Player& p) { p.Health.AddEternalHearts(3); }, {4, 4, 0, 0, 0, 0, 1}},
        {"soul hearts stop at the limit", 0, {20, 20, 2}, [](Entity_Player& p) { p.Health.AddSoulHearts(6); }, {20, 20, 4}},
        {"the ghost type keeps one soul half", 10, {0, 0, 1}, [](Entity_Player& p) { p.Health.AddSoulHearts(6); }, {0, 0, 1}},
        {"a black heart moves down when soul hearts go", 0, {2, 2, 6, 0x4}, [](Entity_Player& p) { p.Health.AddSoulHearts(-2); }, {2, 2, 4, 0x2}},
        {"losing every soul half clears the black marks", 0, {2, 2, 4, 0x3}, [](Entity_Player& p) { p.Health.AddSoulHearts(-4); }, {2, 2}},
        {"black hearts are marked on top of the soul hearts", 0, {2, 2, 2}, [](Entity_Player& p) { p.Health.AddBlackHearts(4); }, {2, 2, 6, 0x6}},
        {"a black half completes a half soul heart", 0, {2, 2, 1}, [](Entity_Player& p) { p.Health.AddBlackHearts(1); }, {2, 2, 2, 0x1}},
        {"at the limit black hearts darken the soul hearts from the top", 0, {20, 20, 4}, [](Entity_Player& p) { p.Health.AddBlackHearts(2); }, {20, 20, 4, 0x2}},
        {"removing a black heart clears its soul heart's mark", 0, {2, 2, 4, 0x3}, [](Entity_Player& p) { p.Health.RemoveBlackHeart(3); }, {2, 2, 4, 0x1}},
        {"bone hearts follow the soul hearts' slots", 0, {2, 2, 3}, [](Entity_Player& p) { p.Health.AddBoneHearts(2); }, {2, 2, 3, 0, 2, 0xC}},
        {"bone hearts stop at the limit", 0, {20, 20, 2}, [](Entity_Player& p) { p.Health.AddBoneHearts(3); }, {20, 20, 2, 0, 1, 0x2}},
        {"a lost bone heart takes the red half it held", 0, {2, 4, 0, 0, 1, 0x1}, [](Entity_Player& p) { p.Health.AddBoneHearts(-1); }, {2, 2}},
        {"the linked soul half passes bone hearts on, and alone keeps none", 17, {0, 0, 2}, [](Entity_Player& p) { p.Health.AddBoneHearts(2); }, {0, 0, 2}},
        {"full hearts count the bone hearts", 0, {4, 1, 0, 0, 2, 0x3}, [](Entity_Player& p) { p.Health.SetFullHearts(); }, {4, 8, 0, 0, 2, 0x3}},
    };
    for (const HeartCase& c : cases)
    {
        // The type is set before the change runs, because it decides where hearts go: 4 container
        // halves become 4 soul halves for type 4 but two bone hearts for type 16.
        Set(c.Before, c.Type);
        c.Change(Player());
        Expect(c.After, c.Name);
    }
}

TEST_F(PlayerHeartsTest, TheLinkedTypesSendHeartsToTheirOtherHalf)
{
    auto soulHalf = m_world.MakePlayer(PlayerMain, 0);
    soulHalf->PlayerType = 17;
    soulHalf->Health.Clear();
    Set({}, 16);
    // The links must stand in both directions before hearts are added, since soul hearts pass from
    // type 16 to 17 and red and bone hearts pass the other way.
    Player().SubPlayer = soulHalf.get();
    soulHalf->SubPlayer = &Player();
    Player().Health.AddSoulHearts(4);
    Player().Health.AddBlackHearts(2);
    EXPECT_EQ(Player().Health.SoulHearts, 0);
    EXPECT_EQ(soulHalf->Health.SoulHearts, 6);
    // The 4 soul halves fill slots 0 and 1, so the black heart added after them is slot 2, bit
    // 0x4.
    EXPECT_EQ(soulHalf->Health.BlackHearts, 0x4u);
    soulHalf->Health.AddHearts(2);
    EXPECT_EQ(soulHalf->Health.Hearts, 0);
    EXPECT_EQ(Player().Health.Hearts, 0) << "the bone half has no container to fill";
    // One bone heart gives room for two red halves, so the same AddHearts call that did nothing
    // before now fills it.
    Player().Health.AddBoneHearts(1);
    soulHalf->Health.AddHearts(2);
    EXPECT_EQ(Player().Health.Hearts, 2);
    EXPECT_EQ(soulHalf->Health.GetHeartLimit(), 12);
    // Each would own the other: the links go before either is deleted.
    Player().SubPlayer = nullptr;
    soulHalf->SubPlayer = nullptr;
}

TEST_F(PlayerHeartsTest, PickingRulesFollowTheLimits)
{
    struct Case
    {
        const char* Name;
        int32_t Variant;
        int32_t Type;
        Hearts State;
        bool Red, Soul, Black, Bone;
    };
    // The limit is 24 halves, or 12 for a co-op baby. At 20 + 4 a black heart can still be taken,
    // because it darkens an unmarked soul heart; with both slots marked, 0x3, it cannot. At 20 + 3
    // one half is free, enough for a soul heart but not for a bone heart, which needs two. The
    // ghost type may pick up soul hearts although AddSoulHearts keeps it at one half.
    const Case cases[] = {
        {"room everywhere", 0, 0, {6, 4, 2}, true, true, true, true},
        {"full red hearts", 0, 0, {6, 6, 2}, false, true, true, true},
        {"at the limit", 0, 0, {20, 20, 4}, false, false, true, false},
        {"at the limit, all black", 0, 0, {20, 20, 4, 0x3}, false, false, false, false},
        {"one below the limit takes no bone heart", 0, 0, {20, 20, 3}, false, true, true, false},
        {"a co-op baby stops at twelve", 1, 0, {8, 8, 4}, false, false, true, false},
        {"the ghost type takes no bone heart", 0, 10, {0, 0, 1}, false, true, true, false},
    };
    for (const Case& c : cases)
    {
        Player().Variant = c.Variant;
        Set(c.State, c.Type);
        EXPECT_EQ(Player().Health.CanPickRedHearts(), c.Red) << c.Name;
        EXPECT_EQ(Player().Health.CanPickSoulHearts(), c.Soul) << c.Name;
        EXPECT_EQ(Player().Health.CanPickBlackHearts(), c.Black) << c.Name;
        EXPECT_EQ(Player().Health.CanPickBoneHearts(), c.Bone) << c.Name;
    }
    Player().Variant = PlayerMain;
}

TEST_F(PlayerHeartsTest, ACoopBabyHoldsAtMostTwelveHalves)
{
    auto baby = m_world.MakePlayer(PlayerCoopBaby, 0);
    baby->Health.Clear();
    // The containers are cut from 20 to 12 and use up the whole limit, so the soul hearts that
    // follow find no room.
    baby->Health.AddMaxHearts(20, false);
    baby->Health.AddSoulHearts(20);
    EXPECT_EQ(baby->Health.MaxHearts + baby->Health.SoulHearts, 12);
    EXPECT_EQ(baby->Health.MaxHearts, 12);
}

TEST_F(PlayerHeartsTest, LosingAFilledSlotBreaksAGoldenHeartIntoCoins)
{
    Set({6, 6, 0});
    Player().Health.AddGoldenHearts(2);
    ASSERT_EQ(Player().Health.GoldenHearts, 2);
    EXPECT_EQ(Player().Health.GoldenHeartsShown, 3);
    const size_t coinsBefore = m_world.Count(EntPickup, PickupCoin);
    // Going from 6 to 4 red halves empties one filled slot and breaks one golden heart, even
    // though two filled slots would still have room for both.
    Player().Health.AddHearts(-2);
    EXPECT_EQ(Player().Health.GoldenHearts, 1);
    EXPECT_EQ(Player().Health.GoldenHeartsShown, 2);
    const size_t coins = m_world.Count(EntPickup, PickupCoin) - coinsBefore;
    // The number of coins is drawn at random and no seed is set here, so a range is checked.
    EXPECT_GE(coins, 3u);
    EXPECT_LE(coins, 8u);
    // Red drops from 4 to 3, and (3 + 1) / 2 is still two filled slots, so nothing breaks.
    Player().Health.AddHearts(-1);
    EXPECT_EQ(Player().Health.GoldenHearts, 1) << "a half heart lost keeps the slot filled";
}

TEST_F(PlayerHeartsTest, GoldenHeartsNeverOutnumberTheFilledSlots)
{
    // Two red halves fill one slot and the single soul half another. The second container is empty
    // and does not count, so five golden hearts are cut to two.
    Set({4, 2, 1});
    Player().Health.AddGoldenHearts(5);
    EXPECT_EQ(Player().Health.GoldenHearts, 2);
    EXPECT_FALSE(Player().Health.CanPickGoldenHearts());
}

TEST_F(PlayerHeartsTest, CountersKeepTheirCaps)
{
    Player().AddKeys(150);
    Player().AddBombs(-5);
    Player().AddCoins(120);
    EXPECT_EQ(Player().GetNumKeys(), 99);
    EXPECT_EQ(Player().GetNumBombs(), 0);
    EXPECT_EQ(Player().GetNumCoins(), 99);
    Player().AddJarHearts(10);
    Player().AddJarFlies(30);
    EXPECT_EQ(Player().Health.JarHearts, 8);
    EXPECT_EQ(Player().JarFlies, 20);
}

TEST_F(PlayerHeartsTest, KeysAreSpentUnlessTheGoldenKeyOpens)
{
    Player().Pocket.Clear();
    EXPECT_FALSE(Player().TryUseKey());
    Player().AddKeys(1);
    EXPECT_TRUE(Player().TryUseKey());
    EXPECT_EQ(Player().GetNumKeys(), 0);
    Player().AddKeys(1);
    // While the golden key is held, TryUseKey succeeds without touching the counter; once it is
    // removed, the saved key is spent.
    Player().AddGoldenKey();
    EXPECT_TRUE(Player().TryUseKey());
    EXPECT_TRUE(Player().TryUseKey());
    EXPECT_EQ(Player().GetNumKeys(), 1);
    Player().RemoveGoldenKey();
    EXPECT_TRUE(Player().TryUseKey());
    EXPECT_EQ(Player().GetNumKeys(), 0);
}

TEST_F(PlayerHeartsTest, TheCoinHeartItemTradesContainersAtItsThresholds)
{
    Set({2, 2});
    Player().Pocket.Clear();
    // The coins come before the item, so the count starts at 20 with no container traded yet. With
    // the item, 20 + 30 = 50 crosses 25 and 50 and adds two container halves for each: 2 + 4 = 6.
    Player().AddCoins(20);
    Player().Inventory.CollectibleNum[501] = 1;
    Player().AddCoins(30);
    EXPECT_EQ(Player().Health.MaxHearts, 6) << "25 and 50 crossed upwards";
    Player().AddCoins(-1);
    EXPECT_EQ(Player().Health.MaxHearts, 4) << "50 crossed downwards";
    EXPECT_FALSE(Player().IsDead());
    Set({2, 0});
    // The count falls from 49 to 19 and crosses 25 downwards. This takes the last container, and
    // with no other heart left the player dies.
    Player().AddCoins(-30);
    EXPECT_EQ(Player().Health.MaxHearts, 0);
    EXPECT_TRUE(Player().IsDead()) << "no heart of any kind left";
}

// The first threshold taken coin by coin, from either side.
TEST_F(PlayerHeartsTest, TheCoinHeartItemsFirstThresholdIsTwentyFiveCoins)
{
    struct Case
    {
        int32_t Coins;
        int32_t Added;
        int32_t MaxAfter;
    };
    // Reaching 25 counts as crossing upwards, and dropping to 24 as crossing downwards. So 24 + 1
    // gives a container and 25 - 1 takes one, while 23 + 1 and 26 - 1 stay on their side.
    const Case cases[] = {{23, 1, 4}, {24, 1, 6}, {25, -1, 2}, {26, -1, 4}};
    for (const Case& c : cases)
    {
        Set({4, 4});
        // The item is taken away while the starting coins are added; otherwise they would trade
        // containers themselves and spoil the 4 set above.
        Player().Inventory.CollectibleNum[501] = 0;
        Player().Pocket.Clear();
        Player().AddCoins(c.Coins);
        Player().Inventory.CollectibleNum[501] = 1;
        Player().AddCoins(c.Added);
        EXPECT_EQ(Player().Health.MaxHearts, c.MaxAfter) << c.Coins << " coins, " << c.Added << " added";
    }
}

TEST_F(PlayerHeartsTest, TheCoinHealthTypeHealsWithCoinsFirst)
{
    Set({4, 0}, 14);
    Player().Pocket.Clear();
    // One coin heals two halves. Two of the three coins fill the 4 empty halves, and the one that
    // is not needed stays in the counter.
    Player().AddCoins(3);
    EXPECT_EQ(Player().Health.Hearts, 4);
    EXPECT_EQ(Player().GetNumCoins(), 1) << "four halves healed spend two coins";
}

TEST_F(PlayerHeartsTest, ExtraLivesCountTheirItemsAndTheType)
{
    Player().PlayerType = 8;
    Player().Inventory.CollectibleNum[11] = 1;
    Player().Inventory.CollectibleNum[81] = 9;
    // Items 11 and 81 give 1 + 9 lives, and type 8 adds one more.
    EXPECT_EQ(Player().GetExtraLives(), 11);
}

TEST_F(PlayerHeartsTest, BlueFliesAndSpidersCountWhatIsSpawned)
{
    const size_t before = m_world.Count(EntFamiliar, FamiliarAllyFly);
    Player().AddBlueFlies(3, Player().Position, nullptr);
    EXPECT_EQ(Player().NumBlueFlies, 3);
    EXPECT_EQ(m_world.Count(EntFamiliar, FamiliarAllyFly) - before, 3u);
    Player().RemoveBlueFly();
    EXPECT_EQ(Player().NumBlueFlies, 2);
    Player().AddBlueSpider(Player().Position);
    EXPECT_EQ(Player().NumBlueSpiders, 1);
    Set({4, 4}, 14);
    Player().Health.AddSoulHearts(2);
    // The two flies left from before stay, and the integer division 7 / 2 adds three. None of the
    // soul hearts are kept.
    EXPECT_EQ(Player().NumBlueFlies, 2 + 3) << "soul hearts become (3 x 2 + 1) / 2 flies";
    EXPECT_EQ(Player().Health.SoulHearts, 0);
}

TEST_F(PlayerHeartsTest, HeartLimitsFollowTheTypeAndTheBabies)
{
    struct Case
    {
        int32_t Variant;
        int32_t Type;
        Hearts State;
        int32_t Limit;
        int32_t EffectiveMax;
    };
    // The limit is 12 for types 16 and 17 and for babies, 24 for the other rows. The effective
    // maximum adds two halves per bone heart to the containers: 6 + 2 x 2 = 10. Types 4, 10 and 17
    // leave their bone hearts out, so type 17 with 2 container halves and one bone heart stays at
    // 2.
    const Case cases[] = {
        {PlayerMain, 0, {6, 6, 0, 0, 2, 0x3}, 24, 10},   {PlayerMain, 4, {0, 0, 4, 0, 1, 0x4}, 24, 0},
        {PlayerMain, 10, {2, 0, 1, 0, 1, 0x1}, 24, 2},   {PlayerMain, 16, {0, 0, 0, 0, 2, 0x3}, 12, 4},
        {PlayerMain, 17, {2, 0, 2, 0, 1, 0x2}, 12, 2},   {PlayerCoopBaby, 0, {4, 4, 0, 0, 1, 0x1}, 12, 6},
        {PlayerMain, 14, {4, 4, 0, 0, 0, 0}, 24, 4},
    };
    for (const Case& c : cases)
    {
        Player().Variant = c.Variant;
        Set(c.State, c.Type);
        EXPECT_EQ(Player().Health.GetHeartLimit(), c.Limit) << "variant " << c.Variant << " type " << c.Type;
        EXPECT_EQ(Player().Health.GetEffectiveMaxHearts(), c.EffectiveMax) << "variant " << c.Variant << " type " << c.Type;
    }
    Player().Variant = PlayerMain;
}

TEST_F(PlayerHeartsTest, ABrokenGoldenHeartFreezesOnlyTheEnemiesWithinEighty)
{
    Player().Position = Vector2(300, 300);
    struct Spot
    {
        float Distance;
        bool Frozen;
    };
    // Distances lie on both sides of 80, and the enemies stand in one line below the player.
    const Spot spots[] = {{40.0f, true}, {70.0f, true}, {130.0f, false}};
    Entity* enemies[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        enemies[i] = m_world.GetFloor().Spawn(77, 0, Player().Position + Vector2(0.0f, spots[i].Distance), Vector2(),
                                             nullptr, 0, 40u + static_cast<uint32_t>(i));
        ASSERT_NE(enemies[i], nullptr);
        // The enemies are taken out of their appearing state before the floor update, so that they
        // are ordinary targets when the heart breaks.
        enemies[i]->ClearEntityFlags(EntityFlag::Appearing);
    }
    m_world.GetFloor().Update();
    // A status that wore off just before does not keep the freeze away.
    for (Entity* enemy : enemies)
        enemy->SetStatusEffectCooldown(30);
    Set({6, 6, 0});
    Player().Health.AddGoldenHearts(1);
    // Seeded after the spawns and the floor update, so that random draws made there cannot change
    // the coin count expected below.
    SeedRandom(17);
    const size_t coinsBefore = m_world.Count(EntPickup, PickupCoin);
    // Red goes from 6 to 4, a filled slot is lost, and the golden heart breaks around the player's
    // position.
    Player().Health.AddHearts(-2);
    EXPECT_EQ(Player().Health.GoldenHearts, 0);
    // The global generator seeded with 17 draws a break of 3 + 4 coins.
    EXPECT_EQ(m_world.Count(EntPickup, PickupCoin) - coinsBefore, 7u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(enemies[i]->HasEntityFlags(EntityFlag::GoldFrozen), spots[i].Frozen) << spots[i].Distance;
    EXPECT_EQ(enemies[2]->GetStatusEffectCooldown(), 30) << "out of reach, its cooldown runs on";
}

} // namespace

namespace {

// A container made of eternal halves shows the item overlay's last picture again, blocking
// the run while it plays; with nothing shown before there is nothing to replay.
TEST_F(PlayerHeartsTest, AnEternalContainerReplaysTheItemOverlay)
{
    FloorWorld& overlay = m_world.GetFloor();
    Set({2, 2, 0, 0, 0, 0, 1});
    // This does make a container, 2 + 2 = 4, but GiantBookPage has not been set yet, so there is
    // no picture to replay.
    Player().Health.AddEternalHearts(1);
    EXPECT_EQ(overlay.GiantBookReplays, 0) << "nothing was shown yet";

    overlay.GiantBookPage = 3;
    // Puts the eternal halves back to zero, so that the next single half stays a half and the one
    // after it completes the container.
    Set({2, 2, 0, 0, 0, 0, 0});
    Player().Health.AddEternalHearts(1);
    EXPECT_EQ(overlay.GiantBookReplays, 0) << "one half makes no container";
    Player().Health.AddEternalHearts(1);
    // The counter is not reset between the steps, so 1 here means that just the last call
    // replayed. The page keeps its value and can be shown again.
    EXPECT_EQ(overlay.GiantBookReplays, 1);
    EXPECT_EQ(overlay.GiantBookPage, 3);
    EXPECT_EQ(Player().Health.MaxHearts, 4);
}

} // namespace
