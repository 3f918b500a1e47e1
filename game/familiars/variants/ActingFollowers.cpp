/*
 * Gives six variants their step routines and registers them while the program starts. The droppers
 * and the answerers of blocked shots act when a given animation has finished, and start the next
 * one right away so that the effect happens once; the poop layer acts on an event inside its
 * animation. The room gambler goes by its age instead and draws its outcome in Gamble, with Coins
 * as the memory of what it has already given.
 */
#include "Math/Random.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/FamiliarFamilyIds.h"
#include "core/ids/GridIds.h"
#include "core/ids/PickupIds.h"
#include "core/ids/PlayerHookIds.h"
#include "core/ids/RoomIds.h"
#include "entity/EntityList.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "familiars/FamiliarVariantTable.h"
#include "player/Entity_Player.h"
#include "roomgrid/GridEntityType.h"
#include "roomgrid/RoomGrid.h"

// Followers that act on their own beside the chain: the droppers, the book and fart carriers
// that answer a blocked shot, the room gambler and the poop layer.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kDropSound = 51;
constexpr int32_t kBlockSound = 37;
constexpr int32_t kBookEntry = 1;
constexpr float kFartRadius = 85.0f;
constexpr float kPushRadius = 120.0f;
constexpr float kCharmRadius = 100.0f;
constexpr int32_t kGambleEvery = 900;
constexpr int32_t kGambleSurely = 1800;
constexpr int32_t kGiftsBeforeFreezing = 2;
constexpr int32_t kFreezeAtLeast = -40;

// One of three clouds, by a draw: a poisoning, a pushing or a charming one.
void LetCloudGo(Entity_Familiar& familiar)
{
    switch (Random() % 3)
    {
    case 0:
        ActiveRoom().FartFrom(familiar.Position, kFartRadius, &familiar);
        break;
    case 1:
        ActiveRoom().ButterBeanFart(familiar.Position, kPushRadius, familiar.GetPlayer(), true);
        break;
    default:
        ActiveRoom().CharmFart(familiar.Position, kCharmRadius, &familiar);
        break;
    }
}

void PlayIdleWhenDone(Entity_Familiar& familiar)
{
    if (familiar.GetSprite().IsFinished(""))
        familiar.GetSprite().Play("Idle", false);
}

void Dropper(Entity_Familiar& familiar)
{
    // SubType 0 means still following; any other value stops the following and waits for the drop
    // animation to end.
    if (familiar.SubType == 0)
    {
        familiar.FollowParent();
        return;
    }
    ANM2& sprite = familiar.GetSprite();
    if (!sprite.IsFinished("Drop"))
        return;
    sprite.Play("Idle", false);
    familiar.Visible = false;
    Run::PlaySound(kDropSound, 1.0f, 2, false, 1.0f);
    Entity* effect = nullptr;
    if (familiar.Variant == FamiliarHeartDropper)
        effect = ActiveRoom().Spawn(EntEffect, EffectDroppedHeart, familiar.Position, Vector2(), &familiar, 0, Random());
    else
    {
        if (auto* player = Entity_Player::From(familiar.GetPlayer()))
            player->GetEffects().AddCollectibleEffect(CollectibleDropperBoost);
        effect = ActiveRoom().Spawn(EntEffect, EffectDroppedBoost, familiar.Position, Vector2(), nullptr, 0, Random());
    }
    if (effect != nullptr)
        effect->Update();
    // The effect is spawned at the old position, so the position may be cleared only now.
    familiar.Position = Vector2();
    familiar.Velocity = Vector2();
}

// After the "Hit" of a blocked shot: the book carrier reads its book, the other lets a cloud go.
void BlockAnswerer(Entity_Familiar& familiar)
{
    ANM2& sprite = familiar.GetSprite();
    if (sprite.IsFinished("Hit"))
    {
        // Leaving "Hit" at once keeps the answer to one per blocked shot; otherwise the finished
        // animation would be seen again in the next step.
        sprite.Play("Idle", false);
        if (familiar.Variant == FamiliarBookCarrier)
        {
            if (auto* player = Entity_Player::From(familiar.GetPlayer()))
                player->Actives.UseActiveItem(*player, CollectibleBookUse, false, true, false, true);
            Feedback().PlayGiantBook(kBookEntry, 0);
        }
        else
            LetCloudGo(familiar);
    }
    familiar.FollowParent();
    if (familiar.FireCooldown > 0)
        --familiar.FireCooldown;
}

void Gamble(Entity_Familiar& familiar)
{
    auto kind = static_cast<int32_t>(familiar.GetDropRNG().RandomInt(3));
    // Coins counts the gifts given so far. After two, be it a battery and a charge or two of one
    // kind, each further gamble freezes the enemies, whatever was drawn.
    if (kind != 2 && familiar.Coins >= kGiftsBeforeFreezing)
        kind = 2;
    ANM2& sprite = familiar.GetSprite();
    if (kind == 0)
    {
        const Vector2 spot = ActiveRoom().FreePickupSpawnPosition(familiar.Position, 0.0f, false);
        ActiveRoom().Spawn(EntPickup, PickupBattery, spot, Vector2(), &familiar, 0, Random());
        sprite.Play("Spawn", true);
        ++familiar.Coins;
    }
    else if (kind == 1)
    {
        // The charge goes to the first player, who need not be the one this familiar follows.
        if (auto* first = Entity_Player::From(Run::Player(0)))
            first->Actives.SetActiveCharge(*first, first->Actives.ActiveCharge + 1);
        sprite.Play("Act", true);
        ++familiar.Coins;
    }
    else
    {
        if (EntityList* list = ActiveRoom().RoomEntities())
            for (Entity* entity : list->GetUpdateList())
                if (entity->IsVulnerableEnemy())
                    entity->AddFreeze(Entity::EntityRef::FromEntity(&familiar), kFreezeAtLeast);
        sprite.Play("Act", true);
    }
}

void RoomGambler(Entity_Familiar& familiar)
{
    const int32_t age = familiar.GetFrameCount();
    // At ages 900 and 2700 a coin toss decides, while 1800 and 3600 always count. Without the
    // second test a familiar could go on losing the toss without end.
    const bool due = (age % kGambleEvery == 0 && Random() % 2 == 0) || age % kGambleSurely == 0;
    if (!ActiveRoom().IsRoomClear() && due)
        Gamble(familiar);
    familiar.FollowParent();
    PlayIdleWhenDone(familiar);
}

void PoopLayer(Entity_Familiar& familiar)
{
    if (!familiar.Visible)
        return;
    // A zero target stands for no target. With one, the familiar covers half of the remaining way
    // per step: 40 units off gives a velocity of 20, and the 20 then left give 10.
    if (familiar.TargetPosition == Vector2())
        familiar.FollowParent();
    else
        familiar.Velocity = (familiar.TargetPosition - familiar.Position) * 0.5f;
    ANM2& sprite = familiar.GetSprite();
    const RoomGrid* grid = CurrentStepFacts().Grid;
    if (sprite.IsEventTriggered("Spawn") && grid != nullptr)
    {
        const int32_t cell = grid->GetGridIndex(familiar.Position);
        const GridEntityType kind = ActiveRoom().GridTypeInCell(cell);
        // Decorations and webs give way to the poop; any other grid entity blocks it. The sound
        // below plays in either case.
        const bool open = ActiveRoom().GridEntityInCell(cell) == nullptr || kind == GridEntityType::Decoration ||
                          kind == GridEntityType::Web;
        if (open && CurrentStepFacts().RoomType != RoomTypeWithoutClamp)
        {
            ActiveRoom().SpawnGridEntityAt(cell, GridEntityType::Poop, PoopWhite, familiar.GetDropRNG().Next(), 0);
            ActiveRoom().ButterBeanFart(familiar.Position, kPushRadius, familiar.GetPlayer(), false);
        }
        Run::PlaySound(kBlockSound, 1.0f, 2, false, 1.0f);
    }
    if (sprite.IsFinished(""))
        familiar.Visible = false;
}

bool RegisterAll()
{
    bool ok = FamiliarVariantTable::Register(FamiliarHeartDropper, &Dropper);
    // Register stands on the left of && so that it still runs after an earlier failure; the other
    // way round, one refused variant would keep the rest from registering.
    ok = FamiliarVariantTable::Register(FamiliarBoostDropper, &Dropper) && ok;
    ok = FamiliarVariantTable::Register(FamiliarBookCarrier, &BlockAnswerer) && ok;
    ok = FamiliarVariantTable::Register(FamiliarCloudCarrier, &BlockAnswerer) && ok;
    ok = FamiliarVariantTable::Register(FamiliarRoomGambler, &RoomGambler) && ok;
    ok = FamiliarVariantTable::Register(FamiliarPoopLayer, &PoopLayer) && ok;
    return ok;
}

// Initialising this constant is what runs the registrations at program start; nothing needs to
// read the value.
[[maybe_unused]] const bool kRegistered = RegisterAll();

} // namespace
