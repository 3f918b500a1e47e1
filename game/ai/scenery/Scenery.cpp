// The scenery kinds: shopkeeper, fire place and barrel. They stand still, take hits their own
// way and leave drops behind.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

// Shift triple (5, 9, 7) of the seeded draws of the scenery kinds.
constexpr uint32_t kSceneryShiftIdx = 35;
// The bit in the pending damage flags by which fires and barrels tell a blast from other hits.
constexpr uint32_t kDamageExplosion = 1u << 2;
// Shared by the three kinds with different meanings: a standing shopkeeper, a fire that is out, a
// barrel that has not blown up.
constexpr int32_t kStateIdle = 3;
constexpr int32_t kStateBurning = 8;
constexpr int32_t kStateBlown = 16;
// The barrel's blast: an explosion that also counts as the barrel's own kind of hit.
constexpr float kBarrelBlastDamage = 60.0f;
constexpr float kBarrelBlastRadius = 75.0f;
// Includes the kDamageExplosion bit (0x4), which TakeFireplaceHits and Barrel test for.
constexpr uint32_t kBarrelBlastFlags = 0x1004;
// Path values written to the grid cell under a fire: this one while it burns, the next once it is
// out.
constexpr int32_t kGridPathFire = 950;
constexpr int32_t kGridPathEmbers = 900;
constexpr int32_t kFireShotCooldown = 84;
constexpr int32_t kShopTrinkets[6] = {1, 24, 49, 50, 51, 52};
// Animation names handed to Play, indexed through FireLook. Their spelling has to match the names
// in the sprite's file.
constexpr const char* kFireBurning[3] = {"Flickering", "Flickering2", "Flickering3"};
constexpr const char* kFireGoingOut[3] = {"Dissapear", "Dissapear2", "Dissapear3"};
constexpr const char* kFireOut[3] = {"NoFire", "NoFire2", "NoFire3"};
constexpr uint64_t kShotSpectral = 1ull << 15;
constexpr uint64_t kShotSpecial = 1ull << 0;

Vector2 RandomUnit()
{
    const float angle = RandomFloat() * 6.2831855f;
    return Vector2(std::cos(angle), std::sin(angle));
}

// Maps a SubType outside 0 to 2 to the first look, which keeps the index inside the three-entry
// name tables.
int32_t FireLook(int32_t look)
{
    return look >= 0 && look < 3 ? look : 0;
}

void SetFireLayerScale(ANM2& sprite, float ratio)
{
    if (AnmLayerState* layer = sprite.GetLayer(1))
        layer->Scale = Vector2(ratio, ratio);
    else
        Log(LOG_ERROR, "%s: No layer with Id %d\n", sprite.Filename.c_str(), 1);
}

void StartShopkeeper(Entity_NPC& npc)
{
    npc.ClearEntityFlags(EntityFlag::Appearing);
    npc.AddEntityFlags(EntityFlag::StatusImmune | EntityFlag::NotTargetable);
    npc.SetEntityCollisionClass(EntityCollisionClass::PlayerOnly);
    npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    // Gives 1 to 9 from the seed, so the same seed brings back the same figure. A seed of 20 gives
    // 20 % 9 + 1 = 3.
    npc.SubType = static_cast<int32_t>(npc.InitSeed % 9 + 1);
    char name[32];
    if (npc.Variant == ShopkeeperGuy || npc.Variant == ShopkeeperSpecialGuy)
        std::snprintf(name, sizeof(name), "Guy%d", npc.SubType);
    else if (npc.Variant == ShopkeeperIdle)
        std::snprintf(name, sizeof(name), "Idle");
    else
        std::snprintf(name, sizeof(name), "Shopkeeper %d", npc.SubType);
    npc.GetSprite().Play(name, true);
    npc.SplatColor = ColorMod(0.2f, 0.2f, 0.2f, 1.0f, 0.0f, 0.0f, 0.0f);
    // The spot that Shopkeeper puts the NPC back on at each update.
    npc.TargetPosition = npc.Position;
    npc.State = kStateIdle;
}

void Shopkeeper(Entity_NPC& npc)
{
    const StepFacts facts = CurrentStepFacts();
    if (npc.State == Entity_NPC::kStateInit)
        StartShopkeeper(npc);
    // Undoes any push since the last update; the position is reset outright rather than steered
    // back.
    npc.Position = npc.TargetPosition;
    npc.Friction *= 0.8f;
    if (!npc.IsDead())
        return;

    RNG rng;
    rng.SetSeed(npc.InitSeed, kSceneryShiftIdx);
    // The four rolls are drawn up front, whichever branch follows, so each decision has a fixed
    // place in the seeded sequence. Moving or adding a draw changes what existing seeds give.
    const uint32_t first = rng.Next();
    const uint32_t second = rng.Next();
    const uint32_t third = rng.Next();
    const uint32_t fourth = rng.Next();
    // Seeds each pickup from the same generator, so what it turns into follows from the
    // shopkeeper's InitSeed too.
    const auto drop = [&](int32_t variant, int32_t subtype, const Vector2& velocity) {
        ActiveRoom().Spawn(EntPickup, variant, npc.Position, velocity, &npc, subtype, rng.Next());
    };
    if (npc.Variant == ShopkeeperSpecial || npc.Variant == ShopkeeperSpecialGuy)
    {
        // One chance in 128, and not in a boss room: the special shopkeeper calls up a fight and
        // leaves no drop.
        if ((first & 0x7f) == 0 && facts.RoomType != RoomTypeBoss)
        {
            if (Entity* summoned = ActiveRoom().Spawn(NpcLaneShooterBoss, 0, npc.Position, Vector2(), &npc, 0, rng.Next()))
                summoned->Update();
            ActiveRoom().StartKeeperFight();
            return;
        }
        // In 31 of 32 cases the outcome is a coin pickup two times out of three and otherwise
        // nothing; the remaining case goes on to the trinkets.
        if ((second & 0x1f) != 0)
        {
            if (third % 3 != 0)
                drop(PickupCoin, 2, Vector2());
            return;
        }
        // A trinket drops only if it could be taken out of the pool. Up to three draws are made,
        // which may repeat a trinket, and if none succeeds nothing drops.
        for (int tries = 0; tries < 3; ++tries)
        {
            const int32_t trinket = kShopTrinkets[rng.Next() % 6];
            if (Pools().RemoveTrinketFromPool(trinket))
            {
                drop(PickupTrinket, trinket, Vector2());
                return;
            }
        }
        return;
    }
    // The roll comes before the pool call because that call removes the item; the other order
    // would use up items that never drop. If the roll succeeds but the pool has no such item, the
    // chain moves on to the next choice.
    if (first % 100 == 0 && Pools().RemoveCollectibleFromPool(CollectibleKeeperDropA))
        drop(PickupCollectible, CollectibleKeeperDropA, Vector2());
    else if (second % 100 == 0 && Pools().RemoveCollectibleFromPool(CollectibleKeeperDropB))
        drop(PickupCollectible, CollectibleKeeperDropB, Vector2());
    else if (third % 100 == 0 && Run::IsAchievementUnlocked(AchievementKeeperDrop) &&
             Pools().RemoveCollectibleFromPool(CollectibleKeeperDropC))
        drop(PickupCollectible, CollectibleKeeperDropC, Vector2());
    else if (fourth % 3 == 1)
    {
        // The first spider gets a zero target, the second a free tile looked for around a point
        // 100 units away. Without a grid the second is aimed at the shopkeeper's own position.
        Entity_NPC::ThrowSpider(npc.Position, &npc, Vector2(), false, -30.0f);
        const RoomGrid* grid = facts.Grid;
        const Vector2 near = grid != nullptr
                                 ? grid->FindFreeTilePosition(npc.Position + RandomUnit() * 100.0f, 100.0f)
                                 : npc.Position;
        Entity_NPC::ThrowSpider(npc.Position, &npc, near, false, -30.0f);
    }
    else if (fourth % 3 == 2)
    {
        // The two coins part in opposite directions at the same speed: (2, 0) for one means (-2,
        // 0) for the other.
        const Vector2 apart = RandomUnit() * 2.0f;
        drop(PickupCoin, 0, apart);
        drop(PickupCoin, 0, apart * -1.0f);
    }
}

// Puts the fire into its lasting out state: embers in the path grid, no collisions and the
// burnt-out look. Used both for a fire that goes out in play and for one that starts out.
void SetFireplaceOut(Entity_NPC& npc)
{
    if (const RoomGrid* grid = CurrentStepFacts().Grid)
        ActiveRoom().SetGridPathAt(grid->GetGridIndex(npc.Position), kGridPathEmbers);
    npc.State = kStateIdle;
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
    npc.SetGridCollisionClass(EntityGridCollisionClass::None);
    npc.GetSprite().Play(kFireOut[FireLook(npc.SubType)], true);
    npc.RenderZOffset = -1000;
}

void StartFireplace(Entity_NPC& npc)
{
    npc.ClearEntityFlags(EntityFlag::Appearing);
    npc.AddEntityFlags(EntityFlag::StatusImmune | EntityFlag::NotTargetable | EntityFlag::NoBloodSplat |
                       EntityFlag::NoKillNotify | EntityFlag::NoDamageFlash | EntityFlag::NoCollisionPush);
    // The look and the rare purple fire are rolled only while the room is not yet initialized;
    // later starts keep the Variant and SubType they have.
    if (!ActiveRoom().IsRoomInitialized())
    {
        RNG rng;
        rng.SetSeed(npc.InitSeed, kSceneryShiftIdx);
        // One blue fire in 100 turns purple. The roll is made for blue fires alone, so their look
        // comes from the second draw and that of the others from the first.
        if (npc.Variant == FireplaceBlue && rng.Next() % 100 == 0)
            npc.Morph(npc.Type, FireplacePurple, npc.SubType, -1);
        npc.SubType = static_cast<int32_t>(rng.Next() % 3);
    }
    npc.TargetPosition = npc.Position;
    // The first shot waits 60 to 89 updates.
    npc.ProjectileCooldown = static_cast<int32_t>(Random() % 30) + 60;
    // A doused fire is left at 1.0 hit points, so this limit lets one that kept its health start
    // as out instead of lighting again.
    if (npc.HitPoints > 1.5f)
    {
        if (const RoomGrid* grid = CurrentStepFacts().Grid)
            ActiveRoom().SetGridPathAt(grid->GetGridIndex(npc.Position), kGridPathFire);
        npc.State = kStateBurning;
        npc.GetSprite().Play(kFireBurning[FireLook(npc.SubType)], true);
        SetFireLayerScale(npc.GetSprite(), npc.MaxHitPoints > 0.0f ? npc.HitPoints / npc.MaxHitPoints : 0.0f);
    }
    else
    {
        SetFireplaceOut(npc);
    }
}

// Tears wear a plain or red fire down; only a blast or a kill puts out the others.
void TakeFireplaceHits(Entity_NPC& npc)
{
    // A kill is handled even when no damage record is pending, as the fire has to survive it.
    const bool killed = npc.IsDead();
    if (npc.GetPendingDamage().empty() && !killed)
        return;
    const bool explosion = (npc.GetPendingDamageFlags() & kDamageExplosion) != 0;
    const bool tearsDouse = npc.Variant == FireplacePlain || npc.Variant == FireplaceRed;
    if (npc.State == kStateBurning && tearsDouse)
    {
        // Each hit costs a small rolled loss instead of its own amount: 1, or 2 in a third of
        // cases, for up to 10 damage, and 2 or 3 above that. Health stops at 1.0, which is under
        // the 1.5 that puts the fire out. From 4.0, a hit of 3.5 leaves 3.0 or 2.0.
        for (const Entity::DamageRecord& record : npc.GetPendingDamage())
        {
            float loss = 0.0f;
            if (record.Amount > 10.0f)
                loss = Random() % 3 == 0 ? 3.0f : 2.0f;
            else if (record.Amount > 0.0f)
                loss = Random() % 3 != 0 ? 1.0f : 2.0f;
            npc.HitPoints = std::max(npc.HitPoints - loss, 1.0f);
        }
        // The flame shrinks with the health left: 2 of 4 hit points draws it at half size.
        SetFireLayerScale(npc.GetSprite(), npc.MaxHitPoints > 0.0f ? npc.HitPoints / npc.MaxHitPoints : 0.0f);
    }
    const bool goesOut = tearsDouse ? (npc.HitPoints < 1.5f || killed || explosion) : (killed || explosion);
    if (npc.State == kStateBurning && goesOut)
    {
        npc.HitPoints = 1.0f;
        SetFireplaceOut(npc);
        npc.PlaySound(SoundFireOut, 0.85f, 2, false, 1.0f);
        // Has to follow SetFireplaceOut, which starts the burnt-out animation; this one replaces
        // it so that the flame is seen to die.
        npc.GetSprite().Play(kFireGoingOut[FireLook(npc.SubType)], true);
        RNG& drops = npc.GetDropRNG();
        // One fire in ten leaves something: a heart in a quarter of those cases, a coin in the
        // rest.
        if (tearsDouse && drops.RandomFloat() < 0.1f)
            ActiveRoom().Spawn(EntPickup, drops.RandomFloat() < 0.25f ? PickupHeart : PickupCoin, npc.Position,
                               Vector2(),
                               &npc, 0, drops.Next());
        if (!tearsDouse)
        {
            ActiveRoom().Spawn(EntEffect, EffectPoof, npc.Position, Vector2(), &npc, 0, Random());
            if (drops.RandomInt(4) == 0)
                ActiveRoom().Spawn(EntPickup, PickupHeart, npc.Position, Vector2(), &npc, 3, drops.Next());
        }
    }
    if (killed)
    {
        // A killed fire stays in the room as a burnt-out one, so the death is called off and it
        // gets a little health back.
        npc.CancelDeath();
        npc.HitPoints = 1.0f;
    }
    // Without this the same records could be charged again at the next update.
    npc.ClearPendingDamage();
}

// Lets a fire shoot at the first player. With the cooldown at zero, the rolls of 1 in 5 and 1 in
// 15 make it 1 in 75 per update while the player is within 160 units and the line is clear.
void ShootFromFire(Entity_NPC& npc)
{
    Entity* player = Run::NumPlayers() > 0 ? Run::Player(0) : nullptr;
    if (npc.ProjectileCooldown == 0 && Random() % 5 == 0 && player != nullptr)
    {
        const Vector2 muzzle = npc.Position + Vector2(0.0f, -15.0f);
        const Vector2 toward = player->Position - muzzle;
        // The shot starts 25 units out from the flame towards the player, and the line check runs
        // from that same point.
        const Vector2 from = muzzle + toward.Normalized() * 25.0f;
        const RoomGrid* grid = CurrentStepFacts().Grid;
        if (toward.Length() < 160.0f && (grid == nullptr || grid->CheckLine(from, player->Position, 3, 0)) &&
            Random() % 15 == 0)
        {
            Entity_NPC::ProjectileParams params;
            params.BulletFlags = kShotSpectral | (npc.Variant == FireplacePurple ? kShotSpecial : 0);
            params.Scale = npc.Variant == FireplacePurple ? 1.5f : 1.0f;
            npc.FireProjectiles(from, (player->Position - from).Normalized() * 5.0f, 0, params);
            npc.ProjectileCooldown = kFireShotCooldown;
        }
    }
    else if (npc.ProjectileCooldown > 0)
    {
        --npc.ProjectileCooldown;
    }
}

void RaiseEmber(Entity_NPC& npc)
{
    // Starts within 8 units to either side, and higher the healthier the fire: at 4 hit points the
    // offset is 15 + 10 = 25 units, plus up to 15 at random.
    const Vector2 at(npc.Position.X + RandomFloat() * 16.0f - 8.0f,
                     npc.Position.Y - 15.0f - npc.HitPoints * 15.0f / 6.0f - RandomFloat() * 15.0f);
    const Vector2 rise(RandomFloat() * 0.4f - 0.2f, -0.8f - RandomFloat() * 1.6f);
    Entity* ember = ActiveRoom().Spawn(EntEffect, EffectEmber, at, rise, &npc, 0, Random());
    if (ember == nullptr)
        return;
    // A plain fire's ember matches no case and keeps its own colour.
    if (npc.Variant == FireplaceRed)
        ember->SetColor(ColorMod(1.0f, 0.5f, 0.3f, 1.0f, 0, 0, 0), -1, 255, false, false);
    else if (npc.Variant == FireplaceBlue)
        ember->SetColor(ColorMod(0.1f, 0.2f, 1.0f, 1.0f, 0, 0, 0), -1, 255, false, false);
    else if (npc.Variant == FireplacePurple)
        ember->SetColor(ColorMod(1.0f, 0.1f, 1.0f, 1.0f, 0, 0, 0), -1, 255, false, false);
}

void Fireplace(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
        StartFireplace(npc);
    // The velocity is the whole way back to the starting spot, so a push is answered at the next
    // move.
    npc.Velocity = npc.TargetPosition - npc.Position;
    // Comes before the shot and the ember, so a fire put out in this update gives off neither.
    TakeFireplaceHits(npc);
    if ((npc.Variant == FireplaceRed || npc.Variant == FireplacePurple) && npc.State == kStateBurning)
        ShootFromFire(npc);
    if (npc.State == kStateBurning && Random() % 7 == 0)
        RaiseEmber(npc);
    if (npc.State == kStateIdle)
    {
        // A burnt-out fire is removed if something on the grid now occupies its tile.
        const RoomGrid* grid = CurrentStepFacts().Grid;
        if (grid != nullptr && grid->GetGridCollisionAtPos(npc.Position) != GridCollisionClass::None)
            npc.Remove();
    }
}

void BlowBarrel(Entity_NPC& npc)
{
    ActiveRoom().Spawn(EntEffect, EffectExplosion, npc.Position, Vector2(), &npc, 0, Random());
    ActiveRoom().Spawn(EntEffect, EffectCrater, npc.Position, Vector2(), &npc, 0, Random());
    ActiveRoom().BombDamageFrom(npc.Position, kBarrelBlastDamage, kBarrelBlastRadius, &npc, kBarrelBlastFlags);
    ActiveRoom().SpawnParticles(npc.Position, EffectRubble, static_cast<int32_t>(Random() % 3 + 2),
                                RandomFloat() * 4.0f + 2.0f);
    RNG& drops = npc.GetDropRNG();
    // One barrel in 100 leaves a trinket. An even second roll tries the barrel's own trinket first
    // and falls back to the other if the pool lacks it; an odd roll goes straight to the other.
    if (drops.Next() % 100 == 0)
    {
        const bool even = drops.Next() % 2 == 0;
        if (even && Pools().RemoveTrinketFromPool(TrinketBarrelDrop))
            ActiveRoom().Spawn(EntPickup, PickupTrinket, npc.Position, RandomUnit() * 3.0f, &npc, TrinketBarrelDrop,
                               Random());
        else if (Pools().RemoveTrinketFromPool(TrinketTintedBombs))
            ActiveRoom().Spawn(EntPickup, PickupTrinket, npc.Position, RandomUnit() * 3.0f, &npc, TrinketTintedBombs,
                               Random());
    }
    // The wreck stays in the room. kStateBlown keeps Barrel from setting off a second blast, and
    // 0.5 hit points make a barrel that starts with that health start as blown.
    npc.CancelDeath();
    npc.State = kStateBlown;
    npc.HitPoints = 0.5f;
}

void Barrel(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.AddEntityFlags(EntityFlag::StatusImmune | EntityFlag::NotTargetable | EntityFlag::NoBloodSplat |
                           EntityFlag::NoKillNotify | EntityFlag::SpikeImmune | EntityFlag::NoDamageFlash);
        npc.ClearEntityFlags(EntityFlag::Appearing);
        npc.RenderZOffset = 100;
        npc.State = npc.HitPoints > 1.0f ? kStateIdle : kStateBlown;
    }
    if (!npc.GetPendingDamage().empty())
    {
        // One loss is taken per update however many hits are pending: 1, or 2 in a third of cases,
        // and 4 for an explosion. The floor of 1.0 is also the mark at which the barrel goes up.
        float loss = Random() % 3 != 0 ? 1.0f : 2.0f;
        if ((npc.GetPendingDamageFlags() & kDamageExplosion) != 0)
            loss = 4.0f;
        npc.HitPoints = npc.HitPoints - loss > 1.0f ? npc.HitPoints - loss : 1.0f;
        npc.ClearPendingDamage();
    }
    // Checked after the damage step, so a barrel blows up in the same update as the hit that
    // finishes it.
    if ((npc.IsDead() || npc.HitPoints <= 1.0f) && npc.State != kStateBlown)
        BlowBarrel(npc);
    if (npc.State == kStateIdle)
    {
        // The look follows the health. From 4 hit points, losses of 1 show IdleMedium at 3 and
        // ReadyToExplode at 2, and the next one blows the barrel up.
        if (npc.HitPoints > 3.0f)
            npc.GetSprite().Play("Idle", false);
        else if (npc.HitPoints > 2.0f)
            npc.GetSprite().Play("IdleMedium", false);
        else
            npc.GetSprite().Play("ReadyToExplode", false);
        npc.Friction *= 0.8f;
        if (npc.I1 >= -3)
            --npc.I1;
    }
    else if (npc.State == kStateBlown)
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        npc.GetSprite().Play("Blown", false);
        npc.Friction *= 0.3f;
    }
}

// Joined by &&, so the kinds are entered from left to right and a false result skips those after
// it.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcShopkeeper, &Shopkeeper) &&
                                          NpcRoutineTable::Register(NpcFireplace, &Fireplace) &&
                                          NpcRoutineTable::Register(NpcBarrel, &Barrel);

} // namespace
