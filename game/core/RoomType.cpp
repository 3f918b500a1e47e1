/*
 * Turns a console name into a room type by searching a constant table from the top and comparing
 * whole strings.
 */
#include "core/RoomType.h"

#include <cstring>

namespace {

struct NamedRoomType
{
    const char* Name;
    RoomType Type;
};

// ROOM_NULL and ROOM_DEFAULT have no entry, so no text yields ROOM_DEFAULT. A new type can be
// named only once it is added here.
constexpr NamedRoomType kConsoleNames[] = {
    {"shop", ROOM_SHOP},
    {"error", ROOM_ERROR},
    {"treasure", ROOM_TREASURE},
    {"boss", ROOM_BOSS},
    {"miniboss", ROOM_MINIBOSS},
    {"secret", ROOM_SECRET},
    {"supersecret", ROOM_SUPERSECRET},
    {"arcade", ROOM_ARCADE},
    {"curse", ROOM_CURSE},
    {"challenge", ROOM_CHALLENGE},
    {"library", ROOM_LIBRARY},
    {"sacrifice", ROOM_SACRIFICE},
    {"devil", ROOM_DEVIL},
    {"angel", ROOM_ANGEL},
    {"itemdungeon", ROOM_DUNGEON},
    {"bossrush", ROOM_BOSSRUSH},
    {"vemors", ROOM_VEMORS},
    {"barren", ROOM_BARREN},
    {"chest", ROOM_CHEST},
    {"dice", ROOM_DICE},
    {"blackmarket", ROOM_BLACK_MARKET},
    {"waveexit", ROOM_WAVE_EXIT},
};

} // namespace

RoomType RoomTypeFromName(const char* name)
{
    // strcmp must not be given null, so a null name is answered like an unknown one.
    if (name == nullptr)
        return ROOM_NULL;
    for (const NamedRoomType& entry : kConsoleNames)
        if (std::strcmp(entry.Name, name) == 0)
            return entry.Type;
    return ROOM_NULL;
}
