/*
 * Tests active items that work on the player, the music or other items. Most tests use a fixture
 * whose host is given a Music object, so a changed pitch can be read back from it. The borrowing
 * tests build their own worlds instead, because what can be lent depends on the item list. Random
 * results are made repeatable by seeding the item's own generator on the player, or the global
 * generator for the random-use item, right before the use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "ActiveItemWorld.h"
#include "CapturedLog.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "audio/Music.h"
#include "core/ids/EntityTypeIds.h"
#include "player/TemporaryEffects.h"

namespace {

// Item 418 is listed because using Stat Shuffle puts its effect on the player.
constexpr const char* kActiveItemSelfItems = R"(<items version="1" gfxroot="gfx/items/">
  <active id="66" name="Slow Clock" maxcharges="2" />
  <active id="102" name="Pill Giver" maxcharges="4" />
  <active id="124" name="Random Use" maxcharges="2" />
  <active id="296" name="Soul Press" maxcharges="1" />
  <active id="481" name="Stat Shuffle" maxcharges="2" />
  <active id="488" name="Borrowing Bell" maxcharges="2" />
  <passive id="418" name="Shared Shuffle" />
</items>)";

// Every collectible id of the game's range, each giving pickups when picked up; the dark book
// and the borrowing item the only active ones.
std::string FullCatalogue()
{
    std::string xml = R"(<items version="1" gfxroot="gfx/items/">)";
    for (int32_t id = 1; id <= 552; ++id)
    {
        // These ids get no entry, so none of them can turn up as a loan.
        if (id == 43 || id == 59 || id == 61 || id == 235 || id == 263)
            continue;
        // Active entries carry no pickup values, so a loan that raises bombs or coins must have
        // been a passive one.
        if (id == 292 || id == 488)
            xml += "<active id=\"" + std::to_string(id) + "\" name=\"Item " + std::to_string(id) +
                   "\" maxcharges=\"2\" />";
        else
            xml += "<passive id=\"" + std::to_string(id) + "\" name=\"Item " + std::to_string(id) +
                   "\" bombs=\"1\" coins=\"2\" soulhearts=\"2\" />";
    }
    return xml + "</items>";
}

// A free function and not a fixture member, because the borrowing tests run without the fixture.
std::string Lifted(const Entity_Player& player)
{
    return std::string(player.Look.ExtraAnimSprite.MainAnimation.GetName());
}

// Lets the music move to its pitch target, a tenth of the way each update.
float SettledPitch(Music& music)
{
    // With a tenth of the gap closed per update, 200 updates leave 0.9^200 of it, less than a
    // billionth, far inside the 0.01 margins used below.
    for (int update = 0; update < 200; ++update)
        music.Update();
    return music.GetPitch();
}

class ActiveItemSelfTest : public ::testing::Test
{
protected:
    // The host keeps a pointer and not a copy, so the tests read the pitch from the same object
    // the items change. Both members are already built when this body runs.
    ActiveItemSelfTest() { m_world.Host().MusicPlayer = &m_music; }

    ActiveItemWorld m_world{kActiveItemSelfItems};
    Music m_music;
};

} // namespace

TEST_F(ActiveItemSelfTest, TheSlowingItemSlowsTheMusic)
{
    m_world.Player().Actives.UseActiveItem(m_world.Player(), 66, true, true, false, true);
    EXPECT_NEAR(SettledPitch(m_music), 0.7f, 0.01f);
    EXPECT_EQ(Lifted(m_world.Player()), "UseItem");
    EXPECT_TRUE(m_world.Player().GetEffects().HasCollectibleEffect(66));
}

TEST_F(ActiveItemSelfTest, TheShuffleMovesOneStatStepToAnother)
{
    ActivePlayer& player = m_world.Player();
    player.GetCollectibleRNG(481).SetSeed(1234, RNG::kDefaultShiftIdx);
    player.Actives.UseActiveItem(player, 481, true, true, false, true);
    const int32_t* steps = player.Stats.StatSteps;
    // The steps must sum to zero with one +1 and one -1, so a step is moved and not created. With
    // this seed, speed gains what damage loses.
    EXPECT_EQ(std::accumulate(steps, steps + PlayerStats::kStatCount, 0), 0);
    EXPECT_EQ(std::count(steps, steps + PlayerStats::kStatCount, 1), 1);
    EXPECT_EQ(std::count(steps, steps + PlayerStats::kStatCount, -1), 1);
    EXPECT_EQ(steps[PlayerStats::kSpeedStep], 1) << "pinned by the seed";
    EXPECT_EQ(steps[PlayerStats::kDamageStep], -1) << "pinned by the seed";
    const float pitch = SettledPitch(m_music);
    // The pitch is drawn at random, so the test checks a range, with a margin of 0.01 for
    // settling, and that it has left 1.0.
    EXPECT_GE(pitch, 0.49f);
    EXPECT_LT(pitch, 1.51f);
    EXPECT_NE(pitch, 1.0f);
    EXPECT_TRUE(player.GetEffects().HasCollectibleEffect(481));
    EXPECT_EQ(player.GetEffects().GetCollectibleEffectNum(418), 1);
    EXPECT_EQ(Lifted(player), "UseItem");

    // Only the stat change is kept from a baby: after its use the steps are still 0, yet effect
    // 418 counts 1.
    std::unique_ptr<ActivePlayer> baby = m_world.MakePlayer(PlayerCoopBaby);
    baby->Actives.UseActiveItem(*baby, 481, true, true, false, true);
    for (int32_t step : baby->Stats.StatSteps)
        EXPECT_EQ(step, 0) << "a baby's steps stay";
    EXPECT_EQ(baby->GetEffects().GetCollectibleEffectNum(418), 1) << "every player shares the effect";
}

TEST_F(ActiveItemSelfTest, TheSoulPressOfATypeWithASecondPlayerGivesItABoneHeart)
{
    struct Case
    {
        int32_t Soul;
        int32_t SoulLeft;
        bool Swapped;
    };
    // The player swaps with its second player once no soul heart is left.
    const Case cases[] = {{6, 2, false}, {4, 0, true}};
    // The press costs 4 half soul hearts: 6 leaves 2 and the player keeps its type, while 4 leaves
    // 0 and brings the swap.
    for (const Case& c : cases)
    {
        std::unique_ptr<ActivePlayer> player = m_world.MakePlayer(PlayerMain);
        player->PlayerType = PlayerTypeWithSubPlayer;
        player->Health.Clear();
        player->Health.SoulHearts = c.Soul;
        // release() ends the test's ownership, since the second player is handed to SubPlayer
        // below and the test does not delete it.
        Entity_Player* second = m_world.MakePlayer(PlayerMain).release();
        second->PlayerType = PlayerTypeBoneHalf;
        second->Health.Clear();
        player->SubPlayer = second;
        player->Actives.UseActiveItem(*player, 296, true, true, false, true);
        // After a swap the two objects have traded roles, so the checks follow the role and not
        // the variable. In the row with 4 soul hearts, the object in player is the bone half.
        Entity_Player& soulHalf = c.Swapped ? *second : *player;
        Entity_Player& boneHalf = c.Swapped ? *player : *second;
        EXPECT_EQ(soulHalf.PlayerType, PlayerTypeWithSubPlayer) << c.Soul;
        EXPECT_EQ(soulHalf.Health.SoulHearts, c.SoulLeft) << c.Soul;
        EXPECT_EQ(soulHalf.Health.MaxHearts, 0) << "no container for this type";
        EXPECT_EQ(boneHalf.PlayerType, PlayerTypeBoneHalf) << c.Soul;
        EXPECT_EQ(boneHalf.Health.BoneHearts, 1) << c.Soul;
    }
}

TEST(ActiveItemBorrowTest, TheBorrowingItemFindsNothingToLendAndOnlyLogs)
{
    // The world holds just the borrowing item and two items that are not lent, so the search comes
    // up empty. The lift still plays and BorrowedActiveItem stays 0.
    ActiveItemWorld world(R"(<items version="1" gfxroot="gfx/items/">
      <active id="488" name="Borrowing Bell" maxcharges="2" />
      <passive id="422" name="Never Lent" />
      <passive id="475" name="Never Lent Either" />
    </items>)");
    CapturedLog log;
    ActivePlayer& player = world.Player();
    player.Actives.UseActiveItem(player, 488, true, true, false, true);
    EXPECT_EQ(player.Actives.BorrowedActiveItem, 0);
    EXPECT_TRUE(log.Contains("[warn] No Collectible found for Bramble Goblet!"));
    EXPECT_EQ(Lifted(player), "UseItem");
}

TEST(ActiveItemBorrowTest, TheBorrowedItemGivesItsPickupsOrItsUseUntilTheNextUse)
{
    // Kept in a named string declared before the world, so the text outlives the world that is
    // built from its pointer.
    const std::string catalogue = FullCatalogue();
    ActiveItemWorld world(catalogue.c_str());
    ActivePlayer& player = world.Player();
    player.Health.Clear();
    player.Health.MaxHearts = 6;
    player.Health.Hearts = 6;
    player.GetCollectibleRNG(488).SetSeed(99, RNG::kDefaultShiftIdx);
    // Bombs and coins are compared with their starting numbers, while hearts are set to known
    // values above and checked directly.
    const int32_t bombs = player.GetNumBombs();
    CapturedLog log;
    const int32_t coins = player.GetNumCoins();
    player.Actives.UseActiveItem(player, 488, true, true, false, true);
    const int32_t first = player.Actives.BorrowedActiveItem;
    EXPECT_EQ(first, 505) << "pinned by the seed";
    EXPECT_TRUE(log.Contains("Bramble Goblet Collectible 505"));
    EXPECT_TRUE(player.Inventory.HasCollectible(first));
    EXPECT_EQ(player.GetNumBombs() - bombs, 1);
    EXPECT_EQ(player.GetNumCoins() - coins, 2);
    EXPECT_EQ(player.Health.SoulHearts, 2);

    // A new seed makes the second draw an active item, which covers the other branch: it is used
    // at once instead of giving pickups.
    player.GetCollectibleRNG(488).SetSeed(437, RNG::kDefaultShiftIdx);
    player.Actives.UseActiveItem(player, 488, true, true, false, true);
    EXPECT_EQ(player.Actives.BorrowedActiveItem, 292) << "pinned by the seed";
    EXPECT_FALSE(player.Inventory.HasCollectible(first)) << "the first loan went back";
    EXPECT_TRUE(player.Inventory.HasCollectible(292));
    // The loan goes back but its pickups stay: 2 half soul hearts from item 505 plus 2 from the
    // dark book make 4. The bomb count likewise remains one above the start.
    EXPECT_EQ(player.Health.SoulHearts, 4) << "the borrowed dark book was used";
    // Index 3 falls in the second soul heart, the one the dark book added, and index 1 in the
    // first, which came with item 505.
    EXPECT_TRUE(player.Health.IsBlackHeart(3));
    EXPECT_FALSE(player.Health.IsBlackHeart(1)) << "the lent soul hearts stay soul hearts";
    EXPECT_EQ(player.GetNumBombs() - bombs, 1) << "an active item gives no pickups";

    std::unique_ptr<ActivePlayer> baby = world.MakePlayer(PlayerCoopBaby);
    baby->Actives.UseActiveItem(*baby, 488, true, true, false, true);
    EXPECT_EQ(baby->Actives.BorrowedActiveItem, 0) << "not for a co-op baby";
}

// The random-use item uses one item of its list, the global generator deciding: the pill giver,
// last on the list, for seed 26 and not for seed 1.
TEST_F(ActiveItemSelfTest, TheRandomUseItemReachesThePillGiverLastOnItsList)
{
    struct Case
    {
        uint32_t Seed;
        bool Pill;
    };
    for (const Case c : {Case{26, true}, Case{1, false}})
    {
        // A new player for each seed starts without a pill, so a filled slot 0 can only come from
        // this use.
        auto player = m_world.MakePlayer(PlayerMain);
        // Seeded after the player is made, so that draws made while building it cannot shift the
        // one that picks the item.
        SeedRandom(c.Seed);
        player->Actives.UseActiveItem(*player, 124, true, true, false, true);
        EXPECT_EQ(player->Pocket.GetPill(0) != 0, c.Pill) << "seed " << c.Seed;
    }
}
