/*
 * Answers what NPC code asks about the room, the players and the save data, and carries out the
 * changes it requests. Questions about the first player go through FirstPlayerIfAny, while
 * functions that receive an Entity pointer cast it to the player, NPC or bomb type they need and
 * treat a failed cast as "no". The game and manager are looked up at each call and may be unset,
 * in which case answers are neutral and requests are dropped. AskPlayerItems bundles several item
 * questions into one call, with the answers packed as bits.
 */
#include "core/RunNPC.h"

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/Manager.h"
#include "core/WindowLayout.h"
#include "core/ids/SoundIds.h"
#include "entity/Entity_NPC.h"
#include "core/RoomType.h"
#include "familiars/Entity_Familiar.h"
#include "grid/GridEntity_Door.h"
#include "items/ItemConfig.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Bomb.h"
#include "room/Room.h"

namespace {

Room* CurrentRoom()
{
    return g_Game != nullptr ? g_Game->GetRoom() : nullptr;
}

// The player count is tested first, so player 0 is not asked for in a game without players. The
// result can still be null, and callers test it.
Entity_Player* FirstPlayerIfAny()
{
    if (g_Game == nullptr || g_Game->GetNumPlayers() == 0)
        return nullptr;
    return g_Game->GetPlayer(0);
}

// Bit i answers queries[i], for a game with at least one player.
[[gnu::noinline]] uint32_t AnswerPlayerItems(const Game& game, const PlayerItemQuery* queries, int32_t count)
{
    // Fetched once for all the questions. It may be null even with a player counted, so each
    // first-player case tests it.
    const Entity_Player* first = game.GetPlayer(0);
    uint32_t answers = 0;
    // The answers fill a 32-bit word, and shifting by 32 or more would be undefined, so queries
    // past the 32nd are not answered.
    for (int32_t i = 0; i < count && i < 32; ++i)
    {
        const int32_t id = queries[i].Id;
        bool yes = false;
        // A kind that matches no case leaves the answer at no.
        switch (queries[i].Of)
        {
        case PlayerItemQuery::FirstPlayerCollectible: yes = first != nullptr && first->HasCollectible(id); break;
        case PlayerItemQuery::FirstPlayerCollectibleEffect:
            yes = first != nullptr && first->GetEffects().HasCollectibleEffect(id);
            break;
        case PlayerItemQuery::FirstPlayerTrinket: yes = first != nullptr && first->HasTrinket(id); break;
        case PlayerItemQuery::AnyPlayerCollectibleEffect: yes = Run::AnyPlayerHasCollectibleEffect(id); break;
        }
        // With yes for queries 0 and 2 only, the result is 1 | 4 = 5.
        answers |= yes ? 1u << i : 0u;
    }
    return answers;
}

// The item that opens the third active slot while its effect holds.
constexpr int32_t kThirdSlotEffect = 488;
// Upper bound for JarFlies: a count of 19 goes to 20, and at 20 the smaller of 21 and 20 keeps it
// there.
constexpr int32_t kJarKillLimit = 20;
constexpr int32_t kSwallowedFuseFrames = 35;
// StartKeeperFight visits slots 0 to 7.
constexpr int kDoorSlots = 8;

} // namespace

namespace Run {

int32_t VictoryLap()
{
    return g_Game != nullptr ? g_Game->GetVictoryLap() : 0;
}

// Needs only the manager, so it also answers while no game is running.
bool IsAchievementUnlocked(int32_t id)
{
    return g_Manager != nullptr && g_Manager->GetPersistentGameData().IsAchievementUnlocked(id);
}

// An item exists when the item configuration has an entry for its id.
bool CollectibleExists(int32_t id)
{
    return g_Manager != nullptr && g_Manager->GetItemConfig().GetCollectible(id) != nullptr;
}

bool SetGridPath(int32_t index, int32_t value)
{
    Room* room = CurrentRoom();
    return room != nullptr && room->SetGridPath(index, value);
}

bool IsRoomInitialized()
{
    const Room* room = CurrentRoom();
    return room != nullptr && room->IsInitialized();
}

// Counts of 0 and 1 both pass, so the answer is the same before and after the first visit is
// counted; from a count of 2 on it is false.
bool IsRoomFirstVisit()
{
    const Room* room = CurrentRoom();
    if (room == nullptr)
        return false;
    const RoomDescriptor* descriptor = room->GetDescriptor();
    return descriptor != nullptr && descriptor->VisitedCount <= 1;
}

uint32_t RoomSpawnSeed()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetSpawnSeed() : 0;
}

bool RoomHasLayoutFlags(uint32_t mask)
{
    const Room* room = CurrentRoom();
    return room != nullptr && room->HasLayoutFlags(mask);
}

// A room without a layout has no stage of its own; asked for every NPC, it stays quiet.
int32_t RoomLayoutStage()
{
    const Room* room = CurrentRoom();
    const RoomDescriptor* descriptor = room != nullptr ? room->GetDescriptor() : nullptr;
    return descriptor != nullptr && descriptor->Data != nullptr ? room->GetRoomConfigStage() : 0;
}

void SetRoomFirstEnemyDead()
{
    if (Room* room = CurrentRoom())
        room->SetFirstEnemyDead(true);
}

// Turns the current room into a boss fight: the music changes, the open doors shut and the room
// stops being clear. Without a room nothing happens, not even the music change; without a manager
// only the music is left out.
void StartKeeperFight()
{
    Room* room = CurrentRoom();
    if (room == nullptr)
        return;
    const RoomDescriptor* descriptor = room->GetDescriptor();
    // The coin flag on the room's descriptor picks the alternate boss music; a room without a
    // descriptor gets the ordinary one.
    const bool alternate = descriptor != nullptr && descriptor->HasFlag(RoomDescriptor::kFlagCoin);
    if (g_Manager != nullptr)
        g_Manager->GetMusic().Crossfade(alternate ? MusicBossAlternate : MusicBoss);
    for (int slot = 0; slot < kDoorSlots; ++slot)
    {
        // Empty slots and doors already closed are skipped, so the closing animation is not played
        // again on a shut door.
        GridEntity_Door* door = room->GetDoor(slot);
        if (door == nullptr || door->GetState() == GridEntity_Door::STATE_CLOSED)
            continue;
        // A secret passage, shut like a door, opens again like one.
        if (door->IsRoomType(ROOM_SECRET) || door->IsRoomType(ROOM_SUPERSECRET))
            door->OpenAnimation = "Open";
        // PlayStateAnimation is given no state, so the door's new state has to be set before it.
        door->SetState(GridEntity_Door::STATE_CLOSED);
        door->PlayStateAnimation();
    }
    // Done even when no door had to be shut.
    room->SetClear(false);
}

void RecordRoomDeath(const Entity& npc)
{
    if (Room* room = CurrentRoom())
        room->RecordDeath(npc);
}

bool IsRoomFirstEnemyDead()
{
    const Room* room = CurrentRoom();
    return room != nullptr && room->IsFirstEnemyDead();
}

int32_t RoomAliveBossCount()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetAliveBossesCount() : 0;
}

int32_t RoomWatchState()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->BrokenWatchState : 0;
}

bool FirstPlayerHasCollectibleEffect(int32_t id)
{
    const Entity_Player* player = FirstPlayerIfAny();
    return player != nullptr && player->GetEffects().HasCollectibleEffect(id);
}

bool AnyPlayerHasCollectibleEffect(int32_t id)
{
    // With no game the count is 0, so the loop never runs and g_Game is not touched.
    const int32_t count = g_Game != nullptr ? g_Game->GetNumPlayers() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const Entity_Player* player = g_Game->GetPlayer(static_cast<uint32_t>(i));
        if (player != nullptr && player->GetEffects().HasCollectibleEffect(id))
            return true;
    }
    return false;
}

bool FirstPlayerHasCollectible(int32_t id)
{
    const Entity_Player* player = FirstPlayerIfAny();
    return player != nullptr && player->HasCollectible(id);
}

uint32_t AskPlayerItems(const PlayerItemQuery* queries, int32_t count)
{
    // Asked for every NPC on every step: a room without a player answers before any register
    // is saved for the questions.
    if (g_Game == nullptr || g_Game->GetNumPlayers() == 0)
        return 0;
    return AnswerPlayerItems(*g_Game, queries, count);
}

bool FirstPlayerHasTrinket(int32_t id)
{
    const Entity_Player* player = FirstPlayerIfAny();
    return player != nullptr && player->HasTrinket(id);
}

int32_t FirstPlayerActiveItem()
{
    const Entity_Player* player = FirstPlayerIfAny();
    return player != nullptr ? player->GetActiveItem() : 0;
}

// Takes any entity: the cast gives null for a null pointer and for an entity that is not a player,
// and both answer false. The other functions here with a player parameter rely on the same cast.
bool PlayerHasCollectible(const Entity* player, int32_t id)
{
    const auto* touched = dynamic_cast<const Entity_Player*>(player);
    return touched != nullptr && touched->HasCollectible(id);
}

bool PlayerHasCollectibleEffect(const Entity* player, int32_t id)
{
    const auto* touched = dynamic_cast<const Entity_Player*>(player);
    return touched != nullptr && touched->GetEffects().HasCollectibleEffect(id);
}

int32_t PlayerCollectibleEffectCooldown(const Entity* player, int32_t id)
{
    const auto* touched = dynamic_cast<const Entity_Player*>(player);
    return touched != nullptr ? touched->GetEffects().GetCollectibleEffectCooldown(id) : 0;
}

int32_t PlayerCoins(const Entity* player)
{
    const auto* touched = dynamic_cast<const Entity_Player*>(player);
    return touched != nullptr ? touched->GetNumCoins() : 0;
}

// The amount is passed on unchecked, so its sign and limits are up to the player's AddCoins.
void AddPlayerCoins(Entity* player, int32_t amount)
{
    if (auto* touched = dynamic_cast<Entity_Player*>(player))
        touched->AddCoins(amount);
}

// Searches from the last slot to the first, so the highest filled slot wins: with slots 0 and 2
// filled, the entity in slot 2 is returned. Null means that no slot is filled or the entity is not
// a player.
Entity* PlayerTargetStandIn(const Entity* player)
{
    const auto* target = dynamic_cast<const Entity_Player*>(player);
    if (target == nullptr)
        return nullptr;
    for (auto slot = std::rbegin(target->TargetStandIns); slot != std::rend(target->TargetStandIns); ++slot)
        if (Entity* standIn = slot->Get())
            return standIn;
    return nullptr;
}

bool IsPlayerInvincible(const Entity* player)
{
    const auto* target = dynamic_cast<const Entity_Player*>(player);
    return target != nullptr && target->HasInvincibility();
}

// Refused for anything but a player, for a player whose controls are off and for an invincible
// one. True means that CarryOff was called, so the caller can go on with the capture.
bool TryCarryOffPlayer(Entity* player)
{
    auto* target = dynamic_cast<Entity_Player*>(player);
    if (target == nullptr || !target->ControlsEnabled || target->HasInvincibility())
        return false;
    target->CarryOff();
    return true;
}

void AddEncounteredBoss(int32_t type, int32_t variant)
{
    if (g_Game != nullptr)
        g_Game->AddEncounteredBoss(type, variant);
}

bool RemoveTrinketFromPool(int32_t id)
{
    return g_Game != nullptr && g_Game->GetItemPool().RemoveTrinket(id);
}

bool RemoveCollectibleFromPool(int32_t id)
{
    return g_Game != nullptr && g_Game->GetItemPool().RemoveCollectible(id);
}

void AddRoomBoss()
{
    if (Room* room = CurrentRoom())
        ++room->BossesRemaining;
}

// Needs both a room and an Entity_NPC; any other entity is ignored.
void TriggerBossDeath(Entity* boss)
{
    Room* room = CurrentRoom();
    auto* npc = dynamic_cast<Entity_NPC*>(boss);
    if (room != nullptr && npc != nullptr)
        room->TriggerBossDeath(*npc);
}

// Finds the floor colour under a world position. Without a room it returns false and leaves out
// untouched.
bool RoomFloorPixel(const ZIRK::Math::Vector2& world, ZIRK::Graphics::Color& out)
{
    const Room* room = CurrentRoom();
    if (room == nullptr)
        return false;
    // The floor surface is drawn with its top-left corner there, one surface pixel per
    // screen pixel.
    const ZIRK::Math::Vector2 pixel = WorldToScreenPoint(world, true) - room->GetRenderSurfaceTopLeft();
    // Rounds down instead of cutting toward zero, so -0.5 becomes pixel -1, outside the surface,
    // and not edge pixel 0. For example, screen point (100.7, 50.2) with the corner at (20, 10)
    // gives (80.7, 40.2) and so pixel (80, 40).
    return room->GetFloorPixels().GetPixel(static_cast<int32_t>(std::floor(pixel.X)),
                                           static_cast<int32_t>(std::floor(pixel.Y)), out);
}

// Unlike the forms of BombDamage without a source, this one names the entity behind the blast. The
// line check is always on and no tear flags are passed.
void BombDamageFrom(const ZIRK::Math::Vector2& position, float damage, float radius, Entity* source,
                    uint32_t damageFlags)
{
    if (g_Game != nullptr)
        g_Game->BombDamage(position, damage, radius, true, source, 0, damageFlags, false);
}

// The scale is fixed at 1; Fart takes a scale but no source.
void FartFrom(const ZIRK::Math::Vector2& position, float radius, Entity* source)
{
    if (g_Game != nullptr)
        g_Game->Fart(position, radius, source, 1.0f, 0);
}

// Gives the bomb a new countdown of kSwallowedFuseFrames in place of its own. False means that the
// entity was not a bomb and nothing changed.
bool PrimeSwallowedBomb(Entity* bomb)
{
    auto* swallowed = dynamic_cast<Entity_Bomb*>(bomb);
    if (swallowed == nullptr)
        return false;
    swallowed->IsFetus = false;
    swallowed->SetExplosionCountdown(kSwallowedFuseFrames);
    return true;
}

float FirstPlayerLuck()
{
    const Entity_Player* player = FirstPlayerIfAny();
    return player != nullptr ? player->Luck : 0.0f;
}

// Looks at the three active slots and then at HasCollectible. The third slot counts only while the
// effect kThirdSlotEffect holds: an item sitting just there without that effect is not found
// through the slots.
bool FirstPlayerCarriesItem(int32_t id)
{
    const Entity_Player* player = FirstPlayerIfAny();
    if (player == nullptr)
        return false;
    return player->GetActiveItem(0) == id || player->GetActiveItem(1) == id ||
           (player->GetActiveItem(2) == id && player->GetEffects().HasCollectibleEffect(kThirdSlotEffect)) ||
           player->HasCollectible(id);
}

void ThrowBlueSpiderForFirstPlayer(const ZIRK::Math::Vector2& position)
{
    Entity_Player* player = FirstPlayerIfAny();
    if (player == nullptr)
        return;
    // Counted once for each spider thrown, and only when there is a player to own it.
    ++player->SpiderKills;
    Entity_Familiar::ThrowBlueSpider(player, position, ZIRK::Math::Vector2());
}

void AddFirstPlayerJarKill()
{
    // Not built yet: the game's request to re-evaluate the player's items, which a change of
    // the jar raises; the count alone changes.
    if (Entity_Player* player = FirstPlayerIfAny())
        player->JarFlies = std::min(player->JarFlies + 1, kJarKillLimit);
}

void FullChargeFirstPlayerActiveItem()
{
    // Not built yet: the battery's extra charge and the charge sound; the slot is filled.
    Entity_Player* player = FirstPlayerIfAny();
    // Active item 0 is an empty slot with nothing to charge, and the manager is needed for the
    // item's full charge.
    if (player == nullptr || player->GetActiveItem() == 0 || g_Manager == nullptr)
        return;
    // The charge is set to the item's maximum, not added to. An item without a configuration entry
    // keeps the charge it had.
    if (const ItemConfig::Item* item = g_Manager->GetItemConfig().GetCollectible(player->GetActiveItem()))
        player->ActiveCharge = item->MaxCharges;
}

} // namespace Run
