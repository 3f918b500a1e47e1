#pragma once

#include <cstdint>
// The run's own state: its flags, its challenge or daily run, its clocks, its seeds and how it
// ends.
// The app installs one at start; every answer here is the neutral one given while none is
// (null, 0, false, nothing done).
class RunStateServices
{
public:
    virtual ~RunStateServices() = default;

    // Stays installed until another replaces it; null uninstalls.
    static void Install(RunStateServices* services);

    virtual bool GameStateFlag(int32_t) const { return false; }
    virtual void SetGameStateFlag(int32_t) {}

    // The saved run goes once a death ends the run for sure.
    virtual void DiscardSavedRun() {}

    // The run ends with that ending (1 a death).
    virtual void EndRun(int32_t) {}

    // The daily run's special date; 0 outside daily runs.
    virtual int32_t DailySpecialDate() const { return 0; }

    // What the big chest's endings read and do: the daily run's end stage and path flag, and the
    // challenge finished.
    virtual int32_t DailyEndStage() const { return 0; }
    virtual bool DailyAltPath() const { return false; }
    virtual void FinishChallenge() {}

    // The rerun record forgets the card: the first of its pocket slots holding it empties and
    // the slot after it moves up. Nothing without a rerun record.
    virtual void ForgetRerunPocketCard(int32_t) {}

    // The last floor the players passed with more than half a heart; 0 without a game.
    virtual int32_t LastStageWithHealth() const { return 0; }
    virtual void SetLastStageWithHealth(int32_t) {}

    // The end stage and the path flags of the run's challenge, else of its daily run.
    struct RunContext
    {
        bool Present = false;
        bool IsChallenge = false;
        int32_t EndStage = 0;
        bool AltPath = false;
        bool FinalPath = false;
    };
    virtual RunContext CurrentRunContext() { return {}; }

    // The last stage on which a player took damage; 0 when none did.
    virtual int32_t LastLevelWithDamage() { return 0; }

    // What the special exit doors read and book of the run: its clock and par times in logic
    // frames, the stage of the last deal door and whether the run is marked.
    virtual int32_t RunTimeCounter() { return 0; }
    virtual int32_t BossRushParTime() { return 0; }
    virtual int32_t PaleFleshParTime() { return 0; }
    virtual int32_t LastDevilRoomStage() { return 0; }
    virtual void SetLastDevilRoomStage(int32_t) {}
    virtual bool IsModifiedRun() { return false; }

    // The run's state flags (0..43), which outlast the floors; false without a game.
    virtual bool RunStateFlag(int32_t) { return false; }
    virtual void SetRunStateFlag(int32_t, bool) {}

    // Curse bits the run's special seeds force on the floor, and those they block.
    virtual uint32_t SeedForcedCurses() { return 0; }
    virtual uint32_t SeedBlockedCurses() { return 0; }

    // The floor counter of the special seed that repeats floors; 0 when that seed is off.
    virtual int32_t SeedFloorCounter() { return 0; }

    // The first player's character, the index of its player record.
    virtual int32_t PlayerType() { return 0; }
};

// The installed services; a neutral one while none is.
RunStateServices& RunState();
