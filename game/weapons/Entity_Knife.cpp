#include "weapons/Entity_Knife.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "System/Log.h"
#include "animation/AnmLayerState.h"
#include "entity/CollisionGroup.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kBaseCollisionDamage = 22.0f;
constexpr float kPathOffsetSpread = 50.0f;
constexpr int32_t kHitCountdown = 30;
constexpr int32_t kHeavyClub = 2;
// Targets that block thrown weapons without being enemies.
constexpr int32_t kKnifeTargetTypes[] = {33, 245, 292};

bool IsKnifeTargetType(int32_t type)
{
    return std::find(std::begin(kKnifeTargetTypes), std::end(kKnifeTargetTypes), type) != std::end(kKnifeTargetTypes);
}

} // namespace

void Entity_Knife::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    Entity::Init(type, variant, subtype, seed);
    if (m_config != nullptr && !m_config->Anm2Path.empty())
    {
        m_sprite.Load(m_config->Anm2Path, true);
        m_sprite.Play(m_sprite.GetDefaultAnimation(), false);
    }
    CollisionDamage = kBaseCollisionDamage;
    TearFlags = 0;
    Scale = 1.0f;
    Rotation = 0.0f;
    RotationOffset = 0.0f;
    CurrentAngle = 0.0f;
    KnifeDistance = 0.0f;
    KnifeVelocity = 0.0f;
    Anchor = Vector2();
    MaxDistance = 100.0f;
    Charge = 0.0f;
    m_flying = false;
    IsSwinging = false;
    ReadyToThrow = false;
    BaseOffsetY = 0.0f;
    // Drawn from the global generator: the spawn seed does not decide it.
    PathOffset = RandomFloat() * kPathOffsetSpread - kPathOffsetSpread * 0.5f;
    PathFollowSpeed = 0.1f;
    HitIndices.Clear();
    TipOffsetY = 0.0f;
    InitPosition = Position;
    PathSegment = 0;
    PathT = -100.0f;
    ArcHeight = 0.0f;
    ArcSpeed = 0.0f;
    SwingHit = false;
    IsSplit = false;
    SwingCopies = 0;
    SwingTick = 0;
    m_path.Clear();
    m_gridCollisionClass = EntityGridCollisionClass::None;
    AddEntityFlags(EntityFlag::NoKnockback);
    if (IsClub())
        ShowClubLayers();
    LuaCallbacks::PostKnifeInit(this);
}

uint32_t Entity_Knife::GetCollisionGroups() const
{
    return CollisionGroup::TearsAndKnives;
}

void Entity_Knife::ShowClubLayers()
{
    // A swing knife shows only the sweep; the club itself shows only the club.
    const bool sweep = SubType == KnifeSwing;
    for (int32_t layerId : {0, 1})
    {
        AnmLayerState* layer = m_sprite.GetLayer(layerId);
        if (layer == nullptr)
        {
            if (m_sprite.GetLayerCount() > 0)
                Log(LOG_ASSERT, "%s: No layer with Id %d\n", m_sprite.GetFilename().c_str(), layerId);
            continue;
        }
        layer->Visible = (layerId == 1) == sweep;
    }
}

bool Entity_Knife::IsClub() const
{
    return Variant != 0;
}

Entity* Entity_Knife::GetOwnerPlayer() const
{
    Entity* parent = GetParent();
    if (parent != nullptr && parent->Type == EntKnife)
        parent = parent->GetParent();
    if (parent == nullptr)
        return nullptr;
    if (parent->Type == EntPlayer)
        return parent;
    if (parent->Type == EntFamiliar || parent->Type == EntEffect)
    {
        Entity* player = parent->GetParent();
        return player != nullptr && player->Type == EntPlayer ? player : nullptr;
    }
    return nullptr;
}

void Entity_Knife::Reset()
{
    TargetPosition = Vector2();
    SetTarget(nullptr);
    KnifeDistance = 0.0f;
    m_flying = false;
    KnifeVelocity = 0.0f;
}

float Entity_Knife::GetHitDamage() const
{
    if (IsClub() && Variant != kHeavyClub)
        return CollisionDamage * 1.5f;
    if (IsClub())
    {
        // The heavy club hits harder the farther out its throw carries it.
        const float share = MaxDistance > 0.0f ? KnifeDistance * 0.4f / MaxDistance * Charge : 0.0f;
        return CollisionDamage * (0.4f + std::clamp(share, 0.0f, 0.4f));
    }
    // A throw with no reach has no share of it out.
    const float out = MaxDistance > 0.0f ? KnifeDistance * 4.0f / MaxDistance * Charge : 0.0f;
    return (std::clamp(out, 0.0f, 4.0f) + 2.0f) * CollisionDamage;
}

bool Entity_Knife::HandleCollision(Entity* other, bool)
{
    // Not built yet: the scripts' pre-collision answer, the owner's hit parameters and the
    // club's spread of tear effects from the hit point.
    if (other == nullptr || (IsClub() && !m_flying))
        return true;
    const bool target = other->IsVulnerableEnemy() || IsKnifeTargetType(other->Type);
    if (!target || std::find(HitIndices.begin(), HitIndices.end(), other->Index) != HitIndices.end())
        return true;
    if (HasTearFlag(TearFlags, TearFlagGuided) && !IsFrame(5, Index))
        return true;
    if (!(IsClub() && IsKnifeTargetType(other->Type)))
        HitIndices.Append(other->Index);
    other->TakeDamage(GetHitDamage(), 0, EntityRef::FromEntity(this), kHitCountdown);
    return true;
}
