/*
 * Reads the challenge list from XML and answers questions about single challenges, whose number is
 * their index in m_challenges.
 */
#include "app/Manager.h"
#include "core/ContentXmlDocument.h"

namespace {

const Challenge kPlainRun;

} // namespace

bool Manager::LoadChallenges(const char* path, bool append)
{
    ContentXmlDocument document;
    if (path == nullptr || !document.Open(path))
        return false;
    ReadChallenges(document, path, append, m_challenges);
    return true;
}

const Challenge& Manager::GetChallenge(int32_t number) const
{
    // The reference stays valid for a bad number, because kPlainRun lives as long as the program.
    if (number < 0 || number >= GetChallengeCount())
        return kPlainRun;
    return m_challenges[static_cast<size_t>(number)];
}

bool Manager::ChallengePrerequisitesMet(int32_t number, const PersistentGameData& data) const
{
    if (number < 0 || number >= GetChallengeCount())
        return false;
    // One locked achievement is enough to refuse; a challenge that lists none is open.
    for (int32_t achievement : m_challenges[static_cast<size_t>(number)].achievements)
        if (!data.IsAchievementUnlocked(achievement))
            return false;
    return true;
}
