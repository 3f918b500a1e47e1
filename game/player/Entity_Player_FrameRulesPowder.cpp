// The black powder trail of ItemFrameRules.h: the player lays powder as it walks and a closed
// loop of it becomes a circle.
#include "player/ItemFrameRules.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "System/Log.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/ItemFrameIds.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kRingSize = Entity_Player::kPowderRingSize;
// One slot always stays free, because a start equal to the end means an empty ring; filling the
// last slot would make a full ring look empty.
constexpr int32_t kRingLimit = kRingSize - 1;
constexpr float kPowderSpacingSquared = 100.0f;
constexpr int32_t kPowderLifeFrames = 60;
constexpr int32_t kCircleLeastPoints = 12;
constexpr float kCircleStartReachSquared = 400.0f;
constexpr float kCircleLeastAlpha = 0.5f;
constexpr float kCircleLeastRadiusSquared = 2500.0f;
constexpr float kCircleInnerShare = 0.25f;
constexpr float kCircleMissShare = 0.25f;
constexpr int32_t kCircleCooldownFrames = 45;

// Wraps negative indices too: % keeps the sign of its left side, so -1 stays -1, and adding the
// size before the second % gives the last slot.
int32_t RingIndex(int32_t index)
{
    return ((index % kRingSize) + kRingSize) % kRingSize;
}

int32_t UsedSlots(const Entity_Player& player)
{
    // PowderRingEnd is the slot after the newest point, so the wrapped difference is the number of
    // slots in use, including any whose point has vanished in between.
    return RingIndex(player.PowderRingEnd - player.PowderRingStart);
}

struct PowderCircle
{
    Vector2 Centre;
    float RadiusSquared = 0.0f;
};

// The points from slot start to the newest: half their largest squared reach from the player
// is the circle's squared radius, their mean its centre.
bool FitsCircle(const Entity_Player& player, int32_t start, PowderCircle& circle)
{
    // The count is never 0, since FindCircle starts no later than the middle of the trail. With 12
    // earlier points and one just laid, the latest start is 6 and the count is 7.
    const int32_t count = RingIndex(player.PowderRingEnd - start);
    float farthest = 0.0f;
    Vector2 sum;
    for (int32_t i = 0; i < count; ++i)
        if (const Entity* point = player.PowderRing[RingIndex(start + i)].Get())
        {
            farthest = std::max(farthest, point->Position.DistanceSquared(player.Position));
            sum = sum + point->Position;
        }
    // A farthest point 100 units away gives 10000, halved to 5000, a radius of about 70.7. The
    // limit of 2500 demands a radius of at least 50.
    const float radiusSquared = 0.5f * farthest;
    if (radiusSquared < kCircleLeastRadiusSquared)
    {
        Log(LOG_INFO, "circle too small (radius %.2f).\n", std::sqrt(radiusSquared));
        return false;
    }
    const Vector2 centre = sum * (1.0f / static_cast<float>(count));
    int32_t misses = 0;
    for (int32_t i = 0; i < count; ++i)
        if (const Entity* point = player.PowderRing[RingIndex(start + i)].Get())
            if (point->Position.DistanceSquared(centre) / radiusSquared < kCircleInnerShare)
                ++misses;
    // Exactly a quarter still passes: of 12 points, 3 misses are accepted and 4 are not.
    if (static_cast<float>(misses) > static_cast<float>(count) * kCircleMissShare)
    {
        Log(LOG_INFO, "circle didn't fit (%d nonmatches).\n", misses);
        return false;
    }
    circle.Centre = centre;
    circle.RadiusSquared = radiusSquared;
    return true;
}

// A start for the loop is an older point, visible still, that the player has come back to;
// the search runs from the middle of the trail back to its oldest point.
bool FindCircle(const Entity_Player& player, int32_t pointsBefore, PowderCircle& circle)
{
    // The newer half is left out because points just laid lie near the player without any loop
    // having been walked.
    for (int32_t i = pointsBefore / 2; i >= 0; --i)
    {
        const int32_t start = RingIndex(player.PowderRingStart + i);
        const Entity* point = player.PowderRing[start].Get();
        // The point must be at least half opaque and less than 20 units from the player.
        if (point == nullptr || point->GetColor().Tint[3] < kCircleLeastAlpha ||
            point->Position.DistanceSquared(player.Position) >= kCircleStartReachSquared)
            continue;
        // A start that fails does not end the search; an older one takes in more points and may
        // still fit.
        if (FitsCircle(player, start, circle))
            return true;
    }
    return false;
}

void SkipVanishedPoints(Entity_Player& player)
{
    // Only the oldest end is trimmed, which frees slots for new points; without it the ring would
    // fill up and no more powder could be laid. The second condition stops the loop on an empty
    // ring.
    while (player.PowderRing[player.PowderRingStart].Get() == nullptr &&
           player.PowderRingStart != player.PowderRingEnd)
        player.PowderRingStart = RingIndex(player.PowderRingStart + 1);
}

bool TooCloseToNewest(const Entity_Player& player, int32_t used)
{
    // In an empty ring the slot before the end holds no current point to compare with.
    if (used == 0)
        return false;
    const Entity* newest = player.PowderRing[RingIndex(player.PowderRingEnd - 1)].Get();
    // Points are spaced at least 10 units apart, but a newest point that is gone or dead no longer
    // holds back the next one.
    return newest != nullptr && newest->Exists() && !newest->IsDead() &&
           newest->Position.DistanceSquared(player.Position) < kPowderSpacingSquared;
}

void LayPowderPoint(Entity_Player& player)
{
    Entity* powder =
        ActiveRoom().Spawn(EntEffect, EffectSmallCreep, player.Position, Vector2(), &player, 0, Random());
    // A failed spawn leaves the ring as it was.
    if (powder == nullptr)
        return;
    powder->SetTimeout(kPowderLifeFrames);
    powder->Update();
    // The slot at the end is free because the caller has checked the ring limit; the end moves on
    // only once the slot is filled.
    Entity::SetTracked(player.PowderRing[player.PowderRingEnd], powder);
    player.PowderRingEnd = RingIndex(player.PowderRingEnd + 1);
}

void CloseCircle(Entity_Player& player, const PowderCircle& circle)
{
    const float radius = std::sqrt(circle.RadiusSquared);
    if (Entity* mark =
            ActiveRoom().Spawn(EntEffect, EffectPentagram, circle.Centre, Vector2(), &player, 0, Random()))
    {
        mark->SetEffectScale(radius);
        mark->Update();
    }
    // The cooldown starts even if the mark could not be spawned, and the ring keeps its points.
    player.PowderCircleCooldown = kCircleCooldownFrames;
    Log(LOG_INFO, "closed black powder circle at %.2f, %.2f with radius %.2f\n", circle.Centre.X, circle.Centre.Y,
        radius);
}

} // namespace

namespace ItemFrameRules {

void LayBlackPowder(Entity_Player& player)
{
    if (!player.Inventory.HasCollectible(CollectibleRuleBlackPowder))
        return;
    // No powder is laid and no loop is sought for 45 frames after a circle; the frame that counts
    // down to 0 still returns. The count stands still while the player lacks the item.
    if (player.PowderCircleCooldown > 0)
    {
        --player.PowderCircleCooldown;
        return;
    }
    SkipVanishedPoints(player);
    // Vanished points must be skipped first, or they would count as used. This number is taken
    // before the new point is laid, and the search below relies on that.
    const int32_t used = UsedSlots(player);
    if (used >= kRingLimit || TooCloseToNewest(player, used))
        return;
    LayPowderPoint(player);
    PowderCircle circle;
    // The search runs only on frames that pass the spacing check, and needs 12 used slots besides
    // the new one.
    if (used >= kCircleLeastPoints && FindCircle(player, used, circle))
        CloseCircle(player, circle);
}

} // namespace ItemFrameRules
