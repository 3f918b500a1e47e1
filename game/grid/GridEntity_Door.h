#pragma once

#include <cstdint>

#include "grid/GridEntity.h"

// A door between two rooms. Not built yet: the room types it connects, its looks and its
// locks; meanwhile it opens and closes, and an open door lets the player through.
class GridEntity_Door : public GridEntity
{
public:
    enum eState : int32_t
    {
        STATE_UNSET = 0,
        STATE_CLOSED = 1,
        STATE_OPEN = 2,
    };

    // True when the door's target or current room is of that type.
    bool IsRoomType(int32_t roomType) const;
    void Open();
    void Close(bool force);
    bool IsOpen() const { return m_desc.State == STATE_OPEN; }

protected:
    // A new or restored door stands closed.
    void LoadGraphics() override;
};
