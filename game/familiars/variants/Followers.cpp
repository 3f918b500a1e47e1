/*
 * Supplies the handlers for familiars that trail behind a parent and enters them in the variant
 * table during static initialisation. Most handlers call FollowParent and add an animation, a
 * shot, a ground effect or an aura. The spotter chooses a target, fires a tear and holds its pose
 * through HeadFrameDelay, and the changing shooter picks between the spotter and the plain shooter
 * on every call. What must last between calls is kept on the familiar or on the shot it touched.
 */
#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/EntityPartition.h"
#include "entity/RoomServices.h"
#include "entity/VectorDirection.h"
#include "roomgrid/RoomGrid.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;

namespace {

// Also the non-spotting half of ChangingShooter, so a change here reaches that variant too.
void FollowAndShoot(Entity_Familiar& familiar)
{
    familiar.FollowParent();
    familiar.Shoot();
}

void FollowOnly(Entity_Familiar& familiar)
{
    familiar.FollowParent();
}

// Plays its float pose once the appearing "Spawn" is over.
void FollowAndIdleAfterSpawn(Entity_Familiar& familiar, const char* pose)
{
    familiar.FollowParent();
    ANM2& sprite = familiar.GetSprite();
    // Until the appearing animation ends no pose is requested, so it is not cut short.
    if (sprite.IsFinished("Spawn"))
        sprite.Play(pose, false);
}

void FollowFacingDownAfterSpawn(Entity_Familiar& familiar)
{
    FollowAndIdleAfterSpawn(familiar, "FloatDown");
}

void FollowFloatingAfterSpawn(Entity_Familiar& familiar)
{
    FollowAndIdleAfterSpawn(familiar, "Float");
}

void FollowFacingDown(Entity_Familiar& familiar)
{
    familiar.FollowParent();
    familiar.GetSprite().Play("FloatDown", false);
}

void FollowAndIdle(Entity_Familiar& familiar)
{
    familiar.FollowParent();
    if (familiar.GetSprite().IsFinished(""))
        familiar.GetSprite().Play("Idle", false);
}

// Leaves small puddles behind: s = 0.2 + 0.5 u for a uniform u, shown at once.
void SpawnSmallEffect(Entity_Familiar& familiar, int32_t variant, Entity* spawner)
{
    Entity* effect = ActiveRoom().Spawn(EntEffect, variant, familiar.Position, Vector2(), spawner, 0, Random());
    if (effect == nullptr)
        return;
    // A draw of 0.4 gives a scale of 0.4; the same value on both axes keeps the effect's
    // proportions.
    const float scale = 0.2f + 0.5f * RandomFloat();
    effect->GetSprite().Scale = Vector2(scale, scale);
    effect->Update();
}

void FollowLeavingCreep(Entity_Familiar& familiar)
{
    familiar.GetSprite().Play("FloatDown", false);
    familiar.FollowParent();
    if (familiar.IsFrame(4, 0))
        SpawnSmallEffect(familiar, 44, &familiar);
}

void FollowLeavingStains(Entity_Familiar& familiar)
{
    familiar.FollowParent();
    // The splat and the effect below are tested separately, so frame 6 can leave both. The splat
    // gets no spawner, the other one names the familiar.
    if (familiar.IsFrame(3, 0))
        SpawnSmallEffect(familiar, EffectBloodSplat, nullptr);
    // Remainders 2, 3 and 4 pass, about three times in five. The frame test comes first, so other
    // frames draw no random number.
    if (familiar.IsFrame(2, 0) && Random() % 5 >= 2)
        SpawnSmallEffect(familiar, 46, &familiar);
}

void FollowLeavingSparks(Entity_Familiar& familiar)
{
    familiar.FollowParent();
    // Passes about four times in five, when the remainder is not 0.
    if (familiar.IsFrame(3, 0) && Random() % 5 != 0)
        SpawnSmallEffect(familiar, 54, &familiar);
}


constexpr int32_t kSpotInterval = 10;
constexpr float kSpotRange = 150.0f;
// Longer than the firing interval on purpose of the countdown: a shot sets 12, ten calls bring it
// to 2, and the next shot renews it before the idle pose returns.
constexpr int32_t kSpotPoseFrames = 12;
constexpr float kSpotShotSpeed = 8.0f;
constexpr float kSpotShotDamage = 3.0f;
constexpr float kSpotShotScale = 0.9f;
constexpr float kSpotShotFall = 1.2f;
constexpr int32_t kLineModeShots = 3;
constexpr float kAuraRange = 150.0f;
constexpr int32_t kAuraSlowFrames = 2;
constexpr float kAuraSlowValue = 0.9f;
constexpr float kStopperFriction = 0.7f;

// The last enemy of the query within reach and in sight, so several in range are not sorted.
Entity* LastEnemyInSight(Entity_Familiar& familiar)
{
    EntityList* list = ActiveRoom().RoomEntities();
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    if (list == nullptr)
        return nullptr;
    Entity* found = nullptr;
    for (Entity* enemy :
         list->QueryRadius(familiar.Position, kSpotRange, static_cast<uint32_t>(EntityPartition::BombOrEnemy)))
    {
        // The sight line is tested last, for enemies that passed the other checks. Without a grid
        // nothing blocks the view.
        if (enemy->IsVulnerableEnemy() && !enemy->HasEntityFlags(EntityFlag::Friendly) &&
            (grid == nullptr || grid->CheckLine(familiar.Position, enemy->Position, kLineModeShots, 0)))
            found = enemy;
    }
    return found;
}

void FireSpotterTear(Entity_Familiar& familiar, const Entity& enemy)
{
    // The direction is brought to unit length, so the tear's speed does not depend on the enemy's
    // distance.
    const Vector2 way = (enemy.Position - familiar.Position).Normalized();
    auto* tear = Entity_Tear::From(ActiveRoom().Spawn(EntTear, TearBlood, familiar.Position,
                                                                way * kSpotShotSpeed, &familiar, 0, Random()));
    if (tear == nullptr)
        return;
    const Entity* player = familiar.GetPlayer();
    // Starts at 3; the collectible makes it 6, the quick shooter variant also makes it 6, and both
    // together make it 12.
    float damage = kSpotShotDamage;
    if (player != nullptr && player->HoldsCollectible(CollectibleFamiliarPower))
        damage *= 2.0f;
    if (familiar.Variant == FamiliarQuickShooter)
        damage *= 2.0f;
    tear->FallingSpeed = kSpotShotFall;
    tear->CollisionDamage = tear->BaseDamage = damage;
    tear->Scale = tear->BaseScale = kSpotShotScale;
    tear->ResetSpriteScale();
    // A tear that already seeks keeps both its flags and its colour.
    if (player != nullptr && player->HoldsTrinket(TrinketPurpleShots) && !tear->HasTearFlag(TearFlagSeekTarget))
    {
        // The new bit is merged into the present flags, so the tear's other effects stay.
        tear->SetTearFlags(tear->TearFlags | TearFlagBit(TearFlagSeekTarget));
        tear->SetColor(ColorMod(0.4f, 0.15f, 0.38f, 1.0f, 55.0f / 255.0f, 5.0f / 255.0f, 95.0f / 255.0f), -1, 255,
                       false, true);
    }
}

// Follows, and every ten frames fires at the last enemy it sees within 150.
void Spotter(Entity_Familiar& familiar)
{
    familiar.FollowParent();
    if (familiar.IsFrame(kSpotInterval, 0))
    {
        // With no enemy in sight nothing is reset, and a pose from an earlier shot simply runs
        // out.
        if (const Entity* enemy = LastEnemyInSight(familiar))
        {
            familiar.HeadFrameDelay = kSpotPoseFrames;
            familiar.PlayShootAnim(Vector::ToDirection(enemy->Position - familiar.Position));
            FireSpotterTear(familiar, *enemy);
            // Advances on each firing attempt, even if the tear could not be spawned, because
            // FireSpotterTear reports nothing back.
            familiar.AdvanceCopiedEffect();
        }
    }
    if (familiar.HeadFrameDelay <= 0)
    {
        familiar.GetSprite().FlipX = false;
        familiar.GetSprite().Play("FloatDown", false);
    }
    else
        --familiar.HeadFrameDelay;
}

// Spots with subtype 1 and, while the player holds the spotting item and does not shoot, with
// any other; otherwise it shoots as the plain followers do.
void ChangingShooter(Entity_Familiar& familiar)
{
    const Entity* player = familiar.GetPlayer();
    // A direction of -1 means the player is not shooting. Without a player this is false and the
    // subtype alone decides.
    const bool idleWithBoost =
        player != nullptr && player->HoldsCollectible(CollectibleSpotterBoost) && player->ShootDirection() == -1;
    const bool spots = familiar.SubType == FamiliarSpottingSubType || idleWithBoost;
    if (spots)
        Spotter(familiar);
    else
        FollowAndShoot(familiar);
}

// Slows the enemies around it.
void SlowingAura(Entity_Familiar& familiar)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list != nullptr)
    {
        const ColorMod color(1.0f, 1.0f, 1.3f, 1.0f, 40.0f / 255.0f, 40.0f / 255.0f, 40.0f / 255.0f);
        for (Entity* enemy :
             list->QueryRadius(familiar.Position, kAuraRange, EntityPartition::BombOrEnemy | EntityPartition::EnemyProjectile))
        {
            if (enemy->HasEntityFlags(EntityFlag::Friendly))
                continue;
            // The slowing is brief and renewed on each call, so it fades soon after an enemy
            // leaves the circle.
            if (enemy->IsVulnerableEnemy())
                enemy->AddSlowing(EntityRef::FromEntity(&familiar), kAuraSlowFrames, kAuraSlowValue, color);
            // Each enemy shot is halved once, however long it stays near.
            auto* shot = enemy->Type == EntProjectile ? Entity_Projectile::From(enemy) : nullptr;
            // The mark sits on the shot itself, so a second aura familiar respects it too: a speed
            // of 8 becomes 4, not 2.
            if (shot != nullptr && !shot->HasFlag(ProjectileSlowed))
            {
                shot->Velocity *= 0.5f;
                shot->AddProjectileFlags(ProjectileFlag(ProjectileSlowed));
            }
        }
    }
    // Stands outside the list check, so the familiar keeps following even when there is nothing to
    // query.
    familiar.FollowParent();
}

// Follows while the player walks and stands still while it shoots.
void Stopper(Entity_Familiar& familiar)
{
    const Entity* player = familiar.GetPlayer();
    // A missing player counts as not shooting.
    if (player == nullptr || player->ShootDirection() == -1)
        familiar.FollowParent();
    else
    {
        familiar.Friction *= kStopperFriction;
        // Standing still skips FollowParent, so the position is held inside the room here, with no
        // margin.
        if (const RoomGrid* grid = ActiveRoom().CurrentGrid())
            familiar.Position = grid->ClampPosition(familiar.Position, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    // Below speed 1 the facing is fixed at 3, down, because the direction of a tiny velocity would
    // flicker.
    familiar.PlayFloatAnim(familiar.Velocity.LengthSquared() < 1.0f ? 3 : Vector::ToDirection(familiar.Velocity));
}

bool RegisterAll()
{
    // Register stands left of the && in each line, so one failure does not stop the later
    // registrations.
    bool ok = true;
    for (int32_t variant : {1, 4, 5, 6, 7, 9, 10, 11, 12, 54, 81, 92, 97})
        ok = FamiliarVariantTable::Register(variant, &FollowAndShoot) && ok;
    for (int32_t variant : {26, 27, 40, 41, 103})
        ok = FamiliarVariantTable::Register(variant, &FollowOnly) && ok;
    for (int32_t variant : {20, 21, 22, 57, 82, 91, 114})
        ok = FamiliarVariantTable::Register(variant, &FollowFacingDownAfterSpawn) && ok;
    ok = FamiliarVariantTable::Register(23, &FollowFloatingAfterSpawn) && ok;
    ok = FamiliarVariantTable::Register(62, &FollowFacingDown) && ok;
    ok = FamiliarVariantTable::Register(112, &FollowAndIdle) && ok;
    ok = FamiliarVariantTable::Register(52, &FollowLeavingCreep) && ok;
    ok = FamiliarVariantTable::Register(55, &FollowLeavingStains) && ok;
    ok = FamiliarVariantTable::Register(105, &FollowLeavingSparks) && ok;
    ok = FamiliarVariantTable::Register(2, &Spotter) && ok;
    ok = FamiliarVariantTable::Register(74, &ChangingShooter) && ok;
    ok = FamiliarVariantTable::Register(89, &SlowingAura) && ok;
    ok = FamiliarVariantTable::Register(109, &Stopper) && ok;
    return ok;
}

[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace

void Entity_Familiar::TakePlayersTargetPlace()
{
    if (auto* player = Entity_Player::From(GetPlayer()))
        SetTracked(player->TargetStandIns[0], this);
}
