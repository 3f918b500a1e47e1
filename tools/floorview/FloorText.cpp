/*
 * Generates a floor in a level the caller supplies, then renders that level as a text report.
 * Build has to run before Describe, which generates nothing itself. The report's first line echoes
 * the request, while the map and room list come from the level.
 */
#include "FloorText.h"

#include <cstdio>

#include "level/Level.h"
#include "room/RoomConfig.h"

namespace FloorText {

namespace {

char TypeLetter(int32_t type)
{
    // Index by room type 0..23.
    static constexpr char kLetters[] = "?o$ETBMsxACHLF!!QRVbKDGX";
    // Type 5 gives 'B'; types 14 and 15 share '!', and anything outside the table gives '?'.
    return type >= 0 && type <= 23 ? kLetters[type] : '?';
}

std::string DoorText(uint32_t doors)
{
    // Slot 0 is the leftmost character, the reverse of binary notation: 0x5 becomes "10100000".
    // Bits above 7 are ignored.
    std::string text(8, '0');
    for (int32_t slot = 0; slot < 8; ++slot)
        if ((doors & (1u << slot)) != 0)
            text[slot] = '1';
    return text;
}

std::string Format(const char* format, auto... args)
{
    // Longer results are cut to 255 characters.
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), format, args...);
    return buffer;
}

} // namespace

bool Build(RoomConfig& config, const Request& request, Level& level)
{
    level.SetStage(request.Stage, request.StageType);
    // Must precede the copy of the level's generator taken below, so that the copy starts from
    // this seed.
    level.SeedFloor(request.StageSeed);
    level.SetCurses(request.Curses);
    // The curse roll draws once from its copy of the floor generator before the floor is
    // built; the curses themselves are given.
    RNG curseRoll = level.GetRNG();
    curseRoll.Next();
    // The build gets its own copy, so the request keeps the values Describe prints later.
    FloorGenerationInputs inputs = request.Inputs;
    return level.BuildFloor(curseRoll, config, inputs);
}

std::string Describe(Level& level, const Request& request)
{
    std::string text = Format("seed %08X stage %d type %d difficulty %d curses %02X\n", request.StageSeed,
                              request.Stage, request.StageType, request.Inputs.Difficulty, request.Curses);
    text += Format("rooms %d, last boss slot %d\n", level.GetRoomCount(), level.GetLastBossRoomListIndex());
    text += "    ";
    // Headings, row labels and cells are all four characters wide, which keeps the columns
    // aligned.
    for (int32_t x = 0; x < Level::kGridSize; ++x)
        text += Format(" %2d ", x);
    text += "\n";
    for (int32_t y = 0; y < Level::kGridSize; ++y)
    {
        text += Format(" %2d ", y);
        for (int32_t x = 0; x < Level::kGridSize; ++x)
        {
            const int32_t slot = level.GetGridSlot(x + Level::kGridSize * y);
            const RoomDescriptor* record = level.GetRoomInSlot(slot);
            if (record == nullptr || record->Data == nullptr)
            {
                text += "  . ";
                continue;
            }
            const bool start = record->GridIndex == Level::kStartRoomIdx;
            // A type 5 room in slot 7 prints " B07"; the start room shows '@' whatever its type.
            text += Format(" %c%02d", start ? '@' : TypeLetter(record->Data->Type), slot);
        }
        text += "\n";
    }
    for (int32_t slot = 0; slot < Level::kRoomSlots; ++slot)
    {
        const RoomDescriptor* record = level.GetRoomInSlot(slot);
        // Slots without room data are skipped, so the printed slot numbers can have gaps.
        if (record->Data == nullptr)
            continue;
        const RoomConfig::Room& layout = *record->Data;
        text += Format("%3d cell %4d type %2d variant %4d subtype %2d shape %2d doors %s seeds %08X %08X %08X%s\n", slot,
                       record->GridIndex, layout.Type, layout.Variant, layout.Subtype, layout.Shape,
                       DoorText(record->AllowedDoors).c_str(), record->DecorationSeed, record->SpawnSeed,
                       record->AwardSeed, record->GetSurpriseMiniboss() ? " surprise" : "");
    }
    return text;
}

} // namespace FloorText
