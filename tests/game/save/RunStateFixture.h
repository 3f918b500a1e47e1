/*
 * Supplies the fixed saved run used by the run-state and rerun tests, and the comparison that
 * checks a run read back against it. FillFixedRun clears a GameState and fills it through FillRoom
 * and FillPlayer; ExpectSameRun walks the same fields through the helpers for floors, rooms,
 * cells, kept entities and item pools. A field added to the file needs a value in the filling half
 * and a line in the comparing half. Other tests rely on particular values here, through byte
 * searches, log lines and stored listings, so a changed value has to be changed there as well.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "save/GameState.h"

// A saved run with a distinct value in every field the run-state file carries, so that a
// field written in the wrong place or read into the wrong member shows.
inline void FillRoom(RoomDescriptor& room, RoomLayoutKey& key, int32_t n)
{
    key = RoomLayoutKey{n + 1, n + 2, n + 3};
    room.GridIndex = 80 + n;
    room.SafeGridIndex = 81 + n;
    room.ListIndex = n;
    room.AllowedDoors = static_cast<uint8_t>(0x05 + n);
    // Depends on both slot and room: slot 2 of room 1 gets 21, so a shifted slot and a swapped
    // room both show.
    for (size_t slot = 0; slot < room.DoorTargetGridIndex.size(); ++slot)
        room.DoorTargetGridIndex[slot] = static_cast<int32_t>(slot) * 10 + n;
    // 0x105 has a bit above the low byte, which a field saved as one byte would lose.
    room.DisplayFlags = 0x105u + static_cast<uint32_t>(n);
    room.VisitedCount = 3 + n;
    // The version test expects the third flag to come back from version 63 on and to be missing
    // before.
    room.Flags = RoomDescriptor::kFlagClear | RoomDescriptor::kFlagHasWater | RoomDescriptor::kFlagNoReward;
    room.ClearCount = 4 + n;
    room.SurpriseMinibossVariant = 5 + n;
    room.PitsCount = 6 + n;
    room.DecorationSeed = 0x1000u + static_cast<uint32_t>(n);
    room.SpawnSeed = 0x2000u + static_cast<uint32_t>(n);
    room.AwardSeed = 0x3000u + static_cast<uint32_t>(n);
    room.RoomState = {11, 12, 13, 14, 15, 16, 17, 18};
    room.ShopItemIdx = 7 + n;
    room.ShopItemDiscountIdx = 8 + n;
    // Filling a cell makes the room keep its cells; rooms left untouched stay without them, and
    // one test relies on that difference.
    GridEntity::Desc& rock = room.SavedGrid[20];
    rock.Type = GridEntityType::Rock;
    rock.Variant = 1;
    rock.State = 2;
    rock.SpawnCount = 3;
    rock.SpawnSeed = 0xCAFEu;
    rock.Initialized = true;
    rock.VariableSeed = 0xBEEFu;
    rock.VarData = 4;
    // A second cell far from the first, with only its type set, checks the position of cells late
    // in the grid.
    room.SavedGrid[447].Type = GridEntityType::Poop;
    SavedEntity pickup;
    pickup.Type = 5;
    pickup.Variant = 20;
    pickup.SubType = 1 + n;
    pickup.ExtraValue = 2;
    pickup.Charge = 3;
    pickup.Price = 15;
    // False, because the reset value is true: a flag that was not read back would show.
    pickup.AutoUpdatePrice = false;
    pickup.ShopItemId = 4;
    pickup.Touched = true;
    // Fractions such as .5 and .25 are exact in binary, so the comparison can ask for equality
    // without a tolerance.
    pickup.Position = ZIRK::Math::Vector2(120.5f, 240.25f);
    pickup.TheresOptionsPickup = true;
    pickup.InitSeed = 0xAAAA0001u;
    pickup.DropSeed = 0xBBBB0002u;
    // Eight different bytes, so swapped halves or a wrong byte order change the value.
    pickup.BombFlags = 0x0102030405060708ull;
    pickup.SpawnerType = 6;
    pickup.SpawnerVariant = 7;
    pickup.IsFetus = true;
    pickup.ExplosionDamage = 100.0f;
    pickup.RadiusMultiplier = 1.5f;
    room.SavedEntities = {pickup};
    // Only type and variant are set, so an entity with its other fields at their defaults is saved
    // too, and twice, to give this list a length different from the one above.
    SavedEntity effect;
    effect.Type = 1000;
    effect.Variant = 9 + n;
    room.PersistentEffects = {effect, effect};
    room.ConsumedSpawns.set(5);
    // Bit 77 lies past the first 64 bits, so a set saved only in part would lose it.
    room.ConsumedSpawns.set(77);
}

// Fills the player record with small distinct numbers and with lists of different lengths. The log
// test names several of these lengths and values, and the damage test searches the file for the
// costume and familiar lists, so changes here must be carried over to both.
inline void FillPlayer(PlayerRecord& p)
{
    p.PlayerType = 3;
    // One below MaxHearts, so the rerun test can see the hearts refilled to 6.
    p.Hearts = 5;
    p.MaxHearts = 6;
    p.SoulHearts = 7;
    p.BlackHearts = 0x5;
    p.EternalHearts = 1;
    p.JarHearts = 2;
    p.JarFlies = 3;
    p.Coins = 12;
    p.Keys = 4;
    p.Bombs = 9;
    p.GoldenKey = 1;
    p.GoldenBomb = 0;
    p.Trinket20Hits = 8;
    p.DamagedInRoom = 1;
    p.Trinket97Hits = 10;
    p.BonusFamiliars = 11;
    p.Trinket24Timer = 13;
    p.LastPillColor = 14;
    p.BoneHeartMask = 0x3;
    p.BoneHearts = 2;
    p.StatWords = {1, 2, 3, 4, 5, 6, 7, 8};
    // Negative and zero entries check that signs survive and that positions count.
    p.StatModifiers = {0.5f, -0.25f, 1.0f, 0.0f, 2.0f, -1.0f};
    p.HealingKills = 15;
    p.ChargingKills = 16;
    p.ActiveItem = 45;
    // Below the full charge of 4 that the rerun test gives item 45, so that refill is visible too.
    p.ActiveCharge = 2;
    p.BatteryCharge = 1;
    p.SecondaryActiveItem = {33, 3, 4};
    p.SpriteScale = ZIRK::Math::Vector2(1.25f, 0.75f);
    p.SizeScaleB = ZIRK::Math::Vector2(1.5f, 1.5f);
    p.SizeScaleA = ZIRK::Math::Vector2(0.5f, 2.0f);
    // The first field does not follow the position in the list, so the two pockets cannot be mixed
    // up unnoticed.
    p.Pockets = {PlayerRecord::PocketSlot{1, 5}, PlayerRecord::PocketSlot{0, 9}};
    for (size_t i = 0; i < p.FormCounters.size(); ++i)
        p.FormCounters[i] = static_cast<int32_t>(i) * 2;
    // The zeros between the counts make the position matter: the same numbers shifted by one place
    // would not compare equal.
    p.CollectibleCounts = {0, 1, 0, 2, 0, 1};
    p.AbsorbedItems = {4, 8};
    p.Trinkets = {17, 23};
    p.PermanentTrinkets = {0, 1, 1, 0};
    // Stored as the count 2 and the words 1, 3, 0, 7, the sequence the damage test looks for to
    // find the costume count.
    p.Costumes = {{1, 3}, {0, 7}};
    p.CollectibleSeeds = {0x11u, 0x22u};
    p.TrinketSeeds = {0x33u};
    p.PillSeeds = {0x44u, 0x55u, 0x66u};
    p.CardSeeds = {0x77u};
    p.PillEffectUses = {0, 3, 1};
    p.BabyRngSeed = 0xDEADu;
    p.BabyChoiceCount = 3;
    p.BabyChoices = {59, 60, 61, 0, 0};
    p.Collectible157Hits = 17;
    p.TotalDamageTaken = 18;
    // The -1 checks that a negative word keeps its sign.
    p.FriendBallEnemy = PlayerRecord::Follower{10, 1, 0, -1, 5.0f, 10.0f};
    p.Followers = {PlayerRecord::Follower{20, 0, 1, 2, 3.5f, 7.0f}};
    p.ChargedItems = {PlayerRecord::ChargedItem{5, 100, 45, 3, 999}};
    p.ItemStateWords = {1, 0, 2, 3};
    p.StatMultipliers = {1.5f, 1.0f, 0.5f, 2.0f};
    p.GoldenHearts = 1;
    p.GoldenHeartsShown = 1;
    p.ActiveDamageBonus = 0.75f;
    // The damage test finds this familiar by its words, starting from the count 1 and the seed
    // 0x99, and expects the co-player count right behind it.
    p.Familiars = {PlayerRecord::Familiar{0x99u, 2, 0, 1, 2, 3, 4, 5}};
    p.CoPlayers = {CoPlayerRecord{59, 2, 4, 1, 0, 0, 0, 0, 0x1u, 0x0u}};
    p.HasSubPlayer = 1;
    // Differs from the co-player above in nine of ten fields, so one record read in place of the
    // other shows.
    p.SubPlayer = CoPlayerRecord{19, 3, 6, 0, 0, 1, 1, 1, 0x0u, 0x1u};
    p.BonusTearSteps = 3;
}

// Overwrites whatever the state held, so two states filled by this function hold the same run.
// PlayerExtra gets no value here; the test for version 66 sets it itself.
inline void FillFixedRun(GameState& s)
{
    // Comes first, because it would wipe the values set below; fields not set afterwards keep
    // their cleared values.
    s.Clear();
    s.playerType = 4;
    s.Challenge = 7;
    s.IsRerun = 1;
    s.RunSeeds.CustomRun = 1;
    s.RunSeeds.StartSeed = 0x12345678u;
    s.RunSeeds.Effects.set(3);
    // Bit 70 lies past the first 64, as with the consumed spawns of a room.
    s.RunSeeds.Effects.set(70);
    s.AchievementBlock = 1;
    s.Difficulty = 2;
    s.StateFlagCount = 44;
    // Every third flag is set here and every second one in the floor's own flags, so the two
    // arrays cannot stand in for each other.
    for (size_t i = 0; i < s.StateFlags.size(); ++i)
        s.StateFlags[i] = i % 3 == 0 ? 1 : 0;
    s.LastDevilRoomStage = 11;
    s.TreasureRoomsVisited = 12;
    s.StagesWithoutHeartsPicked = 13;
    s.StagesWithoutDamage = 14;
    s.DevilRoomDeals = 15;
    s.RoomLayoutValue = 16;
    s.WaveDonationModifier = 17;
    s.AngelDonationModifier = 18;
    s.BossRushParTime = 19;
    s.StageNineParTime = 20;
    s.FrameCount = 21;
    s.RunTime = 22;
    // The second entry is item 45 at frame 900. Tests check its item id and, in one case, replace
    // its time with -1.
    s.History = {ItemHistoryEntry{300, 1, 1, 0, 4, 0}, ItemHistoryEntry{900, 45, 2, 1, 1, 3}};
    s.FloorNameValue = 23;
    s.VictoryLap = 24;
    s.LastLevelWithoutHalfHp = 25;
    s.AmbushActive = 1;
    s.AmbushWave = 26;
    for (size_t i = 0; i < s.ScoreSheetState.size(); ++i)
        s.ScoreSheetState[i] = 100 + static_cast<int32_t>(i);
    FloorRecord& f = s.Floor;
    f.Stage = 3;
    f.StageType = 1;
    f.StartingRoomIndex = 84;
    f.LastBossRoomListIndex = 1;
    f.Curses = 0x21u;
    f.DungeonPlacementSeed = 0xABCDEF01u;
    f.DevilAngelRngState = 0x01234567u;
    f.AngelRoomChance = 0.25f;
    f.HeartPicked = 1;
    f.DevilRoomDisabled = 0;
    f.CanSeeEverything = 1;
    f.HasBossChallenge = 1;
    for (size_t i = 0; i < f.StateFlags.size(); ++i)
        f.StateFlags[i] = i % 2 == 0 ? 1 : 0;
    f.WaveModeWave = 2;
    // Gives 1, 8, 15 and so on, so a seed read from the wrong place differs from its neighbour.
    for (size_t i = 0; i < f.WaveWaveSeeds.size(); ++i)
        f.WaveWaveSeeds[i] = static_cast<uint32_t>(i) * 7u + 1u;
    f.SpecialTreasureRoomIndex = 9;
    f.WaveModeWaveSaved = 1;
    f.WaveWaveRewardLevel = 3;
    // Counts the placed rooms in slots 0 and 1. Slot 130, filled below, is off the grid and is not
    // part of this count, but the file carries it all the same.
    f.RoomCount = 2;
    FillRoom(f.Rooms[0], f.LayoutKeys[0], 0);
    FillRoom(f.Rooms[1], f.LayoutKeys[1], 1);
    FillRoom(f.Rooms[130], f.LayoutKeys[130], 2);
    // -1 marks cells without a room. Cells 84 and 85 then hold 0 and 1, the list indices FillRoom
    // gives to the two placed rooms.
    f.Grid.fill(-1);
    f.Grid[84] = 0;
    f.Grid[85] = 1;
    f.CurrentRoomIndex = 85;
    f.PreviousRoomIndex = 84;
    f.DungeonReturnPosition = ZIRK::Math::Vector2(100.5f, 200.25f);
    f.DungeonReturnRoomIndex = 84;
    f.EnterDoor = 2;
    // Counts down from 17 to 5 over thirteen words. The damage test searches for this run of
    // values to find the room count behind it.
    for (size_t i = 0; i < s.NightmareValues.size(); ++i)
        s.NightmareValues[i] = 17 - static_cast<int32_t>(i);
    s.ModsEnabled = 1;
    FillPlayer(s.Player);
    ItemPoolState& pools = s.ItemPools;
    // Two weights in the first list, one in the list at index 25 and none in the others, so lists
    // of different lengths, empty ones included, are saved.
    pools.PoolWeights[0] = {1.0f, 0.5f};
    pools.PoolWeights[25] = {0.25f};
    for (size_t i = 0; i < pools.BibleUpgrades.size(); ++i)
        pools.BibleUpgrades[i] = static_cast<int32_t>(i % 4);
    pools.StartSeed = 0x5EEDu;
    pools.LastPool = 3;
    pools.PoolRngSeed = 0x1111u;
    pools.TrinketRngSeed = 0x2222u;
    pools.SpecialFactor = 0.5f;
    // 553 and 129 are the lengths for version 53 and later; the version test replaces both lists
    // before writing an older one.
    pools.Removed.assign(553, false);
    pools.Removed[45] = true;
    // Starts from true with one false, the reverse of the removed items, so inverted or exchanged
    // flag lists show.
    pools.TrinketsAvailable.assign(129, true);
    pools.TrinketsAvailable[2] = false;
    for (size_t i = 0; i < pools.PillEffects.size(); ++i)
        pools.PillEffects[i] = static_cast<int32_t>(i) + 1;
    pools.PillsIdentified[4] = true;
    s.PlayerManagerSeed = 0x0BADF00Du;
    s.FortunesSeed = 0x600DF00Du;
    s.LastLevelWithDamage = 2;
    s.EncounteredBosses = {GameState::EncounteredBoss{1, 0}, GameState::EncounteredBoss{19, 1}};
}

// Works only inside functions whose parameters are named expected and actual. It prints the
// field's name on failure and is undefined again at the end, so it does not reach the tests that
// include this header.
#define EXPECT_SAME(field) EXPECT_EQ(expected.field, actual.field) << #field

inline void ExpectSameCell(const GridEntity::Desc& expected, const GridEntity::Desc& actual)
{
    EXPECT_SAME(Type);
    EXPECT_SAME(Variant);
    EXPECT_SAME(State);
    EXPECT_SAME(SpawnCount);
    EXPECT_SAME(SpawnSeed);
    EXPECT_SAME(Initialized);
    EXPECT_SAME(VariableSeed);
    EXPECT_SAME(VarData);
}

inline void ExpectSameKept(const SavedEntity& expected, const SavedEntity& actual)
{
    EXPECT_SAME(Type);
    EXPECT_SAME(Variant);
    EXPECT_SAME(SubType);
    EXPECT_SAME(ExtraValue);
    EXPECT_SAME(Charge);
    EXPECT_SAME(Price);
    EXPECT_SAME(AutoUpdatePrice);
    EXPECT_SAME(ShopItemId);
    EXPECT_SAME(Touched);
    EXPECT_SAME(Position);
    EXPECT_SAME(TheresOptionsPickup);
    EXPECT_SAME(InitSeed);
    EXPECT_SAME(DropSeed);
    EXPECT_SAME(BombFlags);
    EXPECT_SAME(SpawnerType);
    EXPECT_SAME(SpawnerVariant);
    EXPECT_SAME(IsFetus);
    EXPECT_SAME(ExplosionDamage);
    EXPECT_SAME(RadiusMultiplier);
}

// Compares the plain fields first, then the grid cell by cell, then the two entity lists.
inline void ExpectSameRoom(const RoomDescriptor& expected, const RoomDescriptor& actual)
{
    EXPECT_SAME(GridIndex);
    EXPECT_SAME(SafeGridIndex);
    EXPECT_SAME(ListIndex);
    EXPECT_SAME(AllowedDoors);
    EXPECT_SAME(DoorTargetGridIndex);
    EXPECT_SAME(DisplayFlags);
    EXPECT_SAME(VisitedCount);
    EXPECT_SAME(Flags);
    EXPECT_SAME(ClearCount);
    EXPECT_SAME(SurpriseMinibossVariant);
    EXPECT_SAME(PitsCount);
    EXPECT_SAME(DecorationSeed);
    EXPECT_SAME(SpawnSeed);
    EXPECT_SAME(AwardSeed);
    EXPECT_SAME(RoomState);
    EXPECT_SAME(ShopItemIdx);
    EXPECT_SAME(ShopItemDiscountIdx);
    EXPECT_SAME(ConsumedSpawns);
    for (size_t cell = 0; cell < expected.SavedGrid.size(); ++cell)
        ExpectSameCell(expected.SavedGrid[cell], actual.SavedGrid[cell]);
    // A failed ASSERT leaves just this function, which keeps the loop below from indexing past a
    // shorter list; the caller goes on with the next room.
    ASSERT_EQ(expected.SavedEntities.size(), actual.SavedEntities.size());
    for (size_t i = 0; i < expected.SavedEntities.size(); ++i)
        ExpectSameKept(expected.SavedEntities[i], actual.SavedEntities[i]);
    ASSERT_EQ(expected.PersistentEffects.size(), actual.PersistentEffects.size());
    for (size_t i = 0; i < expected.PersistentEffects.size(); ++i)
        ExpectSameKept(expected.PersistentEffects[i], actual.PersistentEffects[i]);
}

inline void ExpectSameFloor(const FloorRecord& expected, const FloorRecord& actual)
{
    EXPECT_SAME(Stage);
    EXPECT_SAME(StageType);
    EXPECT_SAME(StartingRoomIndex);
    EXPECT_SAME(LastBossRoomListIndex);
    EXPECT_SAME(Curses);
    EXPECT_SAME(DungeonPlacementSeed);
    EXPECT_SAME(DevilAngelRngState);
    EXPECT_SAME(AngelRoomChance);
    EXPECT_SAME(HeartPicked);
    EXPECT_SAME(DevilRoomDisabled);
    EXPECT_SAME(CanSeeEverything);
    EXPECT_SAME(HasBossChallenge);
    EXPECT_SAME(StateFlagCount);
    EXPECT_SAME(StateFlags);
    EXPECT_SAME(WaveModeWave);
    EXPECT_SAME(WaveWaveSeeds);
    EXPECT_SAME(SpecialTreasureRoomIndex);
    EXPECT_SAME(WaveModeWaveSaved);
    EXPECT_SAME(WaveWaveRewardLevel);
    EXPECT_SAME(RoomCount);
    // Compared over the whole array, unlike the rooms: the keys of unused slots must come back
    // unchanged too.
    EXPECT_SAME(LayoutKeys);
    EXPECT_SAME(Grid);
    EXPECT_SAME(CurrentRoomIndex);
    EXPECT_SAME(PreviousRoomIndex);
    EXPECT_SAME(DungeonReturnPosition);
    EXPECT_SAME(DungeonReturnRoomIndex);
    EXPECT_SAME(EnterDoor);
    // The file carries the placed rooms and the off-grid ones.
    for (size_t slot = 0; slot < expected.Rooms.size(); ++slot)
    {
        // With a room count of 2 this skips slots 2 to 127 and compares 0, 1 and everything from
        // 128 up.
        if (slot >= static_cast<size_t>(expected.RoomCount) && slot < 128)
            continue;
        // The cells and fields of many rooms share the same names, so the slot number is added to
        // their failure messages.
        SCOPED_TRACE("room slot " + std::to_string(slot));
        ExpectSameRoom(expected.Rooms[slot], actual.Rooms[slot]);
    }
}

// The lists are compared as whole vectors, so a different length fails as well as a different
// value.
inline void ExpectSamePools(const ItemPoolState& expected, const ItemPoolState& actual)
{
    EXPECT_SAME(PoolWeights);
    EXPECT_SAME(BibleUpgrades);
    EXPECT_SAME(StartSeed);
    EXPECT_SAME(LastPool);
    EXPECT_SAME(PoolRngSeed);
    EXPECT_SAME(TrinketRngSeed);
    EXPECT_SAME(SpecialFactor);
    EXPECT_SAME(Removed);
    EXPECT_SAME(TrinketsAvailable);
    EXPECT_SAME(PillEffects);
    EXPECT_SAME(PillsIdentified);
}

// Lets the History vectors be compared with EXPECT_EQ. It compares raw bytes, padding included, so
// it suits an entry whose fields leave no gaps between them.
inline bool operator==(const ItemHistoryEntry& a, const ItemHistoryEntry& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// Every field the file carries; the derived seeds are not among them.
inline void ExpectSameRun(const GameState& expected, const GameState& actual)
{
    EXPECT_SAME(playerType);
    EXPECT_SAME(Challenge);
    EXPECT_SAME(IsRerun);
    EXPECT_SAME(RunSeeds.CustomRun);
    EXPECT_SAME(RunSeeds.StartSeed);
    EXPECT_SAME(RunSeeds.Effects);
    EXPECT_SAME(AchievementBlock);
    EXPECT_SAME(Difficulty);
    EXPECT_SAME(StateFlagCount);
    EXPECT_SAME(StateFlags);
    EXPECT_SAME(LastDevilRoomStage);
    EXPECT_SAME(TreasureRoomsVisited);
    EXPECT_SAME(StagesWithoutHeartsPicked);
    EXPECT_SAME(StagesWithoutDamage);
    EXPECT_SAME(DevilRoomDeals);
    EXPECT_SAME(RoomLayoutValue);
    EXPECT_SAME(WaveDonationModifier);
    EXPECT_SAME(AngelDonationModifier);
    EXPECT_SAME(BossRushParTime);
    EXPECT_SAME(StageNineParTime);
    EXPECT_SAME(FrameCount);
    EXPECT_SAME(RunTime);
    EXPECT_SAME(History);
    EXPECT_SAME(FloorNameValue);
    EXPECT_SAME(VictoryLap);
    EXPECT_SAME(LastLevelWithoutHalfHp);
    EXPECT_SAME(AmbushActive);
    EXPECT_SAME(AmbushWave);
    EXPECT_SAME(ScoreSheetState);
    EXPECT_SAME(NightmareValues);
    EXPECT_SAME(ModsEnabled);
    // The player record is compared as a whole by its own operator, so a failure here does not
    // tell which field differs.
    EXPECT_TRUE(expected.Player == actual.Player) << "player record";
    // Version 65 does not carry the extras, so both sides hold defaults there; with the version 66
    // listing these lines compare real values.
    EXPECT_SAME(PlayerExtra.ItemTimerA);
    EXPECT_SAME(PlayerExtra.ItemTimerB);
    EXPECT_SAME(PlayerExtra.CoPlayerControllers);
    EXPECT_SAME(PlayerManagerSeed);
    EXPECT_SAME(FortunesSeed);
    EXPECT_SAME(LastLevelWithDamage);
    EXPECT_SAME(EncounteredBosses);
    // Floor and pools come last, since their helpers print the longest lists of failures.
    ExpectSameFloor(expected.Floor, actual.Floor);
    ExpectSamePools(expected.ItemPools, actual.ItemPools);
}

#undef EXPECT_SAME
