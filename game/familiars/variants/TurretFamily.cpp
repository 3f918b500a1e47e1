/*
 * Drives one familiar as a fixed gun that borrows its player's weapons. UpdateVariant120 is the
 * entry: it pins the position, plays the appearing animation while SubType is 0, and on firing
 * frames calls FireTurretVolley, then ShowTurretAim, then advances State, so shot and pose read
 * the same direction. The volley asks which weapon types the player has and passes each to its
 * helper; lasers and knives take damage, colour and flags from the player's current shot values.
 * TargetPosition, SubType and State carry the turret's progress between updates.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Math/Angles.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "pickups/Entity_Effect.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"

// The turret's routine: it stands still and fires the player's weapons round the compass.
using ZIRK::Math::Vector2;

namespace {

// Step and count belong together: 8 steps of 45 degrees make the full 360, and kAimNames needs one
// entry per step.
constexpr float kStepDegrees = 45.0f;
constexpr int32_t kAimSteps = 8;
constexpr int32_t kBlockedPath = 700;
constexpr int32_t kGridCells = 448;
constexpr float kShotSpeed = 10.0f;
constexpr float kWeaponDistance = 20.0f;
constexpr float kWeaponLift = 32.0f;
constexpr float kLaserDepth = 3000.0f;
constexpr int32_t kBeamTimeout = 5;
constexpr int32_t kTechTimeout = 3;
constexpr int32_t kMarkSlowFactor = 3;
constexpr float kRingRadius = 5.0f;
constexpr float kKnifePathSpeed = 0.05f;
constexpr int32_t kBurstTears = 12;
constexpr float kBurstShare = -2.4f;
constexpr float kBurstJitter = 3.5f;

// Runs clockwise from the top, while State counts from the right, so ShowTurretAim adds 2 to the
// index.
const char* const kAimNames[kAimSteps] = {"Top",  "Top Right",   "Right", "Bottom Right",
                                          "Down", "Bottom Left", "Left",  "Top Left"};
const ColorMod kPurpleShot(0.4f, 0.15f, 0.38f, 1.0f, 55.0f / 255.0f, 5.0f / 255.0f, 95.0f / 255.0f);

Vector2 AngleVector(float degrees)
{
    return Vector2::FromAngle(degrees);
}

float RandomAngle()
{
    return RandomFloat() * 360.0f - 180.0f;
}

int32_t RandomSign()
{
    return (Random() & 1u) != 0 ? 1 : -1;
}

// The angles one volley fires along besides the main one.
struct Pattern
{
    float Main = 0.0f;
    float Extra[3] = {};
    int32_t ExtraCount = 0;
};

Pattern PatternFor(float angle, const Entity_Player& player)
{
    Pattern pattern;
    pattern.Main = angle;
    // The four-way item wins when the player has both. Its three turns fill Extra completely: a
    // main angle of 45 gives 135, 225 and 315 before normalising.
    if (player.Inventory.HasCollectible(CollectibleTurretFourWay))
    {
        for (float turn : {90.0f, 180.0f, 270.0f})
            pattern.Extra[pattern.ExtraCount++] = NormalizeAngle(angle + turn);
    }
    else if (player.Inventory.HasCollectible(CollectibleTurretBackShot))
        pattern.Extra[pattern.ExtraCount++] = NormalizeAngle(angle + 180.0f);
    return pattern;
}

int32_t ExtraRandomShots(const Entity_Player& player, uint32_t base)
{
    // Gives base to base + 2 shots: 1 to 3 for a base of 1, 2 to 4 for a base of 2. Without the
    // item no random number is drawn.
    return player.Inventory.HasCollectible(CollectibleTurretScatter) ? static_cast<int32_t>(Random() % 3 + base) : 0;
}

void MarkPurple(const Entity_Player& player, Entity_Tear& tear)
{
    // A tear that already seeks targets keeps its own colour; only one that gains the flag here is
    // tinted.
    if (!player.Inventory.HasTrinket(TrinketPurpleShots) || tear.HasTearFlag(TearFlagSeekTarget))
        return;
    tear.SetTearFlags(tear.TearFlags | TearFlagBit(TearFlagSeekTarget));
    tear.SetColor(kPurpleShot, -1, 255, false, false);
}

} // namespace

void Entity_Familiar::UpdateVariant120()
{
    // A zero TargetPosition means no spot has been taken yet, so the first update stores the place
    // where the turret stands.
    if (TargetPosition == Vector2())
        TargetPosition = Position;
    Position = TargetPosition;
    Friction *= 0.5f;
    // The cell is marked again on each update that has a grid, even while the turret is still
    // appearing. The range check keeps a position outside the 448 cells from being written.
    if (const RoomGrid* grid = CurrentStepFacts().Grid)
    {
        const int32_t cell = grid->GetGridIndex(Position);
        if (cell >= 0 && cell < kGridCells)
            ActiveRoom().SetGridPathAt(cell, kBlockedPath);
    }
    auto* player = Entity_Player::From(GetPlayer());
    if (SubType == 0)
    {
        // The name follows the items held right now, so gaining one while appearing switches the
        // animation that has to finish. The return leaves the first volley to a later update.
        const char* appear = "Appear";
        if (player != nullptr && player->Inventory.HasCollectible(CollectibleTurretFourWay))
            appear = "Collectible87 Appear";
        else if (player != nullptr && player->Inventory.HasCollectible(CollectibleTurretBackShot))
            appear = "Collectible55 Appear";
        m_sprite.Play(appear, false);
        if (m_sprite.IsFinished(appear))
            SubType = 1;
        return;
    }
    if (player == nullptr)
        return;
    // With the mark weapon a delay of 10 becomes 30, and this slows every weapon of the volley,
    // not just the marks. The lower bound of 1 below keeps a zero or negative delay from reaching
    // IsFrame.
    int32_t interval = player->ShotStatsNow().MaxFireDelay;
    if (player->HasWeaponType(WeaponTypeTargetMark))
        interval *= kMarkSlowFactor;
    if (!IsFrame(std::max(interval, 1), Index))
        return;
    // State 1 fires at 45 degrees, State 7 at 315 before normalising, then it wraps to 0.
    // Advancing State must stay last, or the pose would show the next direction instead of the one
    // just fired.
    FireTurretVolley(*player, NormalizeAngle(static_cast<float>(State) * kStepDegrees));
    ShowTurretAim(*player);
    State = (State + 1) % kAimSteps;
}

void Entity_Familiar::ShowTurretAim(const Entity_Player& player)
{
    char name[48];
    // Four shots a quarter turn apart look the same after every second step, so two poses cover
    // all eight states. For the other names, State 0 reads entry 2, Right, and State 7 reads (7 +
    // 2) % 8 = 1, Top Right.
    if (player.Inventory.HasCollectible(CollectibleTurretFourWay))
        std::snprintf(name, sizeof(name), "%s", State % 2 == 0 ? "Collectible87 Down" : "Collectible87 Bottom Right");
    else if (player.Inventory.HasCollectible(CollectibleTurretBackShot))
        std::snprintf(name, sizeof(name), "Collectible55 %s", kAimNames[(State + 2) % kAimSteps]);
    else
        std::snprintf(name, sizeof(name), "%s", kAimNames[(State + 2) % kAimSteps]);
    m_sprite.Play(name, true);
}

void Entity_Familiar::FireTurretVolley(Entity_Player& player, float angle)
{
    // The weapon checks below are independent, so a player with several weapon types fires them
    // all in one volley.
    const Pattern pattern = PatternFor(angle, player);
    const MultiShotParams params = player.Weapons.GetMultiShotParams();
    if (player.HasWeaponType(WeaponTypeTargetMark))
        FireTurretMarks(player, angle, params.NumTears);
    // The weapon entities go along the extra angles, then along each multi-shot lane.
    auto fireLanes = [&](int32_t weapon, auto&& fire) {
        // Extra angles get one shot each without an offset; the multi-shot lanes belong to the
        // main angle. Four-way with three tears therefore makes 3 + 3 = 6 shots, not 12.
        for (int32_t i = 0; i < pattern.ExtraCount; ++i)
            fire(pattern.Extra[i], Vector2(), AngleVector(pattern.Extra[i]) * kShotSpeed);
        for (int32_t i = 0; i < params.NumTears; ++i)
        {
            const PlayerWeapons::PosVel lane =
                PlayerWeapons::GetMultiShotPositionVelocity(i, weapon, AngleVector(angle), kShotSpeed, params);
            fire(lane.Velocity.GetAngleDegrees(), lane.Position, lane.Velocity);
        }
    };
    // Gives a new weapon entity an update in the same step it is fired. The turret's own helpers
    // return null when nothing was spawned, hence the check.
    auto update = [](Entity* entity) {
        if (entity != nullptr)
            entity->Update();
    };
    if (player.HasWeaponType(WeaponTypeKnife))
    {
        fireLanes(WeaponTypeKnife, [&](float a, const Vector2&, const Vector2&) {
            update(FireTurretKnife(a, kWeaponDistance));
        });
        for (int32_t i = ExtraRandomShots(player, 1); i > 0; --i)
            update(FireTurretKnife(RandomAngle(), kWeaponDistance));
    }
    if (player.HasWeaponType(WeaponTypeBombs))
        fireLanes(WeaponTypeBombs, [&](float, const Vector2& offset, const Vector2& velocity) {
            update(player.Weapons.FireBomb(Position + offset, velocity));
        });
    if (player.HasWeaponType(WeaponTypeCircleLaser))
    {
        fireLanes(WeaponTypeCircleLaser, [&](float, const Vector2& offset, const Vector2& velocity) {
            update(player.Weapons.FireCircleLaser(Position + offset, velocity, kRingRadius));
        });
        // Random rings get a radius of 5 to 10, against the fixed 5 of the lanes.
        for (int32_t i = ExtraRandomShots(player, 2); i > 0; --i)
            update(player.Weapons.FireCircleLaser(Position, AngleVector(RandomAngle()) * kShotSpeed,
                                          (RandomFloat() * 0.5f + 0.5f) * kShotSpeed));
    }
    if (player.HasWeaponType(WeaponTypeTechLaser))
    {
        fireLanes(WeaponTypeTechLaser, [&](float a, const Vector2&, const Vector2&) {
            update(FireTurretTechLaser(a, kWeaponDistance));
        });
        for (int32_t i = ExtraRandomShots(player, 1); i > 0; --i)
            update(FireTurretTechLaser(RandomAngle(), kWeaponDistance));
    }
    if (player.HasWeaponType(WeaponTypeBloodBeam))
    {
        fireLanes(WeaponTypeBloodBeam, [&](float a, const Vector2&, const Vector2&) {
            update(FireTurretBloodBeam(a, kWeaponDistance));
        });
        for (int32_t i = ExtraRandomShots(player, 1); i > 0; --i)
            update(FireTurretBloodBeam(RandomAngle(), kWeaponDistance));
    }
    // One call serves the three types, so having more than one of them does not fire the tears
    // twice.
    if (player.HasWeaponType(WeaponTypeTears) || player.HasWeaponType(WeaponTypeChargedBurst) ||
        player.HasWeaponType(WeaponTypeSwingingKnife))
        FireTurretTears(player, angle, pattern.Extra, pattern.ExtraCount);
}

void Entity_Familiar::FireTurretMarks(Entity_Player& player, float angle, int32_t tears)
{
    const bool fourWay = player.Inventory.HasCollectible(CollectibleTurretFourWay);
    // One tear gives a lifetime of 50, three give 70. The marks of a volley share it and carry the
    // tear count in State.
    const int32_t lifeSpan = (tears + 4) * 10;
    auto mark = [&](const Vector2& velocity, int32_t subtype, Entity* parent) {
        auto* effect = Entity_Effect::From(
            ActiveRoom().Spawn(EntEffect, EffectTurretMark, Position, velocity, this, subtype, Random()));
        if (effect == nullptr)
            return effect;
        effect->SetParent(parent != nullptr ? parent : this);
        effect->SetTimeout(lifeSpan);
        effect->State = tears;
        return effect;
    };
    // This mark alone gets a velocity, 5 to 15 along the volley's angle. The others take it as
    // their parent, so without it the volley makes no marks.
    Entity_Effect* first = mark(AngleVector(angle) * (RandomFloat() * 10.0f + 5.0f), 0, nullptr);
    if (first == nullptr)
        return;
    if (fourWay || player.Inventory.HasCollectible(CollectibleTurretBackShot))
        mark(Vector2(), 1, first);
    if (fourWay)
    {
        mark(Vector2(), 2, first);
        mark(Vector2(), 3, first);
    }
    // The scattered marks are displaced through PositionOffset, 10 to 90 units in a random
    // direction, while they are spawned at the turret's own position.
    for (int32_t i = ExtraRandomShots(player, 2); i > 0; --i)
        if (Entity_Effect* extra = mark(Vector2(), 4, first))
            extra->PositionOffset = AngleVector(RandomAngle()) * (RandomFloat() * 80.0f + 10.0f);
}

void Entity_Familiar::FireTurretTears(Entity_Player& player, float angle, const float* extras, int32_t extraCount)
{
    const MultiShotParams params = player.Weapons.GetMultiShotParams();
    auto finish = [&](Entity_Tear* tear) {
        if (tear != nullptr)
            MarkPurple(player, *tear);
        return tear;
    };
    // Extra angles get a single tear each, even when the main direction fires a burst.
    for (int32_t i = 0; i < extraCount; ++i)
        finish(player.Weapons.FireTear(Position, AngleVector(extras[i]) * kShotSpeed, false, false, false));
    if (!player.HasWeaponType(WeaponTypeChargedBurst))
    {
        for (int32_t i = 0; i < params.NumTears; ++i)
        {
            const PlayerWeapons::PosVel lane = PlayerWeapons::GetMultiShotPositionVelocity(
                i, WeaponTypeTears, AngleVector(angle), kShotSpeed, params);
            finish(player.Weapons.FireTear(Position + lane.Position, lane.Velocity, false, false, false));
        }
        return;
    }
    const int32_t lanes = std::max(params.NumLanes, 1);
    // kBurstShare is negative, so subtracting it adds tears. One tear in one lane: -2.4 is cut to
    // -2, and 12 + 2 = 14. Three tears in two lanes: 12 + 7 = 19, and 19 / 2 rounds up to 10 each,
    // 20 in all.
    const int32_t perLane = static_cast<int32_t>(
        std::ceil(static_cast<float>(kBurstTears - static_cast<int32_t>(params.NumTears * kBurstShare)) / lanes));
    for (int32_t j = 0; j < lanes; ++j)
    {
        // Lanes spread evenly about the angle: three lanes with a spread of 10 sit at -10, 0 and
        // 10 degrees. A single lane keeps the volley's angle, which also avoids dividing by lanes
        // - 1 = 0.
        const float share = lanes > 1 ? static_cast<float>(j) / static_cast<float>(lanes - 1) : 0.5f;
        const float laneAngle = angle + (lanes > 1 ? -params.SpreadAngleTears +
                                                                2.0f * params.SpreadAngleTears * share
                                                          : 0.0f);
        for (int32_t k = 0; k < perLane; ++k)
        {
            // Adds a random push of up to 3.5 to the base speed of 10, so the tears of one lane
            // differ in direction and in speed, from 6.5 to 13.5.
            const float jitter = RandomFloat();
            const Vector2 velocity = AngleVector(laneAngle) * kShotSpeed + AngleVector(RandomAngle()) * jitter * kBurstJitter;
            Entity_Tear* tear = finish(player.Weapons.FireTear(Position, velocity, true, false, true));
            if (tear == nullptr)
                continue;
            tear->FallingAcceleration += 0.5f;
            tear->FallingSpeed = tear->FallingSpeed - RandomFloat() * 15.0f + 5.0f;
            // Makes two size groups: 0.9 to 0.95, or 1.3 to 1.35 when the random bit is set. The
            // product with the tear's own scale stays at 0.01 or more.
            const float size = RandomFloat() * 0.05f + static_cast<float>(Random() & 1u) * 0.4f + 0.9f;
            tear->Scale = tear->BaseScale = std::max(0.01f, size * tear->Scale);
            tear->ResetSpriteScale();
        }
    }
}

Entity* Entity_Familiar::FireTurretBloodBeam(float angle, float distance)
{
    auto* player = Entity_Player::From(GetPlayer());
    if (player == nullptr)
        return nullptr;
    const int32_t variant = player->Inventory.HasCollectible(CollectibleBeamUpgrade) ? static_cast<int32_t>(LaserPaleBeam)
                                                                             : static_cast<int32_t>(LaserBeam);
    const Vector2 direction = AngleVector(angle);
    // The offset goes along the angle and 32 up: at a distance of 20 it is (20, -32) for 0 degrees
    // and (0, -12) for 90. The setup below has to be done before the volley calls Update on the
    // returned laser.
    Entity_Laser* laser = Entity_Laser::ShootAngle(
        variant, Position, angle, kBeamTimeout,
        Vector2(direction.X * distance, direction.Y * distance - kWeaponLift), this);
    if (laser == nullptr)
        return nullptr;
    const PlayerWeapons::TearParams shot = player->Weapons.GetTearHitParams(WeaponTypeBloodBeam, 1.0f, RandomSign());
    laser->SetTearFlags(shot.TearFlags);
    laser->SetColor(shot.TearColor, -1, 255, false, false);
    laser->CollisionDamage = shot.TearDamage;
    laser->DepthOffset = kLaserDepth;
    // A TearHeight of -24 gives a reach of 115 + 60 = 175. The short-beam player gets 32 + 60 =
    // 92, with a floor of 60, until the beam-length item brings back the full formula.
    if (player->PlayerType == PlayerTypeShortBeams && !player->Inventory.HasCollectible(CollectibleBeamLength))
        laser->SetMaxDistance(std::max(60.0f, 32.0f - shot.TearHeight * 2.5f));
    else
        laser->SetMaxDistance(115.0f - shot.TearHeight * 2.5f);
    return laser;
}

Entity* Entity_Familiar::FireTurretTechLaser(float angle, float distance)
{
    auto* player = Entity_Player::From(GetPlayer());
    if (player == nullptr)
        return nullptr;
    const Vector2 direction = AngleVector(angle);
    Entity_Laser* laser = Entity_Laser::ShootAngle(
        LaserLight, Position, angle, kTechTimeout,
        Vector2(direction.X * distance, direction.Y * distance - kWeaponLift), this);
    if (laser == nullptr)
        return nullptr;
    laser->OneHit = true;
    const PlayerWeapons::TearParams shot = player->Weapons.GetTearHitParams(WeaponTypeTechLaser, 1.0f, RandomSign());
    laser->SetTearFlags(shot.TearFlags);
    laser->SetColor(shot.TearColor, -1, 255, false, false);
    laser->CollisionDamage = shot.TearDamage;
    laser->SetGridCollisionClass(HasTearFlag(shot.TearFlags, TearFlagPassObstacles)
                                     ? EntityGridCollisionClass::NoPits
                                     : EntityGridCollisionClass::Walls);
    laser->DepthOffset = kLaserDepth;
    return laser;
}

Entity* Entity_Familiar::FireTurretKnife(float angle, float distance)
{
    auto* player = Entity_Player::From(GetPlayer());
    if (player == nullptr)
        return nullptr;
    // The knife's Position is the floor point at the given distance; the lift goes into
    // PositionOffset alone. The lasers combine both in one offset.
    auto* knife = Entity_Knife::From(ActiveRoom().Spawn(
        EntKnife, 0, Position + AngleVector(angle) * distance, Vector2(), this, KnifeLoose, Random()));
    if (knife == nullptr)
        return nullptr;
    knife->PositionOffset = Vector2(0.0f, -kWeaponLift);
    const PlayerWeapons::TearParams shot = player->Weapons.GetTearHitParams(WeaponTypeKnife, 1.0f, RandomSign());
    knife->CollisionDamage = shot.TearDamage;
    knife->SetColor(shot.TearColor, -1, 255, false, false);
    knife->SetParent(this);
    knife->TearFlags = shot.TearFlags;
    knife->Rotation = angle;
    knife->InitPath(AngleVector(angle), this, 0.0f);
    knife->PathFollowSpeed = kKnifePathSpeed;
    return knife;
}
