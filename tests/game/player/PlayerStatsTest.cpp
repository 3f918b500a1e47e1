/*
 * Drives the player's statistics evaluation from end to end: weapon kinds, flight, luck,
 * balancing, challenge rules, mod hooks and the final limits. Evaluate takes a mask of pending
 * steps, runs them in a fixed order that hands each step's flag to the mods, and holds the results
 * to their limits even when the mask is zero. Most tests arrange a fresh player, evaluate it and
 * read Stats; a run host declared in a test supplies the challenge, debug flag and unlocks. The
 * last test works on bare PlayerStats without a player.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <limits>
#include <vector>

#include "StatsPlayer.h"

namespace {

// Collects the kinds in ascending order, so expected lists must be ascending too. Kinds outside 0
// to 10 would go unnoticed.
std::vector<int32_t> WeaponsOf(const Entity_Player& player)
{
    std::vector<int32_t> types;
    for (int32_t type = 0; type < 11; ++type)
        if (player.HasWeaponType(type))
            types.push_back(type);
    return types;
}

TEST(PlayerStatsTest, APlainPlayerEvaluatesToTheBaseStatistics)
{
    StatsPlayer player;
    player.Evaluate();
    const PlayerStats& stats = player.Stats;
    EXPECT_EQ(stats.MaxFireDelay, 10);
    EXPECT_FLOAT_EQ(stats.ShotSpeed, 1.0f);
    EXPECT_FLOAT_EQ(stats.Damage, 3.5f);
    EXPECT_FLOAT_EQ(stats.TearPoisonDamage, 3.5f);
    EXPECT_FLOAT_EQ(stats.TearHeight, -23.75f);
    EXPECT_FLOAT_EQ(stats.TearFallingSpeed, 0.0f);
    EXPECT_FLOAT_EQ(stats.TearFallingAcceleration, 0.0f);
    EXPECT_FLOAT_EQ(stats.MoveSpeed, 1.0f);
    EXPECT_FLOAT_EQ(stats.Luck, 0.0f);
    EXPECT_EQ(stats.TearFlags, 0u);
    EXPECT_FALSE(stats.CanFly);
    EXPECT_EQ(player.GetGridCollisionClass(), EntityGridCollisionClass::Ground);
    EXPECT_EQ(WeaponsOf(player), std::vector<int32_t>{1});
    // Nothing may stay pending after a full evaluation, or the next one would rebuild more than it
    // was asked to.
    EXPECT_EQ(stats.CacheFlags, 0u);
}

TEST(PlayerStatsTest, OnlyPendingStatisticsAreRebuiltButTheClampsAlwaysHold)
{
    struct Case
    {
        const char* what;
        float moveSpeed, damage, shotSpeed, tearHeight;
        int32_t fireDelay;
        float wantSpeed, wantDamage, wantShotSpeed, wantHeight;
        int32_t wantDelay;
    };
    // With an empty mask the values planted by hand must survive unless a limit catches them:
    // damage 9.0 stays instead of going back to 3.5, while speed 3.0 drops to 2.0. For the height
    // the limit is an upper one, since heights are negative: -2 becomes -5 and -40 is left alone.
    const Case cases[] = {
        {"above the limits", 3.0f, 0.2f, 0.3f, -2.0f, 0, 2.0f, 0.5f, 0.6f, -5.0f, 1},
        {"below the speed floor", 0.05f, 0.5f, 0.6f, -5.0f, 1, 0.1f, 0.5f, 0.6f, -5.0f, 1},
        {"inside every limit", 1.5f, 9.0f, 1.7f, -40.0f, 3, 1.5f, 9.0f, 1.7f, -40.0f, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StatsPlayer player;
        player.Stats.MoveSpeed = c.moveSpeed;
        player.Stats.Damage = c.damage;
        player.Stats.ShotSpeed = c.shotSpeed;
        player.Stats.TearHeight = c.tearHeight;
        player.Stats.MaxFireDelay = c.fireDelay;
        player.Evaluate(0);
        EXPECT_FLOAT_EQ(player.Stats.MoveSpeed, c.wantSpeed);
        EXPECT_FLOAT_EQ(player.Stats.Damage, c.wantDamage);
        EXPECT_FLOAT_EQ(player.Stats.ShotSpeed, c.wantShotSpeed);
        EXPECT_FLOAT_EQ(player.Stats.TearHeight, c.wantHeight);
        EXPECT_EQ(player.Stats.MaxFireDelay, c.wantDelay);
    }
}

TEST(PlayerStatsTest, TheFirstMatchingWeaponRuleDecidesTheWeaponKinds)
{
    struct Case
    {
        // The list is only a view of a braced array. It stays valid because Case is an aggregate
        // initialized in place, which makes the arrays live as long as the cases table; a
        // constructor taking the list would leave it dangling.
        std::initializer_list<int32_t> items;
        int32_t playerType;
        int32_t babySkin;
        std::vector<int32_t> weapons;
    };
    // Each row gives the items, the player type, the baby skin (-1 for none) and the kinds
    // expected. Type 16 and baby skin 57 lead to kind 10 alone, whatever else is held in their
    // rows. Elsewhere kinds can combine: 114, 68, 52 and 395 together give 3, 4, 5 and 9.
    const Case cases[] = {
        {{}, 0, -1, {1}},
        {{118, 114}, 0, -1, {4}},
        {{}, 7, -1, {2}},
        {{149}, 7, -1, {1, 2}},
        {{395}, 7, -1, {9}},
        {{118, 395}, 0, -1, {9}},
        {{395, 68}, 0, -1, {3, 9}},
        {{168, 68, 114}, 16, -1, {10}},
        {{168}, 0, 57, {10}},
        {{168, 68, 531}, 0, -1, {3, 6}},
        {{531}, 0, -1, {1}},
        {{531, 229, 114}, 0, -1, {4, 7}},
        {{114, 68, 52, 395}, 0, -1, {3, 4, 5, 9}},
        {{52, 118}, 0, -1, {2, 5}},
        {{118, 149}, 0, -1, {1, 2}},
        {{68, 329}, 0, -1, {3}},
        {{329, 229}, 0, -1, {8}},
        {{229}, 0, -1, {7}},
        // The exclusions: the burst keeps the bombs out, the beam the tech laser.
        {{52, 229}, 0, -1, {7}},
        {{52, 118, 68}, 0, -1, {2, 5}},
    };
    for (const Case& c : cases)
    {
        StatsPlayer player;
        for (int32_t id : c.items)
            player.Give(id);
        player.PlayerType = c.playerType;
        if (c.babySkin >= 0)
            player.MakeBaby(c.babySkin);
        player.Evaluate(0x100);
        EXPECT_EQ(WeaponsOf(player), c.weapons) << "first item " << (c.items.size() ? *c.items.begin() : 0)
                                                << ", type " << c.playerType;
    }
}

// Counts its removals, so a test sees which held entity went.
class HeldEntity : public Entity
{
public:
    int Removed = 0;
    bool HandleCollision(Entity*, bool) override { return false; }
    // Forwards to the base after counting, so the entity still goes through its normal removal.
    void Remove() override
    {
        ++Removed;
        Entity::Remove();
    }
};

TEST(PlayerStatsTest, WeaponEntitiesGoOnlyWhenTheWeaponKindsChange)
{
    // The held entities outlive the player, whose end lets go of its references to them.
    HeldEntity weapon, firing, aim, active;
    StatsPlayer player;
    player.Weapons.WeaponEntity = EntityHandle(&weapon);
    player.Weapons.FiringEntityB = EntityHandle(&firing);
    player.Weapons.AimEntity = EntityHandle(&aim);
    player.ActiveWeaponEntity = EntityHandle(&active);

    // A plain player already has kind 1, so this evaluation finds the same kinds and must leave
    // the held entities alone.
    player.Evaluate(0x100);
    EXPECT_EQ(weapon.Removed + firing.Removed + aim.Removed, 0) << "tears stay tears";

    // Item 118 turns kind 1 into kind 2, and that change is what removes the entities, once each.
    player.Give(118);
    player.Evaluate(0x100);
    EXPECT_EQ(weapon.Removed, 1);
    EXPECT_EQ(firing.Removed, 1);
    EXPECT_EQ(aim.Removed, 1);
    EXPECT_EQ(active.Removed, 0) << "only the three weapon references are dropped";

    // The change dropped this reference, so it is set again; otherwise the last check would pass
    // merely because there was nothing left to remove.
    player.Weapons.WeaponEntity = EntityHandle(&weapon);
    player.Evaluate(0x100);
    EXPECT_EQ(weapon.Removed, 1) << "the same beam again removes nothing";
}

TEST(PlayerStatsTest, FlyingFollowsItemsFormsEffectsAndTypes)
{
    struct Case
    {
        const char* what;
        int32_t item, effect, form, playerType;
        bool baby;
        bool flies;
    };
    // Item 0, effect 0 and form -1 mean that the row leaves that source out. Rows differ in one
    // source at a time, so a failure points at the rule that broke. Item 183 and form 2 guard
    // against treating every item or form as lifting.
    const Case cases[] = {
        {"nothing", 0, 0, -1, 0, false, false},
        {"a wing item", 185, 0, -1, 0, false, true},
        {"another wing item", 82, 0, -1, 0, false, true},
        {"an item that does not lift", 183, 0, -1, 0, false, false},
        {"a lifting effect", 0, 33, -1, 0, false, true},
        {"the wing item's effect", 0, 20, -1, 0, false, true},
        {"a flying form", 0, 0, 14, 0, false, true},
        {"a walking form", 0, 0, 2, 0, false, false},
        {"a ghostly type", 0, 0, -1, 10, false, true},
        {"the beam type", 0, 0, -1, 7, false, true},
        {"the soul half", 0, 0, -1, 17, false, true},
        {"a co-op baby", 0, 0, -1, 0, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StatsPlayer player;
        if (c.item != 0)
            player.Give(c.item);
        if (c.effect != 0)
            player.GiveEffect(c.effect);
        if (c.form >= 0)
            player.Inventory.PlayerFormCounters[c.form] = 3;
        player.PlayerType = c.playerType;
        if (c.baby)
            player.MakeBaby(0);
        player.Evaluate(0x80);
        EXPECT_EQ(player.Stats.CanFly, c.flies);
        // Flight and collision class must agree: a flier is stopped by walls only, a walker by the
        // ground grid as well.
        EXPECT_EQ(player.GetGridCollisionClass(),
                  c.flies ? EntityGridCollisionClass::Walls : EntityGridCollisionClass::Ground);
    }
}

TEST(PlayerStatsTest, AModThatGroundsThePlayerAlsoGroundsItsCollisionClass)
{
    StatsPlayer player;
    player.Give(185);
    // Item 185 would grant flight, and the hook takes it away during the same step. Ending on
    // Ground shows that the collision class is set from the value the mods leave, not from the one
    // computed before them.
    EvaluationHook hook([](Entity_Player* p, int32_t flag) {
        if (flag == 0x80)
            p->Stats.CanFly = false;
    });
    player.Evaluate(0x80);
    EXPECT_FALSE(player.Stats.CanFly);
    EXPECT_EQ(player.GetGridCollisionClass(), EntityGridCollisionClass::Ground);
}

TEST(PlayerStatsTest, LuckSumsItsItemsStepsPillsAndTypes)
{
    struct Case
    {
        const char* what;
        std::function<void(StatsPlayer&)> setUp;
        float luck;
    };
    // Sources add up and may be negative: three donations with a step of -1 give 2, and three
    // lucky pills against one unlucky pill give 2 as well. Copies count, so item 46 held twice
    // gives 2. Trinket 101 needs an active item in the slot before it adds its 2.
    const Case cases[] = {
        {"nothing", [](StatsPlayer&) {}, 0.0f},
        {"two lucky items", [](StatsPlayer& p) { p.Give(46, 2); }, 2.0f},
        {"items outside the group", [](StatsPlayer& p) { p.Give(355); p.Give(343); }, 2.0f},
        {"donations and steps", [](StatsPlayer& p) { p.Stats.DonationLuck = 3; p.Stats.StatSteps[5] = -1; }, 2.0f},
        {"lucky and unlucky pills", [](StatsPlayer& p) { p.Inventory.PillEffectUses[18] = 3; p.Inventory.PillEffectUses[17] = 1; }, 2.0f},
        {"a drawn modifier", [](StatsPlayer& p) { p.Stats.StatModifiers[5] = 0.5f; }, 0.5f},
        {"the extra-life type", [](StatsPlayer& p) { p.PlayerType = 8; }, -1.0f},
        {"the unlucky type", [](StatsPlayer& p) { p.PlayerType = 14; }, -2.0f},
        {"the luck timer", [](StatsPlayer& p) { p.Stats.StatTimers[4] = 1; }, 2.0f},
        {"the lucky trinket", [](StatsPlayer& p) { p.GiveTrinket(42); }, 1.0f},
        // The doubling active item counts as held: 1, and the trinket twice.
        {"the lucky trinket doubled", [](StatsPlayer& p) { p.GiveTrinket(42); p.Actives.ActiveItems[0] = 439; }, 3.0f},
        {"an empty battery", [](StatsPlayer& p) { p.GiveTrinket(101); p.Actives.ActiveItems[0] = 45; }, 2.0f},
        {"an empty battery needs an active item", [](StatsPlayer& p) { p.GiveTrinket(101); }, 0.0f},
        {"the luck item", [](StatsPlayer& p) { p.Give(492); }, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StatsPlayer player;
        c.setUp(player);
        player.Evaluate(0x400);
        EXPECT_FLOAT_EQ(player.Stats.Luck, c.luck);
    }
}

TEST(PlayerStatsTest, TheHighLuckDebugFlagAddsFifty)
{
    StatsRunHost run;
    run.DebugFlag = 9;
    StatsPlayer player;
    player.Evaluate(0x400);
    EXPECT_FLOAT_EQ(player.Stats.Luck, 50.0f);
}

TEST(PlayerStatsTest, TheBalancingItemAveragesOnlyWhenOneOfItsStatisticsIsPending)
{
    StatsPlayer player;
    player.Give(304);
    player.Evaluate();
    const float damage = player.Stats.Damage;

    // Damage 9.0 lies within the limits, so only a rebuild or a new average could change it. Were
    // the range bit to rebuild the height alone, the 9.0 would enter the average as an excess of
    // 5.5 and leave 3.5 + 5.5 / 4 = 4.875 instead of 3.5.
    player.Stats.Damage = 9.0f;
    player.Evaluate(0x20);
    EXPECT_FLOAT_EQ(player.Stats.Damage, 9.0f) << "tear flags alone leave the four alone";

    player.Evaluate(0x08);
    EXPECT_FLOAT_EQ(player.Stats.Damage, damage) << "the range bit rebuilds all four";
}

TEST(PlayerStatsTest, TheBalancingItemMovesTheFourStatisticsToOneAverage)
{
    struct Case
    {
        const char* what;
        int32_t item;
        bool zodiacCopy;
        float damage, speed, height;
        int32_t fireDelay;
    };
    // b = 0 for the plain player. The damage item that is also a range item (damage 5.1913,
    // height -29.0) gives b = 0.25 (1.6913 + 2.1) = 0.94784, and a fire delay of
    // 1 / 0.11053 = 9.05.
    const Case cases[] = {
        {"plain", 0, false, 3.5f, 1.0f, -23.75f, 10},
        {"one damage item", 345, false, 4.44784f, 1.14218f, -26.11959f, 9},
        {"the zodiac copy", 345, true, 4.44784f, 1.14218f, -26.11959f, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StatsPlayer player;
        // The zodiac copy must balance just as the held item does, so its row expects the same
        // numbers.
        if (c.zodiacCopy)
            player.ZodiacEffect = 304;
        else
            player.Give(304);
        if (c.item != 0)
            player.Give(c.item);
        player.Evaluate();
        EXPECT_NEAR(player.Stats.Damage, c.damage, 1e-3f);
        EXPECT_NEAR(player.Stats.MoveSpeed, c.speed, 1e-3f);
        EXPECT_NEAR(player.Stats.TearHeight, c.height, 1e-3f);
        EXPECT_EQ(player.Stats.MaxFireDelay, c.fireDelay);
    }
}

TEST(PlayerStatsTest, EveryStepHandsItsOwnFlagToTheModsInOrder)
{
    StatsPlayer player;
    // The hook keeps a reference to this vector, so the vector is declared first and outlives it.
    std::vector<int32_t> flags;
    EvaluationHook hook([&flags](Entity_Player*, int32_t flag) { flags.push_back(flag); });
    player.Evaluate(0x7FF);
    // The order is not numeric. Weapon kinds come first, so later steps work with the new weapons,
    // and 0x001 follows 0x002 and 0x004. The mask 0x7FF holds eleven bits, one for each entry.
    const std::vector<int32_t> order = {0x100, 0x002, 0x004, 0x001, 0x008, 0x010, 0x020, 0x040, 0x080, 0x200, 0x400};
    EXPECT_EQ(flags, order);

    // The hook is still attached and would append to the earlier flags. The second mask shows that
    // steps which are not pending are not reported.
    flags.clear();
    player.Evaluate(0x004 | 0x400);
    EXPECT_EQ(flags, (std::vector<int32_t>{0x004, 0x400}));
}

TEST(PlayerStatsTest, TheChallengesStatRulesBendTheirStatistics)
{
    struct Case
    {
        const char* what;
        std::function<void(ChallengeStatRules&)> rules;
        std::function<void(StatsPlayer&)> setUp;
        float damage, shotSpeed, height;
        int32_t fireDelay;
    };
    const auto none = [](StatsPlayer&) {};
    // AddDamage of 1 raises the damage by 1.6913 rather than 1, so it goes in before the damage
    // curve. MaxDamage lifts a plain player to 100 but leaves a baby at 3.5 / 2 = 1.75.
    // MinFireRate is a floor on the delay: 10 becomes 15 and 25 stays. MinShotSpeed works as a
    // ceiling of 1, despite its name, and the general floor of 0.6 still applies beneath it.
    // BigRange subtracts 20 from the height.
    const Case cases[] = {
        {"no rule", [](ChallengeStatRules&) {}, none, 3.5f, 1.0f, -23.75f, 10},
        {"added damage joins the sum", [](ChallengeStatRules& r) { r.AddDamage = 1.0f; }, none, 5.1913f, 1.0f,
         -23.75f, 10},
        {"at least 100 damage", [](ChallengeStatRules& r) { r.MaxDamage = true; }, none, 100.0f, 1.0f, -23.75f, 10},
        {"a baby is not raised, only halved", [](ChallengeStatRules& r) { r.MaxDamage = true; },
         [](StatsPlayer& p) { p.MakeBaby(0); }, 1.75f, 1.0f, -23.75f, 10},
        {"a fire delay of at least 15", [](ChallengeStatRules& r) { r.MinFireRate = 15.0f; }, none, 3.5f, 1.0f,
         -23.75f, 15},
        {"a slower delay stays", [](ChallengeStatRules& r) { r.MinFireRate = 15.0f; },
         [](StatsPlayer& p) { p.Give(52); }, 3.5f, 1.0f, -23.75f, 25},
        {"the shot speed held to 1", [](ChallengeStatRules& r) { r.MinShotSpeed = true; },
         [](StatsPlayer& p) { p.Give(176, 3); }, 3.5f, 1.0f, -23.75f, 10},
        {"the floor of 0.6 still holds", [](ChallengeStatRules& r) { r.MinShotSpeed = true; },
         [](StatsPlayer& p) { p.Give(310); }, 7.0f, 0.6f, -23.75f, 20},
        {"big range: h - 20 after the falling speed", [](ChallengeStatRules& r) { r.BigRange = true; }, none, 3.5f,
         1.0f, -43.75f, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StatsRunHost run;
        run.ChallengeNumber = 7;
        // The rules are read during evaluation, so they are filled in before Evaluate is called.
        c.rules(run.Rules);
        StatsPlayer player;
        c.setUp(player);
        player.Evaluate();
        EXPECT_NEAR(player.Stats.Damage, c.damage, 1e-3f);
        EXPECT_NEAR(player.Stats.ShotSpeed, c.shotSpeed, 1e-5f);
        EXPECT_NEAR(player.Stats.TearHeight, c.height, 1e-4f);
        EXPECT_EQ(player.Stats.MaxFireDelay, c.fireDelay);
    }
}

TEST(PlayerStatsTest, TheMusicSlowsUnderTheTimeSlowingEffects)
{
    for (int32_t effect : {232, 66})
    {
        StatsPlayer player;
        player.GiveEffect(effect);
        EXPECT_FLOAT_EQ(player.GetMusicPitch(), 0.7f) << effect;
    }
    StatsPlayer plain;
    // The pitch depends on the running effect; merely holding item 232 leaves it at 1.0.
    plain.Give(232);
    EXPECT_FLOAT_EQ(plain.GetMusicPitch(), 1.0f) << "the item held without its effect";
    // The player was built before this run, yet the next call returns 1.43: the pitch is worked
    // out from the current run on each call, without an evaluation.
    StatsRunHost run;
    run.ChallengeNumber = 22;
    EXPECT_FLOAT_EQ(plain.GetMusicPitch(), 1.43f);
}

TEST(PlayerStatsTest, TheTearRateAchievementCountsEveryCopyAndTheTearsPill)
{
    struct Case
    {
        int32_t copiesOfFirst;
        int32_t otherItems;
        int32_t pills;
        bool unlocks;
    };
    // The unlock needs a total of ten, with copies and the pill counted: 2 + 7 and 9 + 0 stop at
    // nine, while 2 + 8 and 0 + 9 + 1 reach it.
    const Case cases[] = {{2, 7, 0, false}, {2, 8, 0, true}, {0, 9, 1, true}, {9, 0, 0, false}};
    // There are nine ids here, so otherItems must not exceed 9 or the loop below reads past the
    // end.
    const int32_t others[] = {6, 32, 80, 90, 101, 120, 183, 196, 206};
    for (const Case& c : cases)
    {
        // A new run for each row keeps an unlock from one row out of the next row's list.
        StatsRunHost run;
        StatsPlayer player;
        player.Give(1, c.copiesOfFirst);
        for (int32_t i = 0; i < c.otherItems; ++i)
            player.Give(others[i]);
        player.Inventory.PillEffectUses[16] = c.pills;
        player.CheckTearRateAchievement();
        EXPECT_EQ(run.Unlocked, c.unlocks ? std::vector<int32_t>{378} : std::vector<int32_t>{})
            << c.copiesOfFirst << " + " << c.otherItems << " + " << c.pills;
    }
}

TEST(PlayerStatsTest, BareStatisticsBalanceClampAndTruncateWithoutAPlayer)
{
    // Eight damage above the base is b = 2 for all four: a fire delay of 1 / (2 / 90 + 0.1).
    PlayerStats balanced;
    // The excess of 8 is shared over four statistics, 8 / 4 = 2. That gives damage 3.5 + 2, speed
    // 1 + 2 * 0.15, height -23.75 - 2 * 2.5, and a delay of 8.18 cut to 8.
    balanced.Damage = 11.5f;
    balanced.Balance();
    EXPECT_NEAR(balanced.Damage, 5.5f, 1e-4f);
    EXPECT_NEAR(balanced.MoveSpeed, 1.3f, 1e-4f);
    EXPECT_NEAR(balanced.TearHeight, -28.75f, 1e-4f);
    EXPECT_EQ(balanced.MaxFireDelay, 8);

    struct Clamp
    {
        float speed, shotSpeed, height, damage;
        int32_t fireDelay;
        float wantSpeed, wantShotSpeed, wantHeight, wantDamage;
        int32_t wantFireDelay;
    };
    // The rows sit just outside the lower limits, exactly on them, just inside, and above the
    // speed cap. The last row also shows that shot speed, damage and fire delay have no upper
    // limit at these sizes, and that height has no lower one.
    const Clamp clamps[] = {
        {0.09f, 0.59f, -4.9f, 0.49f, 0, 0.1f, 0.6f, -5.0f, 0.5f, 1},
        {0.1f, 0.6f, -5.0f, 0.5f, 1, 0.1f, 0.6f, -5.0f, 0.5f, 1},
        {2.0f, 0.61f, -5.1f, 0.51f, 2, 2.0f, 0.61f, -5.1f, 0.51f, 2},
        {2.01f, 3.0f, -40.0f, 90.0f, 30, 2.0f, 3.0f, -40.0f, 90.0f, 30},
    };
    for (const Clamp& c : clamps)
    {
        PlayerStats stats;
        stats.MoveSpeed = c.speed;
        stats.ShotSpeed = c.shotSpeed;
        stats.TearHeight = c.height;
        stats.Damage = c.damage;
        stats.MaxFireDelay = c.fireDelay;
        stats.ClampAll();
        EXPECT_FLOAT_EQ(stats.MoveSpeed, c.wantSpeed) << c.speed;
        EXPECT_FLOAT_EQ(stats.ShotSpeed, c.wantShotSpeed) << c.shotSpeed;
        EXPECT_FLOAT_EQ(stats.TearHeight, c.wantHeight) << c.height;
        EXPECT_FLOAT_EQ(stats.Damage, c.wantDamage) << c.damage;
        EXPECT_EQ(stats.MaxFireDelay, c.wantFireDelay) << c.fireDelay;
    }

    // Truncation goes toward zero, so -3.9 gives -3 where rounding down would give -4. Values
    // beyond the int32 range saturate and NaN becomes 0; a bare cast from float is undefined for
    // those inputs.
    EXPECT_EQ(PlayerStats::TruncateToInt(3.9f), 3);
    EXPECT_EQ(PlayerStats::TruncateToInt(-3.9f), -3);
    EXPECT_EQ(PlayerStats::TruncateToInt(3e9f), INT32_MAX);
    EXPECT_EQ(PlayerStats::TruncateToInt(-3e9f), INT32_MIN);
    EXPECT_EQ(PlayerStats::TruncateToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

} // namespace
