#include "room/RoomShape.h"

namespace {

struct ShapeInfo
{
    int32_t Width;
    int32_t Height;
    uint32_t DoorSlots;
};

// Index = shape; slots as bits 0..7 (left, up, right, down of the first cell, then of the
// second).
constexpr ShapeInfo kShapes[] = {
    {0, 0, 0x00},   {13, 7, 0x0F},  {13, 7, 0x05},  {13, 7, 0x0A},  {13, 14, 0x5F},
    {13, 14, 0x0A}, {26, 7, 0xAF},  {26, 7, 0x05},  {26, 14, 0xFF}, {26, 14, 0xFF},
    {26, 14, 0xFF}, {26, 14, 0xFF}, {26, 14, 0xFF},
};

const ShapeInfo& InfoOf(int32_t shape)
{
    return IsRoomShape(shape) ? kShapes[shape] : kShapes[0];
}

} // namespace

int32_t GetRoomShapeWidth(int32_t shape)
{
    return InfoOf(shape).Width;
}

int32_t GetRoomShapeHeight(int32_t shape)
{
    return InfoOf(shape).Height;
}

uint32_t GetRoomShapeDoorSlots(int32_t shape)
{
    return InfoOf(shape).DoorSlots;
}
