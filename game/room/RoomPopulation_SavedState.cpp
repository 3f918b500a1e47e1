/*
 * Carries a room's contents into its RoomDescriptor and back. SaveContents fills SavedGrid by cell
 * index and rebuilds SavedEntities from the room's list; the two restore methods read them back.
 * The grid records stay in the descriptor after a restore, while the entity records are used up by
 * it. SaveContents and RestoreSavedGrid need a room with a descriptor; RestoreSavedEntities does
 * nothing without one.
 */
#include "room/RoomPopulation.h"

#include "Math/Random.h"
#include "entity/Entity.h"
#include "entity/RoomServices.h"
#include "grid/GridEntity.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"

using ZIRK::Math::Vector2;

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
        // The fresh Desc wipes what an earlier save left for this cell, so the seeds have to be
        // set after it.
        saved = GridEntity::Desc();
        saved.SpawnSeed = Random();
        saved.VariableSeed = Random();
    }
    for (Entity* entity : m_room.GetEntities()->GetRoomList())
        SaveEntity(*entity);
}

void RoomPopulation::SaveEntity(Entity& entity)
{
    // The room's clear state takes part in the choice, so it has to be settled before the contents
    // are saved.
    if (entity.IsDead() || !entity.IsSavedWithRoom(m_room.IsClear()))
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
    if (entity.WriteSavedFields(record))
        m_room.GetDescriptor()->SavedEntities.push_back(record);
}

void RoomPopulation::RestoreSavedGrid()
{
    RoomDescriptor& descriptor = *m_room.GetDescriptor();
    const int cells = m_room.GetGridSize();
    for (int index = 0; index < cells; ++index)
    {
        const GridEntity::Desc& saved = descriptor.SavedGrid[index];
        // A cell saved as Null is skipped before the delete, so whatever stands there now stays.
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
        Entity* entity = ActiveRoom().Spawn(record.Type, record.Variant, record.Position, Vector2(), nullptr,
                                            record.SubType,
                                            record.InitSeed);
        if (entity == nullptr)
            continue;
        // Spawn is given only InitSeed, so the saved drop seed is put back afterwards.
        entity->SetDropSeed(record.DropSeed);
        entity->RestoreSavedFields(record, topLeft, size);
    }
    // Emptied so that a second call can't spawn the same entities again.
    descriptor->SavedEntities.clear();
}
