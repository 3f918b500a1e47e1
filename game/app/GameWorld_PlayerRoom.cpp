// What the players' per-frame items ask of the room the game holds.
#include "app/GameWorld.h"

#include "app/Game.h"
#include "room/Room.h"

using ZIRK::Math::Vector2;

Vector2 GameWorld::RoomRandomSpawnPosition() const
{
    const Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr;
    return room != nullptr ? room->GetRandomSpawnPosition() : Vector2();
}

void GameWorld::PlaceLadder(const Vector2& position, const Vector2& velocity, Entity* ladder)
{
    if (Room* room = g_Game != nullptr ? g_Game->GetRoom() : nullptr)
        room->TryPlaceLadder(position, velocity, ladder);
}
