#pragma once

#include <array>
#include <cstdint>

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

// A fixed ring of requests: no allocation while the run steps. A request that finds it full is
// dropped and logged once until the program drains it again.
class RunRequests
{
public:
    // Many kills in one step each book the bestiary and a counter or two.
    static constexpr int32_t kCapacity = 256;

    // False when the ring was full and the request was dropped.
    bool Push(const RunRequest& request);
    // The oldest request; false when none waits.
    bool Pop(RunRequest& request);
    int32_t Count() const { return m_count; }
    // The index-th oldest of those waiting, index below Count().
    const RunRequest& At(int32_t index) const;
    void Clear();

private:
    std::array<RunRequest, kCapacity> m_ring{};
    int32_t m_first = 0;
    int32_t m_count = 0;
    bool m_dropLogged = false;
};
