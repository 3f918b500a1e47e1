#include "room/RoomPopulation.h"

#include <algorithm>

#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/Run.h"
#include "entity/Entity.h"
#include "grid/GridEntity.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"
#include "pickups/Entity_Slot.h"
#include "room/Room.h"
#include "weapons/Entity_Bomb.h"
#include "entity/WorldServices.h"
#include "room/RoomHost.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kTypeShopkeeper = 17;
constexpr int32_t kTypeFirePlace = 33;
constexpr int32_t kTypeSpiderEgg = 291;
constexpr int32_t kTypeMovableTNT = 292;
constexpr int32_t kPickupCollectible = 100;
// Bit 59 of a bomb's flags only lives while the bomb is in flight.
constexpr uint64_t kBombFlagInFlight = 1ull << 59;

constexpr int32_t kPickupLockedChest = 53;
constexpr int32_t kSlotPaidOut = 3;
constexpr int32_t kSlotBroken = 4;
constexpr int32_t kSlotKeptBroken = 8;
constexpr int32_t kSlotTwoCounters = 10;
constexpr int32_t kEffectLink = 116;
constexpr int32_t kEffectSettlingDust = 68;
constexpr const char* kCollectibleAlternates = "Alternates";

// Chests and pedestals that are empty (subtype 0) are not worth keeping.
bool IsEmptyContainer(int32_t variant, int32_t subtype)
{
    switch (variant)
    {
    case 50: case 51: case 52: case 53: case 54: case 60: case 100: case 360:
        return subtype == 0;
    default:
        return false;
    }
}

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

int32_t WholeNonNegative(float value)
{
    return value > 0.0f ? static_cast<int32_t>(value + 0.5f) : 0;
}

bool FillBomb(const Entity_Bomb& bomb, SavedEntity& record)
{
    if (!bomb.Exists())
        return false;
    record.BombFlags = bomb.TearFlags & ~kBombFlagInFlight;
    record.IsFetus = bomb.IsFetus;
    record.ExplosionDamage = bomb.ExplosionDamage;
    record.RadiusMultiplier = bomb.RadiusMultiplier;
    return true;
}

bool FillPickup(const Entity_Pickup& pickup, SavedEntity& record)
{
    if (IsEmptyContainer(pickup.Variant, pickup.SubType))
        return pickup.Variant == kPickupLockedChest && pickup.ChestCounter > 0;
    if (pickup.Variant == kPickupCollectible && pickup.Timeout >= 0)
        return false;
    record.Charge = pickup.Charge;
    record.Price = pickup.Price;
    record.ShopItemId = pickup.ShopItemId;
    record.Touched = pickup.Touched;
    record.Timeout = pickup.Timeout;
    record.TheresOptionsPickup = pickup.TheresOptionsPickup;
    record.AutoUpdatePrice = pickup.AutoUpdatePrice;
    if (pickup.Variant == kPickupCollectible)
        record.ExtraValue = std::max(pickup.GetSprite().GetOverlayFrame(), 0);
    return true;
}

bool FillSlot(const Entity_Slot& slot, SavedEntity& record)
{
    if ((slot.MachineState == kSlotPaidOut || slot.MachineState == kSlotBroken) && slot.Variant != kSlotKeptBroken)
        return false;
    record.ExtraValue = slot.Counter;
    if (slot.Variant == kSlotTwoCounters)
        record.Charge = slot.SecondCounter;
    return true;
}

void FillLink(Entity_Effect& effect, SavedEntity& record)
{
    record.ExtraValue = effect.LinkValue;
    // The rest of the chain lets go of its head, which leaves with the room.
    if (auto* child = dynamic_cast<Entity_Effect*>(effect.GetChild()))
    {
        child->LinkValue = -1;
        child->Update();
    }
}

// False for an entity the room does not keep after all.
bool FillRecord(Entity& entity, SavedEntity& record)
{
    if (auto* bomb = dynamic_cast<Entity_Bomb*>(&entity))
        return FillBomb(*bomb, record);
    if (auto* pickup = dynamic_cast<Entity_Pickup*>(&entity))
        return FillPickup(*pickup, record);
    if (auto* slot = dynamic_cast<Entity_Slot*>(&entity))
        return FillSlot(*slot, record);
    if (entity.Type == kTypeFirePlace || entity.Type == kTypeMovableTNT)
        record.ExtraValue = WholeNonNegative(entity.HitPoints);
    else if (auto* effect = dynamic_cast<Entity_Effect*>(&entity); effect != nullptr && entity.Variant == kEffectLink)
        FillLink(*effect, record);
    return true;
}

void RestorePickup(Entity_Pickup& pickup, const SavedEntity& record)
{
    pickup.Charge = record.Charge;
    pickup.Price = record.Price;
    pickup.AutoUpdatePrice = record.AutoUpdatePrice;
    pickup.ShopItemId = record.ShopItemId;
    pickup.Touched = record.Touched;
    pickup.TheresOptionsPickup = record.TheresOptionsPickup;
    pickup.SpawnerType = record.SpawnerType;
    pickup.SpawnerVariant = record.SpawnerVariant;
    pickup.Timeout = record.Timeout;
    if (record.Variant != kPickupCollectible || record.Price != 0)
        return;
    ANM2& sprite = pickup.GetSprite();
    if (sprite.SetOverlayAnimation(kCollectibleAlternates) && sprite.OverlayAnimation.GetFrameCount() > 0)
        sprite.SetOverlayFrame(kCollectibleAlternates, static_cast<float>(record.ExtraValue));
}

void RestoreBomb(Entity_Bomb& bomb, const SavedEntity& record)
{
    bomb.TearFlags = record.BombFlags;
    bomb.IsFetus = record.IsFetus;
    bomb.ExplosionDamage = record.ExplosionDamage;
    bomb.RadiusMultiplier = record.RadiusMultiplier;
    bomb.GetSprite().Scale = Vector2(record.RadiusMultiplier, record.RadiusMultiplier);
    bomb.SpawnerType = record.SpawnerType;
}

} // namespace

bool RoomPopulation::IsPersistentEntity(int32_t type, int32_t variant, int32_t spawnerType, bool clear)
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

void RoomPopulation::SaveContents()
{
    RoomDescriptor& descriptor = *m_room.GetDescriptor();
    descriptor.SavedEntities.clear();
    const int cells = m_room.GetGridSize();
    for (int index = 0; index < cells; ++index)
    {
        GridEntity::Desc& saved = descriptor.SavedGrid[index];
        if (const GridEntity* entity = m_room.GetGridEntity(index))
        {
            saved = entity->GetSaveState();
            continue;
        }
        saved = GridEntity::Desc();
        saved.SpawnSeed = Random();
        saved.VariableSeed = Random();
    }
    for (Entity* entity : m_room.GetEntities()->GetRoomList())
        SaveEntity(*entity);
}

void RoomPopulation::SaveEntity(Entity& entity)
{
    if (entity.IsDead() || !IsPersistentEntity(entity.Type, entity.Variant, entity.SpawnerType, m_room.IsClear()))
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
        m_room.GetDescriptor()->SavedEntities.push_back(record);
}

void RoomPopulation::RestoreSavedGrid()
{
    RoomDescriptor& descriptor = *m_room.GetDescriptor();
    const int cells = m_room.GetGridSize();
    for (int index = 0; index < cells; ++index)
    {
        const GridEntity::Desc& saved = descriptor.SavedGrid[index];
        if (saved.Type == GridEntityType::Null)
            continue;
        m_room.DeleteGridEntity(index);
        // A saved kind outside 1..22 (a damaged save) leaves the cell empty.
        GridEntity* entity = m_room.PutGridEntity(index, saved.Type);
        if (entity == nullptr)
            continue;
        entity->Restore(saved);
        if (saved.Type == GridEntityType::Pit)
            ++descriptor.PitsCount;
        else if (saved.Type == GridEntityType::Poop)
            ++descriptor.PoopCount;
    }
}

void RoomPopulation::RestoreSavedEntities()
{
    RoomDescriptor* descriptor = m_room.GetDescriptor();
    if (descriptor == nullptr)
        return;
    const Vector2 topLeft = m_room.GetTopLeftPos();
    const Vector2 size = m_room.GetBottomRightPos() - topLeft;
    for (const SavedEntity& record : descriptor->SavedEntities)
    {
        Entity* entity = World().Spawn(record.Type, record.Variant, record.Position, Vector2(), nullptr, record.SubType,
                                    record.InitSeed);
        if (entity == nullptr)
            continue;
        entity->SetDropSeed(record.DropSeed);
        if (auto* pickup = dynamic_cast<Entity_Pickup*>(entity))
            RestorePickup(*pickup, record);
        else if (auto* slot = dynamic_cast<Entity_Slot*>(entity))
        {
            slot->Counter = record.ExtraValue;
            if (record.Variant == kSlotTwoCounters)
                slot->SecondCounter = record.Charge;
        }
        else if (auto* bomb = dynamic_cast<Entity_Bomb*>(entity))
            RestoreBomb(*bomb, record);
        else if (record.Type == kTypeFirePlace || record.Type == kTypeMovableTNT)
            entity->HitPoints = static_cast<float>(record.ExtraValue);
        else if (record.Type == EntEffect)
            RestoreEffect(*entity, record, topLeft, size);
    }
    descriptor->SavedEntities.clear();
}

void RoomPopulation::RestoreEffect(Entity& effect, const SavedEntity& record, const Vector2& topLeft,
                                   const Vector2& size)
{
    if (IsDriftingEffect(record.Variant))
    {
        const float u1 = RandomFloat();
        const float u2 = RandomFloat();
        effect.Position = Vector2(topLeft.X + u2 * size.X, topLeft.Y + u1 * size.Y);
    }
    else if (record.Variant == kEffectSettlingDust)
        effect.Update();
    else if (auto* link = dynamic_cast<Entity_Effect*>(&effect); link != nullptr && record.Variant == kEffectLink)
        link->LinkValue = record.ExtraValue;
}
