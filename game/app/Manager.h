#pragma once

#include "app/Options.h"
#include "audio/Music.h"
#include "audio/SFXManager.h"
#include "save/PersistentGameData.h"

// The top-level application object. Least form: the state, the frame counter,
// the members the audio managers use and the save slot's progress.
class Manager
{
public:
    static constexpr int kStateCutscene = 3;

    // 0 none, 1 menu, 2 game, 3 cutscene, 4 nightmare scene.
    int GetState() const { return m_state; }
    int GetFrameCounter() const { return m_frameCounter; }
    // One pass of the main loop; the least form only counts it.
    void Update();

    Music& GetMusic() { return m_music; }
    SFXManager& GetSFXManager() { return m_sfxManager; }
    Options& GetOptions() { return m_options; }
    PersistentGameData& GetPersistentGameData() { return m_persistentGameData; }

private:
    int m_state = 0;
    int m_frameCounter = 0;
    Music m_music;
    SFXManager m_sfxManager;
    Options m_options;
    PersistentGameData m_persistentGameData;
};

// Null while no Manager exists.
extern Manager* g_Manager;

// Plays a sound effect by id through the Manager's sound-effect manager.
void PlaySound(int id, float volume, int frameDelay, bool loop, float pitch);
