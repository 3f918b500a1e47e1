/*
 * Decides what an NPC goes after and turns that choice into a point to move to. GetPlayerTarget
 * first refreshes a charmed NPC's enemy target, then returns a target already held, and otherwise
 * looks for the nearest player or decoy. CalcTargetPosition uses that answer directly, mirrors it
 * when the NPC flees, and ignores it when the NPC is confused. Random points drawn for those
 * states stay in m_statusTargetPosition between calls, with the zero vector meaning none is
 * stored.
 */
#include <cmath>
#include <cstdlib>

#include "Math/Random.h"
#include "core/Run.h"
#include "entity/EntityList.h"
#include "entity/Entity_NPC.h"
#include "entity/NpcTraits.h"
#include "roomgrid/RoomGrid.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kRetargetFrames = 15;
// Scores are squared distances, so this is a handicap of 400 squared: a charmed enemy 100 units
// away scores 10000 + 160000 = 170000 and loses to an uncharmed one at 410 units, which scores
// 168100.
constexpr float kCharmedScore = 160000.0f;
constexpr float kMaxTargetScore = 25000000.0f;
constexpr float kWanderReach = 240.0f;
constexpr float kEscapeReach = 100.0f;
constexpr float kTwoPi = 6.2831855f;

Vector2 RandomUnit()
{
    const float angle = RandomFloat() * kTwoPi;
    return Vector2(std::cos(angle), std::sin(angle));
}

bool IsRetargetFrame(const Entity& npc)
{
    // Adding Index spreads the searches over frames: an NPC with Index 4 matches on frames 11, 26
    // and 41, one with Index 5 on 10, 25 and 40.
    return !npc.HasEntityFlags(EntityFlag::InterpolationUpdate) && !Run::IsPaused() &&
           (CurrentStepFacts().FrameCount + npc.Index) % kRetargetFrames == 0;
}

bool IsDecoy(const Entity* entity)
{
    return entity->Type == EntFamiliar && entity->Variant == FamiliarDecoy;
}

Vector2 ClampIntoRoom(const Vector2& point, float margin)
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    return grid != nullptr ? grid->ClampPosition(point, margin, margin, margin, margin) : point;
}

} // namespace

Entity* Entity_NPC::ChooseCharmTarget()
{
    // Cleared first, so a search that finds nobody leaves no stale target and GetPlayerTarget
    // falls through to the players.
    SetTarget(nullptr);
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return nullptr;
    const EntityList::EL& all = list->GetRoomList();
    float best = kMaxTargetScore;
    for (uint32_t i = 0; i < all.Count; ++i)
    {
        Entity* other = all.Data[i];
        if (other == this || CurrentStepFacts().FrameCount - other->GetSpawnFrame() <= 1 || !other->IsVulnerableEnemy())
            continue;
        if (other->Type < EntNpcFirst || other->Type > EntNpcLast ||
            NpcTraits::Has(other->Type, other->Variant, NpcTrait::Inactive) || other->IsDead() || IsSegmentOfSameBody(other) || other->HasEntityFlags(EntityFlag::Friendly))
            continue;
        if (Type == NpcNeverSameBody && other->Type == NpcNeverSameBody)
            continue;
        float score = Position.DistanceSquared(other->Position);
        if (other->HasEntityFlags(EntityFlag::Charmed))
            score += kCharmedScore;
        if (score < best)
        {
            best = score;
            SetTarget(other);
        }
    }
    return GetTarget();
}

Entity* Entity_NPC::GetPlayerTarget()
{
    if (Type == NpcFirstPlayerOnly)
        return Run::NumPlayers() > 0 ? Run::Player(0) : nullptr;
    // While no target is held the search runs on each call; once one is found it is kept until the
    // next retarget frame.
    if (HasEntityFlags(EntityFlag::Charmed) && (GetTarget() == nullptr || IsRetargetFrame(*this)))
        ChooseCharmTarget();
    // An empty slot holds no target: the handle's generation is read only for a filled one.
    if (m_target.GetSlot() != nullptr)
        if (Entity* target = GetTarget())
            return target;

    Entity* chosen = Run::NumPlayers() > 0 ? Run::Player(0) : nullptr;
    if (chosen == nullptr)
        return nullptr;
    if (Type != NpcKeepsFirstPlayer)
        chosen = NearestPlayerOrDecoy(chosen);
    Entity* standIn = chosen->TargetStandIn();
    return standIn != nullptr ? standIn : chosen;
}

Entity* Entity_NPC::NearestPlayerOrDecoy(Entity* firstPlayer)
{
    // The first player is the starting choice, so there is a result even when the other players
    // are missing or invincible.
    Entity* chosen = firstPlayer;
    float best = Position.DistanceSquared(chosen->Position);
    for (int32_t i = 1; i < Run::NumPlayers(); ++i)
    {
        Entity* player = Run::Player(i);
        Entity* standIn = player != nullptr ? player->TargetStandIn() : nullptr;
        Entity* candidate = standIn != nullptr ? standIn : player;
        if (candidate == nullptr || candidate->IsInvincibleNow())
            continue;
        const float distance = Position.DistanceSquared(candidate->Position);
        if (distance < best)
        {
            best = distance;
            chosen = candidate;
        }
    }
    // A negative count is the cooldown that UpdateNormal runs after a long chase; decoys are
    // passed over until it ends.
    if (m_decoyFrames < 0 || HasEntityFlags(EntityFlag::Friendly))
        return chosen;
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return chosen;
    // Familiars follow the players from room to room, so they are not on the room's own list.
    const EntityList::EL& all = list->GetUpdateList();
    for (uint32_t i = 0; i < all.Count; ++i)
    {
        Entity* decoy = all.Data[i];
        if (!IsDecoy(decoy))
            continue;
        const float distance = Position.DistanceSquared(decoy->Position);
        if (distance < best)
        {
            best = distance;
            chosen = decoy;
        }
    }
    return chosen;
}

Vector2 Entity_NPC::CalcTargetPosition(float limit)
{
    if (HasEntityFlags(EntityFlag::Confused))
    {
        if (m_statusTargetPosition == Vector2() || IsRetargetFrame(*this))
        {
            // Multiplying two draws favours short steps: 0.5 and 0.5 give 60 units, where a single
            // draw of 0.5 would give 120.
            const Vector2 wander = Position + RandomUnit() * (RandomFloat() * RandomFloat() * kWanderReach);
            m_statusTargetPosition = ClampIntoRoom(wander, Size);
        }
        return m_statusTargetPosition;
    }
    Entity* target = GetPlayerTarget();
    const Vector2 targetPosition = target != nullptr ? target->Position : Position;
    if (!HasEntityFlags(EntityFlag::Feared) && !HasEntityFlags(EntityFlag::Shrunk))
        return targetPosition;
    // Kinds that hold their course even when they would flee.
    if (NpcTraits::Has(Type, Variant, NpcTrait::NeverFlees))
        return targetPosition;

    // Fleeing mirrors the target through the NPC: at (100, 100) with the target at (160, 100) the
    // flee point is (40, 100), or (80, 100) with a limit of 20. A limit of 0 keeps the full
    // distance.
    Vector2 toward = targetPosition - Position;
    if (limit != 0.0f && toward != Vector2())
        toward.Resize(limit);
    const Vector2 flee = Position - toward;
    const Vector2 clamped = ClampIntoRoom(flee, Size);
    if (clamped == flee)
    {
        // Having room to flee drops any stored escape point, so the next time the room's edge is
        // in the way a fresh one is drawn.
        m_statusTargetPosition = Vector2();
        return flee;
    }
    // Cornered, the NPC keeps one random escape point until the frame count divides by a freshly
    // drawn period of 5 to 19.
    if (m_statusTargetPosition == Vector2() || IsFrame(static_cast<int32_t>(Random() % 15) + 5, 0))
        m_statusTargetPosition = ClampIntoRoom(Position - RandomUnit() * (RandomFloat() * kEscapeReach), Size);
    return m_statusTargetPosition;
}

void Entity_NPC::AnimWalkFrame(const char* horizontal, const char* vertical, float threshold)
{
    if (m_isChampion && m_speedMultiplier < 1.0f)
        threshold *= 0.5f;
    if (Velocity.Length() < threshold)
    {
        m_sprite.SetFrame(vertical, 0.0f);
        m_sprite.Stop();
        return;
    }
    // Equal components count as vertical, and a vertical walk leaves FlipX as the last horizontal
    // one set it.
    if (std::fabs(Velocity.X) > std::fabs(Velocity.Y))
    {
        m_sprite.Play(horizontal, false);
        m_sprite.FlipX = Velocity.X < 0.0f;
    }
    else
    {
        m_sprite.Play(vertical, false);
    }
}

void Entity_NPC::PlaySound(int32_t id, float volume, int32_t delay, bool loop, float pitch) const
{
    if (m_isChampion && m_championColor == 18)
        pitch += 0.5f;
    else if (m_isChampion && m_championColor == 19)
        pitch *= 0.5f;
    Run::PlaySound(id, volume, delay, loop, pitch);
}

bool Entity_NPC::CanReroll() const
{
    const NpcTrait traits = NpcTraits::Of(Type, Variant);
    if (Contains(traits, NpcTrait::NeverRerolled) ||
        (Contains(traits, NpcTrait::NeverRerolledAsChild) && GetParent() != nullptr))
        return false;
    return !IsBoss();
}
