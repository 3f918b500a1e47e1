/*
 * Converts between floor numbers with stage types and layout store slots. The two floors of a
 * chapter share a slot, so the way back gives the chapter's first floor.
 */
#include "room/StageID.h"

#include "core/ids/RoomIds.h"

StageID GetStageID(int32_t stage, int32_t stageType)
{
    if (stageType == StageTypeAlternative)
        return stage + 18;
    // Floors 5 and 6 with type 2 both give 2 + 3 * 2 + 1 = 9.
    if (stage < 9)
        return stageType + 3 * ((stage - 1) / 2) + 1;
    if (stage == 9)
        return 13;
    if (stage == 12)
        return 26;
    // Floors 10 and 11 remain here: floor 11, type 1 gives 1 + 22 - 6 = 17.
    return stageType + 2 * stage - 6;
}

StageAndType GetStageFromStageID(StageID stageID)
{
    if (stageID >= 1 && stageID <= 12)
        return {(stageID - 1) / 3 * 2 + 1, (stageID - 1) % 3};
    if (stageID == 13)
        return {9, 0};
    if (stageID >= 14 && stageID <= 17)
        return {(stageID - 14) / 2 + 10, (stageID - 14) % 2};
    if (stageID == 26)
        return {12, 0};
    // The wave floors answer stage type 0, not 3.
    if (stageID >= 19 && stageID <= 25)
        return {stageID - 18, 0};
    return {0, 0};
}

bool IsFloorStage(int32_t stage, int32_t stageType)
{
    const bool chapterFloor = stage >= 1 && stage <= 8;
    switch (stageType)
    {
    case StageTypeSecondLook:
        return chapterFloor || stage == StageTen || stage == StageEleven;
    case StageTypeThirdLook:
        return chapterFloor;
    case StageTypeAlternative:
        return stage >= 1 && stage <= 7;
    default:
        return stageType == 0 && stage >= 1 && stage <= StageTwelve;
    }
}
