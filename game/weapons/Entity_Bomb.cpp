#include "weapons/Entity_Bomb.h"

#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/CollisionGroup.h"
#include "entity/SavedEntity.h"

using ZIRK::Math::Vector2;

namespace {

// Bit 59 of a bomb's flags only lives while the bomb is in flight.
constexpr uint64_t kFlagInFlight = 1ull << 59;

} // namespace

uint32_t Entity_Bomb::GetCollisionGroups() const
{
    return CollisionGroup::BombsAndNPCs;
}

bool Entity_Bomb::HandleCollision(Entity*, bool)
{
    return false;
}

void Entity_Bomb::SetExplosionCountdown(int32_t frames)
{
    m_explosionCountdown = frames;
    m_explosionCountdownStart = frames;
}

bool Entity_Bomb::PrimeSwallowed()
{
    // The swallower lets it go off after its own delay.
    constexpr int32_t kSwallowedFuseFrames = 35;
    IsFetus = false;
    SetExplosionCountdown(kSwallowedFuseFrames);
    return true;
}

bool Entity_Bomb::GiveLight(const EntityLight::Facts&, EntityLight& light) const
{
    return Variant == BombGlowing &&
           light.Give(EntityLight::Tint(1.0f, 0.3f, 0.1f, 1.0f), 0.75f, EntityLight::Raised(Position), 2.0f);
}

bool Entity_Bomb::IsSavedWithRoom(bool) const
{
    return true;
}

bool Entity_Bomb::WriteSavedFields(SavedEntity& record)
{
    if (!Exists())
        return false;
    record.BombFlags = TearFlags & ~kFlagInFlight;
    record.IsFetus = IsFetus;
    record.ExplosionDamage = ExplosionDamage;
    record.RadiusMultiplier = RadiusMultiplier;
    return true;
}

void Entity_Bomb::RestoreSavedFields(const SavedEntity& record, const Vector2&, const Vector2&)
{
    TearFlags = record.BombFlags;
    IsFetus = record.IsFetus;
    ExplosionDamage = record.ExplosionDamage;
    RadiusMultiplier = record.RadiusMultiplier;
    GetSprite().Scale = Vector2(record.RadiusMultiplier, record.RadiusMultiplier);
    SpawnerType = record.SpawnerType;
}
