/*
 * Carries a room's contents across a visit: SaveState writes the grid and the entities worth
 * keeping into the room's descriptor, and RestoreSavedEntities spawns them again from those
 * records. Each entity passes two filters on the way out, IsPersistentEntity by type, variant and
 * spawner, then FillRecord by its own state. The descriptor is the only link between the two
 * halves, and both do nothing without one. Saving first settles a clear that is still pending,
 * since the clear state decides which effects are kept.
 */
#include "Math/Random.h"
#include "core/NamedIds.h"
#include "core/Run.h"
#include "entity/Entity.h"
#include "grid/GridEntity.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Pickup.h"
#include "room/Room.h"
#include "weapons/Entity_Bomb.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kTypeShopkeeper = 17;
constexpr int32_t kTypeFirePlace = 33;
constexpr int32_t kTypeSpiderEgg = 291;
constexpr int32_t kTypeMovableTNT = 292;
constexpr int32_t kPickupCollectible = 100;
// Bit 59 of a bomb's flags only lives while the bomb is in flight.
constexpr uint64_t kBombFlagInFlight = 1ull << 59;

// Chests and pedestals that are empty (subtype 0) are not worth keeping.
bool IsEmptyContainer(int32_t variant, int32_t subtype)
{
    // Only these variants are judged by subtype. Variant 100 with subtype 0 is dropped, while a
    // pickup of a variant not listed is kept even at subtype 0.
    switch (variant)
    {
    case 50: case 51: case 52: case 53: case 54: case 60: case 100: case 360:
        return subtype == 0;
    default:
        return false;
    }
}

// Picks the effects that RestoreSavedEntities scatters over the room instead of putting them back
// where they were. Variant 68 is persistent under the same rule as these but is not listed, so it
// keeps its saved position.
bool IsDriftingEffect(int32_t variant)
{
    switch (variant)
    {
    case 21: case 33: case 63: case 64: case 65: case 69:
        return true;
    default:
        return false;
    }
}

// Not built yet: a pickup's charge, shop item, touched and options flags, a locked
// chest's counter and a collectible's overlay frame, a slot's counters and a bomb's
// damage and radius; records keep their defaults for them meanwhile.
bool FillRecord(const Entity& entity, SavedEntity& record)
{
    // Returns false when the entity must not be saved at all; SaveEntity then throws the
    // half-filled record away. Types without a case of their own are saved with the common fields
    // alone.
    switch (entity.Type)
    {
    case EntBomb:
        if (const auto* bomb = dynamic_cast<const Entity_Bomb*>(&entity))
        {
            if (!bomb->Exists())
                return false;
            // The in-flight bit is masked out here because RestoreSavedEntities copies the flags
            // back unchanged.
            record.BombFlags = bomb->TearFlags & ~kBombFlagInFlight;
            record.IsFetus = bomb->IsFetus;
        }
        return true;
    case EntPickup:
        if (IsEmptyContainer(entity.Variant, entity.SubType))
            return false;
        if (const auto* pickup = dynamic_cast<const Entity_Pickup*>(&entity))
        {
            // A collectible with a timeout of zero or more is left behind; a negative timeout lets
            // it be saved. Other pickups are saved with whatever timeout they have left.
            if (entity.Variant == kPickupCollectible && pickup->Timeout >= 0)
                return false;
            record.Price = pickup->Price;
            record.Timeout = pickup->Timeout;
        }
        return true;
    case kTypeFirePlace:
    case kTypeMovableTNT:
        // Hit points are rounded to the nearest whole number, so 2.6 is stored as 3 and 2.4 as 2.
        // Zero or less is stored as 0.
        record.ExtraValue = entity.HitPoints > 0.0f ? static_cast<int32_t>(entity.HitPoints + 0.5f) : 0;
        return true;
    default:
        return true;
    }
}

} // namespace

// Decides from plain values rather than an entity. A spider egg is kept only when nothing spawned
// it, whether or not the room is clear.
bool Room::IsPersistentEntity(int32_t type, int32_t variant, int32_t spawnerType, bool clear)
{
    // What a monster left behind does not come back, unless the room was cleared.
    switch (type)
    {
    case EntBomb: case EntPickup: case EntSlot: case kTypeShopkeeper: case kTypeFirePlace: case kTypeMovableTNT:
        return true;
    case kTypeSpiderEgg:
        return spawnerType == 0;
    case EntEffect:
        switch (variant)
        {
        // These effects are kept whoever spawned them; the next group also needs a clear room or
        // no spawner.
        case 39: case 74: case 76: case 116:
            return true;
        case 21: case 33: case 63: case 64: case 65: case 68: case 69:
            return clear || spawnerType == 0;
        default:
            return false;
        }
    default:
        return false;
    }
}

void Room::SaveState()
{
    if (m_descriptor == nullptr)
        return;
    // This must come before the entity loop: it can set the clear flag that IsPersistentEntity is
    // given, and can spawn an award that should be saved with the rest.
    CompleteClearOnLeave();
    // The list is rebuilt from nothing on each save, so saving twice does not double the records.
    m_descriptor->SavedEntities.clear();
    const int cells = GetGridSize();
    for (int index = 0; index < cells; ++index)
    {
        GridEntity::Desc& saved = m_descriptor->SavedGrid[index];
        if (const GridEntity* entity = m_gridEntities[index])
        {
            saved = entity->GetSaveState();
            continue;
        }
        // An empty cell is reset to a blank state, which wipes what an earlier save left there,
        // and gets two fresh seeds.
        saved = GridEntity::Desc();
        saved.SpawnSeed = Random();
        saved.VariableSeed = Random();
    }
    for (Entity* entity : m_entityList.GetRoomList())
        SaveEntity(*entity);
}

void Room::SaveEntity(const Entity& entity)
{
    // Dead entities are dropped before their type is looked at.
    if (entity.IsDead() || !IsPersistentEntity(entity.Type, entity.Variant, entity.SpawnerType, IsClear()))
        return;
    SavedEntity record;
    record.Type = entity.Type;
    record.Variant = entity.Variant;
    record.SubType = entity.SubType;
    record.Position = entity.Position;
    record.InitSeed = entity.InitSeed;
    record.DropSeed = entity.GetDropSeed();
    record.SpawnerType = entity.SpawnerType;
    record.SpawnerVariant = entity.SpawnerVariant;
    if (FillRecord(entity, record))
        m_descriptor->SavedEntities.push_back(record);
}

// Leaving while the doors wait to open still clears the room, quietly.
void Room::CompleteClearOnLeave()
{
    // Works only inside a window of the timer: from 1 up to two frames below its full length.
    // Outside it, or in a room already clear, nothing changes. The descriptor is used untested
    // further down, so the caller must have checked it, as SaveState does.
    if (m_keepDoorsClosedTimer < 1 || m_keepDoorsClosedTimer > kKeepDoorsClosedFrames - 2 || IsClear())
        return;
    m_keepDoorsClosedTimer = 0;
    SetClear(true);
    ++m_descriptor->ClearCount;
    if (!m_descriptor->GetNoReward())
        SpawnClearAward();
}

void Room::RestoreSavedEntities()
{
    if (m_descriptor == nullptr)
        return;
    const Vector2 topLeft = GetTopLeftPos();
    const Vector2 size = GetBottomRightPos() - topLeft;
    for (const SavedEntity& record : m_descriptor->SavedEntities)
    {
        // Spawned without a spawner, so the spawner type has to be written back by hand below; the
        // next save reads it again.
        Entity* entity = Run::Spawn(record.Type, record.Variant, record.Position, Vector2(), nullptr, record.SubType,
                                    record.InitSeed);
        // A record that cannot be spawned is skipped, and it is lost with the others when the list
        // is cleared at the end.
        if (entity == nullptr)
            continue;
        entity->SetDropSeed(record.DropSeed);
        entity->SpawnerType = record.SpawnerType;
        if (auto* pickup = dynamic_cast<Entity_Pickup*>(entity))
        {
            pickup->Price = record.Price;
            pickup->Timeout = record.Timeout;
            entity->SpawnerVariant = record.SpawnerVariant;
        }
        else if (auto* bomb = dynamic_cast<Entity_Bomb*>(entity))
        {
            bomb->TearFlags = record.BombFlags;
            bomb->IsFetus = record.IsFetus;
        }
        else if (record.Type == kTypeFirePlace || record.Type == kTypeMovableTNT)
            entity->HitPoints = static_cast<float>(record.ExtraValue);
        else if (record.Type == EntEffect && IsDriftingEffect(record.Variant))
        {
            // The first draw sets the height and the second the width. With a left edge of 60, a
            // width of 520 and a second draw of 0.5, X becomes 320.
            const float u1 = RandomFloat();
            const float u2 = RandomFloat();
            entity->Position = Vector2(topLeft.X + u2 * size.X, topLeft.Y + u1 * size.Y);
        }
    }
    m_descriptor->SavedEntities.clear();
}
