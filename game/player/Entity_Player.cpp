/*
 * Sets up, tears down and draws a player, and answers questions about its rules from its items,
 * effects and stats. Init settles the type or baby skin, clears what an earlier run left in the
 * object, loads the sprites, and splits by variant at the end: variant 0 reads its player config,
 * other variants are dressed as babies. The state lies mostly in components such as Weapons, Stats
 * and Inventory. A SubPlayer belongs to this player only while it is in no list, a test repeated
 * wherever the pointer is dropped.
 */
#include "player/Entity_Player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "System/Log.h"
#include "core/LuaCallbacks.h"
#include "core/Run.h"
#include "core/WindowLayout.h"
#include "core/ids/AchievementIds.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/DailyDateIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PlayerCollectibleIds.h"
#include "core/ids/TrinketIds.h"
#include "entity/CollisionGroup.h"
#include "entity/PlayerConfig.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "player/PlayerManager.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

// Players give way less when pushed.
constexpr float kPlayerPushShare = 0.5f;
constexpr float kBabyBobHeight = 2.0f;
// In radians per frame, so one bob takes about 31 frames.
constexpr float kBabyBobSpeed = 0.2f;

// Shift-table row of the seed the player's generators and entity seed are drawn from.
constexpr uint32_t kInitShift = 5;
constexpr int32_t kTrinket97BaseHits = 12;
constexpr uint32_t kTrinket97HitSpread = 9;
constexpr int32_t kTrinket20Hits = 3;
constexpr int32_t kDefaultChargeTimerMax = 30;
constexpr int32_t kWeaponTears = 1;
constexpr float kBigPlayerScale = 1.4f;
constexpr float kBigSpriteScale = 3.0f;
constexpr float kFlyingLift = -4.0f;
constexpr float kPlayerRenderDepth = 5.0f;

// Paired by index with the sprite array in LoadOverlaySprites; both must keep the same order and
// length.
constexpr const char* kOverlaySprites[] = {"gfx/GlowCrown.anm2", "gfx/DarkCrown.anm2", "gfx/chargebar.anm2",
                                           "gfx/chargebar_maw.anm2"};

// The colour a player of the linked twin type shows over its own.
ColorMod TwinColor()
{
    return ColorMod(1.5f, 1.7f, 2.0f, 1.0f, 0.05f, 0.12f, 0.2f);
}

} // namespace

Entity_Player::Entity_Player() = default;

Entity_Player::~Entity_Player()
{
    ClearTrackedReferences();
    // A sub-player that has entered a list is left to that list; deleting it here would leave the
    // list with a dangling pointer.
    if (SubPlayer != nullptr && !SubPlayer->IsInList())
        delete SubPlayer;
}

void Entity_Player::Init(int32_t type, int32_t variant, int32_t subtype, uint32_t seed)
{
    if (seed == 0)
        Log(LOG_ASSERT, "RNG Seed is zero!\n");
    RNG seedRng;
    seedRng.SetSeed(seed, kInitShift);
    // SetItemConfig has to come before Init, since the generators are built from m_itemConfig
    // here. They must exist before the trinket draw further down.
    Inventory.BuildGenerators(m_itemConfig, seedRng);
    // Takes subtype by reference: a request for a random baby is replaced by the chosen skin
    // before Entity::Init and the log see it.
    SettleTypeOrSkin(variant, subtype);
    Name.clear();

    Entity::Init(type, variant, subtype, seedRng.Next());
    DepthOffset = kPlayerRenderDepth;
    Log(LOG_INFO, "Initialized player with Variant %d and Subtype %d\n", variant, subtype);
    m_effects.ClearEffects();

    ResetRunState();
    const uint32_t draw = GetTrinketRNG(TrinketGiftAfterHits).Next();
    // The remainder is 0 to 8, so the count lies between 12 and 20; a draw of 25 leaves 7 and
    // gives 19.
    Trinket97Hits = kTrinket97BaseHits + static_cast<int32_t>(draw % kTrinket97HitSpread);
    UpdateCanShoot();
    VelocityBeforeUpdate = Velocity;
    // A co-op baby has no starting items to wait for, so the hooks that test this flag act for it
    // at once.
    StartingStateDone = variant == PlayerCoopBaby;
    ResetStatistics();
    LoadOverlaySprites();
    // Variant 0 takes over the controller that worked the menu; the others start with none.
    ControllerIndex = variant == 0 ? Run::MenuControllerIndex() : -1;
    LoadBodySprite();
    LoadTrailSprites();
    ControlsEnabled = true;
    ControlsCooldown = 0;
    Weapons.ShootingCooldown = 0;

    m_spriteScale = Vector2(1.0f, 1.0f);
    if (RunState().DailySpecialDate() == DateBigPlayer)
        m_spriteScale = m_spriteScale * kBigPlayerScale;
    SizeScaleA = Vector2(1.0f, 1.0f);
    SizeScaleB = Vector2(1.0f, 1.0f);
    // Marks every statistic as pending, so that the next EvaluateItems rebuilds them all.
    Stats.CacheFlags = PlayerStats::kAllCacheFlags;
    FootprintColorA.SetTint(0.0f, 0.0f, 0.0f, 0.0f);
    FootprintColorA.SetColorize(0.0f, 0.0f, 0.0f, 0.0f);
    FootprintColorA.SetOffset(0.0f, 0.0f, 0.0f);
    FootprintColorB = FootprintColorA;
    TeleportTimer = 0;
    BabyShieldReady = variant == PlayerCoopBaby;
    TargetTrapDoor = nullptr;
    OrbitIndex = -1;
    ItemTimerA = DeadEyeMisses = 0;
    std::fill(std::begin(PillTimers), std::end(PillTimers), 0);
    if (variant == 0)
    {
        CoOp.UpdateSkinSprite();
        InitFromPlayerConfig();
    }
    else
        CoOp.DressNewBaby();
    // Comes last, so scripts meet a player whose set-up is complete and their changes are not
    // overwritten by it.
    LuaCallbacks::PostPlayerInit(this);
}

void Entity_Player::SettleTypeOrSkin(int32_t variant, int32_t& subtype)
{
    if (variant == PlayerCoopBaby)
    {
        PlayerType = 0;
        CoOp.RandomBaby = subtype == PlayerCoOp::kRandomBabySkin;
        if (CoOp.RandomBaby)
            subtype = PlayerCoOp::SelectBabySubType(BabyGeneratorSeed());
        // The unsigned cast turns a negative subtype into a huge number, so one comparison sends
        // both ends of the range to the basic skin. Only BabySkin is limited; subtype goes on to
        // Entity::Init as it is.
        CoOp.BabySkin = static_cast<uint32_t>(subtype) < static_cast<uint32_t>(PlayerCoOp::kBasicBabySkin) ? subtype : PlayerCoOp::kBasicBabySkin;
        return;
    }
    CoOp.BabySkin = -1;
    const EntityConfig* store = GetEntityConfig();
    const size_t configured = store != nullptr ? store->Players.size() : 0;
    // The cast catches negative types as well. Without a config store the count is 0, so any type
    // is logged; the type is kept either way.
    if (static_cast<uint32_t>(subtype) >= configured)
        Log(LOG_ASSERT, "Got non existing player type %d in Player::Init!\n", subtype);
    PlayerType = subtype;
}

void Entity_Player::ResetRunState()
{
    // A twin made for this player and never put in a list is this player's to free.
    if (SubPlayer != nullptr && !SubPlayer->IsInList())
    {
        // ClearReferences also frees an unlisted sub-player that the twin itself may hold.
        SubPlayer->ClearReferences();
        delete SubPlayer;
    }
    // Cleared in either case: a twin that is in a list lives on and is merely forgotten here.
    SubPlayer = nullptr;
    Pocket.Clear();
    Health.Clear();
    HitPoints = MaxHitPoints = 1.0f;
    JarFlies = 0;
    NumBlueFlies = NumBlueSpiders = 0;
    SpiderKills = 0;
    std::fill(std::begin(Weapons.WeaponTypes), std::end(Weapons.WeaponTypes), false);
    // Has to follow the fill, which clears this entry too; tears are the one weapon type a fresh
    // player holds.
    Weapons.WeaponTypes[kWeaponTears] = true;
    // Empties the powder ring's slots as well; its start and end indices are set back to 0 below,
    // so that slots and indices agree.
    ClearTrackedReferences();
    Trinket20Hits = kTrinket20Hits;
    Weapons.ChargeTimerMax = kDefaultChargeTimerMax;
    RecentMovementVector = Vector2();
    StillFrames = 0;
    LastActionTriggers = 0;
    Collectible157Hits = 0;
    BonusFamiliars = 0;
    Look.ExtraAnimOnBody = Look.ExtraAnimOnCopy = false;
    Look.QueuedExtraAnim.clear();
    ShieldStoppedHit = DamagedInRoom = false;
    m_damageCooldown = 0;
    Weapons.WeaponCharge = 0;
    Weapons.AngledTearsTimer = ItemTimerB = ItemTimerC = 0;
    PowderRingStart = PowderRingEnd = PowderCircleCooldown = 0;
    Weapons.TechLaserTimer = Weapons.TearIndexCounter = 0;
    SlipperyFrames = DashTimer = Actives.ItemHoldCooldown = 0;
    DropHoldFrames = RoomCounter = 0;
    std::fill(std::begin(CoOp.SizeTimers), std::end(CoOp.SizeTimers), 0);
    PickupBlockTimer = Weapons.ChargeTimer = 0;
    Weapons.ChargeBarValue = Weapons.ChargeBarMax = 0;
    Costumes.AnimTimer = 0;
    m_pitFallState = m_pitFallFrames = 0;
    Inventory.Clear(m_itemConfig);
    ResetHoldings();
    PlayerColor = ColorMod();
    QueuedItem = QueueItemData();
    HeldItemWasVisible = false;
}

void Entity_Player::ResetStatistics()
{
    Stats.Reset();
    Actives.Clear();
    Weapons.EyeSide = 1;
    BombCooldown = DropCooldown = 0;
    Weapons.HeadAnimName = "HeadDown";
    Weapons.HeadFrameDelay = 0;
    MovementDirection = -1;
    // Direction 3 is down and must match the HeadDown animation named above; -1 in the
    // neighbouring fields means no direction.
    Weapons.HeadDirection = 3;
    Weapons.FireDirection = -1;
    Weapons.AimDirection = Weapons.TearsOffset = Vector2();
    LastDirection = MovementVector = Vector2();
    SmoothBodyRotation = 0.0f;
    LastDamageFlags = TotalDamageTaken = Weapons.ChargeReleaseFrames = 0;
    PendingSound = PendingSoundDelay = 0;
}

void Entity_Player::LoadOverlaySprites()
{
    ANM2* sprites[] = {&Look.GlowCrownSprite, &Look.DarkCrownSprite, &Weapons.ChargeBarSprite, &Weapons.MawChargeBarSprite};
    for (size_t i = 0; i < std::size(sprites); ++i)
    {
        // Init may run again on the same object, so a loaded file is kept and only the scale is
        // set back.
        if (!sprites[i]->Loaded)
            sprites[i]->Load(kOverlaySprites[i], true);
        sprites[i]->Scale = Vector2(1.0f, 1.0f);
    }
}

void Entity_Player::LoadBodySprite()
{
    const EntityConfig::Entity* config = GetConfig();
    if (config == nullptr)
    {
        // Without a record there is no animation file to load the body from.
        Log(LOG_ASSERT, "Player Config invalid!\n");
        return;
    }
    m_sprite.Load(config->Anm2Path, true);
    // Only variant 0 gets its first frames here; for other variants Init calls CoOp.DressNewBaby
    // later.
    if (Variant != 0)
        return;
    // The walk goes on the main track and the head on the overlay, so the two can animate apart.
    // Each is set only if the loaded file has it.
    if (m_sprite.GetAnimationData("WalkDown") != nullptr)
        m_sprite.SetFrame("WalkDown", 0.0f);
    if (m_sprite.GetAnimationData("HeadDown") != nullptr)
        m_sprite.SetOverlayFrame("HeadDown", 0.0f);
}

void Entity_Player::LoadTrailSprites()
{
    const EntityConfig* store = GetEntityConfig();
    const EntityConfig::Entity* record = store != nullptr ? store->GetEntity(EntPlayer, 0, 0) : nullptr;
    // RoomTrail answers for both trails, because they are loaded together below.
    if (record == nullptr || RoomTrail.GetSprite().Loaded)
        return;
    RoomTrail.LoadSprite(record->Anm2Path.c_str());
    KeptTrail.LoadSprite(record->Anm2Path.c_str());
}

void Entity_Player::ClearTrackedReferences()
{
    // A new single handle has to be added to this list, or it keeps its reference through a reset
    // or the player's removal. The handle arrays have loops of their own below.
    EntityHandle* single[] = {&Weapons.WeaponEntity, &ActiveWeaponEntity, &Weapons.AimEntity, &Weapons.HeldTechLaser, &LadderEntity,
                              &Weapons.AimOrbiterA, &Weapons.AimOrbiterB, &Weapons.TractorBeam, &FormKnife, &Weapons.FiringEntityA,
                              &ItemLaser, &MouthBeam, &Weapons.FiringEntityB, &CoOp.BabyFamiliar, &CoOp.LinkedBody};
    for (EntityHandle* slot : single)
        SetTracked(*slot, nullptr);
    for (EntityHandle& slot : Weapons.WeaponEntityExtras)
        SetTracked(slot, nullptr);
    for (EntityHandle& slot : TargetMarkers)
        SetTracked(slot, nullptr);
    for (EntityHandle& slot : PowderRing)
        SetTracked(slot, nullptr);
    for (EntityHandle& slot : TargetStandIns)
        SetTracked(slot, nullptr);
}

void Entity_Player::ClearReferences()
{
    // The base class drops its references first; then the player's own handles go, and last the
    // sub-player, freed if no list holds it.
    Entity::ClearReferences();
    ClearTrackedReferences();
    if (SubPlayer != nullptr && !SubPlayer->IsInList())
    {
        SubPlayer->ClearReferences();
        delete SubPlayer;
    }
    SubPlayer = nullptr;
}

ColorMod Entity_Player::ComputeColor() const
{
    if (PlayerType == PlayerTypeSoulHalf)
        return BaseColor * PlayerColor * TwinColor();
    return BaseColor * PlayerColor;
}

void Entity_Player::ResetColor()
{
    const ColorMod color = ComputeColor();
    if (color.Tint[0] != m_sprite.Color.Tint[0])
        m_sprite.Color = color;
}

void Entity_Player::SetSpriteScale(const Vector2& scale)
{
    m_spriteScale = scale;
    // The smaller axis decides, so both must reach 3: a scale of (3.5, 2) unlocks nothing.
    if (std::min(scale.X, scale.Y) >= kBigSpriteScale)
        Run::UnlockAchievement(AchievementBigSprite);
}

void Entity_Player::MultiplySpriteScale(float factor)
{
    // Goes through SetSpriteScale so that growth by factors is also checked for the achievement.
    SetSpriteScale(m_spriteScale * factor);
}

void Entity_Player::SetMinDamageCooldown(int32_t frames)
{
    // Can lengthen the cooldown but never shorten it: with 10 frames left, asking for 30 gives 30,
    // while 60 left stays 60.
    m_damageCooldown = std::max(m_damageCooldown, frames);
}

Vector2 Entity_Player::GetFlyingOffset() const
{
    // Negative Y is up on the screen. Render adds this to the drawn place, and Position stays on
    // the ground.
    return Stats.CanFly ? Vector2(0.0f, kFlyingLift) : Vector2();
}

bool Entity_Player::ShowsRoomUpsideDown() const
{
    return m_effects.HasCollectibleEffect(CollectibleUpsideDown);
}

int32_t Entity_Player::StatusDurationFactor() const
{
    if (!Inventory.HasTrinket(TrinketLongerStatus))
        return 1;
    // The boosting active item matters only together with the trinket and only in the first slot;
    // alone it leaves the factor at 1.
    return GetActiveItem() == CollectibleTrinketBoost ? 4 : 2;
}

bool Entity_Player::BreaksRocks() const
{
    // One source is enough: a temporary effect, the item state, an owned collectible or the one
    // lent through ZodiacEffect.
    return m_effects.HasCollectibleEffect(CollectibleRockBreakEffect) ||
           Actives.ItemState == CollectibleRockBreakState || Inventory.HasCollectible(CollectibleRockBreaker) ||
           m_effects.HasCollectibleEffect(CollectibleRockBreaker) || ZodiacEffect == CollectibleRockBreaker ||
           Inventory.HasCollectible(CollectibleRockBreakerAlt);
}

bool Entity_Player::OpensSpecialDoors() const
{
    return Actives.ItemState == CollectibleRockBreakState;
}

bool Entity_Player::TearsMeetEnemyProjectiles() const
{
    // The first two active slots count as they are; the third counts only while the collectible
    // that grants it is held.
    return GetActiveItem(0) == CollectibleTearsHitShots || GetActiveItem(1) == CollectibleTearsHitShots ||
           (GetActiveItem(2) == CollectibleTearsHitShots && Inventory.HasCollectible(CollectibleThirdActiveSlot)) ||
           m_effects.HasCollectibleEffect(CollectibleTearsHitShots);
}

void Entity_Player::UpdateMovement()
{
    // Read before the move, so the clamp and the bob below use the grid and frame count from the
    // start of the step.
    const StepFacts facts = CurrentStepFacts();
    // When the half step reports false, the grid collision, the clamp and the bob are all skipped.
    if (!MoveHalfStep())
        return;
    PlayerCollideWithGrid(true);
    if (Variant != PlayerCoopBaby)
        return;
    // Keeps the baby's whole body inside the room, with its Size as the margin on all four sides.
    // Without a grid it is not clamped.
    if (const RoomGrid* grid = facts.Grid)
        Position = grid->ClampPosition(Position, Size, Size, Size, Size);
    // Half a frame is added because this runs on the half step. Only the drawn offset moves: at
    // frame 7 the sine of 1.5 puts it almost 2 units down.
    PositionOffset.Y =
        kBabyBobHeight * std::sin((static_cast<float>(facts.FrameCount) + 0.5f) * kBabyBobSpeed);
}

uint32_t Entity_Player::GetCollisionGroups() const
{
    return CollisionGroup::Players;
}

float Entity_Player::GetPushShare() const
{
    return kPlayerPushShare;
}

void Entity_Player::UpdateGridCollision()
{
    PlayerCollideWithGrid(false);
}

bool Entity_Player::HasInvincibility() const
{
    constexpr int32_t kShieldEffects[] = {58, 93, 77, 298, 44};
    constexpr int32_t kHeldActiveState = 130;
    constexpr float kHeavyMass = 1000.0f;
    constexpr int32_t kChargeShieldEffect = 326;
    constexpr int32_t kCooldownShieldEffect = 299;
    constexpr int32_t kUntouchableBabySkin = 24;
    // These effects protect for as long as they are present, without a further condition.
    for (int32_t effect : kShieldEffects)
        if (m_effects.HasCollectibleEffect(effect))
            return true;
    // Here the item or effect alone is not enough: the held state needs a running timer, the heavy
    // item a Mass of exactly 1000, effect 326 a charge below 1, effect 299 a cooldown that is not
    // zero, and the skin a co-op baby to wear it.
    return (Actives.ItemState == kHeldActiveState && Actives.ActiveItemTimer != 0) ||
           (Inventory.HasCollectible(CollectibleHeavyStill) && Mass == kHeavyMass) ||
           (m_effects.HasCollectibleEffect(kChargeShieldEffect) && Actives.ActiveCharge < 1) ||
           (m_effects.HasCollectibleEffect(kCooldownShieldEffect) &&
            m_effects.GetCollectibleEffectCooldown(kCooldownShieldEffect) != 0) ||
           (Variant == PlayerCoopBaby && CoOp.BabySkin == kUntouchableBabySkin);
}

void Entity_Player::Render(const Vector2& offset)
{
    if (!m_exists || !Visible)
        return;
    const Vector2 position = WorldToScreenPoint(Position + PositionOffset + GetFlyingOffset(), true) + offset;
    // On the hidden frames of the blink nothing below runs: m_lastRenderPosition keeps its old
    // value, scripts get no PostPlayerRender and the charge bar is not updated.
    if (Look.HiddenByDamageBlink())
        return;
    Entity* aim = Weapons.AimEntity.Get();
    // A negative depth puts the aim sprite behind the figure, so it is drawn first; zero or more
    // is drawn after the figure, in front of it.
    if (aim != nullptr && !aim->Visible && aim->DepthOffset < 0.0f)
        aim->GetSprite().Render(position + aim->PositionOffset);
    m_lastRenderPosition = position;
    Look.RenderFigure(position);
    if (aim != nullptr && aim->DepthOffset >= 0.0f)
        aim->GetSprite().Render(position + aim->PositionOffset);
    LuaCallbacks::PostPlayerRender(this, offset);
    const PlayerManager* players = Run::Players();
    // Without a player manager the label gets index -1.
    Look.RenderOffscreenLabel(position, players != nullptr ? players->GetPlayerIndex(this) : -1);
    Weapons.UpdateChargeBar(position);
    if (KeptTrail.GetCount() > 0 && Run::HasHallucination())
        KeptTrail.Render(offset);
}

void Entity_Player::LinkSubPlayer(bool linked)
{
    if (linked)
    {
        // Linking again keeps the twin that is already there, with its hearts and items.
        if (SubPlayer != nullptr)
            return;
        auto* twin = new Entity_Player();
        twin->CoOp.MarkSubPlayer();
        // Must come before the twin's Init, which builds its generators and inventory from these
        // tables.
        twin->SetItemConfig(m_itemConfig);
        SubPlayer = twin;
        // The bone half gets a soul half; a player of any other type gets a bone half.
        const int32_t twinType = PlayerType == PlayerTypeBoneHalf ? PlayerTypeSoulHalf : PlayerTypeBoneHalf;
        twin->Init(EntPlayer, Variant, twinType, InitSeed);
        return;
    }
    // Unlinking frees a twin that is in no list; one that is in a list is only let go.
    if (SubPlayer != nullptr && !SubPlayer->IsInList())
    {
        SubPlayer->ClearReferences();
        delete SubPlayer;
    }
    SubPlayer = nullptr;
}

uint32_t Entity_Player::BabyGeneratorSeed() const
{
    const PlayerManager* players = Run::Players();
    // Reads the baby generator's seed without drawing from it. With no manager the default seed
    // stands in, so a random baby skin is then chosen from the same seed each time.
    return players != nullptr ? players->GetBabyRNG().GetSeed() : RNG::kDefaultSeed;
}

float Entity_Player::TearHitDamage(int32_t tearDisplacement)
{
    return Weapons.GetTearHitParams(1, 1.0f, tearDisplacement).TearDamage;
}

void Entity_Player::FireTearFrom(const Vector2& at, int32_t fireFlags, const Vector2& velocity)
{
    Weapons.FireTearInternal(at, fireFlags, this, velocity);
}

void Entity_Player::SwapWeaponStateWith(PlayerView& other)
{
    PlayerWeapons& theirs = other.GetWeapons();
    // Only the eye side and the charge change hands; the rest of the weapon state stays with its
    // player.
    std::swap(Weapons.EyeSide, theirs.EyeSide);
    std::swap(Weapons.WeaponCharge, theirs.WeaponCharge);
}
