#include "save/PersistentGameData.h"

namespace {

bool IsKnown(int32_t achievement)
{
    return achievement >= 0 && achievement < PersistentGameData::kAchievementCount;
}

} // namespace

bool PersistentGameData::UnlockAchievement(int32_t achievement)
{
    if (!IsKnown(achievement) || m_Achievements.test(static_cast<size_t>(achievement)))
        return false;
    m_Achievements.set(static_cast<size_t>(achievement));
    dirty = 1;
    return true;
}

bool PersistentGameData::IsAchievementUnlocked(int32_t achievement) const
{
    return IsKnown(achievement) && m_Achievements.test(static_cast<size_t>(achievement));
}
