#pragma once

#include <cstdint>

class Room;
class SFXManager;

// What the room sounds like: its music, the fire and insect loops of what stands near the
// first player, and the hint cue that pans towards the floor's start.
class RoomSoundscape
{
public:
    explicit RoomSoundscape(Room& room);
    RoomSoundscape(const RoomSoundscape&) = delete;
    RoomSoundscape& operator=(const RoomSoundscape&) = delete;

    // Chooses the room's music and hands it to the music manager.
    void PlayMusic();
    // One frame of the fire and insect loops and of the hint cue.
    void UpdateAmbientSounds();
    // Quiet loops and no hint cue, as in a room just entered.
    void Silence();

    // 1 slows the music, 2 hurries it.
    int32_t BrokenWatchState = 0;
    // The smoothed volumes of the fire and the insect loops.
    float AmbientVolumeA = 0.0f;
    float AmbientVolumeB = 0.0f;
    // -1 while no hint cue runs.
    int32_t HintSoundTimer = -1;

private:
    void UpdateHintCue(SFXManager& sounds);

    Room& m_room;
};
