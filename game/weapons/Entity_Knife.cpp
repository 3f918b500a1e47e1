/*
 * Sets up thrown knives and clubs, finds the player behind them, and turns their contacts into
 * damage and tear effects. Variant 0 is the knife, whose damage comes from its owner's current
 * shot and its reach; other variants are clubs, which use their own stored damage and hit here
 * only while flying. A contact passes the mods, the target test and the list of targets already
 * hit before damage and flags are worked out together.
 */
#include "weapons/Entity_Knife.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/WindowLayout.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "Graphics/Color.h"
#include "Graphics/ShapeRenderer.h"
#include "System/Log.h"
#include "animation/AnmLayerState.h"
#include "entity/CollisionGroup.h"
#include "entity/RoomServices.h"
#include "weapons/Entity_Tear.h"
#include "weapons/WeaponPlayerCalls.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kBaseCollisionDamage = 22.0f;
constexpr float kPathOffsetSpread = 50.0f;
constexpr int32_t kHitCountdown = 30;
constexpr int32_t kHeavyClub = 2;
// Targets that block thrown weapons without being enemies.
constexpr int32_t kKnifeTargetTypes[] = {NpcFireplace, NpcGoldenStatue, NpcBarrel};

constexpr uint32_t kFlyDamageFlag = 0x4000;
constexpr int32_t kFlyForm = 0;
constexpr int32_t kMaxBlueFlies = 30;
constexpr int32_t kDebugEntityPositions = 1;
constexpr uint32_t kDebugCrossColour = 0xFFFFA500u;
constexpr float kDebugCrossReach = 2.0f;

bool IsKnifeTargetType(int32_t type)
{
    return std::find(std::begin(kKnifeTargetTypes), std::end(kKnifeTargetTypes), type) != std::end(kKnifeTargetTypes);
}

// How much a knife's throw adds to its base: nothing at rest, four times the base fully out at
// full charge. A throw with no reach has no share of it out.
float KnifeReachFactor(float distance, float maxDistance, float charge)
{
    // The result runs from 2 to 6: halfway out at full charge it is 4, so damage 22 hits for 88,
    // against 44 at rest. The test also avoids dividing by a zero reach.
    const float out = maxDistance > 0.0f ? distance * 4.0f / maxDistance * charge : 0.0f;
    return std::clamp(out, 0.0f, 4.0f) + 2.0f;
}

} // namespace

void Entity_Knife::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    LoadDeadEyeOverlay();
    Entity::Init(type, variant, subtype, seed);
    // Without a configured animation file the sprite stays as it is; the club layers further down
    // need this load to have happened.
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
    SetTipOffset(0.0f);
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
    // Stands last, so the mods see every field set and what they change is not reset.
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
            // Stays quiet for a sprite with no layers at all, which simply has nothing loaded to
            // show.
            if (m_sprite.GetLayerCount() > 0)
                Log(LOG_ASSERT, "%s: No layer with Id %d\n", m_sprite.GetFilename().c_str(), layerId);
            continue;
        }
        // Layer 1 is shown for a swing and layer 0 otherwise.
        layer->Visible = (layerId == 1) == sweep;
    }
}

bool Entity_Knife::IsClub() const
{
    return Variant != 0;
}

// Follows at most one knife up, for split or copied knives, then accepts a player or a familiar or
// effect whose parent is one. Anything else gives null, and callers must cope with that.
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
    if (IsClub() && m_sprite.IsPlaying("Spin"))
        m_sprite.Play("Idle", false);
}

float Entity_Knife::GetHitDamage() const
{
    // The lighter clubs hit for half as much again, 22 becoming 33, wherever the throw has carried
    // them.
    if (IsClub() && Variant != kHeavyClub)
        return CollisionDamage * 1.5f;
    if (IsClub())
    {
        // The heavy club hits harder the farther out its throw carries it.
        const float share = MaxDistance > 0.0f ? KnifeDistance * 0.4f / MaxDistance * Charge : 0.0f;
        // From 0.4 at rest to 0.8 fully out at full charge: 22 gives 8.8 to 17.6.
        return CollisionDamage * (0.4f + std::clamp(share, 0.0f, 0.4f));
    }
    return KnifeReachFactor(KnifeDistance, MaxDistance, Charge) * CollisionDamage;
}

// Flags goes in as the knife's own tear flags and may come back replaced, so the caller must read
// it after this call. Only variant 0 replaces it; clubs keep theirs.
float Entity_Knife::GetOwnedHitDamage(Entity* owner, uint64_t& flags) const
{
    if (owner == nullptr)
        return GetHitDamage();
    if (!IsClub())
    {
        // The owner's shot of the moment; now and then its flags are this hit's flags.
        const int32_t sign = Random() % 2 == 0 ? 1 : -1;
        const OwnerShot shot = OwnerShotOf(*owner, WeaponTypeKnife, 1.0f, sign);
        // One hit in two takes the shot's flags in flight, one in six while held.
        if (Random() % (m_flying ? 2u : 6u) == 0)
            flags = shot.TearFlags;
        return KnifeReachFactor(KnifeDistance, MaxDistance, Charge) * shot.Damage;
    }
    float damage = GetHitDamage();
    const float away = Position.Distance(owner->Position);
    // Grows evenly up to five times at a distance of 1800; at 900 it is three times.
    if (HasTearFlag(TearFlags, TearFlagGrowInFlight))
        damage *= 1.0f + std::min(away, 1800.0f) * 4.0f / 1800.0f;
    // Shrinks to half at 100 and stops at a tenth from 180 on. With both flags set the two factors
    // multiply.
    if (HasTearFlag(TearFlags, TearFlagDwindle))
        damage *= std::max(1.0f - std::min(away, 200.0f) / 200.0f, 0.1f);
    return damage;
}

uint32_t Entity_Knife::HitDamageFlags(const Entity* owner) const
{
    if (owner == nullptr)
        return 0;
    const bool flyForm = owner->HasPlayerForm(kFlyForm);
    if (!flyForm && !owner->HoldsCollectible(CollectibleFlyTears))
        return 0;
    // One chance in 30 for either source, unless a familiar spawned the knife. The fly limit is
    // not looked at here; it only governs the extra roll below, which needs the form.
    if (SpawnerType != EntFamiliar && Random() % 30 == 0)
        return kFlyDamageFlag;
    if (flyForm && owner->BlueFlyCount() < kMaxBlueFlies && Random() % 15 == 0)
        return kFlyDamageFlag;
    return 0;
}

bool Entity_Knife::HitEnemyShot(Entity& shot) const
{
    const Entity* owner = GetOwnerPlayer();
    if (shot.Type != EntProjectile || owner == nullptr || !owner->HoldsCollectible(CollectibleTearsHitShots))
        return true;
    // A knife that is not guided destroys the shot in about 24 of 100 touches: one in five, then
    // one in twenty of the rest. A guided one has only the second roll.
    const bool first = Random() % 5 == 0 && !HasTearFlag(TearFlags, TearFlagGuided);
    if (first || Random() % 20 == 0)
        shot.Die();
    return true;
}

bool Entity_Knife::HandleCollision(Entity* other, bool low)
{
    if (other == nullptr)
        return true;
    if (const int32_t answer = LuaCallbacks::PreKnifeCollision(this, other, low); answer != 0)
        return answer > 0;
    if (IsClub() && !m_flying)
        return true;
    const bool target = other->IsVulnerableEnemy() || IsKnifeTargetType(other->Type);
    // A target already in the list takes no second hit while its index stays there. Such repeats
    // end in HitEnemyShot, which does nothing to entities that are not projectiles.
    if (!target || std::find(HitIndices.begin(), HitIndices.end(), other->Index) != HitIndices.end())
        return HitEnemyShot(*other);
    // Must come before the index is recorded, or a contact on a skipped frame would use up the
    // target without hurting it.
    if (HasTearFlag(TearFlags, TearFlagGuided) && !IsFrame(5, Index))
        return true;
    // Clubs leave fireplaces, statues and barrels out of the list, so they can strike them again
    // at the next contact.
    if (!(IsClub() && IsKnifeTargetType(other->Type)))
        HitIndices.Append(other->Index);
    Entity* owner = GetOwnerPlayer();
    uint64_t flags = TearFlags;
    const float damage = GetOwnedHitDamage(owner, flags);
    other->TakeDamage(damage, HitDamageFlags(owner), EntityRef::FromEntity(this), kHitCountdown);
    // A fireplace takes the damage but none of the tear effects.
    if (other->Type == NpcFireplace)
        return true;
    Entity_Tear::ApplyTearFlagEffects(other, flags, this, damage);
    // The heavy club shows its hit effects on one hit in four, the other clubs on each hit that
    // gets this far.
    if (IsClub() && (Variant != kHeavyClub || Random() % 4 == 0))
        SpawnHitEffects(Position, other->Position, damage, 0, true, other->Size);
    return true;
}

// A knife out of sight is not drawn, and the mods hear of no drawing.
void Entity_Knife::Render(const Vector2& offset)
{
    Entity::Render(offset);
    if (!Visible)
        return;
    RenderDeadEyeOverlay();
    LuaCallbacks::PostKnifeRender(this, offset);
    if (!CurrentStepFacts().HasDebugFlag(kDebugEntityPositions))
        return;
    // A small cross where the knife stands, for the debug view of entity positions.
    const Vector2 centre = WorldToScreenPoint(Position, true) + offset;
    const ZIRK::Graphics::Color ink(kDebugCrossColour);
    ZIRK::Graphics::ShapeRenderer& shapes = ZIRK::Graphics::g_ShapeRenderer;
    shapes.RenderLine(centre - Vector2(kDebugCrossReach, 0.0f), centre + Vector2(kDebugCrossReach, 0.0f), ink, ink, 1.0f);
    shapes.RenderLine(centre - Vector2(0.0f, kDebugCrossReach), centre + Vector2(0.0f, kDebugCrossReach), ink, ink, 1.0f);
}

// Tip height and drawing depth must stay equal, so change the tip through here and not through the
// field.
void Entity_Knife::SetTipOffset(float y)
{
    TipOffsetY = y;
    // The render order takes the tip's height: the knife sorts where its tip stands.
    DepthOffset = y;
}
