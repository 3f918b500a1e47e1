// A poop heap that lives as an NPC so it can be spawned anywhere, pushed and turned to gold: it
// never moves nor attacks, counts hits down through five looks and, at the last, lies flat and
// drops its reward. A kill is only a heavy hit.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "animation/ColorMod.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/EventCounterIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/SeedEffectIds.h"
#include "core/ids/SlotMachineIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kStateStanding = 3;
constexpr int32_t kLastStage = 5;
constexpr uint64_t kHeapFlags = 0x20D0011ull;
constexpr uint32_t kHeavyHitFlag = 0x4;
constexpr const char* kGoldSheet = "gfx/grid/grid_poop_gold.png";
constexpr float kTwoPi = 6.28318531f;

// 1 at full health (5 or more), 5 at 1 hit point.
int32_t StageOf(float hitPoints)
{
    // The cast cuts off the fraction, so 3.5 hit points give 2.5 and stage 2, and 1.5 still give
    // stage 4. The last stage needs 1 hit point or less, which is where TakeHit stops.
    return static_cast<int32_t>(std::min(std::max(6.0f - hitPoints, 1.0f), 5.0f));
}

ColorMod DebrisColor(const Entity_NPC& npc)
{
    if (npc.Variant == 0)
        return ColorMod();
    return ColorMod(0.5f, 0.5f, 0.5f, 1.0f, 0.55f, 0.45f, 0.0f);
}

void SetSheet(Entity_NPC& npc, const char* path)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.GetLayerCount() == 0)
        return;
    sprite.ReplaceSpritesheet(0, path);
    sprite.LoadGraphics();
}

// True when the frame turned the heap gold.
bool TurnGoldWhenFrozen(Entity_NPC& npc)
{
    // The variant test makes this true only on the update of the change, though the flag may stay
    // set.
    if (!npc.HasEntityFlags(EntityFlag::GoldFrozen) || npc.Variant == PoopHeapGold)
        return false;
    npc.Variant = PoopHeapGold;
    SetSheet(npc, kGoldSheet);
    return true;
}

void SetUp(Entity_NPC& npc)
{
    npc.AddEntityFlags(kHeapFlags);
    npc.ClearEntityFlags(EntityFlag::Appearing);
    // The sheet and the flip come from the heap's own drop generator, so a seed fixes them; these
    // draws also come before those for the reward, and changing their number would change what a
    // seed drops.
    RNG& drops = npc.GetDropRNG();
    if (npc.Variant != 0)
    {
        SetSheet(npc, kGoldSheet);
    }
    else
    {
        char path[40];
        std::snprintf(path, sizeof(path), "gfx/grid/grid_poop_%u.png", 1u + drops.Next() % 3u);
        SetSheet(npc, path);
    }
    npc.GetSprite().FlipX = (drops.Next() & 1u) != 0u;
    npc.State = kStateStanding;
}

float DropChance(Entity* player)
{
    if (player == nullptr)
        return 0.1f;
    float chance = player->HoldsTrinket(TrinketMoreHearts) ? 0.3f : 0.1f;
    // This replaces the 0.3 rather than adding to it, so holding both trinkets also starts from
    // 0.5.
    if (player->HoldsTrinket(TrinketPoopLuck))
        chance = 0.5f;
    if (chance != 0.1f && player->HeldActiveItem() == CollectibleTrinketBoost)
        chance /= 2.0f;
    return chance;
}

// A trinket the player holds lets its own stream turn a heart into a coin.
bool TrinketTurnsToCoin(Entity* player, int32_t trinket, uint32_t odds)
{
    if (player == nullptr || !player->HoldsTrinket(trinket))
        return false;
    RNG* rng = player->TrinketChanceRNG(trinket);
    // The heart is turned unless the roll is 0: odds of 5 turn it four times in five, odds of 3
    // twice in three.
    return rng != nullptr && rng->RandomInt(odds) != 0;
}

void DropFromNormalHeap(Entity_NPC& npc)
{
    RNG& drops = npc.GetDropRNG();
    Entity* player = Run::FirstPlayerIfAny();
    // Without a player the chance is the plain 0.1.
    if (!(drops.RandomFloat() < DropChance(player)))
        return;
    int32_t variant = PickupCoin;
    // A quarter of the drops start as hearts. The trinkets are asked only then, and the second
    // only if the first left the heart alone, so their streams advance only when they matter.
    if (drops.RandomFloat() < 0.25f && !TrinketTurnsToCoin(player, TrinketFewerHearts, 5) &&
        !TrinketTurnsToCoin(player, TrinketMoreHearts, 3))
        variant = PickupHeart;
    ActiveRoom().Spawn(EntPickup, variant, npc.Position, Vector2(), nullptr, 0, drops.Next());
}

// Up to ten directions, the first with a clear line out; the last one otherwise.
Vector2 ClearThrow(const Vector2& from)
{
    const RoomGrid* grid = CharacterHelpers::Grid();
    Vector2 v;
    for (int tries = 0; tries < 10; ++tries)
    {
        const float angle = RandomFloat() * kTwoPi;
        v = Vector2(std::cos(angle), std::sin(angle)) * 5.0f;
        // The line is tested 35 units out, seven updates at speed 5. Without a grid the first
        // direction is taken.
        if (grid == nullptr || grid->CheckLine(from, from + v * 7.0f, 1, 0))
            break;
    }
    return v;
}

void DropFromGoldHeap(Entity_NPC& npc)
{
    RNG& drops = npc.GetDropRNG();
    // The pool is touched only after the 1 in 3 roll succeeds. If the trinket is no longer there,
    // the heap falls through to its 5 to 7 coins.
    if (drops.RandomInt(3) == 0 && Pools().RemoveTrinketFromPool(TrinketGoldPoop))
    {
        ActiveRoom().Spawn(EntPickup, PickupTrinket, npc.Position, Vector2(), nullptr, TrinketGoldPoop, drops.Next());
        return;
    }
    const uint32_t coins = 5 + drops.RandomInt(3);
    for (uint32_t i = 0; i < coins; ++i)
        ActiveRoom().Spawn(EntPickup, PickupCoin, npc.Position, ClearThrow(npc.Position), nullptr, 0, drops.Next());
}

void Shatter(Entity_NPC& npc)
{
    // A variant that is neither 0 nor gold drops nothing but still bursts and counts as broken.
    if (npc.Variant == 0)
        DropFromNormalHeap(npc);
    else if (npc.Variant == PoopHeapGold)
        DropFromGoldHeap(npc);
    Run::PlaySound(SoundHeapBurst, 0.9f, 2, false, 1.0f);
    Records().IncreaseEventCounter(EventPoopBroken, 1);
    if (Entity* burst = ActiveRoom().Spawn(EntEffect, EffectPoopBurst, npc.Position, Vector2(), nullptr, 0, Random()))
        burst->SetColor(DebrisColor(npc), -1, 255, false, true);
}

// True when the hit changed the heap.
bool TakeHit(Entity_NPC& npc)
{
    // The size of the damage is ignored: a hit takes 1 point, or 4 when it is heavy or would have
    // killed. From 5 points an ordinary hit leaves 4 (stage 2), while a heavy one leaves 1 and
    // shatters the heap at once.
    const int32_t before = StageOf(npc.HitPoints);
    float strength = npc.IsDead() || (npc.GetPendingDamageFlags() & kHeavyHitFlag) != 0 ? 4.0f : 1.0f;
    if (npc.Variant == 0)
    {
        // One hit in three on a normal heap takes an extra point, whereas the other variants shrug
        // off two hits in three.
        if (Random() % 3 == 0)
            strength += 1.0f;
    }
    else if (Random() % 3 != 0)
    {
        return false;
    }
    // The floor of 1 keeps the heap alive as a flat remnant; later hits leave it at the last stage
    // and bring no second reward.
    npc.HitPoints = std::max(npc.HitPoints - strength, 1.0f);
    const int32_t after = StageOf(npc.HitPoints);
    if (after > before)
    {
        // The number of gibs runs from 1 up to the stage before the hit, so a more worn heap can
        // throw more.
        int32_t count = 1 + static_cast<int32_t>(Random() % static_cast<uint32_t>(before));
        if (CurrentStepFacts().HasSeedEffect(SeedMoreGibs))
            count *= 3;
        ActiveRoom().SpawnParticles(npc.Position, EffectPoopGib, count, 2.0f + RandomFloat());
    }
    if (after == kLastStage && before < kLastStage)
        Shatter(npc);
    return true;
}

void ShowStage(Entity_NPC& npc, bool firstUpdate)
{
    const int32_t stage = StageOf(npc.HitPoints);
    // Only a heap at full health plays Appear. One that starts damaged goes straight to its look,
    // for example State4 at 2 hit points.
    if (firstUpdate && stage == 1)
    {
        CharacterHelpers::StartAnimation(npc, "Appear");
        return;
    }
    char name[12];
    std::snprintf(name, sizeof(name), "State%d", stage);
    npc.GetSprite().Play(name, false);
    if (stage == kLastStage)
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        CharacterHelpers::DrawFlat(npc, false);
        npc.RenderZOffset = 3100;
    }
}

} // namespace

void AI_GridPoop(Entity_NPC& npc)
{
    // Gilding comes before the hit, so a heap frozen and broken in the same update drops the gold
    // reward.
    bool changed = TurnGoldWhenFrozen(npc);
    const bool firstUpdate = npc.State == Entity_NPC::kStateInit;
    if (firstUpdate)
    {
        SetUp(npc);
    }
    else if (npc.IsDead() || npc.GetFrameDamage() > 0.0f)
    {
        // TakeHit must stand first in the expression, or a heap that has just turned gold would
        // skip its hit.
        changed = TakeHit(npc) || changed;
        // Death and pending damage are cleared only now, because TakeHit reads both to judge the
        // hit; clearing them also for an ignored hit keeps the heap from dying of it.
        npc.CancelDeath();
        npc.ClearPendingDamage();
    }
    if (changed || firstUpdate)
        ShowStage(npc, firstUpdate);
}

namespace {

[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcPoopHeap, &AI_GridPoop);

} // namespace
