#include "player/PlayerManager.h"

#include <algorithm>

#include "System/Log.h"
#include "core/NamedIds.h"
#include "core/Run.h"
#include "core/RunPlayer.h"
#include "entity/EntityList.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kManagerShift = 34;
constexpr uint32_t kBabyShift = 35;
constexpr float kStartX = 320.0f;
constexpr float kStartY = 400.0f;

} // namespace

PlayerManager::PlayerManager()
{
    m_players.reserve(kMaxPlayers);
    m_babyRng.SetSeed(RNG::kDefaultSeed, kBabyShift);
}

PlayerManager::~PlayerManager() = default;

void PlayerManager::Init(int32_t playerType, uint32_t seed)
{
    m_rng.SetSeed(seed, kManagerShift);
    m_firstPlayerType = playerType;
    Entity_Player* player = m_players.empty() ? nullptr : m_players.front();
    if (player == nullptr)
    {
        if (m_mainPlayer == nullptr)
            m_mainPlayer = std::make_unique<Entity_Player>();
        player = m_mainPlayer.get();
        m_players.push_back(player);
    }
    player->SetItemConfig(m_itemConfig != nullptr ? m_itemConfig : Run::ItemConfiguration());
    player->Init(EntPlayer, 0, playerType, seed);
    player->Position = Vector2(kStartX, kStartY);
    if (!player->IsInList())
        if (EntityList* entities = Run::RoomEntities())
            entities->Add(player);
    std::fill(std::begin(m_joinSlots), std::end(m_joinSlots), JoinSlot());
    m_pendingJoins = 0;
    // Not built yet: the babies offered to joining players; none is offered.
    m_babyChoiceCount = 0;
}

bool PlayerManager::HasPlayers() const
{
    if (!m_players.empty())
        return true;
    Log(LOG_ASSERT, "Player Manager must always have at least one player\n");
    return false;
}

Entity_Player* PlayerManager::GetPlayer(int32_t index) const
{
    if (!HasPlayers())
        return nullptr;
    if (index < 0 || index >= GetNumPlayers())
        index = 0;
    return m_players[static_cast<size_t>(index)];
}

int32_t PlayerManager::GetPlayerIndex(const Entity_Player* player) const
{
    const auto found = std::find(m_players.begin(), m_players.end(), player);
    return found == m_players.end() ? -1 : static_cast<int32_t>(found - m_players.begin());
}

bool PlayerManager::AddPlayer(Entity_Player* player)
{
    if (player == nullptr || m_players.size() >= kMaxPlayers)
        return false;
    m_players.push_back(player);
    return true;
}

void PlayerManager::RemovePlayer(Entity_Player* player)
{
    // Not built yet: a leaving co-op player's hearts and familiars going back to the main player.
    const auto found = std::find(m_players.begin(), m_players.end(), player);
    if (found == m_players.end())
        return;
    m_players.erase(found);
    player->Remove();
}

int32_t PlayerManager::TriggerRoomClear()
{
    for (Entity_Player* player : m_players)
        player->TriggerRoomClear();
    return GetNumPlayers();
}

void PlayerManager::TriggerRoomLoad()
{
    for (Entity_Player* player : m_players)
        player->TriggerRoomLoad();
    // Not built yet: the preload group of the players' tears.
}

void PlayerManager::TriggerNewRoom()
{
    for (Entity_Player* player : m_players)
        player->TriggerNewRoom();
}
