/*
 * Settles what happens once a player has died. FinishDeath asks ComebackOrder for a number; 0 ends
 * the player's part in the run, and any other number goes to TakeComeback, which uses up what the
 * comeback costs, revives the player, sets the new health and may change the player type. The same
 * number picks the room transition from a table, so the numbering in ComebackOrder, the switch and
 * the table must stay in step.
 */
#include "Math/Random.h"
#include "audio/Music.h"
#include "core/Run.h"
#include "core/ids/DamageIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/HoldingsIds.h"
#include "entity/EntityCollisionClass.h"
#include "entity/FloorActionServices.h"
#include "entity/FloorServices.h"
#include "entity/RoomServices.h"
#include "items/ItemConfig.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"

namespace {

// The room transitions each comeback takes the player back with; 0 keeps it in the room.
constexpr int32_t kComebackTransitions[] = {0, 7, 0, 6, 8, 5, 5, 9, 14};
// Every bit set, so that a change of player type has all statistics worked out again.
constexpr uint32_t kAllCacheFlags = 0xFFFFFFFFu;
constexpr int32_t kRisenCooldown = 120;

Entity_Player* FirstPlayerOfRun()
{
    Entity* first = Run::FirstPlayerIfAny();
    return first != nullptr && first->IsPlayer() ? static_cast<Entity_Player*>(first) : nullptr;
}

} // namespace

void Entity_Player::FinishDeath()
{
    if (Variant == PlayerCoopBaby)
        CoOp.TriggerBabyDeath();
    // This must come before the order is asked for: with the trinket as the only way back, the
    // very death that unlocks the achievement would otherwise give 0 instead of 8.
    if (DarkRevivalUnlocksNow())
        Run::UnlockAchievement(AchievementDarkRevival);
    const int32_t order = ComebackOrder(Run::IsAchievementUnlocked(AchievementDarkRevival));
    if (order != 0)
        TakeComeback(order);
    else
        EndAfterDeath();
    m_pitFallState = 0;
    ControlsEnabled = true;
    m_entityCollisionClass = EntityCollisionClass::All;
    // Revive has cleared the dead state by now if a comeback was taken, so only a main player who
    // is alive again gets past this line.
    if (Variant != PlayerMain || IsDead())
        return;
    // Both generators move on after any comeback, also one that did not use them, so the next
    // death reads fresh values. Doing this before ComebackOrder would break the match with what
    // WillPlayerRevive answered.
    AdvanceComebackGenerators();
    CoOp.InitSubPlayer();
    UpdateCanShoot();
    ResetColor();
}

void Entity_Player::TakeComeback(int32_t order)
{
    switch (order)
    {
    case 1:
        RemoveCollectible(CollectibleSpareLife);
        // In each case Revive comes before the health is set, because it writes hearts of its own
        // that would overwrite the values chosen here.
        Revive();
        Health.ClearOtherHearts();
        if (PlayerType == PlayerTypeSoulOnly)
        {
            Health.MaxHearts = 0;
            Health.SoulHearts = 6;
        }
        else if (PlayerType == PlayerTypeBoneHalf)
        {
            // The bone half comes back on empty bone hearts: filling them would give it red
            // hearts it never had.
            Health.Hearts = 0;
            Health.AddBoneHearts(3);
            break;
        }
        else if (Health.MaxHearts == 0)
        {
            Health.Hearts = 0;
            Health.SoulHearts = 1;
        }
        Health.SetFullHearts();
        break;
    case 2:
        ComeBackRisen();
        break;
    case 3:
        ComeBackWithManyLives();
        break;
    case 4:
        Revive();
        Health.ClearOtherHearts();
        // Red hearts need a container to sit in, so a player without one comes back on a bone
        // heart or a soul heart, depending on the type.
        if (Health.MaxHearts > 0)
            Health.Hearts = PlayerType == PlayerTypeUnlucky ? 2 : 1;
        else if (PlayerType == PlayerTypeBoneHalf)
            Health.AddBoneHearts(1);
        else
            Health.SoulHearts = 1;
        break;
    case 5:
    case 6:
        Costumes.RemoveSkin();
        // Orders 5 and 6 end alike, but only 5 costs the player something: the trinket behind 6
        // stays.
        if (order == 5)
            RemoveCollectible(CollectibleSoulRevival);
        Revive();
        Health.ClearOtherHearts();
        Health.SoulHearts = 6;
        Health.MaxHearts = 0;
        Health.Hearts = 0;
        // The new type comes after the health is final, so the evaluation inside Retype sees the
        // hearts the player will really have.
        Retype(PlayerTypeSoulOnly);
        break;
    case 7:
        Costumes.RemoveSkin();
        RemoveCollectible(CollectibleDarkRevival);
        Revive();
        Health.ClearOtherHearts();
        Health.MaxHearts = 0;
        Health.Hearts = 0;
        Health.SoulHearts = 0;
        // The type is changed ahead of AddBlackHearts so that the hearts are added to the new
        // type; Retype then sets the same type again and evaluates it.
        PlayerType = PlayerTypeDarkRisen;
        Health.AddBlackHearts(4);
        Retype(PlayerTypeDarkRisen);
        break;
    // Order 8 ends up here. FinishDeath keeps 0 out, so a new comeback needs its own case or it
    // would be treated as this one.
    default:
        Costumes.RemoveSkin();
        Inventory.TryRemoveTrinket(TrinketDarkRoomRevival);
        Revive();
        Health.ClearOtherHearts();
        Health.MaxHearts = 0;
        Health.Hearts = 0;
        Health.SoulHearts = 1;
        Retype(PlayerTypeGhost);
        break;
    }
    // The order is the index: 3 gives transition 6, while 2 gives 0 and leaves the player where it
    // is. A new order needs a new entry in the table.
    if (kComebackTransitions[order] != 0)
        StartComebackTransition(kComebackTransitions[order]);
}

// Soul, black, eternal and bone hearts go; red hearts and containers stay.
void Entity_Player::Retype(int32_t type)
{
    PlayerType = type;
    Stats.CacheFlags = kAllCacheFlags;
    EvaluateItems();
    CoOp.UpdateSkinSprite();
}

void Entity_Player::ComeBackRisen()
{
    // A player of the extra-life type has this comeback by its type and gives up no item, so the
    // item's removal, costume and animation are skipped.
    if (PlayerType != PlayerTypeExtraLife)
    {
        Costumes.RemoveSkin();
        RemoveCollectible(CollectibleRiseAgain);
        if (const ItemConfig::Item* item = Items() != nullptr ? Items()->GetCollectible(CollectibleRiseAgain) : nullptr)
            Costumes.Add(item, false);
        if (Entity_Player* first = FirstPlayerOfRun())
            first->Look.AnimateCollectible(CollectibleRiseAgain, "Pickup", "PlayerPickupSparkle");
    }
    Revive();
    Health.ClearOtherHearts();
    Health.MaxHearts = 2;
    Health.SetFullHearts();
    PlayerType = PlayerTypeRisen;
    Stats.CacheFlags = kAllCacheFlags;
    AddCollectible(CollectibleRiseAgainGift, 0, true);
    CoOp.UpdateSkinSprite();
    // Evaluated only after the type, the flags and the gift are set, so one pass covers them
    // together.
    EvaluateItems();
    Visible = true;
    m_damageCooldown = kRisenCooldown;
    // The move comes before the poof is spawned, so the poof appears where the player comes back.
    if (Entity* body = CoOp.LinkedBody.Get())
        Position = body->Position;
    if (Entity* poof = ActiveRoom().Spawn(EntEffect, EffectPoofOut, Position, {}, this, PoofLarge, Random()))
        poof->DepthOffset = PositionOffset.Y + 1.0f;
}

void Entity_Player::ComeBackWithManyLives()
{
    RemoveCollectible(CollectibleManyLives);
    Revive();
    Health.BlackHearts = 0;
    Health.EternalHearts = 0;
    Health.BoneHeartMask = 0;
    Health.BoneHearts = 0;
    // The soul hearts are not cleared above, so each branch sets them. The two linked halves also
    // set the health of their sub-player, so that both come back with hearts.
    if (PlayerType == PlayerTypeSoulOnly)
    {
        Health.MaxHearts = 0;
        Health.SoulHearts = 2;
    }
    else if (PlayerType == PlayerTypeBoneHalf)
    {
        Health.SoulHearts = 0;
        Health.AddBoneHearts(1);
        if (SubPlayer != nullptr)
        {
            SubPlayer->Health.SoulHearts = 2;
            SubPlayer->Health.BlackHearts = 0;
            SubPlayer->Health.EternalHearts = 0;
        }
    }
    else if (PlayerType == PlayerTypeSoulHalf)
    {
        Health.MaxHearts = 0;
        Health.SoulHearts = 2;
        if (SubPlayer != nullptr)
        {
            SubPlayer->Health.BoneHearts = 0;
            SubPlayer->Health.AddBoneHearts(1);
            SubPlayer->Health.SetFullHearts();
            SubPlayer->Health.EternalHearts = 0;
        }
    }
    else if (PlayerType == PlayerTypeGhost)
    {
        Health.SoulHearts = 1;
    }
    else
    {
        Health.MaxHearts = 2;
        Health.SoulHearts = 0;
    }
    Health.SetFullHearts();
}

void Entity_Player::StartComebackTransition(int32_t kind)
{
    // The player goes back to the previous room through the door it came in by. The direction is
    // the door's remainder by 4, so door 6 gives direction 2.
    const int32_t enterDoor = Floor().EnterDoor();
    Floor().SetLeaveDoor(enterDoor);
    // The remainder keeps the sign of the door, so no door (-1) stays no direction.
    FloorActions().StartRoomTransition(Floor().PreviousRoomIndex(), enterDoor % 4, kind);
}

void Entity_Player::EndAfterDeath()
{
    // Only a main player's death changes the music; the removal and the hiding below apply to the
    // other variants too.
    if (Variant == PlayerMain)
    {
        if (Music* music = Run::RunningMusic())
        {
            music->Play(MusicDeath);
            music->Queue(MusicAfterDeath);
        }
    }
    if (PlayerManager* players = Run::Players())
        players->RemoveCoPlayer(this);
    Visible = false;
}

void Entity_Player::AdvanceComebackGenerators()
{
    // One step each, which matches the single value that ComebackOrder reads ahead from a copy.
    GetCollectibleRNG(CollectibleCoinFlipLife).Next();
    GetTrinketRNG(TrinketChanceRevival).Next();
}
