/*
 * Shares and downloads user files through remote storage, where a shared file is a second copy
 * named after its handle. Requests only fill a pending slot and post a callback; DeliverShare and
 * DeliverDownload do the work later and call the completion. There is one slot per kind, and both
 * deliveries use m_downloadBuffer.
 */
#include "System/UgcManager.h"

#include <cinttypes>
#include <cstdio>

#include "Platform/OnlineClient.h"
#include "Platform/RemoteStorage.h"
#include "System/LeaderboardManager.h"

namespace ZIRK::System {

UgcManager g_UgcManager;

namespace {

// A shared file's handle: a hash of its name, never 0.
uint64_t ShareHandle(const std::string& name)
{
    // 64-bit FNV-1a. The same name always gives the same handle, so sharing a file again
    // overwrites its earlier copy.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name)
        hash = (hash ^ c) * 1099511628211ull;
    // Keeps 0 free: DeliverShare reports it on failure and DeliverDownload rejects it.
    return hash | 1;
}

std::string SharedCopyName(uint64_t ugc)
{
    char name[32];
    // Sixteen zero-padded hex digits make every name 24 characters long, which fits with the
    // terminator.
    std::snprintf(name, sizeof(name), "ugc_%016" PRIx64 ".dat", ugc);
    return name;
}

} // namespace

bool UgcManager::WriteAndShareFile(const char* name, const void* data, int32_t size, ShareCompletion completion,
                                   void* context)
{
    Platform::RemoteStorage* storage = Platform::GetRemoteStorage();
    if (storage == nullptr || name == nullptr || data == nullptr || size < 0 || size > kMaxFileSize ||
        !storage->FileWrite(name, data, size))
        return false;
    // With a callback already posted, none is added; the new request takes over the slot, and the
    // delivery serves the latest one.
    if (!m_share.Active)
        m_share.Active = Platform::PostOnlineCallback(&UgcManager::DeliverShare, this);
    m_share.Name = name;
    m_share.Completion = completion;
    m_share.Context = context;
    return m_share.Active;
}

void UgcManager::DeliverShare(void* self)
{
    UgcManager& ugcs = *static_cast<UgcManager*>(self);
    // Copied and released before the completion runs, so the completion can start another share
    // without disturbing this one.
    PendingShare request = ugcs.m_share;
    ugcs.m_share.Active = false;
    Platform::RemoteStorage* storage = Platform::GetRemoteStorage();
    const uint64_t ugc = ShareHandle(request.Name);
    std::vector<uint8_t>& bytes = ugcs.m_downloadBuffer;
    bytes.resize(kMaxFileSize);
    // -1 marks a missing file, while an empty one reads as 0 bytes and still counts as success.
    const int32_t size = storage != nullptr && storage->FileExists(request.Name.c_str())
                             ? storage->FileRead(request.Name.c_str(), bytes.data(), kMaxFileSize)
                             : -1;
    const bool success = size >= 0 && storage->FileWrite(SharedCopyName(ugc).c_str(), bytes.data(), size);
    if (request.Completion != nullptr)
        request.Completion(success ? ugc : 0, success, request.Context);
}

bool UgcManager::DownloadUGC(uint64_t ugc, DownloadCompletion completion, void* context)
{
    if (Platform::GetRemoteStorage() == nullptr)
        return false;
    if (!m_download.Active)
        m_download.Active = Platform::PostOnlineCallback(&UgcManager::DeliverDownload, this);
    m_download.Ugc = ugc;
    m_download.Completion = completion;
    m_download.Context = context;
    return m_download.Active;
}

void UgcManager::DeliverDownload(void* self)
{
    UgcManager& ugcs = *static_cast<UgcManager*>(self);
    PendingDownload request = ugcs.m_download;
    ugcs.m_download.Active = false;
    Platform::RemoteStorage* storage = Platform::GetRemoteStorage();
    const std::string name = SharedCopyName(request.Ugc);
    const bool exists = storage != nullptr && request.Ugc != 0 && storage->FileExists(name.c_str());
    const int32_t stored = exists ? storage->GetFileSize(name.c_str()) : 0;
    // A stored file above the limit becomes size 0, so the buffer is not grown for it, and the
    // check below fails the request.
    const int32_t size = stored <= kMaxFileSize ? stored : 0;
    std::vector<uint8_t>& bytes = ugcs.m_downloadBuffer;
    bytes.resize(static_cast<size_t>(size));
    // A read that returns fewer bytes than the stored size is a failure too.
    const bool success = exists && stored <= kMaxFileSize && storage->FileRead(name.c_str(), bytes.data(), size) == size;
    // The data points into the shared buffer, so a completion must copy what it needs before the
    // next delivery overwrites it.
    if (request.Completion != nullptr)
        request.Completion(success ? bytes.data() : nullptr, size, success, request.Context);
}

bool UgcManager::AttachLeaderboardUGC(uint64_t ugc, uint64_t board, AttachCompletion completion, void* context)
{
    // The board goes first here, the reverse of this method's own order; both are uint64_t, so a
    // swap would still compile.
    return g_LeaderboardManager.AttachUGC(board, ugc, completion, context);
}

} // namespace ZIRK::System
