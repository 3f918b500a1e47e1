#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZIRK::System {

// The user-content service: shared user files (written, shared, downloaded and attached to
// leaderboard entries) and the items the user subscribed to. The local service shares a file
// by keeping a copy named after its handle in the remote storage; requests answer on a later
// RunOnlineClientCallbacks, and a new request of a kind replaces the one still waiting.
// Not built yet: subscribed items; none is ever subscribed.
class UgcManager
{
public:
    static constexpr uint32_t kStateSubscribed = 1;
    static constexpr uint32_t kStateInstalled = 4;
    // Larger shared files are refused.
    static constexpr int32_t kMaxFileSize = 1 << 20;

    using ShareCompletion = void (*)(uint64_t ugc, bool success, void* context);
    // The buffer lives for the call only.
    using DownloadCompletion = void (*)(const uint8_t* data, int32_t size, bool success, void* context);
    using AttachCompletion = void (*)(bool success, void* context);

    void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }

    bool WriteAndShareFile(const char* name, const void* data, int32_t size, ShareCompletion completion, void* context);
    bool DownloadUGC(uint64_t ugc, DownloadCompletion completion, void* context);
    bool AttachLeaderboardUGC(uint64_t ugc, uint64_t board, AttachCompletion completion, void* context);

    // Fills up to capacity ids; returns how many there are.
    uint32_t GetSubscribedItems(uint64_t*, uint32_t) const { return 0; }
    uint32_t GetItemState(uint64_t) const { return 0; }
    // The folder the item is installed in; false when it is not known.
    bool GetItemInstallFolder(uint64_t, std::string&) const { return false; }

private:
    struct PendingShare
    {
        bool Active = false;
        std::string Name;
        ShareCompletion Completion = nullptr;
        void* Context = nullptr;
    };
    struct PendingDownload
    {
        bool Active = false;
        uint64_t Ugc = 0;
        DownloadCompletion Completion = nullptr;
        void* Context = nullptr;
    };

    static void DeliverShare(void* self);
    static void DeliverDownload(void* self);

    PendingShare m_share;
    PendingDownload m_download;
    std::vector<uint8_t> m_downloadBuffer;
    uint8_t m_enabled = 0;
};

extern UgcManager g_UgcManager;

} // namespace ZIRK::System
