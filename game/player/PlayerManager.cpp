/*
 * Keeps the run's player list, whose first entry is treated as the main player, and passes the
 * room hooks on to everyone in it. Init prepares the main player, the generators and the baby
 * choices, and must come before anything that needs a player. RemovePlayer settles what a co-op
 * baby leaves behind while it is still in the list, then takes it out. RemoveAllPlayers relies on
 * this by removing the others first.
 */
#include "player/PlayerManager.h"

#include <algorithm>

#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/SeedEffectIds.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/FeedbackServices.h"
#include "entity/RoomServices.h"
#include "player/Entity_Player.h"

using ZIRK::Math::Vector2;

namespace {

constexpr uint32_t kManagerShift = 34;
constexpr uint32_t kBabyShift = 35;
constexpr float kStartX = 320.0f;
constexpr float kStartY = 400.0f;
constexpr int32_t kWeaponTears = 1;
// The babies 0..58 are the basic ones a joining player may choose from.
constexpr int32_t kBasicBabies = 59;
constexpr uint32_t kBabyChoiceShift = 27;

} // namespace

PlayerManager::PlayerManager()
{
    // AddPlayer and SpawnCoPlayer both stop at this size, so the list does not reallocate.
    m_players.reserve(kMaxPlayers);
    m_babyRng.SetSeed(RNG::kDefaultSeed, kBabyShift);
}

// Defined here because the unique_ptr needs the complete Entity_Player, which the header only
// declares.
PlayerManager::~PlayerManager() = default;

void PlayerManager::Init(int32_t playerType, uint32_t seed)
{
    m_rng.SetSeed(seed, kManagerShift);
    m_firstPlayerType = playerType;
    Entity_Player* player = m_players.empty() ? nullptr : m_players.front();
    if (player == nullptr)
    {
        // A main player made for an earlier run is used again after the list was emptied.
        if (m_mainPlayer == nullptr)
            m_mainPlayer = std::make_unique<Entity_Player>();
        player = m_mainPlayer.get();
        m_players.push_back(player);
    }
    player->SetItemConfig(m_itemConfig != nullptr ? m_itemConfig : Run::ItemConfiguration());
    player->Init(EntPlayer, 0, playerType, seed);
    player->Position = Vector2(kStartX, kStartY);
    // A reused player may still be in a room list, and must not be added twice.
    if (!player->IsInList())
        if (EntityList* entities = ActiveRoom().RoomEntities())
            entities->Add(player);
    std::fill(std::begin(m_joinSlots), std::end(m_joinSlots), JoinSlot());
    m_pendingJoins = 0;
    InitBabyChoices(seed);
}

void PlayerManager::InitBabyChoices(uint32_t seed)
{
    int32_t unlocked[kBasicBabies] = {};
    int32_t count = 0;
    const EntityConfig* store = GetEntityConfig();
    // The limit also keeps the writes inside unlocked, which has room for just the basic babies.
    const size_t babies = store != nullptr ? std::min(store->Babies.size(), static_cast<size_t>(kBasicBabies)) : 0;
    for (size_t i = 0; i < babies; ++i)
    {
        const BabyConfig& baby = store->Babies[i];
        if (baby.Achievement < 0 || Run::IsAchievementUnlocked(baby.Achievement))
            unlocked[count++] = baby.Id;
    }
    RNG rng;
    rng.SetSeed(seed, kBabyChoiceShift);
    ShuffleInts(unlocked, unlocked + count, rng);
    // With 8 unlocked babies the first 5 after the shuffle are offered, with 3 all of them. With
    // none the count is 0, and UpdateController lets players join without choosing.
    m_babyChoiceCount = std::min(count, kBabyChoices);
    std::copy(unlocked, unlocked + m_babyChoiceCount, m_babyChoices);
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
    const auto found = std::find(m_players.begin(), m_players.end(), player);
    if (found == m_players.end())
        return;
    if (player->Variant == PlayerCoopBaby)
    {
        player->CoOp.ApplyBabyLeavePenalty();
        // If the leaving player is itself the first there is nobody to give to, and main stays
        // null.
        Entity_Player* main = m_players.front() != player ? m_players.front() : nullptr;
        if (main != nullptr && !main->IsDead() && !Run::Facts().SeedEffects.test(SeedFreeCoPlayerHealth))
            GiveBackHealth(*player, *main);
        ReleaseFamiliars(*player, main);
        player->RemoveOwnedEntities();
    }
    // This invalidates iterators into the list, so a caller looping over the players must stop
    // after the call.
    m_players.erase(found);
    player->Remove();
}

void PlayerManager::RemoveAllPlayers()
{
    // Each removal moves the next player into place 1. The main player stays in front until the
    // end to receive health and familiars.
    while (m_players.size() >= 2)
        RemovePlayer(m_players[1]);
    m_players.clear();
}

int32_t PlayerManager::TriggerRoomClear()
{
    for (Entity_Player* player : m_players)
        player->TriggerRoomClear();
    return GetNumPlayers();
}

void PlayerManager::TriggerRoomLoad()
{
    bool tears = false;
    for (Entity_Player* player : m_players)
    {
        player->TriggerRoomLoad();
        // Only the weapon test is skipped once one player has tears; the room hook above still
        // runs for everyone.
        tears = tears || player->HasWeaponType(kWeaponTears);
    }
    Feedback().SetPlayerTearsPreloaded(tears);
}

void PlayerManager::TriggerNewRoom()
{
    for (Entity_Player* player : m_players)
        player->TriggerNewRoom();
}
