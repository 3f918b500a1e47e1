/*
 * Prepares an NPC slot for a new life and gives the answers that depend on its kind, such as wall
 * bounce, damage flash and death burst. Init clears what the slot's last life left behind, runs
 * the base set-up, then enters the appear state and tells the room and the mods. The kind-specific
 * answers come from comparing Type or from NpcTraits lookups. ClearReferences drops the tracked
 * entity, the damage history and the status sprite.
 */
#include "entity/Entity_NPC.h"

#include <algorithm>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "entity/CollisionGroup.h"
#include "entity/NpcTraits.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"

namespace {

// Whether the loaded content knows the collectible.
bool CollectibleExists(int32_t id)
{
    // Without a loaded item configuration, no collectible counts as known.
    const ItemConfig* items = Run::ItemConfiguration();
    return items != nullptr && items->GetCollectible(id) != nullptr;
}

constexpr float kBouncerBoost = 1.4f;
constexpr float kBouncyBoost = 1.2f;
constexpr int kBounceSound = 28;
constexpr float kBouncerVolume = 0.05f;
constexpr float kMaxBounceVolume = 1.2f;
constexpr const char* kHealthBarPath = "gfx/Collectible403_Healthbar.anm2";

// A null entity is an ordinary case and returns quietly; only an entity of another class logs the
// message.
Entity_NPC* AsNPC(Entity* entity, const char* message)
{
    if (entity == nullptr)
        return nullptr;
    Entity_NPC* npc = Entity_NPC::From(entity);
    if (npc == nullptr)
        Log(LOG_ASSERT, "%s", message);
    return npc;
}

} // namespace

Entity_NPC::ProjectileParams::ProjectileParams()
    : CircleAngle(RandomFloat() * 3.1415927f)
{
}

Entity_NPC::Entity_NPC()
    : Pathfinder(this)
{
}

void Entity_NPC::SaturateStateField()
{
    constexpr uint64_t kRageFramesMask = 0xffull << 7;
    // Setting the bits with OR is enough because the field's full value, 255, is all ones; any
    // smaller value would need the old bits cleared first.
    MirageStateBits = (MirageStateBits & 0xffffffffull) | kRageFramesMask;
}

void Entity_NPC::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    m_encounterRecorded = false;
    m_isChampion = false;
    m_championColor = -1;
    m_fadeTimer = 0;
    m_fadeState = 0;
    m_fadeAlpha = 1.0f;
    m_speedMultiplier = 1.0f;
    m_bossColorIdx = -1;
    m_noPathToPlayer = false;
    m_scale = 1.0f;
    m_coins = 0;
    DamageLimitSeconds = 0.0f;
    m_damageHistoryFrames = kDamageHistoryCapacity;
    m_damageHistoryStart = 0;
    // The old samples stay in the array; a zero start and count is what marks the history as
    // empty.
    m_damageHistoryCount = 0;
    m_imitatedType = 0;
    DiesOnPlayerTouch = false;
    m_imitatedVariant = 0;
    m_overlayWarned = false;
    // Kept across the slot's lives: loading allocates, and the file never changes.
    if (CollectibleExists(CollectibleShowsHealth) && !m_healthBarSprite.Loaded &&
        m_healthBarSprite.Load(kHealthBarPath, true))
        m_healthBarSprite.Play("Idle", false);

    Entity::Init(type, variant, subtype, seed);
    AddEntityFlags(EntityFlag::Appearing);

    State = kStateAppear;
    // The set-up state is queued behind the appear state entered above.
    m_nextState = kStateInit;
    StateFrame = 0;
    m_appearFrame = 0;
    m_decoyFrames = 0;
    GroupIdx = -1;
    TargetPosition = ZIRK::Math::Vector2();
    m_statusTargetPosition = ZIRK::Math::Vector2();
    V1 = ZIRK::Math::Vector2();
    V2 = ZIRK::Math::Vector2();
    I1 = 0;
    I2 = 0;
    AuxCounter = 0;
    SpeedUp = 0.0f;
    MoveSpeed = 1.0f;
    FormType = 0;
    FormVariant = 0;
    FormTimer = 0;
    FormAttacksLeft = 0;
    MiragePhase = 0;
    PositionTrail.Clear();
    VelocityTrail.Clear();
    // Detached properly: a bare reset would leave the old entity's back reference to this slot.
    SetEntityRef(nullptr);
    ProjectileCooldown = 0;
    ProjectileDelay = -1;
    m_championTimer = 0;
    m_regenFrame = 0;
    m_camouflageColor = ColorMod(0, 0, 0, 0, 0, 0, 0);
    Pathfinder.Reset();
    if (m_isBoss)
        ActiveRoom().AddRoomBoss();
    // Comes last so that the mods see a finished NPC and nothing in Init overwrites what they
    // change.
    LuaCallbacks::PostNPCInit(this);
}

void Entity_NPC::ClearReferences()
{
    SetEntityRef(nullptr);
    Entity::ClearReferences();
    m_damageHistoryStart = 0;
    m_damageHistoryCount = 0;
    m_statusEffectSprite.Reset();
}

bool Entity_NPC::CanShutDoors() const
{
    // Checked on reading as well as in SetCanShutDoors, since a permanent charm can make the NPC
    // friendly after the value was stored.
    return m_canShutDoors && !HasEntityFlags(EntityFlag::Friendly);
}

uint32_t Entity_NPC::GetCollisionGroups() const
{
    return Entity::GetCollisionGroups() | (Type == NpcSplit ? CollisionGroup::SplitNPCs : 0u);
}

// The result multiplies the bounce in CollideWithGrid, which calls this only with a negative dot,
// the speed into the wall. At a dot of -10 the plain bounce is 1.8 * -10 - 0.1 = -18.1, and the
// bouncer's 1.4 makes it -25.34.
float Entity_NPC::BounceOffWall(float dot)
{
    if (Type == NpcBouncer)
    {
        // The minus sign turns the negative dot into a positive volume: -10 gives 0.5, and the cap
        // of 1.2 is reached at -24.
        Run::PlaySound(kBounceSound, std::min(-kBouncerVolume * dot, kMaxBounceVolume), 2, false, 1.0f);
        return kBouncerBoost;
    }
    return Type == NpcBouncyA || Type == NpcBouncyB ? kBouncyBoost : 1.0f;
}

bool Entity_NPC::IgnoresStatusTickFrom(const EntityRef& source) const
{
    return Type == NpcTickImmune && source.Type != EntPlayer;
}

ColorMod Entity_NPC::GetDamageFlashColor() const
{
    if (Type == NpcDarkBoss)
        return ColorMod(0.5f, 0.5f, 0.33f, 1.0f, 100.0f / 255.0f, 0.0f, 0.0f);
    return Entity::GetDamageFlashColor();
}

bool Entity_NPC::BurstsHeavily() const
{
    return NpcTraits::Has(Type, Variant, NpcTrait::HeavyDeath);
}

bool Entity_NPC::BurstsAsLargeBoss() const
{
    // The trait marks the exceptions, so a kind without it bursts as a large boss.
    return !NpcTraits::Has(Type, Variant, NpcTrait::PlainLargeDeath);
}

// Only the variant changes, and a statue that is already gold still returns true.
bool Entity_NPC::TakeGoldTouch()
{
    if (Type != NpcGoldenStatue)
        return false;
    Variant = GoldenStatueGold;
    return true;
}

Entity_NPC* Entity_NPC::GetParentNPC() const
{
    return AsNPC(GetParent(), "m_parent invalid downcast\n");
}

Entity_NPC* Entity_NPC::GetChildNPC() const
{
    return AsNPC(GetChild(), "m_child invalid downcast\n");
}

void Entity_NPC::SetCanShutDoors(bool value)
{
    // A friendly NPC stores false, so losing the friendly flag later doesn't bring the request
    // back; it must be set again.
    m_canShutDoors = value && !HasEntityFlags(EntityFlag::Friendly);
}

void Entity_NPC::SetScale(float scale)
{
    m_scale = scale;
    // Replaces the sprite's whole scale, so a separate stretch on either axis is lost.
    m_sprite.Scale = ZIRK::Math::Vector2(1.0f, 1.0f) * scale;
}
