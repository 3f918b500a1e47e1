/*
 * Checks how timed status effects on an entity start, combine, count down and end. A typical test
 * spawns an entity through the fixture, puts effects on it with the Add calls and reads back
 * flags, countdowns, colours or hit points, with one Update standing for one frame. The kEffects
 * table lets several tests run the same steps over effects whose Add calls take different
 * arguments. The fixture's player is shared state: its trinkets, items and stats change what
 * happens to other entities, so a test sets them before it adds the effect. Near the end, one test
 * steps the whole game, to pin down when in a step a countdown runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EntityWorld.h"
#include "Input/Manager.h"
#include "ScriptedInputPlatform.h"
#include "app/Manager.h"
#include "core/ContentXmlDocument.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"

namespace {

using ZIRK::Math::Vector2;
using Ref = Entity::EntityRef;

// The default kind for Spawn; the fixture's XML gives it 100 hit points and a collision radius of
// 10, which the shrink test expects back.
constexpr int32_t kNPC = 31;

class EntityStatusTest : public ::testing::Test
{
protected:
    // The small XML is read over the configuration that EntityWorld loaded, so the tests rely on
    // the numbers written here and not on the bundled content. Both the parse and the read have to
    // come before the first Spawn.
    EntityStatusTest()
    {
        const std::string text = R"(<entities version="5">
            <entity id="31" variant="0" baseHP="100" collisionRadius="10" numGridCollisionPoints="4" />
            <entity id="245" variant="0" baseHP="100" collisionRadius="10" /></entities>)";
        ContentXmlDocument document;
        document.Parse("test.xml", text.data(), text.size());
        m_world.Config().Read(document, "test.xml", false);
        m_player.Init(EntPlayer, 0, 0, 1);
        // Entities find the trinkets and items of the player through the player manager, so
        // without this registration the duration tests would see no doubling.
        m_world.GetGame().GetPlayerManager().AddPlayer(&m_player);
    }
    // The body runs before the members are destroyed, so the player leaves the manager while both
    // still exist. g_Manager is cleared because the permanent charm test points it at a Manager
    // local to its own body.
    ~EntityStatusTest() override
    {
        m_world.GetGame().GetPlayerManager().RemoveAllPlayers();
        g_Manager = nullptr;
    }

    // Everything starts at (300, 280) with no velocity; the lure test computes its expected
    // position from that 300.
    Entity& Spawn(int32_t type = kNPC, int32_t variant = 0)
    {
        Entity* entity = m_world.Spawn(type, variant, Vector2(300, 280));
        EXPECT_NE(entity, nullptr);
        return *entity;
    }

    // Declared before m_world, so it is destroyed after it and the world never outlives the player
    // it was given.
    Entity_Player m_player;
    EntityWorld m_world;
};

// Differs from the colour poison gives, so a test can tell which of the two is showing.
const ColorMod kSlowColor(1.0f, 1.0f, 1.3f, 1.0f, 0.15f, 0.15f, 0.15f);

// One way of putting each effect on an entity, with a duration.
struct Effect
{
    const char* name;
    // Serves both as the flag to test and as the key for GetStatusCountdown.
    EntityFlag flag;
    // Hides the different signatures: the source is an empty Ref and the extra arguments (damage,
    // slowing factor, colour) are fixed in the lambda, so a loop varies only the entity and the
    // duration.
    std::function<void(Entity&, int32_t)> add;
    int32_t cap; // 0: durations add up without a cap
};

// A new effect added here also runs through the immunity, removal and countdown tests, which loop
// over the same table.
const Effect kEffects[] = {
    {"freeze", EntityFlag::Frozen, [](Entity& e, int32_t d) { e.AddFreeze(Ref(), d); }, 120},
    {"poison", EntityFlag::Poisoned, [](Entity& e, int32_t d) { e.AddPoison(Ref(), d, 3.5f); }, 120},
    {"slowing", EntityFlag::Slowed, [](Entity& e, int32_t d) { e.AddSlowing(Ref(), d, 0.5f, kSlowColor); }, 0},
    {"confusion", EntityFlag::Confused, [](Entity& e, int32_t d) { e.AddConfusion(Ref(), d, false); }, 120},
    {"fear", EntityFlag::Feared, [](Entity& e, int32_t d) { e.AddFear(Ref(), d); }, 120},
    {"burn", EntityFlag::Burning, [](Entity& e, int32_t d) { e.AddBurn(Ref(), d, 4.5f); }, 120},
    {"shrink", EntityFlag::Shrunk, [](Entity& e, int32_t d) { e.AddShrink(Ref(), d); }, 150},
};

TEST_F(EntityStatusTest, PositiveDurationsAddUpToTheCapAndNegativeOnesSetAMinimum)
{
    for (const Effect& effect : kEffects)
    {
        SCOPED_TRACE(effect.name);
        Entity& npc = Spawn();
        effect.add(npc, 100);
        EXPECT_TRUE(npc.HasEntityFlags(effect.flag));
        // 100 + 100 = 200 lies above both caps, 120 and 150, so each capped effect must stop at
        // its own cap while slowing reaches the full 200.
        effect.add(npc, 100);
        EXPECT_EQ(npc.GetStatusCountdown(effect.flag), effect.cap == 0 ? 200 : effect.cap);

        Entity& other = Spawn();
        effect.add(other, 10);
        // A negative duration is a minimum of its magnitude, not an addition: 10 followed by -30
        // gives 30, not 40. Slowing stays at its 10.
        effect.add(other, -30);
        EXPECT_EQ(other.GetStatusCountdown(effect.flag), effect.flag == EntityFlag::Slowed ? 10 : 30)
            << "slowing takes no negative durations";
        // A minimum of 5 is already met by the 30 left, so a negative duration never shortens an
        // effect.
        effect.add(other, -5);
        EXPECT_EQ(other.GetStatusCountdown(effect.flag), effect.flag == EntityFlag::Slowed ? 10 : 30);
    }
}

TEST_F(EntityStatusTest, ColoursDamageAndFactorsGoWithTheEffects)
{
    Entity& npc = Spawn();
    npc.AddPoison(Ref(), 10, 3.5f);
    npc.AddBurn(Ref(), 60, 4.5f);
    EXPECT_FLOAT_EQ(npc.GetPoisonDamage(), 3.5f);
    EXPECT_FLOAT_EQ(npc.GetBurnDamage(), 4.5f);
    // f = max((200 - 10) / 200 - 0.1, 0.6) = 0.85, so green gains trunc(0.15 x 90) = 13.
    const ColorMod& poisoned = npc.GetColor();
    EXPECT_NEAR(poisoned.Tint[0], 0.85f, 1e-5f);
    EXPECT_FLOAT_EQ(poisoned.Tint[1], 1.0f);
    EXPECT_FLOAT_EQ(poisoned.Offset[1], 13.0f / 255.0f);
    // No Update has run yet. The burn's flicker is put on by Update, so the single entry here is
    // the poison's.
    EXPECT_EQ(npc.GetTimedColors().size(), 1u) << "burning shows no colour of its own";
    npc.AddSlowing(Ref(), 20, 0.5f, kSlowColor);
    EXPECT_FLOAT_EQ(npc.GetSlowingFactor(), 0.5f);
    // The front entry is the one that shows. A Duration of 20 identifies it as the slowing, since
    // the poison was added with 10.
    EXPECT_EQ(npc.GetTimedColors().front().Duration, 20) << "the newest of equal priority shows";
    EXPECT_EQ(npc.GetColor(), kSlowColor);
}

TEST_F(EntityStatusTest, TheTrinketDoublesDurationsForOthersAndTheItemDoublesAgain)
{
    Entity& plain = Spawn();
    plain.AddFreeze(Ref(), 10);
    EXPECT_EQ(plain.GetStatusCountdown(EntityFlag::Frozen), 10);

    m_player.Inventory.Trinkets[0] = 78;
    // A fresh entity for each step, because a second freeze on the same one would add to the first
    // and hide the factor.
    Entity& doubled = Spawn();
    doubled.AddFreeze(Ref(), 10);
    EXPECT_EQ(doubled.GetStatusCountdown(EntityFlag::Frozen), 20);
    // The doubling comes before the sign is interpreted: -10 becomes a minimum of 20.
    doubled.AddFear(Ref(), -10);
    EXPECT_EQ(doubled.GetStatusCountdown(EntityFlag::Feared), 20) << "negative durations too";

    // The trinket is still held, so the two factors multiply: 10 x 2 x 2 = 40.
    m_player.Actives.ActiveItems[0] = 439;
    Entity& quadrupled = Spawn();
    quadrupled.AddFreeze(Ref(), 10);
    EXPECT_EQ(quadrupled.GetStatusCountdown(EntityFlag::Frozen), 40);
    // The player holds both the trinket and the item at this point, and its own 10 still stays 10.
    m_player.AddFreeze(Ref(), 10);
    EXPECT_EQ(m_player.GetStatusCountdown(EntityFlag::Frozen), 10) << "players keep their durations";
}

TEST_F(EntityStatusTest, BossesShakeOffEffectsForAWhile)
{
    Entity& boss = Spawn(20);
    ASSERT_TRUE(boss.IsBoss());
    // The first effect is taken and starts the cooldown, which then refuses the poison below.
    boss.AddFreeze(Ref(), 10);
    EXPECT_EQ(boss.GetStatusEffectCooldown(), 240);
    boss.AddPoison(Ref(), 10, 1.0f);
    EXPECT_FALSE(boss.HasEntityFlags(EntityFlag::Poisoned));
    // The last argument lets confusion through while the cooldown still stands at 240.
    boss.AddConfusion(Ref(), 10, true);
    EXPECT_TRUE(boss.HasEntityFlags(EntityFlag::Confused)) << "confusion may pass the cooldown";
    // 239 updates bring the cooldown from 240 down to 1, so poison is still refused; the one after
    // the check brings it to 0 and poison is taken. The pair fixes the exact frame.
    for (int frame = 0; frame < 239; ++frame)
        boss.Update();
    boss.AddPoison(Ref(), 10, 1.0f);
    EXPECT_FALSE(boss.HasEntityFlags(EntityFlag::Poisoned));
    boss.Update();
    boss.AddPoison(Ref(), 10, 1.0f);
    EXPECT_TRUE(boss.HasEntityFlags(EntityFlag::Poisoned));

    // A second boss, so that no cooldown from the steps above is in the way.
    Entity& feared = Spawn(20);
    m_world.GetGame().Challenge = 30;
    // Needs both the challenge set above and the player as the source; the cooldown is then 90
    // where the freeze above started 240.
    feared.AddFear(Ref::FromEntity(&m_player), 10);
    EXPECT_EQ(feared.GetStatusEffectCooldown(), 90) << "the fear challenge shortens it for the player's fear";
    feared.AddShrink(Ref(), 10);
    EXPECT_FALSE(feared.HasEntityFlags(EntityFlag::Shrunk)) << "bosses never shrink";
}

TEST_F(EntityStatusTest, ImmuneEntitiesOnlyTakeTheSlowingFactor)
{
    Entity& npc = Spawn();
    npc.AddEntityFlags(EntityFlag::StatusImmune);
    for (const Effect& effect : kEffects)
    {
        // The slowing entry leaves its factor of 0.5 behind even though its countdown stays 0,
        // which is what the check after the loop reads.
        effect.add(npc, 30);
        EXPECT_EQ(npc.GetStatusCountdown(effect.flag), 0) << effect.name;
    }
    EXPECT_FLOAT_EQ(npc.GetSlowingFactor(), 0.5f);
    // The factor also gets through with a negative duration, and the later value replaces the
    // earlier one.
    npc.AddSlowing(Ref(), -1, 0.7f, kSlowColor);
    EXPECT_FALSE(npc.HasEntityFlags(EntityFlag::Slowed));
    EXPECT_FLOAT_EQ(npc.GetSlowingFactor(), 0.7f);
}

TEST_F(EntityStatusTest, ATouchOfSlowingLastsTwoFramesWithoutAColour)
{
    // The duration trinket is held on purpose: if the two frames of a touch were doubled, the
    // countdown below would read 4.
    m_player.Inventory.Trinkets[0] = 78;
    Entity& npc = Spawn();
    npc.AddSlowing(Ref(), -1, 0.8f, kSlowColor);
    EXPECT_EQ(npc.GetStatusCountdown(EntityFlag::Slowed), 2);
    EXPECT_TRUE(npc.GetTimedColors().empty());
    // Two updates take the countdown from 2 through 1 to 0, and the flag goes with it. A touch
    // therefore has to be repeated to keep an entity slow.
    npc.Update();
    npc.Update();
    EXPECT_FALSE(npc.HasEntityFlags(EntityFlag::Slowed));
}

TEST_F(EntityStatusTest, FriendlyFireNeverCarriesAnEffect)
{
    Entity& friendly = Spawn();
    friendly.AddEntityFlags(EntityFlag::Friendly);
    friendly.AddFreeze(Ref::FromEntity(&m_player), 30);
    EXPECT_FALSE(friendly.HasEntityFlags(EntityFlag::Frozen));
    // The same call with an empty source works, so the refusal above comes from who caused the
    // freeze and not from the Friendly flag alone.
    friendly.AddFreeze(Ref(), 30);
    EXPECT_TRUE(friendly.HasEntityFlags(EntityFlag::Frozen));
}

TEST_F(EntityStatusTest, APermanentCharmMakesAFriendForGoodAndThreeOfThemUnlockTheAchievement)
{
    Manager manager;
    // The third permanent charm unlocks the achievement in this manager's persistent data, so it
    // has to be installed before the first charm.
    g_Manager = &manager;
    EntityList& list = m_world.List();
    Entity& first = Spawn();
    // A duration of -1 means permanent. It is held by the flags with a countdown of 0, and the
    // entity moves from the room list to the persistent list.
    first.AddCharmed(-1);
    EXPECT_TRUE(first.HasEntityFlags(EntityFlag::Friendly | EntityFlag::Charmed));
    EXPECT_EQ(first.GetStatusCountdown(EntityFlag::Charmed), 0);
    EXPECT_TRUE(list.GetPersistentList().Contains(&first));
    EXPECT_FALSE(list.GetRoomList().Contains(&first));
    for (int frame = 0; frame < 5; ++frame)
        first.Update();
    EXPECT_TRUE(first.HasEntityFlags(EntityFlag::Charmed)) << "no countdown ends it";

    // This call must not count toward the achievement either: if it did, the next spawn's charm
    // would be the third and unlock it too early.
    first.AddCharmed(30);
    EXPECT_EQ(first.GetStatusCountdown(EntityFlag::Charmed), 0) << "nothing more happens to a friend";

    Spawn().AddCharmed(-1);
    EXPECT_FALSE(manager.GetPersistentGameData().IsAchievementUnlocked(387));
    Spawn().AddCharmed(-1);
    EXPECT_TRUE(manager.GetPersistentGameData().IsAchievementUnlocked(387));
}

TEST_F(EntityStatusTest, AShortCharmEndsAndDropsItsTarget)
{
    Entity& npc = Spawn();
    Entity& other = Spawn();
    npc.AddCharmed(3);
    // Charms do not add up like the effects in the table: 3 and then 2 stays 3, not 5.
    npc.AddCharmed(2);
    EXPECT_EQ(npc.GetStatusCountdown(EntityFlag::Charmed), 3) << "the longer charm holds";
    // The target is set after the charm. It survives the two updates that leave a frame on the
    // countdown and is dropped in the third, together with the flag.
    npc.SetTarget(&other);
    npc.Update();
    npc.Update();
    EXPECT_EQ(npc.GetTarget(), &other);
    npc.Update();
    EXPECT_FALSE(npc.HasEntityFlags(EntityFlag::Charmed));
    EXPECT_EQ(npc.GetTarget(), nullptr);
}

TEST_F(EntityStatusTest, AGoldenStatueTurnsGoldInsteadOfFreezing)
{
    Entity& statue = Spawn(245);
    // For this kind the call changes Variant from 0 to 1 in place of any freeze.
    statue.AddGoldFreeze(Ref(), 30);
    EXPECT_EQ(statue.Variant, 1);
    EXPECT_FALSE(statue.HasEntityFlags(EntityFlag::Frozen | EntityFlag::GoldFrozen));

    Entity& npc = Spawn();
    // On an ordinary NPC the gold freeze runs two timers side by side, its own and that of the
    // plain freeze.
    npc.AddGoldFreeze(Ref(), 30);
    EXPECT_TRUE(npc.HasEntityFlags(EntityFlag::GoldFrozen));
    EXPECT_EQ(npc.GetStatusCountdown(EntityFlag::GoldFrozen), 30);
    EXPECT_EQ(npc.GetStatusCountdown(EntityFlag::Frozen), 30);
    // A repeat that added up like a plain freeze would give 60.
    npc.AddGoldFreeze(Ref(), 30);
    EXPECT_EQ(npc.GetStatusCountdown(EntityFlag::GoldFrozen), 30) << "not again while it lasts";
}

TEST_F(EntityStatusTest, PoisonAndBurnTickEveryTwentyFrames)
{
    // This value sets the damage of each tick here: three poison ticks take 3 x 1.5 = 4.5, not 3 x
    // 2.0 = 6, and the burn's tick takes 1.5 although it was added with 1.0.
    m_player.Stats.TearPoisonDamage = 1.5f;
    Entity& npc = Spawn();
    npc.AddPoison(Ref(), 60, 2.0f);
    int ticks = 0;
    float last = npc.HitPoints;
    // Runs one frame past the 60 of the countdown, so a stray fourth tick would be counted. The
    // last expected tick lands on frame 60, when the countdown is already 0.
    for (int frame = 1; frame <= 61; ++frame)
    {
        npc.Update();
        if (npc.HitPoints < last)
        {
            ++ticks;
            // Queued when the countdown read 41, 21 and 1, applied an update later.
            EXPECT_EQ(npc.GetStatusCountdown(EntityFlag::Poisoned), std::max(0, 60 - frame));
            // Holds for frames 20, 40 and 60 only. At frame 20 the countdown before the update was
            // 60 - 20 + 1 = 41, and 41 % 20 = 1.
            EXPECT_EQ((60 - frame + 1) % 20, 1);
        }
        last = npc.HitPoints;
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_FLOAT_EQ(npc.HitPoints, npc.MaxHitPoints - 4.5f);

    Entity& burning = Spawn();
    burning.AddBurn(Ref(), 25, 1.0f);
    burning.Update();
    ASSERT_FALSE(burning.GetTimedColors().empty()) << "a burning entity flickers";
    // The flicker colour lasts a single frame and has to be renewed by later updates; its priority
    // is checked next.
    EXPECT_EQ(burning.GetTimedColors().front().Duration, 1);
    EXPECT_EQ(burning.GetTimedColors().front().Priority, 255);
    // Six updates in all. From 25 the countdown reads 21 after the fourth, and the hit lands in
    // the fifth; the next would come only after the countdown reads 1, so exactly one tick of 1.5
    // is lost.
    for (int frame = 0; frame < 5; ++frame)
        burning.Update();
    EXPECT_FLOAT_EQ(burning.HitPoints, burning.MaxHitPoints - 1.5f);
}

TEST_F(EntityStatusTest, ShrinkingLastsItsCountdownAndRestoresTheSize)
{
    Entity& npc = Spawn();
    npc.AddShrink(Ref(), 3);
    EXPECT_TRUE(npc.HasEntityFlags(EntityFlag::Shrunk));
    EXPECT_FLOAT_EQ(npc.GetTargetSizeScale(), 0.333f);
    // The target scale changes at once, but the actual scale only eases toward it during updates,
    // hence the loose check that it is below 1.
    npc.Update();
    EXPECT_LT(npc.GetSizeScale(), 1.0f);
    // Changes the size in the middle of the effect, so the final check shows that the end of
    // shrinking restores the configured radius of 10 and not whatever size was current.
    npc.SetSize(4.0f, Vector2(1, 1), 4);
    npc.Update();
    npc.Update();
    EXPECT_FALSE(npc.HasEntityFlags(EntityFlag::Shrunk));
    EXPECT_FLOAT_EQ(npc.GetTargetSizeScale(), 1.0f);
    EXPECT_FLOAT_EQ(npc.Size, 10.0f) << "the configured size is back";
}

TEST_F(EntityStatusTest, SegmentsShareTheHeadsStatus)
{
    // A chained kind that is no boss, so that no boss status cooldown refuses the second effect.
    Entity& head = Spawn(35);
    Entity& middle = Spawn(35);
    Entity& tail = Spawn(35);
    // Both directions of each link are set by hand, since SetChild and SetParent are called
    // separately for every neighbouring pair.
    head.SetChild(&middle);
    middle.SetParent(&head);
    middle.SetChild(&tail);
    tail.SetParent(&middle);
    tail.AddEntityFlags(EntityFlag::Marked);

    // The effects go on the last segment, so finding them on all three shows that they reach up
    // the chain as well as down.
    tail.AddFreeze(Ref(), 30);
    tail.AddBurn(Ref(), 50, 1.0f);
    for (Entity* segment : {&head, &middle, &tail})
    {
        EXPECT_EQ(segment->GetStatusCountdown(EntityFlag::Frozen), 30);
        EXPECT_EQ(segment->GetStatusCountdown(EntityFlag::Burning), 50);
        EXPECT_TRUE(segment->HasEntityFlags(EntityFlag::Frozen));
    }
    EXPECT_TRUE(tail.HasEntityFlags(EntityFlag::Marked)) << "bits outside the status keep their value";

    tail.RemoveStatusEffects();
    EXPECT_TRUE(head.HasEntityFlags(EntityFlag::Frozen)) << "removal works on the entity it is called on";
    // Called on the head, the removal reaches the whole chain; the middle segment ends without the
    // effects although nothing was called on it.
    head.RemoveStatusEffects();
    for (Entity* segment : {&head, &middle, &tail})
        EXPECT_FALSE(segment->HasEntityFlags(EntityFlag::Frozen | EntityFlag::Burning));
}

TEST_F(EntityStatusTest, RemovingStatusEffectsClearsEveryTimerAndColour)
{
    Entity& npc = Spawn();
    for (const Effect& effect : kEffects)
        effect.add(npc, 30);
    // The permanent charm and the bleeding are not in the table, so they are added by hand to show
    // that removal clears these flags too.
    npc.AddCharmed(-1);
    npc.AddEntityFlags(EntityFlag::Bleeding);
    npc.RemoveStatusEffects();
    for (const Effect& effect : kEffects)
    {
        EXPECT_EQ(npc.GetStatusCountdown(effect.flag), 0) << effect.name;
        EXPECT_FALSE(npc.HasEntityFlags(effect.flag)) << effect.name;
    }
    EXPECT_FALSE(npc.HasEntityFlags(EntityFlag::Friendly | EntityFlag::Charmed | EntityFlag::Bleeding));
    EXPECT_TRUE(npc.GetTimedColors().empty());
    // With no timed colour left, the entity shows its base colour again.
    EXPECT_EQ(npc.GetColor(), npc.BaseColor);
}

TEST_F(EntityStatusTest, SpecialSeedsKeepEveryNPCUnderAnEffect)
{
    Entity& npc = Spawn();
    Entity& immune = Spawn();
    immune.AddEntityFlags(EntityFlag::StatusImmune);
    m_world.GetGame().GetSeeds().AddSeedEffect(18);
    // While the seed is on, each update sets the effect to 2 and then counts it down to 1, so the
    // flag holds from frame to frame without growing.
    npc.Update();
    immune.Update();
    EXPECT_TRUE(npc.HasEntityFlags(EntityFlag::Confused));
    EXPECT_FALSE(immune.HasEntityFlags(EntityFlag::Confused));
    EXPECT_EQ(npc.GetStatusCountdown(EntityFlag::Confused), 1) << "set to 2, then counted down";
    m_player.Update();
    EXPECT_FALSE(m_player.HasEntityFlags(EntityFlag::Confused)) << "only NPCs";
}

TEST_F(EntityStatusTest, ASpecialSeedAddedOrRemovedMidRunCountsFromTheNextUpdate)
{
    Entity& npc = Spawn();
    Seeds& seeds = m_world.GetGame().GetSeeds();
    npc.Update();
    EXPECT_FALSE(npc.HasEntityFlags(EntityFlag::Feared)) << "no seed yet";
    seeds.AddSeedEffect(19);
    // As with confusion, the update leaves 1 on the countdown. That is why one further update
    // without the renewal is enough to end the fear below.
    npc.Update();
    EXPECT_TRUE(npc.HasEntityFlags(EntityFlag::Feared));
    seeds.RemoveSeedEffect(19);
    seeds.AddSeedEffect(18);
    npc.Update();
    EXPECT_TRUE(npc.HasEntityFlags(EntityFlag::Confused)) << "another seed alone";
    EXPECT_FALSE(npc.HasEntityFlags(EntityFlag::Feared)) << "no longer renewed, it ran out";
    seeds.ClearSeedEffects();
    npc.Update();
    EXPECT_FALSE(npc.HasEntityFlags(EntityFlag::Confused)) << "without any seed";
}

TEST_F(EntityStatusTest, EachTimerRunningAloneCountsDownOneAFrameAndEndsItsFlagAtZero)
{
    std::vector<Effect> timers(std::begin(kEffects), std::end(kEffects));
    // Charm has no table entry because its durations do not add up. The cap given here is not read
    // by this test.
    timers.push_back({"charm", EntityFlag::Charmed, [](Entity& e, int32_t d) { e.AddCharmed(d); }, 0});
    for (const Effect& timer : timers)
    {
        SCOPED_TRACE(timer.name);
        // A new entity for each timer, so that only one runs at a time and none can be kept going
        // by another.
        Entity& npc = Spawn();
        timer.add(npc, 5);
        for (int32_t frame = 1; frame <= 5; ++frame)
        {
            npc.Update();
            EXPECT_EQ(npc.GetStatusCountdown(timer.flag), 5 - frame) << "frame " << frame;
            // The flag has to go in the same update that brings the countdown to 0, neither a
            // frame early nor a frame late.
            EXPECT_EQ(npc.HasEntityFlags(timer.flag), frame < 5) << "frame " << frame;
        }
    }

    Entity& gold = Spawn();
    gold.AddGoldFreeze(Ref(), 4);
    for (int32_t frame = 1; frame <= 4; ++frame)
        gold.Update();
    EXPECT_FALSE(gold.HasEntityFlags(EntityFlag::GoldFrozen | EntityFlag::Frozen));

    // The damage cooldown is no status effect and has no flag, but it must count down one a frame
    // in the same way, with no other timer running.
    Entity& hit = Spawn();
    ASSERT_TRUE(hit.TakeDamage(1.0f, 1u << 1, Ref(), 0));
    EXPECT_EQ(hit.GetDamageCooldown(), 10);
    for (int32_t frame = 1; frame <= 10; ++frame)
    {
        hit.Update();
        EXPECT_EQ(hit.GetDamageCooldown(), 10 - frame) << "frame " << frame;
    }
}

TEST_F(EntityStatusTest, TheSizeKeepsEasingBackOnceEveryTimerHasRunOut)
{
    Entity& npc = Spawn();
    npc.AddShrink(Ref(), 2);
    npc.Update();
    npc.Update();
    ASSERT_FALSE(npc.HasEntityFlags(EntityFlag::Shrunk));
    for (int frame = 0; frame < 3; ++frame)
    {
        const float before = npc.GetSizeScale();
        // At a scale of 1 the check below would pass without any easing, so the test insists that
        // there is still a distance to cover.
        ASSERT_LT(before, 1.0f);
        npc.Update();
        // Each update covers 5/30, a sixth, of what is left: from 0.4, for example, the scale goes
        // to 0.4 + 0.6 / 6 = 0.5.
        EXPECT_FLOAT_EQ(npc.GetSizeScale(), before + (1.0f - before) * (5.0f / 30.0f));
    }
}

// The keyboard as the player's controller, so that the player steps with the room.
class KeyboardPlayer
{
public:
    // The platform is set before Init, and the controller index is read only after Init, from the
    // first device.
    explicit KeyboardPlayer(Entity_Player& player)
    {
        ZIRK::Input::g_InputManager.SetInputPlatform(&m_platform);
        ZIRK::Input::g_InputManager.Init();
        ZIRK::Input::g_InputManager.StopDetection();
        player.ControllerIndex = ZIRK::Input::g_InputManager.GetDeviceIndexAt(0);
    }
    // The body runs before m_platform is destroyed, so the input manager is shut down while its
    // platform still exists.
    ~KeyboardPlayer() { ZIRK::Input::g_InputManager.Shutdown(); }
    // A copy would shut down the global input manager a second time and hold a platform that the
    // manager was never given.
    KeyboardPlayer(const KeyboardPlayer&) = delete;
    KeyboardPlayer& operator=(const KeyboardPlayer&) = delete;

private:
    ScriptedInputPlatform m_platform;
};

TEST_F(EntityStatusTest, ATimerSetByTheCollisionPassCountsDownFromTheNextStep)
{
    KeyboardPlayer keyboard(m_player);
    // Registration with the player manager is not enough here: the player must also be in the
    // room's entity list to take part in the step.
    ASSERT_TRUE(m_world.List().Add(&m_player));
    Entity& npc = Spawn();
    npc.Velocity = Vector2();
    // A hurt player would hold the next frames.
    npc.CollisionDamage = 0.0f;
    // The same position guarantees that the two touch in the first step.
    m_player.Position = npc.Position;
    // With this collectible the player's touch poisons; it has to be held before the step runs.
    m_player.Inventory.CollectibleNum[13] = 1;
    m_world.Step();
    ASSERT_TRUE(npc.HasEntityFlags(EntityFlag::Poisoned)) << "touching the player poisons it";
    EXPECT_EQ(npc.GetStatusCountdown(EntityFlag::Poisoned), 60) << "set after this step's countdown";
    // Moves the player 300 units away, so that no new touch sets the poison again while the
    // countdown is checked.
    m_player.Position = npc.Position + Vector2(300.0f, 0.0f);
    for (int32_t step = 1; step <= 3; ++step)
    {
        m_world.Step();
        EXPECT_EQ(npc.GetStatusCountdown(EntityFlag::Poisoned), 60 - step) << "step " << step;
    }
}

// The lure trinket draws every vulnerable NPC half a unit a frame toward the first player.
TEST_F(EntityStatusTest, TheLureDrawsAnNpcHalfAUnitTowardThePlayer)
{
    struct Case
    {
        int32_t Trinket;
        // Expected speed toward the player. The player stands to the left, so it appears as a
        // negative X below.
        float Pull;
    };
    // Same height as the spawn point and 200 units to its left, so the whole pull falls on X and Y
    // must stay 0.
    m_player.Position = Vector2(100, 280);
    // The first case holds no trinket and shows that nothing else moves the NPC in that frame.
    for (const Case c : {Case{0, 0.0f}, Case{68, 0.5f}})
    {
        m_player.Inventory.Trinkets[0] = c.Trinket;
        auto& npc = static_cast<Entity_NPC&>(Spawn());
        npc.State = Entity_NPC::kStateInit;
        // Free to move this frame: the update applies its friction after the pull.
        npc.Velocity = Vector2();
        npc.Friction = 1.0f;
        npc.Update();
        EXPECT_NEAR(npc.Velocity.X, -c.Pull, 1e-5f) << c.Trinket;
        EXPECT_NEAR(npc.Velocity.Y, 0.0f, 1e-5f) << c.Trinket;
        // The pull moves the NPC within the same update: 300 - 0.5 = 299.5 with the trinket.
        EXPECT_NEAR(npc.Position.X, 300.0f - c.Pull, 1e-4f) << c.Trinket;
    }
}

} // namespace
