// The pathfinder's evasion and axis runs: fleeing a threat to a point it cannot see, and the
// straight runs along the grid's axes that afraid or aligned walkers take.
#include "entity/NPCAI_Pathfinder.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/Run.h"
#include "entity/Entity_NPC.h"
#include "roomgrid/RoomGrid.h"
#include "entity/RoomServices.h"
#include "entity/PathfinderGrid.h"

using ZIRK::Math::Vector2;
using namespace PathfinderGrid;

namespace {

constexpr int32_t kEvadeFrames = 14;
constexpr float kEvadeSpeed = 1.079f;

// The owner's index shifts the frame, spreading the checks of many owners: with a frequency of 14,
// index 3 is due on frames 11, 25 and 39.
bool IsFrameFor(const Entity& owner, int32_t frequency)
{
    return !owner.HasEntityFlags(EntityFlag::InterpolationUpdate) && !Run::IsPaused() &&
           (CurrentStepFacts().FrameCount + owner.Index) % frequency == 0;
}

} // namespace

// Flees while m_evadeCountdown is above 0 and roams otherwise. A charmed owner walks to its player
// target instead.
void NPCAI_Pathfinder::EvadeTarget(const Vector2& threat)
{
    Entity& owner = *m_owner;
    if (owner.HasEntityFlags(EntityFlag::Charmed))
    {
        if (Entity* target = PlayerTarget())
            FindGridPath(target->Position, kEvadeSpeed, 0, true);
        return;
    }
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (grid == nullptr)
        return;
    const float distance = (threat - owner.Position).Length();
    m_evadeFrustration = std::min(m_evadeFrustration, 20.0f);
    if (IsFrameFor(owner, kEvadeFrames))
    {
        const bool clear = grid->CheckLine(owner.Position, threat, 1, 0);
        // A threat in clear view alarms from 250 units, a hidden one from 170. The countdown of 3
        // then outlasts two failed checks; the third, 42 frames after the last alarm, ends the
        // evasion.
        if (distance < (clear ? 250.0f : 170.0f))
        {
            // A target left from roaming sits in the same field and must not be taken for an
            // evasion point.
            if (m_evadeCountdown < 1)
                m_movementTarget = Vector2();
            m_evadeCountdown = 3;
        }
        else
        {
            --m_evadeCountdown;
        }
    }
    if (IsFrameFor(owner, 30))
        m_visited.fill(0);
    if (m_evadeCountdown < 1)
    {
        m_evadePenalty = 0.0f;
        m_evadeFrustration *= 0.9f;
        MoveRandomly(true);
        owner.Friction *= 0.9f;
        return;
    }
    const bool threatSees = grid->CheckLine(threat, owner.Position, 1, 0);
    if (m_movementTarget == Vector2() || m_evadeFrustration > 20.0f)
        ChooseEvadePoint(*grid, threat, distance, threatSees);
    if (m_movementTarget == Vector2())
        return;
    // A chosen point is dropped when the threat sees it, when it lies within 200 units (40000
    // squared), or within 20 of the threat on either axis. Frustration of 20 waives just the first
    // test.
    if (IsFrameFor(owner, kSearchFrames))
    {
        const bool seen = grid->CheckLine(threat, m_movementTarget, 1, 0);
        const Vector2 apart = threat - m_movementTarget;
        if ((seen && m_evadeFrustration < 20.0f) || apart.LengthSquared() < 40000.0f || std::fabs(apart.X) < 20.0f ||
            std::fabs(apart.Y) < 20.0f)
            m_movementTarget = Vector2();
        if (m_movementTarget == Vector2())
            return;
    }
    FindGridPath(m_movementTarget, kEvadeSpeed, 0, true);
}

// Samples random points around a spot 30 units further from the threat. While the threat sees the
// owner, no point is accepted below a frustration of 20; each open sample in reach of a clear line
// adds 0.35, so that takes about 58 of them from 0.
bool NPCAI_Pathfinder::ChooseEvadePoint(const RoomGrid& grid, const Vector2& threat, float distance, bool threatSees)
{
    Entity& owner = *m_owner;
    Vector2 away = distance > 0.0f ? (owner.Position - threat) / distance : Vector2();
    // Near a diagonal one axis is halved at random: (0.71, 0.71) may become (0.71, 0.35).
    if (std::fabs(std::fabs(away.X) - std::fabs(away.Y)) < 0.25f)
    {
        if (Random() & 1)
            away.Y *= 0.5f;
        else
            away.X *= 0.5f;
    }
    owner.AddVelocity(away * 1.5f);
    const Vector2 base = owner.Position + away * 30.0f;
    // Frustration shortens the loop: up to 7 samples at 0, a single one at 20.
    for (float attempts = 0.0f; attempts < 7.0f - 0.3f * m_evadeFrustration; attempts += 1.0f)
    {
        const float reach = 30.0f + 450.0f * RandomFloat();
        const float angle = RandomFloat() * kTwoPi;
        const int cell = grid.GetGridIndex(base + Vector2(reach * std::cos(angle), 0.5f * reach * std::sin(angle)));
        if (cell < 0 || cell >= kMaxCells)
            continue;
        uint64_t& word = m_visited[static_cast<size_t>(cell) / 64];
        const uint64_t bit = 1ull << (cell % 64);
        // A cell tried before is still tested but uses up more of the loop. Cell 130 is bit 2 of
        // word 2.
        if ((word & bit) != 0)
            attempts += 0.3f;
        word |= bit;
        const Vector2 centre = grid.GetGridPosition(cell);
        if (grid.GetGridCollision(cell) != GridCollisionClass::None || !grid.CheckLine(owner.Position, centre, 1, 0))
            continue;
        if (!threatSees || m_evadeFrustration >= 20.0f)
        {
            // The point needs a margin over the owner's own distance. At distance 150 and reach
            // 240, with no frustration or penalty, that is 80 + 150 + 100 = 330 units; each miss
            // lowers the bar by 10.
            if ((threat - centre).Length() >= reach / 3.0f + distance + 100.0f + m_evadeFrustration - m_evadePenalty)
            {
                m_movementTarget = centre;
                if (m_evadeFrustration < 20.0f)
                    m_evadeFrustration *= 0.5f;
                return true;
            }
            m_evadePenalty += 10.0f;
        }
        if (threatSees)
            m_evadeFrustration += 0.35f;
    }
    return false;
}

// Draws a run of 1 to 4 cells when afraid, otherwise 0 to 11, and returns how many are usable; 0
// refuses the direction. A run that would leave the room is refused whole, not shortened.
int32_t NPCAI_Pathfinder::RunLength(const RoomGrid& grid, int32_t direction, bool retry, bool afraid) const
{
    const Vector2 step(static_cast<float>(kDirX[direction]) * kCell, static_cast<float>(kDirY[direction]) * kCell);
    const int32_t cells = afraid ? 1 + static_cast<int32_t>(Random() % 4) : static_cast<int32_t>(Random() % 12);
    const Vector2 origin = m_owner->Position;
    const Vector2 end = origin + step * static_cast<float>(cells);
    const Vector2 topLeft = grid.GetTopLeftPos();
    const Vector2 bottomRight = grid.GetBottomRightPos();
    if (end.X < topLeft.X || end.Y < topLeft.Y || end.X > bottomRight.X || end.Y > bottomRight.Y)
        return 0;
    int32_t run = cells;
    for (int32_t i = 1; i < cells; ++i)
    {
        const int value = grid.GetGridPath(grid.GetGridIndex(origin + step * static_cast<float>(i)));
        // The first try stops at values above 999, a retry at values above 300, or 800 when
        // afraid. Stopped at cell 4, the run is 3 long. The drawn end cell is not read here;
        // IsFreeEnd tests the chosen end.
        if (value > 300 && (retry || value > 999) && (!afraid || value > 800))
        {
            run = i - 1;
            break;
        }
    }
    const Vector2 last = origin + step * static_cast<float>(run);
    const int before = (direction + 3) % 4;
    const int after = (direction + 1) % 4;
    const auto side = [&](int d) {
        return grid.GetGridPath(grid.GetGridIndex(last + Vector2(static_cast<float>(kDirX[d]) * kCell,
                                                                 static_cast<float>(kDirY[d]) * kCell)));
    };
    // A run should end where the owner can turn: one side below 200, or else a chance of one in
    // ten.
    if (side(before) < 200 || side(after) < 200 || Random() % 10 == 0)
        return run;
    return 0;
}

bool NPCAI_Pathfinder::IsFreeEnd(const RoomGrid& grid, int32_t cell) const
{
    if (cell < 0)
        return false;
    if (m_owner->GetGridCollisionClass() == EntityGridCollisionClass::Walls)
        return grid.GetGridCollision(cell) != GridCollisionClass::Wall;
    if (grid.HasGridEntity(cell))
        return grid.GetGridCollision(cell) == GridCollisionClass::None;
    const int value = grid.GetGridPath(cell);
    return value != RoomGrid::kGridPathPit && value < RoomGrid::kGridPathBlocked;
}

bool NPCAI_Pathfinder::ChooseAxisRun(const RoomGrid& grid, bool retry, bool afraid)
{
    Entity& owner = *m_owner;
    int32_t runs[4];
    for (int32_t d = 0; d < 4; ++d)
        runs[d] = RunLength(grid, d, retry, afraid);
    Vector2 toTarget;
    if (afraid)
    {
        if (Entity* target = PlayerTarget())
            toTarget = target->Position - owner.Position;
    }
    int32_t best = -1;
    const auto consider = [&](int32_t d) {
        if (best < 0 || runs[d] > runs[best])
            best = d;
    };
    // An afraid owner first weighs just the directions that do not lead toward its target; all
    // four follow if those have no run.
    if (afraid && toTarget != Vector2())
    {
        for (int32_t d = 0; d < 4; ++d)
        {
            if (static_cast<float>(kDirX[d]) * toTarget.X + static_cast<float>(kDirY[d]) * toTarget.Y <= 0.0f)
                consider(d);
        }
    }
    if (best < 0 || runs[best] == 0)
    {
        best = -1;
        // consider keeps the first of equal runs, so a random start stops ties from favouring
        // direction 0.
        const int32_t start = static_cast<int32_t>(Random() % 4);
        for (int32_t i = 0; i < 4; ++i)
            consider((start + i) % 4);
    }
    if (best < 0)
        return false;
    if (runs[best] < 2 && !afraid && Random() % 10 != 0)
        return false;
    // Reversing the last run passes one time in five: after direction 1, direction 3 is mostly
    // refused.
    if (!afraid && m_lastAxisDirection >= 0 && best == (m_lastAxisDirection + 2) % 4 && Random() % 5 != 0)
        return false;
    if (afraid && toTarget != Vector2())
    {
        const Vector2 heading = toTarget.Normalized();
        // 0.95 is the cosine of about 18 degrees, so a run almost straight at the target is
        // refused.
        if (static_cast<float>(kDirX[best]) * heading.X + static_cast<float>(kDirY[best]) * heading.Y > 0.95f)
            return false;
    }
    const Vector2 step(static_cast<float>(kDirX[best]) * kCell, static_cast<float>(kDirY[best]) * kCell);
    const int32_t end = grid.GetGridIndex(owner.Position + step * static_cast<float>(runs[best]));
    if (!IsFreeEnd(grid, end))
        return false;
    m_lastAxisDirection = best;
    m_movementTarget = grid.GetGridPosition(end);
    owner.Velocity = kDirX[best] != 0 ? Vector2(owner.Velocity.X, 0.0f) : Vector2(0.0f, owner.Velocity.Y);
    return true;
}

void NPCAI_Pathfinder::MoveRandomlyAxisAligned(float speed, bool ignoreStatus)
{
    const StepFacts facts = CurrentStepFacts();
    Entity& owner = *m_owner;
    if (!ignoreStatus && owner.HasEntityFlags(EntityFlag::Charmed))
    {
        const Vector2 goal = StatusTargetPosition();
        const Entity* target = PlayerTarget();
        if (owner.HasEntityFlags(EntityFlag::Friendly) && target != nullptr && target->Type == EntPlayer &&
            (goal - owner.Position).LengthSquared() < 1600.0f)
        {
            owner.Friction *= 0.8f;
            return;
        }
        FindGridPath(goal, speed, 0, true);
        // The velocity is turned onto its larger axis with its length kept: (3, -4) becomes (0,
        // -5).
        const float length = owner.Velocity.Length();
        owner.Velocity = std::fabs(owner.Velocity.X) >= std::fabs(owner.Velocity.Y)
                             ? Vector2(owner.Velocity.X >= 0.0f ? length : -length, 0.0f)
                             : Vector2(0.0f, owner.Velocity.Y >= 0.0f ? length : -length);
        return;
    }
    const RoomGrid* grid = facts.Grid;
    if (grid == nullptr)
        return;
    const int32_t frame = facts.FrameCount;
    const int32_t sinceLastCall = frame - m_lastCallFrame;
    m_lastCallFrame = frame;
    const bool afraid = owner.HasEntityFlags(EntityFlag::Feared) || owner.HasEntityFlags(EntityFlag::Shrunk);
    for (int tries = 0; tries < 10 && m_movementTarget == Vector2(); ++tries)
    {
        m_stuckCounter = 0;
        ChooseAxisRun(*grid, tries > 0, afraid);
    }
    if (m_movementTarget == Vector2())
        return;
    // A gap in the calls drops the run, even one chosen just now. Charmed calls do not record
    // their frame, so the first call after them counts as a gap.
    if (sinceLastCall > 1)
    {
        m_movementTarget = Vector2();
        return;
    }
    const Vector2 topLeft = grid->GetTopLeftPos();
    const Vector2 bottomRight = grid->GetBottomRightPos();
    m_movementTarget = m_movementTarget.Clamped(topLeft, bottomRight);
    // Measured from the position plus this step's velocity. The return below 5 units also keeps
    // the later division by length away from zero.
    const Vector2 delta = owner.Position + owner.Velocity - m_movementTarget;
    const float length = delta.Length();
    if (length < 5.0f)
    {
        m_movementTarget = Vector2();
        return;
    }
    // The counter covers the whole run and is not cleared by moving again; the eleventh slow call
    // ends the run.
    if (owner.Velocity.Length() < 0.6f && ++m_stuckCounter > 10)
    {
        m_movementTarget = Vector2();
        return;
    }
    if (owner.Friction != 0.0f)
        owner.Velocity = owner.Velocity - delta * (speed / (length * owner.Friction));
    if (owner.Velocity == Vector2())
        return;
    const int ahead = grid->GetGridIndex(owner.Position + owner.Velocity.Normalized() * kCell);
    // Heading fast at a cell of 701 or more ends the run on the third count, and slow calls
    // already counted bring that nearer.
    if (grid->GetGridPath(ahead) >= 701 && owner.Velocity.Length() > 3.0f && ++m_stuckCounter > 2)
        m_movementTarget = Vector2();
}
