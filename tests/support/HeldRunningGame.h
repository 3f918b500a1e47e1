#pragma once

#include <functional>
#include <utility>

#include "room/RunningGame.h"

// Makes the rooms' facts name a test's game parts while it lives; the lookup set before it
// answers again once it goes. Holders go in the reverse order they came, as members do.
class HeldRunningGame
{
public:
    explicit HeldRunningGame(std::function<RunningGame::Parts()> parts)
        : m_parts(std::move(parts)), m_below(s_top), m_previous(Running().PartsLookupSet())
    {
        s_top = this;
        Running().SetPartsLookup(&Answer);
    }
    ~HeldRunningGame()
    {
        s_top = m_below;
        Running().SetPartsLookup(m_previous);
    }
    HeldRunningGame(const HeldRunningGame&) = delete;
    HeldRunningGame& operator=(const HeldRunningGame&) = delete;

private:
    static RunningGame::Parts Answer() { return s_top != nullptr ? s_top->m_parts() : RunningGame::Parts{}; }

    inline static HeldRunningGame* s_top = nullptr;
    std::function<RunningGame::Parts()> m_parts;
    HeldRunningGame* m_below;
    RunningGame::PartsLookup m_previous;
};
