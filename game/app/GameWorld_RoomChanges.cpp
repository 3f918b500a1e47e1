#include "app/GameWorld.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "app/Game.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityPartition.h"
#include "pickups/Entity_Pickup.h"
#include "room/Room.h"
#include "weapons/Entity_Tear.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kMaxPricedPickups = 64;
constexpr int32_t kMaxCaughtShots = 64;
// The room keeps no more deaths than this; a forgotten one stays listed until newer deaths push
// it out, so this many keys always cover every forgotten death still listed.
constexpr size_t kForgottenCapacity = 64;

// Keys run over the whole program, so a key of a room left long ago never matches a new death.
int32_t s_forgotten[kForgottenCapacity];
size_t s_forgottenCount = 0;
size_t s_forgottenNext = 0;

Room* CurrentGameRoom()
{
    return g_Game != nullptr ? g_Game->GetRoom() : nullptr;
}

bool IsForgotten(int32_t key)
{
    return std::find(s_forgotten, s_forgotten + s_forgottenCount, key) != s_forgotten + s_forgottenCount;
}

// A caught shot flies back the way it came as the player's tear.
void TurnIntoTear(Room& room, Entity& shot, Entity* player)
{
    Entity* spawned =
        room.Spawn(EntTear, TearBlood, shot.Position - shot.Velocity, shot.Velocity * -1.0f, player, 0, Random());
    if (auto* tear = dynamic_cast<Entity_Tear*>(spawned))
    {
        tear->SetParent(player);
        tear->Scale = 1.0f;
        tear->BaseScale = 1.0f;
        tear->ResetSpriteScale();
    }
    shot.Remove();
}

} // namespace

bool GameWorld::MakeRandomPickupFree(RNG& rng)
{
    Room* room = CurrentGameRoom();
    if (room == nullptr || room->GetEntities() == nullptr)
        return false;
    Entity_Pickup* priced[kMaxPricedPickups];
    int32_t count = 0;
    for (Entity* entity : room->GetEntities()->GetRoomList())
        if (auto* pickup = dynamic_cast<Entity_Pickup*>(entity);
            pickup != nullptr && !pickup->IsDead() && pickup->Price != 0 && count < kMaxPricedPickups)
            priced[count++] = pickup;
    if (count == 0)
        return false;
    priced[rng.RandomInt(static_cast<uint32_t>(count))]->SetPrice(0);
    return true;
}

int32_t GameWorld::TakeCollectibleFromList(const int32_t* ids, int32_t count, uint32_t seed, int32_t fallback)
{
    if (g_Game == nullptr || ids == nullptr || count <= 0)
        return 0;
    ItemPool& pool = g_Game->GetItemPool();
    const int32_t id = pool.GetCollectibleFromList(std::span<const int32_t>(ids, static_cast<size_t>(count)), seed,
                                                   fallback);
    pool.AddRoomBlacklist(id);
    return id;
}

int32_t GameWorld::RecentDeaths(Vector2* positions, int32_t* keys, int32_t capacity)
{
    Room* room = CurrentGameRoom();
    if (room == nullptr)
        return 0;
    int32_t written = 0;
    for (int i = 0; i < room->GetRecentDeathCount() && written < capacity; ++i)
    {
        const RoomDeathRecord record = room->GetRecentDeath(i);
        if (IsForgotten(record.Sequence))
            continue;
        positions[written] = record.Position;
        keys[written] = record.Sequence;
        ++written;
    }
    return written;
}

void GameWorld::ForgetRecentDeath(int32_t key)
{
    s_forgotten[s_forgottenNext] = key;
    s_forgottenNext = (s_forgottenNext + 1) % kForgottenCapacity;
    s_forgottenCount = std::min(s_forgottenCount + 1, kForgottenCapacity);
}

void GameWorld::TurnShotsIntoTears(Entity* player, float radius)
{
    Room* room = CurrentGameRoom();
    if (room == nullptr || room->GetEntities() == nullptr || player == nullptr)
        return;
    // The spawns below change the lists the query answers from.
    Entity* shots[kMaxCaughtShots];
    int32_t count = 0;
    for (Entity* entity :
         room->GetEntities()->QueryRadius(player->Position, radius, static_cast<uint32_t>(EntityPartition::EnemyProjectile)))
        if (entity->Type == EntProjectile && !entity->IsDead() && count < kMaxCaughtShots)
            shots[count++] = entity;
    for (int32_t i = 0; i < count; ++i)
        TurnIntoTear(*room, *shots[i], player);
}

void GameWorld::Darken(float darkness, int32_t frames)
{
    if (g_Game != nullptr)
        g_Game->Darken(darkness, frames);
}

void GameWorld::EmitBloodFromWalls(int32_t duration, int32_t count)
{
    if (Room* room = CurrentGameRoom())
        room->EmitBloodFromWalls(duration, count);
}
