/*
 * Works out how far the room is shifted on screen so that the view follows the player. Each update
 * pushes one sample of look direction, velocity, enemies, other players and requested focus into
 * its history, and weighted averages of these give a smoothed target. The target is turned into a
 * scroll, eased at the room's borders and pulled towards a near door, then written to the room's
 * RenderScrollOffset. The static camera style skips the averages and moves a share of the
 * remaining way instead. Shake is kept apart from the scroll and handed to Feedback.
 */
#include "room/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity.h"
#include "entity/EntityList.h"
#include "entity/FeedbackServices.h"
#include "entity/FirstPlayer.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "grid/GridEntity_Door.h"
#include "room/Room.h"
#include "room/RunningGame.h"
#include "weapons/Entity_Knife.h"

using ZIRK::Math::Vector2;

namespace {

// One room screen in points, and points per room unit.
constexpr float kRoomScreenWidth = 338.0f;
constexpr float kRoomScreenHeight = 182.0f;
constexpr float kScreenScale = 0.65f;
constexpr float kCellPoints = 26.0f;

constexpr float kLookDistance = 35.0f;
constexpr float kWeaponLead = 0.2f;
constexpr float kVelocityLead = 4.5f;
constexpr float kEnemyReach = 550.0f;
constexpr float kEnemyPull = 0.4f;
constexpr float kBossWeight = 0.6f;
constexpr float kCoopPull = 0.25f;

// Weapon types of the look rules.
constexpr int32_t kWeaponBeam = 2;
constexpr int32_t kWeaponLaser = 3;
constexpr int32_t kWeaponKnife = 4;
constexpr int32_t kWeaponBomb = 5;
constexpr int32_t kWeaponRocket = 6;
constexpr int32_t kWeaponGuidedTear = 8;

constexpr float kShakeKick = 10.0f;
constexpr float kShakeWobble = 2.0f;
constexpr float kShakeFullAt = 11.0f;
constexpr float kDoorReach = 30.0f;
constexpr float kDoorEaseSpan = 20.0f;
constexpr int32_t kDoorSlots = 8;
constexpr float kEnterClamp = 20.0f;
constexpr int32_t kStaticStyle = 2;
constexpr float kStaticFaster = 676.0f;
constexpr float kStaticSlower = 338.0f;
constexpr float kStaticStep = 0.01f;
constexpr float kStaticMin = 0.1f;
constexpr float kStaticMax = 0.5f;
// Marks a history entry without a requested focus; FocusAverage puts the current target in its
// place.
const Vector2 kNoFocus(-1.0f, -1.0f);

float Smooth(float t)
{
    return (3.0f - 2.0f * t) * t * t;
}

bool Has(uint32_t weaponTypes, int32_t type)
{
    return (weaponTypes & (1u << type)) != 0;
}

} // namespace

Camera::Camera(Room* room)
    : m_room(room)
{
    // The histories start full, so the first averages already run over a whole window and the view
    // does not jump with the first samples.
    for (RingBuffer* buffer :
         {&m_lookHistory, &m_velocityHistory, &m_enemyHistory, &m_coopHistory, &m_shakeHistory, &m_focusHistory})
    {
        const Vector2 fill = buffer == &m_focusHistory ? kNoFocus : Vector2();
        for (int32_t i = 0; i < buffer->GetCapacity(); ++i)
            buffer->Push(fill);
    }
    // Three starting points, each overriding the one before: the room origin, the door the player
    // came through, and an explicit enter position. A zero enter position counts as none.
    m_scroll = ScrollForPosition(Vector2());
    const int32_t enterDoor = Floor().EnterDoor();
    if (enterDoor != -1)
    {
        const GridEntity_Door* door = m_room->GetDoor(enterDoor);
        const Vector2 cell = door != nullptr ? m_room->GetGridPosition(door->GetGridIndex()) : Vector2();
        m_scroll = ScrollForPosition(m_room->GetClampedPosition(cell, kEnterClamp));
    }
    const Vector2 enterPosition = Floor().EnterPosition();
    if (enterPosition != Vector2())
    {
        const Vector2 scroll = ScrollForPosition(enterPosition);
        m_scroll = SmoothClampScroll(scroll.X, scroll.Y);
    }
    m_room->RenderScrollOffset = m_scroll;
}

// Gives the scroll that puts p at m_centerFraction of the screen, with no limits applied. One room
// unit is 0.65 points, and 60, 140 maps to the top-left of the centred 338 x 182 room screen. With
// a fraction of 0.5, p = 320, 280 gives (320 - 60) * 0.65 = 169 and 140 * 0.65 = 91, exactly half
// of that screen, so the scroll is 0.
Vector2 Camera::RawScrollForPosition(const Vector2& p) const
{
    return Vector2(m_centerFraction.X * ScreenWidth -
                       ((ScreenWidth - kRoomScreenWidth) * 0.5f + (p.X - 60.0f) * kScreenScale),
                   m_centerFraction.Y * ScreenHeight -
                       ((ScreenHeight - kRoomScreenHeight) * 0.5f + (p.Y - 140.0f) * kScreenScale));
}

// The lowest scroll, at which the room's right and bottom edges meet the screen's. Scrolls run
// from here up to 0, where the left and top edges meet.
Vector2 Camera::MinScroll() const
{
    const Vector2& topLeft = m_room->View().GetRenderSurfaceTopLeft();
    return Vector2(ScreenWidth - ((m_room->GetGridWidth() + 2) * kCellPoints + 2.0f * topLeft.X),
                   ScreenHeight - ((m_room->GetGridHeight() + 2) * kCellPoints + 2.0f * topLeft.Y));
}

Vector2 Camera::ScrollForPosition(const Vector2& p) const
{
    const Vector2 raw = RawScrollForPosition(p);
    const Vector2 low = MinScroll();
    // Should the room be smaller than the screen, the lower limit is above 0 and wins, because it
    // is applied last.
    return Vector2(std::max(low.X, std::min(raw.X, 0.0f)), std::max(low.Y, std::min(raw.Y, 0.0f)));
}

// Limits a scroll like ScrollForPosition, but slows down near both borders instead of stopping
// hard. Each curve maps 0 to 0, 0.5 to 0.5 and 1 to 1 and is flat at both ends; x and y use
// different polynomials.
Vector2 Camera::SmoothClampScroll(float x, float y) const
{
    const Vector2 low = MinScroll();
    Vector2 result;
    if (x <= low.X)
        result.X = low.X;
    else if (x >= 0.0f)
        result.X = 0.0f;
    else
    {
        // Reached only with low.X < x < 0, so the divisor is never 0.
        const float t = (x - low.X) / (0.0f - low.X);
        result.X = low.X + (0.0f - low.X) * -(((6.0f * t - 15.0f) * t + 14.0f) * t - 6.0f) * t * t;
    }
    if (y <= low.Y)
        result.Y = low.Y;
    else if (y >= 0.0f)
        result.Y = 0.0f;
    else
    {
        const float t = (y - low.Y) / (0.0f - low.Y);
        result.Y = low.Y + (0.0f - low.Y) * -(((4.0f * t - 10.0f) * t + 10.0f) * t - 5.0f) * t * t;
    }
    return result;
}

// Averages the focus history with weights that rise to 1 at entry k and fall again after it. With
// 120 entries and a peak of 0.5, k is 60: entry 0 weighs 1/61, entry 60 weighs 1 and entry 119
// weighs 2/61. A new focus therefore fades in and out instead of cutting over.
Vector2 Camera::FocusAverage(float peak, const Vector2& target) const
{
    // A copy of 120 entries held on the stack: the per-frame path allocates nothing.
    Vector2 entries[120];
    const int32_t n = m_focusHistory.GetCount();
    const int32_t k = static_cast<int32_t>(static_cast<float>(n) * peak);
    Vector2 sum;
    float weights = 0.0f;
    for (int32_t i = 0; i < n; ++i)
    {
        entries[i] = m_focusHistory.At(i) == kNoFocus ? target : m_focusHistory.At(i);
        const float weight = i <= k ? static_cast<float>(i + 1) / static_cast<float>(k + 1)
                                    : static_cast<float>(n + 1 - i) / static_cast<float>(n + 1 - k);
        sum = sum + entries[i] * weight;
        weights += weight;
    }
    return weights > 0.0f ? sum * (1.0f / weights) : target;
}

Vector2 Camera::GetEnemyAttraction(const Vector2& playerPosition) const
{
    Vector2 offset;
    float weights = 0.0f;
    for (Entity* entity : m_room->GetEntities()->GetRoomList())
    {
        if (entity->Type < EntNpcFirst || entity->Type > EntNpcLast || !entity->CanShutDoors() ||
            !entity->IsVisible())
            continue;
        const float distance = entity->Position.Distance(playerPosition);
        if (distance >= kEnemyReach)
            continue;
        const float weight = (kEnemyReach - distance) / kEnemyReach;
        offset = offset + (entity->Position - playerPosition) * (weight * kEnemyPull);
        // A boss adds less to the divisor, so it pulls harder. A single enemy 275 away has a
        // weight of 0.5 and moves the view 275 * 0.5 * 0.4 = 55 units towards it; a boss at that
        // distance moves it 55 / 0.6, about 92.
        weights += entity->IsBoss() ? kBossWeight : 1.0f;
    }
    return weights > 0.0f ? offset * (1.0f / weights) : Vector2();
}

Vector2 Camera::GetCoopOffset(const Vector2& playerPosition)
{
    const int32_t players = Run::NumPlayers();
    if (players < 2)
        return Vector2();
    Vector2 sum;
    for (int32_t i = 1; i < players; ++i)
    {
        if (const Entity* player = Run::Player(i))
            sum = sum + (player->Position - playerPosition) * kCoopPull;
    }
    // Dividing by the number of other players makes this a quarter of their mean distance from the
    // first one. A null player adds nothing but still counts in the divisor.
    return sum * (1.0f / static_cast<float>(players - 1));
}

// The rules run from weak to strong: the aim direction first, then a weapon in flight, and last an
// active beam, which overrides both. With more than one player k is 0, so the direction parts
// vanish and only the weapon's offset can still move the view.
Vector2 Camera::ComputeLookOffset(const LookInputs& in)
{
    const float k = in.NumPlayers == 1 ? kLookDistance : 0.0f;
    Vector2 look = in.AimDirection * k;
    const bool knifeOnly = Has(in.WeaponTypes, kWeaponKnife) && !in.HasSpreadWeaponItem;
    const bool leadsWithWeapon =
        Has(in.WeaponTypes, kWeaponGuidedTear) || Has(in.WeaponTypes, kWeaponRocket) ||
        Has(in.WeaponTypes, kWeaponKnife) ||
        (in.HasSpreadWeaponItem && (Has(in.WeaponTypes, kWeaponBomb) || Has(in.WeaponTypes, kWeaponLaser) ||
                                    Has(in.WeaponTypes, kWeaponBeam)));
    if (leadsWithWeapon && in.HasWeaponEntity)
    {
        const Vector2 weapon = in.WeaponOffset * kWeaponLead;
        const float lookLength = look.Length();
        if (weapon.Length() > k && lookLength > 0.0f)
            look = look * (k / lookLength);
        // For a knife without the spread item the aim stays in charge while the knife is held;
        // once it flies, the view follows it and leads by k in the last direction. Other leading
        // weapons replace the look outright.
        if (!knifeOnly)
            look = weapon;
        else if (in.KnifeFlying)
            look = weapon + in.LastDirection * k;
    }
    const bool beamRule = in.ItemState == CollectibleAimedBeam ||
                          (Has(in.WeaponTypes, kWeaponBeam) && !in.HasSpreadWeaponItem && !in.PlaysExtraAnimation);
    if (beamRule && in.PlayerBeamActive)
        look = in.LastDirection * k;
    return look;
}

bool Camera::IsFlyingKnife(const Entity* weapon)
{
    const auto* knife = Entity_Knife::From(weapon);
    return knife != nullptr && knife->IsFlying();
}

Camera::LookInputs Camera::GatherLookInputs(const Vector2& playerPosition) const
{
    LookInputs in;
    in.NumPlayers = Run::NumPlayers();
    in.AimDirection = FirstPlayer::AimDirection();
    in.LastDirection = FirstPlayer::LastDirection();
    for (int32_t type = 0; type <= kWeaponGuidedTear; ++type)
    {
        if (FirstPlayer::HasWeaponType(type))
            in.WeaponTypes |= 1u << type;
    }
    in.HasSpreadWeaponItem = FirstPlayer::HasCollectible(CollectibleTearChain);
    if (const Entity* weapon = Running().PlayerWeaponEntity())
    {
        in.HasWeaponEntity = true;
        in.WeaponOffset = weapon->Position - playerPosition;
        in.KnifeFlying = IsFlyingKnife(weapon);
    }
    in.ItemState = FirstPlayer::ItemState();
    in.PlaysExtraAnimation = FirstPlayer::PlaysExtraAnimation();
    // Looks for a beam laser spawned by the main player; ComputeLookOffset uses the beam rule only
    // while there is one.
    for (Entity* entity : m_room->GetEntities()->GetRoomList())
    {
        if (entity->Type == EntLaser && (entity->Variant == LaserBeam || entity->Variant == LaserBurstBeam) &&
            entity->SpawnerType == EntPlayer && entity->SpawnerVariant == PlayerMain)
            in.PlayerBeamActive = true;
    }
    return in;
}

void Camera::UpdateShake()
{
    const int32_t countdown = Feedback().ScreenShakeCountdown();
    // Zeros are pushed once the countdown has run out, so the old shake fades from the average
    // rather than ending at once.
    if (countdown < 1)
        m_shakeHistory.Push(Vector2());
    else
    {
        const float angle = 2.0f * std::numbers::pi_v<float> *
                            static_cast<float>(static_cast<double>(Random()) * (1.0 / 4294967296.0));
        // Copied before the push below, since the new sample is built from the previous one.
        const Vector2 newest = m_shakeHistory.Newest();
        // Every third frame kicks 10 in a random direction. The frames between swing to the
        // opposite side of the last sample, with a random wobble of 2 added.
        if (CurrentStepFacts().FrameCount % 3 == 0)
            m_shakeHistory.Push(Vector2(std::cos(angle), std::sin(angle)) * kShakeKick);
        else
            m_shakeHistory.Push(Vector2(kShakeWobble * std::cos(angle) - newest.X,
                                        kShakeWobble * std::sin(angle) - newest.Y));
        // Full strength from a countdown of 11 upwards; at 5 it is 5 / 11, about 0.45. The faded
        // sample stays in the history, so the next swing starts from the smaller value.
        const float fade = std::min(1.0f, std::max(0.0f, static_cast<float>(countdown) / kShakeFullAt));
        Vector2& pushed = m_shakeHistory.At(m_shakeHistory.GetCount() - 1);
        pushed = pushed * fade;
    }
    Feedback().SetScreenShakeOffset(m_shakeHistory.WeightedAverage(0.9f));
}

void Camera::EaseTowardDoors(const Vector2& playerPosition)
{
    for (int32_t slot = 0; slot < kDoorSlots; ++slot)
    {
        const GridEntity_Door* door = m_room->GetDoor(slot);
        if (door == nullptr)
            continue;
        const Vector2 cell = m_room->GetGridPosition(door->GetGridIndex());
        const float distance = cell.Distance(playerPosition);
        if (distance >= kDoorReach)
            continue;
        // The pull is full within 10 units of the door's cell and gone at 30. At 20 the input is
        // 0.5 and Smooth gives 0.5, which moves the scroll half-way to the door.
        const float e = Smooth(std::min(1.0f, (kDoorReach - distance) / kDoorEaseSpan));
        m_scroll = m_scroll + (ScrollForPosition(cell) - m_scroll) * e;
        // Only the first near door in slot order counts; applying two in a row would drag the
        // scroll back and forth.
        return;
    }
}

void Camera::UpdateFollow(bool oddFrame)
{
    const Entity* player = Run::Player(0);
    if (player == nullptr)
        return;
    // All samples of this frame are pushed before the averages are read, so each average includes
    // the current one.
    const Vector2 position = player->Position;
    m_lookHistory.Push(ComputeLookOffset(GatherLookInputs(position)));
    m_velocityHistory.Push(player->Velocity * (Run::NumPlayers() > 1 ? 0.0f : kVelocityLead));
    m_enemyHistory.Push(GetEnemyAttraction(position));
    m_coopHistory.Push(GetCoopOffset(position));
    // RequestFocus has already pushed this frame's entry if there was a request, so the history
    // still moves on by one entry. Without a request, an odd frame repeats the newest entry and an
    // even one records that there is no focus.
    if (!m_focusRequested)
    {
        m_focusHistory.Push(oddFrame ? Vector2(m_focusHistory.Newest()) : kNoFocus);
        if (!oddFrame)
            m_focusRequested = true;
    }
    const Vector2 target = position + m_lookHistory.WeightedAverage(0.75f) +
                           m_velocityHistory.WeightedAverage(0.85f) + m_enemyHistory.WeightedAverage(0.75f) +
                           m_coopHistory.WeightedAverage(0.5f);
    const Vector2 raw = RawScrollForPosition(FocusAverage(0.5f, target));
    m_scroll = SmoothClampScroll(raw.X, raw.Y);
    UpdateShake();
    // Has to follow the assignment of m_scroll, which it adjusts, and precede the line that hands
    // the scroll to the room.
    EaseTowardDoors(position);
    m_room->RenderScrollOffset = m_scroll;
    m_lastPlayerPosition = position;
}

void Camera::UpdateStatic()
{
    const Entity* player = Run::Player(0);
    Vector2 target = player != nullptr ? player->Position : Vector2();
    if (m_focusRequested && m_focusHistory.GetCount() > 0)
        target = m_focusHistory.Newest();
    UpdateShake();
    const Vector2 delta = ScrollForPosition(target) - m_scroll;
    const float distanceSq = delta.LengthSquared();
    // The thresholds are squared distances in points: above 26 the camera speeds up, below about
    // 18.4 it slows down, and between them it keeps its speed. The speed is the share of the
    // remaining way covered per update and stays between 0.1 and 0.5 as it changes.
    if (distanceSq > kStaticFaster)
        m_followSpeed = std::min(m_followSpeed + kStaticStep, kStaticMax);
    else if (distanceSq < kStaticSlower)
        m_followSpeed = std::max(m_followSpeed - kStaticStep, kStaticMin);
    m_scroll = m_scroll + delta * m_followSpeed;
    m_room->RenderScrollOffset = m_scroll;
}

void Camera::Update(bool oddFrame)
{
    if (Run::IsPaused())
        return;
    ForceUpdate(oddFrame);
}

// Runs even while the game is paused; Update is the entry that respects the pause.
void Camera::ForceUpdate(bool oddFrame)
{
    if (Feedback().CameraStyle() == kStaticStyle)
    {
        UpdateStatic();
        // In the static style a request survives an even frame and is dropped after the next odd
        // one, so UpdateStatic can aim at it in both.
        if (oddFrame)
            m_focusRequested = false;
        return;
    }
    UpdateFollow(oddFrame);
    m_focusRequested = false;
}

// The first request wins: later ones are ignored until ForceUpdate clears the flag.
void Camera::RequestFocus(const Vector2& position)
{
    if (m_focusRequested)
        return;
    m_focusHistory.Push(position);
    m_focusRequested = true;
}

// Undoes the scroll formula to get the screen's edges in room units; 39 and 91 are 60 and 140
// times 0.65. With a scroll of 0 and a screen 338 wide, the visible range is 60 to 60 + 520 = 580.
// Points exactly on an edge count as off screen, and the shake is not taken into account.
bool Camera::IsOnScreen(const Vector2& p) const
{
    const float left = -m_scroll.X / kScreenScale - ((ScreenWidth - kRoomScreenWidth) * 0.5f - 39.0f) / kScreenScale;
    const float top = -m_scroll.Y / kScreenScale - ((ScreenHeight - kRoomScreenHeight) * 0.5f - 91.0f) / kScreenScale;
    return left < p.X && p.X < left + ScreenWidth / kScreenScale && top < p.Y && p.Y < top + ScreenHeight / kScreenScale;
}
