/*
 * Returns a run record to its empty state in place. Clear resets the run's fields and calls
 * ClearFloor for the floor part, which can also be emptied alone. The class initializers act only
 * at construction, so a field added to the record keeps its old value here until it gets a line of
 * its own.
 */
#include "save/GameState.h"

void GameState::Clear()
{
    playerType = 0;
    RunSeeds = SeedsRecord();
    PlayerManagerSeed = 0;
    FortunesSeed = 0;
    Challenge = 0;
    RunFlag = 0;
    IsRerun = 0;
    AchievementBlock = 0;
    Difficulty = 0;
    StateFlagCount = 0;
    StateFlags.fill(0);
    LastDevilRoomStage = 0;
    TreasureRoomsVisited = 0;
    StagesWithoutHeartsPicked = 0;
    StagesWithoutDamage = 0;
    DevilRoomDeals = 0;
    RoomLayoutValue = 0;
    WaveDonationModifier = 0;
    AngelDonationModifier = 0;
    BossRushParTime = 0;
    StageNineParTime = 0;
    FrameCount = 0;
    RunTime = 0;
    History.clear();
    RoomWeights.Clear();
    FloorNameValue = 0;
    VictoryLap = 0;
    LastLevelWithoutHalfHp = 0;
    AmbushActive = 0;
    AmbushWave = 0;
    ScoreSheetState.fill(0);
    ClearFloor();
    Player = PlayerRecord();
    LastLevelWithDamage = 0;
    EncounteredBosses.clear();
    ItemPools = ItemPoolState();
    NightmareValues.fill(0);
    ModsEnabled = 0;
    PlayerExtra = PlayerExtras();
    EventCounters.fill(0);
    // The empty value is -1, as in the class initializer, not 0.
    LeaveDoor = -1;
    RewindCount = 0;
    Version = 0;
    // CloudMode is not reset, so a deletion after a Clear still goes to the same storage.
    ChecksumValue = 0;
}

void GameState::ClearFloor()
{
    FloorRecord& floor = Floor;
    floor.Stage = 0;
    floor.StageType = 0;
    floor.StartingRoomIndex = 0;
    floor.LastBossRoomListIndex = -1;
    floor.Curses = 0;
    floor.DungeonPlacementSeed = 0;
    floor.DevilAngelRngState = 0;
    floor.AngelRoomChance = 0.0f;
    floor.HeartPicked = 0;
    floor.DevilRoomDisabled = 0;
    floor.CanSeeEverything = 0;
    floor.HasBossChallenge = 0;
    // Goes back to the full capacity, while the run's own StateFlagCount goes to 0 in Clear.
    floor.StateFlagCount = kFloorStateFlagCapacity;
    floor.StateFlags.fill(0);
    floor.WaveModeWave = 0;
    floor.WaveWaveSeeds.fill(0);
    floor.SpecialTreasureRoomIndex = -1;
    floor.WaveModeWaveSaved = 0;
    floor.WaveWaveRewardLevel = 0;
    floor.RoomCount = 0;
    // Assigning one descriptor at a time keeps the temporary to the size of a single room.
    for (RoomDescriptor& room : floor.Rooms)
        room = RoomDescriptor();
    floor.LayoutKeys.fill(RoomLayoutKey{});
    floor.Grid.fill(0);
    floor.CurrentRoomIndex = 0;
    floor.PreviousRoomIndex = 0;
    floor.DungeonReturnPosition = ZIRK::Math::Vector2();
    floor.DungeonReturnRoomIndex = 0;
    floor.EnterDoor = -1;
}
