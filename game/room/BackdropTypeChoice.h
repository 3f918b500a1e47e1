#pragma once

#include <cstdint>

// Which backdrop a room is painted with when it is entered: by its boss, its place on the
// floor, its room type, or the stage it lies on.
class BackdropTypeChoice
{
public:
    // What the choice looks at, gathered by the room.
    struct Facts
    {
        int32_t BossID = 0;
        int32_t RoomIndex = 0;
        int32_t RoomType = 1;
        // The layout's variant and stage slot (0 when the layout names none).
        int32_t LayoutVariant = 0;
        int32_t LayoutStageID = 0;
        // The floor's stage number and stage type.
        int32_t Stage = 1;
        int32_t StageType = 0;
        bool WaveMode = false;
        // The room is the floor's last boss room (its layout is a boss room and its list
        // index is the floor's last boss room index).
        bool LastBossRoom = false;
        uint32_t DecorationSeed = 0;
    };

    // A backdrop type 0..29; 0 paints nothing.
    static int32_t Choose(const Facts& facts);

private:
    static int32_t ByRoomType(int32_t roomType);
    static int32_t BySuperSecretVariant(int32_t variant, bool waveMode);
    static int32_t ByStage(const Facts& facts);
};
