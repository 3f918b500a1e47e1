/*
 * Gives door code its view of the level, the current room and the first player, and carries out
 * what a door sets off: transitions, uncovered doors, spent keys, music and particles. Level
 * questions go through the game's level and purchases through the first player. When something on
 * the way is absent, a query returns a fixed answer and an action does nothing, so callers need no
 * tests of their own.
 */
#include "core/RunDoors.h"

#include "app/Game.h"
#include "app/Manager.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

using ZIRK::Math::Vector2;

namespace {

Room* CurrentRoom()
{
    return g_Game != nullptr ? g_Game->GetRoom() : nullptr;
}

// Null when the game, the room or the room's descriptor is absent, so callers have one test to
// make.
const RoomDescriptor* CurrentDescriptor()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetDescriptor() : nullptr;
}

// The first player without the assertion message of an empty player list.
Entity_Player* FirstPlayer()
{
    if (g_Game == nullptr || g_Game->GetNumPlayers() == 0)
        return nullptr;
    return g_Game->GetPlayer(0);
}

} // namespace

namespace Run {

uint32_t Curses()
{
    return g_Game != nullptr ? g_Game->GetLevel().GetCurses() : 0;
}

int32_t CurrentRoomIndex()
{
    // 0 is also the answer without a game, so it does not prove that a room with index 0 is
    // current.
    return g_Game != nullptr ? g_Game->GetLevel().GetCurrentRoomIndex() : 0;
}

bool RoomHasSurpriseMiniboss()
{
    const RoomDescriptor* descriptor = CurrentDescriptor();
    return descriptor != nullptr && descriptor->GetSurpriseMiniboss();
}

bool IsRoomChallengeDone()
{
    const Room* room = CurrentRoom();
    return room != nullptr && room->IsAmbushDone();
}

bool IsAmbushActive()
{
    return g_Game != nullptr && g_Game->GetAmbush().IsActive();
}

int32_t RoomVisitedCount(int32_t roomIndex)
{
    // Asks about the room at the given index, which need not be the one the players are in.
    return g_Game != nullptr ? g_Game->GetLevel().GetRoomByIdx(roomIndex).VisitedCount : 0;
}

bool IsRoomIndexClear(int32_t roomIndex)
{
    return g_Game != nullptr && g_Game->GetLevel().GetRoomByIdx(roomIndex).IsClear();
}

int32_t GreedTreasureRoomIndex()
{
    // -1 stands for no such room when there is no game.
    return g_Game != nullptr ? g_Game->GetLevel().GetSpecialTreasureRoomIndex() : -1;
}

int32_t GreedModeWave()
{
    return g_Game != nullptr ? g_Game->GetLevel().GetGreedModeWave() : 0;
}

bool LevelHasBossChallenge()
{
    return g_Game != nullptr && g_Game->GetLevel().HasBossChallenge();
}

// Collects the hearts of the players and leaves the decision to the level, which then needs no
// access to the players.
bool CanOpenChallengeRoom(int32_t roomIndex)
{
    if (g_Game == nullptr)
        return false;
    // Players of 4 and 3 hearts give AllPlayersHearts 7 but Hearts 4: the sum runs over all
    // players, while the other three values are the first player's alone. Soul hearts are not part
    // of the sum.
    Level::ChallengeHearts hearts;
    for (int32_t i = 0; i < g_Game->GetNumPlayers(); ++i)
        if (const Entity_Player* player = g_Game->GetPlayer(static_cast<uint32_t>(i)))
            hearts.AllPlayersHearts += player->Health.Hearts;
    // With no first player the three values keep the defaults of ChallengeHearts, and the level is
    // still asked.
    if (const Entity_Player* first = FirstPlayer())
    {
        hearts.Hearts = first->Health.Hearts;
        hearts.SoulHearts = first->Health.SoulHearts;
        hearts.MaxHearts = first->Health.MaxHearts;
    }
    return g_Game->GetLevel().CanOpenChallengeRoom(roomIndex, hearts);
}

void UncoverHiddenDoor(int32_t roomIndex, int32_t slot)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().UncoverHiddenDoor(roomIndex, slot);
}

void UpdateLevelVisibility()
{
    if (g_Game != nullptr)
        g_Game->GetLevel().UpdateVisibility();
}

void SetLeaveDoor(int32_t slot)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().SetLeaveDoor(slot);
}

int32_t EnterDoor()
{
    // -1 stands for no door when there is no game.
    return g_Game != nullptr ? g_Game->GetLevel().GetEnterDoor() : -1;
}

int32_t DungeonReturnRoomIndex()
{
    return g_Game != nullptr ? g_Game->GetLevel().GetDungeonReturnRoomIndex() : 0;
}

void StartRoomTransition(int32_t roomIndex, int32_t direction, int32_t type)
{
    if (g_Game != nullptr)
        g_Game->GetRoomTransition().Start(roomIndex, direction, type);
}

void IncreaseEventCounter(int32_t counter, int32_t amount)
{
    // Modified runs leave the persistent counters untouched, the same rule CanUnlockAchievement
    // applies to achievements.
    if (g_Manager != nullptr && g_Game != nullptr && !g_Game->IsModifiedRun())
        g_Manager->GetPersistentGameData().IncreaseEventCounter(counter, amount);
}

void CrossfadeMusicKeepingQueue(int32_t music)
{
    if (g_Manager == nullptr)
        return;
    Music& player = g_Manager->GetMusic();
    // The queued track must be read before the crossfade starts and queued again after it; in the
    // other order, a crossfade that changes the queue would lose the track meant to follow.
    const int32_t follow = player.GetQueuedMusicID();
    player.Crossfade(music);
    player.Queue(follow);
}

void SpawnParticles(const Vector2& position, int32_t effectVariant, int32_t count, float speed)
{
    // Untinted, each effect at its own height.
    constexpr float kOwnHeight = 100000.0f;
    if (g_Game != nullptr)
        g_Game->SpawnParticles(position, effectVariant, count, speed, ColorMod(), kOwnHeight);
}

bool PlayerHasGoldenKey()
{
    const Entity_Player* player = FirstPlayer();
    return player != nullptr && player->HasGoldenKey();
}

int32_t PlayerCoins()
{
    const Entity_Player* player = FirstPlayer();
    return player != nullptr ? player->GetNumCoins() : 0;
}

void PlayerAddCoins(int32_t amount)
{
    if (Entity_Player* player = FirstPlayer())
        player->AddCoins(amount);
}

bool PlayerTryUseKey()
{
    Entity_Player* player = FirstPlayer();
    // False covers both a missing player and a key that could not be used, so a door can stay shut
    // on false without asking why.
    return player != nullptr && player->TryUseKey();
}

bool PlayerHasCollectible(int32_t collectible)
{
    const Entity_Player* player = FirstPlayer();
    return player != nullptr && player->HasCollectible(collectible);
}

bool PlayerHasTrinket(int32_t trinket)
{
    const Entity_Player* player = FirstPlayer();
    return player != nullptr && player->HasTrinket(trinket);
}

bool PlayerHasCollectibleEffect(int32_t collectible)
{
    const Entity_Player* player = FirstPlayer();
    // Asks the player's effects and not the items held, so the answer can differ from
    // PlayerHasCollectible for the same id.
    return player != nullptr && player->GetEffects().HasCollectibleEffect(collectible);
}

int32_t PlayerItemState()
{
    const Entity_Player* player = FirstPlayer();
    return player != nullptr ? player->Actives.ItemState : 0;
}

int32_t PlayerMovementDirection()
{
    const Entity_Player* player = FirstPlayer();
    // -1 stands for no direction when there is no player, whereas the item state above falls back
    // to 0.
    return player != nullptr ? player->MovementDirection : -1;
}

} // namespace Run
