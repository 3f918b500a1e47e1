#pragma once

#include <cstdint>

#include "core/RequestRing.h"

// What the run asks of the program that owns it: effects on the save slot and on the run's end
// that stand above the rules asking for them. Kept in the order asked and carried out by the
// program where the step lets them land as they always did.
struct RunRequest
{
    enum class Kind : uint8_t
    {
        EndRun,
        DiscardSavedRun,
        FinishChallenge,
        ForgetRerunPocketCard,
        IncreaseEventCounter,
        CountEventInAnyRun,
        CountPickup,
        ScoreRoomExplored,
        ScoreRoomCleared,
        CountAngelKill,
        RecordBestiaryHit,
        RecordBestiaryDeath,
        RecordBestiaryKill,
        IncreaseLevelCounter,
        AddBeatenBoss,
        AddBeatenMiniBoss,
        SetCompletionMark,
        SetProgressReadOnly,
        UnlockAchievement,
        SaveChangedProgress,
    };

    Kind What = Kind::EndRun;
    int32_t First = 0;
    int32_t Second = 0;
    bool Flag = false;
};

// The run's requests in the order asked, until the program carries them out.
class RunRequests final : public RequestRing<RunRequest, 256>
{
public:
    // Many kills in one step each book the bestiary and a counter or two.
    RunRequests() : RequestRing("Run requests") {}
};
