#pragma once

#include <cstdint>

class Music;

// The rules that choose a room's music: a track, and sometimes a short jingle first.
class RoomMusic
{
public:
    struct Situation
    {
        int32_t RoomType = 0;
        int32_t BossID = 0;
        bool Clear = false;
        // The room's coin between the two boss tracks.
        bool AlternateBossMusic = false;
        bool FirstVisit = false;
        bool SurpriseMiniboss = false;
        int32_t Stage = 1;
        int32_t StageType = 0;
    };
    struct Choice
    {
        // 0: keep what plays.
        int32_t Track = 0;
        // 0: no jingle.
        int32_t Jingle = 0;
    };

    // A treasure room's first visit draws its jingle from the global generator.
    static Choice Choose(const Situation& situation);
    // The floor's own track; 0 for none.
    static int32_t FloorTrack(int32_t stage, int32_t stageType);
    // Hands the choice to the music manager, then slides its pitch to the player's factor.
    static void Apply(Music& music, const Choice& choice, float pitch, bool fastMusicChallenge);
    // The first player's music pitch: slowed by two items, hurried by a challenge, or set by
    // the room's broken watch (1 slow, 2 fast).
    static float PitchFactor(bool slowItem, bool fastChallenge, int32_t brokenWatchState);
};
