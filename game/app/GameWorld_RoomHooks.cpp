/*
 * Passes two floor changes straight to the running game's level.
 */
#include "app/GameWorld.h"

#include <algorithm>

#include "app/Game.h"
#include "level/Level.h"

void GameWorld::RemoveCompassEffect()
{
    if (g_Game != nullptr)
        g_Game->GetLevel().RemoveCompassEffect();
}

void GameWorld::ResetWaveModeWave()
{
    if (g_Game == nullptr)
        return;
    Level& level = g_Game->GetLevel();
    // The wave can only go down: wave 5 with 3 cleared becomes 3, wave 2 stays 2.
    level.SetWaveModeWave(std::min(level.GetWaveModeWave(), level.GetWaveWavesCleared()));
}

