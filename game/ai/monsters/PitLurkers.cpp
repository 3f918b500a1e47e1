// The pit lurker: it hides under the ground, surfaces in a free pit near the player, lunges out
// of it on a chain of eight segments and is pulled back, and moves on to another pit now and
// then. A pit it holds is marked so that no other lurker takes it.
#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/CharacterHelpers.h"
#include "ai/monsters/MonsterRoutines.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/MonsterIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityConfig.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcRoutineTable.h"
#include "entity/RoomServices.h"
#include "grid/GridEntity.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;
using namespace CharacterHelpers;

namespace {

constexpr int32_t kStateUnder = 3;
constexpr int32_t kStateUp = 4;
constexpr int32_t kStateDigOut = 6;
constexpr int32_t kStateDigIn = 7;
constexpr int32_t kStateLunge = 8;
constexpr int32_t kSegments = 8;
// HoldPit writes this mark into the var data of the lurker's pit, and AI_Type311_ChoosePit skips a
// pit whose var data is not 0.
constexpr int32_t kPitHeld = 15;
// At this StateFrame WatchFromPit looks for another pit on every update until it finds one;
// PullBack sets it directly to send the lurker on.
constexpr int32_t kForceMove = 1000;
constexpr int32_t kGiveUpFrames = 30;
// This is 130 units squared, compared with a squared length.
constexpr float kLungeReachSquared = 16900.0f;
constexpr float kNearTarget = 60.0f;

bool IsFriendly(const Entity& npc)
{
    return npc.HasEntityFlags(EntityFlag::Friendly);
}

// Null covers a cell out of range, an empty cell and a grid entity that is not a pit, so callers
// may pass an I1 of -1 unchecked.
GridEntity* PitAt(int32_t cell)
{
    if (cell < 0 || cell >= NPCAI_Pathfinder::kMaxCells)
        return nullptr;
    GridEntity* pit = ActiveRoom().GridEntityInCell(cell);
    return pit != nullptr && pit->GetType() == GridEntityType::Pit ? pit : nullptr;
}

bool RoomHasWater()
{
    return ActiveRoom().RoomHasWater() || ActiveRoom().RoomHasWaterPits();
}

void Splash(Entity_NPC& npc, bool surfacing)
{
    if (!RoomHasWater())
        return;
    if (surfacing)
        SpawnEffect(EffectWaterRipple, npc.Position, &npc, 0, 1.5f);
    const uint32_t drops = 4 + Random() % 6;
    for (uint32_t i = 0; i < drops; ++i)
    {
        const Vector2 v = RandomVector() * (4.0f * RandomFloat());
        Entity* drop = Spawn(EntEffect, EffectWaterRipple, npc.Position + v, v, &npc, 1);
        if (drop == nullptr)
            continue;
        drop->Update();
        if (!surfacing)
        {
            const float s = 1.0f + RandomFloat();
            drop->GetSprite().Scale = Vector2(s, s);
        }
    }
}

// Jumping to the last frame of DigIn shows the lurker as already buried. I1 is the cell of the pit
// it holds or is heading for and I2 the cell it last surfaced in; -1 means none, and with I2 at -1
// the next choice is simply the nearest pit.
void Hide(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play("DigIn", false);
    sprite.SetLastFrame();
    npc.I1 = -1;
    npc.I2 = -1;
    npc.SetEntityCollisionClass(EntityCollisionClass::None);
}

void SetUpLurker(Entity_NPC& npc)
{
    for (int32_t k = 0; k < kSegments; ++k)
    {
        // The segments share the lurker's type, so they come back through AI_Type311 and are told
        // apart by variant alone.
        Entity* segment = Spawn(npc.Type, PitLurkerSegment, npc.Position, Vector2(), &npc);
        if (segment == nullptr)
            continue;
        segment->SetParent(&npc);
        segment->ClearEntityFlags(EntityFlag::Appearing);
        segment->AddEntityFlags(EntityFlag::NoKillNotify);
        segment->SetEntityCollisionClass(EntityCollisionClass::None);
        segment->ShadowSize = 0.0f;
        segment->RenderZOffset = -100;
        segment->Visible = false;
        // V1.X is the place in the chain, from 0 next to the head to 7 at the pit; RunSegment
        // derives position, height and alpha from it.
        if (auto* link = Entity_NPC::From(segment))
            link->V1.X = static_cast<float>(k);
    }
    npc.ClearEntityFlags(EntityFlag::Appearing);
    Hide(npc);
    npc.State = kStateUnder;
}

void Surface(Entity_NPC& npc)
{
    npc.StateFrame = 0;
    // TargetPosition becomes the anchor in the pit: PullBack returns to it, HoldPit pins the
    // lurker there and the segments start from it.
    npc.TargetPosition = CellCentre(npc.I1, npc.Position);
    npc.Position = npc.TargetPosition;
    npc.Velocity = Vector2();
    npc.State = kStateDigOut;
    npc.GetSprite().Play("DigOut", false);
    npc.I2 = npc.I1;
}

// False when the lurker gave up and removed itself.
bool StayUnder(Entity_NPC& npc)
{
    // The pit may have stopped being open since WatchFromPit chose it. Only its collision class is
    // tested, because the lurker's own mark in the var data would otherwise rule it out.
    const GridEntity* held = PitAt(npc.I1);
    if (npc.I1 >= 0 && (held == nullptr || held->GetCollisionClass() != GridCollisionClass::Pit))
        npc.I1 = -1;
    if (npc.I1 < 0)
        npc.I1 = AI_Type311_ChoosePit(npc.Position, npc.CalcTargetPosition(0.0f), npc.I2);
    if (npc.I1 >= 0)
    {
        Surface(npc);
        return true;
    }
    // StateFrame counts the updates spent without a pit. A friendly lurker goes on waiting past
    // the limit instead of being removed.
    npc.StateFrame += 1;
    if (npc.StateFrame > kGiveUpFrames && !IsFriendly(npc))
    {
        npc.Remove();
        return false;
    }
    return true;
}

void DigOut(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    // Until this event the lurker has no collision and no shadow; DigIn takes both away again at
    // its own event.
    if (sprite.IsEventTriggered("Shoot"))
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::All);
        const EntityConfig::Entity* config = npc.GetConfig();
        npc.ShadowSize = config != nullptr ? config->ShadowSize : 0.0f;
        Splash(npc, true);
    }
    if (sprite.IsFinished(""))
    {
        npc.ProjectileCooldown = 12;
        sprite.Play("Idle", false);
        npc.State = kStateUp;
        npc.StateFrame = 0;
    }
}

void DigIn(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    if (sprite.IsEventTriggered("Shoot"))
    {
        npc.SetEntityCollisionClass(EntityCollisionClass::None);
        npc.ShadowSize = 0.0f;
        Splash(npc, false);
    }
    if (sprite.IsFinished(""))
    {
        npc.State = kStateUnder;
        npc.StateFrame = 0;
    }
}

void TryLunge(Entity_NPC& npc)
{
    // A disabled lurker, or one still cooling down, stays in the pit; the other tests below leave
    // the state unchanged in the same way.
    if (!npc.IsFrame(4, 0) || npc.ProjectileCooldown > 0 || IsDisabled(npc))
        return;
    const Entity* target = npc.GetPlayerTarget();
    if (target == nullptr)
        return;
    // The aim leads the target by three updates of its velocity, and the reach is measured to that
    // led point, while the line check below uses where the target stands now.
    const Vector2 e = target->Position + target->Velocity * 3.0f - npc.Position;
    const float squared = e.LengthSquared();
    // A zero length is refused as well, since the speed below divides by it.
    if (squared >= kLungeReachSquared || squared <= 0.0f)
        return;
    const RoomGrid* grid = Grid();
    if (grid != nullptr && !grid->CheckLine(npc.Position, target->Position, 2, 0))
        return;
    npc.PlaySound(SoundLunge, 1.0f, 2, false, 1.0f);
    if (npc.Friction != 0.0f)
        npc.Velocity = e * (14.0f / std::sqrt(squared)) / npc.Friction;
    npc.State = kStateLunge;
    npc.StateFrame = 0;
    npc.GetSprite().FlipX = e.X < 0.0f;
    npc.ProjectileCooldown = 30;
}

void WatchFromPit(Entity_NPC& npc)
{
    // RunLurker has already taken one off in this update, so the cooldown falls by two per update
    // here: the 12 set by DigOut is used up on the sixth.
    if (npc.ProjectileCooldown > 0)
        npc.ProjectileCooldown -= 1;
    npc.GetSprite().FlipX = npc.Position.X > TargetPositionOf(npc).X;
    TryLunge(npc);
    // A lunge has just begun and owns StateFrame now, so the relocation code must not run.
    if (npc.State != kStateUp)
        return;
    // Past 15 on its clock the lurker has a 1 in 30 chance per update to move; a friendly one also
    // has a 1 in 50 chance whatever the clock says.
    const bool restless = npc.StateFrame > 15 && Random() % 30 == 0;
    if (restless || npc.StateFrame >= kForceMove || (IsFriendly(npc) && Random() % 50 == 0))
    {
        const int32_t next = AI_Type311_ChoosePit(npc.Position, npc.CalcTargetPosition(0.0f), npc.I1);
        if (next >= 0)
        {
            // I1 already names the next pit while the lurker digs in, so HoldPit reserves that
            // one, although TargetPosition stays at the old pit until Surface.
            npc.I1 = next;
            npc.StateFrame = 0;
            npc.GetSprite().Play("DigIn", false);
            npc.State = kStateDigIn;
            return;
        }
    }
    // The clock stands still at 0 until a hit starts it, so an undisturbed lurker that is not
    // friendly stays where it surfaced.
    if (npc.StateFrame > 0 || npc.GetFrameDamage() > 0.0f)
        npc.StateFrame += 1;
}

void PullBack(Entity_NPC& npc)
{
    const Vector2 e = npc.TargetPosition - npc.Position;
    const float length = e.Length();
    // The cooldown test keeps the start of a lunge, when the head is still close to the pit, from
    // counting as the return. It falls from 30 by two per update and reads 13 on the ninth, the
    // earliest the lunge can end.
    if (length < 5.0f && npc.ProjectileCooldown < 15)
    {
        npc.State = kStateUp;
        // Four times in five the lurker looks for a new pit on its next update; otherwise it stays
        // with a stopped clock.
        npc.StateFrame = Random() % 5 != 0 ? kForceMove : 0;
    }
    else if (length > 0.0f && npc.Friction != 0.0f)
    {
        npc.Velocity += e * (0.7f / length) / npc.Friction;
        // The damping grows as the cooldown runs down: the factor is about 0.98 at 29 and 0.9 at
        // 0.
        npc.Friction *= 0.9f + 0.0028f * static_cast<float>(npc.ProjectileCooldown);
    }
    npc.ProjectileCooldown -= 1;
}

void HoldPit(Entity_NPC& npc)
{
    // Outside a lunge the velocity is the whole way back to the anchor, which undoes any push. A
    // zero TargetPosition counts as having no anchor.
    if (npc.State != kStateLunge && npc.TargetPosition != Vector2())
        npc.Velocity = npc.TargetPosition - npc.Position;
    if (npc.State != kStateUnder)
    {
        if (GridEntity* pit = PitAt(npc.I1))
            pit->SetVarData(kPitHeld);
    }
    const RoomGrid* grid = Grid();
    // An exposed lurker dies when the pit at its anchor is no longer one. A buried one has no
    // collision and is spared; StayUnder makes it choose again.
    if (npc.GetEntityCollisionClass() != EntityCollisionClass::None && npc.TargetPosition != Vector2() &&
        grid != nullptr && grid->GetGridCollisionAtPos(npc.TargetPosition) != GridCollisionClass::Pit)
        npc.Kill();
}

void RunLurker(Entity_NPC& npc)
{
    if (npc.IsDead())
    {
        npc.FireProjectiles(npc.Position, Vector2(8.0f, 6.0f), 9, Entity_NPC::ProjectileParams());
        Run::PlaySound(SoundSpit, 1.0f, 2, false, ChampionPitch(npc));
        return;
    }
    // On a room's first update a friendly lurker starts over from under the ground, because Hide
    // drops the cell numbers, which belong to the room it was in before.
    if (ActiveRoom().RoomFrameCount() == 0 && IsFriendly(npc))
    {
        npc.State = kStateUnder;
        Hide(npc);
    }
    if (npc.ProjectileCooldown > 0)
        npc.ProjectileCooldown -= 1;
    switch (npc.State)
    {
    case kStateUnder:
        // The lurker has removed itself, so HoldPit must not run on it.
        if (!StayUnder(npc))
            return;
        break;
    case kStateDigOut: DigOut(npc); break;
    case kStateDigIn: DigIn(npc); break;
    case kStateUp: WatchFromPit(npc); break;
    case kStateLunge: PullBack(npc); break;
    default: break;
    }
    HoldPit(npc);
}

// The segment's place on the line from the pit to the head, lifted toward the head's height.
void RunSegment(Entity_NPC& npc)
{
    if (npc.State == Entity_NPC::kStateInit)
    {
        npc.State = kStateUnder;
        return;
    }
    const Entity_NPC* head = npc.GetParentNPC();
    if (head == nullptr || head->Type != NpcPitLurker)
    {
        npc.Remove();
        return;
    }
    const ANM2& headSprite = head->GetSprite();
    const AnmFrame* null = headSprite.MainAnimation.Data != nullptr ? headSprite.MainAnimation.GetNullFrame(1) : nullptr;
    // Without a visible null frame there is no head to reach for, so the segment waits unseen at
    // the pit.
    if (null == nullptr || !null->Visible)
    {
        npc.Position = head->TargetPosition;
        npc.Visible = false;
        return;
    }
    const Vector2 n = Vector2(null->XPosition, null->YPosition) / 0.65f;
    npc.Visible = true;
    // The share of the way from pit to head: place 0 gives 0.875, place 7 gives 0 and so stays at
    // the pit.
    const float t = (7.0f - npc.V1.X) * 0.125f;
    const Vector2 base = head->TargetPosition;
    const Vector2 d = Vector2(head->Position.X + n.X, head->Position.Y) - base;
    npc.Velocity = base + d * t - npc.Position;
    const float h = n.Y - 14.0f;
    // The height runs from 14 at the pit toward n.Y at the head: with n.Y at -26, h is -40 and
    // place 0 gets -35 + 14 = -21.
    npc.PositionOffset.Y = h * t + 14.0f;
    npc.RenderZOffset = static_cast<int32_t>(std::floor((1.0f - t) * -1000.0f));
    ANM2& sprite = npc.GetSprite();
    AnmLayerState* layer = sprite.GetLayer(0);
    if (layer == nullptr)
    {
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", sprite.GetFilename().c_str(), 0);
        return;
    }
    // The chain fades in as it stretches. At a stretch of 80, place 3 (t 0.5) is fully opaque and
    // place 6 (t 0.125) has alpha 0.25; place 7 stays at 0.
    const float alpha = std::clamp(std::sqrt(d.X * d.X + d.Y * d.Y + h * h) * t * 0.025f, 0.0f, 1.0f);
    layer->Color.SetA(alpha);
}

} // namespace

int32_t AI_Type311_ChoosePit(const Vector2& position, const Vector2& target, int32_t avoid)
{
    const RoomGrid* grid = Grid();
    if (grid == nullptr)
        return -1;
    const int32_t cells = std::min(grid->GetWidth() * grid->GetHeight(), NPCAI_Pathfinder::kMaxCells);
    int32_t best = -1;
    float bestScore = -1000000.0f;
    for (int32_t i = 0; i < cells; ++i)
    {
        const GridEntity* pit = PitAt(i);
        if (pit == nullptr || pit->GetState() != 0 || pit->GetVarData() != 0)
            continue;
        const Vector2 c = grid->GetGridPosition(i);
        const float toTarget = (c - target).Length();
        // With nothing to avoid this is the whole score, so the nearest free pit wins and target
        // has no effect.
        float score = 2000.0f - (c - position).Length();
        if (avoid >= 0)
        {
            if (toTarget < kNearTarget)
                continue;
            // Distance to the target costs three times as much as distance to travel, so pits
            // close to the target but at least 60 away are favoured. For two pits 100 away, one 80
            // from the target scores 1660 and one 200 from it 1300, a gap the random share of up
            // to 500 can overturn.
            score -= 3.0f * toTarget;
            if (i == avoid)
                score -= 2000.0f;
            score += 500.0f * RandomFloat();
        }
        if (score > bestScore)
        {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

void AI_Type311(Entity_NPC& npc)
{
    if (npc.Variant == PitLurkerSegment)
    {
        RunSegment(npc);
        return;
    }
    if (npc.Variant > PitLurkerSegment)
        return;
    if (npc.State == Entity_NPC::kStateInit)
    {
        SetUpLurker(npc);
        return;
    }
    RunLurker(npc);
}

namespace {

// One registration serves head and segments, which share the type.
[[maybe_unused]] const bool kRegistered = NpcRoutineTable::Register(NpcPitLurker, &AI_Type311);

} // namespace
