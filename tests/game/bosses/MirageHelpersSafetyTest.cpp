/*
 * Runs the form helpers on states that could produce NaN, infinity or stale references: no health,
 * no maximum health, a target at distance zero, and linked entities removed in mid-fight. The
 * first and last tests set the state by hand, spawn parts or a companion, run frames through
 * WearFor and then scan the whole room with ExpectAllFinite. The fan test instead fires one volley
 * and looks at its shots.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "RoutineWorld.h"
#include "ai/bosses/MirageParts.h"
#include "entity/Entity_NPC.h"

namespace mirage_helpers_safety_test {

using ZIRK::Math::Vector2;

struct Form
{
    int32_t Type;
    int32_t Variant;
};

// Forms with bodies, companions, special speed rules and none of them.
const Form kForms[] = {{19, 0}, {19, 1}, {65, 1}, {266, 0}, {102, 0}, {63, 0}, {45, 0}, {263, 0}, {74, 0}, {71, 0}};

bool IsFinite(const Vector2& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y);
}

void ExpectAllFinite(RoutineWorld& world, const Form& form, const char* when)
{
    // Entities that no longer exist are passed over, as their leftover numbers do not matter. Hit
    // points are only checked for NaN, so an infinite value is accepted here.
    for (Entity* entity : world.List().GetRoomList())
    {
        if (!entity->Exists())
            continue;
        EXPECT_TRUE(IsFinite(entity->Position) && IsFinite(entity->Velocity))
            << "form " << form.Type << "." << form.Variant << " " << when << ": entity " << entity->Type;
        EXPECT_FALSE(std::isnan(entity->HitPoints)) << form.Type << " " << when;
    }
}

// A form's frame as the boss runs it: the behaviour, the volleys, then the room's step.
void WearFor(RoutineWorld& world, Entity_NPC& npc, int frames)
{
    // The form may die or be removed during its own frames, so its existence is tested before each
    // round of calls.
    for (int i = 0; i < frames && npc.Exists(); ++i)
    {
        AI_Mirage_FormAttacks(npc);
        AI_Mirage_FirePatterns(npc);
        world.Step();
    }
}

TEST(MirageHelpersSafetyTest, EveryFormStandsNoHealthNoMaximumAndItsTargetUnderfoot)
{
    for (const Form& form : kForms)
    {
        // With the maximum set to 0, an unguarded health share would be 0/0, which is NaN, or 5/0,
        // which is infinity; the two values cover both.
        for (const float hp : {0.0f, 5.0f})
        {
            RoutineWorld world(91);
            // Spawning on the player's position makes the vector to the target zero, the case
            // where normalising would divide by a zero length.
            Entity_NPC* npc = world.SpawnAwake(form.Type, form.Variant, world.Player().Position);
            ASSERT_NE(npc, nullptr) << form.Type;
            npc->MaxHitPoints = 0.0f;
            npc->HitPoints = hp;
            npc->Velocity = Vector2();
            // Puts 100 into the seven-bit field that starts at bit 25 and leaves the lower fields
            // at 0.
            npc->MirageStateBits = 100ull << 25;
            npc->OwnAttackState = {10, 255, 0, 0, 0, 0, 0, 0};
            AI_Mirage_SpawnFormParts(*npc, 0.0f);
            SeedRandom(3);
            AI_Mirage_SpawnCompanion(*npc);
            WearFor(world, *npc, 45);
            ExpectAllFinite(world, form, hp > 0.0f ? "with health over no maximum" : "with no health");
        }
    }
}

TEST(MirageHelpersSafetyTest, TheAimedFanAtATargetUnderfootFiresWithoutDirection)
{
    RoutineWorld world(92);
    Entity_NPC* npc = world.SpawnAwake(65, 0, world.Player().Position);
    ASSERT_NE(npc, nullptr);
    npc->Type = 412;
    // Position and velocity are set again after the spawn so that the offset to the target is
    // exactly zero when the volley is aimed.
    npc->Position = world.Player().Position;
    npc->Velocity = Vector2();
    npc->OwnAttackState = {10, 255, 250, 0, 0, 0, 0, 0};
    AI_Mirage_FirePatterns(*npc);
    const std::vector<Entity*> shots = world.Living(9);
    ASSERT_EQ(shots.size(), 5u);
    // The shots must still appear, but with zero velocity: a fan without a direction has nothing
    // to rotate, and its speed must not turn into NaN.
    for (const Entity* shot : shots)
    {
        EXPECT_TRUE(IsFinite(shot->Velocity));
        EXPECT_FLOAT_EQ(shot->Velocity.Length(), 0.0f);
    }
}

TEST(MirageHelpersSafetyTest, ARemovedCompanionOrSegmentLeavesNothingDangling)
{
    RoutineWorld world(93);
    Entity_NPC* mirage = world.SpawnAwake(19, 1, CellCentre(7, 4));
    ASSERT_NE(mirage, nullptr);
    mirage->MaxHitPoints = 300.0f;
    mirage->HitPoints = 300.0f;
    mirage->MirageStateBits = 100ull << 25;
    mirage->OwnAttackState = {255, 0, 0, 0, 0, 0, 0, 0};
    // The companion's draw passes the row's chance of 20.
    for (uint32_t seed = 1;; ++seed)
    {
        std::mt19937 probe(seed);
        probe();
        if (probe() % 100 < 20)
        {
            SeedRandom(seed);
            break;
        }
    }
    AI_Mirage_SpawnCompanion(*mirage);
    auto* companion = dynamic_cast<Entity_NPC*>(mirage->GetEntityRef());
    ASSERT_NE(companion, nullptr);
    // The second segment hangs two child links below the companion, so removing it breaks the
    // chain in the middle or at its end while the companion still points into it.
    Entity* second = companion->GetChild() != nullptr ? companion->GetChild()->GetChild() : nullptr;
    ASSERT_NE(second, nullptr);
    WearFor(world, *companion, 5);
    second->Remove();
    companion->Remove();
    world.Step();
    EXPECT_EQ(mirage->GetEntityRef(), nullptr) << "the reference reads empty once the companion is gone";
    WearFor(world, *mirage, 60);
    ExpectAllFinite(world, {19, 1}, "after its companion and a segment went");
    // Drawing again after the loss checks that the emptied reference does not upset a new
    // companion roll, whether or not this seed grants one.
    SeedRandom(4);
    AI_Mirage_SpawnCompanion(*mirage);
    WearFor(world, *mirage, 30);
    ExpectAllFinite(world, {19, 1}, "after a second companion draw");
}

} // namespace mirage_helpers_safety_test
