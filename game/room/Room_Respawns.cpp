// The room's enemies redrawn and brought back, and the deaths it remembers for raising.
#include "room/Room.h"

#include <algorithm>
#include <cmath>

#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityConfig.h"
#include "entity/Entity_NPC.h"

using ZIRK::Math::Vector2;

namespace {

// The room keeps no more deaths than this; a forgotten one stays listed until newer deaths push
// it out, so this many keys always cover every forgotten death still listed.
constexpr size_t kForgottenCapacity = 64;

// Keys run over the whole program, so a key of a room left long ago never matches a new death.
int32_t s_forgotten[kForgottenCapacity];
size_t s_forgottenCount = 0;
size_t s_forgottenNext = 0;

bool IsForgotten(int32_t key)
{
    return std::find(s_forgotten, s_forgotten + s_forgottenCount, key) != s_forgotten + s_forgottenCount;
}

} // namespace

void Room::RespawnRoomEnemies()
{
    RespawnEnemies();
}

bool Room::RerollEnemy(Entity* entity)
{
    auto* npc = Entity_NPC::From(entity);
    if (npc == nullptr || entity->Type < EntNpcFirst || entity->Type > EntNpcLast || !npc->CanReroll())
        return false;
    const EntityConfig* config = GetEntityConfig();
    if (config == nullptr)
        return false;
    float ratio = 1.0f;
    if (entity->MaxHitPoints > 0.0f)
        ratio = std::clamp(entity->HitPoints / entity->MaxHitPoints, 0.0f, 1.0f);
    const int32_t gridClass = static_cast<int32_t>(entity->GetGridCollisionClass());
    const auto& candidates = gridClass <= 3 ? config->GetNonGroundRerolls() : config->GetGroundRerolls();
    const auto close = [&](const EntityConfig::RerollCandidate& candidate) {
        return std::fabs(candidate.BaseHP - entity->MaxHitPoints) <= 5.0f;
    };
    const auto count = static_cast<uint32_t>(std::count_if(candidates.begin(), candidates.end(), close));
    if (count == 0)
        return false;
    uint32_t pick = Random() % count;
    for (const EntityConfig::RerollCandidate& candidate : candidates)
    {
        if (!close(candidate) || pick-- != 0)
            continue;
        int32_t type = candidate.Type;
        int32_t variant = candidate.Variant;
        ResolvePlaceholderEntityType(type, variant);
        Entity* replacement = Spawn(type, variant, entity->Position, entity->Velocity, nullptr, 0, Random());
        if (replacement == nullptr)
            return false;
        replacement->Update();
        replacement->HitPoints = replacement->MaxHitPoints * ratio;
        entity->Remove();
        return true;
    }
    return false;
}

int32_t Room::RecentDeaths(Vector2* positions, int32_t* keys, int32_t capacity)
{
    int32_t written = 0;
    for (int i = 0; i < m_population.GetRecentDeathCount() && written < capacity; ++i)
    {
        const RoomDeathRecord record = m_population.GetRecentDeath(i);
        if (IsForgotten(record.Sequence))
            continue;
        positions[written] = record.Position;
        keys[written] = record.Sequence;
        ++written;
    }
    return written;
}

void Room::ForgetRecentDeath(int32_t key)
{
    s_forgotten[s_forgottenNext] = key;
    s_forgottenNext = (s_forgottenNext + 1) % kForgottenCapacity;
    s_forgottenCount = std::min(s_forgottenCount + 1, kForgottenCapacity);
}
