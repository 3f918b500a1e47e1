// The per-frame item rules of ItemFrameRules.h: the room-wide marks, bombs, spiders and charms.
#include "player/ItemFrameRules.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "Math/Random.h"
#include "audio/Music.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/ItemFrameIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"
#include "roomgrid/GridEntityType.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kLastInnerCell = 447;
constexpr int32_t kMarkIntervalFrames = 10;
constexpr int32_t kMarkRoomFrames = 30;
constexpr uint32_t kMarkChance = 5;
constexpr uint32_t kMarkLimit = 2;
// The greatest distance from the player at which DropLandingMarks puts a mark.
constexpr float kMarkSpread = 40.0f;
constexpr float kMarkDamage = 100.0f;
constexpr int32_t kRainBombInterval = 5;
constexpr int32_t kSkyStrikeInterval = 5;
constexpr float kSkyStrikeMargin = 20.0f;
constexpr int32_t kSkyStrikePathValue = 900;
constexpr float kFastPitch = 3.0f;
constexpr int32_t kStarMusicInterval = 24;
constexpr int32_t kRainbowBlinkFrames = 30;
constexpr int32_t kChargeShieldInterval = 30;
constexpr int32_t kDarkBodyInterval = 300;
constexpr uint32_t kDarkBodyChance = 5;
constexpr int32_t kDarkBodyFadeFrames = 30;
constexpr float kChargeShieldFullRatio = 0.99f;
constexpr int32_t kGreyWaitInterval = 10;
constexpr int32_t kFormBookIntervalFrames = 1800;
constexpr uint32_t kFormBookChance = 15;
constexpr int32_t kLoosePoopInterval = 900;
constexpr int32_t kLooseFartInterval = 1800;
constexpr uint32_t kPoopChancePercent = 33;
constexpr float kFartRadius = 120.0f;
constexpr int32_t kTrinketMarkIntervalFrames = 1800;
constexpr float kTrinketMarkInset = 20.0f;
constexpr int32_t kNestShortInterval = 900;
constexpr int32_t kNestLongInterval = 1800;
constexpr float kNestVolume = 0.7f;
// ArmChargedShot takes one, two or three of these steps as the length of a charge.
constexpr int32_t kChargedShotStepFrames = 30;
constexpr int32_t kCharmFearInterval = 5;
constexpr uint32_t kCharmFearChance = 700;
constexpr int32_t kCharmFearFrames = 220;
constexpr float kFreezeRadius = 40.0f;
constexpr uint32_t kFreezePartitions = 8;
constexpr int32_t kFreezeFrames = -4;
constexpr int32_t kFreezeBossFrames = -50;
constexpr int32_t kShootingMarkPeriod = 450;
constexpr float kRingLaserDepth = 3000.0f;
constexpr int32_t kChainCapacity = 64;
constexpr float kChainMinDistance = 20.0f;
constexpr float kChainDamage = 6.0f;
constexpr float kSpotLightRadius = 200.0f;
constexpr uint32_t kSpotLightPartitions = 0xa;
constexpr int32_t kSpotLightSlowFrames = 2;
constexpr float kSpotLightSlowing = 0.9f;

bool HasEffect(const Entity_Player& player, int32_t id)
{
    return player.GetEffects().HasCollectibleEffect(id);
}

Entity* SpawnEffect(int32_t variant, const Vector2& at, Entity* spawner)
{
    return ActiveRoom().Spawn(EntEffect, variant, at, Vector2(), spawner, 0, Random());
}

// A mark that falls on the point from above; it strikes where it was put.
void SpawnLandingMark(const Vector2& at, uint32_t seed)
{
    Entity* mark = ActiveRoom().Spawn(EntEffect, EffectRuleTargetMark, at, Vector2(), nullptr, 0, seed);
    if (mark == nullptr)
        return;
    mark->TargetPosition = mark->Position;
    mark->Update();
}

void ShootRedCandleBack(Entity_Player& player)
{
    if (!player.Inventory.HasCollectible(CollectibleFrameRedCandle))
        return;
    const Vector2& moving = player.MovementVector;
    // A player without movement fires upwards, as there is no direction to reverse.
    const bool still = moving.X == 0.0f && moving.Y == 0.0f;
    player.Weapons.ShootRedCandle(still ? Vector2(0.0f, -1.0f) : Vector2(-moving.X, -moving.Y));
}

// Calls act for each vulnerable enemy on the room's update list, and does nothing if the room has
// no list.
template <typename Act>
void ForEachVulnerableEnemy(Act act)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    for (Entity* entity : list->GetUpdateList())
        if (entity != nullptr && entity->IsVulnerableEnemy())
            act(*entity);
}

// One of the six rainbow colours, each a successive chance.
ColorMod RainbowColor()
{
    constexpr float kBright = 50.0f / 255.0f;
    constexpr float kPale = 70.0f / 255.0f;
    // The shrinking divisors make the colours equally likely: the first has 1/6, the second 5/6
    // times 1/5, which is 1/6 again, and so on. Changing the order of the divisors or leaving one
    // out would upset this. A call uses between one and five draws.
    if (Random() % 6 == 0)
        return ColorMod(1.0f, 0.0f, 0.0f, 1.0f, kBright, kBright, kBright);
    if (Random() % 5 == 0)
        return ColorMod(0.0f, 1.0f, 0.0f, 1.0f, kBright, kBright, kBright);
    if (Random() % 4 == 0)
        return ColorMod(0.0f, 0.0f, 1.0f, 1.0f, kBright, kBright, kBright);
    if (Random() % 3 == 0)
        return ColorMod(1.0f, 1.0f, 0.0f, 1.0f, kPale, kPale, kPale);
    if (Random() % 2 == 0)
        return ColorMod(0.0f, 1.0f, 1.0f, 1.0f, kPale, kPale, kPale);
    return ColorMod(1.0f, 0.0f, 1.0f, 1.0f, kPale, kPale, kPale);
}

// The first music effect that holds leads the rainbow; the star item plays its own tune.
const TemporaryEffect* RainbowLead(const TemporaryEffects& effects, bool& star)
{
    star = false;
    if (const TemporaryEffect* slow = effects.GetCollectibleEffect(CollectibleRuleSlowMusic))
        return slow;
    // A ramp whose cooldown has reached 0 does not lead, so the search goes on to the effects
    // after it.
    const TemporaryEffect* ramp = effects.GetCollectibleEffect(CollectibleFrameSpeedRamp);
    if (ramp != nullptr && ramp->Cooldown != 0)
        return ramp;
    if (const TemporaryEffect* rampage = effects.GetCollectibleEffect(CollectibleFrameRampage))
        return rampage;
    const TemporaryEffect* starItem = effects.GetCollectibleEffect(CollectibleFrameStarItem);
    // star is set only if no earlier effect leads, so a star item held together with one of them
    // does not play its tune.
    star = starItem != nullptr;
    return starItem;
}

void PlayRainbowMusic(const Entity_Player& player, bool star)
{
    Music* music = Run::RunningMusic();
    if (!star)
    {
        if (music != nullptr)
            music->PitchSlide(kFastPitch);
        return;
    }
    // The tune changes on every 24th frame at most, and then only half of the time.
    if (!player.IsFrame(kStarMusicInterval, 0) || (Random() & 1u) == 0)
        return;
    // The pitch lies between 0.5 and 2, and one change in three mutes the music. Both values are
    // drawn before the check for music, so the generator moves on equally whether or not music is
    // running.
    const float pitch = 0.5f + 1.5f * RandomFloat();
    const float volume = Random() % 3 == 0 ? 0.0f : 1.0f;
    if (music == nullptr)
        return;
    music->PitchSlide(pitch);
    music->VolumeSlide(volume);
}

// The ring's damage is a beam shot's, from a random eye.
float RingLaserDamage(Entity_Player& player)
{
    const int32_t eye = (Random() & 1u) != 0 ? 1 : -1;
    return player.Weapons.GetTearHitParams(WeaponTypeTechLaser, 1.0f, eye).TearDamage;
}

// Frames between two links of the familiars' laser chain: the longer the chain, the faster.
int32_t ChainPeriod(int32_t links)
{
    if (links == 1)
        return 60;
    if (links == 2)
        return 10;
    return links <= 8 ? 4 : 2;
}

} // namespace

namespace ItemFrameRules {

bool CellTakesPoop(int32_t index)
{
    // An index outside 0 to 447 is answered without asking the room. Inside that range only an
    // empty cell, a decoration or a web gives way.
    if (index < 0 || index > kLastInnerCell)
        return true;
    const GridEntityType type = ActiveRoom().GridTypeInCell(index);
    return type == GridEntityType::Null || type == GridEntityType::Decoration || type == GridEntityType::Web;
}

void DropLandingMarks(Entity_Player& player)
{
    if (!player.Inventory.HasCollectible(CollectibleFrameAnkhTrail) || HasEffect(player, CollectibleFrameAnkhTrail))
        return;
    RoomServices& room = ActiveRoom();
    // The draw stands behind the frame tests, so the generator is touched only on every tenth
    // frame once the room is older than 30 frames. One in 5 of those passes, which makes about one
    // mark in 50 frames.
    if (!player.IsFrame(kMarkIntervalFrames, 0) || room.RoomFrameCount() <= kMarkRoomFrames ||
        Random() % kMarkChance != 0 || room.RoomBossID() == BossRuleNoMarks)
        return;
    EntityList* list = room.RoomEntities();
    // The query counts marks of this variant whoever put them there, so those from DropTrinketMark
    // use up the same limit of 2.
    if (list == nullptr || list->QueryType(EntEffect, EffectRuleTargetMark, -1, false, false).Count >= kMarkLimit)
        return;
    // Drawn into named values because C++ does not fix the order in which the arguments of a call
    // are evaluated; inside the Spawn call the sequence of draws could differ between builds.
    const float r = RandomFloat();
    const uint32_t seed = Random();
    const Vector2 direction = RandomVector();
    Entity* mark = room.Spawn(EntEffect, EffectRuleTargetMark, player.Position + direction * (kMarkSpread * r),
                              Vector2(), nullptr, 0, seed);
    if (mark == nullptr)
        return;
    mark->TargetPosition = mark->Position;
    // Only these marks get a damage set here; SpawnLandingMark leaves it as spawned.
    mark->CollisionDamage = kMarkDamage;
    mark->Update();
}

void DropRainBombs(Entity_Player& player)
{
    const TemporaryEffect* rain = player.GetEffects().GetCollectibleEffect(CollectibleRuleBombRain);
    // One bomb falls whenever the effect's remaining time is a multiple of 5.
    if (rain == nullptr || rain->Cooldown % kRainBombInterval != 0)
        return;
    const Vector2 at = ActiveRoom().RoomRandomSpawnPosition();
    Entity* spawned = ActiveRoom().Spawn(EntBomb, BombRuleRainVariant, at, Vector2(), &player, 0, Random());
    // The rain's bombs carry the flags of the player's own bombs, so items that change those
    // change the rain too.
    if (auto* bomb = Entity_Bomb::From(spawned))
        bomb->SetFlags(player.Weapons.GetBombFlags());
}

void StrikeFromTheSky(Entity_Player& player, const StepFacts& facts)
{
    const TemporaryEffect* strike = player.GetEffects().GetCollectibleEffect(CollectibleRuleSkyStrike);
    if (strike == nullptr || strike->Cooldown % kSkyStrikeInterval != 0 || facts.Grid == nullptr)
        return;
    const RoomGrid& grid = *facts.Grid;
    RoomServices& room = ActiveRoom();
    // The random place is always worked out first and stays the target if the coin below falls the
    // other way or no enemy can be hit.
    Vector2 target = room.FreePickupSpawnPosition(grid.GetRandomPosition(kSkyStrikeMargin), 0.0f, false);
    if ((Random() & 1u) == 0)
    {
        Entity* standing[64];
        uint32_t count = 0;
        ForEachVulnerableEnemy([&](Entity& enemy) {
            // Only enemies on open cells are gathered, and at most 64 of them, the size of the
            // array; further ones cannot be picked.
            if (count < std::size(standing) && grid.GetGridCollisionAtPos(enemy.Position) == GridCollisionClass::None)
                standing[count++] = &enemy;
        });
        // The check also protects the remainder, which must not be taken by 0.
        if (count > 0)
            target = room.FreePickupSpawnPosition(standing[Random() % count]->Position, 0.0f, false);
    }
    const int32_t index = grid.GetGridIndex(target);
    // The path value is written only for a cell inside the grid that is open; the bolt itself is
    // spawned in either case.
    if (index >= 0 && index <= kLastInnerCell && grid.GetGridCollision(index) == GridCollisionClass::None)
        room.SetGridPathAt(index, kSkyStrikePathValue);
    if (Entity* bolt = SpawnEffect(EffectRuleSkyStrike, target, &player))
        bolt->SetParent(&player);
}

void PlayRainbow(Entity_Player& player)
{
    bool star = false;
    const TemporaryEffect* lead = RainbowLead(player.GetEffects(), star);
    if (lead == nullptr)
        return;
    PlayRainbowMusic(player, star);
    const int32_t cooldown = lead->Cooldown;
    // While more than 30 remain, a new colour is drawn on every fourth count. From 30 down the
    // player blinks to announce the end: 30 is even and gives alpha 0, 29 gives the player's
    // normal colour, and so on.
    if (cooldown > kRainbowBlinkFrames)
    {
        if (cooldown % 4 == 0)
            player.SetColor(RainbowColor(), 4, 0, false, true);
        return;
    }
    const ColorMod blink = cooldown % 2 == 0 ? ColorMod(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f) : player.ComputeColor();
    player.SetColor(blink, 2, 1, false, true);
}

// Has two separate parts. While the effect lasts, it only darkens the body and returns, so the
// effect cannot be started again on top of itself. Without the effect, the trinket has a one in 5
// chance every 300 frames to start it and confuse the active enemies then in the room.
void ConfuseWithDarkBody(Entity_Player& player)
{
    TemporaryEffects& effects = player.GetEffects();
    if (const TemporaryEffect* dark = effects.GetTrinketEffect(TrinketRuleDarkBody))
    {
        // The body's own colour, past the entity's: dark as the ground the player stands on.
        const ColorMod ground = ColorMod::Lerp(player.FootprintColorB, player.FootprintColorA, 0.5f);
        ColorMod body = ColorMod::Lerp(player.GetColor(), ground, 0.1f);
        // This replaces the tint from the blend above, so the ground's colour lives on only in the
        // offset.
        body.SetTint(0.02f, 0.02f, 0.02f, 1.0f);
        // The weight of the dark colour follows a sine over the last counts: about 0.24 at 29,
        // nearly 1 at 16, about 0.48 at 5 and 0 at the end. The body therefore lightens suddenly,
        // darkens once more and then fades back to normal.
        if (dark->Cooldown < kDarkBodyFadeFrames)
            body = ColorMod::Lerp(ColorMod(), body, std::sin(static_cast<float>(dark->Cooldown) * 0.1f));
        player.GetSprite().Color = body;
        return;
    }
    if (!player.Inventory.HasTrinket(TrinketRuleDarkBody) || !player.IsFrame(kDarkBodyInterval, 0) ||
        Random() % kDarkBodyChance != 0)
        return;
    // k runs from 0 to 4, so the effect lasts 90 to 210 frames, or 180 to 420 with the doubling
    // item. It is the first player's active item that counts, not that of the player holding the
    // trinket.
    const int32_t k = static_cast<int32_t>(Random() % 5);
    const Entity* first = Run::NumPlayers() > 0 ? Run::Player(0) : nullptr;
    const int32_t unit = first != nullptr && first->HeldActiveItem() == CollectibleRuleDoubledSpiders ? 60 : 30;
    const int32_t frames = (k + 3) * unit;
    const ItemConfig* items = player.Items();
    // The effect is put together by hand so that it gets the length drawn above, the same length
    // that is used for the confusion below.
    TemporaryEffect dark;
    dark.Item = items != nullptr ? items->GetTrinket(TrinketRuleDarkBody) : nullptr;
    dark.Kind = ItemConfig::ITEM_TRINKET;
    dark.ID = TrinketRuleDarkBody;
    dark.Cooldown = frames;
    effects.AddEffect(dark, true);
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    // This runs once, when the effect starts, so enemies that arrive later are not confused by it.
    for (Entity* entity : list->GetUpdateList())
        if (entity != nullptr && entity->IsActiveEnemy(false))
            entity->AddConfusion(EntityRef::FromEntity(&player), -frames, true);
}

// Runs the shield's upkeep, its recharging and its glow, in that order. The upkeep acts on the
// last count of the effect: it takes the effect off, charges for it and puts it back, so the
// shield goes on without a gap.
void FeedChargeShield(Entity_Player& player)
{
    TemporaryEffects& effects = player.GetEffects();
    const TemporaryEffect* shield = effects.GetCollectibleEffect(CollectibleRuleChargeShield);
    if (shield != nullptr && shield->Cooldown == 1)
    {
        // The shield pointer leads into the effects and must not be read after this removal.
        effects.RemoveCollectibleEffect(CollectibleRuleChargeShield);
        // With no charge left to pay, the player takes 1 damage instead, and the shield is renewed
        // all the same.
        if (player.Actives.ActiveCharge == 0)
            player.TakeDamage(1.0f, 0, EntityRef(), 0);
        else
            player.Actives.SetActiveCharge(player, player.Actives.ActiveCharge - 1);
        effects.AddCollectibleEffect(CollectibleRuleChargeShield, true);
    }
    PlayerActiveItems& actives = player.Actives;
    const bool inMain = player.GetActiveItem(0) == CollectibleRuleChargeShield;
    if (!inMain && actives.SecondaryActiveItem.Item != CollectibleRuleChargeShield)
        return;
    const int32_t max = PlayerActiveItems::MaxChargesOf(player, CollectibleRuleChargeShield);
    // Read after the upkeep, so a charge just paid is already missing here. The glow below uses
    // this same value and shows a charge gained in this call one frame later.
    const int32_t charge = inMain ? actives.ActiveCharge : actives.SecondaryActiveItem.Charge;
    if (!effects.HasCollectibleEffect(CollectibleRuleChargeShield) && charge < max &&
        player.IsFrame(kChargeShieldInterval, 0))
    {
        if (inMain)
        {
            // The second slot is locked while the main one is charged. Its former lock is put back
            // afterwards, so a lock set elsewhere survives.
            const bool lock = actives.SecondaryActiveItem.Lock;
            actives.SecondaryActiveItem.Lock = true;
            player.Actives.SetActiveCharge(player, charge + 1);
            actives.SecondaryActiveItem.Lock = lock;
        }
        else
        {
            ++actives.SecondaryActiveItem.Charge;
        }
    }
    // The first test keeps the divisions below from dividing by 0; a full item has no glow.
    if (max <= 0 || static_cast<float>(charge) / static_cast<float>(max) >= kChargeShieldFullRatio)
        return;
    ColorMod glow;
    if (charge == 0)
    {
        // The sine repeats every 4 frames: a is 0.5, 1, 0.5 and 0 in turn, which makes an empty
        // item flicker quickly.
        const float a =
            0.5f + 0.5f * std::sin(static_cast<float>(player.GetFrameCount()) * std::numbers::pi_v<float> / 2.0f);
        glow = ColorMod(0.5f + 0.5f * a, 0.6f + 0.4f * a, 1.0f, 1.0f, 0.25f * a, 0.35f * a, 0.5f * a);
    }
    else
    {
        // The tint grows with the charge: 3 of 6 gives q 0.5, so red is 0.75 and green 0.8.
        const float q = static_cast<float>(charge) / static_cast<float>(max);
        glow = ColorMod(0.5f + 0.5f * q, 0.6f + 0.4f * q, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    }
    player.SetColor(player.ComputeColor() * glow, 1, 255, false, true);
}

void FlashGreyWait(Entity_Player& player, const StepFacts& facts)
{
    if (player.Actives.ItemState != CollectibleRuleGreyWait || player.Actives.ActiveItemTimer == 0 ||
        facts.FrameCount % kGreyWaitInterval != 0)
        return;
    player.SetColor(ColorMod(0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f), 5, 255, false, true);
}

void ReadFormBook(Entity_Player& player)
{
    // The draw comes before the question whether the room is clear, so the generator also moves on
    // in a cleared room.
    if (!player.HasPlayerForm(PlayerFormRuleBook) || !player.IsFrame(kFormBookIntervalFrames, 0) || Random() % kFormBookChance != 0 || ActiveRoom().IsRoomClear())
        return;
    player.Actives.UseActiveItem(player, CollectibleRuleFormBook, false, true, false, true);
}

void LayLoosePoop(Entity_Player& player, const StepFacts& facts)
{
    if (!player.Inventory.HasTrinket(TrinketRuleLoosePoop) || player.Variant != PlayerMain)
        return;
    const int32_t index = facts.Grid != nullptr ? facts.Grid->GetGridIndex(player.Position) : -1;
    // A poop has an even chance every 900 frames. On every second of these the fart is due as
    // well: it gets its own even chance, but only if no poop was laid, because laying one returns.
    if (facts.FrameCount % kLoosePoopInterval == 0 && (Random() & 1u) == 0 && CellTakesPoop(index) &&
        facts.RoomType != RoomTypeFrameNoPoop)
    {
        uint32_t variant = 0;
        // The second trinket's generator is drawn from only if that trinket is held; 33 of the 100
        // values give variant 5.
        if (player.Inventory.HasTrinket(TrinketFrameCornPoop) &&
            player.GetTrinketRNG(TrinketFrameCornPoop).RandomInt(100) < kPoopChancePercent)
            variant = 5;
        const uint32_t seed = player.GetTrinketRNG(TrinketRuleLoosePoop).Next();
        ActiveRoom().SpawnGridEntityAt(index, GridEntityType::Poop, variant, seed, 0);
        return;
    }
    if (facts.FrameCount % kLooseFartInterval != 0 || (Random() & 1u) != 0)
        return;
    ActiveRoom().ButterBeanFart(player.Position, kFartRadius, &player, true);
    ShootRedCandleBack(player);
}

void DropTrinketMark(Entity_Player& player, const StepFacts& facts)
{
    if (!player.Inventory.HasTrinket(TrinketRuleTargetMark) || player.Variant != PlayerMain ||
        !player.IsFrame(kTrinketMarkIntervalFrames, 0) || facts.Grid == nullptr)
        return;
    const RoomGrid& grid = *facts.Grid;
    // The area is drawn in by 20 units on each side, so the random point keeps clear of the room's
    // edge.
    const Vector2 low = grid.GetTopLeftPos() + Vector2(kTrinketMarkInset, kTrinketMarkInset);
    const Vector2 high = grid.GetBottomRightPos() - Vector2(kTrinketMarkInset, kTrinketMarkInset);
    const float y = low.Y + RandomFloat() * (high.Y - low.Y);
    const float x = low.X + RandomFloat() * (high.X - low.X);
    // The point is turned into a cell and back, so the mark sits on the cell's own position and
    // not on the raw point.
    SpawnLandingMark(grid.GetGridPosition(grid.GetGridIndex(Vector2(x, y))), Random());
}

void ThrowNestSpiders(Entity_Player& player)
{
    RoomServices& room = ActiveRoom();
    if (!player.Inventory.HasTrinket(TrinketRuleSpiderNest) || room.IsRoomClear())
        return;
    // The room's seed shifts the schedule, so rooms differ but one room keeps its rhythm: a seed
    // of 2000 gives an offset of 200.
    const int32_t offset = static_cast<int32_t>(room.RoomSpawnSeed() % kNestLongInterval);
    // Frames that fit the long interval fit the short one too. The spiders are therefore certain
    // every 1800 frames, and halfway between they come half of the time.
    const bool due = (player.IsFrame(kNestShortInterval, offset) && (Random() & 1u) == 0) ||
                     player.IsFrame(kNestLongInterval, offset);
    if (!due)
        return;
    Run::PlaySound(SoundRuleSpiderNest, kNestVolume, 2, false, 1.0f);
    const int32_t spiders = player.GetActiveItem(0) == CollectibleRuleDoubledSpiders ? 2 : 1;
    for (int32_t i = 0; i < spiders; ++i)
        player.ThrowBlueSpider(player.Position, Vector2());
}

void ArmChargedShot(Entity_Player& player, const StepFacts& facts)
{
    // ChargeLocked is set below and tested here, so a charge is not armed again until the lock has
    // been lifted elsewhere.
    if (!player.Inventory.HasCollectible(CollectibleRuleChargedShot) || !player.Weapons.WeaponTypes[WeaponTypeTears] ||
        player.Weapons.ChargeTimer > 0 || player.Weapons.ChargeLocked || facts.FrameCount < player.Weapons.NextChargeFrame)
        return;
    player.Weapons.ChargeLocked = true;
    player.Weapons.ChargeBarValue = 0;
    // 30, 60 or 90 frames, each equally likely.
    player.Weapons.ChargeBarMax = static_cast<int32_t>(Random() % 3 + 1) * kChargedShotStepFrames;
}

void CharmOrFrighten(Entity_Player& player)
{
    if (!player.Inventory.HasCollectible(CollectibleRuleCharmOrFear) || !player.IsFrame(kCharmFearInterval, 0))
        return;
    ForEachVulnerableEnemy([&](Entity& enemy) {
        // Each enemy has its own draw, one in 700 on every fifth frame, so one call can strike
        // several enemies or none. A second draw then chooses evenly between charm and fear.
        if (Random() % kCharmFearChance != 0)
            return;
        if ((Random() & 1u) == 0)
            enemy.AddCharmed(kCharmFearFrames);
        else
            enemy.AddFear(EntityRef::FromEntity(&player), kCharmFearFrames);
    });
}

void FreezeTouched(Entity_Player& player)
{
    if (!player.Inventory.HasCollectible(CollectibleRuleFreezeTouch))
        return;
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    // This is renewed on every frame for enemies within 40 units, with a separate value for
    // bosses.
    for (Entity* entity : list->QueryRadius(player.Position, kFreezeRadius, kFreezePartitions))
        if (entity != nullptr && entity->IsVulnerableEnemy())
            entity->AddFreeze(EntityRef::FromEntity(&player), entity->IsBoss() ? kFreezeBossFrames : kFreezeFrames);
}

void KeepFormKnife(Entity_Player& player)
{
    // The handle holds the one knife of this player. A new one is spawned only when the handle
    // gives null, so a lost knife is replaced on the next call.
    if (!player.HasPlayerForm(PlayerFormRuleKnife) || player.FormKnife.Get() != nullptr)
        return;
    Entity* spawned = ActiveRoom().Spawn(EntKnife, 0, player.Position, Vector2(), &player, KnifeRuleFormSubType, Random());
    auto* knife = Entity_Knife::From(spawned);
    if (knife == nullptr)
        return;
    knife->SetParent(&player);
    knife->SetColor(player.Stats.TearColor, -1, 255, false, true);
    knife->PositionOffset = Vector2(0.0f, -10.0f);
    // Flags, damage and colour are copied when the knife is made; this function does not refresh
    // them later, unlike the damage in KeepRingLaser.
    knife->TearFlags = player.Stats.TearFlags;
    knife->CollisionDamage = player.Stats.Damage;
    knife->AddEntityFlags(EntityFlag::DontOverwrite);
    // The handle must be stored, or the next call would spawn another knife.
    player.FormKnife = EntityHandle(knife);
    knife->Update();
}

void SlowInSpotLight(Entity_Player& player)
{
    if (!player.Inventory.HasCollectible(CollectibleRuleSpotLight))
        return;
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return;
    constexpr float kGlow = 40.0f / 255.0f;
    const ColorMod slowed(1.0f, 1.0f, 1.3f, 1.0f, kGlow, kGlow, kGlow);
    for (Entity* entity : list->QueryRadius(player.Position, kSpotLightRadius, kSpotLightPartitions))
    {
        // The radius only narrows the search; whether something stands in the light is decided by
        // IsPosInSpotLight.
        if (entity == nullptr || !player.IsPosInSpotLight(entity->Position))
            continue;
        if (entity->IsVulnerableEnemy())
            entity->AddSlowing(EntityRef::FromEntity(&player), kSpotLightSlowFrames, kSpotLightSlowing, slowed);
        else if (entity->Type == EntProjectile)
            SlowShotOnce(*entity);
    }
}

void KeepRingLaser(Entity_Player& player)
{
    Entity* laser = player.ItemLaser.Get();
    // Losing the item is noticed here, so nothing else has to remove the laser when the item goes.
    if (!player.Inventory.HasCollectible(CollectibleRuleRingLaser))
    {
        if (laser != nullptr)
            laser->Remove();
        return;
    }
    if (laser != nullptr)
    {
        // Refreshed on each call, so the ring follows changes in the player's damage.
        laser->CollisionDamage = RingLaserDamage(player);
        return;
    }
    laser = ActiveRoom().Spawn(EntLaser, LaserRuleRing, player.Position, Vector2(), &player, LaserRuleRingSubType,
                               Random());
    if (laser == nullptr)
        return;
    laser->PositionOffset = Vector2(0.0f, -20.0f);
    laser->SetParent(&player);
    laser->DepthOffset = kRingLaserDepth;
    laser->CollisionDamage = RingLaserDamage(player);
    player.ItemLaser = EntityHandle(laser);
    laser->Update();
}

// Draws one link of the chain at a time, from the last familiar down to the first and from there
// to the player. OrbitIndex remembers the next link between calls. With 3 familiars a link is due
// every 4 frames: 2 to 1, 1 to 0, 0 to the player, then 2 again, so a full pass takes 12 frames.
void ChainFamiliarLasers(Entity_Player& player, const StepFacts& facts)
{
    EntityList* list = ActiveRoom().RoomEntities();
    if (!player.Inventory.HasTrinket(TrinketRuleLaserChain) || list == nullptr)
        return;
    Entity* chain[kChainCapacity];
    int32_t count = 0;
    for (Entity* familiar : list->QueryType(EntFamiliar, -1, -1, false, false))
        if (familiar != nullptr && familiar->Variant != FamiliarRuleUnchainedA &&
            familiar->Variant != FamiliarRuleUnchainedB && count < kChainCapacity)
            chain[count++] = familiar;
    // The empty chain is ruled out first, as the code below counts on at least one entry.
    if (count == 0 || facts.FrameCount % ChainPeriod(count) != 0)
        return;
    // Familiars may have gone since the last link, so an index past the end starts again at the
    // last one.
    if (player.OrbitIndex < 0 || player.OrbitIndex >= count)
        player.OrbitIndex = count - 1;
    Entity* from = chain[player.OrbitIndex];
    Entity* to = player.OrbitIndex == 0 ? static_cast<Entity*>(&player) : chain[player.OrbitIndex - 1];
    const float distance = from->Position.Distance(to->Position);
    // Links of 20 units or less get no laser, but the index still moves on, so the chain does not
    // stall there.
    if (distance > kChainMinDistance)
    {
        const Vector2 along = to->Position - from->Position;
        const float angle = std::atan2(along.Y, along.X) * 180.0f / std::numbers::pi_v<float>;
        if (Entity_Laser* laser =
                Entity_Laser::ShootAngle(LaserRuleChain, from->Position, angle, 3, Vector2(0.0f, -20.0f), from))
        {
            laser->SubType = LaserRuleChainSubType;
            // Cuts the laser off at the next link; otherwise its length would not be tied to the
            // distance.
            laser->SetMaxDistance(distance);
            laser->CollisionDamage = kChainDamage;
            laser->SetColor(ColorMod(1.0f, 1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 0.0f), -1, 255, false, true);
            laser->SoundMuted = true;
            laser->Update();
        }
    }
    if (--player.OrbitIndex < 0)
        player.OrbitIndex = count - 1;
}

void SpawnShootingMark(Entity_Player& player)
{
    if (!player.Inventory.HasCollectible(CollectibleRuleShootingMark) || !player.AreControlsEnabled() ||
        player.Weapons.ShootingCooldown > 0)
        return;
    const int32_t shots = player.Weapons.ShootCounterC;
    // A remainder of 0 or 1 lets the mark through, so counts such as 450, 451, 900 and 901 pass.
    // The test for 1 or less keeps the very start of shooting from passing as well.
    if (shots <= 1 || shots % kShootingMarkPeriod > 1)
        return;
    SpawnEffect(EffectRuleShootingMark, player.Position, &player);
}

void KeepLadder(Entity_Player& player)
{
    if (!player.Inventory.HasCollectible(CollectibleRuleLadder) || player.Variant != PlayerMain)
        return;
    // One ladder is kept per player and replaced if its handle gives null. It is spawned hidden at
    // the origin, because its real place is only settled by PlaceLadder, which is called each time
    // with the player's position and velocity.
    if (player.LadderEntity.Get() == nullptr)
    {
        Entity* ladder = ActiveRoom().Spawn(EntEffect, EffectRuleLadder, Vector2(), Vector2(), nullptr, 0, Random());
        if (ladder == nullptr)
            return;
        ladder->Visible = false;
        player.SetLadderEntity(ladder);
    }
    ActiveRoom().PlaceLadder(player.Position, player.Velocity, player.LadderEntity.Get());
}

} // namespace ItemFrameRules
