/*
 * Holds statistics and achievements in memory and saves them as one text file through the remote
 * storage. Setters change memory only; StoreStats queues a single write, which DeliverStore
 * performs when the online callbacks run. RequestCurrentStats queues Deliver, which replaces
 * memory with the file's content and then answers the requester. Queued callbacks hold a plain
 * pointer to this object, so it must outlive them.
 */
#include "Platform/LocalUserStatistics.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "Platform/RemoteStorage.h"

namespace ZIRK::Platform {

bool LocalUserStatistics::IsAchievementName(const char* name)
{
    // The length limit keeps strtol far from overflow. "403" passes, "404" is out of range, and
    // "12x" fails because parsing stops at the x.
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > 3)
        return false;
    char* end = nullptr;
    const long id = std::strtol(name, &end, 10);
    return *end == '\0' && id >= 1 && id <= static_cast<long>(kAchievementCount);
}

bool LocalUserStatistics::GetStat(const char* name, int& value)
{
    // A null name takes the same path as an unknown one, and value is left untouched.
    const auto found = name != nullptr ? m_stats.find(name) : m_stats.end();
    if (found == m_stats.end())
        return false;
    value = found->second;
    return true;
}

bool LocalUserStatistics::SetStat(const char* name, int value)
{
    // The file separates its fields by whitespace, so a space or line break in a name would split
    // its record.
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > kMaxNameLength || std::strpbrk(name, " \r\n"))
        return false;
    m_stats[name] = value;
    return true;
}

bool LocalUserStatistics::ResetAllStats(bool achievementsToo)
{
    m_stats.clear();
    if (achievementsToo)
        m_achieved.clear();
    return true;
}

bool LocalUserStatistics::StoreStats()
{
    if (GetRemoteStorage() == nullptr)
        return false;
    // The write already queued will pick up the values as they are when it is delivered.
    if (m_storePending)
        return true;
    // A full queue writes at once rather than losing the store.
    m_storePending = PostOnlineCallback(&LocalUserStatistics::DeliverStore, this);
    return m_storePending || WriteFile();
}

void LocalUserStatistics::DeliverStore(void* self)
{
    static_cast<LocalUserStatistics*>(self)->FlushStore();
}

void LocalUserStatistics::FlushStore()
{
    // The flag makes a second flush harmless: a delivery that comes after FlushStore writes
    // nothing.
    if (m_storePending)
        WriteFile();
    m_storePending = false;
}

// One line per record: "stat <name> <value>" or "achievement <name>".
bool LocalUserStatistics::WriteFile()
{
    RemoteStorage* storage = GetRemoteStorage();
    if (storage == nullptr)
        return false;
    std::string text;
    for (const auto& [name, value] : m_stats)
        text += "stat " + name + " " + std::to_string(value) + "\n";
    for (const std::string& name : m_achieved)
        text += "achievement " + name + "\n";
    return storage->FileWrite(kFileName, text.data(), static_cast<int32_t>(text.size()));
}

void LocalUserStatistics::ReadFile()
{
    // Clearing first means a missing file gives empty statistics instead of the earlier ones.
    Clear();
    RemoteStorage* storage = GetRemoteStorage();
    if (storage == nullptr || !storage->FileExists(kFileName))
        return;
    std::vector<char> bytes(kMaxFileSize);
    const int32_t read = storage->FileRead(kFileName, bytes.data(), kMaxFileSize);
    std::istringstream lines(std::string(bytes.data(), static_cast<size_t>(read)));
    std::string kind;
    std::string name;
    // For "stat kills 12" the loop reads the kind and name, and the branch below reads 12. A value
    // that is not a number fails the stream, which ends the loop.
    while (lines >> kind >> name)
    {
        if (kind == "achievement" && IsAchievementName(name.c_str()))
            m_achieved.insert(name);
        int value = 0;
        if (kind == "stat" && lines >> value)
            SetStat(name.c_str(), value);
    }
}

void LocalUserStatistics::Clear()
{
    m_storePending = false;
    m_stats.clear();
    m_achieved.clear();
}

bool LocalUserStatistics::RequestCurrentStats(ReceivedCallback callback, void* context)
{
    // Posting before the callback is stored works because delivery waits for
    // RunOnlineClientCallbacks. A refused request leaves the earlier callback in place.
    if (GetRemoteStorage() == nullptr || !PostOnlineCallback(&LocalUserStatistics::Deliver, this))
        return false;
    m_callback = callback;
    m_context = context;
    return true;
}

void LocalUserStatistics::Deliver(void* self)
{
    LocalUserStatistics& statistics = *static_cast<LocalUserStatistics*>(self);
    // The file is read before the callback runs, so the requester sees fresh values. Other results
    // leave memory as it was.
    if (statistics.m_requestResult == 1)
        statistics.ReadFile();
    if (statistics.m_callback != nullptr)
        statistics.m_callback(statistics.m_context, GetOnlineAppId(), statistics.m_requestResult);
}

std::string LocalUserStatistics::GetAchievementName(uint32_t index)
{
    // Index 0 gives "1" and index 402 gives "403".
    return index < kAchievementCount ? std::to_string(index + 1) : std::string();
}

bool LocalUserStatistics::SetAchievement(const char* name)
{
    if (!IsAchievementName(name))
        return false;
    m_achieved.insert(name);
    return true;
}

bool LocalUserStatistics::GetAchievement(const char* name, bool& achieved)
{
    achieved = false;
    if (!IsAchievementName(name))
        return false;
    achieved = m_achieved.count(name) != 0;
    return true;
}

} // namespace ZIRK::Platform
