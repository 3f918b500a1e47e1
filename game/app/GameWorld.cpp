#include "app/GameWorld.h"

#include "app/Game.h"
#include "app/Manager.h"
#include "core/RoomType.h"
#include "core/ids/SoundIds.h"
#include "grid/GridEntity_Door.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "mods/ModManager.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "save/PersistentGameData.h"
#include "save/Seeds.h"
#include "System/Log.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int kDoorSlots = 8;
// The floor's flag that a crawl space was revealed.
constexpr int32_t kStateFlagCrawlSpace = 13;

} // namespace

RoomServices* GameWorld::CurrentRoom()
{
    return g_Game != nullptr ? g_Game->GetRoom() : nullptr;
}

void GameWorld::AddEncounteredBoss(int32_t type, int32_t variant)
{
    if (g_Game != nullptr)
        g_Game->AddEncounteredBoss(type, variant);
}

bool GameWorld::RemoveTrinketFromPool(int32_t id)
{
    return g_Game != nullptr && g_Game->GetItemPool().RemoveTrinket(id);
}

bool GameWorld::RemoveCollectibleFromPool(int32_t id)
{
    return g_Game != nullptr && g_Game->GetItemPool().RemoveCollectible(id);
}

void GameWorld::AddPoolUpgrade(int32_t amount, int32_t poolType)
{
    if (g_Game != nullptr)
        g_Game->GetItemPool().AddBibleUpgrade(amount, poolType);
}

Vector2 GameWorld::EnterPosition() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetEnterPosition() : Vector2();
}

int32_t GameWorld::EnterDoor() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetEnterDoor() : -1;
}

int32_t GameWorld::LastStageWithHealth() const
{
    return g_Game != nullptr ? g_Game->GetLastLevelWithoutHalfHp() : 0;
}

void GameWorld::SetLastStageWithHealth(int32_t stage)
{
    if (g_Game != nullptr)
        g_Game->SetLastLevelWithoutHalfHp(stage);
}

ItemHistory* GameWorld::RunItemHistory()
{
    return g_Game != nullptr ? &g_Game->GetItemHistory() : nullptr;
}

int32_t GameWorld::LastItemPoolType() const
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetLastPool() : 0;
}

uint32_t GameWorld::FloorDungeonPlacementSeed() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetDungeonPlacementSeed() : 0;
}

void GameWorld::OpenPauseScreen()
{
    if (g_Game != nullptr)
        g_Game->GetPauseScreen().Open();
}

bool GameWorld::ShowsChargeBars() const
{
    return g_Manager != nullptr && g_Manager->GetOptions().ChargeBars != 0;
}

bool GameWorld::ControllersRumble() const
{
    return g_Manager != nullptr && g_Manager->GetOptions().RumbleEnabled != 0;
}

void GameWorld::SetPlayerTearsPreloaded(bool loaded)
{
    if (g_Game == nullptr)
        return;
    if (loaded)
        g_Game->GetPreloadManager().LoadGroup("player tears");
    else
        g_Game->GetPreloadManager().UnloadGroup("player tears");
}

void GameWorld::CountPickup(int32_t variant, int32_t subType)
{
    if (g_Game != nullptr)
        g_Game->GetScoreSheet().CountPickup(variant, subType);
}

void GameWorld::IncreaseEventCounter(int32_t counter, int32_t amount)
{
    if (g_Manager != nullptr && g_Game != nullptr && !g_Game->IsModifiedRun())
        g_Manager->GetPersistentGameData().IncreaseEventCounter(counter, amount);
}

void GameWorld::CrossfadeMusicKeepingQueue(int32_t music)
{
    if (g_Manager == nullptr)
        return;
    Music& player = g_Manager->GetMusic();
    const int32_t follow = player.GetQueuedMusicID();
    player.Crossfade(music);
    player.Queue(follow);
}

// The text also reaches the log, for whoever follows a run there.
void GameWorld::ShowHudText(const std::string& text)
{
    Log(LOG_INFO, "HUD text: %s\n", text.c_str());
    if (g_Game != nullptr)
        g_Game->GetHUD().ShowText(text, std::string(), std::string());
}

uint32_t GameWorld::Curses() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetCurses() : 0;
}

int32_t GameWorld::CurrentRoomIndex() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetCurrentRoomIndex() : 0;
}

int32_t GameWorld::PreviousRoomIndex() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetPreviousRoomIndex() : 0;
}

int32_t GameWorld::RoomVisitedCount(int32_t roomIndex) const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetRoomByIdx(roomIndex).VisitedCount : 0;
}

bool GameWorld::IsRoomIndexClear(int32_t roomIndex) const
{
    return g_Game != nullptr && g_Game->GetLevel().GetRoomByIdx(roomIndex).IsClear();
}

bool GameWorld::IsRoomIndexChallengeDone(int32_t roomIndex) const
{
    return g_Game != nullptr && g_Game->GetLevel().GetRoomByIdx(roomIndex).GetChallengeDone();
}

int32_t GameWorld::WaveTreasureRoomIndex() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetSpecialTreasureRoomIndex() : -1;
}

int32_t GameWorld::WaveModeWave() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetWaveModeWave() : 0;
}

bool GameWorld::LevelHasBossChallenge() const
{
    return g_Game != nullptr && g_Game->GetLevel().HasBossChallenge();
}

bool GameWorld::CanOpenChallengeRoom(int32_t roomIndex) const
{
    if (g_Game == nullptr)
        return false;
    Level::ChallengeHearts hearts;
    for (int32_t i = 0; i < g_Game->GetNumPlayers(); ++i)
        if (const Entity_Player* player = g_Game->GetPlayer(static_cast<uint32_t>(i)))
            hearts.AllPlayersHearts += player->Health.Hearts;
    if (g_Game->GetNumPlayers() > 0)
    {
        if (const Entity_Player* first = g_Game->GetPlayer(0))
        {
            hearts.Hearts = first->Health.Hearts;
            hearts.SoulHearts = first->Health.SoulHearts;
            hearts.MaxHearts = first->Health.MaxHearts;
        }
    }
    return g_Game->GetLevel().CanOpenChallengeRoom(roomIndex, hearts);
}

void GameWorld::UncoverHiddenDoor(int32_t roomIndex, int32_t slot)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().UncoverHiddenDoor(roomIndex, slot);
}

void GameWorld::UpdateLevelVisibility()
{
    if (g_Game != nullptr)
        g_Game->GetLevel().UpdateVisibility();
}

void GameWorld::SetLeaveDoor(int32_t slot)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().SetLeaveDoor(slot);
}

int32_t GameWorld::DungeonReturnRoomIndex() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetDungeonReturnRoomIndex() : 0;
}

void GameWorld::SetDungeonReturn(const Vector2& position, int32_t roomIndex)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().SetDungeonReturn(position, roomIndex);
}

void GameWorld::StartRoomTransition(int32_t roomIndex, int32_t direction, int32_t type)
{
    if (g_Game != nullptr)
        g_Game->GetRoomTransition().Start(roomIndex, direction, type);
}

bool GameWorld::IsAmbushActive() const
{
    return g_Game != nullptr && g_Game->GetAmbush().IsActive();
}

bool GameWorld::LevelStateFlag(int32_t flag) const
{
    return g_Game != nullptr && g_Game->GetLevel().GetStateFlag(flag);
}

void GameWorld::SetLevelStateFlag(int32_t flag, bool on)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().SetStateFlag(flag, on);
}

bool GameWorld::GameStateFlag(int32_t flag) const
{
    return g_Game != nullptr && g_Game->GetStateFlag(flag);
}

void GameWorld::SetGameStateFlag(int32_t flag)
{
    if (g_Game != nullptr)
        g_Game->SetStateFlag(flag, true);
}

void GameWorld::AddAngelRoomChance(float chance)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().AddAngelRoomChance(chance);
}

void GameWorld::TeleportToAngelRoom()
{
    if (g_Game == nullptr)
        return;
    g_Game->GetLevel().InitializeDevilAngelRoom(true, false);
    g_Game->GetLevel().SetLeaveDoor(-1);
    g_Game->GetRoomTransition().Start(-1, -1, 3);
}

void GameWorld::StartStageTransition(bool sameStage, int32_t transitionType)
{
    if (g_Game != nullptr)
        g_Game->StartStageTransition(sameStage, transitionType);
}

void GameWorld::ForgetStageSeed(int32_t stage)
{
    if (g_Game != nullptr)
        g_Game->GetSeeds().ForgetStageSeed(stage);
}

int32_t GameWorld::TakeCollectibleFromPool(int32_t pool, uint32_t seed)
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetCollectible(pool, true, seed) : 0;
}

int32_t GameWorld::DrawCard(uint32_t seed, bool playing, bool runes, bool onlyRunes) const
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetCard(seed, playing, runes, onlyRunes) : 0;
}

int32_t GameWorld::DrawTrinket()
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetTrinket() : 0;
}

int32_t GameWorld::DailySpecialDate() const
{
    if (g_Game == nullptr || !g_Game->GetDailyChallenge().IsActive())
        return 0;
    return g_Game->GetDailyChallenge().GetSpecialDateIdOfDay();
}

int32_t GameWorld::EventCounter(int32_t counter) const
{
    if (g_Manager == nullptr)
        return 0;
    return static_cast<int32_t>(g_Manager->GetPersistentGameData().GetEventCounter(counter));
}

void GameWorld::IdentifyPill(int32_t colour)
{
    if (g_Game != nullptr)
        g_Game->GetItemPool().IdentifyPill(colour);
}

void GameWorld::AddCurse(uint32_t curses)
{
    if (g_Game != nullptr)
        g_Game->GetLevel().AddCurse(curses, false, g_Game->MakeFloorInputs(), g_Game->GetRoomConfig());
}

void GameWorld::RevealFloor()
{
    if (g_Game == nullptr)
        return;
    g_Game->GetLevel().SetCanSeeEverything(true);
    g_Game->GetLevel().UpdateVisibility();
}

void GameWorld::MoveToRandomRoom(bool includeSpecial, uint32_t seed)
{
    if (g_Game != nullptr)
        g_Game->MoveToRandomRoom(includeSpecial, seed);
}

void GameWorld::AddPixelation(int32_t frames)
{
    if (g_Game != nullptr)
        g_Game->AddPixelation(frames);
}

void GameWorld::ShowItemText(const std::string& title, const std::string& subtitle)
{
    if (g_Game != nullptr)
        g_Game->GetHUD().ShowItemText(title, subtitle);
}

uint32_t GameWorld::CurrentStageSeed() const
{
    return g_Game != nullptr ? g_Game->GetSeeds().GetStageSeed(g_Game->GetLevel().GetStage()) : 0;
}

bool GameWorld::SetupCardSprite(int32_t cardId, ANM2& sprite) const
{
    return g_ModManager.SetupCardSprite(cardId, sprite);
}

int32_t GameWorld::DrawCollectibleFromPool(int32_t pool, uint32_t seed)
{
    return g_Game != nullptr ? g_Game->GetItemPool().GetCollectible(pool, false, seed) : 0;
}
