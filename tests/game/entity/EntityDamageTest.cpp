/*
 * Checks how entities take damage, flash, burst and die, using real entities spawned into an
 * EntityWorld. The fixture reads a small XML config first, so hit points and gib kinds are known
 * numbers. A test then queues hits with TakeDamage and calls Update, which applies them, runs the
 * timers and settles colour and death. Where the outcome is random, a test seeds the generator,
 * repeats the draws itself, seeds again with the same value and then kills. Players live in the
 * fixture while the game's player manager is handed their addresses, so they have to be taken out
 * before the fixture's members go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturedLog.h"
#include "EntityWorld.h"
#include "Math/Random.h"
#include "SoundRecordingHost.h"
#include "core/ContentXmlDocument.h"
#include "entity/Entity_Dummy.h"
#include "player/Entity_Player.h"

namespace {

using ZIRK::Math::Vector2;

// Bits for the second argument of TakeDamage. As the tests below use them, bit 0 stops the loss at
// zero hit points, bit 1 starts a 10-frame cooldown, bit 6 starts a countdown of the length given
// in the last argument, and bit 15 marks a hit that type 402 refuses unless a player is the
// source.
constexpr uint32_t kNoKill = 1u << 0;
constexpr uint32_t kCooldown = 1u << 1;
constexpr uint32_t kCountdown = 1u << 6;
constexpr uint32_t kStatusTick = 1u << 15;

class EntityDamageTest : public ::testing::Test
{
protected:
    EntityDamageTest()
    {
        // The expected numbers below rest on these values. Type 950 has 5 hit points so that two
        // hits of 3 kill it, and the variants of type 31 share 10 hit points and differ just in
        // their gibs.
        AddConfig(R"(<entity id="950" variant="0" baseHP="5" collisionRadius="10" />
                     <entity id="31" variant="0" baseHP="10" collisionRadius="10"><gibs amount="4" blood="1" /></entity>
                     <entity id="31" variant="1" baseHP="10" collisionRadius="10"><gibs amount="5" eye="1" /></entity>
                     <entity id="31" variant="2" baseHP="10" collisionRadius="10"><gibs amount="3" bone="1" rock="1" /></entity>
                     <entity id="31" variant="3" baseHP="10" collisionRadius="10"><gibs amount="2147483647" blood="1" /></entity>
                     <entity id="402" variant="0" baseHP="10" collisionRadius="10" />)");
    }
    // This body runs before the members are destroyed, and m_players goes before m_world because
    // it is declared after it. Without the call the manager would be left with addresses of
    // destroyed players.
    ~EntityDamageTest() override { m_world.GetGame().GetPlayerManager().RemoveAllPlayers(); }

    // Wraps the elements in the root element and reads them into the world's config. It can be
    // called again after the constructor, as the burst sound test does, to add variants before
    // they are spawned.
    void AddConfig(const std::string& elements)
    {
        const std::string text = "<entities version=\"5\">" + elements + "</entities>";
        ContentXmlDocument document;
        document.Parse("test.xml", text.data(), text.size());
        m_world.Config().Read(document, "test.xml", false);
    }

    Entity& Spawn(int32_t type, int32_t variant = 0)
    {
        Entity* entity = m_world.Spawn(type, variant, Vector2(300, 280));
        // EXPECT_NE rather than ASSERT_NE, because the ASSERT macros return without a value and so
        // do not compile in a function that returns a reference.
        EXPECT_NE(entity, nullptr);
        return *entity;
    }

    int32_t CountEffects(int32_t variant, int32_t subtype)
    {
        // Splats are decals outside the update list.
        int32_t count = 0;
        // The room list is walked here because counting over the update list would miss the
        // splats.
        for (const Entity* entity : m_world.List().GetRoomList())
            count += entity->Exists() && entity->Type == EntEffect && entity->Variant == variant &&
                             entity->SubType == subtype
                         ? 1
                         : 0;
        return count;
    }

    // Hands out the fixture's own players in turn. There are two slots and no bounds check, so a
    // test may call this at most twice.
    Entity_Player& AddPlayer()
    {
        Entity_Player& player = m_players[m_playerCount++];
        player.Init(EntPlayer, 0, 0, 1);
        m_world.GetGame().GetPlayerManager().AddPlayer(&player);
        return player;
    }

    EntityWorld m_world;
    Entity_Player m_players[2];
    int m_playerCount = 0;
};

// A source with just its type set, which is enough for a hit to count as coming from a player.
Entity::EntityRef FromPlayer()
{
    Entity::EntityRef source;
    source.Type = EntPlayer;
    return source;
}

TEST_F(EntityDamageTest, HitsQueueAndTheNextUpdateAppliesThemInOrder)
{
    Entity& npc = Spawn(950);
    ASSERT_FLOAT_EQ(npc.HitPoints, 5.0f);
    EXPECT_TRUE(npc.TakeDamage(3.0f, 0, Entity::EntityRef(), 0));
    EXPECT_TRUE(npc.TakeDamage(3.0f, 0, Entity::EntityRef(), 0));
    EXPECT_FLOAT_EQ(npc.HitPoints, 5.0f) << "nothing before the update";
    // Mortal damage is judged on the queued sum: 3 + 3 = 6 is more than the 5 hit points left,
    // although nothing has been subtracted yet.
    EXPECT_TRUE(npc.HasMortalDamage());

    npc.Update();
    EXPECT_EQ(npc.GetPendingDamageCount(), 0u);
    // Both hits are applied in one update, 5 - 3 - 3 = -1. The value is not clamped at zero for an
    // ordinary hit.
    EXPECT_FLOAT_EQ(npc.HitPoints, -1.0f);
    EXPECT_TRUE(npc.IsDead());
    // Only the first hit, which left 2, flashed: (3 + 2) / 3 = 1 frame.
    ASSERT_EQ(npc.GetTimedColors().size(), 1u);
    EXPECT_EQ(npc.GetTimedColors()[0].Duration, 1);
    EXPECT_EQ(npc.GetTimedColors()[0].Priority, 0);
    EXPECT_EQ(npc.GetColor(), ColorMod(0.5f, 0.5f, 0.5f, 1.0f, 200.0f / 255.0f, 0.0f, 0.0f));
}

TEST_F(EntityDamageTest, FlashesLastLongerForHarderHitsUpToSixFrames)
{
    struct Case
    {
        float amount;
        int32_t frames;
    };
    // By the rule (amount + 2) / 3, a hit of 4 gives 2 frames and one of 16 gives 6. The ends of
    // the table pin the limits: 0.2 still flashes for one frame, and 1e30 stays at 6 instead of
    // overflowing an integer conversion.
    for (const Case& c : {Case{0.2f, 1}, Case{4.0f, 2}, Case{10.4f, 4}, Case{16.0f, 6}, Case{1.0e30f, 6}})
    {
        Entity& npc = Spawn(31);
        // The hit points must exceed the largest hit of 1e30, since a hit that kills leaves no
        // flash to measure.
        npc.MaxHitPoints = npc.HitPoints = 2.0e30f;
        npc.TakeDamage(c.amount, 0, Entity::EntityRef(), 0);
        npc.Update();
        ASSERT_EQ(npc.GetTimedColors().size(), 1u);
        EXPECT_EQ(npc.GetTimedColors()[0].Duration, c.frames) << c.amount;
    }
}

TEST_F(EntityDamageTest, CooldownAndCountdownRefuseHitsWhileTheyRun)
{
    Entity& npc = Spawn(31);
    EXPECT_TRUE(npc.TakeDamage(1.0f, kCooldown, Entity::EntityRef(), 0));
    EXPECT_EQ(npc.GetDamageCooldown(), 10);
    // Each pass tries a hit and then runs one frame, so nine updates bring the cooldown from 10 to
    // 1. The try after the loop is therefore still refused, and the update after the plain hit is
    // the tenth, which frees it.
    for (int frame = 0; frame < 9; ++frame)
    {
        EXPECT_FALSE(npc.TakeDamage(1.0f, kCooldown, Entity::EntityRef(), 0)) << frame;
        npc.Update();
    }
    EXPECT_FALSE(npc.TakeDamage(1.0f, kCooldown, Entity::EntityRef(), 0));
    EXPECT_TRUE(npc.TakeDamage(1.0f, 0, Entity::EntityRef(), 0)) << "a plain hit ignores the cooldown";
    npc.Update();
    EXPECT_TRUE(npc.TakeDamage(1.0f, kCooldown, Entity::EntityRef(), 0));

    // The cooldown restarted by the hit just before does not block this one, so the two timers are
    // separate. A countdown of 3 still refuses after two updates and accepts after the third.
    EXPECT_TRUE(npc.TakeDamage(1.0f, kCountdown, Entity::EntityRef(), 3));
    npc.Update();
    npc.Update();
    EXPECT_FALSE(npc.TakeDamage(1.0f, kCountdown, Entity::EntityRef(), 3));
    npc.Update();
    EXPECT_TRUE(npc.TakeDamage(1.0f, kCountdown, Entity::EntityRef(), 3));
}

TEST_F(EntityDamageTest, RefusedHitsChangeNothing)
{
    Entity& friendly = Spawn(31);
    friendly.AddEntityFlags(EntityFlag::Friendly);
    Entity::EntityRef fromFamiliar;
    fromFamiliar.SpawnerType = EntFamiliar;
    Entity::EntityRef creep;
    creep.Type = EntEffect;
    creep.Variant = 46;
    Entity::EntityRef friendlyShot;
    friendlyShot.Type = EntProjectile;
    friendlyShot.IsFriendly = true;
    // Four ways a hit can come from the player's side: the player itself, something spawned by a
    // familiar, an effect of variant 46, and a projectile marked friendly. A friendly entity
    // refuses each of them.
    for (const Entity::EntityRef& source : {FromPlayer(), fromFamiliar, creep, friendlyShot})
        EXPECT_FALSE(friendly.TakeDamage(5.0f, 0, source, 0));
    EXPECT_TRUE(friendly.TakeDamage(5.0f, 0, Entity::EntityRef(), 0)) << "an enemy source still hurts it";

    Entity& npc = Spawn(31);
    EXPECT_FALSE(npc.TakeDamage(0.0f, 0, Entity::EntityRef(), 0));
    EXPECT_FALSE(npc.TakeDamage(-1.0f, 0, Entity::EntityRef(), 0));
    // A maximum of zero makes the entity refuse damage even though its current hit points are
    // still 10. The empty queue checked below shows that refused hits are not stored with a zero
    // amount.
    npc.MaxHitPoints = 0.0f;
    EXPECT_FALSE(npc.TakeDamage(1.0f, 0, Entity::EntityRef(), 0));
    EXPECT_EQ(npc.GetPendingDamageCount(), 0u);

    // Type 402 refuses a hit only when both conditions meet: the status bit is set and the source
    // is not a player. Changing either one lets the hit through.
    Entity& armoured = Spawn(402);
    EXPECT_FALSE(armoured.TakeDamage(1.0f, kStatusTick, Entity::EntityRef(), 0));
    EXPECT_TRUE(armoured.TakeDamage(1.0f, kStatusTick, FromPlayer(), 0));
    EXPECT_TRUE(armoured.TakeDamage(1.0f, 0, Entity::EntityRef(), 0));
}

TEST_F(EntityDamageTest, BossesTakeLessWhenPlayersTeamUp)
{
    Entity& boss = Spawn(20);
    ASSERT_TRUE(boss.IsBoss());
    AddPlayer();
    boss.TakeDamage(10.0f, 0, Entity::EntityRef(), 0);
    boss.Update();
    EXPECT_FLOAT_EQ(boss.HitPoints, boss.MaxHitPoints - 10.0f);
    // With a second player the same hit of 10 takes 8, so the total loss is 10 + 8 = 18. The first
    // hit, with one player present, was taken in full.
    AddPlayer();
    boss.TakeDamage(10.0f, 0, Entity::EntityRef(), 0);
    boss.Update();
    EXPECT_FLOAT_EQ(boss.HitPoints, boss.MaxHitPoints - 18.0f);
}

TEST_F(EntityDamageTest, HitsThatCannotKillStopAtZeroAndInvincibilityDropsThem)
{
    Entity& npc = Spawn(950);
    // A hit of 9 on 5 hit points would leave -4; the no-kill bit holds it at 0 and the entity
    // stays alive.
    npc.TakeDamage(9.0f, kNoKill, Entity::EntityRef(), 0);
    npc.Update();
    EXPECT_FLOAT_EQ(npc.HitPoints, 0.0f);
    EXPECT_FALSE(npc.IsDead());
    // 3 - 3 lands exactly on 0 without the no-kill bit. Death needs a value below zero, so a
    // change of that comparison to "zero or less" would fail here.
    npc.HitPoints = 3.0f;
    npc.TakeDamage(3.0f, 0, Entity::EntityRef(), 0);
    npc.Update();
    EXPECT_FALSE(npc.IsDead()) << "exactly 0 does not kill";

    // Starting from 0 hit points, an applied hit would show as -3. The queue must also end up
    // empty, or the hit would land once invincibility is switched off.
    npc.SetInvincible(true);
    npc.TakeDamage(3.0f, 0, Entity::EntityRef(), 0);
    npc.Update();
    EXPECT_FLOAT_EQ(npc.HitPoints, 0.0f);
    EXPECT_EQ(npc.GetPendingDamageCount(), 0u);
}

TEST_F(EntityDamageTest, AnInterpolationUpdateAppliesDamageButRunsNoTimers)
{
    Entity& npc = Spawn(31);
    npc.TakeDamage(1.0f, kCooldown, Entity::EntityRef(), 0);
    // With this flag set, Update still drains the queue (10 - 1 = 9) but leaves the timers alone,
    // so the cooldown stays at 10. A flash from a hit of 1 lasts (1 + 2) / 3 = 1 frame, so one
    // full update would have ended it.
    npc.AddEntityFlags(EntityFlag::InterpolationUpdate);
    npc.Update();
    EXPECT_FLOAT_EQ(npc.HitPoints, 9.0f);
    EXPECT_EQ(npc.GetDamageCooldown(), 10);
    ASSERT_EQ(npc.GetTimedColors().size(), 1u);
    npc.Update();
    EXPECT_EQ(npc.GetTimedColors().size(), 1u) << "the flash waits for a full update";
}

TEST_F(EntityDamageTest, TheLowestPriorityColourShowsUntilItExpires)
{
    Entity& npc = Spawn(31);
    const ColorMod status(0.2f, 0.4f, 1.0f, 1.0f, 0, 0, 0);
    const ColorMod flash(1.0f, 0.0f, 0.0f, 1.0f, 0, 0, 0);
    // The arguments are colour, duration, priority, fade and share. Both colours count down
    // together, hidden or not: after two updates the flash is gone and the status colour has 5 - 2
    // = 3 frames left, which is why three more updates bring back the base colour.
    npc.SetColor(status, 5, 255, false, false);
    npc.SetColor(flash, 2, 0, false, false);
    EXPECT_EQ(npc.GetColor(), flash);
    npc.Update();
    EXPECT_EQ(npc.GetColor(), flash);
    npc.Update();
    EXPECT_EQ(npc.GetColor(), status);
    for (int frame = 0; frame < 3; ++frame)
        npc.Update();
    EXPECT_EQ(npc.GetColor(), npc.BaseColor);

    const ColorMod base(0.5f, 0.5f, 0.5f, 1.0f, 0, 0, 0);
    // A duration of -1 replaces BaseColor itself instead of adding a timed colour.
    npc.SetColor(base, -1, 255, false, false);
    EXPECT_EQ(npc.BaseColor, base);
    // With fading on, one update out of 4 has passed, so the colour has moved 1/4 of the way to
    // the base.
    npc.SetColor(flash, 4, 0, true, false);
    npc.Update();
    EXPECT_EQ(npc.GetColor(), ColorMod::Lerp(flash, base, 0.25f)) << "fading toward the base colour";
}

TEST_F(EntityDamageTest, SharedColoursRunDownASegmentedBody)
{
    Entity& head = Spawn(19);
    Entity& tail = Spawn(19);
    head.SetChild(&tail);
    tail.SetParent(&head);
    const ColorMod red(1.0f, 0.0f, 0.0f, 1.0f, 0, 0, 0);
    // Without the share argument the colour stays on the head; the next call sets it and reaches
    // the child.
    head.SetColor(red, 3, 10, false, false);
    EXPECT_TRUE(tail.GetTimedColors().empty());
    head.SetColor(red, 3, 10, false, true);
    EXPECT_EQ(tail.GetColor(), red);
    // A chain that loops back on itself ends the sharing instead of recursing for ever.
    tail.SetChild(&head);
    head.SetColor(red, 3, 10, false, true);
    // The two earlier calls left two colours on the head and no update has expired them, so a
    // third shows that the looped call still did its work before it ended.
    EXPECT_GT(head.GetTimedColors().size(), 2u);
}

TEST_F(EntityDamageTest, AKillBurstsIntoSeededGibsAndASplat)
{
    Entity& npc = Spawn(31);
    // Replays the draws: the amount of 4 spread over one kind, then two draws below d.
    SeedRandom(2024);
    // d is 5 or 6, so each draw gives 0 to d - 1 and the two together at most 10. Both draws use
    // the same d, so the order in which the compiler evaluates them does not change the sum.
    const uint32_t d = (4 + (Random() & 1u)) / 1 + 1;
    const uint32_t blood = Random() % d + Random() % d;
    // Seeding again rewinds the generator so that Kill meets the same numbers. Any draw added
    // between here and Kill, or ahead of these draws inside it, breaks the match.
    SeedRandom(2024);
    npc.Kill();
    EXPECT_TRUE(npc.IsDead());
    EXPECT_EQ(CountEffects(5, 0), static_cast<int32_t>(blood));
    EXPECT_EQ(CountEffects(7, 0), 1) << "one splat";

    const int32_t effects = m_world.List().CountByType(EntEffect, -1, -1);
    npc.Kill();
    EXPECT_EQ(m_world.List().CountByType(EntEffect, -1, -1), effects) << "a dead entity dies once";
}

TEST_F(EntityDamageTest, GibKindsOutsideTheCountStillGetAShareWithoutDividingByZero)
{
    Entity& npc = Spawn(31, 1);
    SeedRandom(7);
    // No division by a kind count here: d is 6 or 7, the limit of 3 then wins, and 0 to 2 eyes
    // appear.
    const uint32_t d = 5 + (Random() & 1u) + 1;
    const uint32_t eyes = Random() % std::min(d, 3u);
    SeedRandom(7);
    npc.Kill();
    EXPECT_EQ(CountEffects(5, 3), static_cast<int32_t>(eyes));
}

TEST_F(EntityDamageTest, BonesRockChipsAndHugeAmountsStayBounded)
{
    Entity& npc = Spawn(31, 2);
    // The fixed seed makes the "more than zero" checks below repeatable, since a share may also be
    // drawn as zero.
    SeedRandom(99);
    npc.Kill();
    EXPECT_GT(CountEffects(59, 0), 0) << "rock chips";
    EXPECT_GT(CountEffects(4, 0), 0) << "rock gibs";
    for (Entity* entity : m_world.List().GetUpdateList())
    {
        if (entity->Type == EntEffect && entity->Variant == 5 && entity->SubType == 1)
        {
            EXPECT_TRUE(entity->HasEntityFlags(EntityFlag::NoBloodSplat)) << "bones leave no splat";
        }
    }

    m_world.GetGame().GetSeeds().AddSeedEffect(23);
    // The configured amount is the largest int32_t, so adding even 1 to it in signed arithmetic
    // would overflow. Kill must still return, with the effects in the world held to the pool's
    // limit.
    Entity& flood = Spawn(31, 3);
    flood.Kill();
    EXPECT_LE(m_world.List().CountByType(EntEffect, -1, -1), 1024) << "the effect pool bounds what is seen";
}

TEST_F(EntityDamageTest, TheBurstSoundFollowsTheFreezeTheGibKindsAndTheKind)
{
    // These add the missing cases for the table: an amount of zero, large gibs alone, two types
    // with a sound of their own, and four bosses, of which 45 and 53 change sound when dead and 46
    // and 52 do not.
    AddConfig(R"(<entity id="31" variant="4" baseHP="10"><gibs amount="0" blood="1" /></entity>
                 <entity id="31" variant="5" baseHP="10"><gibs amount="3" large="1" /></entity>
                 <entity id="38" variant="9" baseHP="10"><gibs amount="3" large="1" /></entity>
                 <entity id="77" variant="9" baseHP="10"><gibs amount="3" blood="1" /></entity>
                 <entity id="45" variant="9" baseHP="10" boss="1"><gibs amount="3" large="1" /></entity>
                 <entity id="46" variant="9" baseHP="10" boss="1"><gibs amount="3" large="1" /></entity>
                 <entity id="52" variant="9" baseHP="10" boss="1"><gibs amount="3" large="1" /></entity>
                 <entity id="53" variant="9" baseHP="10" boss="1"><gibs amount="3" large="1" /></entity>)");
    struct Row
    {
        int32_t Type;
        int32_t Variant;
        bool Frozen;
        bool Dead;
        int32_t Sound;
        float Volume;
    };
    // Some rows differ in one input to show what decides the sound. 31.0 gives 30 unfrozen and 137
    // frozen, 31.4 keeps the sound but drops to 0.8 volume for its zero amount, and 45.9 gives 141
    // dead but 28 alive.
    const Row rows[] = {
        {31, 0, false, false, 30, 1.0f},  {31, 4, false, false, 30, 0.8f}, {31, 0, true, false, 137, 1.0f},
        {31, 2, false, false, 137, 1.0f}, {31, 5, false, false, 28, 1.0f}, {38, 9, false, false, 207, 1.8f},
        {77, 9, false, false, 207, 1.8f}, {45, 9, false, true, 141, 1.0f}, {45, 9, false, false, 28, 1.0f},
        {46, 9, false, true, 28, 1.0f},   {52, 9, false, true, 28, 1.0f},  {53, 9, false, true, 141, 1.0f},
    };
    std::vector<PlayedSound> played;
    SoundRecordingHost recorder;
    recorder.Played = &played;
    Run::Install(&recorder);
    for (const Row& row : rows)
    {
        Entity& entity = Spawn(row.Type, row.Variant);
        if (row.Frozen)
            entity.AddFreeze(FromPlayer(), 30);
        // A boss's kill leaves the burst to its death sequence.
        if (row.Dead)
            entity.Kill();
        // Throws away sounds recorded while spawning, freezing or killing, so that the single
        // sound counted below comes from BloodExplode.
        played.clear();
        entity.BloodExplode();
        ASSERT_EQ(played.size(), 1u) << row.Type << "." << row.Variant;
        EXPECT_EQ(played[0].Id, row.Sound) << row.Type << "." << row.Variant << " dead " << row.Dead;
        EXPECT_FLOAT_EQ(played[0].Volume, row.Volume) << row.Type << "." << row.Variant;
        EXPECT_EQ(played[0].Delay, 2);
        EXPECT_FLOAT_EQ(played[0].Pitch, 1.0f);
        entity.Remove();
    }
    // The recorder and its vector end with this test, so another host has to take over first. It
    // is static because its address stays in use after the function returns.
    static GameRunHost gameHost;
    Run::Install(&gameHost);
}

TEST_F(EntityDamageTest, BossesAndFamiliarsDieWithoutGibs)
{
    Entity& boss = Spawn(20);
    // Both kinds must count as dead at once, yet leave no effect of any variant, splat included.
    boss.Kill();
    Entity& familiar = Spawn(EntFamiliar);
    familiar.Kill();
    EXPECT_TRUE(boss.IsDead() && familiar.IsDead());
    EXPECT_EQ(m_world.List().CountByType(EntEffect, -1, -1), 0);
}

TEST_F(EntityDamageTest, RemovingTakesTheEntityOutOfTheGame)
{
    Entity& npc = Spawn(31);
    npc.Remove();
    EXPECT_FALSE(npc.Exists());
    EXPECT_TRUE(npc.IsDead());
    // Remove marks the entity immediately, but the lists let go of it during the next step, so
    // code that walks them in the same frame must check Exists.
    m_world.Step();
    EXPECT_FALSE(m_world.List().GetUpdateList().Contains(&npc));
}

TEST_F(EntityDamageTest, BleedingHurtsEveryHundredAndFiftyFrames)
{
    Entity& npc = Spawn(31);
    npc.AddEntityFlags(EntityFlag::Bleeding);
    // The entity's index is added to the frame count, which spreads bleeding entities over
    // different frames. Here the sum is 301, no multiple of 150, so nothing happens; with 300 it
    // is due.
    m_world.GetGame().SetFrameCount(301 - npc.Index);
    npc.Update();
    EXPECT_EQ(npc.GetPendingDamageCount(), 0u);
    m_world.GetGame().SetFrameCount(300 - npc.Index);
    npc.Update();
    EXPECT_EQ(npc.GetPendingDamageCount(), 1u);
    EXPECT_FALSE(npc.HasMortalDamage());
    for (int32_t subtype = 0; subtype < 3; ++subtype)
        EXPECT_EQ(CountEffects(5, subtype), 1) << subtype;
    // The bleed was queued after that update had applied its hits, so the loss of 10 / 10 = 1
    // shows up one update later.
    npc.Update();
    EXPECT_FLOAT_EQ(npc.HitPoints, 9.0f) << "a tenth of the maximum";
}

TEST_F(EntityDamageTest, HealthIsAddedUpToTheMaximum)
{
    Entity& npc = Spawn(31);
    npc.HitPoints = 4.0f;
    npc.AddHealth(3.0f);
    EXPECT_FLOAT_EQ(npc.HitPoints, 7.0f);
    EXPECT_FALSE(npc.HasFullHealth());
    // 7 + 30 would be 37; the sum is cut to the maximum of 10.
    npc.AddHealth(30.0f);
    EXPECT_FLOAT_EQ(npc.HitPoints, 10.0f);
    EXPECT_TRUE(npc.HasFullHealth());
}

TEST_F(EntityDamageTest, HittingAPlayerThroughTheBaseIsReported)
{
    CapturedLog log;
    Entity_Player player;
    player.Init(EntPlayer, 0, 0, 1);
    // The qualified name bypasses virtual dispatch and runs the base version on a player, which is
    // the misuse that has to be logged. The log capture must already exist at this point.
    player.Entity::TakeDamage(1.0f, 0, Entity::EntityRef(), 0);
    EXPECT_TRUE(log.Contains("Entity TakeDamage should not be called for Entity Player!"));
}

} // namespace
