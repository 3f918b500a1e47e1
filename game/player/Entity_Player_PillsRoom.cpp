// The pills that act on the room, the floor and the run.
#include "player/Entity_Player.h"

#include <cmath>

#include "Math/Directions.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/Run.h"
#include "core/StepFacts.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PillIds.h"
#include "core/ids/RoomIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "entity/FeedbackServices.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorChangeServices.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "player/PillEffects.h"
#include "roomgrid/GridEntityType.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace PillEffects {
namespace {

// The value handed to SetActiveCharge by Charge, whatever active item the player holds.
constexpr int32_t kFullCharge = 1000000;
constexpr float kFreeSpotRadius = 40.0f;
constexpr int32_t kCharmFrames = 150;
constexpr int32_t kPixelationStepFrames = 15;
constexpr int32_t kPixelationBaseFrames = 75;
constexpr int32_t kTimerBaseFrames = 1800;
constexpr int32_t kTimerStepFrames = 900;
constexpr int32_t kWatchSlow = 1;
constexpr int32_t kWatchFast = 2;
constexpr int32_t kBlueFlies = 3;
constexpr int32_t kRingEffects = 3;
constexpr float kHeavyTearDamage = 200.0f;
constexpr uint64_t kHeavyTearFlags = 0x1010;
// The stage whose random room may lead to the error room unless the start-room prize holds it.
constexpr int32_t kPrizeStage = 6;
constexpr int32_t kWaveDifficulty = 2;

// Looks for a free spot near the player and spawns the pickup there at rest, with the player as
// its spawner. The seed comes from the shared Random(), not from the pill's own generator. Callers
// that use the result test it for null first.
Entity* SpawnPickup(Entity_Player& player, int32_t variant, int32_t subtype)
{
    const Vector2 at = ActiveRoom().FreePickupSpawnPosition(player.Position, kFreeSpotRadius, false);
    return ActiveRoom().Spawn(EntPickup, variant, at, Vector2(), &player, subtype, Random());
}

// Three friendly creeps around the player, a third of a turn apart.
void SpawnRing(Entity_Player& player, int32_t variant)
{
    // The angles come out as 0, 120 and 240 degrees, turned into radians. The distance is rolled
    // anew for each creep: a roll of 0.5 puts it 55 units from the player, and a roll of 0 gives
    // the minimum of 35.
    for (int32_t i = 0; i < kRingEffects; ++i)
    {
        const float angle = static_cast<float>(i) * 120.0f * 3.14159265f / 180.0f;
        const float distance = RandomFloat() * 40.0f + 35.0f;
        const Vector2 at = player.Position + Vector2(std::cos(angle), std::sin(angle)) * distance;
        Entity* effect = ActiveRoom().Spawn(EntEffect, variant, at, Vector2(), &player, 0, Random());
        // A failed spawn costs only this creep; the others are still tried.
        if (effect == nullptr)
            continue;
        effect->GetSprite().Scale = Vector2(5.0f, 5.0f);
        effect->AddEntityFlags(EntityFlag::Friendly);
        // Updated by hand once the scale and the friendly flag are set, so this update already
        // sees both.
        effect->Update();
    }
}

// A room without an entity list counts as having no enemies, which sends SpiderSwarm to its random
// count.
int32_t AliveEnemies()
{
    EntityList* list = ActiveRoom().RoomEntities();
    return list != nullptr ? list->GetAliveEnemiesCount() : 0;
}

} // namespace

// Sends the party to a random room. The player who swallowed the pill plays no part: the prize
// test below looks at the first player.
void RandomRoom(Entity_Player&, const PillUse& use)
{
    const StepFacts facts = Run::Facts();
    // Under the labyrinth curse the stage counts one higher, unless the stage type is the
    // alternative one. Stage 5 with the curse is thus treated as stage 6 and meets kPrizeStage.
    int32_t stage = facts.Stage;
    if ((Floor().Curses() & CursePillLabyrinth) != 0 && facts.StageType != StageTypeAlternative)
        ++stage;
    // Special rooms stay in the draw unless three things hold together: the first player has the
    // collectible, the difficulty is below kWaveDifficulty and the adjusted stage is exactly
    // kPrizeStage. Without a first player they stay in.
    bool includeSpecial = true;
    Entity* first = Run::FirstPlayerIfAny();
    if (first != nullptr && first->HoldsCollectible(CollectibleFrameAnkhTrail) && facts.Difficulty < kWaveDifficulty &&
        stage == kPrizeStage)
        includeSpecial = false;
    FloorActions().MoveToRandomRoom(includeSpecial, use.Rng->Next());
}

void Charge(Entity_Player& player, const PillUse& use)
{
    player.Actives.SetActiveCharge(player, kFullCharge);
    // A roll of 0 gives one battery and a roll of 1 gives two. The count uses the pill's
    // generator, while SpawnPickup seeds each battery from the shared one.
    const int32_t batteries = static_cast<int32_t>(use.Rng->RandomInt(2)) + 1;
    for (int32_t i = 0; i < batteries; ++i)
        SpawnPickup(player, PickupBattery, 0);
    Happy(player, use);
}

void RevealFloor(Entity_Player& player, const PillUse& use)
{
    FloorChanges().RevealFloor();
    Happy(player, use);
}

void Charm(Entity_Player& player, const PillUse& use)
{
    // The cloud has no spawner, unlike the one in Cloud. If it cannot be spawned, the charm below
    // still takes effect.
    if (Entity* cloud = ActiveRoom().Spawn(EntEffect, EffectFart, player.Position, Vector2(), nullptr, 0, Random()))
    {
        cloud->SetColor(ColorMod::FromRGB(2.0f, 0.0f, 1.0f), -1, 255, false, true);
        cloud->Update();
    }
    // The charm goes straight to the vulnerable enemies the room list returns, with no test of
    // their distance from the cloud.
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->QueryRoomWhere([](Entity* e) { return e->IsVulnerableEnemy(); }))
            entity->AddCharmed(kCharmFrames);
    RedCandleFollowUp(player);
    Animate(player, use);
}

void LostCurse(Entity_Player& player, const PillUse& use)
{
    FloorActions().AddCurse(CursePillLost);
    Sad(player, use);
}

void Cloud(Entity_Player& player, const PillUse& use)
{
    if (Entity* cloud =
            ActiveRoom().Spawn(EntEffect, EffectGrowingCreepThird, player.Position, Vector2(), &player, 0, Random()))
        cloud->Update();
    Animate(player, use);
}

// Turns each poop inside the room into a blue spider. Only a room where none was found falls back
// to one or two spiders thrown from the player's position.
void SpidersFromPoop(Entity_Player& player, const PillUse& use)
{
    bool found = false;
    // The outermost rows and columns are skipped: in a grid 15 cells wide, columns 1 to 13 are
    // searched. Without a grid nothing is found and the fallback runs.
    if (const RoomGrid* grid = ActiveRoom().CurrentGrid())
        for (int32_t row = 1; row + 1 < grid->GetHeight(); ++row)
            for (int32_t column = 1; column + 1 < grid->GetWidth(); ++column)
            {
                const int32_t index = grid->GetGridIndexAt(column, row);
                if (ActiveRoom().GridTypeInCell(index) != GridEntityType::Poop)
                    continue;
                found = true;
                player.ThrowBlueSpider(grid->GetGridPosition(index), Vector2());
                ActiveRoom().DestroyGridAt(index, false);
            }
    if (found)
        return;
    const int32_t spiders = static_cast<int32_t>(use.Rng->RandomInt(2)) + 1;
    for (int32_t i = 0; i < spiders; ++i)
        player.ThrowBlueSpider(player.Position, Vector2());
}

// Throws one spider for each living enemy, so five enemies give five. With none alive the pill's
// generator picks one to three instead.
void SpiderSwarm(Entity_Player& player, const PillUse& use)
{
    int32_t spiders = AliveEnemies();
    if (spiders == 0)
        spiders = static_cast<int32_t>(use.Rng->RandomInt(3)) + 1;
    for (int32_t i = 0; i < spiders; ++i)
        player.ThrowBlueSpider(player.Position, Vector2());
}

void Blur(Entity_Player& player, const PillUse& use)
{
    // The steps 0, 1 and 2 give 150, 180 and 210 for the pixelation, as (1 * 15 + 75) * 2 is 180.
    // This roll comes before the timer's on the same generator, so swapping the two changes the
    // outcome for a given seed.
    const int32_t steps = static_cast<int32_t>(use.Rng->RandomInt(3));
    Feedback().AddPixelation((steps * kPixelationStepFrames + kPixelationBaseFrames) * 2);
    // Either 1800 or 2700 frames. The value is assigned, not added, so a second pill restarts the
    // timer instead of lengthening it.
    player.PillTimers[0] = static_cast<int32_t>(use.Rng->RandomInt(2)) * kTimerStepFrames + kTimerBaseFrames;
}

void FlySwarm(Entity_Player& player, const PillUse& use)
{
    player.AddBlueFlies(kBlueFlies, player.Position, nullptr);
    Animate(player, use);
}

void SlipperyRing(Entity_Player& player, const PillUse& use)
{
    SpawnRing(player, EffectSlipperyCreep);
    Animate(player, use);
}

void SlowRing(Entity_Player& player, const PillUse& use)
{
    SpawnRing(player, EffectSlowingCreepAlt);
    Animate(player, use);
}

void SlowTime(Entity_Player& player, const PillUse& use)
{
    ActiveRoom().SetRoomWatchState(kWatchSlow);
    Animate(player, use);
}

// Sets the room's watch state and also gives the player a timer and a collectible effect. The
// timer is rolled as in Blur but kept in slot 1, so both pills can run side by side.
void FastTime(Entity_Player& player, const PillUse& use)
{
    ActiveRoom().SetRoomWatchState(kWatchFast);
    player.PillTimers[1] = static_cast<int32_t>(use.Rng->RandomInt(2)) * kTimerStepFrames + kTimerBaseFrames;
    player.GetEffects().AddCollectibleEffect(CollectibleFrameDamageAura, false);
    Animate(player, use);
}

// Borrows the effect of an active item through UseActiveItem, with the same flags as ActiveStar;
// the two differ only in the item.
void ActiveEcho(Entity_Player& player, const PillUse& use)
{
    player.Actives.UseActiveItem(player, CollectibleFrameFeatherItem, false, true, false, true);
    Animate(player, use);
}

void ActiveStar(Entity_Player& player, const PillUse& use)
{
    player.Actives.UseActiveItem(player, CollectibleFrameStarItem, false, true, false, true);
    Animate(player, use);
}

void HeavyTear(Entity_Player& player, const PillUse&)
{
    // The tear flies where the head points, at ten times the shot speed: 1.2 gives a speed of 12.
    // The player's own movement is not added.
    const Vector2 velocity = DirectionToVector(player.Weapons.HeadDirection) * (10.0f * player.Stats.ShotSpeed);
    auto* tear = Entity_Tear::From(ActiveRoom().Spawn(EntTear, 0, player.Position, velocity, &player, 0, Random()));
    if (tear == nullptr)
        return;
    // Both damage values are set, so the collision damage and the tear's base damage agree.
    tear->SetCollisionDamage(kHeavyTearDamage);
    tear->BaseDamage = kHeavyTearDamage;
    tear->SetTearFlags(kHeavyTearFlags);
    tear->FallingSpeed = -13.0f;
    tear->FallingAcceleration = 0.6f;
    ColorMod colour;
    colour.SetTint(0.5f, 0.9f, 0.4f, 1.0f);
    tear->SetColor(colour, -1, 255, false, true);
    tear->Update();
}

void RepeatPill(Entity_Player& player, const PillUse& use)
{
    // A last colour of 0 means none is recorded, and the pill just taken gives its own colour
    // instead. The pill lands as a pickup near the player.
    const int32_t colour = player.Inventory.LastPillColor != 0 ? player.Inventory.LastPillColor : use.Colour;
    if (Entity* pill = SpawnPickup(player, PickupPill, colour))
        pill->Update();
    Animate(player, use);
}

} // namespace PillEffects
