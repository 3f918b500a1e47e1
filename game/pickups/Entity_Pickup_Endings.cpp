#include "pickups/Entity_Pickup.h"

#include "System/Log.h"
#include "core/Difficulty.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/RoomIds.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorServices.h"
#include "entity/RunStateServices.h"
#include "pickups/Entity_Pickup_Rules.h"

using ZIRK::Math::Vector2;
using namespace PickupRules;

namespace {

// A daily run ending beyond this floor is a long one: its big chests lead on.
constexpr int32_t kLongDailyEndStage = 10;
constexpr int32_t kMovingOnStage = 10;
// The floor's hidden last room, which has its own ending.
constexpr int32_t kHiddenEndRoomIndex = -7;
constexpr float kSinkDepth = 42.0f;
constexpr float kChestMouthY = 20.0f;
constexpr float kFollowShare = 1.0f / 3.0f;

// The stage slot of a floor as the room layouts number them: 1..12 the first eight floors by
// chapter and stage type, 13 floor 9, 14..17 floors 10 and 11, 19..25 the wave floors, 26 floor 12.
int32_t StageSlot(int32_t stage, int32_t stageType)
{
    if (stageType == StageTypeAlternative)
        return stage + 18;
    if (stage < 9)
        return stageType + 3 * ((stage - 1) / 2) + 1;
    if (stage == 9)
        return 13;
    if (stage == 12)
        return 26;
    return stageType + 2 * stage - 6;
}

int32_t CurrentStageSlot()
{
    const StepFacts facts = CurrentStepFacts();
    return StageSlot(facts.Stage, facts.StageType);
}

// The ending the big chest of a floor's slot leads to; 0 for a floor without one.
int32_t BigChestEnding(int32_t slot)
{
    const bool hiddenRoom = Floor().CurrentRoomIndex() == kHiddenEndRoomIndex;
    switch (slot)
    {
    case 10: case 11: case 12: return 3;
    case 13: return 10;
    case 14: return 4;
    case 15: return 5;
    case 16: return hiddenRoom ? 8 : 6;
    case 17: return hiddenRoom ? 8 : 7;
    case 25: return CurrentStepFacts().Difficulty == DifficultyWaveHard ? 12 : 9;
    case 26: return 11;
    default: return 0;
    }
}

// The ending the trophy of a daily run leads to; 0 for none.
int32_t DailyTrophyEnding(int32_t slot)
{
    switch (slot)
    {
    case 7: case 8: case 9: return 2;
    case 10: case 11: case 12: return 3;
    case 14: return 4;
    case 15: return 5;
    case 16: return 6;
    case 17: return 7;
    case 26: return 11;
    default: return 0;
    }
}

// Whether the big chest of floor 10 leads to the next floor instead of an ending.
bool MovesOn(int32_t slot, const Entity_Player& first)
{
    if (CurrentStepFacts().Stage != kMovingOnStage)
        return false;
    const bool longDaily = Run::IsDailyRun() && RunState().DailyEndStage() > kLongDailyEndStage;
    const bool plainLongDaily = longDaily && !RunState().DailyAltPath();
    if (slot == 15)
        return first.Inventory.HasCollectible(CollectibleFlickerA) || longDaily;
    if (slot == 14)
        return first.Inventory.HasCollectible(CollectibleFlickerB) || plainLongDaily;
    return plainLongDaily;
}

} // namespace

// The big chest opens, the first player sinks into it, and the run ends or goes on.
void Entity_Pickup::UpdateBigChestSequence()
{
    Entity_Player* first = FirstPlayer();
    if (first == nullptr || EndSequenceState == 0)
        return;
    if (EndSequenceState == 1)
    {
        m_endSequenceScale = first->GetPlayerSpriteScale();
        first->Velocity = Vector2();
        m_sprite.Play("Open", true);
        first->ControlsEnabled = false;
        EndSequenceState = 2;
    }
    else if (EndSequenceState == 2 && m_sprite.IsFinished("Open"))
    {
        first->SetEntityCollisionClass(EntityCollisionClass::None);
        first->Look.PlayExtraAnimation("Trapdoor");
        EndSequenceState = 3;
    }
    else if (EndSequenceState == 3)
    {
        ANM2& body = first->GetSprite();
        const Vector2 flying = first->GetFlyingOffset();
        const Vector2 sunk(-flying.X, -kSinkDepth - flying.Y);
        body.SetOffset(body.GetOffset() + (sunk - body.GetOffset()) * kFollowShare);
        const Vector2 unit(1.0f, 1.0f);
        first->SetSpriteScale(first->GetPlayerSpriteScale() + (unit - first->GetPlayerSpriteScale()) * kFollowShare);
        body.SetScale(body.GetScale() + (unit - body.GetScale()) * kFollowShare);
        first->Velocity = (Position + Vector2(0.0f, kChestMouthY) - first->Position) * kFollowShare;
        if (first->Look.IsExtraAnimationFinished())
        {
            first->SetSpriteScale(m_endSequenceScale);
            body.SetOffset(Vector2());
            first->SetEntityCollisionClass(EntityCollisionClass::All);
            EndSequenceState = 0;
            EndBigChestRun(*first);
        }
    }
}

void Entity_Pickup::EndBigChestRun(const Entity_Player& first) const
{
    const int32_t slot = CurrentStageSlot();
    if (MovesOn(slot, first))
    {
        FloorActions().StartStageTransition(false, 0);
        return;
    }
    const int32_t ending = BigChestEnding(slot);
    if (ending == 0)
    {
        Log(LOG_INFO, "[warn] No ending for big chest!\n");
        RunState().FinishChallenge();
        return;
    }
    RunState().EndRun(ending);
}

// The first player lifts the trophy; a daily run ends on it, any other run finishes its
// challenge.
void Entity_Pickup::UpdateTrophySequence()
{
    Entity_Player* first = FirstPlayer();
    if (first == nullptr || EndSequenceState == 0)
        return;
    if (EndSequenceState == 1)
    {
        first->SetEntityCollisionClass(EntityCollisionClass::None);
        first->ControlsEnabled = false;
        first->Look.AnimatePickup(m_sprite, true);
        Visible = false;
        EndSequenceState = 2;
        return;
    }
    if (EndSequenceState != 2 || !first->Look.IsExtraAnimationFinished())
        return;
    first->SetEntityCollisionClass(EntityCollisionClass::All);
    EndSequenceState = 0;
    if (!Run::IsDailyRun())
    {
        RunState().FinishChallenge();
        return;
    }
    const int32_t ending = CurrentStepFacts().RoomBossID == BossWithoutWalls ? 8 : DailyTrophyEnding(CurrentStageSlot());
    if (ending != 0)
        RunState().EndRun(ending);
}
