/*
 * Turns the run's seed effects into two curse bit masks, the curses they force and the curses they
 * block, using one table for both. Neither mask is subtracted from the other here.
 */
#include "app/Game.h"

namespace {

// Blocking is 0 where no single effect blocks the curse, as for 0x10, which only kBlockingAll
// covers.
struct SeedCurse
{
    uint32_t Curse;
    int32_t Forcing;
    int32_t Blocking;
};

constexpr uint32_t kLabyrinth = 0x02;
constexpr uint32_t kAllCurses = 0x7F;
constexpr int32_t kBlockingAll = 70;
constexpr SeedCurse kSeedCurses[] = {
    {0x01, 56, 63}, {kLabyrinth, 57, 64}, {0x04, 58, 65}, {0x08, 59, 66}, {0x10, 62, 0}, {0x20, 60, 67}, {0x40, 61, 68},
};

} // namespace

uint32_t Game::GetCursesFromSeedEffects() const
{
    const int32_t stage = m_level.GetStage();
    // Stages 1, 3, 5 and 7 qualify; elsewhere and in wave mode a forced labyrinth is dropped.
    const bool labyrinthAllowed = (stage & 1) != 0 && stage < 8 && !IsWaveMode();
    uint32_t curses = 0;
    for (const SeedCurse& entry : kSeedCurses)
        if (HasSeedEffect(entry.Forcing) && (entry.Curse != kLabyrinth || labyrinthAllowed))
            curses |= entry.Curse;
    return curses;
}

uint32_t Game::GetCursesBlockedBySeedEffects() const
{
    if (HasSeedEffect(kBlockingAll))
        return kAllCurses;
    uint32_t curses = 0;
    for (const SeedCurse& entry : kSeedCurses)
        if (entry.Blocking != 0 && HasSeedEffect(entry.Blocking))
            curses |= entry.Curse;
    return curses;
}
