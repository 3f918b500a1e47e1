/*
 * Carries out the active items that move the player or reshape the way through the floor:
 * transitions, doors, map reveals, portals, the jump and room-wide effects. UsePlayerMovingItem is
 * the entry and returns false for ids it doesn't handle. Two digging ids share one path for all
 * players, and the rest split into the full effect for main players and at most an animation for
 * co-op babies. Effects that change rooms set the leave door first and then start the transition.
 * Random choices that shape the outcome draw on the item's own generator, while the portal's looks
 * and seeds use the global Random.
 */
#include <iterator>

#include "Math/Random.h"
#include "core/RoomType.h"
#include "core/Run.h"
#include "core/ids/CollectibleIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityList.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorChangeServices.h"
#include "entity/FloorServices.h"
#include "items/PoolServices.h"
#include "entity/RoomServices.h"
#include "entity/RunStateServices.h"
#include "player/ActiveItemEffects.h"
#include "player/Entity_Player.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kNoDirection = -1;
constexpr int32_t kBackTransition = 12;
constexpr int32_t kDownTransition = 1;
constexpr int32_t kKeyHalvesStage = 11;

// Down to the next floor; the item is used up when it is the active one.
void GoDown(Entity_Player& player, const ActiveUse& use)
{
    // When the rule is on, leaving this stage grants whichever key halves the player lacks. They
    // also leave the pool, so that a half just given can't be offered again.
    if (CurrentStepFacts().Stage == kKeyHalvesStage && Run::ChallengeStartRules().LastFloorKeyHalves)
        for (int32_t half : {CollectibleAngelA, CollectibleAngelB})
            if (!player.Inventory.HasCollectible(half))
            {
                player.AddCollectible(half, 0, true);
                Pools().RemoveCollectibleFromPool(half);
            }
    // A use triggered for an id that isn't in the active slot keeps the held item.
    if (player.GetActiveItem() == use.Id)
        player.RemoveCollectible(use.Id);
    player.Look.AnimateAppear();
    // Done before the transition starts, while the step facts still name the floor being left.
    FloorChanges().ForgetStageSeed(CurrentStepFacts().Stage);
    FloorActions().StartStageTransition(true, kDownTransition);
}

// Back through the door the player came in by.
void GoBack()
{
    // The door used to enter becomes the door to leave by, so the room change runs in reverse. The
    // item isn't consumed here.
    Floor().SetLeaveDoor(Floor().EnterDoor());
    FloorActions().StartRoomTransition(Floor().PreviousRoomIndex(), kNoDirection, kBackTransition);
}

constexpr int32_t kSpecialTransition = 3;
constexpr int32_t kHomeTransition = 13;
constexpr int32_t kHorsemanStateFlag = 7;
constexpr int32_t kExplodedStateFlag = 14;
constexpr int32_t kDoorOpenSound = 204;
constexpr int32_t kPortalSound = 72;
constexpr int32_t kRoomCandidates = 170;
// Negative targets, which can't clash with the indices of ordinary rooms, mixed into the same
// candidate list by GoToSpecialRoom.
constexpr int32_t kNextStageIndex = -2;
constexpr int32_t kErrorRoomIndex = -6;
constexpr uint32_t kHomeClearedFlags = 0x81;
constexpr float kJumpLookAhead = 60.0f;
constexpr float kJumpMargin = 20.0f;
constexpr float kJumpStep = 10.0f;
constexpr float kJumpClearance = 5.0f;

void OpenDoors(Entity_Player& player, const ActiveUse& use)
{
    PlayActiveSound(kDoorOpenSound);
    ActiveRoom().UnlockAndOpenDoors();
    PlayPickupAnimation(player, use);
}

void RevealPartOfMap(Entity_Player& player, const ActiveUse& use)
{
    // The three reveals are equally likely.
    switch (player.GetCollectibleRNG(use.Id).RandomInt(3))
    {
    case 0: FloorChanges().ApplyBlueMapEffect(); break;
    case 1: FloorChanges().ApplyCompassEffect(true); break;
    default: FloorChanges().ApplyMapEffect(); break;
    }
    PlayPickupAnimation(player, use);
}

// To a treasure, secret or super-secret room of the floor, or now and then further.
void GoToSpecialRoom(Entity_Player& player, const ActiveUse& use)
{
    const int32_t types[] = {ROOM_TREASURE, ROOM_SECRET, ROOM_SUPERSECRET};
    // The query is limited to 170 entries, and the two spare places hold the next-stage and
    // error-room targets appended below.
    int32_t candidates[kRoomCandidates + 2];
    int32_t count = Floor().RoomIndicesOfTypes(types, static_cast<int32_t>(std::size(types)), candidates, kRoomCandidates);
    RNG& rng = player.GetCollectibleRNG(use.Id);
    if (Floor().IsNextStageAvailable())
    {
        // It counts as one candidate among the rooms: with three matching rooms the next stage has
        // a one in four chance.
        candidates[count++] = kNextStageIndex;
        // This draw is made only when a next stage exists, and it merely adds the error room as a
        // candidate, so the actual chance of going there is below one in a hundred.
        if (rng.RandomInt(100) == 0)
            candidates[count++] = kErrorRoomIndex;
    }
    // Leaves before drawing from an empty range; the player stays put and no animation plays.
    if (count == 0)
        return;
    const int32_t target = candidates[rng.RandomInt(static_cast<uint32_t>(count))];
    Floor().SetLeaveDoor(kNoDirection);
    FloorActions().StartRoomTransition(target, kNoDirection, kSpecialTransition);
}

void GoToUnclearedRoom()
{
    Floor().SetLeaveDoor(kNoDirection);
    int32_t target = Floor().NonCompleteRoomIndex();
    // With no uncleared room left, the devil or angel room is prepared before the transition,
    // which still receives -1 as its target.
    if (target == -1)
        FloorChanges().InitializeDevilAngelRoom(false, false);
    FloorActions().StartRoomTransition(target, kNoDirection, kSpecialTransition);
}

// Out of a boss, devil or angel room to the floor's first room; elsewhere the room's enemies
// come back.
void GoHomeOrRespawn(Entity_Player& player, const ActiveUse& use)
{
    const int32_t roomType = CurrentStepFacts().RoomType;
    if (roomType == ROOM_BOSS || roomType == ROOM_DEVIL || roomType == ROOM_ANGEL)
    {
        Floor().SetLeaveDoor(kNoDirection);
        const int32_t target = Floor().QueryRoomTypeIndexOf(ROOM_DEFAULT, true, player.GetCollectibleRNG(use.Id));
        // Clears bits 0 and 7 of the destination's room flags, and does so before the transition
        // takes the player there.
        Floor().ClearRoomFlags(target, kHomeClearedFlags);
        FloorActions().StartRoomTransition(target, kNoDirection, kHomeTransition);
        return;
    }
    // Only the respawn branch shows the item; the trip to the first room starts without this
    // animation.
    if (use.Animate)
        player.Look.AnimateCollectible(use.Id, "Pickup", "PlayerPickupSparkle");
    ActiveRoom().RespawnRoomEnemies();
}

void ExplodeRoom(Entity_Player& player, const ActiveUse& use)
{
    ActiveRoom().WholeRoomExplosion();
    // Must be read before the flag is set below, or the item would never be spared. With a golden
    // bomb, a use while the flag is unset keeps the item, and a later one with it set consumes it.
    const bool spared = player.Pocket.HasGoldenBomb() && !Floor().LevelStateFlag(kExplodedStateFlag);
    if (!spared && player.GetActiveItem() == use.Id)
        player.RemoveCollectible(use.Id);
    Floor().SetLevelStateFlag(kExplodedStateFlag, true);
    PlayUseAnimation(player, use);
}

// Whether a monster of the room stands too close to p for the player to land there.
bool IsCrowded(const Entity_Player& player, const Vector2& p)
{
    // Without an entity list no spot counts as crowded.
    EntityList* list = ActiveRoom().RoomEntities();
    if (list == nullptr)
        return false;
    // Only types from EntNpcFirst up to but not including EntEffect count. With sizes 13 and 10
    // the limit is 28, so a monster 27 away blocks the spot and one exactly 28 away doesn't.
    for (Entity* entity : list->GetRoomList())
        if (entity->Type >= EntNpcFirst && entity->Type < EntEffect &&
            entity->Position.Distance(p) < entity->Size + player.Size + kJumpClearance)
            return true;
    return false;
}

// The jump: the landing point is the free point nearest to where the player's run would take
// it in a second, searched back toward the player.
void Jump(Entity_Player& player)
{
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    // Fallback: without a grid or a free point, the player's target is where they already stand,
    // and their velocity and collision stay as they were.
    Vector2 landing = player.Position;
    if (grid != nullptr)
    {
        // Clamping keeps the aim at least 20 units inside the room. A velocity of 3 along one axis
        // aims 180 units ahead, less if a wall is nearer. A player standing still within the
        // margins aims at their own position, so the search below doesn't run.
        const Vector2 aim = grid->ClampPosition(player.Position + player.Velocity * kJumpLookAhead, kJumpMargin,
                                                kJumpMargin, kJumpMargin, kJumpMargin);
        const Vector2 toPlayer = player.Position - aim;
        const Vector2 step = toPlayer.LengthSquared() > 0.0f ? toPlayer.Normalized() * kJumpStep : Vector2();
        float remaining = toPlayer.LengthSquared();
        for (Vector2 p = aim; remaining > 0.0f; p += step, remaining -= step.LengthSquared())
        {
            if (grid->GetGridCollisionAtPos(p) == GridCollisionClass::None && !IsCrowded(player, p))
            {
                landing = grid->ClampPosition(p, kJumpMargin, kJumpMargin, kJumpMargin, kJumpMargin);
                player.Velocity = Vector2();
                // Both collision classes are switched off so that obstacles and entities between
                // here and the landing point don't stop the jump.
                player.SetEntityCollisionClass(EntityCollisionClass::None);
                player.SetGridCollisionClass(EntityGridCollisionClass::None);
                break;
            }
            if (step.LengthSquared() == 0.0f)
                break;
        }
    }
    player.TargetPosition = landing;
    if (!player.Stats.CanFly)
        player.Look.PlayExtraAnimation("Jump");
}

void PlacePortal(Entity_Player& player, const ActiveUse& use)
{
    // The index is 0 or 1 and alternates with each use, which gives a linked pair of portals. It
    // serves as the portal's subtype, its slot on the floor and the choice of stain colour.
    const int32_t index = player.RoomStateWord;
    // Removes the room's earlier portal of the same index, so that a third use replaces the first
    // portal and leaves the second.
    if (EntityList* list = ActiveRoom().RoomEntities())
        for (Entity* entity : list->GetRoomList())
            if (entity->Type == EntEffect && entity->Variant == EffectLinkedHole && entity->SubType == index)
                entity->Remove();
    const Vector2 p = ActiveRoom().FreePickupSpawnPosition(player.Position, 0.0f, false);
    // The floor stores a grid cell instead of a position, so without a grid the portal isn't
    // registered, though it is still spawned.
    if (const RoomGrid* grid = ActiveRoom().CurrentGrid())
        Floor().SetPortal(index, grid->GetGridIndex(p));
    if (Entity* portal = ActiveRoom().Spawn(EntEffect, EffectLinkedHole, p, Vector2(), &player, index, Random()))
        portal->Update();
    if (Entity* stain = ActiveRoom().Spawn(EntEffect, EffectBloodBurst, p, Vector2(), nullptr, 3, Random()))
    {
        stain->SubType = 0;
        const ColorMod tint = index == 1 ? ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 84.0f / 255, 49.0f / 255, 14.0f / 255)
                                         : ColorMod(0.0f, 0.0f, 0.0f, 1.0f, 14.0f / 255, 56.0f / 255, 86.0f / 255);
        stain->SetColor(tint, -1, 255, false, true);
        // The two low bits pick a rotation of 0, 90, 180 or 270 degrees.
        stain->GetSprite().Rotation = 90.0f * static_cast<float>(Random() & 3);
        stain->Update();
    }
    PlayActiveSound(kPortalSound);
    // Flips 0 to 1 and 1 to 0 for the next use, after the current index has served all the steps
    // above.
    player.RoomStateWord = (index + 1) % 2;
    PlayUseAnimation(player, use);
}

// A co-op baby only shows the use.
void DigDown(Entity_Player& player, const ActiveUse& use)
{
    if (!IsMainPlayer(player))
    {
        player.Look.AnimateCollectible(use.Id, "UseItem", "PlayerPickupSparkle");
        return;
    }
    ActiveRoom().OpenCrawlSpaceOrTrapdoor(&player, use.Id);
    PlayUseAnimation(player, use);
}

void UseMainMovingItem(Entity_Player& player, ActiveUse& use)
{
    // Must list the same ids as UsePlayerMovingItem. One added only there would be reported as
    // used and do nothing, and one added only here would never be reached.
    switch (use.Id)
    {
    case 127: GoDown(player, use); break;
    case 422: GoBack(); break;
    case 44: FloorActions().MoveToRandomRoom(false, player.GetCollectibleRNG(use.Id).Next()); break;
    // The only case written out in place: soul hearts, a forced horseman boss seeded from the
    // item's generator, and a flag recorded in the run state.
    case 78:
        player.Health.AddSoulHearts(2);
        FloorChanges().ForceHorsemanBoss(player.GetCollectibleRNG(use.Id).Next());
        RunState().SetGameStateFlag(kHorsemanStateFlag);
        PlayUseAnimation(player, use);
        break;
    case 175: OpenDoors(player, use); break;
    case 282: Jump(player); break;
    case 287: RevealPartOfMap(player, use); break;
    case 324: GoToSpecialRoom(player, use); break;
    case 396: PlacePortal(player, use); break;
    case 419: GoToUnclearedRoom(); break;
    case 437: GoHomeOrRespawn(player, use); break;
    case 483: ExplodeRoom(player, use); break;
    default: break;
    }
}

// A co-op baby's use of an item only the main players use: some show the pickup animation.
void UseAsBaby(Entity_Player& player, const ActiveUse& use)
{
    if (use.Id == 175 || use.Id == 287)
        player.Look.AnimateCollectible(use.Id, "Pickup", "PlayerPickupSparkle");
}

} // namespace

bool UsePlayerMovingItem(Entity_Player& player, ActiveUse& use)
{
    // True means that the id belongs to this family, not that anything happened: a baby's use of
    // most of these items has no effect and still returns true.
    switch (use.Id)
    {
    case 84:
    case 552: DigDown(player, use); return true;
    case 44:
    case 78:
    case 127:
    case 175:
    case 282:
    case 287:
    case 324:
    case 396:
    case 419:
    case 422:
    case 437:
    case 483:
        if (IsMainPlayer(player))
            UseMainMovingItem(player, use);
        else
            UseAsBaby(player, use);
        return true;
    default: return false;
    }
}
