/*
 * Settles the wins of the last floors: it books counters, marks and achievements, leaves the
 * prizes and opens the ways on. SpawnFinalFloorAward builds a short-lived FinalFloorAward over the
 * caller's room, RNG, places and context, and its Run picks one handler: wave modes first, then
 * one special boss, then the stage. The handlers share small helpers that spawn chests,
 * collectibles and trap doors. Chests, collectibles and chance rolls draw from the shared award
 * RNG, so their order matters, while trap doors, trophies and the light beam take their seeds from
 * Random() and leave it alone.
 */
#include <cmath>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "Math/Vector2.h"
#include "audio/Music.h"
#include "core/Difficulty.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/EventCounterIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/RoomRuleIds.h"
#include "core/ids/RunRuleIds.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "entity/EntityFlag.h"
#include "entity/FeedbackServices.h"
#include "entity/FirstPlayer.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunRecordServices.h"
#include "entity/RunStateServices.h"
#include "player/Entity_Player.h"
#include "room/RoomPartHost.h"
#include "room/RoomClearAward.h"

using ZIRK::Math::Vector2;

namespace {

// The column count of kCompletion; a player type from 18 up unlocks nothing there.
constexpr int32_t kPlayerTypesWithTable = 18;
constexpr int32_t kEndingFirst = 2;
constexpr int32_t kEndingFinalPath = 8;
// The last argument of SpawnGridEntity, which sets this trap door apart from the ordinary ones
// that pass 0.
constexpr int32_t kVoidTrapDoorData = 1;
// A path collectible stands here when only one is offered.
constexpr float kPathPrizeX = 320.0f;
// Fixed coordinates. In a 15 by 9 room they match the place two cells below the centre, (320, 280
// + 80).
constexpr float kPathPrizeY = 360.0f;
// The two exits of stages 8 and 9 stand in this row, a cell left and right of the centre.
constexpr float kExitRowY = 280.0f;
// Stage 12's random pool draws from 0..16, with 16 standing for pool 25.
constexpr uint32_t kRandomPoolCount = 17;
constexpr int32_t kReplacedPool = 16;
constexpr int32_t kSubstitutePool = 25;
constexpr float kSlotDistance = 80.0f;
constexpr float kRunEndTimeLimit = 36000.0f;

// The completion achievement of each win by player type.
enum CompletionTable
{
    // The values are row numbers of kCompletion, so both must keep the same order.
    // kCompletionTables stays last because it gives the number of rows.
    TableBossRush,
    TableFinalPath,
    TableStageEightHard,
    TableStageNine,
    TableStageTenAlt,
    TableStageTen,
    TableStageElevenAlt,
    TableStageEleven,
    TableStageTwelve,
    TableWave,
    TableWaveHard,
    kCompletionTables
};

// Rows follow CompletionTable and columns the player type: TableStageNine for type 0 gives 179.
// Some types share an achievement, as types 8 and 11 do with 105 in the first row.
constexpr int32_t kCompletion[kCompletionTables][kPlayerTypesWithTable] = {
    {70, 109, 110, 108, 114, 112, 115, 9, 105, 125, 133, 105, 108, 222, 240, 314, 397, 397},
    {205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 213, 208, 216, 217, 317, 403, 403},
    {167, 168, 171, 170, 174, 169, 177, 173, 172, 176, 175, 172, 170, 223, 241, 318, 392, 392},
    {179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 187, 182, 190, 191, 315, 398, 398},
    {106, 20, 21, 107, 29, 76, 54, 126, 116, 121, 129, 116, 107, 218, 236, 310, 393, 393},
    {43, 45, 46, 72, 48, 44, 56, 127, 117, 122, 130, 117, 72, 220, 237, 311, 394, 394},
    {49, 50, 75, 77, 113, 53, 55, 128, 118, 123, 131, 118, 77, 219, 238, 312, 395, 395},
    {149, 71, 51, 52, 73, 111, 74, 47, 119, 124, 132, 119, 52, 221, 239, 313, 396, 396},
    {282, 283, 284, 285, 286, 288, 287, 290, 291, 289, 293, 291, 285, 292, 294, 295, 401, 401},
    {192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 200, 195, 203, 204, 316, 399, 399},
    {296, 297, 298, 299, 300, 302, 301, 304, 305, 303, 307, 305, 299, 306, 308, 309, 400, 400},
};

// Player types outside the table are skipped, which also keeps a negative type from indexing
// before the row.
void UnlockCompletion(CompletionTable table)
{
    const int32_t playerType = RunState().PlayerType();
    if (playerType >= 0 && playerType < kPlayerTypesWithTable)
        Run::UnlockAchievement(kCompletion[table][playerType]);
}

void Count(int32_t counter)
{
    Records().CountEventInAnyRun(counter);
}

void Mark(int32_t mark, bool hard)
{
    Records().SetCompletionMark(mark, RunState().PlayerType(), hard);
}

// True for DifficultyHard alone. The hard wave mode is another value, so WaveFinalBoss works out
// its own flag.
bool IsHard()
{
    return CurrentStepFacts().Difficulty == DifficultyHard;
}

// Progress is read-only on a victory lap: each lap's achievement is let through on its own.
void UnlockVictoryLaps()
{
    const int32_t laps = Run::VictoryLap();
    const int32_t lapAchievements[3] = {321, 360, 337};
    // One achievement for each lap reached, at most three: two laps give 321 and 360 but not 337.
    // Without a lap the loop doesn't run and the read-only state isn't touched.
    for (int32_t lap = 0; lap < 3 && laps > lap; ++lap)
    {
        // Lifts the read-only state just for this unlock, unless the run is modified, and sets it
        // again right after.
        Records().SetProgressReadOnly(RunState().IsModifiedRun());
        Records().UnlockAchievementInTurn(lapAchievements[lap]);
        Records().SetProgressReadOnly(true);
    }
}

// No challenge, no daily run and not a wave mode.
bool IsPlainRun()
{
    const StepFacts facts = CurrentStepFacts();
    return facts.Challenge == 0 && !Run::IsDailyRun() && !facts.IsWaveMode();
}

const Entity_Player* FirstEntityPlayer()
{
    return Entity_Player::From(Run::FirstPlayerIfAny());
}

} // namespace

// The wins of the last floors: what they book, the prizes they leave and the ways on.
class FinalFloorAward
{
public:
    // Stores references only, so the RNG, places and context must live as long as this object.
    // SpawnFinalFloorAward uses it as a temporary within one call.
    FinalFloorAward(RoomPartHost& room, RoomClearAward& award, RNG& rng, const RoomAwardPlaces& places,
                    const RoomBossAwardContext& context)
        : m_room(room)
        , m_award(award)
        , m_rng(rng)
        , m_places(places)
        , m_context(context)
    {
    }

    // Inside this class the name Run means this method, so the global Run has to be written ::Run.
    void Run()
    {
        // Tested before the boss and stage, so a wave run doesn't reach the stage handlers,
        // whatever its stage number.
        if (CurrentStepFacts().IsWaveMode())
        {
            WaveFinalBoss();
            return;
        }
        if (m_room.GetBossID() == BossWithoutWalls)
        {
            FinalPathBoss();
            return;
        }
        // A stage without a case leaves no prize and books nothing here.
        switch (m_context.Stage)
        {
        case 6: StageSix(); break;
        case 8:
        case 9: StageEightOrNine(); break;
        case 10: StageTen(); break;
        case 11: StageEleven(); break;
        case 12: StageTwelve(); break;
        default: break;
        }
    }

private:
    // Not the plain opposite of Continues: without a run context both are true. With one, exactly
    // one of them is.
    bool ContextEndsHere() const { return !m_context.Run.Present || m_context.Run.EndStage <= m_context.Stage; }

    // The shared condition of the void trap door rolls; a run that ends on this floor fails it.
    bool IsVoidGateOpen() const
    {
        return m_context.Continues && ::Run::IsAchievementUnlocked(AchievementVoidGate) &&
               CurrentStepFacts().Challenge != ChallengeBossRoomStart;
    }

    // Spawns at the position as given; a caller that wants the cell cleared prepares it first.
    void SpawnBigChest(const Vector2& position)
    {
        Feedback().DeferPopups();
        ActiveRoom().Spawn(EntPickup, PickupBigChest, position, Vector2(), nullptr, 0, m_rng.Next());
    }

    // A chest when the run can go on, the trophy when it ends here.
    void SpawnEndPrize()
    {
        Vector2 position = m_places.Centre;
        m_award.PrepareAwardPosition(position);
        if (m_context.Continues)
            SpawnBigChest(position);
        else
            ActiveRoom().Spawn(EntPickup, PickupTrophy, position, Vector2(), nullptr, 0, Random());
    }

    void SpawnVoidTrapDoor()
    {
        // Searches from the centre for a free place, since the centre is where the end prize goes.
        int32_t index = m_room.GetGrid().GetGridIndex(m_room.FindFreePickupSpawnPosition(m_places.Centre, 80.0f, true));
        m_award.PrepareAwardGridIndex(index);
        m_room.SpawnGridEntity(index, GridEntityType::TrapDoor, 0, Random(), kVoidTrapDoorData);
    }

    void SpawnTrapDoorAt(int32_t index)
    {
        m_award.PrepareAwardGridIndex(index);
        m_room.SpawnGridEntity(index, GridEntityType::TrapDoor, 0, Random(), 0);
    }

    // The position is a copy, so moving it off a blocked cell doesn't change the caller's places.
    // The optional out pointer receives the spawned entity for MarkAsChoice.
    void SpawnCollectible(Vector2 position, int32_t collectible, Entity** spawned = nullptr)
    {
        m_award.PrepareAwardPosition(position);
        Entity* entity = ActiveRoom().Spawn(EntPickup, PickupCollectible, position, Vector2(), nullptr, collectible,
                                            m_rng.Next());
        if (spawned != nullptr)
            *spawned = entity;
    }

    // Books the win first, because one of the ways out below ends the run.
    void FinalPathBoss()
    {
        Count(EventFinalPathWins);
        Mark(116, IsHard());
        Records().AddBeatenBoss(BossWithoutWalls);
        UnlockCompletion(TableFinalPath);
        ::Run::UnlockAchievement(AchievementFinalPath);
        // A run set on the final path is complete here: it gets its trophy and makes no void roll.
        if (m_context.Run.FinalPath)
        {
            m_award.SpawnTrophy(m_places.Centre);
            return;
        }
        // The toss is drawn before the gate is tested, so it happens with the gate closed too.
        // Failing either one ends the run.
        if (m_rng.RandomInt(2) == 0 && IsVoidGateOpen())
        {
            SpawnBigChest(m_places.Centre);
            SpawnVoidTrapDoor();
            return;
        }
        RunState().EndRun(kEndingFinalPath);
    }

    void StageSix()
    {
        // Continues and ContextEndsHere hold together just when there is no run context, since
        // EndStage can't be both above the stage and not above it. Such a run ends here until the
        // first win is unlocked.
        if (!::Run::IsAchievementUnlocked(AchievementFirstWin) && m_context.Continues && !m_context.Run.FinalPath && ContextEndsHere())
            RunState().EndRun(kEndingFirst);
        else
        {
            m_award.SpawnFloorExit(m_places, m_context.Continues);
            SpawnPathCollectible();
            // The gate is tested before the 1 in 20 roll, unlike in the other handlers, so a
            // closed gate draws nothing here.
            if (IsVoidGateOpen() && m_rng.RandomInt(20) == 0 && HasVoidWorthyPlayer())
                SpawnVoidTrapDoor();
        }
        // Unlocked on both ways out, after the ending or the exit.
        for (int32_t achievement : {4, 5, 6})
            ::Run::UnlockAchievement(achievement);
    }

    // Twenty collectibles, or a damage stat above 100.
    static bool HasVoidWorthyPlayer()
    {
        const Entity_Player* player = FirstEntityPlayer();
        if (player == nullptr)
            return false;
        int32_t total = 0;
        // Sums the counts, so several copies of one collectible count separately: five items held
        // four times each reach the 20.
        for (int32_t count : player->Inventory.CollectibleNum)
            total += count;
        return total >= 20 || player->Stats.Damage > 100.0f;
    }

    // Offers the collectible that leads to a path: a seeded one while both paths are locked, a
    // pair to choose from when both are open, or the single one that suits the run.
    void SpawnPathCollectible()
    {
        const Vector2 single(kPathPrizeX, kPathPrizeY);
        const bool upper = ::Run::IsAchievementUnlocked(AchievementUpperPath);
        const bool lower = ::Run::IsAchievementUnlocked(AchievementLowerPath);
        if (!upper && !lower)
        {
            const int32_t collectible = m_room.GetSeededCollectible(m_rng.Next());
            SpawnCollectible(single, collectible);
            return;
        }
        // A copy, because the lines below may fill it in and m_context has to stay as it was.
        RunStateServices::RunContext path = m_context.Run;
        // A holder of this item without a run context is treated as bound for stage 11 off the
        // alternate path, which ends in a single CollectibleFlickerB when a path is unlocked.
        if (!path.Present && FirstPlayer::HasCollectible(CollectibleStartRoomPrize))
        {
            path.Present = true;
            path.EndStage = 11;
            path.AltPath = false;
        }
        // EndStage 10 still gets the pair if both paths are open; 11 and above gets one.
        const bool goesDeep = path.Present && path.EndStage > 10;
        if (upper && lower && !goesDeep)
        {
            Entity* first = nullptr;
            Entity* second = nullptr;
            SpawnCollectible(m_places.BelowLeft, CollectibleFlickerA, &first);
            // Removed by hand because this prize is fixed and wasn't drawn from a pool.
            Pools().RemoveCollectibleFromPool(CollectibleFlickerA);
            SpawnCollectible(m_places.BelowRight, CollectibleFlickerB, &second);
            Pools().RemoveCollectibleFromPool(CollectibleFlickerB);
            RoomClearAward::MarkAsChoice(first, second);
            return;
        }
        // B when the upper path is locked or the context isn't on the alternate path; otherwise A.
        // With only the upper path unlocked and no context this gives A.
        const int32_t collectible =
            !upper || (path.Present && !path.AltPath) ? CollectibleFlickerB : CollectibleFlickerA;
        SpawnCollectible(single, collectible);
        Pools().RemoveCollectibleFromPool(collectible);
    }

    void StageEightOrNine()
    {
        const int32_t s = m_context.Stage;
        const bool challengeFinal = m_context.Run.IsChallenge && m_context.Run.FinalPath;
        // The run closes with the end prize until the way on has been earned: on stage 8 by the
        // achievement, on stage 9 by event counter 158 being above 0. Runs on the final path, or
        // with a context that goes further, skip this.
        if (!(s == 8 && ::Run::IsAchievementUnlocked(AchievementSpecialDevilRoom)) && !(s == 9 && Records().EventCounter(158) > 0) &&
            !m_context.Run.FinalPath && ContextEndsHere())
            SpawnEndPrize();
        else if (!m_context.Continues)
            m_award.SpawnTrophy(m_places.Centre);
        else
        {
            const Vector2 middle = m_room.GetGrid().GetCenterPos();
            // The trap door, left of the middle, is withheld from an alternate-path run unless it
            // is a challenge on the final path. With the middle at x 320 it stands at 280.
            if (!(m_context.Run.AltPath && !challengeFinal))
                SpawnTrapDoorAt(m_room.GetGrid().GetGridIndex(Vector2(middle.X - 40.0f, kExitRowY)));
            // The mirror case: a context off the alternate path gets no light beam. A final-path
            // challenge gets both exits, and so does a run without a context unless the joined key
            // piece is held.
            const bool contextWithoutUp = m_context.Run.Present && !m_context.Run.AltPath && !challengeFinal;
            if (!contextWithoutUp && !FirstPlayer::HasCollectible(CollectibleKeyPieceJoined))
            {
                int32_t index = m_room.GetGrid().GetGridIndex(Vector2(middle.X + 40.0f, kExitRowY));
                m_award.PrepareAwardGridIndex(index);
                // Uses the position of the prepared cell, because preparing may have moved the
                // index away from the place first asked for.
                ActiveRoom().Spawn(EntEffect, EffectLightBeam, m_room.GetGrid().GetGridPosition(index), Vector2(), nullptr, 0,
                                   Random());
            }
        }
        // Stage 8 books its win and returns, so the lines after this block belong to stage 9,
        // which has no void roll.
        if (s == 8)
        {
            // The completion achievement of stage 8 needs hard difficulty, while the mark is set
            // on either with its hard flag.
            if (IsHard())
                UnlockCompletion(TableStageEightHard);
            Count(EventFloorEndings);
            Mark(27, IsHard());
            Count(EventRestartsLeft);
            if (m_rng.RandomInt(10) == 0 && IsVoidGateOpen())
                SpawnVoidTrapDoor();
            return;
        }
        Count(EventStageNineWins);
        UnlockCompletion(TableStageNine);
        Mark(144, IsHard());
        ::Run::UnlockAchievement(AchievementVoidGate);
        RunState().SetRunStateFlag(RunFlagStageNineWon, true);
    }

    void StageTen()
    {
        // Stage type 0 is the plain version of the floor; other types use the alternate row,
        // counter and mark.
        const bool plain = CurrentStepFacts().StageType == 0;
        UnlockCompletion(plain ? TableStageTen : TableStageTenAlt);
        if (plain)
        {
            ::Run::UnlockAchievement(AchievementBossColors);
            Count(EventStageTenWins);
            Mark(55, IsHard());
        }
        else
        {
            Count(EventCursesMoreOften);
            Mark(41, IsHard());
        }
        SpawnEndPrize();
        // Values 0 to 14 of 100 pass, a 15 percent chance.
        if (m_rng.RandomInt(100) < 15 && IsVoidGateOpen())
            SpawnVoidTrapDoor();
    }

    void StageEleven()
    {
        const bool plain = CurrentStepFacts().StageType == 0;
        UnlockCompletion(plain ? TableStageEleven : TableStageElevenAlt);
        // The time limit, the run flag and the victory laps are looked at just for the plain
        // version of stage 11.
        if (plain)
        {
            Count(EventStageElevenWins);
            Mark(97, IsHard());
            ::Run::UnlockAchievement(AchievementNoPlaceholders);
            // Strictly below the limit: frame 35999 qualifies, 36000 doesn't.
            if (static_cast<float>(CurrentStepFacts().FrameCount) < kRunEndTimeLimit)
                ::Run::UnlockAchievement(AchievementQuickFinish);
            if (!RunState().RunStateFlag(41))
                ::Run::UnlockAchievement(AchievementCleanFinish);
            UnlockVictoryLaps();
            if (IsPlainRun())
                Feedback().ShowVictoryLapPrompt();
        }
        else
        {
            Count(EventStageElevenAltWins);
            Mark(83, IsHard());
        }
        SpawnEndPrize();
        if (m_rng.RandomInt(5) == 0 && IsVoidGateOpen())
            SpawnVoidTrapDoor();
    }

    void StageTwelve()
    {
        // Only this boss ends the stage. Other boss rooms here leave collectibles from random
        // pools and book no stage win.
        if (m_room.GetBossID() == BossFinalRoom)
        {
            UnlockCompletion(TableStageTwelve);
            ::Run::UnlockAchievement(AchievementStageTwelveFirst);
            ::Run::UnlockAchievement(AchievementStageTwelveSecond);
            Count(EventStageTwelveWins);
            Mark(173, IsHard());
            SpawnEndPrize();
            return;
        }
        const bool choice = FirstPlayer::HasCollectible(CollectibleBossChoice);
        Entity* first = nullptr;
        // The first collectible is drawn and removed before the second is drawn, so swapping the
        // two calls changes what a seed gives.
        SpawnCollectible(choice ? m_places.BelowLeft : m_places.Below, DrawFromRandomPool(), &first);
        if (!choice)
            return;
        Entity* second = nullptr;
        SpawnCollectible(m_places.BelowRight, DrawFromRandomPool(), &second);
        RoomClearAward::MarkAsChoice(first, second);
    }

    int32_t DrawFromRandomPool()
    {
        // Each of the pools 0 to 15 and pool 25 comes up once in 17; 16 itself isn't used.
        int32_t pool = static_cast<int32_t>(m_rng.RandomInt(kRandomPoolCount));
        if (pool == kReplacedPool)
            pool = kSubstitutePool;
        const int32_t collectible = Pools().TakeCollectibleFromPool(pool, m_rng.Next());
        Pools().RemoveCollectibleFromPool(collectible);
        return collectible;
    }

    // Places the donation machine near the player and the big chest by the hole, keeping both
    // clear of it, then books the wave win.
    void WaveFinalBoss()
    {
        if (Music* music = ::Run::RunningMusic())
            music->Crossfade(MusicCleared);
        // Stays at zero when no matching entity is found, which hasHole below reads as no hole.
        Vector2 hole;
        for (Entity* entity : m_room.GetEntities()->GetRoomList())
        {
            if (entity->Type != NpcSplit || entity->Variant != 0)
                continue;
            hole = entity->Position;
            // The cell is blocked before the machine and chest look for their places.
            m_room.SetGridPath(m_room.GetGrid().GetGridIndex(hole), RoomGrid::kGridPathBlocked);
            break;
        }
        const Vector2 centre = m_places.Centre;
        const bool hasHole = hole.X != 0.0f || hole.Y != 0.0f;
        const Entity* player = ::Run::FirstPlayerIfAny();
        const Vector2 around = player != nullptr ? player->Position : centre;
        const Vector2 spot = around + RandomVector() * kSlotDistance;
        // Pulls the place back inside the room with a margin of one cell on each side.
        Vector2 slot = m_room.GetGrid().ClampPosition(spot, 40.0f, 40.0f, 40.0f, 40.0f);
        // A machine straight above the hole, less than 20 units off sideways, moves one cell
        // towards the centre of the room.
        if (std::abs(slot.X - hole.X) < 20.0f && hole.Y > slot.Y)
            slot.X += centre.X < slot.X ? -40.0f : 40.0f;
        m_award.PrepareAwardPosition(slot);
        // The spawn may fail, and then there is no machine to flag and update.
        if (Entity* machine = ActiveRoom().Spawn(EntSlot, SlotWaveDonation, slot, Vector2(), nullptr, 0, m_rng.Next()))
        {
            machine->AddEntityFlags(EntityFlag::Appearing);
            machine->Update();
        }
        Vector2 chest = centre;
        if (hasHole)
        {
            // One cell below the hole. Near the bottom wall the clamp can push it back up onto the
            // hole, and then the chest is moved one cell sideways towards the centre.
            chest = m_room.GetGrid().ClampPosition(Vector2(hole.X, hole.Y + 40.0f), 40.0f, 40.0f, 40.0f, 40.0f);
            if (chest.Y - hole.Y < 20.0f)
                chest.X += centre.X < chest.X ? -40.0f : 40.0f;
        }
        m_award.PrepareAwardPosition(chest);
        ActiveRoom().Spawn(EntPickup, PickupBigChest, chest, Vector2(), nullptr, 0, m_rng.Next());
        const bool waveHard = CurrentStepFacts().Difficulty == DifficultyWaveHard;
        UnlockCompletion(TableWave);
        // A win on the hard wave mode unlocks both rows, so the normal one needn't be won
        // separately.
        if (waveHard)
            UnlockCompletion(TableWaveHard);
        Mark(130, waveHard);
        Count(EventRestartsLeft);
    }

    RoomPartHost& m_room;
    RoomClearAward& m_award;
    RNG& m_rng;
    const RoomAwardPlaces& m_places;
    const RoomBossAwardContext& m_context;
};

// The temporary lives until Run returns, which covers the references it holds.
void RoomClearAward::SpawnFinalFloorAward(RNG& rng, const RoomAwardPlaces& places,
                                          const RoomBossAwardContext& context)
{
    FinalFloorAward(m_room, *this, rng, places, context).Run();
}

// Defined beside the completion table because the helpers it calls are in this unnamed namespace
// and can't be reached from another source file.
void RoomClearAward::BookBossRushWin()
{
    UnlockCompletion(TableBossRush);
    Count(EventBossRushWins);
    Mark(69, IsHard());
    RunState().SetRunStateFlag(RunFlagBossRushWon, true);
}
