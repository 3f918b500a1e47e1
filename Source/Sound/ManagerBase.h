#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Sound/SoundHandle.h"

namespace ZIRK::Sound {

class StreamSourceBase;

// The audio service without its device: the registry that shares loaded
// sources by file name, and the update of the playing streams.
class ManagerBase
{
public:
    static constexpr int kBucketCount = 32;

    ManagerBase() = default;
    ManagerBase(const ManagerBase&) = delete;
    ManagerBase& operator=(const ManagerBase&) = delete;
    virtual ~ManagerBase();

    virtual bool Init();
    virtual void Shutdown();
    // Refills the playing streams and stops those that ran out. Safe from the
    // main thread and the update thread at once.
    virtual void Update();
    virtual SoundHandle LoadSample(const char* path, bool forceNew);
    virtual SoundHandle LoadStream(const char* path);
    // kind 0 makes a decoded sample, 1 a stream. Main thread only.
    virtual SoundHandle CreateSource(const char* path, int kind, bool forceNew);
    virtual void ReleaseSource(SoundSourceBase* source);
    // The registered source of that exact name and kind. Main thread only.
    virtual SoundHandle FindSource(const char* path, int kind);

    bool IsStreamActive(StreamSourceBase* stream);

    bool IsInitialised() const { return m_initialised != 0; }

protected:
    // Installed as the release hook of every sound handle.
    static void OnHandleReleased(const SoundHandle& handle);
    static SoundSourceBase* MakeSource(const char* path, int kind);
    void ReportLeaks();

    std::atomic<uint8_t> m_initialised{0};
    std::vector<SoundHandle>* m_registry = nullptr;
};

} // namespace ZIRK::Sound
