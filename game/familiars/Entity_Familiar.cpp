/*
 * Sets familiars up, ends them and takes them out of the groups they belong to. What differs
 * between variants sits mostly in tables searched by variant number: Init resets the fields, reads
 * the tables, lets scripts in, then joins a group and applies the variant's own set-up. A familiar
 * starts as a follower, a delayed one, an orbiter or none of these, and Remove undoes whichever it
 * was. Kill plays the death once and then goes through Remove, so the player's books are settled
 * in one place.
 */
#include "familiars/Entity_Familiar.h"

#include <algorithm>
#include <iterator>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/FamiliarIds.h"
#include "entity/CollisionGroup.h"
#include "entity/RoomServices.h"
#include "familiars/FamiliarVariantTable.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

// The factor BounceOffWall returns for the bouncer; other variants get 1.
constexpr float kBouncerBoost = 1.4f;
// The grid path value the anchored blocker leaves on its cell when it goes.
constexpr int32_t kFreedBlockerPath = 900;
constexpr int kBounceSound = 28;
constexpr float kBouncerVolume = 0.025f;
constexpr float kMaxBounceVolume = 1.2f;
constexpr int32_t kAppearFrames = 5;
constexpr char kChargeBarPath[] = "gfx/chargebar.anm2";

// The variants that walk in the follower chain; variant 8 keeps a place of its own.
constexpr int32_t kFollowerVariants[] = {1,  2,  3,  4,  5,  6,  7,   9,   10,  11,  12,  20,  21,  22,  23,  25,
                                         26, 27, 28, 40, 41, 51, 52,  54,  55,  57,  59,  61,  74,  80,  81,  82,
                                         86, 89, 91, 92, 95, 97, 100, 103, 104, 105, 108, 109, 112, 114, 119, 124,
                                         125, 129, 130};
// Read after kFollowerVariants when a familiar joins its group, so a variant put in both lists
// would become a follower only.
constexpr int32_t kDelayedVariants[] = {98, 101, 106};
// Orbit layer of the variants that start on one.
struct LayerRow
{
    int32_t Layer;
    int32_t Variants[10];
};
// A variant belongs in one row only, since the search stops at the first row that has it. Variants
// in the follower or delayed lists never get as far as this table.
constexpr LayerRow kStartLayers[] = {
    {3, {30, 60}},
    {2, {31}},
    {0, {32, 33, 35, 44, 45, 50, 69, 70, 83, 126}},
    {1, {43, 65, 68, 116, 117, 121, 128}},
    {4, {84, 123}},
};
// Variants that start visible at once, and those that may be taken over by a full pool.
constexpr int32_t kNoAppearVariants[] = {17, 93, 96};
// Init leaves these without the DontOverwrite flag that the other catalogued variants get.
constexpr int32_t kOverwritableVariants[] = {43, 73};
// The wanderers that touch only enemies.
constexpr int32_t kEnemyTouchingVariants[] = {94, 113};
constexpr int32_t kFloatDownVariants[] = {20, 21, 22, 57, 82, 91, 114, 24, 64, 90, 102};

struct GridClassRow
{
    int32_t Variant;
    EntityGridCollisionClass Class;
};
// Exceptions to the class None that Init gives catalogued variants; a row here wins because it is
// applied afterwards.
constexpr GridClassRow kGridClasses[] = {
    {75, EntityGridCollisionClass::NoPits}, {87, EntityGridCollisionClass::Walls},
    {46, EntityGridCollisionClass::Ground}, {47, EntityGridCollisionClass::Ground},
    {48, EntityGridCollisionClass::Ground}, {56, EntityGridCollisionClass::Ground},
    {71, EntityGridCollisionClass::Ground}, {72, EntityGridCollisionClass::Ground},
    {73, EntityGridCollisionClass::Ground}, {94, EntityGridCollisionClass::Ground},
    {113, EntityGridCollisionClass::Ground},
};

// The length is deduced from the array, so a list can grow without a count to keep in step.
template <size_t N>
bool Contains(const int32_t (&list)[N], int32_t value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// Gives -1 for a variant that starts on no layer, the same value ResetFields uses for not
// orbiting.
int32_t StartLayer(int32_t variant)
{
    for (const LayerRow& row : kStartLayers)
        if (Contains(row.Variants, variant))
            return row.Layer;
    return -1;
}


// The set-up of single variants after the common steps of Init.
struct SetUpRow
{
    int32_t Variant;
    // A plain function pointer: the lambdas in the table capture nothing, which lets them convert
    // to it and the table stay constexpr.
    void (*Apply)(Entity_Familiar& familiar);
};
// These run after the familiar has joined its group, so a row may rely on OrbitLayer and may
// replace what joining set. Variants 35 and 126 do both: they start on layer 0 and stretch its
// usual distance by half.
constexpr SetUpRow kSetUps[] = {
    {23, [](Entity_Familiar& f) { f.GetSprite().Play("Float", false); }},
    {35, [](Entity_Familiar& f) { f.OrbitDistance = Entity_Familiar::GetOrbitDistance(f.OrbitLayer) * 1.5f; }},
    {126, [](Entity_Familiar& f) { f.OrbitDistance = Entity_Familiar::GetOrbitDistance(f.OrbitLayer) * 1.5f; }},
    {58, [](Entity_Familiar& f) { f.CollisionDamage = 10.0f; }},
    {67, [](Entity_Familiar& f) { f.SetInvincible(true); }},
    {85,
     [](Entity_Familiar& f) {
         f.MoveDirection = 3;
         f.TargetPosition = Vector2();
     }},
    {90, [](Entity_Familiar& f) { f.State = static_cast<int32_t>(f.GetDropRNG().RandomInt(4)); }},
    {118, [](Entity_Familiar& f) { f.PositionOffset.Y = -24.0f; }},
    {119, [](Entity_Familiar& f) { f.SubType = 0; }},
    {120,
     [](Entity_Familiar& f) {
         f.SetEntityCollisionClass(EntityCollisionClass::None);
         f.SetGridCollisionClass(EntityGridCollisionClass::None);
     }},
    {122,
     [](Entity_Familiar& f) {
         f.SubType = static_cast<int32_t>(f.GetDropRNG().RandomInt(5));
         // Without a grid the target stays where it was, and the look below is applied all the
         // same.
         if (const RoomGrid* grid = CurrentStepFacts().Grid)
             f.TargetPosition = grid->GetRandomPosition(f.Size);
         f.ApplyLocustLook();
     }},
    {125,
     [](Entity_Familiar& f) {
         f.LastDirection = -1;
         f.FireCooldown = 30;
     }},
    {FamiliarAnchoredBlocker,
     [](Entity_Familiar& f) {
         f.AddEntityFlags(EntityFlag::DontOverwrite | EntityFlag::NoCollisionPush);
         f.SetGridCollisionClass(EntityGridCollisionClass::Ground);
         // The appearing animation is for a blocker placed while the room is already running; one
         // set up in the room's first frames stands there idle at once.
         f.GetSprite().Play(ActiveRoom().RoomFrameCount() > 1 ? "Appear" : "Idle", false);
     }},
    {FamiliarShotBlocker,
     [](Entity_Familiar& f) {
         f.TakePlayersTargetPlace();
         f.SetEntityCollisionClass(EntityCollisionClass::All);
     }},
    {75, [](Entity_Familiar& f) { f.SetEntityCollisionClass(EntityCollisionClass::All); }},
};

} // namespace

// The checked way down from Entity: null and other types give null. The cast relies on every
// entity of type EntFamiliar being built as an Entity_Familiar.
Entity_Familiar* Entity_Familiar::FromEntity(Entity* entity)
{
    return entity != nullptr && entity->Type == EntFamiliar ? static_cast<Entity_Familiar*>(entity) : nullptr;
}

// The order matters. The base must know type and variant before the sprite's config is looked up,
// and the fields are reset before the tables fill them, or the reset would wipe the group flags.
void Entity_Familiar::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    Entity::Init(type, variant, subtype, seed);
    LoadSprite();
    // Every familiar starts out belonging to the first player; a spawner that wants another owner
    // has to change it after Init.
    m_player = EntityHandle(Run::Player(0));
    ResetFields();
    // These two only note which group to join. JoinInitialGroup lowers the flag again and enters
    // the group through its own method.
    IsFollower = Contains(kFollowerVariants, variant);
    IsDelayed = Contains(kDelayedVariants, variant);
    const bool catalogued = FamiliarVariantTable::IsCatalogued(variant);
    if (catalogued && !Contains(kNoAppearVariants, variant))
        AddEntityFlags(EntityFlag::Appearing);
    // The bar does not depend on the variant, so an object used again keeps the one it has loaded.
    if (!ChargeBarSprite.Loaded)
        ChargeBarSprite.Load(kChargeBarPath, true);
    if (catalogued)
        m_gridCollisionClass = EntityGridCollisionClass::None;
    // Runs for uncatalogued variants too, which otherwise keep the class the base set-up left.
    for (const GridClassRow& row : kGridClasses)
        if (row.Variant == variant)
            m_gridCollisionClass = row.Class;
    if (Contains(kEnemyTouchingVariants, variant))
        m_entityCollisionClass = EntityCollisionClass::Enemies;
    // Scripts see the flags and collision classes chosen so far, but no group yet. What they write
    // to a field that joining or the set-up table also writes, such as OrbitLayer, is overwritten
    // below.
    LuaCallbacks::PostFamiliarInit(this);
    JoinInitialGroup();
    ApplyVariantSetUp();
    if (catalogued && !Contains(kOverwritableVariants, variant))
        AddEntityFlags(EntityFlag::DontOverwrite);
}

void Entity_Familiar::LoadSprite()
{
    const EntityConfig::Entity* config = GetConfig();
    if (config == nullptr || config->Anm2Path.empty())
        return;
    // Loads only when nothing is loaded or the path differs; a failed load returns before the
    // transform is reset or an animation starts.
    if ((!m_sprite.Loaded || m_sprite.Filename != config->Anm2Path) && !m_sprite.Load(config->Anm2Path, true))
        return;
    // A sprite kept from an earlier use still carries its flip, rotation and scale, so they go
    // back to plain values.
    m_sprite.FlipX = false;
    m_sprite.Rotation = 0.0f;
    m_sprite.Scale = Vector2(1.0f, 1.0f);
    if (!m_sprite.DefaultAnimation.empty())
        m_sprite.Play(m_sprite.DefaultAnimation, true);
}

// Brings an object that may have been used before back to a blank state. -1 stands for no layer,
// no direction and no trail place, since 0 is a valid value for a layer and a direction.
void Entity_Familiar::ResetFields()
{
    FireCooldown = SecondTimer = HeadFrameDelay = 0;
    OrbitAngleOffset = OrbitSpeed = 0.0f;
    OrbitDistance = Vector2();
    OrbitLayer = -1;
    FormChanging = false;
    IsFollower = IsDelayed = false;
    MoveDirection = ShootingDirection = LastDirection = -1;
    Timer = State = 0;
    AppearCountdown = kAppearFrames;
    Coins = Hearts = Keys = RoomClearCount = 0;
    StaticOffset = Vector2();
    PathFinder.Reset();
    SetTracked(m_linkedEntity, nullptr);
    SetTracked(m_linkedWeapon, nullptr);
    DelayedTrailIndex = -1;
    HitSet.Clear();
}

// The first group that fits wins: follower, then delayed, then orbit layer. A familiar that fits
// none keeps OrbitLayer -1 and moves by its variant's own rules.
void Entity_Familiar::JoinInitialGroup()
{
    if (IsFollower)
    {
        // Lowered first, so that AddToFollowers starts from a familiar that is not in the chain
        // yet.
        IsFollower = false;
        AddToFollowers();
        return;
    }
    if (IsDelayed)
    {
        IsDelayed = false;
        AddToDelayed();
        return;
    }
    OrbitLayer = StartLayer(Variant);
    // The layer number is kept even if the familiar no longer exists, but it then takes no place
    // among the orbiters. Scripts have run by now and may have removed it.
    if (OrbitLayer >= 0 && Exists())
    {
        // Remove makes the matching call with false for the same layer, so OrbitLayer has to stay
        // true to the layer joined.
        RecalculateOrbitOffset(OrbitLayer, true);
        OrbitDistance = GetOrbitDistance(OrbitLayer);
    }
}

// The table comes second, so a row that plays its own animation has the last word over FloatDown.
void Entity_Familiar::ApplyVariantSetUp()
{
    if (Contains(kFloatDownVariants, Variant))
        m_sprite.Play("FloatDown", false);
    for (const SetUpRow& row : kSetUps)
        if (row.Variant == Variant)
            row.Apply(*this);
}

// False when the player is gone, so callers need no check of their own.
bool Entity_Familiar::PlayerHolds(int32_t collectible) const
{
    const Entity* player = GetPlayer();
    return player != nullptr && player->HoldsCollectible(collectible);
}

bool Entity_Familiar::PlayerHoldsTrinket(int32_t trinket) const
{
    const Entity* player = GetPlayer();
    return player != nullptr && player->HoldsTrinket(trinket);
}

void Entity_Familiar::Remove()
{
    // A familiar that dies in its step is removed again at the step's end: it settles its
    // player's books once. One that its list lets go of goes with the run, its player maybe
    // before it, and settles nothing.
    const bool present = Exists() && IsInList();
    // Presence was read above because this call may end it; asked afterwards, a first removal
    // could look like a repeated one.
    Entity::Remove();
    RecalculateOrbitOffset(OrbitLayer, false);
    RemoveFromFollowers();
    RemoveFromDelayed();
    // Looked up by variant, null for those with nothing to settle. It runs last, when the familiar
    // has already left its orbit layer, the chain and the delayed list.
    const FamiliarVariantTable::Leaving leaving = FamiliarVariantTable::FindLeaving(Variant);
    if (leaving != nullptr && present)
        leaving(*this);
}

// Uncatalogued variants die as any entity does. The others play their death effects only if not
// dead yet, but are removed either way, so a second Kill makes no second burst.
void Entity_Familiar::Kill()
{
    if (!FamiliarVariantTable::IsCatalogued(Variant))
    {
        Entity::Kill();
        return;
    }
    if (!IsDead())
    {
        if (Variant == FamiliarLaggingOrbital)
        {
            ActiveRoom().SpawnParticles(Position, 35, 8, 2.0f + 3.0f * RandomFloat());
            Run::PlaySound(181, 0.5f, 2, false, 1.0f + 0.2f * RandomFloat());
        }
        else
        {
            // Spawn can come back empty; the burst is then skipped while the familiar's own
            // explosion still happens.
            if (Entity* burst = ActiveRoom().Spawn(EntEffect, EffectBloodBurst, Position, Vector2(), nullptr, 1,
                                                   Random()))
            {
                burst->PositionOffset = Vector2(0.0f, -10.0f);
                burst->Update();
            }
            BloodExplode();
        }
        // Death is marked before scripts hear of it, so they meet a dead familiar that Kill has
        // not yet taken out of its groups.
        Die();
        LuaCallbacks::PostEntityKill(this);
    }
    Remove();
}

void Entity_Familiar::ClearReferences()
{
    // The anchored blocker gives its cell back to the walkers' paths.
    const int32_t cell = PathFinder.GetGridIndex();
    // The range check keeps a blocker that never took a cell from writing outside the path grid.
    if (Variant == FamiliarAnchoredBlocker && cell >= 0 && cell < NPCAI_Pathfinder::kMaxCells)
        ActiveRoom().SetGridPathAt(cell, kFreedBlockerPath);
    // Links are let go before the base clears its own references, the same two that ResetFields
    // empties for a new life.
    SetTracked(m_linkedEntity, nullptr);
    SetTracked(m_linkedWeapon, nullptr);
    Entity::ClearReferences();
    HitSet.Clear();
}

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

// Returns the factor for the bounce, 1 leaving it unchanged. Only the bouncer makes a sound and
// gains from the wall.
float Entity_Familiar::BounceOffWall(float dot)
{
    if (Variant != FamiliarBouncer)
        return 1.0f;
    // The dot is negative when moving into the wall, hence the sign change. A dot of -10 gives
    // volume 0.25, and from -48 on the cap of 1.2 holds.
    Run::PlaySound(kBounceSound, std::min(-kBouncerVolume * dot, kMaxBounceVolume), 2, false, 1.0f);
    return kBouncerBoost;
}
