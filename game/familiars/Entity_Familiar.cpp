#include "familiars/Entity_Familiar.h"

#include <algorithm>

#include "core/Run.h"
#include "entity/CollisionGroup.h"

namespace {

constexpr float kBouncerBoost = 1.4f;
constexpr int kBounceSound = 28;
constexpr float kBouncerVolume = 0.025f;
constexpr float kMaxBounceVolume = 1.2f;

} // namespace

uint32_t Entity_Familiar::GetCollisionGroups() const
{
    return CollisionGroup::Familiars;
}

bool Entity_Familiar::StaysOutOfWallsWhenPushed() const
{
    return Variant == FamiliarDecoy;
}

bool Entity_Familiar::BreaksRocksWhileMoving() const
{
    return Variant == FamiliarRockBreaker;
}

float Entity_Familiar::BounceOffWall(float dot)
{
    if (Variant != FamiliarBouncer)
        return 1.0f;
    Run::PlaySound(kBounceSound, std::min(-kBouncerVolume * dot, kMaxBounceVolume), 2, false, 1.0f);
    return kBouncerBoost;
}

bool Entity_Familiar::HandleCollision(Entity*, bool)
{
    return false;
}

Entity_Familiar* Entity_Familiar::ThrowBlueSpider(Entity*, const ZIRK::Math::Vector2&, const ZIRK::Math::Vector2&)
{
    return nullptr;
}
