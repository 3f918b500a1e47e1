/*
 * Sets beams up and starts them. Init loads the sprite and resets the beam's state, ShootAngle
 * spawns one through the room and then writes its timeout, angle and link to the source, and the
 * setters turn it or change its flags later. PlayFireSound picks the firing sound from the variant
 * and the parent, so the parent has to be set before it is called.
 */
#include "weapons/Entity_Laser.h"

#include <cmath>

#include "Graphics/ImageBase.h"
#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

// Parent kinds whose beams sound soft.
constexpr int32_t kSoftBeamParentTypes[] = {43, 49};

// Returns -1 for silence, which a player of any subtype but 0 gets. The volume is written only for
// a player parent, so the caller must set it beforehand.
int32_t ThickBeamSound(const Entity* parent, float& volume)
{
    if (parent == nullptr)
        return SoundBeamFire;
    if (parent->Type == EntPlayer)
    {
        volume = 0.5f;
        return parent->SubType == 0 ? SoundBeamFireSoft : -1;
    }
    for (int32_t type : kSoftBeamParentTypes)
        if (parent->Type == type)
            return SoundBeamFireSoft;
    if (parent->Type == NpcTurningEye)
        return SoundLightBeamFire;
    if (parent->Type == NpcTransformingBoss)
        return SoundWideBeamFire;
    return SoundBeamFire;
}

// Beams repeat their sheets along their length, which a sheet sharing a packed texture cannot:
// it would read its neighbours' texels there.
void RepeatSheets(ANM2& sprite)
{
    constexpr int kWrapRepeat = 0;
    for (uint32_t i = 0; i < sprite.GetLayerCount(); ++i)
    {
        AnmLayerState* layer = sprite.GetLayer(static_cast<int32_t>(i));
        if (layer != nullptr && layer->Image && layer->Image->GetWrapT() != kWrapRepeat)
            layer->Image->SetWrap(kWrapRepeat, kWrapRepeat);
    }
}

} // namespace

void Entity_Laser::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    Entity::Init(type, variant, subtype, seed);
    if (m_config != nullptr && !m_config->Anm2Path.empty())
    {
        m_sprite.Load(m_config->Anm2Path, true);
        m_sprite.Play(m_sprite.GetDefaultAnimation(), false);
        RepeatSheets(m_sprite);
    }
    // From here on the fields go back to fixed starting values, so nothing they held before this
    // call carries over into the new beam.
    ParentOffset = Vector2();
    StartAngleDegrees = 0.0f;
    AngleDegrees = 0.0f;
    LastAngleDegrees = 0.0f;
    TearFlags = 0;
    Timeout = 0;
    FirstUpdate = true;
    SampleLaser = false;
    Shrink = false;
    LaserLength = 0.0f;
    CurveStrength = 0.0f;
    m_path.Clear();
    // The path keeps its own copy of the tear flags, which must match the beam's; SetTearFlags
    // writes both for the same reason.
    m_path.TearFlags = 0;
    Radius = 80.0f;
    IsActiveRotating = false;
    RotationDelay = 0;
    RotationDegrees = 0.0f;
    RotationSpd = 0.0f;
    m_maxDistance = 0.0f;
    m_homingType = LASER_HOMING_NONE;
    EndPoint = Vector2();
    DisableFollowParent = false;
    OneHit = false;
    GridHit = false;
    SoundMuted = false;
    DepthOffset = 0.0f;
    m_gridCollisionClass = EntityGridCollisionClass::Walls;
    // Comes last so that scripts see the finished defaults, and what they change is not
    // overwritten by the resets above.
    LuaCallbacks::PostLaserInit(this);
}

Entity_Laser* Entity_Laser::ShootAngle(int32_t variant, const Vector2& position, float angle, int32_t timeout,
                                       const Vector2& offset, Entity* source)
{
    auto* laser =
        Entity_Laser::From(ActiveRoom().Spawn(EntLaser, variant, position, Vector2(), source, 0, Random()));
    if (laser == nullptr)
        return nullptr;
    laser->Timeout = timeout;
    laser->AngleDegrees = angle;
    laser->StartAngleDegrees = angle;
    laser->PositionOffset = offset;
    if (source != nullptr)
    {
        laser->SetSpawnerEntity(source);
        laser->SetParent(source);
        // Records where the beam sits relative to its source: a beam at (110, 100) from a source
        // at (100, 100) stores (10, 0). Without a source the offset is not touched.
        laser->ParentOffset = laser->Position - source->Position;
    }
    return laser;
}

// Saves the old angle before overwriting it, so LastAngleDegrees holds the one before this call.
// The sprite is turned 90 degrees less than the beam: a beam at 90 has an unrotated sprite.
void Entity_Laser::SetAngle(float degrees)
{
    LastAngleDegrees = AngleDegrees;
    StartAngleDegrees = degrees;
    AngleDegrees = degrees;
    m_sprite.SetRotation(degrees - 90.0f);
}

// With adjustTimeout the beam lives just long enough to wait and turn: 90 degrees at speed 5 after
// a delay of 10 gives 18 + 1 + 10 = 29 frames. Speed must then not be zero, and needs the sign of
// degrees, or the sum can fall to 0 or less, which means no limit.
void Entity_Laser::SetActiveRotation(int32_t delay, float degrees, float speed, bool adjustTimeout)
{
    IsActiveRotating = true;
    RotationDelay = delay;
    RotationDegrees = degrees;
    RotationSpd = speed;
    if (adjustTimeout)
        Timeout = static_cast<int32_t>(degrees / speed) + 1 + delay;
}

void Entity_Laser::SetTearFlags(uint64_t flags)
{
    TearFlags = flags;
    m_path.TearFlags = flags;
}

// Touches neither entity; HitEntities finds the victims from the beam's shape instead.
bool Entity_Laser::HandleCollision(Entity*, bool)
{
    return true;
}

void Entity_Laser::PlayFireSound() const
{
    const Entity* parent = GetParent();
    // A beam whose parent is itself a beam stays silent, so beams made by beams add no sound of
    // their own.
    if (SoundMuted || !Visible || (parent != nullptr && parent->Type == EntLaser))
        return;
    float volume = 1.0f;
    int32_t frameDelay = 2;
    // Stays -1, and so silent, for variants the switch does not list.
    int32_t sound = -1;
    switch (Variant)
    {
    case LaserBeam:
    case LaserAuraBeam:
    case LaserPaleBeam:
        sound = ThickBeamSound(parent, volume);
        break;
    case LaserLight:
        sound = SoundLightBeamFire;
        // A player's light beam is quieter, and silent for subtypes other than 0. The turret's is
        // quieter still and passes a longer frame delay, 30 instead of 2.
        if (parent != nullptr && parent->Type == EntPlayer)
        {
            volume = 0.6f;
            sound = parent->SubType == 0 ? sound : -1;
        }
        else if (parent != nullptr && parent->Type == NpcSweepingTurret)
        {
            volume = 0.4f;
            frameDelay = 30;
        }
        break;
    case LaserBurstBeam:
        sound = SoundBeamFire;
        break;
    case LaserThinPath:
        sound = SoundLightBeamFire;
        break;
    case LaserWideBeam:
        sound = SoundWideBeamFire;
        break;
    default:
        break;
    }
    if (sound >= 0)
        Run::PlaySound(sound, volume, frameDelay, false, 1.0f);
}
