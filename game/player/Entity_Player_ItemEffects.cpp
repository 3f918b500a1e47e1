// The items' per-frame rules: each rule checks its own condition, in a fixed order, once per
// logic frame after the temporary effects counted down.
#include "player/Entity_Player.h"

#include <algorithm>

#include "Math/Random.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/ActiveItemIds.h"
#include "core/ids/ChallengeIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"
#include "player/ItemFrameRules.h"
#include "roomgrid/GridEntityType.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Bomb.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kBleedingStartFrame = 28800;
constexpr int32_t kBleedingIntervalFrames = 300;
constexpr uint32_t kBleedingDamageFlags = 0x22000;
constexpr int32_t kBombShowerInterval = 10;
constexpr int32_t kDollarBillInterval = 180;
constexpr int32_t kSlowHealInterval = 1800;
constexpr int32_t kLifelineRushInterval = 1200;
constexpr int32_t kLifelineRushFrames = 300;
constexpr int32_t kStatPulseInterval = 90;
constexpr uint32_t kStatPulseFlags = 0x2e;
constexpr int32_t kPillTimerMarkFrames = 900;
constexpr int32_t kPixelationUnitFrames = 30;
constexpr int32_t kWatchFast = 2;
constexpr int32_t kFormReached = 3;
constexpr float kTopSpeed = 2.0f;
constexpr float kSpeedRampStep = 1.0f / 450.0f;
constexpr int32_t kSpeedRampHoldFrames = 180;
constexpr int32_t kCrownRedHalves = 2;
constexpr float kCrownLift = -7.0f;
constexpr uint32_t kPoopChancePercent = 33;
constexpr int32_t kGildedPoopLimit = 25;
constexpr float kShotCatchRadius = 50.0f;
constexpr float kDungFartRadius = 120.0f;
constexpr float kSmallestBody = 0.3f;

bool HasCollectibleEffect(const Entity_Player& player, int32_t id)
{
    return player.GetEffects().HasCollectibleEffect(id);
}

// A marker over the player's head: the heal or the charge glow.
void SpawnHeadMarker(Entity_Player& player, int32_t variant)
{
    Entity* marker = ActiveRoom().Spawn(EntEffect, variant, player.Position, Vector2(), nullptr, 0, Random());
    if (marker == nullptr)
        return;
    marker->GetSprite().SetOffset(Vector2(0.0f, -24.0f));
    marker->DepthOffset = 1.0f;
}

// Counts a timer down by one while it runs; true on the frame it runs out.
bool RunsOut(int32_t& timer)
{
    if (timer <= 0)
        return false;
    return --timer == 0;
}

// While the shot-catching item's timer runs its charge drains, the battery first, and the enemy
// shots close by become the player's tears; once it has run out the item fills again.
void CatchShotsWhileTimed(Entity_Player& player)
{
    PlayerActiveItems& actives = player.Actives;
    const bool holdsCatcher = player.GetActiveItem() == ActiveRefCountedCharge;
    if (player.ItemTimerC > 0)
    {
        --player.ItemTimerC;
        if (!holdsCatcher)
            return;
        if (actives.BatteryCharge > 0)
            --actives.BatteryCharge;
        else if (actives.ActiveCharge > 0)
            --actives.ActiveCharge;
        ActiveRoom().TurnShotsIntoTears(&player, kShotCatchRadius);
    }
    else if (holdsCatcher && actives.ActiveCharge < PlayerActiveItems::MaxChargesOf(player, ActiveRefCountedCharge))
    {
        player.Actives.FullCharge(player);
    }
}

void ChargeInBossRoom(Entity_Player& player)
{
    RoomServices& room = ActiveRoom();
    if (!player.Inventory.HasTrinket(TrinketFrameBossCharge) || room.RoomType() != RoomTypeBoss || !room.IsRoomInitialized() ||
        room.RoomFrameCount() != 1 || !room.IsRoomFirstVisit())
        return;
    player.FullChargeActiveItem();
    Run::PlaySound(SoundFrameCharge, 1.0f, 2, false, 1.0f);
    SpawnHeadMarker(player, EffectFrameChargeMarker);
}

void ApplyChallengeRules(Entity_Player& player, const StepFacts& facts)
{
    if (facts.Challenge == ChallengeFastMusic && facts.FrameCount > kBleedingStartFrame &&
        player.IsFrame(kBleedingIntervalFrames, 0))
        player.TakeDamage(1.0f, kBleedingDamageFlags, EntityRef(), 30);
    if (facts.Challenge == ChallengeEverythingLocked && !player.IsDead() && player.Pocket.GetNumCoins() == 0)
        player.Kill();
}

void DropShowerBomb(Entity_Player& player)
{
    const TemporaryEffect* shower = player.GetEffects().GetNullEffect(NullItemBombShower);
    if (shower == nullptr || shower->Cooldown % kBombShowerInterval != 0)
        return;
    Entity* spawned = ActiveRoom().Spawn(EntBomb, 0, player.Position, Vector2(), &player, 0, Random());
    if (auto* bomb = Entity_Bomb::From(spawned))
        bomb->SetFlags(player.Weapons.GetBombFlags());
}

void HealSlowly(Entity_Player& player, const StepFacts& facts)
{
    if (!player.Inventory.HasCollectible(CollectibleFrameSlowHeal) || !player.IsFrame(kSlowHealInterval, 0))
        return;
    if ((Random() & 1u) == 0 || player.Health.HasFullHearts())
        return;
    if (facts.Challenge != ChallengeNoItemHearts)
        player.Health.AddHearts(1);
    Run::PlaySound(SoundFrameHeal, 1.0f, 2, false, 1.0f);
    SpawnHeadMarker(player, EffectHeartGlow);
}

void GuardLifeline(Entity_Player& player)
{
    if (!player.Inventory.HasCollectible(CollectibleFrameLifeline))
        return;
    TemporaryEffects& effects = player.GetEffects();
    if (player.Health.Hearts == 0 && !effects.HasCollectibleEffect(CollectibleFrameLifeline))
    {
        effects.AddCollectibleEffect(CollectibleFrameLifeline, true);
        player.Costumes.AddNull(NullItemLifelineLook);
    }
    if (!effects.HasCollectibleEffect(CollectibleFrameLifeline) || !player.IsFrame(kLifelineRushInterval, 0) ||
        ActiveRoom().IsRoomClear())
        return;
    const ItemConfig* items = player.Items();
    TemporaryEffect rush;
    rush.Item = items != nullptr ? items->GetCollectible(CollectibleFrameOneUp) : nullptr;
    rush.Kind = ItemConfig::ITEM_PASSIVE;
    rush.ID = CollectibleFrameOneUp;
    rush.Cooldown = kLifelineRushFrames;
    effects.AddEffect(rush, true);
}

void GrantSpeedAura(Entity_Player& player)
{
    if (player.PlayerType == PlayerTypeFrameSpeedAura && Run::IsAchievementUnlocked(AchievementFrameSpeedAura) &&
        !HasCollectibleEffect(player, CollectibleFrameSpeedAura))
        player.GetEffects().AddCollectibleEffect(CollectibleFrameSpeedAura, true);
}

uint32_t DungPoopVariant(Entity_Player& player, RNG& rng)
{
    uint32_t variant = 0;
    if ((player.Inventory.HasCollectible(CollectibleFrameFlyPoop) || HasCollectibleEffect(player, CollectibleFrameFlyPoop)) &&
        player.GetCollectibleRNG(CollectibleFrameFlyPoop).RandomInt(100) < kPoopChancePercent)
        variant = 6;
    if (player.Inventory.HasTrinket(TrinketFrameCornPoop) &&
        player.GetTrinketRNG(TrinketFrameCornPoop).RandomInt(100) < kPoopChancePercent)
        variant = 5;
    if (player.Inventory.HasCollectible(CollectibleFrameGildedPoop) &&
        static_cast<int32_t>(rng.RandomInt(100)) - static_cast<int32_t>(player.Stats.Luck) * 10 <= kGildedPoopLimit)
        variant = 3;
    return variant;
}

void LayDungTrail(Entity_Player& player, const StepFacts& facts)
{
    const TemporaryEffect* trail = player.GetEffects().GetNullEffect(NullItemDungTrail);
    if (trail == nullptr || trail->Cooldown % 2 != 0 || facts.RoomType == RoomTypeFrameNoPoop)
        return;
    const int32_t index = facts.Grid != nullptr ? facts.Grid->GetGridIndex(player.Position) : -1;
    if (!ItemFrameRules::CellTakesPoop(index))
        return;
    RNG& rng = player.GetPillRNG(PillEffectDungTrail);
    const uint32_t variant = DungPoopVariant(player, rng);
    ActiveRoom().SpawnGridEntityAt(index, GridEntityType::Poop, variant, rng.Next(), 0);
    ActiveRoom().ButterBeanFart(player.Position, kDungFartRadius, &player, false);
    Run::PlaySound(SoundEffectFart, 1.0f, 2, false, 1.0f);
    if (player.Inventory.HasCollectible(CollectibleFrameRedCandle))
    {
        const Vector2& moving = player.MovementVector;
        const bool still = moving.X == 0.0f && moving.Y == 0.0f;
        player.Weapons.ShootRedCandle(still ? Vector2(0.0f, -1.0f) : Vector2(-moving.X, -moving.Y));
    }
}

// A trail spot: a random size between 0.2 and 0.7, drawn at once.
void SpawnTrail(Entity_Player& player, int32_t variant, const ColorMod* tint)
{
    Entity* spot = ActiveRoom().Spawn(EntEffect, variant, player.Position, Vector2(), &player, 0, Random());
    if (spot == nullptr)
        return;
    const float scale = 0.2f + 0.5f * RandomFloat();
    spot->GetSprite().Scale = Vector2(scale, scale);
    if (tint != nullptr)
        spot->SetColor(*tint, -1, 255, false, true);
    spot->Update();
}

void LeaveAuraTrail(Entity_Player& player)
{
    if (const TemporaryEffect* aura = player.GetEffects().GetCollectibleEffect(CollectibleFrameSpeedAura))
    {
        if (aura->Cooldown % 3 == 0)
            if (Entity* splat =
                    ActiveRoom().Spawn(EntEffect, EffectBloodSplat, player.Position, Vector2(), nullptr, 0, Random()))
            {
                const float scale = 0.2f + 0.5f * static_cast<float>(static_cast<double>(Random()) / 4294967296.0);
                splat->GetSprite().Scale = Vector2(scale, scale);
            }
        if (aura->Cooldown % 2 == 0 && Random() % 5 == 0)
            SpawnTrail(player, EffectBurningCreep, nullptr);
    }
}

void LeaveCreepTrail(Entity_Player& player)
{
    if (player.Inventory.HasCollectible(CollectibleFrameCreepTrail) && player.IsFrame(2, 0) && Random() % 5 >= 2)
        SpawnTrail(player, EffectSlowingCreepAlt, nullptr);
}

void LeaveLateTrails(Entity_Player& player)
{
    const bool iceTrail =
        player.Inventory.HasCollectible(CollectibleFrameIceTrail) || player.GetZodiacEffect() == CollectibleFrameIceTrail;
    if (iceTrail && player.IsFrame(2, 0) && Random() % 5 != 0)
        SpawnTrail(player, EffectIceCreep, nullptr);
}

void LeaveFormTrail(Entity_Player& player)
{
    if (player.Inventory.PlayerFormCounters[PlayerFormTrail] < kFormReached || !player.IsFrame(5, 0))
        return;
    const ColorMod tint(0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 100.0f / 255.0f, 0.0f);
    SpawnTrail(player, EffectBurningCreep, &tint);
}

// The speed ramp grows while enemies live, holds at the top speed, and resets once it ends.
void RampSpeed(Entity_Player& player)
{
    TemporaryEffects& effects = player.GetEffects();
    const TemporaryEffect* ramp = effects.GetCollectibleEffect(CollectibleFrameSpeedRamp);
    if (ramp == nullptr)
    {
        const bool held = player.Inventory.HasCollectible(CollectibleFrameSpeedRamp) ||
                          player.GetZodiacEffect() == CollectibleFrameSpeedRamp;
        if (held && player.Stats.SpeedRamp != 0.0f)
        {
            player.Stats.SpeedRamp = 0.0f;
            player.Stats.CacheFlags |= CacheSpeed;
            player.EvaluateItems();
        }
        return;
    }
    EntityList* list = ActiveRoom().RoomEntities();
    const int32_t alive = list != nullptr ? list->GetAliveEnemiesCount() : 0;
    if (alive == 0 && player.Stats.MoveSpeed < kTopSpeed)
    {
        effects.RemoveCollectibleEffect(CollectibleFrameSpeedRamp);
        return;
    }
    const int32_t cooldown = ramp->Cooldown;
    player.Stats.SpeedRamp += kSpeedRampStep;
    player.Stats.CacheFlags |= CacheSpeed;
    player.EvaluateItems();
    if (cooldown != 0)
        return;
    if (player.Stats.MoveSpeed == kTopSpeed)
    {
        effects.RemoveCollectibleEffect(CollectibleFrameSpeedRamp);
        const ItemConfig* items = player.Items();
        TemporaryEffect hold;
        hold.Item = items != nullptr ? items->GetCollectible(CollectibleFrameSpeedRamp) : nullptr;
        hold.Kind = ItemConfig::ITEM_PASSIVE;
        hold.ID = CollectibleFrameSpeedRamp;
        hold.Cooldown = kSpeedRampHoldFrames;
        effects.AddEffect(hold, true);
        return;
    }
    const float f = 1.0f - player.Stats.SpeedRamp * 0.5f;
    player.SetColor(ColorMod(1.0f, f, f, 1.0f, 0.0f, 0.0f, 0.0f), -1, 255, false, true);
}

// The dark crown glows while exactly one red heart is left; the bright crown lifts it.
void UpdateCrowns(Entity_Player& player)
{
    if (player.Inventory.HasCollectible(CollectibleDarkCrown))
    {
        TemporaryEffects& effects = player.GetEffects();
        const bool glowing = effects.HasCollectibleEffect(CollectibleDarkCrown);
        if (player.Health.Hearts == kCrownRedHalves && !glowing)
        {
            effects.AddCollectibleEffect(CollectibleDarkCrown, true);
            player.Look.DarkCrownSprite.Play("FloatGlow", true);
        }
        else if (player.Health.Hearts != kCrownRedHalves && glowing)
        {
            effects.RemoveCollectibleEffect(CollectibleDarkCrown);
            player.Look.DarkCrownSprite.Play("FloatNoGlow", true);
        }
    }
    player.Look.DarkCrownSprite.SetOffset(player.Inventory.HasCollectible(CollectibleGlowCrown) ? Vector2(0.0f, kCrownLift) : Vector2());
}

// The collision size follows the drawn size of the body, never above the configured one.
void FitCollisionSize(Entity_Player& player)
{
    const ANM2& body = player.GetSprite();
    const EntityConfig::Entity* config = player.GetConfig();
    if (body.GetLayerCount() == 0 || config == nullptr)
        return;
    float widths = 1.0f;
    for (const AnmLayerState& layer : body.LayerStates)
        widths += layer.Scale.X;
    const float drawn =
        std::max(widths / static_cast<float>(body.GetLayerCount()) * player.GetPlayerSpriteScale().X, kSmallestBody);
    player.SetSize(std::min(drawn, 1.0f) * config->CollisionRadius, player.SizeMulti,
                   static_cast<int32_t>(player.GetGridCollisionPoints().size()));
}

} // namespace

void Entity_Player::UpdatePlayerEffects()
{
    if (Run::IsStageTransitionRunning() || (Look.ExtraAnimOnBody && m_sprite.IsPlaying("Trapdoor")))
        return;
    const StepFacts facts = CurrentStepFacts();
    ChargeInBossRoom(*this);
    ItemFrameRules::DropLandingMarks(*this);
    ApplyChallengeRules(*this, facts);
    GrantSpeedAura(*this);
    ItemFrameRules::DropRainBombs(*this);
    ItemFrameRules::StrikeFromTheSky(*this, facts);
    DropShowerBomb(*this);
    LayDungTrail(*this, facts);
    ItemFrameRules::PlayRainbow(*this);
    LeaveAuraTrail(*this);
    ItemFrameRules::FeedChargeShield(*this);
    if (Inventory.HasCollectible(CollectibleFrameDollarBill) && ActiveRoom().RoomFrameCount() % kDollarBillInterval == 0)
        AddDollarBillEffect();
    ItemFrameRules::FlashGreyWait(*this, facts);
    HealSlowly(*this, facts);
    LeaveCreepTrail(*this);
    ItemFrameRules::ConfuseWithDarkBody(*this);
    RampSpeed(*this);
    LeaveLateTrails(*this);
    GuardLifeline(*this);
    ItemFrameRules::ReadFormBook(*this);
    ItemFrameRules::KeepFormKnife(*this);
    ItemFrameRules::LayLoosePoop(*this, facts);
    ItemFrameRules::DropTrinketMark(*this, facts);
    ItemFrameRules::ThrowNestSpiders(*this);
    if (Inventory.HasTrinket(TrinketFrameStatPulse) && facts.FrameCount % kStatPulseInterval == 0)
    {
        Stats.CacheFlags |= kStatPulseFlags;
        EvaluateItems();
    }
    LeaveFormTrail(*this);
    ItemFrameRules::SlowInSpotLight(*this);
    ItemFrameRules::KeepRingLaser(*this);
    Health.SpawnWaveBossCoins();
    ItemFrameRules::LayBlackPowder(*this);
    ItemFrameRules::ArmChargedShot(*this, facts);
    UpdateCrowns(*this);
    ItemFrameRules::CharmOrFrighten(*this);
    ItemFrameRules::FreezeTouched(*this);
    ItemFrameRules::ChainFamiliarLasers(*this, facts);
    ItemFrameRules::BreatheMouthBeam(*this);
    if (RunsOut(ItemTimerB))
    {
        Kill();
        LastDamageFlags = 0;
        LastDamageSource = EntityRef();
    }
    ItemFrameRules::PuffFormClouds(*this);
    ItemFrameRules::SpawnShootingMark(*this);
    LuaCallbacks::PostPlayerEffectUpdate(this, PlayerType);
    UpdatePillTimers();
    if (RunsOut(ItemTimerA))
        Costumes.TryRemoveNull(NullItemSlantLook);
    CatchShotsWhileTimed(*this);
    if (Stats.ItemTimerD > 0 && --Stats.ItemTimerD <= 0)
    {
        Stats.CacheFlags |= CacheFireDelay;
        EvaluateItems();
    }
    FitCollisionSize(*this);
}

void Entity_Player::UpdatePillTimers()
{
    if (PillTimers[0] > 0 && --PillTimers[0] % kPillTimerMarkFrames == 0)
    {
        const uint32_t v = GetPillRNG(PillEffectBlur).Next();
        Feedback().AddPixelation(static_cast<int32_t>(v % 3 + 5) * kPixelationUnitFrames);
    }
    if (PillTimers[1] > 0 && --PillTimers[1] % kPillTimerMarkFrames == 0)
    {
        ActiveRoom().SetRoomWatchState(kWatchFast);
        m_effects.AddCollectibleEffect(CollectibleFrameDamageAura, false);
    }
}
