/*
 * Supplies the weapon code with its spawners, the guide beam, the voice pitch and the sound
 * helpers. The spawners create an entity in the active room, stop if none came back, and then
 * dress it from the player's stats. The guide beam lives across calls in the TractorBeam handle,
 * and one delayed sound at a time waits in the PendingSound fields. The two free functions at the
 * end let weapon code ask for shot data and laser colour without knowing whether the owner is a
 * player.
 */
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "audio/SFXManager.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "player/Entity_Player_EffectCalls.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"
#include "weapons/WeaponPlayerCalls.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kVoidRingSound = 426;
constexpr float kVoidRingBlackHeartChance = 0.05f;
constexpr float kBlastRingRadius = 80.0f;
constexpr int32_t kLowVoiceForm = 11;
constexpr int32_t kFormThreshold = 3;
constexpr float kGuideBeamBehind = -10.0f;
constexpr float kGuideBeamInFront = 3000.0f;
constexpr int32_t kHeadUp = 1;

// The sounds a room may need from the player's weapons and items, preloaded on entry in
// this order: a row applies for its weapon kind, or for either of its items (-1 always).
struct PreloadRow
{
    // When this is not 0 it decides alone and Items is ignored. 0 sends the row to its items, so a
    // row cannot name weapon kind 0.
    int32_t Weapon;
    int32_t Items[2];
    // 0 marks an unused place and is skipped by PreloadSounds.
    int32_t Sounds[3];
};

constexpr PreloadRow kPreloadRows[] = {
    {WeaponTypeTears, {0, 0}, {258, 150, 0}}, {WeaponTypeTechLaser, {0, 0}, {133, 0, 0}},
    {WeaponTypeBloodBeam, {0, 0}, {7, 0, 0}}, {0, {155, 0}, {237, 0, 0}},
    {0, {-1, 0}, {55, 0, 0}},                 {0, {49, 0}, {5, 0, 0}},
};
// Kept apart from the first table because the active item's sounds are loaded between the two.
constexpr PreloadRow kPreloadLateRows[] = {
    {0, {36, 0}, {37, 0, 0}}, {0, {45, 62}, {157, 0, 0}}, {0, {83, 0}, {119, 0, 0}}};
constexpr int32_t kActiveSounds[] = {171, 218};
constexpr int32_t kBatterySound = 170;
constexpr int32_t kPillSounds[] = {132, 268, 267};

void PreloadSounds(SFXManager& sounds, const int32_t (&ids)[3])
{
    for (int32_t id : ids)
        if (id != 0)
            sounds.Preload(id);
}

// The ring laser that follows a blast of the ring item.
void SpawnBlastRing(Entity_Player& player, Entity& blast, const Vector2& positionOffset, float damage)
{
    // The ring starts at the blast's position, and the blast becomes its parent below, while the
    // player stays its spawner.
    auto* ring = Entity_Laser::From(ActiveRoom().Spawn(EntLaser, LaserLight, blast.Position, Vector2(), &player,
                                                                LaserSubTypeFollowingRing, Random()));
    if (ring == nullptr)
        return;
    ring->SetColor(player.Stats.LaserColor, -1, 255, false, true);
    ring->PositionOffset = positionOffset;
    ring->SetParent(&blast);
    ring->DepthOffset = 3000.0f;
    ring->SetTearFlags(player.Stats.TearFlags);
    // The caller passes the damage it gave the blast, so ring and blast hit equally hard.
    ring->SetCollisionDamage(damage);
    ring->Radius = kBlastRingRadius;
    ring->SetSpawnerEntity(&player);
}

} // namespace

// Makes a knife at the player with the player's colour, tear flags and damage, hanging on the
// given parent. That parent is the player for the main knife and another knife for the copies of a
// volley. Returns null if the spawn fails, so callers must check. The knife is not tracked here; a
// caller that wants to keep it has to store it.
Entity_Knife* Entity_Player::SpawnKnife(Entity* parent, int32_t variant, bool extraFlag, float rotationOffset)
{
    auto* knife = Entity_Knife::From(
        ActiveRoom().Spawn(EntKnife, variant, Position, Vector2(), this, 0, Random()));
    if (knife == nullptr)
        return nullptr;
    knife->SetParent(parent);
    knife->PositionOffset = Vector2(0.0f, -10.0f);
    if (Stats.CanFly)
    {
        // The flying offset is divided by 0.65 before the usual 10 units up are added: a Y of -6.5
        // becomes -10 - 10 = -20.
        const Vector2 o = GetFlyingOffset();
        knife->PositionOffset = Vector2(o.X / 0.65f, o.Y / 0.65f - 10.0f);
    }
    knife->SetColor(Stats.TearColor, -1, 255, false, true);
    knife->TearFlags = Stats.TearFlags;
    knife->SetCollisionDamage(Stats.Damage);
    // Brings the offset into -180 to 180, so 270 becomes -90 and 540 becomes 180. The fmod has to
    // come first, since the single step of 360 after it only corrects values within one turn.
    float r = rotationOffset;
    if (std::fabs(r) > 360.0f)
        r = std::fmod(r, 360.0f);
    if (r > 180.0f)
        r -= 360.0f;
    else if (r < -180.0f)
        r += 360.0f;
    knife->RotationOffset = r;
    // Only the main swinging knife asks for this flag in FireSwingingKnife; the volley copies in
    // SwingKnife pass false.
    if (extraFlag)
        knife->AddEntityFlags(0x200000ull);
    return knife;
}

Entity* Entity_Player::SpawnLaserBlast(const Vector2& position, const Vector2& velocity, const Vector2& positionOffset)
{
    // The damage is that of the blood beam weapon at normal scale, whichever weapon the player
    // holds.
    const TearParams p = GetTearHitParams(WeaponTypeBloodBeam, 1.0f, 1);
    Entity* blast = ActiveRoom().Spawn(EntEffect, EffectTearOrb, position, velocity, this, 0, Random());
    if (blast == nullptr)
        return nullptr;
    blast->SetParent(this);
    blast->SetColor(Stats.LaserColor, -1, 255, false, true);
    blast->SetCollisionDamage(p.TearDamage);
    blast->PositionOffset = positionOffset;
    blast->SetTimeout(36);
    blast->DepthOffset = 3000.0f;
    PlayerEffectCalls::CarryOrbTearFlags(*blast, Stats.TearFlags);
    // The ring needs the finished blast, because it takes its position and becomes its child.
    if (Inventory.HasCollectible(CollectibleLaserB))
        SpawnBlastRing(*this, *blast, positionOffset, p.TearDamage);
    return blast;
}

bool Entity_Player::HoldsGuideBeam() const
{
    // The beam is for the main player variant only, and needs one of these four weapon kinds
    // besides the item.
    return Variant == PlayerMain && Inventory.HasCollectible(CollectibleGuideBeam) &&
           (HasWeaponType(WeaponTypeTears) || HasWeaponType(WeaponTypeKnife) || HasWeaponType(WeaponTypeBombs) ||
            HasWeaponType(WeaponTypeChargedBurst));
}

// The beam from the head that the tears ride, pointing away from the face.
void Entity_Player::UpdateGuideBeam()
{
    // The handle is the only memory of the beam between calls. A beam that has gone reads as null
    // here, and a new one is spawned below.
    Entity* held = TractorBeam.Get();
    if (!HoldsGuideBeam())
    {
        if (held != nullptr)
            held->Remove();
        // Cleared even when nothing was held, so that the handle never points at a removed beam.
        Entity::SetTracked(TractorBeam, nullptr);
        return;
    }
    auto* beam = Entity_Laser::From(held);
    const bool fresh = beam == nullptr;
    if (fresh)
    {
        beam = Entity_Laser::From(ActiveRoom().Spawn(EntLaser, LaserGuide, Position, Vector2(), this, 0, Random()));
        if (beam == nullptr)
            return;
        beam->SetParent(this);
        Entity::SetTracked(TractorBeam, beam);
    }
    // The beam's spot on the head is looked up whatever the direction.
    beam->PositionOffset = GetLaserOffset(MuzzleSpotGuide, Vector2());
    // A new beam gets one update at once, after its offset is set, so that the update already
    // works from the right spot on the head.
    if (fresh)
        beam->Update();
    // Directions count in quarter turns, and the half turn on top turns the beam: 1 (up) gives 270
    // degrees, 3 gives 450, which is 90.
    beam->SetAngle(static_cast<float>(HeadDirection) * 90.0f + 180.0f);
    // Looking up, the head hides the start of the beam, so it sorts behind the player; otherwise
    // it sorts far in front.
    beam->DepthOffset = HeadDirection == kHeadUp ? kGuideBeamBehind : kGuideBeamInFront;
    // The beam is only hidden during an extra animation or while an item is held up. It stays
    // alive and tracked, so it comes back without a new spawn.
    beam->Visible = IsExtraAnimationFinished() && !IsHeldItemVisible();
}

Entity_Laser* Entity_Player::SpawnVoidRing(int32_t timeout)
{
    Run::PlaySound(kVoidRingSound, 1.0f, 2, false, 1.0f);
    auto* laser = Entity_Laser::From(
        ActiveRoom().Spawn(EntLaser, LaserBeam, Position, Vector2(), this, LaserSubTypeFollowingRing, Random()));
    if (laser == nullptr)
        return nullptr;
    laser->PositionOffset = Vector2(0.0f, -20.0f);
    laser->SetParent(this);
    laser->DepthOffset = 3000.0f;
    // The throb flag is added for this ring only; the player's own flags stay as they are.
    laser->SetTearFlags(Stats.TearFlags | TearFlagBit(TearFlagSizeThrob));
    laser->SetCollisionDamage(Stats.Damage);
    laser->SetTimeout(timeout);
    laser->SetSpawnerEntity(this);
    laser->BlackHpDropChance = kVoidRingBlackHeartChance;
    return laser;
}

// Drops one to three pools of creep along the direction and fires one pale, slowing-independent
// extra tear with double damage.
void Entity_Player::DoZitEffect(const Vector2& direction)
{
    const int32_t pools = static_cast<int32_t>(Random() % 3) + 1;
    const float length = direction.Length();
    for (int32_t i = 0; i < pools; ++i)
    {
        const uint32_t seed = Random();
        // The factor is about 1 / 2^32 and turns the random number into 0 to 1. Each pool then
        // lies 10 to 85 units away along the direction: r = 0.5 gives 47.5. Dividing by the length
        // makes the distance independent of how long the vector is, and the zero test avoids a
        // division by zero.
        const float r = static_cast<float>(Random()) * 2.3283064e-10f;
        const Vector2 offset = length > 0.0f ? direction * ((r * 75.0f + 10.0f) / length) : direction;
        ActiveRoom().Spawn(EntEffect, EffectPlayerCreep, Position + offset, Vector2(), nullptr, 0, seed);
    }
    const Vector2 velocity = (direction * 10.0f + GetTearMovementInheritance(direction)) * Stats.ShotSpeed;
    auto* tear =
        Entity_Tear::From(ActiveRoom().Spawn(EntTear, TearRegular, Position, velocity, this, 0, Random()));
    if (tear == nullptr)
        return;
    ColorMod color;
    color.SetTint(0.3f, 0.3f, 0.3f, 1.0f);
    color.SetOffset(0.7f, 0.7f, 0.7f);
    tear->SetColor(color, -1, 255, false, true);
    // Current and base value are set together, as with the scale below, so that the two agree from
    // the start.
    tear->CollisionDamage = tear->BaseDamage = 2.0f * Stats.Damage;
    tear->SetTearFlags(0x8);
    tear->Scale = tear->BaseScale = 0.5f;
    tear->ResetSpriteScale();
    tear->Update();
}

float Entity_Player::GetVoicePitch() const
{
    // The table may be shorter than the effect's number; an effect beyond its end counts as never
    // used.
    auto uses = [this](int32_t effect) {
        const auto& table = Inventory.PillEffectUses;
        return effect < static_cast<int32_t>(table.size()) ? table[effect] : 0;
    };
    float pitch = Variant == PlayerCoopBaby ? 1.5f : 1.0f;
    // Each pill use shifts the pitch by 0.1. A baby with two uses up and none down gets 1.5 + 0.2
    // = 1.7.
    pitch = std::clamp(pitch - 0.1f * static_cast<float>(uses(PillEffectPitchDown)) +
                           0.1f * static_cast<float>(uses(PillEffectPitchUp)),
                       0.5f, 2.0f);
    // This comes after the clamp, so the pitch can reach 2.2 here. Only the form below clamps it
    // again.
    if (Inventory.HasCollectible(CollectibleHighVoice))
        pitch += 0.2f;
    if (Inventory.PlayerFormCounters[kLowVoiceForm] >= kFormThreshold)
        pitch = std::clamp(pitch - 0.2f, 0.5f, 2.0f);
    return pitch;
}

void Entity_Player::PreloadItemSounds()
{
    SFXManager* sounds = GetSoundEffects();
    if (sounds == nullptr)
        return;
    auto applies = [this](const PreloadRow& row) {
        if (row.Weapon != 0)
            return HasWeaponType(row.Weapon);
        // A negative first item makes the row apply to everyone. The second item counts only when
        // it is above 0.
        return row.Items[0] < 0 || Inventory.HasCollectible(row.Items[0]) || (row.Items[1] > 0 && Inventory.HasCollectible(row.Items[1]));
    };
    for (const PreloadRow& row : kPreloadRows)
        if (applies(row))
            PreloadSounds(*sounds, row.Sounds);
    if (GetActiveItem() != 0)
    {
        for (int32_t id : kActiveSounds)
            sounds->Preload(id);
        if (Inventory.HasCollectible(CollectibleBattery) || Inventory.HasTrinket(TrinketChargeBoost))
            sounds->Preload(kBatterySound);
    }
    for (const PreloadRow& row : kPreloadLateRows)
        if (applies(row))
            PreloadSounds(*sounds, row.Sounds);
    const PocketItem first = Pocket.GetPocketItem(0);
    // The first pocket slot counts as a pill when it is not a card and its id is not 0; an empty
    // slot has id 0.
    if (!first.IsCard && first.Id != 0)
        for (int32_t id : kPillSounds)
            sounds->Preload(id);
}

void Entity_Player::QueueDelayedSound(int32_t sound, int32_t delay, float volume, int32_t frameDelay)
{
    // There is room for one waiting sound. If another is still waiting, it plays now, ahead of its
    // time, instead of being lost when the fields are overwritten.
    if (PendingSound != 0 && PendingSoundDelay > 0)
        Run::PlaySound(PendingSound, PendingSoundVolume, PendingSoundFrameDelay, false, 1.0f);
    PendingSound = sound;
    PendingSoundDelay = delay;
    PendingSoundVolume = volume;
    PendingSoundFrameDelay = frameDelay;
}

OwnerShot OwnerShotOf(Entity& owner, int32_t weaponType, float damageScale, int32_t displacement)
{
    // An owner that is not a player keeps the default values of OwnerShot, so callers need no test
    // of their own.
    OwnerShot shot;
    if (auto* player = owner.ToPlayer())
    {
        const Entity_Player::TearParams params = player->GetTearHitParams(weaponType, damageScale, displacement);
        shot.Damage = params.TearDamage;
        shot.TearFlags = params.TearFlags;
    }
    return shot;
}

ColorMod OwnerLaserColor(const Entity& owner)
{
    const auto* player = owner.ToPlayer();
    return player != nullptr ? player->Stats.LaserColor : ColorMod();
}
