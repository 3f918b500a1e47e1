/*
 * Chooses the stage that follows the current one, its stage type, and the curses of a floor.
 * SetNextStage works from m_stage, the room the player stands in and the curses in force, and only
 * at its end writes m_stage and m_stageType. RollCurses reads m_stage to decide which curses fit,
 * so it judges whichever stage is set when it is called. m_curses holds only the floor's own
 * result; GetCurses lays the run seed's forced and blocked curses over it on each read.
 */
#include "System/Log.h"
#include "core/Difficulty.h"
#include "core/LuaCallbacks.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/RoomIds.h"
#include "entity/FeedbackServices.h"
#include "entity/RunStateServices.h"
#include "level/Level.h"

namespace {

constexpr int32_t kWaveLastStage = 7;
// The run's state flag that takes the route to the stage 10 of type 1.
constexpr int32_t kAltRouteFlag = 19;
constexpr int32_t kDailyNoCurses = 18;
constexpr int32_t kDailyThreeCurses = 38;
constexpr uint32_t kDailyCurses = 0x4C;

// The next stage of a normal run, 0 for a stage past the last.
int32_t NormalNextStage(int32_t stage)
{
    if (stage == 0)
        return 1;
    if (stage >= 1 && stage <= 7)
        return stage + 1;
    // Stage 8 passes over StageNine, which SetNextStage picks only by the room the player leaves
    // from.
    if (stage == 8 || stage == StageNine)
        return StageTen;
    if (stage == StageTen || stage == StageEleven)
        return StageEleven;
    if (stage == StageTwelve)
        return StageTwelve;
    // A stage matched by no case gives -1, which SetNextStage logs and turns into 0.
    return -1;
}

// The reverse route of challenge 31; -1 where it has no answer.
int32_t ReverseNextStage(int32_t stage)
{
    if (stage == 0)
        return StageEleven;
    if (stage == 1 || stage == 2)
        return 1;
    if (stage >= 3 && stage <= 8)
        return stage - 1;
    // Going back from StageTen lands on 8, so StageNine has no place on this route.
    if (stage == StageTen)
        return 8;
    if (stage == StageEleven)
        return StageTen;
    // StageNine and StageTwelve end here. SetNextStage then logs the stage but keeps the answer of
    // the normal route.
    return -1;
}

// The alternative stage type of stages 1 to 8, each pair behind its achievement.
bool AltTypeUnlocked(int32_t stage, const FloorGenerationInputs& inputs, const int32_t (&achievements)[3])
{
    // Stages 1 and 2 share index 0, 3 and 4 index 1, 5 and 6 index 2. Stages 7 and 8 fail here
    // because NextStageType lets them through without an achievement.
    if (stage >= 1 && stage <= 6)
        return inputs.IsAchievementUnlocked(achievements[(stage - 1) / 2]);
    return false;
}

constexpr int32_t kFirstAltAchievements[3] = {86, 87, 88};
constexpr int32_t kSecondAltAchievements[4] = {342, 343, 344, 345};

} // namespace

int32_t Level::GetAbsoluteStage(int32_t difficulty) const
{
    if (!IsWaveDifficulty(difficulty))
        return m_stage;
    // Each wave stage stands for a pair of normal ones: 1, 2, 3 and 4 become 1, 3, 5 and 7, and 5
    // becomes 10. Stages 6 and 7 have no counterpart and give 0.
    if (m_stage <= 4)
        return 2 * m_stage - 1;
    return m_stage == 5 ? 10 : 0;
}

bool Level::CanStageHaveCurseOfLabyrinth(int32_t difficulty) const
{
    // The curse makes SetNextStage skip a stage, so it fits only the first stage of a pair.
    return (m_stage & 1) != 0 && m_stage < 8 && !IsWaveDifficulty(difficulty);
}

bool Level::IsNextStageAvailable(const FloorGenerationInputs& inputs) const
{
    if (m_stage == StageEleven)
        return false;
    if (IsWaveDifficulty(inputs.Difficulty) && m_stage == kWaveLastStage)
        return false;
    // Challenge 0 means no challenge. Reaching the end stage already counts as the end, as it does
    // for the daily goal below.
    if (inputs.Challenge != 0 && m_stage >= inputs.ChallengeEndStage)
        return false;
    return !(inputs.DailyRunActive && m_stage >= inputs.DailyGoalStage);
}

// Must run before the curses of the new floor are rolled, because the skip below depends on the
// curses of the floor being left.
void Level::SetNextStage(const FloorGenerationInputs& inputs)
{
    const int32_t current = m_stage;
    int32_t next = 0;
    if (IsWaveDifficulty(inputs.Difficulty))
    {
        // Stage 7 repeats itself; a stage below 0 or above 7 is logged and restarts at 0.
        next = current >= 0 && current < kWaveLastStage ? current + 1 : (current == kWaveLastStage ? kWaveLastStage : 0);
        if (next == 0)
            Log(LOG_ASSERT, "Wrong Stage (Wave Mode)");
    }
    else
    {
        next = NormalNextStage(current);
        if (inputs.Challenge == ChallengeBossRoomStart && ReverseNextStage(current) >= 0)
            next = ReverseNextStage(current);
        if (next < 0 || (inputs.Challenge == ChallengeBossRoomStart && ReverseNextStage(current) < 0))
            Log(LOG_ASSERT, "Wrong Stage");
        next = next < 0 ? 0 : next;
    }
    // On the normal route stage 1 leads to 2 + 1 = 3, and stage 7 to 8 + 2 = 10.
    if ((GetCurses() & kCurseLabyrinth) != 0)
        next += current == 1 || current == 3 || current == 5 ? 1 : (current == 7 ? 2 : 0);

    int32_t type = IsWaveDifficulty(inputs.Difficulty) ? StageTypeAlternative : NextStageType(next, inputs);
    if (!IsWaveDifficulty(inputs.Difficulty) && next == StageTen)
    {
        // The room being left can divert the run from StageTen. The type was worked out for
        // StageTen, so a diverted stage falls back to type 0.
        if (m_currentRoomIdx == RoomIndexHollow)
            next = StageNine;
        else if (m_currentRoomIdx == RoomIndexDarkAntechamber)
            next = StageTwelve;
        if (next != StageTen)
            type = 0;
    }
    m_stage = next;
    m_stageType = type;
    Feedback().ShowStageOnNightmareBar(m_stage, m_stageType);
}

int32_t Level::NextStageType(int32_t next, const FloorGenerationInputs& inputs) const
{
    // StageEleven keeps the type of the stage before it, so m_stageType must still hold the old
    // value here.
    if (next == StageEleven)
        return m_stageType;
    if (next == StageTen)
        return inputs.Challenge != ChallengeBossRoomStart && inputs.GetStateFlag(kAltRouteFlag) ? 1 : 0;
    if (!inputs.StartSeedSet)
        Log(LOG_ASSERT, "Error: Game Start Seed was not set.\n");
    // A stage outside the table gets seed 0.
    const uint32_t seed = next >= 0 && next < static_cast<int32_t>(inputs.StageSeeds.size()) ? inputs.StageSeeds[next] : 0;
    int32_t type = 0;
    if ((seed & 1) == 0 && (AltTypeUnlocked(next, inputs, kFirstAltAchievements) || next == 7 || next == 8))
        type = 1;
    // Tested last, so type 2 wins when both fit. With everything unlocked on stage 3, seed 4 gives
    // type 1, seeds 3 and 6 give type 2 and seed 5 gives type 0.
    if (seed % 3 == 0 && next >= 1 && next <= 8 && inputs.IsAchievementUnlocked(kSecondAltAchievements[(next - 1) / 2]))
        type = 2;
    return type;
}

// Draws from a copy of m_rng and returns the advanced copy; m_rng itself does not move, so the
// caller decides whether to keep the new state.
RNG Level::RollCurses(const FloorGenerationInputs& inputs)
{
    const bool hard = inputs.Difficulty == DifficultyHard;
    // The odds are one in this number. Each later condition that holds replaces the number before
    // it, so the last match counts, not the lowest.
    uint32_t odds = hard ? 10 : 80;
    if (inputs.IsAchievementUnlocked(AchievementFirstWin))
        odds = hard ? 5 : 30;
    if (inputs.IsAchievementUnlocked(AchievementMoreBossColors))
        odds = hard ? 3 : 10;
    if (inputs.CurseOddsRaised || inputs.DailyRunActive)
        odds = hard ? 2 : 5;

    RNG roll = m_rng;
    m_curses = 0;
    if (!inputs.HasCollectible(CollectibleCurseImmunity) && inputs.DailySpecialDate != kDailyNoCurses)
    {
        if (roll.RandomInt(odds) == 0)
            m_curses = DrawCurse(roll, inputs.Difficulty);
        // The callback runs even when no curse was drawn, and its answer replaces the drawn one.
        m_curses = static_cast<uint32_t>(LuaCallbacks::PostCurseEval(static_cast<int32_t>(m_curses)));
    }
    if (inputs.DailySpecialDate == kDailyThreeCurses)
        m_curses |= kDailyCurses;
    if (inputs.Challenge != 0)
    {
        // Blocking comes after forcing, so a curse in both masks is left out.
        m_curses = (m_curses | inputs.ChallengeForcedCurses) & ~inputs.ChallengeBlockedCurses;
        // A challenge may force the labyrinth on every floor; it is dropped on those that cannot
        // have it.
        if (!CanStageHaveCurseOfLabyrinth(inputs.Difficulty))
            m_curses &= ~kCurseLabyrinth;
    }
    if (m_stage == StageNine || inputs.VictoryLaps >= 3)
        m_curses &= ~kCurseDarkness;
    return roll;
}

// A curse the floor cannot have gives 0 and is not drawn again, so a successful roll can still end
// without a curse.
uint32_t Level::DrawCurse(RNG& roll, int32_t difficulty) const
{
    switch (roll.Next() % 6)
    {
    case 0:
        if (!CanStageHaveCurseOfLabyrinth(difficulty))
            return 0;
        Log(LOG_INFO, "Curse of the Labyrinth!\n");
        return kCurseLabyrinth;
    case 1:
        if (IsWaveDifficulty(difficulty))
            return 0;
        Log(LOG_INFO, "Curse of the Lost!\n");
        return kCurseLost;
    case 2:
        Log(LOG_INFO, "Curse of Darkness!\n");
        return kCurseDarkness;
    case 3:
        Log(LOG_INFO, "Curse of the Unknown\n");
        return kCurseUnknown;
    case 4:
        if (IsWaveDifficulty(difficulty))
            return 0;
        Log(LOG_INFO, "Curse of Maze\n");
        return kCurseMaze;
    default:
        Log(LOG_INFO, "Curse of Blind\n");
        return kCurseBlind;
    }
}

uint32_t Level::GetCurses() const
{
    // Blocked bits are cleared last and so beat both the floor's curses and the forced ones.
    return (m_curses | RunState().SeedForcedCurses()) & ~RunState().SeedBlockedCurses();
}
