/*
 * Implements the pointer list whose copies share one buffer. IsView decides ownership: the
 * capacity constructor clears it, and ReleaseBuffer frees Data just when it is clear. Copying,
 * assigning and MakeView end in MakeSubView, which releases the old buffer before pointing into
 * the other list's. PushBack and Insert log and refuse at Capacity.
 */
#include <algorithm>

#include "System/Log.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"

EntityList::EL::EL(uint32_t capacity)
    : IsView(false)
    , Data(new Entity*[capacity])
    , Capacity(capacity)
    , Count(0)
{
}

EntityList::EL& EntityList::EL::operator=(const EL& other)
{
    // Without this check, assigning a list to itself would free its own buffer and then view it.
    if (this != &other)
        MakeView(other);
    return *this;
}

EntityList::EL::~EL()
{
    ReleaseBuffer();
}

void EntityList::EL::ReleaseBuffer()
{
    if (!IsView)
        delete[] Data;
    IsView = true;
    Data = nullptr;
}

bool EntityList::EL::PushBack(Entity* entity)
{
    if (Count + 1 > Capacity)
    {
        Log(LOG_ASSERT, "EL: not enough space for push_back\n");
        return false;
    }
    Data[Count++] = entity;
    return true;
}

bool EntityList::EL::Insert(uint32_t index, Entity* entity)
{
    if (Count + 1 > Capacity)
    {
        Log(LOG_ASSERT, "EL: not enough space for insert\n");
        return false;
    }
    if (index > Count)
    {
        Log(LOG_ASSERT, "EL: invalid index for insert\n");
        return false;
    }
    // Shifts from the back because the ranges overlap: X inserted at 1 into A, B, C gives A, X, B,
    // C. An index equal to Count shifts nothing and appends.
    std::copy_backward(Data + index, Data + Count, Data + Count + 1);
    Data[index] = entity;
    ++Count;
    return true;
}

void EntityList::EL::Remove(Entity* entity)
{
    Count = static_cast<uint32_t>(std::remove(Data, Data + Count, entity) - Data);
}

void EntityList::EL::MakeView(const EL& other)
{
    MakeSubView(other, 0, other.Count);
    // MakeSubView sets Capacity to the count, so a sub-view is full at once; a whole view takes
    // over the source's capacity instead.
    Capacity = other.Capacity;
}

void EntityList::EL::MakeSubView(const EL& other, uint32_t start, uint32_t count)
{
    ReleaseBuffer();
    IsView = true;
    Data = other.Data + start;
    Capacity = count;
    Count = count;
}

void EntityList::EL::CopyFrom(const EL& other)
{
    // Emptied first, so a list passed to itself would end up empty.
    Count = 0;
    for (Entity* entity : other)
    {
        if (!PushBack(entity))
            break;
    }
}

bool EntityList::EL::Contains(const Entity* entity) const
{
    return std::find(begin(), end(), entity) != end();
}

Entity* EntityList::EL::FindNearest(const Entity* skip, float x, float y) const
{
    Entity* best = nullptr;
    float bestDistance = 0.0f;
    for (Entity* entity : *this)
    {
        if (entity == skip)
            continue;
        const float dx = entity->Position.X - x;
        const float dy = entity->Position.Y - y;
        const float distance = dx * dx + dy * dy;
        if (best == nullptr || distance < bestDistance)
        {
            best = entity;
            bestDistance = distance;
        }
    }
    return best;
}
