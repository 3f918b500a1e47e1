/*
 * Carries out the active items that strike, stop, reroll or bombard the room, chosen by item id.
 * UseAttackItem is the entry point: it switches on use.Id, runs the matching helper and reports
 * whether the id was handled. A second switch, UseMainOnlyAttack, serves a group of ids that act
 * for main players only. Helpers that walk the room work on a snapshot from RoomEntities, so
 * whatever they spawn on the way is not visited in the same use. The way a case leaves its switch,
 * by break or by return, settles which animation plays, if one does.
 */
#include <cmath>
#include <vector>

#include "Math/Angles.h"
#include "Math/Interpolation.h"
#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/FirstPlayer.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"
#include "player/Entity_Player_EffectCalls.h"
#include "player/TemporaryEffects.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kBookDamage = 40.0f;
constexpr float kSlowingDamage = 10.0f;
constexpr float kSlowValue = 0.9f;
constexpr float kRoomWipeDamage = 9999999.0f;
constexpr float kSelfHurtDamage = 2.0f;
constexpr uint32_t kSelfHurtFlags = 0x20;
constexpr int32_t kHitCountdown = 30;
constexpr float kRingTearSpeed = 10.0f;
// Goes with the 45 degree step written out in UseTearRing: 8 x 45 = 360, one full circle. Changing
// the count alone leaves a gap or doubles up tears.
constexpr int32_t kRingTears = 8;
constexpr float kFartRadius = 85.0f;
constexpr uint64_t kKillJarMark = 1ull << 28;
constexpr uint32_t kBleedHeartPercent = 15;
constexpr float kPushCloudRadius = 120.0f;
constexpr float kCharmCloudRadius = 100.0f;
constexpr float kWideCloudRadius = 160.0f;
constexpr int32_t kWideCloudFreeze = -50;
constexpr int32_t kCrackRingTimeout = 10;
constexpr float kCrackRingMaxRadius = 90.0f;
// Shots times kVolleyStep makes a full turn, 10 x 36 = 360, so the two have to change together.
constexpr int32_t kVolleyShots = 10;
constexpr float kVolleyStep = 36.0f;
constexpr float kVolleySpeed = 10.0f;
constexpr float kVolleyBombDamage = 40.0f;
constexpr float kVolleyBeamDamage = 30.0f;
constexpr float kVolleyTearDamage = 25.0f;
constexpr float kVolleyTearScale = 1.355f;
// As with the volley, count and step close the circle: 6 x 60 = 360.
constexpr int32_t kSplitTears = 6;
constexpr float kSplitStep = 60.0f;
constexpr int32_t kCrossLaserTimeout = 30;
constexpr float kBlastDamage = 40.0f;
// The blast radius of a 40-damage explosion.
constexpr float kBlastRadius = 75.0f;
constexpr uint32_t kBlastHitFlags = 4;
// A player this heavy stands its ground in its own blast.
constexpr float kStandingMass = 1000.0f;
constexpr int32_t kStoneSplitMax = 6;
constexpr uint32_t kPoopBonusPercent = 33;
constexpr int32_t kPoopLuckThreshold = 50;
// The room wipe kills its user this long after the use.
constexpr int32_t kRoomWipeDeathFrames = 90;
constexpr int32_t kRoomWipeBloodFrames = 30;
constexpr int32_t kRoomWipeBloodCount = 5;
// Bosses stand still this long; every other enemy and effect until the item's effect ends.
constexpr int32_t kBossStoppedFrames = 900;
constexpr int32_t kStoppedUntilCleared = -1;

// The room's entities before the use changes them.
std::vector<Entity*> RoomEntities()
{
    // Copies the pointers, not the entities, so callers can spawn, kill or remove while looping
    // without disturbing the loop. The price is that an entity removed earlier in the same loop is
    // still in the copy, which is why some callers test IsDead() or Exists(). With no entity list
    // the result is empty and the loops do nothing.
    std::vector<Entity*> entities;
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->GetUpdateList())
            entities.push_back(entity);
    return entities;
}

// Gives the item's configured MaxCooldown, which callers here use as the length of a status
// effect. A missing config or an unknown id yields 0 instead of failing.
int32_t CooldownOf(const Entity_Player& player, int32_t id)
{
    const ItemConfig* items = player.Items();
    const ItemConfig::Item* item = items != nullptr ? items->GetCollectible(id) : nullptr;
    return item != nullptr ? item->MaxCooldown : 0;
}

EntityRef Source(const Entity_Player& player)
{
    return EntityRef::FromEntity(&player);
}

// The first living match in list order decides the outcome, and the walk ends there. If the bane
// comes before a foe the player dies and the foe is left alone; if a foe comes first, it dies, the
// achievement unlocks and the bane is not reached.
void UseBanishingBook(Entity_Player& player)
{
    PlayActiveSound(ActiveSoundChime);
    for (Entity* entity : RoomEntities())
    {
        // A body still in the list after its death must not trigger the outcome again.
        if (entity->IsDead())
            continue;
        if (entity->Type == ActiveNpcBookBane)
        {
            player.Kill();
            return;
        }
        if (entity->Type == ActiveNpcBookFoeA || entity->Type == ActiveNpcBookFoeB)
        {
            entity->Kill();
            Run::UnlockAchievement(ActiveAchievementBookFoe);
            return;
        }
    }
}

void UseRoomBlast(Entity_Player& player)
{
    PlayActiveSound(ActiveSoundBlast);
    // Looked up once, since the answer is the same for the whole loop.
    const bool mark = player.Inventory.HasCollectible(ActiveRefKillJar);
    for (Entity* entity : RoomEntities())
    {
        // Tests IsEnemy() rather than IsVulnerableEnemy() as the other blasts do, and leaves out
        // enemies flagged as not targetable.
        if (!entity->IsEnemy() || entity->HasEntityFlags(EntityFlag::NotTargetable))
            continue;
        entity->TakeDamage(kBookDamage, 0, Source(player), kHitCountdown);
        if (mark)
            entity->AddEntityFlags(kKillJarMark);
    }
}

void UseSlowingBlast(Entity_Player& player)
{
    PlayActiveSound(ActiveSoundBlast);
    const int32_t duration = CooldownOf(player, ActiveRefSlowingItem);
    const ColorMod tint(1.0f, 1.0f, 1.3f, 1.0f, 40.0f / 255.0f, 40.0f / 255.0f, 40.0f / 255.0f);
    for (Entity* entity : RoomEntities())
    {
        if (!entity->IsVulnerableEnemy() || entity->HasEntityFlags(EntityFlag::Friendly))
            continue;
        // The slowing lasts as long as the item's own cooldown, and is applied before the damage,
        // while the enemy has not yet taken this hit.
        entity->AddSlowing(Source(player), duration, kSlowValue, tint);
        entity->TakeDamage(kSlowingDamage, 0, Source(player), kHitCountdown);
    }
}

// Returns false, with nothing spent or played, when the player has no coin. Otherwise the coin is
// gone even if the room holds no enemy to hit. Damage is twice the player's own: 3.5 becomes 7.
bool UseCoinBlast(Entity_Player& player)
{
    if (player.GetNumCoins() < 1)
        return false;
    PlayActiveSound(ActiveSoundCoinSlam);
    player.AddCoins(-1);
    Run::ShakeScreen(15);
    for (Entity* entity : RoomEntities())
        if (entity->IsVulnerableEnemy())
            entity->TakeDamage(2.0f * player.Stats.Damage, 0, Source(player), kHitCountdown);
    return true;
}

void UseRoomWipe(Entity_Player& player, const ActiveUse& use)
{
    // The item is taken away only when it is the player's current active item, so a use triggered
    // by other means leaves the held item alone.
    if (player.GetActiveItem() == use.Id)
        player.RemoveCollectible(use.Id);
    // Starts the countdown to the user's death; the wipe itself happens at once, below.
    player.ItemTimerB = kRoomWipeDeathFrames;
    for (Entity* entity : RoomEntities())
        if (entity->IsActiveEnemy(false))
            entity->TakeDamage(kRoomWipeDamage, 0, Source(player), kHitCountdown);
    ActiveRoom().EmitBloodFromWalls(kRoomWipeBloodFrames, kRoomWipeBloodCount);
    Run::ShakeScreen(30);
}

void StopRoomTime()
{
    for (Entity* entity : RoomEntities())
    {
        // Bosses have to be tested first, because they are enemies too and would otherwise fall
        // into the open-ended stop of the second branch.
        if (entity->IsEnemy() && entity->IsBoss())
            entity->SetFrozenTime(kBossStoppedFrames);
        else if (entity->IsEnemy() || entity->Type == EntEffect)
            entity->SetFrozenTime(kStoppedUntilCleared);
    }
}

void UseBleedingBlast(Entity_Player& player, const ActiveUse& use)
{
    bool hit = false;
    for (Entity* entity : RoomEntities())
        if (entity->IsVulnerableEnemy())
        {
            // A tenth of the enemy's maximum health is added to the player's damage, so with 3.5
            // damage an enemy of 100 maximum health takes 13.5. The hit carries an empty source,
            // unlike the other blasts, which name the player.
            entity->TakeDamage(player.Stats.Damage + entity->MaxHitPoints / 10.0f, 0, EntityRef(), kHitCountdown);
            hit = true;
        }
    // One roll per use, however many enemies were hit. The short circuit means a use that hits
    // nobody does not draw from the item's random stream.
    if (hit && player.GetCollectibleRNG(use.Id).RandomInt(100) < kBleedHeartPercent)
    {
        // A player with neither heart containers nor bone hearts gets heart subtype 8 in place of
        // 2.
        const bool noContainers = player.Health.MaxHearts == 0 && player.Health.BoneHearts == 0;
        if (Entity* heart = SpawnPickup(player, PickupHeart, noContainers ? 8 : 2, FreeSpot(player), Random()))
            heart->Update();
    }
}

void UseTearRing(Entity_Player& player)
{
    for (int32_t i = 0; i < kRingTears; ++i)
    {
        // Turns the index into radians: i = 2 is 90 degrees, about 1.571, which gives a velocity
        // of roughly (0, 10).
        const float angle = static_cast<float>(i) * 45.0f * 3.14159265f / 180.0f;
        player.Weapons.FireTear(player.Position, Vector2(std::cos(angle), std::sin(angle)) * kRingTearSpeed, true, true,
                        false);
    }
}

void UseSelfHurtBlast(Entity_Player& player)
{
    PlayActiveSound(ActiveSoundBlast);
    // Comes before the hit so that a cooldown left by earlier damage is already cleared when the
    // player hurts themselves.
    player.ResetDamageCooldown();
    player.TakeDamage(kSelfHurtDamage, kSelfHurtFlags, EntityRef(), kHitCountdown);
    // Runs a further active item from inside this one, after the self-damage, so any change to the
    // use path has to allow for nested uses.
    player.Actives.UseActiveItem(player, ActiveBookUseItem, false, true, false, true);
    Run::ShakeScreen(8);
}

// The candle's flame joins the clouds, thrown against the way the player walks.
void ThrowCandleFlame(Entity_Player& player)
{
    if (!player.Inventory.HasCollectible(ActiveAtkCandleItem))
        return;
    // Standing still gives a zero vector, which has no opposite, so the flame then goes towards
    // (0, -1). Walking along (1, 0) throws it along (-1, 0).
    const Vector2 walk = player.MovementVector;
    player.Weapons.ShootRedCandle(walk == Vector2() ? Vector2(0.0f, -1.0f) : walk * -1.0f);
}

// Plain, golden with the golden item, the trinket's kind or the lucky item's kind; later rules win.
uint32_t PoopVariant(Entity_Player& player, RNG& rng)
{
    uint32_t variant = 0;
    // Owning the item or having its temporary effect is enough.
    if (player.Inventory.HasCollectible(ActiveAtkGoldenPoopItem) ||
        player.GetEffects().HasCollectibleEffect(ActiveAtkGoldenPoopItem))
        variant = 6;
    // The roll is made only when the trinket is held, so what the player carries changes how far
    // the random stream advances, and with it the later rolls and the spawn seed.
    if (player.Inventory.HasTrinket(ActiveAtkPoopTrinket) && rng.RandomInt(100) < kPoopBonusPercent)
        variant = 5;
    // Luck shifts the roll by 10 a point before the comparison: at Luck 0 a roll of 50 passes and
    // 51 does not, while at Luck 2 a roll of 70 passes. The cast drops the fraction, so 50.5
    // counts as 50 and passes.
    if (player.Inventory.HasCollectible(ActiveAtkPoopLuckItem) &&
        static_cast<int32_t>(static_cast<float>(rng.RandomInt(100)) - 10.0f * player.Stats.Luck) <= kPoopLuckThreshold)
        variant = 3;
    return variant;
}

void UsePoopItem(Entity_Player& player, const ActiveUse& use)
{
    RoomServices& room = ActiveRoom();
    const RoomGrid* grid = room.CurrentGrid();
    if (grid != nullptr && room.RoomType() != ActiveAtkRoomTypeNoPoop)
    {
        const int32_t cell = grid->GetGridIndex(player.Position);
        const GridEntityType standing = room.GridTypeInCell(cell);
        // Only an empty cell, a decoration or a web may be replaced; anything else under the
        // player blocks the spawn and the cloud that goes with it. The sound and the candle flame
        // further down happen either way.
        if (standing == GridEntityType::Null || standing == GridEntityType::Decoration ||
            standing == GridEntityType::Web)
        {
            // Held by reference so the draws advance the player's stored stream. The variant is
            // settled in its own statement first, which fixes the order of its rolls and the seed
            // drawn by Next().
            RNG& rng = player.GetCollectibleRNG(use.Id);
            const uint32_t variant = PoopVariant(player, rng);
            room.SpawnGridEntityAt(cell, GridEntityType::Poop, variant, rng.Next(), 0);
            ActiveRoom().ButterBeanFart(player.Position, kPushCloudRadius, &player, false);
        }
    }
    PlayActiveSound(ActiveAtkSoundPoop);
    ThrowCandleFlame(player);
}

// One shot of the volley in the player's weapon, stronger than a plain one.
Entity* FireVolleyShot(Entity_Player& player, float degrees)
{
    const Vector2 direction = Vector2::FromAngle(degrees);
    // The weapon tests run in priority order and the first match fires: bombs, blood beam, tech
    // laser, knife, then a tear for everyone else. Each branch adds its bonus on top of what the
    // weapon already gave the shot, and may return null when nothing was created.
    if (player.HasWeaponType(WeaponTypeBombs))
    {
        Entity_Bomb* bomb = player.Weapons.FireBomb(player.Position, direction * kVolleySpeed);
        if (bomb != nullptr)
            bomb->ExplosionDamage += kVolleyBombDamage;
        return bomb;
    }
    if (player.HasWeaponType(WeaponTypeBloodBeam))
    {
        Entity_Laser* beam = player.Weapons.FireBloodBeam(direction);
        if (beam != nullptr)
            beam->SetCollisionDamage(beam->CollisionDamage + kVolleyBeamDamage);
        return beam;
    }
    if (player.HasWeaponType(WeaponTypeTechLaser))
    {
        Entity_Laser* laser = player.Weapons.FireTechLaser(player.Position, 0, direction, true, true);
        if (laser != nullptr)
        {
            laser->SetCollisionDamage(laser->CollisionDamage + kVolleyBeamDamage);
            laser->PositionOffset.X = 0.0f;
        }
        return laser;
    }
    if (player.HasWeaponType(WeaponTypeKnife))
    {
        // FireKnife receives no aim, so the direction is given afterwards through the rotation and
        // the path.
        Entity_Knife* knife = player.Weapons.FireKnife(&player, 0.0f, false, 1);
        if (knife != nullptr)
        {
            // The incoming angle can pass a full turn: a base of 350 makes the last shot 350 + 9 x
            // 36 = 674. The other weapons take a direction vector, where extra turns make no
            // difference.
            knife->Rotation = NormalizeAngle(degrees);
            knife->SetCollisionDamage(knife->CollisionDamage + kVolleyBeamDamage);
            knife->SetParent(player.GetActiveWeaponEntity());
            knife->InitPath(direction, &player, 0.0f);
        }
        return knife;
    }
    Entity_Tear* tear = player.Weapons.FireTear(player.Position, direction * kVolleySpeed, true, true, false);
    if (tear != nullptr)
    {
        tear->SetScale(tear->Scale * kVolleyTearScale);
        tear->SetCollisionDamage(tear->CollisionDamage + kVolleyTearDamage);
    }
    return tear;
}

void FireVolley(Entity_Player& player)
{
    // One random base turns the whole circle while the spacing stays even: a base of 20 gives 20,
    // 56, 92 and so on up to 344.
    const float base = RandomFloat() * 360.0f;
    for (int32_t i = 0; i < kVolleyShots; ++i)
        if (Entity* shot = FireVolleyShot(player, base + kVolleyStep * static_cast<float>(i)))
            shot->Update();
}

// One explosion as a bomb of the player's would make it, the player included in its reach.
void ExplodeAt(Entity_Player& player, const Vector2& position)
{
    RoomServices& room = ActiveRoom();
    // Read once so that the damage and the flag effects at the end work from the same bomb flags.
    const uint64_t flags = player.Weapons.GetBombFlags();
    room.BombDamage(position, kBlastDamage, kBlastRadius, false, flags, kBlastHitFlags);
    room.Spawn(EntEffect, EffectCrater, position, Vector2(), nullptr, 0, Random());
    room.Spawn(EntEffect, EffectExplosion, position, Vector2(), nullptr, 0, Random());
    ActiveRoom().BombTearflagEffects(position, kBlastRadius, flags, &player);
}

// Sets off a blast at the player and, with the split item, up to eight more in a cross, 40 and 80
// units out along both axes. The raised mass has to cover all of them and be put back at the end,
// so an early return added in between would leave the player at 1000.
void UseBlastItem(Entity_Player& player)
{
    static const Vector2 kSplitOffsets[] = {{-40.0f, 0.0f}, {-80.0f, 0.0f}, {40.0f, 0.0f}, {80.0f, 0.0f},
                                            {0.0f, -40.0f}, {0.0f, -80.0f}, {0.0f, 40.0f}, {0.0f, 80.0f}};
    const float mass = player.Mass;
    player.Mass = kStandingMass;
    ExplodeAt(player, player.Position);
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    // The split item is asked of FirstPlayer, not of the player using the item. Without a grid the
    // extra points cannot be checked against the room, so only the central blast happens.
    if (grid != nullptr && FirstPlayer::HasCollectible(ActiveAtkBlastSplitItem))
        for (const Vector2& offset : kSplitOffsets)
        {
            const Vector2 point = player.Position + offset;
            // A point outside the room is moved by the clamp and no longer equals itself, so it is
            // skipped. With the room's edge 60 units to the right, the blast at 40 goes off and
            // the one at 80 does not.
            if (grid->ClampPosition(point, 0.0f, 0.0f, 0.0f, 0.0f) == point)
                ExplodeAt(player, point);
        }
    player.Mass = mass;
}

void FireCrossLasers(Entity_Player& player)
{
    // Direction places the start of the beam and Angle aims it, so the two must describe the same
    // heading in each row.
    struct Arm
    {
        Vector2 Direction;
        float Angle;
        float Depth;
    };
    static const Arm kArms[] = {{{1.0f, 0.0f}, 0.0f, 3000.0f},
                                {{0.0f, 1.0f}, 90.0f, 3000.0f},
                                {{-1.0f, 0.0f}, 180.0f, 3000.0f},
                                {{0.0f, -1.0f}, 270.0f, -10.0f}};
    const Vector2 lift(0.0f, -20.0f);
    for (const Arm& arm : kArms)
    {
        // Starts 10 units out along the arm and 20 up: for a player at (100, 200) the first arm
        // begins at (110, 180) and the last at (100, 170).
        const Vector2 start = player.Position + arm.Direction * 10.0f + lift;
        Entity_Laser* laser =
            Entity_Laser::ShootAngle(LaserBeam, start, arm.Angle, kCrossLaserTimeout, lift, &player);
        if (laser == nullptr)
            continue;
        // Set before the first update so that update already sees the arm's depth.
        laser->DepthOffset = arm.Depth;
        laser->Update();
    }
}

// Every standing tear bursts into six aimed back at where it was.
void SplitRoomTears(Entity_Player& player)
{
    const float speed = player.Stats.ShotSpeed * 10.0f;
    // The snapshot matters here: the new tears are tears as well, and walking the live list could
    // split them again.
    for (Entity* entity : RoomEntities())
    {
        // Goes by entity type alone and does not ask who fired the tear.
        if (entity->Type != EntTear || entity->IsDead() || !entity->Exists())
            continue;
        // Copied before Remove(), since all six new tears need it afterwards, both as starting
        // point and as target.
        const Vector2 origin = entity->Position;
        entity->Remove();
        const float base = RandomFloat() * 360.0f - 180.0f;
        for (int32_t i = 0; i < kSplitTears; ++i)
        {
            const Vector2 velocity = Vector2::FromAngle(base + kSplitStep * static_cast<float>(i)) * speed;
            if (Entity_Tear* tear = player.Weapons.FireTear(origin, velocity, true, true, false))
                tear->TargetPosition = origin;
        }
    }
}

// An effect that follows the player.
Entity* SpawnFollowingEffect(Entity_Player& player, int32_t variant)
{
    Entity* effect = ActiveRoom().Spawn(EntEffect, variant, player.Position, Vector2(), &player, 0, Random());
    if (effect != nullptr)
        effect->SetParent(&player);
    return effect;
}

void UseWideCloud(Entity_Player& player)
{
    ActiveRoom().FartFrom(player.Position, kWideCloudRadius, &player);
    if (Entity* crack = SpawnFollowingEffect(player, EffectCrackLine))
        crack->SetRotation(player.Velocity.LengthSquared() > 0.01f
                               ? player.Velocity.GetAngleDegrees()
                               : NormalizeAngle(static_cast<float>(player.Weapons.HeadDirection) * 90.0f + 180.0f));
    for (Entity* entity : RoomEntities())
        if (entity->IsVulnerableEnemy())
            entity->AddFreeze(Source(player), kWideCloudFreeze);
    ThrowCandleFlame(player);
}

void UsePushCloudWithRing(Entity_Player& player)
{
    ActiveRoom().ButterBeanFart(player.Position, kPushCloudRadius, &player, true);
    if (Entity* ring = SpawnFollowingEffect(player, EffectCrackRing))
    {
        // The ring starts at the player's own size, so a larger player gets a wider starting ring.
        PlayerEffectCalls::SetEffectRadii(*ring, player.Size, kCrackRingMaxRadius);
        ring->SetTimeout(kCrackRingTimeout);
    }
    ThrowCandleFlame(player);
}

void RerollRoomEnemies()
{
    // Choosing comes first and rerolling second, so each enemy is judged by the room as it stood
    // before the first reroll.
    std::vector<Entity_NPC*> chosen;
    for (Entity* entity : RoomEntities())
    {
        auto* npc = Entity_NPC::From(entity);
        // Leaves out enemies dying or already carrying a mortal hit, those with a spawner type
        // recorded, and kinds that may not be rerolled.
        if (npc != nullptr && npc->IsActiveEnemy(false) && !npc->HasMortalDamage() && !npc->IsDead() &&
            npc->SpawnerType == 0 && npc->CanReroll())
            chosen.push_back(npc);
    }
    for (Entity_NPC* npc : chosen)
        ActiveRoom().RerollEnemy(npc);
}

bool IsUniqueStoneKind(int32_t type)
{
    return type == ActiveAtkNpcSplitFly || type == ActiveAtkNpcUniqueA || type == ActiveAtkNpcUniqueB ||
           type == ActiveAtkNpcUniqueBoss || type == ActiveAtkNpcUniqueSwarm;
}

bool IsStoneKind(int32_t type)
{
    return type == ActiveAtkNpcStoneCrawler || type == ActiveAtkNpcStoneKeepA || type == ActiveAtkNpcStoneKeepB;
}

// A boss of the unique kinds falls apart into flies, more the healthier it was.
void SplitUniqueBoss(Entity_Player& player, const Entity_NPC& boss)
{
    // Scales remaining health onto 0 to 6 and drops the fraction: full health gives 6 flies, half
    // gives 3, and 40 percent gives 2.4, so 2. Below a sixth of its health the boss leaves none.
    const int32_t count = static_cast<int32_t>(
        ZIRK::Math::Remap(boss.HitPoints, 0.0f, boss.MaxHitPoints, 0.0f, static_cast<float>(kStoneSplitMax), true));
    const bool large = (boss.Type == ActiveAtkNpcUniqueBoss && boss.Variant == ActiveAtkVariantLargeBoss) ||
                       boss.Type == ActiveAtkNpcUniqueSwarm;
    const int32_t variant = large ? ActiveAtkVariantLargeFly : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // Random direction times random length up to the boss's size, which scatters the flies
        // over its body.
        const Vector2 spread = RandomVector() * RandomFloat() * boss.Size;
        ActiveRoom().Spawn(ActiveAtkNpcSplitFly, variant, boss.Position + spread, Vector2(), &player, 0, Random());
    }
}

void TurnToStone(Entity_NPC& npc)
{
    // Saved before the removal because the replacement is spawned on the same spot.
    const Vector2 position = npc.Position;
    npc.Remove();
    if (Entity* stone = ActiveRoom().Spawn(ActiveAtkNpcStoneCrawler, 0, position, Vector2(), nullptr, 0, Random()))
        stone->SplatColor = ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 39.0f / 255.0f, 25.0f / 255.0f, 22.0f / 255.0f);
}

void PetrifyRoom(Entity_Player& player)
{
    PlayActiveSound(ActiveAtkSoundPetrify);
    // The split flies are themselves a unique kind and would be killed at once if this loop met
    // them; the snapshot keeps them out.
    for (Entity* entity : RoomEntities())
    {
        auto* npc = Entity_NPC::From(entity);
        // A body already dying or gone would split or turn twice.
        if (npc == nullptr || npc->HasEntityFlags(EntityFlag::Friendly) || npc->IsDead() || !npc->Exists())
            continue;
        if (IsUniqueStoneKind(npc->Type))
        {
            // Splitting goes before the kill, since the number of flies depends on the boss's
            // remaining health. Unique kinds that are not bosses are just killed.
            if (npc->IsBoss())
                SplitUniqueBoss(player, *npc);
            npc->KillUnique();
        }
        else if (npc->IsVulnerableEnemy() && !IsStoneKind(npc->Type) && npc->CanReroll())
            TurnToStone(*npc);
    }
}

// Effects only main players have; false for ids of other families.
bool UseMainOnlyAttack(Entity_Player& player, ActiveUse& use)
{
    switch (use.Id)
    {
    case 41:
        for (Entity* entity : RoomEntities())
            if (entity->IsVulnerableEnemy())
                entity->AddFear(Source(player), CooldownOf(player, ActiveRefFreezeItem));
        break;
    case 171:
        UseSlowingBlast(player);
        break;
    case 186:
        UseSelfHurtBlast(player);
        break;
    case 295:
        // Without a coin the id still counts as handled, but the use animation is skipped.
        if (!UseCoinBlast(player))
            return true;
        break;
    case 475:
        UseRoomWipe(player, use);
        break;
    case CollectibleStopTime:
        StopRoomTime();
        break;
    case 285:
        RerollRoomEnemies();
        break;
    case 291:
        PetrifyRoom(player);
        break;
    default:
        return false;
    }
    PlayUseAnimation(player, use);
    return true;
}

} // namespace

// Returns true when the id belongs here, even if the attack itself was refused, and false for an
// unknown id. Cases that break end in the use animation; cases that return early play the pickup
// animation or none.
bool UseAttackItem(Entity_Player& player, ActiveUse& use)
{
    switch (use.Id)
    {
    case 33:
        UseBanishingBook(player);
        break;
    case 35:
        // A player who is not a main one needs use.AllowNonMain for the blast. When refused, the
        // break still leads to the use animation.
        if (IsMainPlayer(player) || use.AllowNonMain)
            UseRoomBlast(player);
        break;
    case 39:
        for (Entity* entity : RoomEntities())
            if (entity->IsVulnerableEnemy())
                entity->AddFreeze(Source(player), CooldownOf(player, ActiveRefFreezeItem));
        break;
    case 111:
        ActiveRoom().FartFrom(player.Position, kFartRadius, &player);
        ThrowCandleFlame(player);
        return true;
    case 36:
        UsePoopItem(player, use);
        return true;
    case 40:
        // Only main players explode, and neither outcome plays an animation from here.
        if (IsMainPlayer(player))
            UseBlastItem(player);
        return true;
    case 294:
        ActiveRoom().ButterBeanFart(player.Position, kPushCloudRadius, &player, true);
        ThrowCandleFlame(player);
        return true;
    case 484:
        UsePushCloudWithRing(player);
        return true;
    case 421:
        ActiveRoom().CharmFart(player.Position, kCharmCloudRadius, &player);
        ThrowCandleFlame(player);
        break;
    case 38:
        FireVolley(player);
        PlayPickupAnimation(player, use);
        return true;
    case 293:
        FireCrossLasers(player);
        PlayPickupAnimation(player, use);
        return true;
    case 351:
        UseWideCloud(player);
        PlayPickupAnimation(player, use);
        return true;
    case 383:
        SplitRoomTears(player);
        PlayPickupAnimation(player, use);
        return true;
    case 323:
        UseTearRing(player);
        break;
    case 507:
        UseBleedingBlast(player, use);
        break;
    // These ids must match the cases in UseMainOnlyAttack: one added only there is never reached,
    // and one added only here comes back as false for main players.
    case 41:
    case 171:
    case 186:
    case 295:
    case 475:
    case CollectibleStopTime:
    case 285:
    case 291:
        // For anyone but a main player nothing is attacked, yet the use animation plays and the id
        // is reported as handled.
        if (IsMainPlayer(player))
            return UseMainOnlyAttack(player, use);
        break;
    default:
        return false;
    }
    PlayUseAnimation(player, use);
    return true;
}
