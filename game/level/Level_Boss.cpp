/*
 * Picks the boss of a floor as a number, by running down a ladder of checks where the first hit
 * returns: fixed stages, then rare picks behind achievements and chances, then a table by stage.
 * Flags kept in the inputs carry choices between floors, so a chapter's second floor can
 * complement its first and one-time bosses are not repeated. Draws come from the level's m_rng, so
 * adding, removing or moving one changes later results for the same seed. ForceHorsemanBoss works
 * afterwards on placed rooms and shares flags 0 to 3 with ChooseBoss.
 */
#include <algorithm>

#include "System/Log.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/RoomIds.h"
#include "level/Level.h"
#include "room/RoomConfig.h"

namespace {

constexpr uint32_t kShiftIdx1516 = 1;

// "set f, answer x": the first time the run meets an alternative boss it takes it, later
// floors go on to the next step.
bool TakeOnce(FloorGenerationInputs& inputs, int32_t flag)
{
    if (inputs.GetStateFlag(flag))
        return false;
    inputs.SetStateFlag(flag, true);
    return true;
}

// Stages 9 and above are left out although some are odd, which keeps the lookups in the
// eight-entry tables within range.
bool IsOddChapterStage(int32_t stage)
{
    return stage == 1 || stage == 3 || stage == 5 || stage == 7;
}

} // namespace

int32_t Level::ChooseBoss(int32_t stage, FloorGenerationInputs& inputs)
{
    RNG r;
    // Takes one draw from m_rng before any return, so even a fixed stage advances the level's
    // generator. The 22 check further down draws from r and leaves m_rng alone.
    r.SetSeed(m_rng.Next(), kShiftIdx1516);
    auto randomInt = [this](uint32_t n) { return m_rng.RandomInt(n); };
    auto ach = [&inputs](int32_t id) { return inputs.IsAchievementUnlocked(id); };
    const int32_t type = m_stageType;

    if (inputs.Challenge == ChallengeDisguisedItems)
        return 30;
    if (stage == 6)
        return 6;
    if (stage == 8)
        return ach(34) ? 25 : 8;
    if (stage == StageEleven && (type == 0 || type == StageTypeSecondLook))
        return type == StageTypeSecondLook ? 40 : 54;
    if (stage == StageTen && (type == 0 || type == StageTypeSecondLook))
        return type == StageTypeSecondLook ? 39 : 24;
    if (stage == 12)
        return 70;

    if (inputs.DailySpecialDate == 13)
    {
        // Zero means no entry, and the choice goes on below. Stage 6 has already returned, so its
        // zero is not consulted.
        static constexpr int32_t kDaily[8] = {0, 60, 43, 50, 23, 51, 0, 15};
        if (stage >= 1 && stage <= 7 && kDaily[stage] != 0)
            return kDaily[stage];
    }

    if (ach(347))
    {
        if (stage == 7)
        {
            const float c = type == StageTypeThirdLook ? 0.33f : 0.1f;
            if (c > m_rng.RandomFloat())
                return 72;
        }
        if (randomInt(5) == 0)
        {
            if (stage == 3)
                inputs.SetStateFlag(42, randomInt(2) == 1);
            const bool f = inputs.GetStateFlag(35);
            if (stage == 3)
                return f ? 67 : 69;
            if (stage == 4)
                return f ? 69 : 67;
            // TakeOnce stands last so the flag is spent only when the stage matches too.
            if ((stage >= 5 && stage <= 7) && TakeOnce(inputs, 43))
                return 68;
        }
    }

    if (ach(346) && randomInt(4) == 0)
    {
        // Odd stages draw the flag and even stages read it, so the two floors of a chapter mirror
        // each other when both get here. If stage 1 draws true it returns 60, and stage 2 then
        // returns 61.
        if (stage <= 8 && stage % 2 == 1)
            inputs.SetStateFlag(35, randomInt(2) == 1);
        const bool f = inputs.GetStateFlag(35);
        const int32_t a = randomInt(2) != 0 ? 59 : 66;
        switch (stage)
        {
        case 1:
            return f ? 60 : 61;
        case 2:
            return f ? 61 : 60;
        case 3:
            return f ? 57 : a;
        case 4:
            return f ? a : 57;
        case 5:
        case 6:
            if (TakeOnce(inputs, 36))
                return 58;
            break;
        default:
            break;
        }
    }

    if (randomInt(6) == 0)
    {
        if (stage <= 8 && stage % 2 == 1)
            inputs.SetStateFlag(20, randomInt(2) == 1);
        const bool f = inputs.GetStateFlag(20);
        int32_t a = randomInt(2) != 0 ? 64 : 44;
        int32_t b = randomInt(2) != 0 ? 65 : 56;
        // The locked case overrides a and b after their draws, so the achievement does not change
        // how many numbers are consumed here.
        if (!ach(346))
        {
            a = 44;
            b = 56;
        }
        if (type == 0)
        {
            switch (stage)
            {
            case 1:
                return f ? a : b;
            case 2:
                return f ? b : a;
            case 3:
                return f ? 47 : 45;
            case 4:
                return f ? 45 : 47;
            case 5:
                return f ? 48 : 46;
            case 6:
                return f ? 46 : 48;
            case 7:
            case 8:
                if (TakeOnce(inputs, 23))
                    return 53;
                break;
            default:
                break;
            }
        }
        else
        {
            // Every stage type other than 0 shares this table. Where a one-time boss is already
            // taken, the break leads on to the later checks.
            switch (stage)
            {
            case 1:
            case 2:
                if (TakeOnce(inputs, 21))
                    return 43;
                break;
            case 3:
                return f ? 50 : 52;
            case 4:
                return f ? 52 : 50;
            case 5:
            case 6:
                if (TakeOnce(inputs, 22))
                    return 51;
                break;
            case 7:
            case 8:
                if (TakeOnce(inputs, 24))
                    return 49;
                break;
            default:
                break;
            }
        }
    }

    // The coin is tossed before the achievement is asked and before it is known whether l1
    // matters, so the toss is consumed either way. l2, l3, l4 and k follow the same pattern.
    const bool l1 = randomInt(2) == 0 && ach(66);
    if (randomInt(5) == 0 && ach(5) && IsOddChapterStage(stage))
    {
        if (r.RandomInt(10) == 0 && TakeOnce(inputs, 28))
            return 22;
        static constexpr int32_t kHorsemen[8] = {0, 9, 0, 10, 0, 11, 0, 12};
        // Stages 1, 3, 5 and 7 give flags 0, 1, 2 and 3. At stage 7 both 12 and 38 use flag 3, so
        // taking one rules out the other.
        const int32_t flag = (stage - 1) / 2;
        if (TakeOnce(inputs, flag))
            return stage == 7 && l1 ? 38 : kHorsemen[stage];
    }

    const bool l2 = randomInt(2) == 0 && ach(68);
    // The chance comes before the stage test, so the draw is made on every stage that gets this
    // far. Swapping the operands would shift all later draws.
    if (randomInt(3) == 0 && stage == 7)
        return l2 ? 42 : 41;
    if (randomInt(10) == 0 && inputs.GetStateFlag(6) && TakeOnce(inputs, 27))
        return 23;
    if (randomInt(3) == 0 && stage == 7)
        return randomInt(2) != 0 ? 33 : 30;
    if (randomInt(4) == 0 && type == StageTypeSecondLook)
    {
        if (stage == 2)
            return randomInt(2) != 0 ? 32 : 18;
        if (stage == 4)
            return randomInt(2) != 0 ? 27 : 36;
    }
    if (randomInt(5) == 0 && IsOddChapterStage(stage))
    {
        static constexpr int32_t kAlternates[8] = {0, 13, 0, 14, 0, 15, 0, 16};
        return kAlternates[stage];
    }
    const bool l3 = randomInt(2) != 0 && ach(16);
    if (randomInt(4) == 0)
    {
        if (stage == 1 && type == 0)
            return l3 ? 20 : 17;
        if (stage == 3)
            return 28;
    }
    const bool l4 = randomInt(2) != 0 && ach(17);
    const bool k = randomInt(2) != 0 && ach(18);
    const int32_t fifthAlt = randomInt(2) != 0 ? 35 : 30;
    const int32_t last = ach(34) ? 25 : 8;
    const int32_t alternate[8] = {34, 37, 29, 26, fifthAlt, 30, 31, last};
    const int32_t normal[8] = {2, 1, l4 ? 21 : 3, 4, k ? 19 : 5, 6, 7, last};

    int32_t index = stage - 1;
    if (stage == 1 || stage == 3)
    {
        // The first floor of a chapter picks one of two neighbouring entries and flag 4 leaves the
        // other for the second floor. At stage 1, true gives index 1; stage 2 then takes 2 - 2 =
        // 0. With false they take 0 and 1.
        const bool second = randomInt(2) == 1;
        inputs.SetStateFlag(4, second);
        index = second ? stage : stage - 1;
    }
    else if (stage == 2 || stage == 4)
        index = inputs.GetStateFlag(4) ? stage - 2 : stage - 1;
    else if (stage == 9)
        return 63;
    // Stage 13, for instance, gives index 12, which is logged and clamped to 7.
    if (index < 0 || index > 7)
    {
        Log(LOG_ASSERT, "choose_boss: Index out of bounds\n");
        // The chapter's last boss stands in for a stage the tables do not cover.
        index = std::clamp(index, 0, 7);
    }
    return type == StageTypeSecondLook ? alternate[index] : normal[index];
}

// Returns 0 when the stage has no entry or the chance fails. The chances are 2% on stages 3 and 4,
// 4% on stage 5 and 2.5% on stage 7. The draw stands before forced, so the challenge consumes the
// same number as a normal run.
int32_t Level::ChooseDoubleTrouble(int32_t stage, const FloorGenerationInputs& inputs)
{
    const bool forced = inputs.Challenge == ChallengeAllChampions;
    switch (stage)
    {
    case 3:
    case 4:
        return (m_rng.Next() % 50 == 0 || forced) ? 3700 : 0;
    case 5:
        return (m_rng.Next() % 25 == 0 || forced) ? 3750 : 0;
    case 7:
        return (m_rng.Next() % 40 == 0 || forced) ? 3800 : 0;
    default:
        return 0;
    }
}

bool Level::ForceHorsemanBoss(uint32_t seed, RoomConfig& config, FloorGenerationInputs& inputs)
{
    int32_t horseman = 0;
    int32_t bossSlot = -1;
    for (int32_t slot = 0; slot < m_roomCount; ++slot)
    {
        const RoomConfig::Room* layout = m_rooms[slot].Data;
        if (layout == nullptr || layout->Type != ROOM_BOSS)
            continue;
        // The first boss room is the one to change. A later boss room that already holds one of
        // these subtypes cancels the replacement.
        if (bossSlot != -1)
        {
            const int32_t s = layout->Subtype;
            if (s == 9 || s == 10 || s == 11 || s == 12 || s == 38)
                horseman = 0;
            continue;
        }
        bossSlot = slot;
        if ((m_stage == 1 || m_stage == 2) && !inputs.GetStateFlag(0))
            horseman = 9;
        else if ((m_stage == 3 || m_stage == 4) && !inputs.GetStateFlag(1))
            horseman = 10;
        else if (m_stage == 5 && !inputs.GetStateFlag(2))
            horseman = 11;
        else if (m_stage == 7 && !inputs.GetStateFlag(3))
            horseman = (m_rng.Next() % 2 == 0 && inputs.IsAchievementUnlocked(AchievementAltRider)) ? 38 : 12;
    }
    // The zero test must come first: horseman is nonzero only once a boss room was found, so it
    // also keeps bossSlot from being used as -1. A room already visited is left as it is.
    if (horseman == 0 || m_rooms[bossSlot].VisitedCount > 0)
        return false;
    // 9 to 12 map to flags 0 to 3 by subtracting 9; 38 needs its own case.
    inputs.SetStateFlag(horseman == 38 ? 3 : std::min(horseman - 9, 3), true);
    RoomDescriptor& record = m_rooms[bossSlot];
    // Asks for the shape and doors of the present layout, so the replacement suits the room's
    // place on the map. On null the room keeps its old layout.
    const RoomConfig::Room* layout = config.GetRandomRoom(seed, true, 0, ROOM_BOSS, record.Data->Shape, 0, -1, 1, 10,
                                                          record.Data->Doors, horseman);
    if (layout != nullptr)
        record.Data = layout;
    return true;
}
