/*
 * Builds a charge while the player aims and, when a full charge is let go, lays one or two chains
 * of creep effects in front of the familiar. FireCooldown drives the cycle: UpdateSpewer counts it
 * from 30 down to 0 under aim, SpewCreep sets it to -15, and it then climbs back through the
 * recovery. State picks the row of kForms that supplies sheet, creep and line values. SpewCreep
 * works out start, direction and strength, and SpawnEffectChainStep places one link and stores in
 * it the values for the links after it.
 */
#include <algorithm>
#include <cmath>

#include "Math/Directions.h"
#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/FamiliarIds.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "pickups/Entity_Effect.h"
#include "roomgrid/RoomGrid.h"

// The spewer's routine and the creep lines it lays.
using ZIRK::Math::Vector2;

namespace {

// FireCooldown runs from here, uncharged, to 0, fully charged; negative values are the recovery
// after a spew.
constexpr int32_t kChargeFrames = 30;
constexpr int32_t kRecoveryFrames = -15;
constexpr int32_t kLookFrame = 4;
constexpr int32_t kFlashInterval = 5;
constexpr int32_t kFlashFrames = 5;
constexpr float kMouthDistance = 20.0f;
constexpr float kSteerShare = 0.6f;
constexpr float kSteerWeight = 0.1f;
constexpr float kTurnPerStep = 10.0f;
constexpr float kSpewPitch = 1.2f;
constexpr int32_t kTwoLineForm = 1;
constexpr int32_t kScaledCreep = 32;

// One form: its sheet, its creep and its line; the Power fields are added with the familiar
// power item, the Trinket fields with the larger-creep trinket.
struct SpewerForm
{
    const char* Sheet;
    int32_t Creep;
    int32_t Steps;
    int32_t PowerSteps;
    float Step;
    float TrinketStep;
    float Damage;
    float Scale;
    float TrinketScale;
    int32_t Delay;
    int32_t Timeout;
    int32_t PowerTimeout;
    ColorMod Flash;
};
// Rows are indexed by State, so their order matters: row 1 is the one kTwoLineForm stands for, and
// kFormCount has to match the number of rows for FormOf to reach the last.
const SpewerForm kForms[] = {
    {"gfx/familiar/familiar_125_spewer.png", 53, 10, 4, 20.0f, 0.0f, 0.35f, 0.8f, 0.3f, 1, 25, 25,
     ColorMod(1.0f, 0.8f, 0.8f, 1.0f, 0.2f, 0.0f, 0.0f)},
    {"gfx/familiar/familiar_125_spewer_white.png", 44, 18, 0, 20.0f, 0.0f, 0.0f, 0.8f, 0.3f, 1, 100, 25,
     ColorMod(1.0f, 0.8f, 0.8f, 1.0f, 0.3f, 0.0f, 0.0f)},
    {"gfx/familiar/familiar_125_spewer_red.png", 46, 14, 0, 20.0f, 0.0f, 12.0f, 0.85f, 0.3f, 1, 4, 4,
     ColorMod(0.8f, 1.0f, 1.0f, 1.0f, 0.0f, 0.1f, 0.1f)},
    {"gfx/familiar/familiar_125_spewer_black.png", 45, 14, 6, 20.0f, 0.0f, 0.0f, 0.8f, 0.3f, 1, 100, 25,
     ColorMod(1.0f, 0.8f, 0.8f, 1.0f, 0.2f, 0.0f, 0.0f)},
    {"gfx/familiar/familiar_125_spewer_yellow.png", 32, 6, 2, 21.0f, 16.0f, 2.0f, 0.27f, 0.2f, 2, 80, 30,
     ColorMod(1.0f, 0.8f, 0.8f, 1.0f, 0.3f, 0.0f, 0.0f)},
};
constexpr int32_t kFormCount = 5;
const char* const kChargeNames[] = {"ChargeSide", "ChargeUp", "ChargeSide", "ChargeDown"};
const char* const kIdleNames[] = {"FloatSide", "FloatUp", "FloatSide", "FloatDown"};
const char* const kSpewNames[] = {"FloatShootSide", "FloatShootUp", "FloatShootSide", "FloatShootDown"};

// A State outside 0 to 4 falls back to row 0, so callers can pass it unchecked.
const SpewerForm& FormOf(int32_t form)
{
    return kForms[form >= 0 && form < kFormCount ? form : 0];
}

// A negative direction means none and becomes 3, down; the mask keeps other values inside the
// four-entry name tables.
int32_t OrDown(int32_t direction)
{
    return direction < 0 ? 3 : direction & 3;
}

} // namespace

void Entity_Familiar::ApplySpewerLook()
{
    m_sprite.ReplaceSpritesheet(0, FormOf(State).Sheet);
    m_sprite.LoadGraphics();
}

void Entity_Familiar::UpdateSpewer()
{
    FollowParent();
    if (GetFrameCount() == kLookFrame && State != 0)
        ApplySpewerLook();
    // Recovery goes from -1 straight to 30 and does not rest at 0, because 0 without aim is read
    // below as a released full charge and would spew again.
    if (FireCooldown < 0 && ++FireCooldown == 0)
        FireCooldown = kChargeFrames;
    const Entity* player = GetPlayer();
    if (player == nullptr)
        return;
    const int32_t walking = OrDown(player->WalkDirection());
    const int32_t aim = player->ShootDirection();
    if (aim >= 0)
    {
        // Aim is ignored during recovery, so the spew animation runs on and no charge builds.
        if (FireCooldown < 0)
            return;
        if (FireCooldown > 0)
            --FireCooldown;
        const char* charge = kChargeNames[aim & 3];
        m_sprite.SetAnimation(charge);
        m_sprite.FlipX = aim == 0;
        // Cooldown 30 gives share 0 and 15 gives 0.5, so a 12-frame charge animation stands at
        // frame 6 halfway through.
        const float share = 1.0f - static_cast<float>(FireCooldown) / static_cast<float>(kChargeFrames);
        m_sprite.SetFrame(charge, std::trunc(static_cast<float>(m_sprite.MainAnimation.GetFrameCount()) * share));
        m_sprite.Stop();
        if (FireCooldown == 0 && IsFrame(kFlashInterval, 0))
            SetColor(FormOf(State).Flash, kFlashFrames, 0, true, false);
        // Kept because the aim is already negative at release; SpewCreep takes its direction from
        // here.
        LastDirection = aim;
        return;
    }
    if (FireCooldown != 0)
    {
        if (FireCooldown == kChargeFrames)
        {
            m_sprite.Play(kIdleNames[walking], false);
            m_sprite.FlipX = walking == 0;
        }
        // Letting go early, say at 12, discards the charge and the next aim starts from 30. The
        // idle animation follows an update later, when the check above sees 30.
        if (FireCooldown > 0)
            FireCooldown = kChargeFrames;
        return;
    }
    SpewCreep();
}

void Entity_Familiar::SpewCreep()
{
    const int32_t facing = OrDown(LastDirection);
    FireCooldown = kRecoveryFrames;
    m_sprite.Play(kSpewNames[facing], true);
    m_sprite.FlipX = facing == 0;
    const SpewerForm& form = FormOf(State);
    const bool power = PlayerHolds(CollectibleFamiliarPower);
    const bool trinket = PlayerHoldsTrinket(TrinketSpewerBoost);
    const int32_t steps = form.Steps + (power ? form.PowerSteps : 0);
    const int32_t timeout = form.Timeout + (power ? form.PowerTimeout : 0);
    const float step = form.Step + (trinket ? form.TrinketStep : 0.0f);
    const float scale = form.Scale + (trinket ? form.TrinketScale : 0.0f);
    const Vector2 facingVector = DirectionToVector(facing);
    const Vector2 start = Position + Velocity + facingVector * kMouthDistance;
    Vector2 drift = Velocity * kSteerShare;
    const float along = drift.Dot(facingVector);
    // Backward motion is cut from the drift: facing (1, 0) with velocity (-5, 5) gives drift (-3,
    // 3), then (0, 3), and so a direction of (1, 0.3) before normalising.
    if (along < 0.0f)
        drift = drift - facingVector * along;
    const Vector2 direction = (facingVector + drift * kSteerWeight).Normalized();
    if (State == kTwoLineForm)
    {
        // The two chains mirror each other: side -1 starts turned by -90 with chain angle +10,
        // side 1 by +90 with -10.
        for (float side : {-1.0f, 1.0f})
            SpawnEffectChainStep(start, direction.Rotated(side * 90.0f), steps, step, form.Damage, scale, form.Delay,
                                 timeout, this, -side * kTurnPerStep, form.Creep, State);
    }
    else
        SpawnEffectChainStep(start, direction, steps, step, form.Damage, scale, form.Delay, timeout, this, 0.0f,
                             form.Creep, State);
    Run::PlaySound(SoundSpewerSpew, 1.0f, 0, false, kSpewPitch);
}

void Entity_Familiar::SpawnEffectChainStep(const Vector2& position, const Vector2& direction, int32_t remaining,
                                           float step, float damage, float scale, int32_t delay, int32_t timeout,
                                           Entity* familiar, float angle, int32_t variant, int32_t mode)
{
    const RoomGrid* grid = CurrentStepFacts().Grid;
    // A chain ends when its count is used up or its position lies outside the room.
    if (remaining < 1 || grid == nullptr || !grid->IsPositionInRoom(position, 0.0f))
        return;
    auto* link = Entity_Effect::From(
        ActiveRoom().Spawn(EntEffect, variant, position, Vector2(), familiar, 0, Random()));
    if (link == nullptr)
        return;
    // This variant takes its size through the entity's Scale, the others through their sprite.
    if (variant == kScaledCreep)
        link->Scale = scale;
    else
        link->GetSprite().Scale = Vector2(scale, scale);
    link->CollisionDamage = damage;
    Entity_Effect::ChainParams& chain = link->Chain;
    chain.Direction = direction;
    // This link uses up one step, so a call with 14 stores 13. The other values are stored as they
    // came.
    chain.Remaining = std::max(remaining - 1, 0);
    chain.Step = step;
    chain.Damage = damage;
    chain.Scale = scale;
    chain.Delay = delay;
    chain.Timeout = timeout;
    chain.Mode = mode;
    chain.Familiar = EntityHandle(familiar);
    chain.Angle = angle;
    link->SetTimeout(timeout);
    // The link is updated at once, so its chain values and timeout have to be set before this.
    link->Update();
}
