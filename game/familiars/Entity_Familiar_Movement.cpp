/*
 * Works out where a familiar should be and moves it there by setting Velocity and Friction, while
 * GetPlacementPosition only returns a place for the caller to set. In the follow chain,
 * FollowParent asks FollowTarget, which asks FindLeader and falls back to the stoppers or the
 * player. GetOrbitPosition serves both the orbit step and placement, and it is no plain query: it
 * may turn the sprite and it updates StaticOffset. That offset from the player is kept while the
 * pinning trinket is held, and zero means that none has been taken yet.
 */
#include "familiars/Entity_Familiar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Math/Random.h"
#include "System/Log.h"
#include "animation/AnmLayerState.h"
#include "core/StepFacts.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/FamiliarIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFollowSpacing = 20.0f;
constexpr float kCloseSpacing = 5.0f;
constexpr float kFollowPull = 0.2f;
constexpr float kFollowFriction = 0.8f;
constexpr float kGlidePull = 0.1f;
constexpr float kTrailPull = 0.1f;
constexpr float kTrailFriction = 0.7f;
// Radians added to the orbit angle, one entry per layer, so that layers with equal angles do not
// line up.
constexpr float kOrbitPhases[Entity_Familiar::kOrbitLayers] = {1.5f, 0.5f, 2.0f, 1.2f, 0.8f};
constexpr int32_t kPinnedAgeFrames = 5;
constexpr float kPlacementSpread = 20.0f;
constexpr float kPlacementMargin = 20.0f;
// The turning orbital shows this still frame of its turning animation, its layer turned.
constexpr float kTurningFrame = 6.0f;

// A leader of these variants is away from its place in the chain while its rule holds.
enum class Absence
{
    Busy,
    Dropped,
    Hidden,
    Flying,
};
struct AbsenceRow
{
    int32_t Variant;
    Absence Rule;
};
// A variant without a row here counts as present. Busy accepts a cooldown of either sign, Flying
// only one below 0.
constexpr AbsenceRow kAbsences[] = {
    {3, Absence::Busy},      {59, Absence::Busy},    {104, Absence::Busy},    {25, Absence::Dropped},
    {100, Absence::Dropped}, {124, Absence::Hidden}, {129, Absence::Hidden}, {130, Absence::Flying},
};

bool IsAbsentLeader(const Entity_Familiar& leader)
{
    for (const AbsenceRow& row : kAbsences)
    {
        if (row.Variant != leader.Variant)
            continue;
        switch (row.Rule)
        {
        case Absence::Busy:
            return leader.FireCooldown != 0;
        case Absence::Dropped:
            return leader.SubType == FamiliarDroppedSubType;
        case Absence::Hidden:
            return !leader.Visible;
        case Absence::Flying:
            return leader.FireCooldown < 0;
        }
    }
    return false;
}

Vector2 ClampIntoRoom(const Vector2& position, float margin)
{
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    // Without a grid there are no bounds to apply, and the position comes back unchanged.
    return grid != nullptr ? grid->ClampPosition(position, margin, margin, margin, margin) : position;
}

// The turning orbitals face along their ring: layer 0 takes the angle of their place on it.
void TurnWithOrbit(Entity_Familiar& familiar, float angle)
{
    if (familiar.Variant != FamiliarTurningOrbital && familiar.Variant != FamiliarDeflector)
        return;
    ANM2& sprite = familiar.GetSprite();
    // Only the turning orbital is held on a still frame; the deflector keeps its running animation
    // and just has its layer turned.
    if (familiar.Variant == FamiliarTurningOrbital && sprite.SetAnimation("Rotation"))
    {
        sprite.SetFrame(kTurningFrame);
        sprite.Stop();
    }
    AnmLayerState* layer = sprite.GetLayer(0);
    if (layer == nullptr)
    {
        Log(LOG_ASSERT, "%s: No layer with Id %d\n", sprite.GetFilename().c_str(), 0);
        return;
    }
    // The layer takes degrees while the orbit works in radians: pi / 2 becomes 90.
    layer->Rotation = angle * 180.0f / kPi;
}

} // namespace

Entity* Entity_Familiar::FindLeader() const
{
    // In the fear challenge the shot blocker walks after the decoy, wherever it stands.
    EntityList* list = ActiveRoom().RoomEntities();
    if (Variant == FamiliarShotBlocker && CurrentStepFacts().Challenge == ChallengeFear && list != nullptr)
    {
        const auto decoys = list->QueryType(EntFamiliar, FamiliarDecoy, -1, false, false);
        if (decoys.Count > 0)
            return decoys.Get(0);
    }
    Entity* leader = GetParent();
    // Climbs one parent at a time until the leader is present or is no familiar, so those behind
    // an absent leader close up to whoever is ahead of it. The result is null if the chain ends
    // without a parent.
    for (const Entity_Familiar* familiar = FromEntity(leader); familiar != nullptr && IsAbsentLeader(*familiar);
         familiar = FromEntity(leader))
        leader = familiar->GetParent();
    return leader;
}

Vector2 Entity_Familiar::FollowTarget() const
{
    if (const Entity* leader = FindLeader())
        return leader->Position;
    const Entity* player = GetPlayer();
    const Vector2 playerPosition = player != nullptr ? player->Position : Position;
    EntityList* list = ActiveRoom().RoomEntities();
    // A stopper has to leave here: the search below looks for stoppers with the same parent and
    // could hand it its own position as the target.
    if (Variant == FamiliarStopper || list == nullptr)
        return playerPosition;
    // The stoppers walk right behind the player, and the rest of the chain behind them.
    for (Entity* entity : list->QueryType(EntFamiliar, FamiliarStopper, -1, false, false))
    {
        if (entity->GetParent() != GetParent())
            continue;
        // Goes down the child links to the last stopper in the row, so the others queue behind all
        // of them and not behind the first.
        Entity* last = entity;
        for (Entity* child = last->GetChild(); child != nullptr && child->Type == EntFamiliar &&
                                               child->Variant == FamiliarStopper;
             child = last->GetChild())
            last = child;
        return last->Position;
    }
    return playerPosition;
}

void Entity_Familiar::FollowParent()
{
    if (PlayerHoldsTrinket(TrinketPinnedFamiliars))
    {
        HoldStaticOffset();
        return;
    }
    // Cleared while the trinket is not held, so that an old offset does not carry over to the next
    // time it is.
    StaticOffset = Vector2();
    const Vector2 target = FollowTarget();
    const float spacing = Run::Player(0) != nullptr && Run::Player(0)->HoldsTrinket(TrinketCloseChain)
                              ? kCloseSpacing
                              : kFollowSpacing;
    const Vector2 away = Position - target;
    const float length = away.Length();
    // The goal lies on the line to the target, one spacing short of it. At 100 units with a
    // spacing of 20 the gap is 80 and the velocity 80 * 0.8 * 0.2 = 12.8; at 40 units it is 20 *
    // 0.5 * 0.2 = 2, so the pull fades on approach. Within the spacing Velocity is left alone and
    // friction slows it. The length test avoids a division by zero.
    const Vector2 goal = length > 0.0f ? target + away * (spacing / length) : target + away;
    if (length > spacing)
        Velocity = (goal - Position) * ((length - spacing) / length) * kFollowPull;
    Friction *= kFollowFriction;
}

void Entity_Familiar::FollowPosition(const Vector2& position)
{
    Velocity = (position - Position) * kGlidePull;
    Friction *= kFollowFriction;
}

Vector2 Entity_Familiar::GetOrbitPosition(const Vector2& centre)
{
    const Entity* player = GetPlayer();
    // For its first 5 frames a familiar orbits even with the trinket held, so it can take a place
    // on the ring before the offset is frozen.
    if (PlayerHoldsTrinket(TrinketPinnedFamiliars) && GetFrameCount() > kPinnedAgeFrames)
    {
        if (StaticOffset == Vector2() && player != nullptr)
            StaticOffset = Position - player->Position;
        return centre + StaticOffset;
    }
    if (!PlayerHoldsTrinket(TrinketPinnedFamiliars))
        StaticOffset = Vector2();
    // Odd manager frames add half a frame to the time, which gives the orbit steps finer than one
    // game frame.
    const float time =
        static_cast<float>(CurrentStepFacts().FrameCount) + 0.5f * static_cast<float>(Run::ManagerFrameCount() % 2);
    // A full turn takes 4 / OrbitSpeed frames: at 0.02 that is 200, and 100 frames give half a
    // turn. The remainder keeps the angle within one turn either way.
    const float angle = std::fmod(OrbitAngleOffset - time * OrbitSpeed * kPi * 0.5f, 2.0f * kPi);
    TurnWithOrbit(*this, angle);
    // The clamp keeps the index inside the table, so a negative layer uses the first phase.
    const float phased = angle + kOrbitPhases[std::clamp(OrbitLayer, 0, kOrbitLayers - 1)];
    return Vector2(centre.X + std::cos(phased) * OrbitDistance.X, centre.Y + std::sin(phased) * OrbitDistance.Y);
}

void Entity_Familiar::Orbit()
{
    const Entity* player = GetPlayer();
    // Takes the whole gap rather than a share of it, so the familiar keeps to the ring while the
    // player moves. Without a player the centre is its own position.
    Velocity = GetOrbitPosition(player != nullptr ? player->Position : Position) - Position;
}

void Entity_Familiar::MoveDelayed(int32_t count)
{
    // The lower bound keeps the remainders below from dividing by zero, the upper one keeps the
    // writes inside DelayedTrail.
    count = std::clamp(count, 1, kTrailCapacity);
    const Entity* leader = GetParent() != nullptr ? GetParent() : GetPlayer();
    const Vector2 leaderPosition = leader != nullptr ? leader->Position : Position;
    // Starts afresh after a reset to -1, or when count has shrunk below the index. Filling all
    // slots at once means that no old position is read as the oldest.
    if (DelayedTrailIndex < 0 || DelayedTrailIndex >= count)
    {
        DelayedTrailIndex = 0;
        std::fill(DelayedTrail.begin(), DelayedTrail.begin() + count, leaderPosition);
    }
    else
    {
        DelayedTrailIndex = (DelayedTrailIndex + 1) % count;
        DelayedTrail[DelayedTrailIndex] = leaderPosition;
    }
    // The slot after the newest is the next to be overwritten and so the oldest, count - 1 calls
    // back. With count 3 and the newest in slot 1, slot 2 holds the position from two calls ago.
    const int32_t oldest = (DelayedTrailIndex + 1) % count;
    Velocity += (DelayedTrail[oldest] - Position) * kTrailPull;
    Friction *= kTrailFriction;
}

void Entity_Familiar::MoveDiagonally(float speed)
{
    // A familiar at rest has no direction to keep, so it gets a random one at speed 10 and the
    // steering starts with the next call.
    if (Velocity == Vector2())
    {
        const float angle = RandomFloat() * 2.0f * kPi;
        Velocity = Vector2(std::cos(angle), std::sin(angle)) * 10.0f;
        return;
    }
    Velocity *= 0.7f;
    // FireCooldown is no pause here but a deviation in degrees, drawn below as -15 to 15, which
    // tilts the push to between 30 and 60 degrees. At 0 each axis gains exactly speed, and with
    // the 0.7 decay it settles near 3.3 times speed.
    const float wobble = static_cast<float>(FireCooldown) * kPi / 180.0f + kPi / 4.0f;
    const float push = std::numbers::sqrt2_v<float> * speed;
    Velocity.X += Velocity.X > 0.0f ? std::cos(wobble) * push : -std::cos(wobble) * push;
    Velocity.Y += Velocity.Y > 0.0f ? std::sin(wobble) * push : -std::sin(wobble) * push;
    const Vector2 inside = ClampIntoRoom(Position, 0.0f);
    // The counterpush of 3 * speed outweighs the regular push, so an axis heading out changes sign
    // after a few calls, and the push above then carries it back in.
    if (Position.X > inside.X)
        Velocity.X -= 3.0f * speed;
    else if (Position.X < inside.X)
        Velocity.X += 3.0f * speed;
    if (Position.Y > inside.Y)
        Velocity.Y -= 3.0f * speed;
    else if (Position.Y < inside.Y)
        Velocity.Y += 3.0f * speed;
    if (Variant == FamiliarWanderingStain && (Random() & 3) == 0)
    {
        if (Entity* stain = ActiveRoom().Spawn(EntEffect, EffectBloodSplat, Position, Vector2(), nullptr, 0, Random()))
        {
            const float scale = 0.1f + 0.3f * RandomFloat();
            stain->GetSprite().Scale = Vector2(scale, scale);
            stain->Update();
        }
    }
    // TargetPosition holds the velocity of the previous call, not a place. A new deviation is
    // drawn when either axis turns positive, so the path varies from bounce to bounce.
    if ((Velocity.X > 0.0f && TargetPosition.X <= 0.0f) || (Velocity.Y > 0.0f && TargetPosition.Y <= 0.0f))
        FireCooldown = static_cast<int32_t>(Random() % 31) - 15;
    TargetPosition = Velocity;
}

Vector2 Entity_Familiar::GetPlacementPosition(bool withOffset)
{
    const Entity* player = GetPlayer();
    const Vector2 playerPosition = player != nullptr ? player->Position : Position;
    // The order matters: a familiar with an orbit layer takes its place on the ring whatever its
    // variant. The turret then needs a free spot, and the anchored blocker gets the player's exact
    // position without the clamp applied to the rest.
    if (OrbitLayer >= 0)
        return GetOrbitPosition(playerPosition);
    if (Variant == FamiliarTurret)
        return ActiveRoom().FreePickupSpawnPosition(playerPosition, 0.0f, false);
    if (Variant == FamiliarAnchoredBlocker)
        return playerPosition;
    const Vector2 spot = withOffset ? playerPosition + RandomVector() * kPlacementSpread : playerPosition;
    return ClampIntoRoom(spot, kPlacementMargin);
}
