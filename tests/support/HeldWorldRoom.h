#pragma once

#include <functional>
#include <utility>

#include "entity/WorldServices.h"

// Makes the world answer with a test's room while it lives; while the test names none, the one
// held before it answers, or the lookup set before the first. Holders go in the reverse order
// they came, as members and locals do.
class HeldWorldRoom
{
public:
    explicit HeldWorldRoom(std::function<RoomServices*()> room)
        : m_room(std::move(room)), m_below(s_top), m_previous(World().RoomLookupSet())
    {
        s_top = this;
        World().SetRoomLookup(&Answer);
    }
    ~HeldWorldRoom()
    {
        s_top = m_below;
        World().SetRoomLookup(m_previous);
    }
    HeldWorldRoom(const HeldWorldRoom&) = delete;
    HeldWorldRoom& operator=(const HeldWorldRoom&) = delete;

private:
    static RoomServices* Answer() { return s_top != nullptr ? s_top->Ask() : nullptr; }

    RoomServices* Ask() const
    {
        if (RoomServices* room = m_room())
            return room;
        if (m_below != nullptr)
            return m_below->Ask();
        return m_previous != nullptr ? m_previous() : nullptr;
    }

    inline static HeldWorldRoom* s_top = nullptr;
    std::function<RoomServices*()> m_room;
    HeldWorldRoom* m_below;
    WorldServices::RoomLookup m_previous;
};
