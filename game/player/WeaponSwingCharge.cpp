/*
 * Lets a swinging knife be charged through up to four items and gives the release their effects.
 * WeaponSwingCharge::Of reads the items and the fire delay afresh on each call, and the free
 * functions at the end wrap its methods. ChargeSwingingKnife builds and shows the charge; once
 * shooting stops, SwingChargeReleases tells whether a swing follows, StartChargedSwing fires the
 * burst and the blasts and returns the damage factor and the repeats, and EndChargedSwing resets
 * the charge. The charge is read from the player but written to the step, so the two can differ
 * within one step.
 */
#include "player/AimAxis.h"
#include "player/WeaponSwingCharge.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "Math/Random.h"
#include "animation/AnmFrame.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/SpecialFamiliarIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"
#include "player/WeaponBlocks.h"
#include "player/WeaponStep.h"
#include "player/WeaponSwingExtras.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kBurstSize = 12;
constexpr int32_t kSpearBurstSize = 7;
constexpr int32_t kSpearBeamBurstSize = 5;
constexpr int32_t kBombBurstSize = 5;
// Costume frames of a charge animation.
constexpr float kChargeFrames = 18.0f;
// Swings released by a full stream charge; ShowCharge gives a shorter charge its share of them.
constexpr int32_t kStreamReleaseSwings = 4;
constexpr float kBlastReach = 30.0f;
constexpr float kBlastSpeed = 6.0f;
constexpr int32_t kBlastSound = 7;
constexpr int32_t kBlastHeadFrames = 36;
constexpr int32_t kFlashFrames = 8;
constexpr int32_t kLaserFlashFrames = 18;
constexpr int32_t kFlashPriority = 1;
constexpr int32_t kChargeBarStep = 30;
constexpr float kSparkDepth = -100.0f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The head costume animations of charging and shooting, left, up, right and down.
enum NameSet
{
    // The order of these values is fixed twice over: each one picks a row of kNames, and
    // ShowChargeLook casts a ChargeLook straight to them.
    SetCharge,
    SetChargeFull,
    SetCharging,
    SetCharged,
    SetShoot,
    SetHead,
};

const std::string& DirectionalName(NameSet set, const Vector2& direction)
{
    // Static because the function returns a reference: names in a local table would be gone by the
    // time the caller reads one.
    static const std::string kNames[][4] = {
        {"HeadLeftCharge", "HeadUpCharge", "HeadRightCharge", "HeadDownCharge"},
        {"HeadLeftChargeFull", "HeadUpChargeFull", "HeadRightChargeFull", "HeadDownChargeFull"},
        {"HeadLeftCharging", "HeadUpCharging", "HeadRightCharging", "HeadDownCharging"},
        {"HeadLeftCharged", "HeadUpCharged", "HeadRightCharged", "HeadDownCharged"},
        {"HeadLeftShoot", "HeadUpShoot", "HeadRightShoot", "HeadDownShoot"},
        {"HeadLeft", "HeadUp", "HeadRight", "HeadDown"},
    };
    const std::string(&names)[4] = kNames[set];
    return SelectDirectionalAnimName(names[0], names[1], names[2], names[3], direction.X, direction.Y);
}

// Spreads the charge over 18 frames and truncates: 15 of 30 gives frame 9, and 7 of 30 gives 4.2,
// so frame 4. A full of 0 counts as 1. The result is not capped, so callers pass a charge below
// full.
int32_t ChargeFrame(int32_t charge, int32_t full)
{
    return static_cast<int32_t>(kChargeFrames * static_cast<float>(charge) / static_cast<float>(std::max(full, 1)));
}

// The knife shines white on top of its colour.
ColorMod WhiteFlash(const Entity_Knife& knife)
{
    ColorMod flash(1.0f, 1.0f, 1.0f, 1.0f, 0.2f, 0.2f, 0.2f);
    flash.Combine(knife.GetSprite().Color);
    return flash;
}

ColorMod LaserFlash(const Entity_Player& player)
{
    ColorMod flash = player.Stats.LaserColor;
    flash.Combine(ColorMod(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f));
    return flash;
}

// Later choices win: 12 by default, 7 with the spear, 5 with spear and beam, and the fewer-shots
// item sets 5 whatever came before. A beam lent by an effect does not count here, although it does
// in Of.
int32_t BurstSize(const Entity_Player& player)
{
    int32_t n = kBurstSize;
    if (player.Inventory.HasCollectible(CollectibleSpear))
        n = player.Inventory.HasCollectible(CollectibleBeam) ? kSpearBeamBurstSize : kSpearBurstSize;
    if (player.Inventory.HasCollectible(CollectibleFewerScatterShots))
        n = kBombBurstSize;
    return n;
}

} // namespace

WeaponSwingCharge WeaponSwingCharge::Of(const Entity_Player& player)
{
    WeaponSwingCharge items;
    items.Charge = player.Inventory.HasCollectible(CollectibleChargedTears);
    items.Stream = player.Inventory.HasCollectible(CollectibleLowHealthCharge);
    items.Beam = player.Inventory.HasCollectible(CollectibleBeam) || player.GetEffects().HasCollectibleEffect(CollectibleBeam);
    items.Scatter = player.Inventory.HasCollectible(CollectibleScatterFew);
    items.Charged = items.Charge || items.Stream || items.Beam || items.Scatter;
    const int32_t maxDelay = player.Stats.MaxFireDelay;
    // At a fire delay of 10 a full charge is 30, or 20 when the stream item is held without the
    // charge item. Threshold is 20 in both cases, so with a full charge of 30 the burst and the
    // blasts are ready before it is complete.
    items.Full = items.Stream && !items.Charge ? 2 * maxDelay : 3 * maxDelay;
    items.Threshold = 2 * maxDelay;
    return items;
}

// Holding an item is not enough, ChargeTimer must have run out too. EndChargedSwing uses this to
// tell a charged swing from a plain one.
bool WeaponSwingCharge::ChargedNow(const Entity_Player& player) const
{
    return Charged && player.Weapons.ChargeTimer <= 0;
}

// The stream costume is stopped outright. The other three wait until their animation reports its
// end, so a release animation still running is not cut off.
void WeaponSwingCharge::CleanUpCostumes(Entity_Player& player) const
{
    if (Beam && player.Costumes.IsCollectibleAnimationFinished(CollectibleBeam, ""))
        player.Costumes.StopCollectibleAnimation(CollectibleBeam);
    if (Stream)
        player.Costumes.StopCollectibleAnimation(CollectibleLowHealthCharge);
    if (Charge && player.Costumes.IsAnimationFinished(""))
        player.Costumes.StopCollectibleAnimation(CollectibleChargedTears);
    if (Scatter && player.Costumes.IsAnimationFinished(""))
        player.Costumes.StopCollectibleAnimation(CollectibleScatterFew);
}

// Shooting must have stopped and the fire delay must be below zero. With the stream item, the
// swings stored by ShowCharge decide alone. Otherwise the charge must exceed 1, because
// EndChargedSwing leaves 1 behind after a plain swing and that must not release another.
bool WeaponSwingCharge::ReleaseSwings(const Entity_Player& player, bool shooting) const
{
    if (shooting || player.Stats.FireDelay >= 0)
        return false;
    if (Stream)
        return player.Weapons.ChargeReleaseFrames > 0;
    return (Charge || Beam || Scatter) && player.Weapons.WeaponCharge > 1;
}

float WeaponSwingCharge::ReleaseEffects(Entity_Player& player, Entity_Knife& knife, const WeaponStep& step,
                                        const Vector2& aim, bool extras) const
{
    float factor = 1.0f;
    const int32_t charge = player.Weapons.WeaponCharge;
    if (Charge)
    {
        // Damage grows with the fire delays held: at a delay of 10, a charge of 30 gives 3, while
        // a charge of 5 gives 0.5 and is lifted to 1, so a short charge does not weaken the swing.
        factor = std::max(static_cast<float>(charge) / static_cast<float>(std::max(player.Stats.MaxFireDelay, 1)), 1.0f);
        PlayOnCostume(player, CollectibleChargedTears, SetShoot, aim, -1, false);
        player.Weapons.HeadAnimName = DirectionalName(SetHead, aim);
    }
    // The burst and the blasts are all or nothing at Threshold. The items are tested one by one,
    // so a single release can bring the damage factor, the burst and the blasts together.
    if (Scatter && charge >= Threshold)
    {
        PlayOnCostume(player, CollectibleScatterFew, SetShoot, aim, -1, false);
        player.Weapons.HeadAnimName = DirectionalName(SetHead, aim);
        FireBurst(player, step, aim);
    }
    if (Beam && charge >= Threshold)
        FireBlasts(player, knife, step, aim, extras);
    return factor;
}

// With the stream item this is the count ShowCharge last stored, which is read here and not
// lowered.
int32_t WeaponSwingCharge::SwingRepeats(const Entity_Player& player) const
{
    return Stream ? player.Weapons.ChargeReleaseFrames : 1;
}

// The set is a NameSet value passed as an integer; one outside the enum would index past the end
// of kNames.
void WeaponSwingCharge::PlayOnCostume(Entity_Player& player, int32_t item, int32_t set, const Vector2& aim,
                                      int32_t frame, bool restart)
{
    const std::string& name = DirectionalName(static_cast<NameSet>(set), aim);
    // The beam's look is on the head costume while the beam is only lent by an effect.
    if (item == CollectibleBeam && !player.Inventory.HasCollectible(CollectibleBeam))
        player.Costumes.PlayHeadAnimation(name, frame, restart);
    else
        player.Costumes.PlayAnimation(item, false, name, frame, restart);
}

// Sprays tears around the aim, split evenly over the groups of the volley. Each tear takes the
// velocity of its group, scaled by the shot speed, plus a random kick of its own.
void WeaponSwingCharge::FireBurst(Entity_Player& player, const WeaponStep& step, const Vector2& aim)
{
    const Vector2 d = aim * 10.0f;
    Vector2 v = d + player.Weapons.GetTearMovementInheritance(d);
    const bool slow = player.Inventory.HasCollectible(CollectibleExplodingTears);
    // Drawn once, so the whole burst is slowed alike: a draw of 0.5 gives a factor of 0.8.
    if (slow)
        v = v * (0.7f + 0.2f * RandomFloat());
    const int32_t n = BurstSize(player);
    const int32_t groups = std::max(step.Volley.NumGroups, 1);
    // Each tear of the volley adds a fifth of the burst, truncated, and the sum is shared among
    // the groups, rounded up. A burst of 12 with one tear and one group gives 12 + 2 = 14; two
    // tears in two groups give 12 + 4 = 16, so 8 each.
    const int32_t perGroup = static_cast<int32_t>(std::ceil(
        static_cast<float>(n + static_cast<int32_t>(static_cast<float>(n) / 5.0f * static_cast<float>(step.Volley.NumTears))) /
        static_cast<float>(groups)));
    const float spread = step.Volley.GroupSpreadAngle;
    for (int32_t g = 0; g < groups; ++g)
    {
        // Groups are spaced evenly from -spread to +spread: three groups at a spread of 10 lie at
        // -10, 0 and 10. A single group goes straight ahead, which also avoids dividing by groups
        // - 1 = 0.
        const float angle =
            groups == 1 ? 0.0f : -spread + 2.0f * spread * static_cast<float>(g) / static_cast<float>(groups - 1);
        const Vector2 vg = v.Rotated(angle);
        for (int32_t k = 0; k < perGroup; ++k)
        {
            // Length and direction of the kick are drawn separately: r sets a length of 3.5 * r
            // and b an angle on the full circle.
            const float r = RandomFloat();
            const float b = kTwoPi * RandomFloat();
            Entity_Tear* tear = player.Weapons.FireTear(player.Position,
                                                vg * player.Stats.ShotSpeed + Vector2(std::cos(b), std::sin(b)) * (3.5f * r),
                                                true, false, true);
            if (tear == nullptr)
                continue;
            if (!slow && !HasTearFlag(tear->TearFlags, TearFlagBounceOffFloor))
            {
                // The falling speed is varied for each tear, so the burst does not land all at
                // once: a draw of 0.5 changes it by -7.5 + 5 = -2.5.
                tear->FallingAcceleration = player.Stats.TearFallingAcceleration + 0.5f;
                tear->FallingSpeed = player.Stats.TearFallingSpeed - 15.0f * RandomFloat() + 5.0f;
            }
            // An even draw picks a base of 0.9 or 1.3, and a small second draw is added. Scale and
            // BaseScale are both set before the sprite scale is reset.
            const float grow = 0.9f + 0.4f * static_cast<float>(Random() % 2) + 0.05f * RandomFloat();
            tear->Scale = std::max(grow * tear->Scale, 0.01f);
            tear->BaseScale = tear->Scale;
            tear->ResetSpriteScale();
            // Most bone tears of the burst look broken.
            if (tear->Variant == TearBone && Random() % 4 != 0)
            {
                tear->GetSprite().ReplaceSpritesheet(0, "gfx/tears_brokenbone.png");
                tear->GetSprite().LoadGraphics();
            }
        }
    }
}

// Fires one blast for each tear of the volley. The volley is laid out along (1, 0) just to get its
// angles, which are then turned by the aim: 10 degrees in the volley and an aim at 90 give a blast
// at 100. Its positions are not used; each blast starts 30 units from the player along its own
// direction.
void WeaponSwingCharge::FireBlasts(Entity_Player& player, Entity_Knife& knife, const WeaponStep& step,
                                   const Vector2& aim, bool extras)
{
    PlayOnCostume(player, CollectibleBeam, SetShoot, aim, -1, false);
    player.Weapons.HeadAnimName = DirectionalName(SetHead, aim);
    const float a0 = aim.GetAngleDegrees();
    for (int32_t i = 0; i < step.Volley.NumTears; ++i)
    {
        const PlayerWeapons::PosVel pv = PlayerWeapons::GetMultiShotPositionVelocity(
            i, WeaponTypeSwingingKnife, Vector2(1.0f, 0.0f), player.Stats.ShotSpeed, step.Volley);
        const Vector2 d = Vector2::FromAngle(pv.Velocity.GetAngleDegrees() + a0);
        player.Weapons.SpawnLaserBlast(player.Position + d * kBlastReach, d * kBlastSpeed, knife.PositionOffset);
    }
    knife.SetColor(LaserFlash(player), kLaserFlashFrames, kFlashPriority, true, true);
    if (extras)
        WeaponSwingExtras::FireBlasts(player, a0, knife.PositionOffset);
    Run::PlaySound(kBlastSound, 0.5f, 2, false, 1.0f);
    // Taking the larger value keeps a longer head delay already set from being cut short.
    player.Weapons.HeadFrameDelay = std::max(player.Weapons.HeadFrameDelay, kBlastHeadFrames);
}

// Two charges are at work here: the looks follow the player's stored charge, while the release
// swings and the growth follow step.Charge, which ChargeSwingingKnife has already raised. The
// order of the item blocks matters, as a later flash replaces an earlier one: the white of the
// scatter item wins over the laser colour of the beam.
void WeaponSwingCharge::ShowCharge(Entity_Player& player, Entity_Knife& knife, const WeaponStep& step,
                                   const Vector2& aim, float scale) const
{
    // An alpha of 0 stands for no flash, and the last test of this method relies on it.
    ColorMod flash(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    const int32_t charge = player.Weapons.WeaponCharge;
    if (Stream)
    {
        if (charge < Full)
            PlayOnCostume(player, CollectibleLowHealthCharge, SetCharging, aim, 0, false);
        else
        {
            PlayOnCostume(player, CollectibleLowHealthCharge, SetCharged, aim, -1, true);
            player.Weapons.PulseBabyFiringColor();
            flash = WhiteFlash(knife);
        }
        player.Weapons.HeadFrameDelay = 1;
        player.Weapons.ChargeDirection = aim;
        // Multiplying before the integer division keeps the fraction: with a Full of 20, a charge
        // of 10 gives 2 swings and 20 gives 4. A charge of 4 gives 0 and is raised to 1 below,
        // while a charge of 1 stays at 0 and releases nothing.
        player.Weapons.ChargeReleaseFrames = kStreamReleaseSwings * step.Charge / std::max(Full, 1);
        if (player.Weapons.ChargeReleaseFrames == 0 && step.Charge > 1)
            player.Weapons.ChargeReleaseFrames = 1;
    }
    if (Charge)
    {
        if (charge < Full)
            PlayOnCostume(player, CollectibleChargedTears, SetCharge, aim, ChargeFrame(charge, Full), false);
        else
        {
            PlayOnCostume(player, CollectibleChargedTears, SetChargeFull, aim, -1, true);
            player.Weapons.PulseBabyFiringColor();
        }
        player.Weapons.HeadFrameDelay = 1;
        // The club grows with the charge: half again for each fire delay held beyond the first.
        const float grow = std::max(
            1.0f + 0.5f * (static_cast<float>(step.Charge) / static_cast<float>(std::max(player.Stats.MaxFireDelay, 1)) - 1.0f),
            1.0f);
        // At a fire delay of 10, a step charge of 30 grows the club to 1 + 0.5 * 2 = 2 times its
        // scale, and a charge up to 10 leaves it as it is. The extras get the same scale, so they
        // match.
        knife.GetSprite().Scale = Vector2(scale * grow, scale * grow);
        WeaponSwingExtras::Grow(player, scale * grow);
    }
    if (Beam)
    {
        // The beam look is complete at Threshold and not at Full, because that is the charge from
        // which ReleaseEffects fires the blasts. The scatter look below follows the same rule for
        // the burst.
        if (charge < Threshold)
            PlayOnCostume(player, CollectibleBeam, SetCharge, step.Aim, ChargeFrame(charge, Threshold), false);
        else
        {
            PlayOnCostume(player, CollectibleBeam, SetChargeFull, step.Aim, -1, true);
            player.Weapons.PulseBabyFiringColor();
            flash = LaserFlash(player);
            RiseSparks(player, knife);
        }
        player.Weapons.HeadFrameDelay = 1;
    }
    // Without those three items the flash waits for Full, so a knife with no charge item also
    // shows that its charge is complete.
    if (!Stream && !Charge && !Beam && charge >= Full)
        flash = WhiteFlash(knife);
    if (Scatter)
    {
        if (charge < Threshold)
            PlayOnCostume(player, CollectibleScatterFew, SetCharge, step.Aim, ChargeFrame(charge, Threshold), false);
        else
        {
            PlayOnCostume(player, CollectibleScatterFew, SetChargeFull, step.Aim, -1, true);
            player.Weapons.PulseBabyFiringColor();
            flash = WhiteFlash(knife);
        }
        player.Weapons.HeadFrameDelay = 1;
    }
    if (player.IsFrame(4, 0) && flash.Tint[3] > 0.0f)
        knife.SetColor(flash, kFlashFrames, kFlashPriority, true, true);
}

void WeaponSwingCharge::RiseSparks(Entity_Player& player, Entity_Knife& knife)
{
    // The sprite's null frame 0 marks the tip; without it there is no line to place a spark on.
    const AnmFrame* tip = knife.GetSprite().GetCurrentNullFrame(0);
    if (tip == nullptr || !player.IsFrame(2, 0))
        return;
    // Sparks rise along the club, from its grip to its tip, drawn in unscaled units.
    const Vector2 q = Vector2(tip->XPosition, tip->YPosition) * (1.0f / 0.65f) * 1.2f;
    const Vector2 along = q.Rotated(knife.GetSprite().GetRotation());
    // A tip at the origin has no direction to normalize, so the sideways shift is then zero.
    const Vector2 side = along.LengthSquared() > 0.0f ? along.Normalized().Rotated(90.0f) : Vector2();
    const float r1 = RandomFloat();
    const float r2 = RandomFloat();
    // r1 sets the place along the club and also scales the sideways shift, so sparks spread wider
    // toward the tip and not at all at the grip. With both draws at 0.5 and a scale of 1, a spark
    // sits halfway along and 2.5 units to the side.
    const Vector2 at = knife.Position + along * r1 + side * (10.0f * r1 * r2 * knife.GetSprite().Scale.Y);
    const float drift = 2.0f * RandomFloat();
    // A fifth of the player's velocity lets the sparks trail along with a moving player, and the
    // -1 in Y makes them rise.
    const Vector2 velocity = player.Velocity * 0.2f + RandomVector() * drift + Vector2(0.0f, -1.0f);
    Entity* spark = ActiveRoom().Spawn(EntEffect, EffectTearTrail, at, velocity, nullptr, 0, Random());
    if (spark == nullptr)
        return;
    spark->SetColor(player.Stats.LaserColor, -1, 255, false, true);
    spark->GetSprite().Scale = knife.GetSprite().Scale * (0.3f + 0.3f * RandomFloat());
    spark->PositionOffset = knife.PositionOffset;
    spark->DepthOffset = kSparkDepth;
}

// Starts the bar only while shooting, with the item held, ChargeTimer below 1 and NextChargeFrame
// reached. ChargeLocked then turns further calls away while it is set, so a bar under way is not
// drawn anew.
void WeaponSwingCharge::LockChargeBar(Entity_Player& player, const WeaponStep& step)
{
    if (!step.Shooting || !player.Inventory.HasCollectible(CollectibleChargedShot) || player.Weapons.ChargeTimer >= 1 || player.Weapons.ChargeLocked ||
        player.Weapons.NextChargeFrame > CurrentStepFacts().FrameCount)
        return;
    player.Weapons.ChargeLocked = true;
    // The draw gives 1 to 3 steps, so the bar is 30, 60 or 90 long.
    player.Weapons.ChargeBarMax = kChargeBarStep * static_cast<int32_t>(Random() % 3 + 1);
    player.Weapons.ChargeBarValue = 0;
}

bool HoldsSwingChargeItems(const Entity_Player& player)
{
    return WeaponSwingCharge::Of(player).Charged;
}

void PutAwaySwingChargeCostumes(Entity_Player& player)
{
    WeaponSwingCharge::Of(player).CleanUpCostumes(player);
}

bool SwingChargeReleases(const Entity_Player& player, bool shooting)
{
    return WeaponSwingCharge::Of(player).ReleaseSwings(player, shooting);
}

// The charge is raised before it is shown, because ShowCharge works out the release swings and the
// growth from step.Charge. Stopping at Full also limits the stream item to its four swings.
void ChargeSwingingKnife(Entity_Player& player, Entity_Knife& knife, WeaponStep& step, const Vector2& aim, float scale)
{
    const WeaponSwingCharge items = WeaponSwingCharge::Of(player);
    step.Charge = std::min(step.Charge + 1, items.Full);
    items.ShowCharge(player, knife, step, aim, scale);
}

// Reads the stored charge and release count without clearing them, so it has to run while they
// still stand; the charge is reset by EndChargedSwing.
ChargedSwing StartChargedSwing(Entity_Player& player, Entity_Knife& knife, const WeaponStep& step, const Vector2& aim,
                               bool extras)
{
    const WeaponSwingCharge items = WeaponSwingCharge::Of(player);
    ChargedSwing swing;
    swing.DamageFactor = items.ReleaseEffects(player, knife, step, aim, extras);
    swing.Repeats = items.SwingRepeats(player);
    return swing;
}

void EndChargedSwing(Entity_Player& player, Entity_Knife& knife, WeaponStep& step)
{
    const WeaponSwingCharge items = WeaponSwingCharge::Of(player);
    const bool charged = items.ChargedNow(player);
    // A charged swing is not thrown at the release that made it; a plain one starts the charge
    // of its throw.
    knife.ReadyToThrow = !charged;
    step.Charge = charged ? 0 : 1;
    if (items.Stream)
        player.Costumes.StopAnimations();
    WeaponSwingCharge::LockChargeBar(player, step);
}

// Plays on the item's own costume in each case, without the head animation that PlayOnCostume uses
// for a beam lent by an effect.
void ShowChargeLook(Entity_Player& player, int32_t item, ChargeLook look, const Vector2& aim, int32_t frame,
                    bool restart)
{
    // The look is cast to a NameSet, so both enums must keep the same order; this pins the
    // position of Charged.
    static_assert(static_cast<int32_t>(ChargeLook::Charged) == SetCharged, "the looks name the first sets");
    player.Costumes.PlayAnimation(item, false, DirectionalName(static_cast<NameSet>(look), aim), frame, restart);
}

// Gives callers the same 18-frame scale that ShowCharge uses, so charge looks drawn elsewhere
// advance at the same pace.
int32_t ChargeLookFrame(int32_t charge, int32_t full)
{
    return ChargeFrame(charge, full);
}
