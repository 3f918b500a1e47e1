/*
 * Deals contact damage from a grid entity to whatever touches it. HurtEntitiesInRange walks the
 * room's entities and passes those within reach to HurtEntity, which drops the spared ones, picks
 * the damage amount and applies the hit. Only a hit that TakeDamage accepts goes on to the burn
 * sound, the push away and the sacrifice reward.
 */
#include <algorithm>

#include "core/RoomType.h"
#include "core/ids/EntityTypeIds.h"
#include "core/Run.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "grid/GridEntity.h"
#include "grid/SacrificeReward.h"
#include "player/Entity_Player.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint64_t kFlagSpikeProof = 0x80000;
// Familiars that take player damage.
constexpr int32_t kPlayerLikeFamiliarA = 62;
// This one takes player damage too, but its hits do not pay for a sacrifice.
constexpr int32_t kPlayerLikeFamiliarB = 67;
constexpr int32_t kFireProofEffect = 83;
constexpr int32_t kDamageCountdown = 30;
constexpr float kKnockBack = 4.0f;

const Entity_Player* FirstPlayer()
{
    return Run::NumPlayers() > 0 ? Entity_Player::From(Run::Player(0)) : nullptr;
}

// IsSpared asks this for fire and for poison, but not for spikes.
bool IsHazardProof(const Entity& entity)
{
    return entity.Type == NpcSwallower && entity.Variant == SwallowerHazardProof;
}

// Steps 1 to 5 of the contact rules: who is spared before any damage is weighed.
bool IsSpared(const Entity& entity, const GridEntity::ContactDamage& damage)
{
    const bool isPlayer = entity.Type == EntPlayer;
    if (!damage.HitFlying && entity.IsFlying())
        return true;
    const bool spikes = (damage.DamageFlags & GridEntity::kDamageSpikes) != 0;
    if (spikes && entity.HasEntityFlags(kFlagSpikeProof))
        return true;
    if ((damage.DamageFlags & GridEntity::kDamageFire) != 0)
    {
        const Entity_Player* first = FirstPlayer();
        // The effect is looked up on the first player only, and then spares whichever player
        // touches the fire.
        if (entity.Type == NpcGlowingHopper || IsHazardProof(entity) ||
            (isPlayer && first != nullptr && first->GetEffects().HasCollectibleEffect(kFireProofEffect)))
            return true;
    }
    if ((damage.DamageFlags & GridEntity::kDamagePoison) != 0 && IsHazardProof(entity))
        return true;
    if (spikes && isPlayer)
    {
        const Entity_Player* first = FirstPlayer();
        // As with fire, the first player's trinket decides for every player.
        if (first != nullptr && first->Inventory.HasTrinket(TrinketCreepProof))
            return true;
    }
    return false;
}

bool TakesPlayerDamage(const Entity& entity)
{
    return entity.Type == EntPlayer ||
           (entity.Type == EntFamiliar && (entity.Variant == kPlayerLikeFamiliarA || entity.Variant == kPlayerLikeFamiliarB));
}

// Only the plain spikes of a sacrifice room not yet done pay for the hits of a player or of
// the one familiar that stands in for one.
bool PaysSacrifice(GridEntityType type, const Entity& entity, const GridEntity::ContactDamage& damage)
{
    const bool payer = entity.Type == EntPlayer || (entity.Type == EntFamiliar && entity.Variant == kPlayerLikeFamiliarA);
    return type == GridEntityType::Spikes && payer && (damage.DamageFlags & GridEntity::kDamageSpikes) != 0 &&
           CurrentStepFacts().RoomType == ROOM_SACRIFICE && !ActiveRoom().IsRoomSacrificeDone();
}

} // namespace

void GridEntity::HurtEntitiesInRange(float radius, float playerRadius, const ContactDamage& damage)
{
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return;
    const Vector2 centre = GetPosition();
    for (Entity* entity : entities->GetRoomList())
    {
        // The distance test below is strict: with a Size of 10 and a reach of 20, an entity 29
        // away is hit and one 30 away is not.
        const float reach = entity->Type == EntPlayer ? playerRadius : radius;
        if (entity->Position.Distance(centre) < entity->Size + reach &&
            entity->GetEntityCollisionClass() != EntityCollisionClass::None)
            HurtEntity(*entity, damage);
    }
}

// Returns true only when the damage was taken; a spared, an invincible and a refusing entity all
// give false.
bool GridEntity::HurtEntity(Entity& entity, const ContactDamage& damage)
{
    if (IsSpared(entity, damage))
        return false;
    const float amount = TakesPlayerDamage(entity) ? static_cast<float>(damage.PlayerDamage) : damage.Damage;
    // A spike leaves the player's trail red, even when the player shrugs the hit off.
    if ((damage.DamageFlags & kDamageSpikes) != 0 && entity.Type == EntPlayer)
        if (auto* player = entity.ToPlayer())
            player->SetTrailColor(ColorMod::FromRGB(120.0f / 255.0f, 0.0f, 0.0f), true);
    if (entity.IsInvincible())
        return false;
    if (!entity.TakeDamage(amount, damage.DamageFlags, EntityRef{}, kDamageCountdown))
        return false;
    // The volume grows with the hit points read after the hit: 4 of them give 0.7, and 10 or more
    // give the full 1.0.
    if ((damage.DamageFlags & kDamageFire) != 0)
        Run::PlaySound(SoundBurn, std::min(1.0f, entity.HitPoints * 0.05f + 0.5f), 2, false, 1.0f);
    Vector2 away = entity.Position - GetPosition();
    // An entity exactly at the centre has no direction to be pushed in, so the zero vector is not
    // normalized and adds nothing to the velocity.
    if (away.Length() > 0.0f)
        away.Normalize();
    entity.Velocity += away * kKnockBack;
    if (PaysSacrifice(m_desc.Type, entity, damage))
        SacrificeReward::Grant(*this);
    return true;
}
