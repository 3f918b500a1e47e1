/*
 * Passes room-wide events on to single familiars and holds variant rules that those events call.
 * RunForRoom and PlaceAllInRoom walk the room's familiars and act on the ones that BelongsTo
 * assigns to the given player. ResetOnRoomLoad and PayOutByOwnRule are steps in handling a room
 * load and a room clear, and ChoosePoopSpot runs when the player is hurt. ChargeBarPercent turns
 * the timers of a variant into 0 to 100, which RenderChargeBar maps to animations.
 */
#include "familiars/Entity_Familiar.h"

#include <algorithm>
#include <iterator>

#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/FamiliarIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/RoomIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"
#include "roomgrid/GridEntityType.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kFormCount = 5;
constexpr float kCellSize = 40.0f;
// In effect the centre of cell (0, 0): ChoosePoopSpot rounds to the nearest whole cell counted
// from here.
const Vector2 kCellOrigin(40.0f, 120.0f);
constexpr int32_t kGridCells = 448;
constexpr uint32_t kHoarderRollBelow = 33;
constexpr float kChargeFrames = 30.0f;
constexpr float kDashChargeFrames = 150.0f;
constexpr int32_t kChargeBarShowAfter = 6;
const Vector2 kChargeBarOffset(12.0f, -35.0f);
constexpr int32_t kGamblerTrinketBelow = 10;
constexpr int32_t kGamblerPickupBelow = 35;
constexpr int32_t kGamblerPickups[] = {PickupHeart, PickupCoin, PickupKey, PickupBomb, PickupBattery, PickupCard,
                                       PickupPill};
constexpr int32_t kPoisonFrames = 40;
// Enemies the poisoning follower leaves alone.
constexpr int32_t kUnpoisonedTypes[] = {17, 33, 245, 292};

bool IsPoisonable(const Entity& entity)
{
    if (!entity.IsEnemy() || entity.IsDead() || !entity.Exists())
        return false;
    for (int32_t type : kUnpoisonedTypes)
        if (entity.Type == type)
            return false;
    return true;
}

} // namespace

bool Entity_Familiar::BelongsTo(const Entity* player) const
{
    const Entity* owner = GetPlayer();
    if (owner == player)
        return true;
    // A familiar whose player is gone, or is no listed player (a twin body), answers to the
    // first player, so it still hears each event once.
    for (int32_t i = 0; owner != nullptr && i < Run::NumPlayers(); ++i)
        if (Run::Player(i) == owner)
            return false;
    return player == Run::Player(0);
}

// Taking the hook as a member pointer lets one walk serve different events. The two -1 arguments
// leave variant and subtype open, and without an entity list the event reaches nobody.
void Entity_Familiar::RunForRoom(const Entity* player, void (Entity_Familiar::*hook)())
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->QueryType(EntFamiliar, -1, -1, false, false))
        if (Entity_Familiar* familiar = FromEntity(entity); familiar != nullptr && familiar->BelongsTo(player))
            (familiar->*hook)();
}

void Entity_Familiar::PlaceAllInRoom(const Entity* player)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->QueryType(EntFamiliar, -1, -1, false, false))
        if (Entity_Familiar* familiar = FromEntity(entity); familiar != nullptr && familiar->BelongsTo(player))
            familiar->PlaceBesidePlayer();
}

void Entity_Familiar::PlaceBesidePlayer()
{
    Position = GetPlacementPosition(false);
    // The turret and the anchored sniper hold their place by an anchor, which moves along.
    if (Variant == FamiliarTurret || Variant == FamiliarAnchoredSniper)
        TargetPosition = Position;
}

void Entity_Familiar::OnActiveItemUsed()
{
    if (Variant == FamiliarPoisoningFollower)
    {
        const Entity* player = GetPlayer();
        // Without a player the enemies are still poisoned, but with a damage of 0.
        const float damage = player != nullptr ? player->ShotStatsNow().Damage : 0.0f;
        if (EntityList* list = ActiveRoom().RoomEntities())
            for (Entity* entity : list->GetUpdateList())
                if (IsPoisonable(*entity))
                    entity->AddPoison(EntityRef::FromEntity(this), kPoisonFrames, damage);
        m_sprite.Play("Spawn", false);
    }
    else if (Variant == FamiliarCreepSpewer)
    {
        const int32_t old = State;
        // Redraws until the form differs, so each use of the item changes it. This needs
        // kFormCount above 1: with a single form the loop would never end once State is 0.
        do
            State = static_cast<int32_t>(m_dropRNG.Next() % kFormCount);
        while (State == old);
        ApplySpewerLook();
        if (Entity* poof = ActiveRoom().Spawn(EntEffect, EffectPoof, Position + Velocity, Vector2(), nullptr, 0, Random()))
            poof->Update();
        Run::PlaySound(SoundSpewerSwitch, 1.0f, 2, false, 1.0f);
    }
}

void Entity_Familiar::ResetOnRoomLoad()
{
    switch (Variant)
    {
    case FamiliarStillShooterA:
    case FamiliarStillShooterB:
        FireCooldown = 0;
        break;
    case FamiliarShotCounterA:
    case FamiliarShotCounterB:
        Coins = 0;
        break;
    case FamiliarRuleWallWalker:
        TargetPosition = Vector2();
        MoveDirection = 3;
        break;
    case FamiliarRuleSecretFinder:
        TargetPosition = Vector2();
        State = 0;
        break;
    case FamiliarHatchingEgg:
        State = 0;
        // This test has to come before Visible is set. An egg that was hidden starts its room
        // count again, while one still showing keeps it.
        if (!Visible)
            RoomClearCount = 0;
        Visible = true;
        m_sprite.Play("Idle", false);
        break;
    case FamiliarPoopLayer:
        State = 0;
        TargetPosition = Vector2();
        Visible = true;
        m_sprite.Play("FloatDown", false);
        break;
    default:
        break;
    }
}

void Entity_Familiar::ChoosePoopSpot()
{
    m_sprite.Play("Spawn", false);
    const StepFacts facts = CurrentStepFacts();
    // Adding 0.5 before the cast picks the nearest cell. Position (130, 200) gives 2.75 and 2.5,
    // so column 2 and row 2; in a grid 15 wide that is cell 2 + 2 * 15 = 32, and if it is open the
    // target becomes its centre, (120, 200).
    const int32_t column = static_cast<int32_t>((Position.X - kCellOrigin.X) / kCellSize + 0.5f);
    const int32_t row = static_cast<int32_t>((Position.Y - kCellOrigin.Y) / kCellSize + 0.5f);
    int32_t cell = -1;
    if (facts.Grid != nullptr && column >= 0 && row >= 0 && column < facts.Grid->GetWidth() &&
        row < facts.Grid->GetHeight())
        cell = column + row * facts.Grid->GetWidth();
    const GridEntityType kind = cell >= 0 ? ActiveRoom().GridTypeInCell(cell) : GridEntityType::Null;
    // A place outside the grid counts as open. The range tests come first so that GridEntityInCell
    // is asked only about indexes 0 to 447.
    const bool open = cell < 0 || cell >= kGridCells || ActiveRoom().GridEntityInCell(cell) == nullptr ||
                      kind == GridEntityType::Decoration || kind == GridEntityType::Web;
    if (open && facts.RoomType != RoomTypeWithoutClamp)
        TargetPosition = Vector2(static_cast<float>(column), static_cast<float>(row)) * kCellSize + kCellOrigin;
    else
        TargetPosition = ActiveRoom().FreePickupSpawnPosition(Position, 0.0f, true);
    // Prevents a second choice: OnPlayerDamaged calls this only at State 0, which ResetOnRoomLoad
    // restores.
    State = 1;
}

// True means that the variant has its own rule, even if nothing was paid, and keeps
// TriggerRoomClear away from the payout table. Where odds are drawn, the power item shortens the
// range instead of raising the limit, so 33 in 100 becomes 33 in 80, about 41 percent.
bool Entity_Familiar::PayOutByOwnRule(bool power)
{
    switch (Variant)
    {
    case FamiliarSpiderThrower:
    {
        // One or two spiders, or two or three with the power item.
        const int32_t spiders = static_cast<int32_t>(m_dropRNG.RandomInt(2)) + 1 + (power ? 1 : 0);
        for (int32_t i = 0; i < spiders; ++i)
            ThrowSpiderForFirstPlayer(ActiveRoom().FreePickupSpawnPosition(Position, 0.0f, false));
        return true;
    }
    case FamiliarCoinHoarder:
        // State is tested first, so a hoarder in another state does not advance m_dropRNG.
        if (State == 1 && m_dropRNG.RandomInt(power ? 80 : 100) < kHoarderRollBelow)
            ++Timer;
        return true;
    case FamiliarRuleStatusWanderer:
        if (m_dropRNG.RandomInt(power ? 8 : 10) != 0)
            return true;
        // Without the power item one room in ten gets this far. A third of those give a battery
        // and the rest a spider, so 1 in 30 and 2 in 30 of the rooms.
        if (m_dropRNG.RandomInt(3) == 0)
            ActiveRoom().Spawn(EntPickup, PickupBattery, Position, Vector2(), nullptr, 0, Random());
        else
            ThrowSpiderForFirstPlayer(Position);
        return true;
    case FamiliarPickupGambler:
    {
        // Rolls 0 to 9 give a trinket, 10 to 34 a pickup and the rest nothing: 10 and 25 percent,
        // or 12.5 and 31.25 with the power item. The draw is done here, hence the chance of 1
        // handed to PayOut, which may still refuse a heart.
        const auto roll = static_cast<int32_t>(m_dropRNG.RandomInt(power ? 80 : 100));
        if (roll < kGamblerTrinketBelow)
            PayOut(PickupTrinket, 0, 1.0f);
        else if (roll < kGamblerPickupBelow)
            PayOut(kGamblerPickups[m_dropRNG.RandomInt(std::size(kGamblerPickups))], 0, 1.0f);
        return true;
    }
    default:
        return false;
    }
}

void Entity_Familiar::ThrowSpiderForFirstPlayer(const Vector2& from)
{
    Entity* first = Run::Player(0);
    if (first == nullptr)
        return;
    first->CountBlueSpider();
    ThrowBlueSpider(first, from, Vector2());
}

int32_t Entity_Familiar::ChargeBarPercent() const
{
    const Entity* player = GetPlayer();
    const int32_t fireDelay = player != nullptr ? player->ShotStatsNow().MaxFireDelay : 0;
    float share = 0.0f;
    switch (Variant)
    {
    case FamiliarWeaponCopier:
        // For these weapons the bar grows as the cooldown falls and is full at -1: with a fire
        // delay of 9, cooldown 4 gives 1 - 5 / 10, or 50 percent. The knife grows with SecondTimer
        // instead and is full at four fire delays: 20 with a delay of 10 is 50 percent.
        if (player != nullptr && (player->UsesWeaponType(WeaponTypeBloodBeam) ||
                                  player->UsesWeaponType(WeaponTypeChargedBurst) ||
                                  player->UsesWeaponType(WeaponTypeCircleLaser)))
            share = FireCooldown == fireDelay + 1
                        ? 0.0f
                        : 1.0f - static_cast<float>(FireCooldown + 1) / static_cast<float>(fireDelay + 1);
        else if (player != nullptr && player->UsesWeaponType(WeaponTypeKnife) && SecondTimer >= 2 && fireDelay > 0)
            share = static_cast<float>(SecondTimer) / static_cast<float>(fireDelay * 4);
        break;
    case FamiliarRuleChargedShooterA:
    case FamiliarRuleChargedShooterB:
        // Full at -1 as well: cooldown 14 gives 1 - 15 / 30, or 50 percent.
        share = FireCooldown == kChargeFrames ? 0.0f : 1.0f - static_cast<float>(FireCooldown + 1) / kChargeFrames;
        break;
    case FamiliarRuleDasher:
        // This one fills as FireCooldown rises: 75 of 150 is half.
        share = static_cast<float>(FireCooldown) / kDashChargeFrames;
        break;
    case FamiliarCreepSpewer:
        // Here 0 is full, 15 is half, and a negative cooldown shows an empty bar, unlike the
        // charged shooters above, where -1 is full.
        share = FireCooldown < 0 ? 0.0f : 1.0f - static_cast<float>(FireCooldown) / kChargeFrames;
        break;
    default:
        break;
    }
    // The cast drops the fraction, so 99.9 reads as 99 and the bar does not show as charged too
    // early.
    return static_cast<int32_t>(std::clamp(share * 100.0f, 0.0f, 100.0f));
}

void Entity_Familiar::RenderChargeBar(const Vector2& position)
{
    if (!Feedback().ShowsChargeBars() || !ChargeBarSprite.Loaded)
        return;
    const int32_t percent = ChargeBarPercent();
    if (percent == 0)
        ChargeBarSprite.Play("Disappear", false);
    else if (percent < 100)
    {
        // Charging is used as a scale with one frame per percent. Stopping the sprite keeps it on
        // that frame, so it shows the charge and not the passing of time.
        ChargeBarSprite.SetFrame("Charging", static_cast<float>(percent));
        ChargeBarSprite.Stop();
    }
    else if (!ChargeBarSprite.IsPlaying("Charged") && !ChargeBarSprite.IsPlaying("StartCharged"))
        ChargeBarSprite.Play(ChargeBarSprite.IsFinished("StartCharged") ? "Charged" : "StartCharged", false);
    const bool playing = ChargeBarSprite.IsPlaying("");
    // The percent test draws a bar that is held on a stopped frame, and it waits until the
    // familiar is more than 6 frames old.
    if (playing || (percent > 0 && GetFrameCount() > kChargeBarShowAfter))
        ChargeBarSprite.Render(position + kChargeBarOffset);
}
