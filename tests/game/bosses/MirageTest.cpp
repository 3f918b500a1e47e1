/*
 * Tests the boss routine AI_Mirage from its first frame to its death. The first call sets up
 * timers and asks for a form change; the next picks a form, rolls for a rage and starts the form's
 * frames, which count down to another change or a teleport. Helpers bring the boss to a chosen
 * point, and the tests then overwrite MiragePhase, FormTimer, FormAttacksLeft or the packed
 * MirageStateBits to reach one case in a single call. Draws come from a shared seeded generator,
 * so the order of spawning, seeding and calling matters wherever a result is tied to a seed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "RoomDigest.h"
#include "RoutineWorld.h"
#include "Math/Random.h"
#include "ai/bosses/BossRoutines.h"
#include "animation/ColorMod.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Tear.h"

namespace mirage_test {

using ZIRK::Math::Vector2;

// Values of MiragePhase. Tests write kPhaseChangeForm to force a change at the next call, and 0 to
// run the first-frame set-up again.
constexpr uint8_t kPhaseInForm = 8;
constexpr uint8_t kPhaseChangeForm = 16;
constexpr uint8_t kPhaseFlashes = 17;
constexpr uint8_t kPhaseScream = 18;

// The packed state word, read and written field by field.
uint32_t RageChance(const Entity_NPC& npc)
{
    // Bits 0 to 6. Seven bits hold up to 127, enough for a chance that reaches 100.
    return static_cast<uint32_t>(npc.MirageStateBits) & 0x7f;
}
uint32_t RageFrames(const Entity_NPC& npc)
{
    // Bits 7 to 14, so the longest rage the word can hold is 255 frames.
    return static_cast<uint32_t>(npc.MirageStateBits >> 7) & 0xff;
}
uint32_t TeleportCountdown(const Entity_NPC& npc)
{
    // Bits 15 to 24. Ten bits reach 1023, which leaves room for new countdowns of 300 to 899.
    return static_cast<uint32_t>(npc.MirageStateBits >> 15) & 0x3ff;
}
uint32_t FramesSinceTeleport(const Entity_NPC& npc)
{
    // Bits 25 to 31, the top of the lower 32 bits. Without the mask, anything above them would be
    // read as part of the count.
    return static_cast<uint32_t>(npc.MirageStateBits >> 25) & 0x7f;
}
uint64_t Bits(uint32_t chance, uint32_t rage, uint32_t countdown, uint32_t since)
{
    // Nothing is masked here, so each argument must fit its field. A rage of 256 would be 256 << 7
    // = 32768, which is 1 << 15 and would read back as a countdown of 1 with no rage.
    return static_cast<uint64_t>(chance) | (static_cast<uint64_t>(rage) << 7) |
           (static_cast<uint64_t>(countdown) << 15) | (static_cast<uint64_t>(since) << 25);
}

// A boss past its first frame: it changes form at its next call.
Entity_NPC* Mirage(RoutineWorld& world, Vector2 at = CellCentre(7, 4))
{
    // May return null, so callers must check before use.
    Entity_NPC* npc = world.SpawnAwake(412, 0, at);
    return npc;
}

// The boss in its own form (the run met no boss), frames well away from the next change.
Entity_NPC* InOwnForm(RoutineWorld& world, Vector2 at = CellCentre(7, 4))
{
    Entity_NPC* npc = Mirage(world, at);
    if (npc == nullptr)
        return nullptr;
    // This call makes the pending form change; with no boss met, the own form is the only choice
    // left. The timer and attacks are set after it because the change writes its own values.
    AI_Mirage(*npc);
    npc->FormTimer = 500;
    npc->FormAttacksLeft = 4;
    return npc;
}

// The boss wearing the only boss the run met, frames well away from the next change.
Entity_NPC* InForm(RoutineWorld& world, int32_t type, int32_t variant, uint32_t seed)
{
    // The boss has to be on the floor's list before the routine runs, as the form is chosen from
    // that list during the AI_Mirage call below.
    world.GetFloor().AddEncounteredBoss(type, variant);
    Entity_NPC* npc = Mirage(world);
    if (npc == nullptr)
        return nullptr;
    // A seed whose first draw leaves the own form behind.
    SeedRandom(seed);
    // Seeding comes after the spawn and directly before this call, so nothing drawn while spawning
    // shifts the draw that picks the form.
    AI_Mirage(*npc);
    npc->FormTimer = 500;
    npc->FormAttacksLeft = 4;
    return npc;
}

// --- Form duration -------------------------------------------------------------------------

// The durations the first frame gives at a health share, over many draws.
std::set<int> DurationsAt(float hitPoints, float maxHitPoints)
{
    std::set<int> seen;
    RoutineWorld world(3);
    Entity_NPC* npc = Mirage(world);
    if (npc == nullptr)
        return seen;
    // The result is compared as a whole set, so it needs enough draws for every possible duration
    // to turn up at least once; 300 seeds serve at most four values.
    for (uint32_t seed = 1; seed <= 300; ++seed)
    {
        SeedRandom(seed);
        // Phase 0 makes the same entity go through its first-frame set-up again, which draws a
        // fresh FormTimer without spawning a new boss.
        npc->MiragePhase = 0;
        npc->MaxHitPoints = maxHitPoints;
        npc->HitPoints = hitPoints;
        AI_Mirage(*npc);
        seen.insert(npc->FormTimer);
    }
    return seen;
}

TEST(MirageTest, AFormLastsLongerTheMoreHealthIsLeft)
{
    // The rows sit on both sides of each threshold: 80.0 of 100 still gives 150 to 210 frames,
    // while 79.9 drops to 120 to 180. Only full health reaches 240 and 270, and 150 of 100 counts
    // as full. Durations are multiples of 30.
    const struct
    {
        float HitPoints;
        std::set<int> Frames;
    } cases[] = {
        {100.0f, {180, 210, 240, 270}}, {99.9f, {150, 180, 210}}, {80.0f, {150, 180, 210}},
        {79.9f, {120, 150, 180}},       {60.0f, {120, 150, 180}}, {59.9f, {90, 120, 150}},
        {40.0f, {90, 120, 150}},        {39.9f, {60, 90, 120}},   {20.0f, {60, 90, 120}},
        {19.9f, {30, 60}},              {0.0f, {30, 60}},         {150.0f, {180, 210, 240, 270}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DurationsAt(c.HitPoints, 100.0f), c.Frames) << "health " << c.HitPoints;
}

TEST(MirageTest, WithoutMaximumHealthItTakesTheShortestFormsAndSaysSo)
{
    CapturedLog log;
    // A maximum of 0 makes both ends of the health range equal. The share then counts as the
    // lowest, giving the same set as 0 of 100, and the maths library logs the message checked
    // next.
    EXPECT_EQ(DurationsAt(5.0f, 0.0f), (std::set<int>{30, 60}));
    EXPECT_TRUE(log.Contains("ZIRK::Math::InverseLerp: Start and End parameters cannot be the same!"));
}

TEST(MirageTest, ItsFirstFrameSetsUpItsOwnFormAndTheFirstChange)
{
    RoutineWorld world(4);
    Entity_NPC* npc = world.SpawnNpc(412, 0, CellCentre(7, 4));
    ASSERT_NE(npc, nullptr);
    // Chance 30 and count 77 are not starting values, so finding them again proves that the set-up
    // rewrites only the countdown field and not the whole word.
    npc->MirageStateBits = Bits(30, 0, 0, 77);
    npc->ClearEntityFlags(EntityFlag::Appearing);
    SeedRandom(11);
    npc->Update();
    // The first frame only requests the change. No form is chosen yet, which is why FormType is
    // still 0 below.
    EXPECT_EQ(npc->MiragePhase, kPhaseChangeForm);
    EXPECT_TRUE(npc->IsInvincible());
    EXPECT_EQ(npc->State, 8);
    EXPECT_EQ(npc->FormType, 0);
    EXPECT_EQ(npc->OwnAttackState[0], 255);
    EXPECT_GE(npc->FormAttacksLeft, 2);
    EXPECT_LE(npc->FormAttacksLeft, 4);
    EXPECT_GE(TeleportCountdown(*npc), 300u);
    EXPECT_LT(TeleportCountdown(*npc), 900u);
    EXPECT_EQ(RageChance(*npc), 30u) << "the rage chance is kept";
    EXPECT_EQ(FramesSinceTeleport(*npc), 77u);
    EXPECT_EQ(npc->GetSprite().MainAnimation.GetName(), "Idle");
}

// --- Form choice ---------------------------------------------------------------------------

TEST(MirageTest, WithNoBossMetItKeepsItsOwnFormAndSaysSo)
{
    CapturedLog log;
    RoutineWorld world(5);
    Entity_NPC* npc = Mirage(world);
    ASSERT_NE(npc, nullptr);
    AI_Mirage(*npc);
    EXPECT_EQ(npc->FormType, 412);
    EXPECT_EQ(npc->FormVariant, 0);
    EXPECT_EQ(npc->Type, 412);
    EXPECT_EQ(npc->MiragePhase, kPhaseInForm);
    EXPECT_TRUE(log.Contains("No form for Mirage"));
    EXPECT_TRUE(log.Contains("Changed Mirage form to 412:0."));
}

TEST(MirageTest, OneChangeInTenGoesBackToItsOwnFormAndNoOtherRepeatsTheFormWorn)
{
    RoutineWorld world(6);
    world.GetFloor().AddEncounteredBoss(20, 0);
    world.GetFloor().AddEncounteredBoss(43, 0);
    Entity_NPC* npc = Mirage(world);
    ASSERT_NE(npc, nullptr);
    int own = 0;
    int32_t before = 0;
    for (int change = 0; change < 300; ++change)
    {
        // Forces a change on every pass instead of waiting for the timer, so 300 choices take 300
        // calls.
        npc->MiragePhase = kPhaseChangeForm;
        AI_Mirage(*npc);
        ASSERT_TRUE(npc->FormType == 412 || npc->FormType == 20 || npc->FormType == 43) << npc->FormType;
        if (npc->FormType == 412)
            ++own;
        else
            EXPECT_NE(npc->FormType, before) << "change " << change;
        // Remembers the own form too, so after a 412 either met boss is allowed. After a 20 the
        // next change must give 43 or 412.
        before = npc->FormType;
        EXPECT_EQ(npc->Type, 412) << "outside the form's routine it stays itself";
    }
    // One in ten of 300 changes is 30 on average; the bounds allow 15 either way.
    EXPECT_GE(own, 15);
    EXPECT_LE(own, 45);
}

TEST(MirageTest, TheFirstDrawOfTheSeedDecidesTheFirstForm)
{
    // A first draw below 10 (seed 18) keeps the own form; any other draws a boss the run met.
    const struct
    {
        uint32_t Seed;
        int32_t Type;
    } cases[] = {{1, 43}, {3, 20}, {18, 412}};
    for (const auto& c : cases)
    {
        RoutineWorld world(7);
        world.GetFloor().AddEncounteredBoss(20, 0);
        world.GetFloor().AddEncounteredBoss(43, 0);
        Entity_NPC* npc = Mirage(world);
        ASSERT_NE(npc, nullptr);
        // Reseeding after the spawn makes the form choice the first draw of the seed. A new draw
        // placed ahead of that choice in the routine would change the forms expected here.
        SeedRandom(c.Seed);
        AI_Mirage(*npc);
        EXPECT_EQ(npc->FormType, c.Type) << "seed " << c.Seed;
    }
}

// --- Rage ----------------------------------------------------------------------------------

// The chance starts at 0 and rises by 10 with every change without a rage: the first change never
// rages, the tenth without one always does; in between the seed decides.
TEST(MirageTest, ARageNeverComesAtTheFirstChangeAndAlwaysAtTheTenth)
{
    const struct
    {
        uint32_t Chance;
        int Rages;
    } cases[] = {{0, 0}, {100, 40}};
    for (const auto& c : cases)
    {
        int rages = 0;
        for (uint32_t seed = 1; seed <= 40; ++seed)
        {
            RoutineWorld world(seed);
            Entity_NPC* npc = Mirage(world);
            ASSERT_NE(npc, nullptr);
            // The chance is planted after the spawn and before the change, replacing whatever the
            // word held, so the roll uses exactly 0 or 100.
            npc->MirageStateBits = Bits(c.Chance, 0, 500, 0);
            AI_Mirage(*npc);
            // A rage is recognised by its full length of 120 frames, so the call that starts it
            // must not count one off already.
            const bool rage = RageFrames(*npc) == 120u;
            rages += rage ? 1 : 0;
            EXPECT_EQ(RageChance(*npc), rage ? 0u : c.Chance + 10u) << "seed " << seed;
        }
        EXPECT_EQ(rages, c.Rages) << "chance " << c.Chance;
    }
}

TEST(MirageTest, TheRageChanceClimbsUntilARageAndStartsAgain)
{
    RoutineWorld world(31);
    Entity_NPC* npc = Mirage(world);
    ASSERT_NE(npc, nullptr);
    std::vector<uint32_t> chances;
    for (int change = 0; change < 12; ++change)
    {
        npc->MiragePhase = kPhaseChangeForm;
        AI_Mirage(*npc);
        chances.push_back(RageChance(*npc));
        // Clears the eight rage bits so that each change is rolled with no rage running; the
        // chance in the low bits is kept.
        npc->MirageStateBits &= ~(0xffull << 7);
    }
    // The zeros mark the rages, at the fourth and tenth change: the chance had climbed to 30
    // before the first and 50 before the second. The sequence is tied to the world's seed and to
    // the number of draws per change.
    EXPECT_EQ(chances, (std::vector<uint32_t>{10, 20, 30, 0, 10, 20, 30, 40, 50, 0, 10, 20}));
}

TEST(MirageTest, ARageRollLeavesTheOtherFieldsAlone)
{
    RoutineWorld world(8);
    Entity_NPC* npc = Mirage(world);
    ASSERT_NE(npc, nullptr);
    // A chance of 100 makes the rage certain, while 555 and 99 are values that a careless write to
    // a neighbouring field would disturb.
    npc->MirageStateBits = Bits(100, 0, 555, 99);
    AI_Mirage(*npc);
    EXPECT_EQ(RageFrames(*npc), 120u);
    EXPECT_EQ(TeleportCountdown(*npc), 555u);
    EXPECT_EQ(FramesSinceTeleport(*npc), 0u) << "a form change counts as a teleport";
    // No field may spill past bit 31, so the upper half of the word has to stay empty.
    EXPECT_EQ(npc->MirageStateBits >> 32, 0u);
}

// --- Variants and form set-up --------------------------------------------------------------

TEST(MirageTest, SomeFormsAreWornInAVariantOfTheirOwn)
{
    // Type 266 met as variant 3 is worn as variant 0, and 45 met as 0 is worn as 10. For 84 the
    // draw decides: seed 2 gives 10 and seed 4 gives 0. The boss's own Type and Variant stay 412
    // and 0 throughout.
    const struct
    {
        int32_t Type;
        int32_t MetVariant;
        uint32_t Seed;
        int32_t Variant;
    } cases[] = {{266, 3, 2, 0}, {45, 0, 2, 10}, {84, 0, 2, 10}, {84, 0, 4, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(9);
        Entity_NPC* npc = InForm(world, c.Type, c.MetVariant, c.Seed);
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->FormType, c.Type) << c.Type << " seed " << c.Seed;
        EXPECT_EQ(npc->FormVariant, c.Variant) << c.Type << " seed " << c.Seed;
        EXPECT_EQ(npc->Type, 412);
        EXPECT_EQ(npc->Variant, 0);
    }
}

TEST(MirageTest, TheDoorFramedFormRisesWithItsGroanAndKeepsTheBossesHealth)
{
    RoutineWorld world(10);
    world.GetFloor().AddEncounteredBoss(45, 0);
    Entity_NPC* npc = Mirage(world);
    ASSERT_NE(npc, nullptr);
    // Half of an unusual maximum, so that health taken over from the form's own record would show
    // at once.
    npc->MaxHitPoints = 640.0f;
    npc->HitPoints = 320.0f;
    // Drops the sounds made while spawning, so the count below covers the change alone.
    world.Sounds.clear();
    SeedRandom(2);
    AI_Mirage(*npc);
    ASSERT_EQ(npc->FormType, 45);
    EXPECT_EQ(npc->State, 3);
    EXPECT_EQ(npc->SubType, 2);
    EXPECT_EQ(npc->TargetPosition, npc->Position);
    EXPECT_TRUE(npc->HasEntityFlags(EntityFlag::NoKillNotify));
    ASSERT_EQ(world.CountSounds(101), 1u);
    for (const auto& sound : world.Sounds)
        if (sound.Id == 101)
        {
            EXPECT_EQ(sound.Delay, 45);
        }
    EXPECT_FLOAT_EQ(npc->HitPoints, 320.0f);
    EXPECT_FLOAT_EQ(npc->MaxHitPoints, 640.0f);
    EXPECT_EQ(world.Living(1000, 15).size(), 1u) << "the change shows its effect";
}

TEST(MirageTest, TheFormChangeEffectIsSizedByTheForm)
{
    const struct
    {
        float Size;
        float Shadow;
        int32_t SubType;
    } cases[] = {{12.9f, 0.0f, 1}, {13.0f, 0.0f, 2}, {17.9f, 30.0f, 2}, {17.9f, 30.1f, 3}, {18.0f, 0.0f, 3}};
    for (const auto& c : cases)
    {
        RoutineWorld world(12);
        Entity_NPC* npc = InOwnForm(world);
        ASSERT_NE(npc, nullptr);
        // Reaching the own form was itself a change and may have left an effect behind. It is
        // removed so that exactly one effect can be expected after the change under test.
        for (Entity* effect : world.Living(1000, 15))
            effect->Remove();
        world.Step();
        // The own form keeps its record's size; the sizes under test come from the form.
        npc->Size = c.Size;
        npc->ShadowSize = c.Shadow;
        // One frame left means the timer runs out in the very next call.
        npc->FormTimer = 1;
        npc->MiragePhase = kPhaseInForm;
        const float size = npc->Size;
        AI_Mirage(*npc);
        const std::vector<Entity*> effects = world.Living(1000, 15);
        ASSERT_EQ(effects.size(), 1u) << size;
        // The re-Init loads the own record's size again; the class follows what the form gave.
        EXPECT_EQ(effects.front()->SubType, npc->Size >= 18.0f || npc->ShadowSize > 30.0f ? 3 : npc->Size < 13.0f ? 1 : 2);
    }
}

// --- Form frame ----------------------------------------------------------------------------

TEST(MirageTest, AFormEndsWhenItsTimeRunsOutOrItsAttacksAreSpent)
{
    // The timer is counted down before it is tested: 2 becomes 1 and the form stays, 1 becomes 0
    // and it ends. Having no attacks left ends it too, even with 5 frames to go.
    const struct
    {
        uint16_t Timer;
        uint8_t Attacks;
        bool Changes;
    } cases[] = {{2, 3, false}, {1, 3, true}, {5, 0, true}, {5, 1, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(13);
        Entity_NPC* npc = InOwnForm(world);
        ASSERT_NE(npc, nullptr);
        npc->FormTimer = c.Timer;
        npc->FormAttacksLeft = c.Attacks;
        world.Living(1000, 15);
        // A change is recognised by its new effect. The number before the call is kept because the
        // set-up's own effect may still be alive.
        const size_t effects = world.Living(1000, 15).size();
        AI_Mirage(*npc);
        EXPECT_EQ(world.Living(1000, 15).size() > effects, c.Changes) << c.Timer << "/" << int(c.Attacks);
    }
}

TEST(MirageTest, FramesSinceTheLastTeleportCountModulo128)
{
    const struct
    {
        uint32_t Before;
        uint32_t After;
    } cases[] = {{0, 1}, {126, 127}, {127, 0}};
    for (const auto& c : cases)
    {
        RoutineWorld world(14);
        Entity_NPC* npc = InOwnForm(world);
        ASSERT_NE(npc, nullptr);
        // The other fields hold known values so that the wrap from 127 to 0 can be seen not to
        // carry into them: the countdown just loses its one frame, 800 to 799, and the chance
        // stays 20.
        npc->MirageStateBits = Bits(20, 0, 800, c.Before);
        AI_Mirage(*npc);
        EXPECT_EQ(FramesSinceTeleport(*npc), c.After);
        EXPECT_EQ(TeleportCountdown(*npc), 799u);
        EXPECT_EQ(RageChance(*npc), 20u);
    }
}

TEST(MirageTest, ARageTintsTheBossUntilItEnds)
{
    RoutineWorld world(15);
    Entity_NPC* npc = InOwnForm(world);
    ASSERT_NE(npc, nullptr);
    // With 40 frames of rage left, the call must tint the boss by lowering green and blue to 0.7.
    // The word is then rewritten with no rage, and the following call has to restore plain white.
    npc->MirageStateBits = Bits(0, 40, 800, 0);
    AI_Mirage(*npc);
    EXPECT_EQ(npc->BaseColor, ColorMod::FromRGB(1.0f, 0.7f, 0.7f));
    npc->MirageStateBits = Bits(0, 0, 800, 0);
    AI_Mirage(*npc);
    EXPECT_EQ(npc->BaseColor, ColorMod::FromRGB(1.0f, 1.0f, 1.0f));
}

TEST(MirageTest, ARazorTearEnragesItInsteadOfKillingIt)
{
    RoutineWorld world(16);
    Entity_NPC* npc = InOwnForm(world);
    ASSERT_NE(npc, nullptr);
    npc->MirageStateBits = Bits(33, 0, 444, 12);
    auto* razor = dynamic_cast<Entity_Tear*>(world.GetFloor().Spawn(2, 9, npc->Position, Vector2(), nullptr, 0, 5));
    ASSERT_NE(razor, nullptr);
    // The tear is used up by the hit. It sets the rage to 255, the most its field can hold, and
    // leaves the chance, the countdown and the frame count as they were.
    EXPECT_TRUE(razor->HandleCollision(npc, true));
    EXPECT_FALSE(razor->Exists());
    EXPECT_FALSE(npc->IsDead());
    EXPECT_EQ(npc->MirageStateBits, Bits(33, 255, 444, 12));
}

// --- Teleport ------------------------------------------------------------------------------

// Forms that stand their ground never teleport, whatever the countdown says; the others do.
TEST(MirageTest, OnlyFormsThatMoveTeleport)
{
    const struct
    {
        int32_t Type;
        bool Teleports;
    } cases[] = {{36, false},  {45, false},  {78, false},  {102, false}, {262, false}, {263, false},
                 {266, false}, {270, false}, {273, false}, {413, false}, {20, true},   {43, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(17);
        // Keeps the player in a corner, away from the boss's cell.
        world.Player().Position = CellCentre(0, 0);
        Entity_NPC* npc = InForm(world, c.Type, 0, 2);
        ASSERT_NE(npc, nullptr);
        ASSERT_EQ(npc->FormType, c.Type);
        // A countdown of 1 runs out in this call. A form that can teleport draws a new one of at
        // least 300, while one that stands its ground must still show 1, so for it the countdown
        // does not even tick.
        npc->MirageStateBits = Bits(0, 0, 1, 5);
        AI_Mirage(*npc);
        if (c.Teleports)
        {
            EXPECT_GE(TeleportCountdown(*npc), 300u) << c.Type;
        }
        else
        {
            EXPECT_EQ(TeleportCountdown(*npc), 1u) << c.Type;
        }
    }
}

// The candidate spot is held inside the room by 160 on every side: a player moving toward the left
// wall from just beyond 160 of that line leaves the spot clear, from just within it blocks it.
TEST(MirageTest, ASpotWithin160OfAPlayerIsTriedAgainAroundThePlayer)
{
    const struct
    {
        float Gap;
        bool FirstSpot;
    } cases[] = {{160.5f, true}, {159.5f, false}};
    for (const auto& c : cases)
    {
        CapturedLog log;
        RoutineWorld world(18);
        Entity_NPC* npc = InOwnForm(world, CellCentre(13, 1));
        ASSERT_NE(npc, nullptr);
        const Vector2 middle = (world.Grid().GetTopLeftPos() + world.Grid().GetBottomRightPos()) * 0.5f;
        const Vector2 first = world.Grid().ClampPosition(Vector2(-1000.0f, middle.Y), 160.0f, 160.0f, 160.0f, 160.0f);
        const float line = first.X;
        // The player stands left of the line at the same height, so the gap is the whole distance
        // to the first spot. At 160.5 the spot is taken with 0 tries logged; at 159.5 it is
        // rejected and the search goes on.
        world.Player().Position = Vector2(line - c.Gap, first.Y);
        world.Player().Velocity = Vector2(-1.0f, 0.0f);
        const Vector2 before = npc->Position;
        npc->MirageStateBits = Bits(0, 0, 1, 40);
        // Bytes 3 to 7 start out non-zero so that their reset by the teleport can be seen.
        npc->OwnAttackState = {3, 1, 2, 3, 4, 5, 6, 7};
        world.Sounds.clear();
        AI_Mirage(*npc);
        EXPECT_GE(TeleportCountdown(*npc), 300u);
        EXPECT_LT(TeleportCountdown(*npc), 900u);
        EXPECT_EQ(world.CountSounds(214), 1u);
        EXPECT_EQ(FramesSinceTeleport(*npc), 0u);
        // The volley patterns' frame counter and rotation start again at the new spot.
        for (size_t byte = 3; byte < 8; ++byte)
            EXPECT_EQ(npc->OwnAttackState[byte], 0) << byte;
        if (c.FirstSpot)
        {
            EXPECT_TRUE(log.Contains("??? teleport: 0 tries")) << log.Text();
            EXPECT_FLOAT_EQ(npc->Position.X, line);
            EXPECT_FLOAT_EQ(npc->Position.Y, first.Y);
        }
        else
        {
            // The first spot fails; a later one around the player, at least 160 away, is taken.
            EXPECT_FALSE(log.Contains("??? teleport: 0 tries")) << log.Text();
            EXPECT_FALSE(log.Contains("??? teleport: 20 tries"));
            EXPECT_NE(npc->Position, first);
            EXPECT_NE(npc->Position, before);
            // However many tries it took, the final spot must keep the same distance of 160 from
            // the player.
            EXPECT_GE(npc->Position.Distance(world.Player().Position), 160.0f);
        }
    }
}

TEST(MirageTest, APlayerInTheMiddleOfTheRoomBlocksEveryTryAndTheBossStays)
{
    CapturedLog log;
    RoutineWorld world(19);
    Entity_NPC* npc = InOwnForm(world, CellCentre(13, 1));
    ASSERT_NE(npc, nullptr);
    // From the middle, and with no velocity to lead the search away, no candidate kept 160 inside
    // the walls is far enough off. The search must give up after 20 tries instead of looping on.
    world.Player().Position = (world.Grid().GetTopLeftPos() + world.Grid().GetBottomRightPos()) * 0.5f;
    world.Player().Velocity = Vector2();
    const Vector2 before = npc->Position;
    npc->MirageStateBits = Bits(0, 0, 1, 0);
    AI_Mirage(*npc);
    EXPECT_TRUE(log.Contains("??? teleport: 20 tries")) << log.Text();
    EXPECT_EQ(npc->Position, before);
    EXPECT_GE(TeleportCountdown(*npc), 300u) << "a new countdown all the same";
}

TEST(MirageTest, BeingHurtInAFormBringsTheTeleportNearer)
{
    RoutineWorld world(20);
    Entity_NPC* npc = InForm(world, 20, 0, 2);
    ASSERT_NE(npc, nullptr);
    npc->MirageStateBits = Bits(0, 0, 500, 0);
    // The hit is queued and the routine is then called directly, without a world step, so the test
    // sees what the routine does with damage that has not been applied yet.
    npc->TakeDamage(41.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    const float health = npc->HitPoints;
    AI_Mirage(*npc);
    // The hit of 41 takes 20 frames off and the frame itself one more: 500 - 20 - 1 = 479.
    EXPECT_EQ(TeleportCountdown(*npc), 500u - 20u - 1u);
    EXPECT_FLOAT_EQ(npc->GetFrameDamage(), 41.0f) << "the hit stays queued for the boss";
    EXPECT_FLOAT_EQ(npc->HitPoints, health);
}

// --- Death ---------------------------------------------------------------------------------

TEST(MirageTest, KilledInAFormItClearsTheRoomAndDiesThroughFlashesAndAScream)
{
    RoutineWorld world(21);
    world.Player().Position = CellCentre(1, 1);
    Entity_NPC* npc = InForm(world, 20, 0, 2);
    ASSERT_NE(npc, nullptr);
    ASSERT_EQ(npc->FormType, 20);
    Entity_NPC* minion = world.SpawnAwake(10, 0, CellCentre(12, 6));
    ASSERT_NE(minion, nullptr);
    Entity* shot = world.GetFloor().Spawn(9, 0, CellCentre(3, 6), Vector2(1.0f, 0.0f), nullptr, 0, 9);
    ASSERT_NE(shot, nullptr);
    // Ten points more than the boss has left, so the blow is certain to be deadly.
    npc->TakeDamage(npc->HitPoints + 10.0f, 0, EntityRef::FromEntity(&world.Player()), 0);
    // The hit kills it after its routine ran; its next frame turns the death into the sequence.
    world.Step(2);
    EXPECT_FALSE(npc->IsDead());
    EXPECT_EQ(npc->MiragePhase, kPhaseFlashes);
    EXPECT_EQ(npc->Type, 412);
    EXPECT_EQ(npc->FormType, 0);
    // One hit point keeps the boss alive through the sequence, and being invincible without a
    // collision class keeps it from being hit again meanwhile.
    EXPECT_FLOAT_EQ(npc->HitPoints, 1.0f);
    EXPECT_TRUE(npc->IsInvincible());
    EXPECT_EQ(npc->GetEntityCollisionClass(), EntityCollisionClass::None);
    EXPECT_TRUE(minion->IsDead() || !minion->Exists()) << "door-shutting enemies die with it";
    EXPECT_TRUE(shot->IsDead() || !shot->Exists()) << "the shots go";
    EXPECT_TRUE(world.Living(20).empty()) << "the form is gone";

    std::vector<int32_t> flashes;
    int32_t lastCountdown = 0;
    world.Sounds.clear();
    int frames = 0;
    // The limit of 400 frames ends the loop if the phase never moves on; the phase check after it
    // then fails the test.
    for (; frames < 400 && npc->MiragePhase == kPhaseFlashes; ++frames)
    {
        world.Step();
        const int32_t countdown = world.GetFloor().GetHallucinationCountdown();
        // The countdown falls during a flash, so a rise marks the start of a new one and its
        // duration is noted once. The expected list has five flashes, each 12 frames shorter than
        // the one before.
        if (countdown > lastCountdown)
            flashes.push_back(world.GetFloor().GetHallucinationDuration());
        lastCountdown = countdown;
    }
    EXPECT_EQ(flashes, (std::vector<int32_t>{60, 48, 36, 24, 12}));
    ASSERT_EQ(npc->MiragePhase, kPhaseScream);
    ASSERT_EQ(world.CountSounds(167), 1u);
    // The sounds were cleared before the flashes, so the front entry is the first sound of the
    // sequence and has to be the loud, deeply lowered scream.
    EXPECT_FLOAT_EQ(world.Sounds.front().Volume, 5.0f);
    EXPECT_FLOAT_EQ(world.Sounds.front().Pitch, 0.1f);

    bool screamed = false;
    for (frames = 0; frames < 400 && npc->Exists() && !npc->IsDead(); ++frames)
    {
        world.Step();
        // Looked at in every frame, because the animation may already be over when the loop ends.
        screamed = screamed || npc->GetSprite().MainAnimation.GetName() == "Scream";
        EXPECT_EQ(npc->Velocity, Vector2());
    }
    EXPECT_TRUE(screamed);
    EXPECT_GT(frames, 40) << "ten loops of its idle at triple speed come first";
    // The loop above stops as soon as the boss is dead. These extra frames let the world finish
    // the death, after which the flag below must be set.
    for (int settle = 0; settle < 60 && npc->Exists(); ++settle)
        world.Step();
    EXPECT_TRUE(npc->HasEntityFlags(EntityFlag::BossDeathHandled));
}

TEST(MirageTest, LeftoversOfAFormAreClearedButThePlayersLasersStay)
{
    RoutineWorld world(22);
    Entity_NPC* npc = InOwnForm(world);
    ASSERT_NE(npc, nullptr);
    Entity_NPC* other = world.SpawnAwake(20, 0, CellCentre(2, 2));
    // The two lasers differ in who spawned them: the boss for this one, the player for the next.
    // The clearing has to go by that owner, not by the entity type alone.
    Entity* enemyLaser = world.GetFloor().Spawn(7, 1, CellCentre(4, 4), Vector2(), npc, 0, 4);
    Entity* playerLaser = world.GetFloor().Spawn(7, 1, CellCentre(5, 4), Vector2(), &world.Player(), 0, 5);
    ASSERT_TRUE(other && enemyLaser && playerLaser);
    world.Step();
    // Null stands for a form worn without a companion; the form's own type and the enemy lasers
    // are still cleared.
    AI_Mirage_RemoveFormLeftovers(20, 0, *npc, nullptr);
    EXPECT_FALSE(other->Exists() && !other->IsDead()) << "a boss of the worn form";
    EXPECT_FALSE(enemyLaser->Exists() && !enemyLaser->IsDead());
    EXPECT_TRUE(playerLaser->Exists()) << "a player's laser stays";
    EXPECT_TRUE(npc->Exists()) << "the boss itself stays";
}

// The worn form's companion goes with every other of its kind; the mirage and the room's other
// monsters stay.
TEST(MirageTest, TheCompanionsKindIsClearedAndNothingElse)
{
    RoutineWorld world(22);
    Entity_NPC* npc = InOwnForm(world);
    ASSERT_NE(npc, nullptr);
    Entity_NPC* companion = world.SpawnAwake(18, 0, CellCentre(2, 2));
    Entity_NPC* sameKind = world.SpawnAwake(18, 0, CellCentre(10, 2));
    Entity_NPC* bystander = world.SpawnAwake(10, 0, CellCentre(2, 6));
    ASSERT_TRUE(companion && sameKind && bystander);
    world.Step();
    // Only one of the two monsters of type 18 is handed over. The other must go because it is of
    // the same kind, while the bystander of type 10 shows that the clearing stops there.
    AI_Mirage_RemoveFormLeftovers(20, 0, *npc, companion);
    EXPECT_FALSE(companion->Exists() && !companion->IsDead());
    EXPECT_FALSE(sameKind->Exists() && !sameKind->IsDead());
    EXPECT_TRUE(bystander->Exists() && !bystander->IsDead()) << "another kind of monster";
    EXPECT_TRUE(npc->Exists() && !npc->IsDead()) << "the boss itself";
}

// --- Determinism ---------------------------------------------------------------------------

TEST(MirageTest, AFightRunsTheSameTwice)
{
    // Both digests are taken with identical arguments, so they differ if the fight depends on
    // anything left over from an earlier run, such as a static variable or a draw from an unseeded
    // source.
    const uint64_t first = RoomDigest({{412, 0, 0, CellCentre(7, 4)}}, 23, 900);
    EXPECT_EQ(first, RoomDigest({{412, 0, 0, CellCentre(7, 4)}}, 23, 900));
}

} // namespace mirage_test
