/*
 * Runs a trapdoor as a small state machine whose state lives in the saved description: closed
 * until the opening animation has finished, then open. Each update measures the first player's
 * distance once and hands it on, first to decide whether the door is blocked, then to test for a
 * fall. Opening needs a distance of at least 50 and falling one below 21, so the door cannot open
 * and swallow the player in the same update. The stage, the room and VarData decide the look and
 * whether the door sends shockwaves.
 */
#include "grid/GridEntity_TrapDoor.h"

#include "core/ids/ChallengeIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/RoomIds.h"
#include "entity/EntityList.h"
#include "entity/FirstPlayer.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorChangeServices.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "grid/GridFirstPlayer.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kClosed = 0;
constexpr int32_t kOpen = 1;
constexpr int32_t kVoidVarData = 1;
constexpr uint32_t kCurseLabyrinth = 0x2;
constexpr float kBlockDistance = 50.0f;
constexpr float kFallDistance = 21.0f;
// A familiar that holds the door shut while it stands on it.
constexpr int32_t kBlockingFamiliar = 900;
constexpr float kFamiliarReach = 20.0f;
constexpr uint32_t kFamiliarPartition = 1;
constexpr int32_t kTreasureRoom = 3;
constexpr int32_t kSameFloorSeedEffect = 16;
constexpr int32_t kFirstSeededStage = 11;
constexpr int32_t kShockwaveEvery = 15;

// The stage, one further under the labyrinth curse (outside the alternative stages).
int32_t EffectiveStage()
{
    // Stage 5 under the curse counts as 6, for example, and so gets the flesh hole in
    // LoadGraphics.
    const StepFacts facts = CurrentStepFacts();
    const bool labyrinth = (Floor().Curses() & kCurseLabyrinth) != 0 && facts.StageType != StageTypeAlternative;
    return facts.Stage + (labyrinth ? 1 : 0);
}

bool FamiliarStandsOn(const Vector2& position)
{
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return false;
    for (Entity* entity : entities->QueryRadius(position, kFamiliarReach, kFamiliarPartition))
    {
        if (entity->Type == EntFamiliar && entity->Variant == kBlockingFamiliar)
            return true;
    }
    return false;
}

} // namespace

bool GridEntity_TrapDoor::IsVoid(int32_t stage) const
{
    // VarData marks a void door in any room, while the stage rule holds in one room only.
    return (stage == StageNine && Floor().CurrentRoomIndex() == RoomIndexDarkAntechamber) ||
           m_desc.VarData == kVoidVarData;
}

void GridEntity_TrapDoor::LoadGraphics()
{
    const int32_t stage = EffectiveStage();
    const bool alt = CurrentStepFacts().StageType == StageTypeAlternative;
    const int32_t room = Floor().CurrentRoomIndex();
    if (IsVoid(stage))
    {
        m_sprite.Load("gfx/grid/voidtrapdoor.anm2", true);
    }
    else if (((stage == 6 || stage == 7) && !alt) || (stage == 3 && alt) || room == RoomIndexHollow)
    {
        // The hollow room passes false here and calls LoadGraphics itself, after the replacement
        // sheet has been set.
        m_sprite.Load("gfx/grid/door_11_fleshhole.anm2", room != RoomIndexHollow);
        if (room == RoomIndexHollow)
        {
            m_sprite.ReplaceSpritesheet(0, "gfx/grid/door_11_fleshhole_blue.png");
            m_sprite.LoadGraphics();
        }
    }
    else
    {
        m_sprite.Load("gfx/grid/door_11_trapdoor.anm2", true);
    }
    // Loading resets a saved open state, so the door has to go through its opening again.
    m_desc.State = kClosed;
    m_sprite.Play("Closed", true);
}

bool GridEntity_TrapDoor::IsBlocked(float distance) const
{
    const StepFacts facts = CurrentStepFacts();
    // A distance of exactly 50 does not block, which Update relies on when there is no player.
    if (distance < kBlockDistance || FamiliarStandsOn(GetPosition()))
        return true;
    if (facts.StageType == StageTypeAlternative)
        return false;
    // Outside the alternative stages the collectible also holds the door shut on effective stage
    // 6, until the boss challenge is done.
    return FirstPlayer::HasCollectible(CollectibleMergeA) && facts.RoomType != kTreasureRoom &&
           EffectiveStage() == 6 && !Floor().IsRoomIndexChallengeDone(RoomIndexBossChallenge);
}

void GridEntity_TrapDoor::Update()
{
    const Entity_Player* player = GridFirstPlayer();
    // Without a player the distance is 50: too far to block the door and too far to fall in.
    const float distance = player != nullptr ? player->Position.Distance(GetPosition()) : kBlockDistance;
    UpdateOpening(IsBlocked(distance));
    TryFallIn(distance);
    UpdateShockwave();
    m_sprite.Update();
}

void GridEntity_TrapDoor::UpdateOpening(bool blocked)
{
    // The state stays closed while the opening animation plays, so a player stepping back within
    // 50 units returns the door to "Closed". A door already open is not shut by this.
    if (blocked && m_desc.State == kClosed)
    {
        m_sprite.Play("Closed", false);
    }
    else if (!blocked && m_desc.State != kOpen && CurrentStepFacts().Challenge != ChallengeBossRoomStart)
    {
        m_sprite.Play("Open Animation", false);
        if (m_sprite.IsFinished("Open Animation"))
            m_desc.State = kOpen;
    }
    // Comes after the opening step so that an uncleared wave room overrides it and shuts even an
    // open door.
    if (CurrentStepFacts().IsWaveMode() && !ActiveRoom().IsRoomClear())
    {
        m_sprite.Play("Closed", false);
        m_desc.State = kClosed;
    }
    if (m_desc.State == kOpen)
        m_sprite.Play("Opened", false);
}

void GridEntity_TrapDoor::TryFallIn(float distance)
{
    const StepFacts facts = CurrentStepFacts();
    Entity_Player* player = GridFirstPlayer();
    // Waiting for the player's extra animation keeps the fall from starting again while "Trapdoor"
    // is still playing.
    if (distance >= kFallDistance || m_desc.State != kOpen || player == nullptr || !player->Look.IsExtraAnimationFinished())
        return;
    if (facts.HasSeedEffect(kSameFloorSeedEffect))
    {
        FloorActions().StartStageTransition(true, 0);
    }
    else
    {
        // From stage 11 on, the stage's seed is forgotten before the transition starts.
        if (facts.Stage >= kFirstSeededStage)
            FloorChanges().ForgetStageSeed(facts.Stage);
        FloorActions().StartStageTransition(false, m_desc.VarData == kVoidVarData ? 3 : 0);
    }
    player->Look.PlayExtraAnimation("Trapdoor");
    player->TargetTrapDoor = this;
}

void GridEntity_TrapDoor::UpdateShockwave()
{
    const int32_t frame = ActiveRoom().RoomFrameCount();
    if (frame < 0 || frame % kShockwaveEvery != 0 || !IsVoid(CurrentStepFacts().Stage))
        return;
    const bool quiet = Floor().CurrentRoomIndex() == RoomIndexSealedVault;
    // A closed door has a fifth of the strength: 0.03 * 0.2 = 0.006 in the sealed vault, 0.05 *
    // 0.2 = 0.01 elsewhere.
    const float strength = (quiet ? 0.03f : 0.05f) * (m_desc.State == kClosed ? 0.2f : 1.0f);
    ActiveRoom().StartRoomShockwave(GetPosition(), strength, quiet ? 6 : 13, 0.013f);
}
