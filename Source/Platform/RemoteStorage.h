#pragma once

#include <cstdint>

namespace ZIRK::Platform {

// Stands in for the online-services client's remote storage: whole files kept in
// a folder of their own under the save folder. A name is a plain file name; one
// that would reach outside that folder is refused.
class RemoteStorage
{
public:
    static constexpr const char* kFolderName = "cloud/";
    static constexpr uint32_t kMaxPathLength = 1024;

    // Keeps its files in saveFolder + kFolderName, creating that folder.
    bool Init(const char* saveFolder);
    void Shutdown();
    bool IsInitialized() const { return m_folder[0] != '\0'; }

    bool FileExists(const char* name) const;
    // The size in bytes, 0 when the file is missing or larger than the interface can tell.
    int32_t GetFileSize(const char* name) const;
    // Reads up to size bytes of the file; returns the bytes read (0 on failure).
    int32_t FileRead(const char* name, void* data, int32_t size) const;
    // Replaces the whole file; an interrupted write leaves the old one.
    bool FileWrite(const char* name, const void* data, int32_t size);
    bool FileDelete(const char* name);

private:
    bool MakePath(const char* name, char* out) const;

    char m_folder[kMaxPathLength] = {};
};

// Start-up points it at the save folder once that folder is settled.
extern RemoteStorage g_RemoteStorage;

// The client's remote storage, or null when no client is running (switched off,
// or not yet initialised). Every caller checks.
RemoteStorage* GetRemoteStorage();
// On by default; tests switch it off to run the no-client path.
void SetRemoteStorageAvailable(bool available);

} // namespace ZIRK::Platform
