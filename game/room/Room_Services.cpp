/*
 * Gives callers a uniform set of room queries and requests, and passes each on to the room's own
 * methods, its descriptor or one of its parts, such as the view, the shop and the population.
 * Little is decided here beyond what to answer when something is absent. Queries that need the
 * descriptor, a grid entity or the camera test for null first and return a fixed default, so
 * callers need not check. Requests that need one of these are dropped when it is missing.
 */
#include "room/Room.h"

#include <cmath>

#include "core/WindowLayout.h"
#include "core/ids/ChallengeIds.h"
#include "entity/Entity_NPC.h"
#include "entity/SavedEntity.h"
#include "grid/GridEntity_Door.h"
#include "level/RoomDescriptor.h"
#include "room/RoomLayout.h"

using ZIRK::Math::Vector2;

const RoomGrid* Room::CurrentGrid() const
{
    // The address of a reference, so the result is not null.
    return &GetGrid();
}

EntityList* Room::RoomEntities()
{
    return GetEntities();
}

int32_t Room::RoomType() const
{
    return GetType();
}

int32_t Room::RoomBossID() const
{
    return GetBossID();
}

Vector2 Room::RoomScrollOffset() const
{
    return GetRenderScrollOffset();
}

int32_t Room::RoomFrameCount() const
{
    return GetFrameCount();
}

bool Room::IsRoomInitialized() const
{
    return IsInitialized();
}

bool Room::IsRoomClear() const
{
    return IsClear();
}

bool Room::IsRoomFirstVisit() const
{
    const RoomDescriptor* descriptor = GetDescriptor();
    // Counts of 0 and 1 both pass, so the answer is the same before and after the first visit is
    // counted. Without a descriptor the answer is false.
    return descriptor != nullptr && descriptor->VisitedCount <= 1;
}

uint32_t Room::RoomSpawnSeed() const
{
    return GetSpawnSeed();
}

bool Room::RoomHasLayoutFlags(uint32_t mask) const
{
    return HasLayoutFlags(mask);
}

// A room without a layout has no stage of its own; asked for every NPC, it stays quiet.
int32_t Room::RoomLayoutStage() const
{
    const RoomDescriptor* descriptor = GetDescriptor();
    return descriptor != nullptr && descriptor->Data != nullptr ? GetRoomConfigStage() : 0;
}

// The field as set: the steps that read it test the fast-music challenge on their own.
int32_t Room::RoomWatchState() const
{
    return m_soundscape.BrokenWatchState;
}

int32_t Room::GetBrokenWatchState() const
{
    // The fast-music challenge forces state 2 over the stored one. RoomWatchState returns the
    // stored value without this override, so the two can differ.
    return CurrentStepFacts().Challenge == ChallengeFastMusic ? 2 : m_soundscape.BrokenWatchState;
}

bool Room::RoomHasWater() const
{
    return HasWater();
}

bool Room::RoomFloorPixel(const Vector2& world, ZIRK::Graphics::Color& out) const
{
    // The floor surface is drawn with its top-left corner there, one surface pixel per
    // screen pixel.
    const Vector2 pixel = WorldToScreenPoint(world, true) - m_view.GetRenderSurfaceTopLeft();
    // Floor is needed before the cast because a cast rounds toward zero: at -0.4 it would give 0
    // and read the first column, while floor gives -1, which lies outside the surface.
    return m_view.GetFloorPixels().GetPixel(static_cast<int32_t>(std::floor(pixel.X)), static_cast<int32_t>(std::floor(pixel.Y)),
                                     out);
}

bool Room::DestroyGridAt(int32_t index, bool immediate)
{
    return DestroyGrid(index, immediate);
}

bool Room::MakeBridgeAt(int32_t index)
{
    return TryMakeBridge(GetGridEntity(index));
}

bool Room::SetGridPathAt(int32_t index, int32_t value)
{
    return SetGridPath(index, value);
}

bool Room::RoomHasDoor(int32_t slot) const
{
    return GetDoor(slot) != nullptr;
}

bool Room::IsDoorToRoomType(int32_t index, int32_t roomType) const
{
    // The cast yields null both for an empty cell and for a grid entity that is not a door, so one
    // test covers both.
    const auto* door = dynamic_cast<const GridEntity_Door*>(GetGridEntity(index));
    return door != nullptr && door->IsRoomType(roomType);
}

void Room::RecordRoomDeath(const Entity& npc)
{
    m_population.RecordDeath(npc);
}

void Room::SetRoomFirstEnemyDead()
{
    // Goes one way only: callers can set the mark through here but not take it back.
    SetFirstEnemyDead(true);
}

bool Room::IsRoomFirstEnemyDead() const
{
    return IsFirstEnemyDead();
}

int32_t Room::RoomAliveBossCount() const
{
    return GetAliveBossesCount();
}

void Room::AddRoomBoss()
{
    ++BossesRemaining;
}

void Room::TriggerRoomBossDeath(Entity* boss)
{
    // An entity that is not an NPC is ignored.
    if (auto* npc = Entity_NPC::From(boss))
        TriggerBossDeath(*npc);
}

bool Room::RoomPressurePlatesTriggered() const
{
    const RoomDescriptor* descriptor = GetDescriptor();
    // No descriptor counts as plates not triggered.
    return descriptor != nullptr && descriptor->GetPressurePlatesTriggered();
}

void Room::ConsumeLayoutSpawn(int32_t index)
{
    RoomDescriptor* descriptor = GetDescriptor();
    // The index is checked against the size of the set, and the sign is tested before the cast,
    // since a negative number would turn into a huge unsigned one. A bad index is ignored; marking
    // the same spawn twice has no further effect.
    if (descriptor == nullptr || index < 0 || static_cast<size_t>(index) >= descriptor->ConsumedSpawns.size())
        return;
    descriptor->ConsumedSpawns.set(static_cast<size_t>(index));
}

bool Room::IsRoomSacrificeDone() const
{
    return IsSacrificeDone();
}

bool Room::IsRoomChallengeDone() const
{
    return IsAmbushDone();
}

bool Room::RoomHasSurpriseMiniboss() const
{
    const RoomDescriptor* descriptor = GetDescriptor();
    return descriptor != nullptr && descriptor->GetSurpriseMiniboss();
}

bool Room::RoomHasDescriptorFlags(uint32_t mask) const
{
    const RoomDescriptor* descriptor = GetDescriptor();
    return descriptor != nullptr && descriptor->HasFlag(mask);
}

uint32_t Room::RoomDecorationSeed() const
{
    return GetDecorationSeed();
}

int32_t Room::CurrentBackdropType() const
{
    return GetBackdropType();
}

ANM2* Room::RoomBackdropSprite()
{
    Backdrop* backdrop = m_view.GetPaintedBackdrop();
    // The sprite is handed out only once it is loaded, so callers must expect null even when a
    // backdrop exists. The pointer refers to the backdrop's own sprite and must not be kept beyond
    // it.
    return backdrop != nullptr && backdrop->GetSprite().Loaded ? &backdrop->GetSprite() : nullptr;
}

int32_t Room::RoomDecorationCount() const
{
    return DecorationCount;
}

void Room::AddRoomDecoration()
{
    ++DecorationCount;
}

void Room::KeepRoomDoorsClosed()
{
    KeepDoorsClosed();
}

void Room::SetRoomClear(bool clear)
{
    SetClear(clear);
}

void Room::SetRoomNoReward()
{
    // CompleteClearOnLeave reads this flag just after it clears the room, so it has to be set
    // before then to hold back the award.
    if (RoomDescriptor* descriptor = GetDescriptor())
        descriptor->SetNoReward(true);
}

void Room::CloseRoomDoors()
{
    for (int32_t slot = 0; slot < RoomGrid::kDoorSlotCount; ++slot)
    {
        // Slots without a door are skipped.
        if (GridEntity_Door* door = GetDoor(slot))
            door->Close(false);
    }
}

Vector2 Room::RoomDoorPosition(int32_t slot) const
{
    return GetDoorSlotPosition(slot);
}

Vector2 Room::FreePickupSpawnPosition(const Vector2& position, float initialStep, bool avoidActiveEntities) const
{
    return FindFreePickupSpawnPosition(position, initialStep, avoidActiveEntities);
}

bool Room::SpawnGridEntityAt(int32_t index, GridEntityType type, uint32_t variant, uint32_t seed, int32_t varData)
{
    return SpawnGridEntity(index, type, variant, seed, varData);
}

GridEntity* Room::GridEntityInCell(int32_t index) const
{
    return GetGridEntity(index);
}

bool Room::HurtGridInCell(int32_t index, int32_t strength)
{
    GridEntity* cell = GetGridEntity(index);
    // False when the cell is empty; otherwise the entity's own answer.
    return cell != nullptr && cell->Hurt(strength);
}

GridEntityType Room::GridTypeInCell(int32_t index) const
{
    const GridEntity* cell = GetGridEntity(index);
    // An empty cell reports the Null type here, and in the next method the None collision class,
    // so callers can compare values without handling a pointer.
    return cell != nullptr ? cell->GetType() : GridEntityType::Null;
}

GridCollisionClass Room::GridCollisionInCell(int32_t index) const
{
    const GridEntity* cell = GetGridEntity(index);
    return cell != nullptr ? cell->GetCollisionClass() : GridCollisionClass::None;
}

bool Room::RoomHasWaterPits() const
{
    return HasWaterPits();
}

void Room::AddRoomPersistentEffect(int32_t type, int32_t variant, const Vector2& position, uint32_t seed)
{
    // The record goes into PersistentEffects, a list apart from SavedEntities, so the clearing and
    // rebuilding done by SaveState and RestoreSavedEntities does not touch it. Only type, variant,
    // position and seed are filled in; the rest keeps its defaults.
    RoomDescriptor* descriptor = GetDescriptor();
    if (descriptor == nullptr)
        return;
    SavedEntity record;
    record.Type = type;
    record.Variant = variant;
    record.Position = position;
    record.InitSeed = seed;
    descriptor->PersistentEffects.push_back(record);
}

void Room::StartRoomShockwave(const Vector2& position, float strength, int32_t lifeSpan, float timeStep)
{
    // The ring starts with both its time and its age at zero; the caller chooses strength, life
    // span and the time step.
    ShockwaveParams ring;
    ring.Position = position;
    ring.Time = 0.0f;
    ring.Strength = strength;
    ring.TimeDT = timeStep;
    ring.Age = 0;
    ring.LifeSpan = lifeSpan;
    SetShockwaveParam(GetNextShockwaveId(), ring);
}

// Without a camera this says no, while IsOnRoomCamera says yes. With a camera the two agree, so
// choose by which answer suits a room that has none.
bool Room::IsOnRoomScreen(const Vector2& position) const
{
    const Camera* camera = m_view.GetCamera();
    return camera != nullptr && camera->IsOnScreen(position);
}

bool Room::IsOnRoomCamera(const Vector2& position) const
{
    const Camera* camera = m_view.GetCamera();
    return camera == nullptr || camera->IsOnScreen(position);
}

void Room::FocusRoomCamera(const Vector2& point)
{
    // The request is dropped when there is no camera.
    if (Camera* camera = m_view.GetCamera())
        camera->RequestFocus(point);
}

void Room::StartRoomBombRain(int32_t countdown)
{
    StartBombRain(countdown);
}

int32_t Room::RoomWaveWaveDelay() const
{
    return GetWaveWaveDelay();
}

void Room::SetRoomWaveWaveDelay(int32_t delay)
{
    SetWaveWaveDelay(delay);
}

void Room::StartRoomPooClouds(const ColorMod& color)
{
    m_view.GetFXLayers().StartPooClouds(color, m_view.GetFxScene());
}

int32_t Room::RoomLayoutVariant() const
{
    const RoomDescriptor* descriptor = GetDescriptor();
    // Variant 0 also stands for a room without a descriptor or layout, so 0 alone does not prove
    // that a layout was found.
    return descriptor != nullptr && descriptor->Data != nullptr ? descriptor->Data->Variant : 0;
}

void Room::QueueRoomShopRestock(int32_t gridIndex, int32_t slot)
{
    m_shop.QueueShopRestock(gridIndex, slot);
}

int32_t Room::RoomShopItemPrice(int32_t variant, int32_t subtype) const
{
    return m_shop.GetShopItemPrice(variant, subtype);
}

int32_t Room::RoomShopSaleSlot() const
{
    return m_shop.GetSaleSlot();
}

int32_t Room::PickRoomShopItem(int32_t& variant, int32_t& subtype, int32_t& price, uint32_t seed)
{
    // Variant, subtype and price are passed by reference, so the shop can change the caller's own
    // variables. PickRoomShopItemAt does the same for a given slot, without a price.
    return m_shop.GetNextShopItem(variant, subtype, price, seed);
}

void Room::PickRoomShopItemAt(int32_t slot, int32_t& variant, int32_t& subtype, uint32_t seed)
{
    m_shop.GetShopItemKind(slot, variant, subtype, seed);
}

void Room::RestockRoomShop()
{
    m_shop.ShopRestockFull();
}

void Room::ResolveLayoutEntry(RoomLayoutEntry& entry, int index, uint32_t seed)
{
    m_population.ResolveLayoutEntry(entry, index, seed);
}
