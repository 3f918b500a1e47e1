#pragma once

#include <string>

#include "save/DailyChallenge.h"
#include "save/GameState.h"
#include "save/Seeds.h"

class Room;

// The root object of a run, reachable through g_Game. Least form: the runs, the frame and
// the rendering do nothing yet.
class Game
{
public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void Load() {}
    void StartNewRun(int, int, int, Seeds) {}
    void ContinueRun(GameState&) {}
    void ContinueRerun(GameState&) {}
    void StartDailyRun(DailyChallenge&) {}
    void StartDebugRun(int, int, const std::string&) {}
    void Exit(bool) {}

    void HandleFrameInput() {}
    void RestorePositions() {}
    void Update() {}
    void Interpolate() {}
    void Render() {}
    // The window layout changed: the run's surfaces are made again.
    void SetLayoutChanged() {}

    // The room being played.
    Room* GetRoom() const { return m_room; }
    Seeds& GetSeeds() { return m_Seeds; }
    int GetChallenge() const { return Challenge; }

    int Challenge = 0;
    int Difficulty = 0;

private:
    Room* m_room;
    Seeds m_Seeds;
};

// Null while no game exists.
extern Game* g_Game;
