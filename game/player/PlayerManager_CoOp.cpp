/*
 * Handles co-op players from joining to leaving. Update polls the controllers: a join press from a
 * new one either opens a choosing slot or spawns a baby at once, and from a playing one it makes
 * that player leave. A confirmed choice goes through HandleCoPlayerJoin, which spawns the baby,
 * moves health and a familiar over from the main player and copies its items. GiveBackHealth and
 * ReleaseFamiliars undo part of that when RemovePlayer calls them. Waiting slots stay packed at
 * the front of m_joinSlots, with m_pendingJoins as their count.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Input/Manager.h"
#include "Math/Random.h"
#include "System/Log.h"
#include "core/Run.h"
#include "core/ids/CoopIds.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/SeedEffectIds.h"
#include "core/ids/SoundIds.h"
#include "entity/EntityConfig.h"
#include "entity/EntityList.h"
#include "entity/RoomServices.h"
#include "familiars/Entity_Familiar.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "roomgrid/RoomGrid.h"

using ZIRK::Math::Vector2;

namespace {

constexpr int32_t kJoinAction = 19;
constexpr int32_t kChoiceLeftAction = 20;
constexpr int32_t kChoiceRightAction = 21;
constexpr int32_t kConfirmAction = 14;
constexpr int32_t kCancelAction = 15;
constexpr int32_t kRefusedSound = 187;
constexpr int32_t kBabyRngShift = 35;
constexpr int32_t kArrivalCooldown = 150;
// The main player needs two whole hearts to share, three halves to let anyone in.
constexpr int32_t kMinSharedHearts = 2;
// Counted in half hearts of red and soul health together; UpdateController tests it before a slot
// opens.
constexpr int32_t kMinJoinHealth = 3;
constexpr int32_t kMinWantedHealth = 2;
// Multiplied by the velocity, this gives a second danger point 45 steps ahead of each shot or
// monster.
constexpr float kDangerLookAhead = 30.0f * 1.5f;
constexpr float kNoDanger = 1.0e8f;
// The square of 120, compared with squared distances so that no root is needed.
constexpr float kSafeDistanceSq = 14400.0f;
constexpr int32_t kSpotSearchEnd = 150;
constexpr int32_t kSpotSearchStep = 3;
constexpr float kSpotSearchStart = 30.0f;
constexpr float kTwoToMinus32 = 1.0f / 4294967296.0f;
// Heart slots a player can show, and the containers behind them.
constexpr int32_t kMaxHeartSlots = 48;
// Two points per shot or monster; the room holds far fewer.
constexpr int32_t kMaxDangerPoints = 1024;

bool HasSeed(int32_t seed)
{
    return Run::Facts().SeedEffects.test(static_cast<size_t>(seed));
}

enum class SlotKind
{
    Bone,
    Soul,
    Container,
};

} // namespace

Entity_Player* PlayerManager::SpawnCoPlayer(int32_t subtype)
{
    if (m_players.size() >= kMaxPlayers)
    {
        Log(LOG_INFO, "[warn] cannot spawn P2, already exists.\n");
        return nullptr;
    }
    auto* player = new Entity_Player();
    player->SetItemConfig(m_itemConfig != nullptr ? m_itemConfig : Run::ItemConfiguration());
    // The player is in the list before its Init runs, so it already has a place there and counts
    // as a player.
    m_players.push_back(player);
    if (subtype < 0)
        subtype = PlayerCoOp::BABY_BASIC;
    // A negative subtype was turned into BABY_BASIC above, so both mean a random pick. The pick
    // covers the store's records from BABY_BASIC to the end; without such records it stays at
    // BABY_BASIC itself.
    if (subtype == PlayerCoOp::BABY_BASIC)
    {
        // Both branches draw from m_rng exactly once, so each spawn moves the run's generator on
        // by one step whatever the subtype.
        const uint32_t seed = m_rng.Next();
        const EntityConfig* store = GetEntityConfig();
        const uint32_t babies = store != nullptr ? static_cast<uint32_t>(store->Babies.size()) : 0;
        const uint32_t basic = babies > PlayerCoOp::BABY_BASIC ? babies - PlayerCoOp::BABY_BASIC : 0;
        const uint32_t pick = basic > 0 ? Random() % basic : 0;
        player->Init(EntPlayer, PlayerCoopBaby, PlayerCoOp::BABY_BASIC + static_cast<int32_t>(pick), seed);
    }
    else
    {
        // The baby generator gets its new seed before Init runs.
        if (subtype == PlayerCoOp::kRandomBabySkin)
            m_babyRng.SetSeed(Random(), kBabyRngShift);
        player->Init(EntPlayer, PlayerCoopBaby, subtype, m_rng.Next());
    }
    if (EntityList* entities = ActiveRoom().RoomEntities())
        entities->Add(player);
    return player;
}

Entity_Player* PlayerManager::HandleCoPlayerJoin(int32_t subtype, int32_t controller)
{
    if (!HasPlayers())
        return nullptr;
    Entity_Player& main = *m_players.front();
    const PlayerHealth& health = main.Health;
    // Counts hearts, rounding halves up: 3 red points in 6 points of containers make 2, one bone
    // heart adds 1, and 1 soul point adds 1, which gives 4. Red beyond the containers is left out.
    const int32_t wholeHearts =
        (std::min(health.MaxHearts, health.Hearts) + 1) / 2 + health.BoneHearts + (health.SoulHearts + 1) / 2;
    const bool freeHealth = HasSeed(SeedFreeCoPlayerHealth);
    // The test comes before the spawn, because a spawned player is already in the list and the
    // room.
    if (wholeHearts < kMinSharedHearts && !freeHealth)
        return nullptr;
    Log(LOG_INFO, "Spawn co-player!\n");
    Entity_Player* joined = SpawnCoPlayer(subtype);
    if (joined == nullptr)
        return nullptr;
    joined->Look.PlayExtraAnimation("Appear");
    joined->SetMinDamageCooldown(kArrivalCooldown);
    joined->ControllerIndex = controller;
    joined->Position = FindCoPlayerSpawnPosition(main.Position.X, main.Position.Y);
    // Takes away the containers the baby started with, so that its red health comes from the steps
    // below.
    joined->Health.AddMaxHearts(-joined->Health.MaxHearts, false);
    joined->CoOp.ApplyBabyJoinBonus();
    if (freeHealth)
    {
        // Under this seed effect the newcomer gets one full container and the main player loses
        // nothing; RemovePlayer in turn gives nothing back.
        joined->Health.AddMaxHearts(2, false);
        joined->Health.AddHearts(2);
    }
    else
        ShareHealth(main, *joined);
    HandOverFamiliars(*joined);
    MirrorItems(main, *joined);
    return joined;
}

// The newcomer takes the main player's last heart slots: soul and bone hearts from the end of
// their row, then containers, until it holds about a quarter of the main player's health.
void PlayerManager::ShareHealth(Entity_Player& main, Entity_Player& joined)
{
    const PlayerHealth& health = main.Health;
    // All amounts are in half hearts. With 12 red points in 6 containers and nothing else, want is
    // 3; the first container costs 2 and leaves 1, the next would cost 2 again, so the newcomer
    // ends with one full container.
    int32_t want = std::max(kMinWantedHealth, (health.BoneHearts + health.Hearts + health.SoulHearts) / 4);
    Log(LOG_INFO, "Co-player wants %d HP\n", want);
    const int32_t rowSlots = std::clamp(health.BoneHearts + (health.SoulHearts + 1) / 2, 0, kMaxHeartSlots);
    SlotKind taken[kMaxHeartSlots + kMaxHeartSlots] = {};
    int32_t takenCount = 0;
    int32_t soulLeft = health.SoulHearts;
    int32_t redLeft = health.Hearts;
    int32_t bonesLeft = health.BoneHearts;
    int32_t containersLeft = health.MaxHearts / 2;
    int32_t redTaken = 0;
    int32_t soulTaken = 0;
    int32_t bonesTaken = 0;
    int32_t containersTaken = 0;
    // Slots at 0 and above are the soul and bone row, taken from its end; once slot is negative,
    // each further step takes a container.
    for (int32_t slot = rowSlots - 1; want > 0 && (slot >= 0 || containersLeft > 0); --slot)
    {
        SlotKind kind = SlotKind::Container;
        int32_t cost = 0;
        int32_t red = 0;
        if (slot >= 0 && main.Health.IsBoneHeart(slot))
        {
            kind = SlotKind::Bone;
            // Red health fills the containers first and then the bones in order, so this is what
            // the last bone holds. With 4 points of containers, 2 bones and 7 red, 7 - 4 - 4 + 2
            // gives 1; for the bone before it, 6 - 2 - 4 + 2 gives 2.
            red = std::clamp(redLeft - 2 * bonesLeft - health.MaxHearts + 2, 0, 2);
            cost = 1 + red;
        }
        else if (slot >= 0)
        {
            kind = SlotKind::Soul;
            // An odd total means the last soul heart is a half one, which costs 1.
            cost = soulLeft % 2 != 0 ? 1 : 2;
        }
        else
        {
            // An empty container still costs 2 although it brings no red along.
            cost = redLeft % 2 != 0 ? 1 : 2;
            red = std::min(cost, redLeft);
        }
        // The first slot is taken even if it costs more than wanted, such as a bone heart with 2
        // red at cost 3 against a want of 2. Later slots must fit.
        if (takenCount > 0 && cost > want)
            break;
        want -= cost;
        taken[takenCount++] = kind;
        switch (kind)
        {
        case SlotKind::Bone:
            --bonesLeft;
            ++bonesTaken;
            break;
        case SlotKind::Soul:
            soulLeft -= cost;
            soulTaken += cost;
            break;
        case SlotKind::Container:
            --containersLeft;
            ++containersTaken;
            break;
        }
        redLeft -= red;
        redTaken += red;
    }
    Log(LOG_INFO, "Taking %d red HP, %d soul HP and %d bone HP\n", redTaken, soulTaken, bonesTaken);
    // The slots were collected from the end of the row, so going backwards gives them to the
    // newcomer in their original order. Containers are skipped here and added together below.
    for (int32_t i = takenCount - 1; i >= 0; --i)
    {
        if (taken[i] == SlotKind::Bone)
            joined.Health.AddBoneHearts(1);
        else if (taken[i] == SlotKind::Soul)
            GiveSoulSlot(main, joined, soulTaken);
    }
    joined.Health.AddMaxHearts(2 * containersTaken, false);
    joined.Health.AddHearts(redTaken);
    // The main player pays only now, because GiveSoulSlot still reads its black hearts. Its red
    // points go before the bones and containers that held them.
    main.Health.AddSoulHearts(-soulTaken);
    main.Health.AddHearts(-redTaken);
    main.Health.AddBoneHearts(-bonesTaken);
    main.Health.AddMaxHearts(-2 * containersTaken, false);
}

// A soul slot keeps its black colour when the main player's heart at the newcomer's next
// soul position is black.
void PlayerManager::GiveSoulSlot(Entity_Player& main, Entity_Player& joined, int32_t soulTaken)
{
    // The first half of the next free soul heart, counted from 1: 0 points give 1, 2 give 3, and 3
    // give 5, since a half heart fills its slot.
    const int32_t next = (joined.Health.SoulHearts + 1) / 2 * 2 + 1;
    // With 3 points taken the first slot gets 2 and the second the remaining 1.
    const int32_t amount = std::min(2, soulTaken - joined.Health.SoulHearts);
    if (main.Health.IsBlackHeart(next))
    {
        // BlackHearts holds one bit per soul heart, so position 3 clears bit 1. The black colour
        // moves over instead of being doubled.
        main.Health.BlackHearts &= ~(1u << ((next - 1) / 2));
        joined.Health.AddBlackHearts(amount);
    }
    else
        joined.Health.AddSoulHearts(amount);
}

void PlayerManager::HandOverFamiliars(Entity_Player& joined)
{
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return;
    // Counts the main player's eligible familiars in list order. The first stays, the second goes
    // to the newcomer, and the search ends; with fewer than two nothing changes hands.
    int32_t seen = 0;
    for (Entity* entity : entities->QueryType(EntFamiliar, -1, -1, false, false))
    {
        auto* familiar = Entity_Familiar::FromEntity(entity);
        if (familiar == nullptr || familiar->Variant == CoopFamiliarOrbitGuide ||
            familiar->Variant == CoopFamiliarSkipA || familiar->Variant == CoopFamiliarSkipB ||
            familiar->Variant == CoopFamiliarLinkedBody)
            continue;
        const Entity* owner = familiar->GetPlayer();
        if (owner == nullptr || owner->Variant != PlayerMain)
            continue;
        if (++seen == 2)
        {
            familiar->SetPlayer(&joined);
            break;
        }
    }
    // A familiar with another familiar as its parent follows that parent's player, so the one
    // handed over takes its followers along.
    for (Entity* entity : entities->QueryType(EntFamiliar, -1, -1, false, false))
    {
        auto* familiar = Entity_Familiar::FromEntity(entity);
        auto* parent = familiar != nullptr ? Entity_Familiar::FromEntity(familiar->GetParent()) : nullptr;
        if (parent != nullptr && parent->GetPlayer() != familiar->GetPlayer())
            familiar->SetPlayer(parent->GetPlayer());
    }
}

void PlayerManager::MirrorItems(Entity_Player& main, Entity_Player& joined)
{
    const int32_t ids = static_cast<int32_t>(std::size(main.Inventory.CollectibleNum));
    for (int32_t id = 0; id < ids; ++id)
        for (int32_t n = main.Inventory.CollectibleNum[static_cast<size_t>(id)]; n > 0; --n)
            joined.AddCollectible(id, 0, true);
    // Set after the collectibles, so the main player's first active slot replaces whatever adding
    // them left there.
    joined.Actives.ActiveItems[0] = main.Actives.ActiveItems[0];
    for (int32_t trinket : main.Inventory.Trinkets)
        if (trinket != 0)
            joined.Inventory.AddTrinket(trinket);
    joined.Inventory.PillEffectUses = main.Inventory.PillEffectUses;
    // Every stat is marked for recalculation, and the evaluation comes last so that it sees all
    // the copied items.
    joined.Stats.CacheFlags = PlayerStats::kAllCacheFlags;
    joined.EvaluateItems();
}

Vector2 PlayerManager::FindCoPlayerSpawnPosition(float x, float y) const
{
    Vector2 dangers[kMaxDangerPoints];
    int32_t dangerCount = 0;
    if (EntityList* entities = ActiveRoom().RoomEntities())
        for (Entity* entity : entities->QueryRoomWhere([](const Entity* e) {
                 return !e->IsDead() && (e->Type == EntProjectile || (e->Type >= EntNpcFirst && e->Type <= EntNpcLast));
             }))
        {
            // Each entity needs two places, so the list stops before a pair would run over the
            // end.
            if (dangerCount + 2 > static_cast<int32_t>(std::size(dangers)))
                break;
            dangers[dangerCount++] = entity->Position;
            dangers[dangerCount++] = entity->Position + entity->Velocity * kDangerLookAhead;
        }
    const Vector2 origin(x, y);
    const RoomGrid* grid = ActiveRoom().CurrentGrid();
    Vector2 best;
    float bestDistance = 0.0f;
    // Makes at most 50 tries, with the radius growing from 30 to 177, and stops early once a spot
    // is more than 120 from every danger point. Without such a spot the farthest one found is
    // used.
    for (int32_t c = 0; c < kSpotSearchEnd && bestDistance <= kSafeDistanceSq; c += kSpotSearchStep)
    {
        const float radius = static_cast<float>(c) + kSpotSearchStart;
        // Scales a 32-bit draw to a full turn.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(Random()) * kTwoToMinus32;
        Vector2 candidate = origin + Vector2(std::cos(angle), std::sin(angle)) * radius;
        if (grid != nullptr)
            candidate = grid->ClampPosition(candidate, 0.0f, 0.0f, 0.0f, 0.0f);
        candidate = ActiveRoom().FreePickupSpawnPosition(candidate, 0.0f, false);
        // With no dangers this value stands, so the first candidate wins at once.
        float nearest = kNoDanger;
        for (int32_t i = 0; i < dangerCount; ++i)
        {
            const Vector2 d = dangers[i] - candidate;
            nearest = std::min(nearest, d.X * d.X + d.Y * d.Y);
        }
        if (nearest > bestDistance)
        {
            best = candidate;
            bestDistance = nearest;
        }
    }
    return best;
}

// Returns the leaving baby's health to the main player in row order. Bone hearts go one by one and
// soul hearts slot by slot, so that each can keep its black colour; 3 soul points are returned as
// 2 and then 1. Containers come before the red points that fill them. The leaving player's own
// health is only read.
void PlayerManager::GiveBackHealth(Entity_Player& leaving, Entity_Player& main)
{
    const PlayerHealth& health = leaving.Health;
    int32_t soulLeft = health.SoulHearts;
    const int32_t rowSlots = std::clamp(health.BoneHearts + (health.SoulHearts + 1) / 2, 0, kMaxHeartSlots);
    int32_t soulIndex = 0;
    for (int32_t slot = 0; slot < rowSlots; ++slot)
    {
        if (leaving.Health.IsBoneHeart(slot))
        {
            main.Health.AddBoneHearts(1);
            continue;
        }
        // Soul slots are counted apart from the row, because bone hearts in between take a row
        // slot but no soul position.
        const int32_t amount = std::min(2, soulLeft);
        if (leaving.Health.IsBlackHeart(2 * soulIndex + 1))
            main.Health.AddBlackHearts(amount);
        else
            main.Health.AddSoulHearts(amount);
        soulLeft -= amount;
        ++soulIndex;
    }
    main.Health.AddMaxHearts(health.MaxHearts, false);
    main.Health.AddHearts(health.Hearts);
}

void PlayerManager::ReleaseFamiliars(Entity_Player& leaving, Entity_Player* main)
{
    EntityList* entities = ActiveRoom().RoomEntities();
    if (entities == nullptr)
        return;
    for (Entity* entity : entities->QueryType(EntFamiliar, -1, -1, false, false))
    {
        auto* familiar = Entity_Familiar::FromEntity(entity);
        if (familiar == nullptr)
            continue;
        if (familiar->SpawnerType == EntPlayer && familiar->SpawnerVariant == PlayerCoopBaby)
            familiar->Remove();
        else if (familiar->GetPlayer() == &leaving && main != nullptr)
            familiar->SetPlayer(main);
    }
}

// Runs the controllers before the choosing slots, so a slot opened in this frame already gets its
// controller's other presses. Without players it does nothing, which UpdateController depends on
// when it reads the first player.
void PlayerManager::Update()
{
    if (m_players.empty())
        return;
    for (int position = 0; position < ZIRK::Input::ManagerBase::kMaxDevices; ++position)
    {
        const int controller = ZIRK::Input::g_InputManager.GetDeviceIndexAt(position);
        // The first negative device index ends the list.
        if (controller < 0)
            break;
        UpdateController(controller);
    }
    UpdateJoinSlots();
}

bool PlayerManager::IsControllerKnown(int32_t controller) const
{
    for (const Entity_Player* player : m_players)
        if (player->ControllerIndex == controller)
            return true;
    // Waiting controllers count as known too, so a second join press cannot open another slot for
    // them.
    for (const JoinSlot& slot : m_joinSlots)
        if (slot.ControllerId == controller)
            return true;
    return false;
}

void PlayerManager::UpdateController(int32_t controller)
{
    const Entity_Player& main = *m_players.front();
    const bool known = IsControllerKnown(controller);
    const bool joinPressed = ZIRK::Input::g_InputManager.IsActionTriggered(kJoinAction, controller);
    if (known)
    {
        // For a controller that is still choosing this finds no player and does nothing; it backs
        // out with the cancel action.
        if (joinPressed)
            LeaveByController(controller);
        return;
    }
    if (!joinPressed)
        return;
    if (Run::IsDailyRun())
    {
        Run::PlaySound(kRefusedSound, 0.5f, 2, false, 1.0f);
        return;
    }
    const bool enough = main.Health.SoulHearts + main.Health.Hearts >= kMinJoinHealth;
    if (!enough || m_players.size() >= kMaxPlayers)
        return;
    // The new slot starts at choice -1, the random baby. With all four slots in use or no babies
    // to offer, the player joins at once with a random one.
    if (m_pendingJoins < kJoinSlots && m_babyChoiceCount > 0)
        m_joinSlots[m_pendingJoins++] = JoinSlot{controller, PlayerCoOp::BABY_BASIC, -1};
    else
        HandleCoPlayerJoin(-1, controller);
}

void PlayerManager::LeaveByController(int32_t controller)
{
    const Entity_Player& main = *m_players.front();
    for (Entity_Player* player : m_players)
    {
        if (player->ControllerIndex != controller)
            continue;
        // The main player cannot leave this way. A baby has to finish appearing, and the main
        // player's extra animation must be over.
        if (player->Variant == PlayerMain || player->CoOp.IsAppearing() || !main.Look.IsExtraAnimationFinished())
            return;
        const Vector2 at = player->Position - Vector2(0.0f, 10.0f);
        ActiveRoom().Spawn(EntEffect, EffectPoof, at, Vector2(), nullptr, 0, Random());
        RemovePlayer(player);
        // RemovePlayer has erased from the list this loop walks, so the loop must not go on.
        return;
    }
}

void PlayerManager::UpdateJoinSlots()
{
    for (int32_t s = 0; s < kJoinSlots; ++s)
    {
        JoinSlot& slot = m_joinSlots[s];
        if (slot.ControllerId == -1)
            continue;
        const auto triggered = [&slot](int32_t action) {
            return ZIRK::Input::g_InputManager.IsActionTriggered(action, slot.ControllerId);
        };
        // At most one action counts per slot and frame, with left tested first and cancel last.
        if (triggered(kChoiceLeftAction))
            StepChoice(s, -1);
        else if (triggered(kChoiceRightAction))
            StepChoice(s, 1);
        else if (triggered(kConfirmAction))
        {
            // The join reads the slot through a reference, so it has to happen before the slot is
            // overwritten. The slot is freed even if the join returns null.
            HandleCoPlayerJoin(slot.BabySubType, slot.ControllerId);
            // Freeing pulls the later slots down by one; stepping s back makes the loop visit the
            // one that moved here.
            FreeJoinSlot(s--);
        }
        else if (triggered(kCancelAction))
            FreeJoinSlot(s--);
    }
}

// A skin is taken while another waiting controller points at it or a baby in play wears it. The
// index must be a real choice, not -1, as it is used to read m_babyChoices.
bool PlayerManager::IsChoiceTaken(int32_t slot, int32_t index) const
{
    for (int32_t other = 0; other < kJoinSlots; ++other)
        if (other != slot && m_joinSlots[other].ControllerId != -1 && m_joinSlots[other].ChoiceIndex == index)
            return true;
    for (const Entity_Player* player : m_players)
        if (player->Variant == PlayerCoopBaby && player->CoOp.BabySkin == m_babyChoices[index])
            return true;
    return false;
}

// -1 is the random basic baby, never taken; the other indices are the offered skins.
void PlayerManager::StepChoice(int32_t slot, int32_t step)
{
    JoinSlot& join = m_joinSlots[slot];
    int32_t index = join.ChoiceIndex;
    // The steps go round through -1, which is always free, so the search ends there at the latest.
    // With 5 choices, a step right from 4 gives -1, and a step left from -1 gives 4.
    for (int32_t tries = 0; tries <= m_babyChoiceCount + 1; ++tries)
    {
        index += step;
        if (index < -1)
            index = m_babyChoiceCount - 1;
        else if (index >= m_babyChoiceCount)
            index = -1;
        if (index < 0 || !IsChoiceTaken(slot, index))
            break;
    }
    join.ChoiceIndex = index;
    join.BabySubType = index < 0 ? PlayerCoOp::BABY_BASIC : m_babyChoices[index];
}

void PlayerManager::FreeJoinSlot(int32_t slot)
{
    // Closing the gap keeps the waiting slots at the front, where m_pendingJoins is the index of
    // the next free one.
    for (int32_t s = slot; s + 1 < kJoinSlots; ++s)
        m_joinSlots[s] = m_joinSlots[s + 1];
    m_joinSlots[kJoinSlots - 1] = JoinSlot();
    --m_pendingJoins;
}
