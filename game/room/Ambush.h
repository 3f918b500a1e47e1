#pragma once

#include <cstdint>

// The ambush of challenge and boss-rush rooms: waves of monsters that keep the room shut while
// they last. Not built yet: no wave set is read from "ambush.xml", so an ambush never starts
// and the room never waits for one.
class Ambush
{
public:
    bool Load(const char*) { return false; }
    // Not built yet: starts nothing, since there are no waves.
    void Start() {}
    // One frame of the running ambush.
    void Update() {}
    // Forgets a running ambush: the flag and both wave counters go back to 0.
    void MakeInactive();
    bool IsActive() const { return m_active; }
    int32_t GetWave() const { return m_wave; }
    // A saved run's ambush taken back: whether it runs and its wave counter.
    void Restore(bool active, int32_t wave)
    {
        m_active = active;
        m_wave = active ? wave : 0;
    }

private:
    bool m_active = false;
    int32_t m_wave = 0;
    int32_t m_wavesLeft = 0;
};
