#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "Platform/OnlineClient.h"

namespace ZIRK::Platform {

// The local client's statistics and achievements: kept in one text file of the remote
// storage, read when statistics are requested. StoreStats writes the file whole on the next
// delivery, so a burst of stores costs one write.
class LocalUserStatistics : public UserStatistics
{
public:
    static constexpr const char* kFileName = "userstats.txt";
    // Achievements are named by their number, "1" to this.
    static constexpr uint32_t kAchievementCount = 403;
    // Longer files are read only this far; longer names are ignored.
    static constexpr int32_t kMaxFileSize = 64 * 1024;
    static constexpr size_t kMaxNameLength = 64;

    bool GetStat(const char* name, int& value) override;
    bool SetStat(const char* name, int value) override;
    bool ResetAllStats(bool achievementsToo) override;
    bool StoreStats() override;
    bool RequestCurrentStats(ReceivedCallback callback, void* context) override;
    uint32_t GetNumAchievements() override { return kAchievementCount; }
    std::string GetAchievementName(uint32_t index) override;
    bool SetAchievement(const char* name) override;
    bool GetAchievement(const char* name, bool& achieved) override;

    // Tests make the next requests answer with another result (1 is success).
    void SetRequestResult(int result) { m_requestResult = result; }
    // Writes what StoreStats left for the next delivery now; at shutdown.
    void FlushStore();
    // Forgets what was read; the next request reads the file again.
    void Clear();

private:
    static void Deliver(void* self);
    static void DeliverStore(void* self);
    bool WriteFile();
    void ReadFile();
    static bool IsAchievementName(const char* name);

    std::map<std::string, int> m_stats;
    std::set<std::string> m_achieved;
    ReceivedCallback m_callback = nullptr;
    void* m_context = nullptr;
    int m_requestResult = 1;
    bool m_storePending = false;
};

} // namespace ZIRK::Platform
