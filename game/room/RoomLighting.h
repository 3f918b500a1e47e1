#pragma once

#include <cstdint>

// When the room is lit by a light map and how strongly the map darkens it. Plain facts in,
// so the rules can be asked without a game.
class RoomLighting
{
public:
    struct Facts
    {
        // The options' lighting switch.
        bool Enabled = true;
        int32_t Stage = 1;
        int32_t StageType = 0;
        bool DarknessCurse = false;
        // The game's darkness, 0..1, and the level it moves towards.
        float Darkness = 0.0f;
        float DarknessTarget = 0.0f;
        bool FirstPlayerHasSpotLight = false;
        bool FirstPlayerHasDimmer = false;
        int32_t LayoutType = 0;
        int32_t RoomIndex = 0;
        // The dark floor's boss in the room, and its health share left.
        bool HasDarkBoss = false;
        float DarkBossHealth = 1.0f;
        // From the first player to the room's centre, in world units.
        float DistanceToCenter = 0.0f;
    };

    // The ambient colour of the light map, before any light is added.
    static constexpr float kAmbient[4] = {0.1f, 0.15f, 0.25f, 1.0f};

    static bool IsDarkStage(int32_t stage, int32_t stageType);
    // Whether the light map is built and laid over the room this frame.
    static bool IsActive(const Facts& facts);
    // The strength of the light map over the room, 0..1.
    static float Alpha(const Facts& facts);

private:
    static float StageBase(const Facts& facts);
};
