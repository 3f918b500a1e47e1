#pragma once

#include "save/PersistentGameData.h"

// The top-level state machine of the program. Least form: the save slot's progress that
// the entity model reaches through it.
class Manager
{
public:
    PersistentGameData& GetPersistentGameData() { return m_persistentGameData; }

private:
    PersistentGameData m_persistentGameData;
};

// Null while no Manager exists.
extern Manager* g_Manager;

// Plays a sound effect by id through the Manager's sound-effect manager. Least form: silent.
void PlaySound(int id, float volume, int frameDelay, bool loop, float pitch);
