#include "app/Game.h"
#include "app/GameWorld.h"
#include "level/Level.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/Room.h"

void GameWorld::RecordRedHeartDamage()
{
    if (g_Game == nullptr)
        return;
    g_Game->GetLevel().SetRedHeartDamage();
    if (Room* room = g_Game->GetRoom())
        room->SetRedHeartDamage();
}

void GameWorld::DiscardSavedRun()
{
    if (g_Game != nullptr)
        g_Game->DiscardSavedRun();
}

void GameWorld::EndRun(int32_t ending)
{
    if (g_Game != nullptr)
        g_Game->End(ending);
}

void GameWorld::TellPlayersOfEnemyDeath(const Entity& npc)
{
    if (g_Game == nullptr)
        return;
    PlayerManager& players = g_Game->GetPlayerManager();
    for (int32_t i = 0; i < players.GetNumPlayers(); ++i)
        players.GetPlayerAt(i)->TriggerEnemyDeath(npc);
}
