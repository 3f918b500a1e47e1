/*
 * Sets up a bomb's fuse, damage and look, and carries its state through falling into a pit, being
 * swallowed and being saved with the room. The look is derived from Flags, OverlayFlag and the
 * variant: ChooseSpriteLayers turns them into layer ids and UpdateSpriteLayers shows those. Init,
 * SetFlags and RestoreSavedFields each call it after changing the flags, and code that writes
 * Flags or OverlayFlag directly has to do the same. Init must run first, since it resets the
 * fields the other methods read.
 */
#include "weapons/Entity_Bomb.h"

#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/CollisionGroup.h"
#include "entity/SavedEntity.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kFuseFrames = 45;
constexpr int32_t kDroppedFuseSpreadFrames = 30;
constexpr float kSmallDamage = 60.0f;
constexpr float kBigDamage = 110.0f;
constexpr int32_t kGraceFrames = 4;

// The base number of the layer choice: the first row whose flags all hold.
struct BaseRow
{
    uint64_t Flags;
    bool Overlay;
    int32_t Base;
};

constexpr uint64_t Bit(eTearFlagBit bit)
{
    return 1ull << bit;
}

// Order decides: combined flags stand before their single flags, and overlay rows before the plain
// row with the same flags. Poison with PoopBurst gives 3; were the Poison row first, it would give
// 1. The last row has no flags and so catches whatever is left when the overlay is on.
constexpr BaseRow kBaseRows[] = {
    {Bit(TearFlagPoison) | Bit(TearFlagPoopBurst), false, 3},
    {Bit(TearFlagPoison), false, 1},
    {Bit(TearFlagPoopBurst), false, 2},
    {Bit(TearFlagWeaponBlast) | Bit(TearFlagCoinAndCharm), false, 7},
    {Bit(TearFlagWeaponBlast), false, 4},
    {Bit(TearFlagFire) | Bit(TearFlagCoinAndCharm), false, 8},
    {Bit(TearFlagFire), true, 10},
    {Bit(TearFlagFire), false, 5},
    {Bit(TearFlagCoinAndCharm), false, 6},
    {0, true, 9},
};

// The overlay layer of each base layer for the columns: seeking, overlay flag, weapon blast,
// fire and pickup blast; -1 for none.
constexpr int32_t kOverlayLayers[22][5] = {
    {22, -1, -1, -1, -1}, {23, -1, -1, -1, -1}, {24, 30, 38, 44, 52}, {25, 31, 39, 45, 53},
    {26, 32, 40, 46, 54}, {27, 33, 41, 47, 55}, {24, 30, 38, 44, 52}, {25, 31, 39, 45, 53},
    {28, 34, 42, 48, -1}, {29, 35, 43, 49, -1}, {22, -1, -1, 50, -1}, {23, -1, -1, 51, -1},
    {22, 36, -1, -1, 55}, {23, 37, -1, -1, 55}, {28, 34, 42, 48, 52}, {29, 35, 43, 49, 56},
    {22, 36, -1, 50, 55}, {23, 37, -1, 51, 55}, {22, -1, -1, -1, -1}, {23, -1, -1, -1, -1},
    {22, -1, -1, 50, -1}, {23, -1, -1, 51, -1},
};

// These variants show the layers as their sprite file sets them; for them, flag changes never
// alter the picture.
bool KeepsLoadedLayers(int32_t variant)
{
    return variant == BombHeavy || variant == BombStill || variant == BombDropped || variant == BombChaser;
}

bool IsBigBomb(int32_t variant)
{
    return variant == BombPoisonBig || variant == BombBig;
}

const char* StartAnimation(int32_t variant, int32_t subtype)
{
    if (variant == BombDropped || variant == BombChaser)
        return subtype == BombSubTypeReturned ? "BombReturn" : "Appear";
    return "Pulse";
}

} // namespace

void Entity_Bomb::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    Entity::Init(type, variant, subtype, seed);
    // BombHeavy and BombStill share the big damage but are not in IsBigBomb, which also picks the
    // big layers; they keep their loaded layers anyway.
    const bool big = variant == BombHeavy || variant == BombStill || IsBigBomb(variant);
    ExplosionDamage = big ? kBigDamage : kSmallDamage;
    m_explosionCountdown = kFuseFrames;
    if (variant == BombDropped || variant == BombChaser)
    {
        if (m_dropRNG.GetSeed() == 0)
            Log(LOG_ASSERT, "RNG Seed is zero!\n");
        // The remainder is 0 to 29, so these two variants start with a fuse of 45 to 74 frames. A
        // zero seed is only logged and the draw still happens.
        m_explosionCountdown += static_cast<int32_t>(m_dropRNG.Next() % kDroppedFuseSpreadFrames);
    }
    m_explosionCountdownStart = 0;
    m_gridCollisionClass = EntityGridCollisionClass::Ground;
    PlayerGraceFrames = kGraceFrames;
    IsFetus = false;
    OverlayFlag = false;
    IsCopy = false;
    Flags = 0;
    BounceCount = 0;
    HeightVelocity = 0.0f;
    RadiusMultiplier = 1.0f;
    BombIndex = 0;
    PitfallState = 0;
    m_stuckTo.SetReference(nullptr);
    if (m_config != nullptr && !m_config->Anm2Path.empty())
        m_sprite.Load(m_config->Anm2Path, true);
    if (variant == BombStill)
    {
        m_sprite.Play("Idle", false);
    }
    else if (const char* start = StartAnimation(variant, subtype); m_sprite.GetAnimationData(start) != nullptr)
    {
        m_sprite.Play(start, true);
    }
    // Needs the sprite loaded and the flags cleared above. The callback comes last so that scripts
    // see a finished bomb and their changes are not overwritten by Init.
    UpdateSpriteLayers();
    LuaCallbacks::PostBombInit(this);
}

void Entity_Bomb::SetFlags(uint64_t flags)
{
    Flags = flags;
    UpdateSpriteLayers();
}

// Only the low 32 flag bits count. A small bomb with Poison, Fire and SeekTarget gets base 1 and
// so layer 2; row 2 of the overlay table then adds 24 for seeking and 44 for fire. Big bombs use
// the odd layer, 3 here. With no matching row the base stays 0.
Entity_Bomb::LayerChoice Entity_Bomb::ChooseSpriteLayers(uint64_t flags, bool overlay, bool big)
{
    const uint64_t low = flags & 0xFFFFFFFFull;
    int32_t base = 0;
    for (const BaseRow& row : kBaseRows)
    {
        if ((low & row.Flags) == row.Flags && (!row.Overlay || overlay))
        {
            base = row.Base;
            break;
        }
    }
    LayerChoice choice;
    // Bases run from 0 to 10, so this index runs from 0 to 21 and fits the 22 overlay rows. A new
    // base needs two more rows there.
    const int32_t baseLayer = base * 2 + (big ? 1 : 0);
    choice.Layers[0] = baseLayer;
    const bool columns[5] = {(low & Bit(TearFlagSeekTarget)) != 0, overlay, (low & Bit(TearFlagWeaponBlast)) != 0,
                             (low & Bit(TearFlagFire)) != 0, (low & Bit(TearFlagCoinAndCharm)) != 0};
    int32_t shown = 1;
    for (int32_t column = 0; column < 5; ++column)
    {
        const int32_t layer = kOverlayLayers[baseLayer][column];
        if (columns[column] && layer >= 0)
            choice.Layers[shown++] = layer;
    }
    return choice;
}

void Entity_Bomb::UpdateSpriteLayers()
{
    if (KeepsLoadedLayers(Variant))
        return;
    const LayerChoice choice = ChooseSpriteLayers(Flags, OverlayFlag, IsBigBomb(Variant));
    // Hiding everything first removes layers left over from flags that are no longer set.
    for (AnmLayerState& layer : m_sprite.LayerStates)
        layer.Visible = false;
    for (const int32_t id : choice.Layers)
    {
        if (id < 0)
            continue;
        if (AnmLayerState* layer = m_sprite.GetLayer(id))
            layer->Visible = true;
    }
}

void Entity_Bomb::Render(const Vector2& offset)
{
    Entity::Render(offset);
    LuaCallbacks::PostBombRender(this, offset);
}

// State 0 means no fall, 1 falling and 2 fallen. Until the bomb is dead, each call adds one frame
// to a running fuse, which cancels a countdown of one per frame; a fuse at zero or below is left
// alone.
void Entity_Bomb::UpdatePitfall()
{
    if (PitfallState == 0)
        return;
    if (!IsDead())
    {
        Friction *= 0.6f;
        if (m_explosionCountdown > 0)
            ++m_explosionCountdown;
    }
    if (PitfallState == 1 && m_sprite.IsFinished(""))
    {
        PitfallState = 2;
        // Checked just once, on the step from 1 to 2. A bomb with a parent stays, and its removal
        // is left to other code.
        if (GetParent() == nullptr)
            Remove();
    }
}

uint32_t Entity_Bomb::GetCollisionGroups() const
{
    return CollisionGroup::BombsAndNPCs;
}

void Entity_Bomb::SetExplosionCountdown(int32_t frames)
{
    m_explosionCountdown = frames;
    // Init leaves the start value at 0, so it is nonzero only after a fuse has been set
    // explicitly.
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
    // A false return leaves the record untouched.
    if (!Exists())
        return false;
    // The bounce only lives while the bomb is in flight.
    record.BombFlags = Flags & ~Bit(TearFlagBounceOffFloor);
    record.IsFetus = IsFetus;
    record.ExplosionDamage = ExplosionDamage;
    record.RadiusMultiplier = RadiusMultiplier;
    return true;
}

void Entity_Bomb::RestoreSavedFields(const SavedEntity& record, const Vector2&, const Vector2&)
{
    Flags = record.BombFlags;
    IsFetus = record.IsFetus;
    ExplosionDamage = record.ExplosionDamage;
    RadiusMultiplier = record.RadiusMultiplier;
    // The scale follows the radius, so a saved multiplier of 1.5 also draws the bomb at 1.5 times
    // its size on both axes.
    GetSprite().Scale = Vector2(record.RadiusMultiplier, record.RadiusMultiplier);
    SpawnerType = record.SpawnerType;
    UpdateSpriteLayers();
}
