/*
 * Tests the table of item rules, whose rows say what a held item does to a player's statistics and
 * shots. A test adds rows, hands the item to a StatsPlayer, then either evaluates and reads Stats
 * or asks GetTearHitParams for shots. Added rows are shared by all tests, so a test that adds some
 * keeps an AddedRows alive to drop them again. Shot chances draw from the global random generator,
 * which is reseeded before shots are counted or hashed. The last test writes what the built-in
 * items do into one text and compares it with a golden file.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "GoldenFile.h"
#include "Math/Random.h"
#include "StatsPlayer.h"
#include "core/ids/WeaponIds.h"
#include "player/ItemRules.h"

namespace {

// Past the shipped collectibles and trinkets, inside the player's count tables.
constexpr int32_t kNewItem = 600;

constexpr uint64_t Bit(int n)
{
    // The one is widened before the shift: a plain int could not reach bits such as 45 or 61. n
    // must stay within 0 to 63.
    return uint64_t{1} << n;
}

// Rows a test adds go again when it ends.
class AddedRows
{
public:
    AddedRows() = default;
    // Runs also when an ASSERT leaves the test early. It clears every added row, not just those of
    // this scope, so two of these must not overlap.
    ~AddedRows() { ItemRules::RemoveAdded(); }
    AddedRows(const AddedRows&) = delete;
    AddedRows& operator=(const AddedRows&) = delete;
};

TEST(ItemRulesTest, APassiveItemIsOneRowOfStepsAndFlags)
{
    AddedRows rows;
    ItemRule rule;
    rule.Id = kNewItem;
    rule.Steps[0] = {StatSum::DamageUp, 1.0f};
    rule.Steps[1] = {StatSum::SpeedFlat, 0.3f};
    rule.TearFlags = Bit(45);
    ASSERT_TRUE(ItemRules::Add(rule));

    StatsPlayer without;
    without.Evaluate();
    EXPECT_FLOAT_EQ(without.Stats.Damage, 3.5f);
    EXPECT_FLOAT_EQ(without.Stats.MoveSpeed, 1.0f);
    EXPECT_EQ(without.Stats.TearFlags, 0u);

    StatsPlayer holder;
    holder.Give(kNewItem);
    holder.Evaluate();
    // The damage up goes under the root, 3.5 * sqrt(2.2) or about 5.19, while the flat speed is
    // simply added, 1.0 + 0.3.
    EXPECT_NEAR(holder.Stats.Damage, 3.5f * std::sqrt(2.2f), 1e-4f);
    EXPECT_NEAR(holder.Stats.MoveSpeed, 1.3f, 1e-6f);
    EXPECT_EQ(holder.Stats.TearFlags, Bit(45));

    // Only the flagged steps are rebuilt.
    StatsPlayer damageOnly;
    damageOnly.Give(kNewItem);
    damageOnly.Evaluate(CacheDamage);
    EXPECT_NEAR(damageOnly.Stats.Damage, 3.5f * std::sqrt(2.2f), 1e-4f);
    EXPECT_FLOAT_EQ(damageOnly.Stats.MoveSpeed, 1.0f);
    EXPECT_EQ(damageOnly.Stats.TearFlags, 0u);
}

TEST(ItemRulesTest, EachTestCountsItsItemItsOwnWay)
{
    struct Case
    {
        const char* what;
        ItemKind kind;
        ItemTest test;
        std::function<void(StatsPlayer&)> setUp;
        // Expected luck, which is 1.5 times the count the test yields: two copies give 3.0, two
        // copies and one effect under Both give 4.5, three copies under Has still give 1.5.
        float luck;
    };
    const Case cases[] = {
        {"not held", ItemKind::Collectible, ItemTest::Count, [](StatsPlayer&) {}, 0.0f},
        {"copies", ItemKind::Collectible, ItemTest::Count, [](StatsPlayer& p) { p.Give(kNewItem, 2); }, 3.0f},
        {"copies leave out the effect", ItemKind::Collectible, ItemTest::Count,
         [](StatsPlayer& p) { p.GiveEffect(kNewItem); }, 0.0f},
        {"effects", ItemKind::Collectible, ItemTest::Effect, [](StatsPlayer& p) { p.GiveEffect(kNewItem, 2); }, 3.0f},
        {"effects leave out the copies", ItemKind::Collectible, ItemTest::Effect,
         [](StatsPlayer& p) { p.Give(kNewItem); }, 0.0f},
        {"both", ItemKind::Collectible, ItemTest::Both,
         [](StatsPlayer& p) { p.Give(kNewItem, 2); p.GiveEffect(kNewItem); }, 4.5f},
        {"has counts once", ItemKind::Collectible, ItemTest::Has, [](StatsPlayer& p) { p.Give(kNewItem, 3); }, 1.5f},
        {"has leaves out the effect", ItemKind::Collectible, ItemTest::Has,
         [](StatsPlayer& p) { p.GiveEffect(kNewItem); }, 0.0f},
        {"has or effect: the effect alone", ItemKind::Collectible, ItemTest::HasOrEffect,
         [](StatsPlayer& p) { p.GiveEffect(kNewItem, 2); }, 1.5f},
        {"has or effect: both count once", ItemKind::Collectible, ItemTest::HasOrEffect,
         [](StatsPlayer& p) { p.Give(kNewItem, 2); p.GiveEffect(kNewItem); }, 1.5f},
        {"held: the effect alone", ItemKind::Collectible, ItemTest::Held,
         [](StatsPlayer& p) { p.GiveEffect(kNewItem, 2); }, 1.5f},
        {"held: nothing", ItemKind::Collectible, ItemTest::Held, [](StatsPlayer&) {}, 0.0f},
        {"zodiac: the sign", ItemKind::Collectible, ItemTest::Zodiac,
         [](StatsPlayer& p) { p.ZodiacEffect = kNewItem; }, 1.5f},
        {"zodiac: held", ItemKind::Collectible, ItemTest::Zodiac, [](StatsPlayer& p) { p.Give(kNewItem, 2); }, 1.5f},
        {"zodiac: another sign", ItemKind::Collectible, ItemTest::Zodiac,
         [](StatsPlayer& p) { p.ZodiacEffect = kNewItem + 1; }, 0.0f},
        {"a trinket held", ItemKind::Trinket, ItemTest::Count, [](StatsPlayer& p) { p.GiveTrinket(kNewItem); }, 1.5f},
        {"a trinket is not the collectible", ItemKind::Trinket, ItemTest::Count,
         [](StatsPlayer& p) { p.Give(kNewItem); }, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Scoped to the loop body, so the row is gone before the next case adds its own under the
        // same id. Add would refuse a key that is still taken.
        AddedRows rows;
        ItemRule rule;
        rule.Kind = c.kind;
        rule.Id = kNewItem;
        rule.Steps[0] = {StatSum::LuckExtra, 1.5f, c.test};
        ASSERT_TRUE(ItemRules::Add(rule));
        StatsPlayer player;
        c.setUp(player);
        player.Evaluate(CacheLuck);
        EXPECT_FLOAT_EQ(player.Stats.Luck, c.luck);
    }
}

TEST(ItemRulesTest, TheFlagTestDecidesWhenTheBitsCome)
{
    struct Case
    {
        ItemTest test;
        bool effectOnly;
        uint64_t flags;
    };
    const Case cases[] = {
        {ItemTest::Has, false, Bit(61)},
        {ItemTest::Has, true, 0},
        {ItemTest::HasOrEffect, true, Bit(61)},
    };
    for (const Case& c : cases)
    {
        AddedRows rows;
        ItemRule rule;
        rule.Id = kNewItem;
        rule.TearFlags = Bit(61);
        rule.FlagTest = c.test;
        ASSERT_TRUE(ItemRules::Add(rule));
        StatsPlayer player;
        if (c.effectOnly)
            player.GiveEffect(kNewItem);
        else
            player.Give(kNewItem);
        player.Evaluate(CacheTearFlags);
        EXPECT_EQ(player.Stats.TearFlags, c.flags) << static_cast<int>(c.test) << " " << c.effectOnly;
    }
}

TEST(ItemRulesTest, RowsAreKeyedByKindAndIdWithAFixedRoomForMore)
{
    AddedRows rows;
    const size_t builtIn = ItemRules::All().size();
    ASSERT_NE(ItemRules::Find(ItemKind::Collectible, 12), nullptr);
    EXPECT_EQ(ItemRules::Find(ItemKind::Collectible, 12)->Id, 12);
    ASSERT_NE(ItemRules::Find(ItemKind::Trinket, 12), nullptr);
    EXPECT_EQ(ItemRules::Find(ItemKind::Trinket, 12)->Kind, ItemKind::Trinket);
    ASSERT_NE(ItemRules::Find(ItemKind::Collectible, 14), nullptr);
    EXPECT_EQ(ItemRules::Find(ItemKind::Trinket, 14), nullptr);

    ItemRule taken;
    taken.Id = 12;
    EXPECT_FALSE(ItemRules::Add(taken)) << "a collectible that has a row";
    ItemRule trinket;
    trinket.Kind = ItemKind::Trinket;
    trinket.Id = 14;
    EXPECT_TRUE(ItemRules::Add(trinket)) << "the same id as a collectible with a row";

    // Starts at 1 because trinket 14 already took one place: capacity - 1 more rows fill the table
    // exactly. Id 600 itself stays unused.
    for (int32_t i = 1; i < ItemRules::kAddedCapacity; ++i)
    {
        ItemRule more;
        more.Id = kNewItem + i;
        EXPECT_TRUE(ItemRules::Add(more)) << i;
    }
    ItemRule past;
    // This id has no row, so the refusal can come only from the full table. The same rule is
    // accepted after RemoveAdded below.
    past.Id = kNewItem;
    EXPECT_FALSE(ItemRules::Add(past)) << "past the room for added rows";
    EXPECT_EQ(ItemRules::All().size(), builtIn + ItemRules::kAddedCapacity);

    ItemRules::RemoveAdded();
    EXPECT_EQ(ItemRules::All().size(), builtIn);
    EXPECT_EQ(ItemRules::Find(ItemKind::Trinket, 14), nullptr);
    EXPECT_TRUE(ItemRules::Add(past));
}

// A chance past the built-in ones, that tints, sets bit 60 and the variant 40.
ItemRule ChanceRow(int32_t id, int32_t rank)
{
    ItemRule rule;
    rule.Id = id;
    rule.Shot.Rank = rank;
    rule.Shot.Floor = 1;
    rule.Shot.Start = 4;
    rule.Shot.Factor = 1.0f;
    rule.Shot.Flags = Bit(60);
    rule.Shot.Tints = true;
    rule.Shot.Tint[0] = 0.25f;
    rule.Shot.Offset[0] = 0.5f;
    rule.Shot.Variant = 40;
    return rule;
}

constexpr int32_t kSeeds = 200;

// How many of the seeds' shots take the chance.
int32_t Hits(StatsPlayer& player, float luck, int32_t weapon = 1)
{
    // Luck is written straight into the stats. An Evaluate after this would rebuild it from the
    // player's items.
    player.Stats.Luck = luck;
    int32_t hits = 0;
    for (uint32_t seed = 1; seed <= static_cast<uint32_t>(kSeeds); ++seed)
    {
        SeedRandom(seed);
        const PlayerWeapons::TearParams shot = player.Weapons.GetTearHitParams(weapon, 1.0f, 1);
        // Bit 60 marks a taken chance. The looks are checked only on such shots, so a caller has
        // to compare the returned count as well.
        if ((shot.TearFlags & Bit(60)) == 0)
            continue;
        ++hits;
        EXPECT_EQ(shot.TearVariant, 40);
        // Weapon 1 takes the row's tint. The other weapon used here is the bomb, 5, with a row
        // that does not tint bombs, so its tint stays at 1.0.
        EXPECT_FLOAT_EQ(shot.TearColor.Tint[0], weapon == 1 ? 0.25f : 1.0f);
        EXPECT_FLOAT_EQ(shot.TearColor.Offset[0], 0.5f);
    }
    return hits;
}

TEST(ItemRulesTest, AShotChanceGrowsWithLuckToItsFloor)
{
    AddedRows rows;
    ASSERT_TRUE(ItemRules::Add(ChanceRow(kNewItem, 20)));
    StatsPlayer player;
    player.Give(kNewItem);
    // One in max(1, 4 - luck): every shot from luck 3 on.
    EXPECT_EQ(Hits(player, 3.0f), kSeeds);
    EXPECT_EQ(Hits(player, 5.0f), kSeeds);
    // One in two, four and seven, as the seeds draw them.
    EXPECT_EQ(Hits(player, 2.0f), 95);
    // One in 4 and one in 7 of 200 would be about 50 and 29 on average. The expected counts are
    // exact, so a change in the generator or in the numbers a shot draws before this chance moves
    // them.
    EXPECT_EQ(Hits(player, 0.0f), 40);
    EXPECT_EQ(Hits(player, -3.0f), 27);
}

TEST(ItemRulesTest, AChanceDrawsOnlyWhileItsItemIsHeld)
{
    AddedRows rows;
    ASSERT_TRUE(ItemRules::Add(ChanceRow(kNewItem, 20)));
    StatsPlayer player;
    SeedRandom(7);
    // The number that comes straight after seed 7. Getting it again after a shot shows that the
    // shot drew nothing; a different one shows a draw.
    const uint32_t first = Random();
    SeedRandom(7);
    player.Weapons.GetTearHitParams(1, 1.0f, 1);
    EXPECT_EQ(Random(), first) << "nothing held draws nothing";
    EXPECT_EQ(Hits(player, 10.0f), 0);
    player.Give(kNewItem);
    SeedRandom(7);
    player.Weapons.GetTearHitParams(1, 1.0f, 1);
    EXPECT_NE(Random(), first) << "the held item's chance drew";
}

TEST(ItemRulesTest, ChancesGoByRankAndBombsMayKeepTheirTint)
{
    AddedRows rows;
    ItemRule early = ChanceRow(kNewItem, 20);
    // Differs from the 0.25 of the later rank. Hits expects 0.25, so it would fail if ranks were
    // ignored and this row, added last, had the final word.
    early.Shot.Tint[0] = 0.75f;
    early.Shot.TintsBombs = false;
    ItemRule late = ChanceRow(kNewItem + 1, 21);
    // Added first, taken second.
    ASSERT_TRUE(ItemRules::Add(late));
    ASSERT_TRUE(ItemRules::Add(early));
    StatsPlayer player;
    player.Give(kNewItem);
    player.Give(kNewItem + 1);
    EXPECT_EQ(Hits(player, 3.0f), kSeeds) << "the later rank's tint stays";

    StatsPlayer bomber;
    bomber.Give(kNewItem);
    EXPECT_EQ(Hits(bomber, 3.0f, 5), kSeeds) << "a bomb keeps its tint but takes the offset";

    ItemRule percent = ChanceRow(kNewItem + 2, 22);
    percent.Shot.Percent = 100;
    // Under the luck rule this floor would make the chance one in 1000 at best. Hitting on all 200
    // seeds at luck -50 shows that Percent decides instead.
    percent.Shot.Floor = 1000;
    ASSERT_TRUE(ItemRules::Add(percent));
    StatsPlayer sure;
    sure.Give(kNewItem + 2);
    EXPECT_EQ(Hits(sure, -50.0f), kSeeds) << "a percent chance ignores the luck";
}

TEST(ItemRulesTest, LooksScaleTheShotAndTheLastRankedVariantStays)
{
    AddedRows rows;
    ItemRule big;
    big.Id = kNewItem;
    big.Look = {.Rank = 20, .Scale = 2.0f, .Variant = 41, .BloodVariant = 42};
    ItemRule plainLook;
    plainLook.Id = kNewItem + 1;
    plainLook.Look = {.Rank = 21, .Variant = 43};
    // Added in the opposite order of their ranks, so the variant 43 below comes from rank 21 and
    // not from the order of adding.
    ASSERT_TRUE(ItemRules::Add(plainLook));
    ASSERT_TRUE(ItemRules::Add(big));

    StatsPlayer plain;
    const PlayerWeapons::TearParams none = plain.Weapons.GetTearHitParams(1, 1.0f, 1);
    StatsPlayer holder;
    holder.Give(kNewItem);
    const PlayerWeapons::TearParams one = holder.Weapons.GetTearHitParams(1, 1.0f, 1);
    EXPECT_FLOAT_EQ(one.TearScale, 2.0f * none.TearScale);
    EXPECT_EQ(one.TearVariant, 41);

    holder.Give(kNewItem + 1);
    EXPECT_EQ(holder.Weapons.GetTearHitParams(1, 1.0f, 1).TearVariant, 43) << "the later rank";

    // A blood-look item makes the shot bloody before the looks.
    StatsPlayer bloody;
    bloody.Give(kNewItem);
    bloody.Give(7);
    EXPECT_EQ(bloody.Weapons.GetTearHitParams(1, 1.0f, 1).TearVariant, 42);
    // Only the row goes; the player still holds the item. The next shot already lacks the look, so
    // a row must stay in the table for as long as its look is wanted.
    ItemRules::RemoveAdded();
    EXPECT_EQ(bloody.Weapons.GetTearHitParams(1, 1.0f, 1).TearVariant, 1) << "the plain blood tear without the row";
}

// One player type shoots bones where the others shoot plain tears.
TEST(ItemRulesTest, OnlyTheBoneShootingTypeShootsBones)
{
    // 15 and 17 sit on both sides of 16, so a range check in place of an exact match would show.
    for (const int32_t type : {0, 15, 16, 17})
    {
        StatsPlayer player;
        player.PlayerType = type;
        const int32_t variant = player.Weapons.GetTearHitParams(1, 1.0f, 1).TearVariant;
        EXPECT_EQ(variant == TearBone, type == 16) << "type " << type << " shoots variant " << variant;
    }
}

constexpr int32_t kLastCollectible = 552;
constexpr int32_t kLastTrinket = 128;
constexpr uint32_t kShotSeeds = 16;

// FNV-1a over the shots' look and flags, so a line stays short.
uint64_t Mix(uint64_t hash, const void* data, size_t size)
{
    // Bytes are read as unsigned so that values from 128 up are not sign-extended before the xor.
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// Fields are fed one at a time, not as a whole struct, so padding stays out of the hash. Their
// order and sizes count: changing either gives other digests for the same shots. Floats are hashed
// by their bytes, so even a tiny rounding difference shows.
uint64_t ShotsDigest(StatsPlayer& player, float luck)
{
    player.Stats.Luck = luck;
    uint64_t hash = 14695981039346656037ull;
    for (uint32_t seed = 1; seed <= kShotSeeds; ++seed)
    {
        SeedRandom(seed);
        const PlayerWeapons::TearParams shot = player.Weapons.GetTearHitParams(1, 1.0f, 1);
        hash = Mix(hash, &shot.TearVariant, sizeof(shot.TearVariant));
        hash = Mix(hash, &shot.TearFlags, sizeof(shot.TearFlags));
        hash = Mix(hash, &shot.TearScale, sizeof(shot.TearScale));
        hash = Mix(hash, shot.TearColor.Tint, sizeof(shot.TearColor.Tint));
        hash = Mix(hash, shot.TearColor.Offset, sizeof(shot.TearColor.Offset));
    }
    return hash;
}

std::string Describe(const std::function<void(StatsPlayer&)>& setUp)
{
    StatsPlayer player;
    setUp(player);
    player.Evaluate(0xFFFFFFFFu & ~static_cast<uint32_t>(CacheFamiliars));
    const PlayerStats& s = player.Stats;
    char line[320];
    // Five significant digits, so smaller differences do not reach the table. This text is written
    // before the digests because ShotsDigest overwrites Stats.Luck, which is printed here.
    std::snprintf(line, sizeof(line),
                  "damage %.5g poison %.5g delay %d shot speed %.5g height %.5g fall %.5g accel %.5g speed %.5g "
                  "luck %.5g flags %016" PRIx64 " flying %d",
                  s.Damage, s.TearPoisonDamage, s.MaxFireDelay, s.ShotSpeed, s.TearHeight, s.TearFallingSpeed,
                  s.TearFallingAcceleration, s.MoveSpeed, s.Luck, s.TearFlags, s.CanFly ? 1 : 0);
    // Luck 40 takes every chance at its floor.
    char shots[100];
    // The compiler may run the three calls in any order. Each sets its own luck and reseeds before
    // a shot, so the digests do not depend on it. The text takes 57 characters and its end mark,
    // well within the 100.
    std::snprintf(shots, sizeof(shots), " shots %016" PRIx64 " %016" PRIx64 " %016" PRIx64, ShotsDigest(player, 0.0f),
                  ShotsDigest(player, 10.0f), ShotsDigest(player, 40.0f));
    return std::string(line) + shots;
}

// Every collectible and trinket alone (one copy, two copies, its room effect, the zodiac's
// sign), one line for each that changes the statistics or the shots of a plain player.
TEST(ItemRulesTest, EveryItemAloneKeepsItsRecordedStatisticsAndShots)
{
    const std::string plain = Describe([](StatsPlayer&) {});
    std::string table = "plain: " + plain + "\n";
    auto add = [&](const std::string& what, const std::function<void(StatsPlayer&)>& setUp) {
        const std::string line = Describe(setUp);
        // An item that does nothing on its own leaves the same text and gets no line. If it starts
        // to do something, it shows up as an added line.
        if (line != plain)
            table += what + ": " + line + "\n";
    };
    for (int32_t id = 1; id <= kLastCollectible; ++id)
    {
        const std::string name = "collectible " + std::to_string(id);
        add(name, [id](StatsPlayer& p) { p.Give(id); });
        add(name + " x2", [id](StatsPlayer& p) { p.Give(id, 2); });
        add(name + " effect", [id](StatsPlayer& p) { p.GiveEffect(id); });
        // The sign is set to each collectible in turn, not just to zodiac items, so the table also
        // records which ones react to it.
        add(name + " sign", [id](StatsPlayer& p) { p.ZodiacEffect = id; });
    }
    for (int32_t id = 1; id <= kLastTrinket; ++id)
        add("trinket " + std::to_string(id), [id](StatsPlayer& p) { p.GiveTrinket(id); });
    std::string message;
    EXPECT_TRUE(GoldenFile("items/item-rules.golden").Matches(table, message)) << message;
}

} // namespace
