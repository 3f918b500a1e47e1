/*
 * Stores enemy records in fixed arrays and hands out random ones. Add appends at the list's count,
 * Count reports zero for a bad list number, and Draw relies on that to refuse bad and empty lists
 * alike before using the generator.
 */
#include "entity/ChallengeEnemyLists.h"

#include "Math/RNG.h"
#include "System/Log.h"
#include "entity/EntityConfig.h"
#include "entity/Entity_NPC.h"

namespace {

bool ValidList(int32_t list)
{
    return list >= 0 && list < ChallengeEnemyLists::kLists;
}

} // namespace

bool ChallengeEnemyLists::Add(int32_t list, const Record& record)
{
    if (!ValidList(list))
    {
        Log(LOG_ERROR, "There is no challenge enemy list %d\n", list);
        return false;
    }
    if (m_counts[list] >= kCapacity)
    {
        Log(LOG_ERROR, "Challenge enemy list %d is full (%d records)\n", list, kCapacity);
        return false;
    }
    m_records[list][m_counts[list]++] = record;
    return true;
}

void ChallengeEnemyLists::Clear()
{
    // Only the counts are reset; old records stay in the arrays until Add overwrites them.
    m_counts.fill(0);
}

int32_t ChallengeEnemyLists::Count(int32_t list) const
{
    return ValidList(list) ? m_counts[list] : 0;
}

bool ChallengeEnemyLists::Draw(int32_t list, RNG& rng, Record& drawn) const
{
    const int32_t count = Count(list);
    if (count == 0)
        return false;
    drawn = m_records[list][rng.RandomInt(static_cast<uint32_t>(count))];
    ResolvePlaceholderEntityType(drawn.Type, drawn.Variant);
    const EntityConfig* store = GetEntityConfig();
    const EntityConfig::Entity* config =
        store != nullptr ? store->GetEntity(drawn.Type, drawn.Variant, drawn.SubType) : nullptr;
    // Without a configuration entry, the drawn copy keeps its resolved kind and stored Value. The
    // stored record is unchanged either way.
    if (config != nullptr)
        drawn = Record{config->Type, config->Variant, config->SubType, config->BaseHP};
    return true;
}

ChallengeEnemyLists& ChallengeEnemies()
{
    static ChallengeEnemyLists lists;
    return lists;
}
