#pragma once

#include <cstdint>

// The outline of a room on the floor grid. One floor cell holds an interior of 13 columns
// by 7 rows; the L shapes lack one quarter of a two-by-two block.
enum RoomShape : int32_t
{
    ROOM_SHAPE_NONE = 0,
    ROOM_SHAPE_SMALL = 1,
    ROOM_SHAPE_SMALL_NARROW_H = 2,
    ROOM_SHAPE_SMALL_NARROW_V = 3,
    ROOM_SHAPE_TALL = 4,
    ROOM_SHAPE_TALL_NARROW = 5,
    ROOM_SHAPE_WIDE = 6,
    ROOM_SHAPE_WIDE_NARROW = 7,
    ROOM_SHAPE_BIG = 8,
    ROOM_SHAPE_L_NO_TOP_LEFT = 9,
    ROOM_SHAPE_L_NO_TOP_RIGHT = 10,
    ROOM_SHAPE_L_NO_BOTTOM_LEFT = 11,
    ROOM_SHAPE_L_NO_BOTTOM_RIGHT = 12,
    // No shape; filters read it as any shape.
    ROOM_SHAPE_ANY = 13,
};

constexpr int32_t kRoomShapeCount = 12;

constexpr bool IsRoomShape(int32_t shape)
{
    return shape >= ROOM_SHAPE_SMALL && shape <= ROOM_SHAPE_L_NO_BOTTOM_RIGHT;
}

// Interior columns and rows of a layout of the shape (13 or 26, 7 or 14): the room's fixed
// tables assume them. 0 for a value that is no shape.
int32_t GetRoomShapeWidth(int32_t shape);
int32_t GetRoomShapeHeight(int32_t shape);
// The door slots 0..7 a room of the shape can have, as a bit set: the second cell's slots
// only where the shape has a second cell on that side, and no slots on the closed sides of
// the narrow shapes.
uint32_t GetRoomShapeDoorSlots(int32_t shape);
