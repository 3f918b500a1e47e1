/*
 * Shares loaded sounds by path and kind through a hash table of handles, and drives the refill of
 * the playing streams. A load first looks for a registered source; failing that, it picks a class
 * by extension, loads it and registers a handle. That handle keeps the source alive until the
 * release hook finds a single reference left and has it dropped. Dropping a source and taking the
 * table away both use the stream pass lock.
 */
#include "Sound/ManagerBase.h"

#include <cstring>

#include "Filesys/FileManager.h"
#include "Sound/ActiveStreams.h"
#include "Sound/Manager.h"
#include "Sound/SampleSourceOgg.h"
#include "Sound/SampleSourceOrg.h"
#include "Sound/SampleSourceWav.h"
#include "Sound/StreamSourceOgg.h"
#include "Sound/StreamSourceOrg.h"
#include "Sound/StreamSourceWav.h"
#include "System/Log.h"

namespace ZIRK::Sound {

namespace {

uint32_t BucketOf(const char* name)
{
    // The mask works because the bucket count is a power of two: with 32 buckets it keeps the low
    // five bits, so hash 77 lands in bucket 13.
    return ZIRK::Filesys::HashStringDjb2(name) & (ManagerBase::kBucketCount - 1);
}

template <typename Sample, typename Stream>
SoundSourceBase* MakeOfKind(int kind)
{
    if (kind == SoundSourceBase::KIND_SAMPLE)
        return new Sample();
    if (kind == SoundSourceBase::KIND_STREAM)
        return new Stream();
    return nullptr;
}

} // namespace

ManagerBase::~ManagerBase()
{
    delete[] m_registry;
}

bool ManagerBase::Init()
{
    m_initialised = 1;
    g_SoundStreams.Start();
    // A repeated Init without a Shutdown between keeps the table and the sounds in it.
    if (m_registry == nullptr)
        m_registry = new std::vector<SoundHandle>[kBucketCount];
    SoundHandle::SetReleaseHook(&ManagerBase::OnHandleReleased);
    return true;
}

void ManagerBase::Shutdown()
{
    // Cleared before the teardown, so LoadSample and LoadStream hand out empty handles from here
    // on and the update thread's loop can end.
    m_initialised = 0;
    g_SoundStreams.Stop();
    // The manager's destructor shuts down again after an explicit Shutdown; the table is then
    // already gone.
    if (m_registry == nullptr)
        return;
    ReportLeaks();
    // Without a registry nothing is left for the hook to drop: holders still
    // keeping a source release it themselves.
    SoundHandle::SetReleaseHook(nullptr);
    std::vector<SoundHandle>* registry = m_registry;
    {
        // ReleaseSource tests the pointer under this same lock, so it finds either the whole table
        // or none. The handles themselves are destroyed after the lock is let go.
        ZIRK::System::MutexLock lock(g_SoundStreams.PassLock());
        m_registry = nullptr;
    }
    delete[] registry;
}

void ManagerBase::ReportLeaks()
{
    bool any = false;
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
    {
        for (const SoundHandle& handle : m_registry[bucket])
        {
            // The registry's own handle is not a leak, so it is taken off: a strong count of 3 is
            // reported as 2 references.
            const int others = handle.GetStrongCount() - 1;
            Log(LOG_INFO, "Sound '%s' still has %d %s!\n", handle->GetName().c_str(), others,
                others == 1 ? "reference" : "references");
            any = true;
        }
    }
    if (any)
        Log(LOG_ASSERT, "One or more sounds still have references!\n");
}

void ManagerBase::Update()
{
    g_SoundStreams.Update();
}

SoundHandle ManagerBase::LoadSample(const char* path, bool forceNew)
{
    if (!m_initialised)
        return SoundHandle();
    return CreateSource(path, SoundSourceBase::KIND_SAMPLE, forceNew);
}

SoundHandle ManagerBase::LoadStream(const char* path)
{
    if (!m_initialised)
        return SoundHandle();
    return CreateSource(path, SoundSourceBase::KIND_STREAM, false);
}

SoundSourceBase* ManagerBase::MakeSource(const char* path, int kind)
{
    // Looks for the extension anywhere in the path, case-sensitively and in this order. An unknown
    // one gives null, which CreateSource reports as a failure.
    if (std::strstr(path, ".wav") != nullptr)
        return MakeOfKind<SampleSourceWav, StreamSourceWav>(kind);
    if (std::strstr(path, ".ogg") != nullptr)
        return MakeOfKind<SampleSourceOgg, StreamSourceOgg>(kind);
    if (std::strstr(path, ".org") != nullptr)
        return MakeOfKind<SampleSourceOrg, StreamSourceOrg>(kind);
    return nullptr;
}

SoundHandle ManagerBase::CreateSource(const char* path, int kind, bool forceNew)
{
    if (!m_initialised)
        Log(LOG_ASSERT, "Sound manager has not been initialized\n");
    if (path == nullptr)
        return SoundHandle();
    SoundHandle earlier = FindSource(path, kind);
    if (earlier && !forceNew)
        return earlier;

    SoundSourceBase* source = MakeSource(path, kind);
    if (source == nullptr)
    {
        Log(LOG_INFO, "Failed to create sound source object for \"%s\"\n", path);
        return SoundHandle();
    }
    source->SetKind(kind);
    // A forced copy first tries to clone the source already registered; if there is none or it
    // declines, the file is loaded as usual.
    const bool ready = (forceNew && earlier && earlier->Clone(source)) || source->Load(path);
    if (!ready || m_registry == nullptr)
    {
        delete source;
        Log(LOG_INFO, "Failed to open %s \"%s\"\n", kind == SoundSourceBase::KIND_STREAM ? "stream" : "sample", path);
        return SoundHandle();
    }
    source->SetName(path);
    SoundHandle handle;
    if (!handle.Reset(source))
        return SoundHandle();
    // A forced copy goes in behind the earlier source of the same name, so FindSource keeps
    // returning the earlier one while it is registered.
    m_registry[BucketOf(path)].push_back(handle);
    return handle;
}

SoundHandle ManagerBase::FindSource(const char* path, int kind)
{
    if (m_registry == nullptr || path == nullptr)
        return SoundHandle();
    for (const SoundHandle& handle : m_registry[BucketOf(path)])
    {
        // Different names can share a bucket, and one path can be registered both as a sample and
        // as a stream, so kind and full name are both compared.
        if (handle && handle->GetKind() == kind && handle->GetName() == path)
            return handle;
    }
    return SoundHandle();
}

void ManagerBase::ReleaseSource(SoundSourceBase* source)
{
    if (!m_initialised)
        Log(LOG_ASSERT, "Sound manager has not been initialized\n");
    ZIRK::System::MutexLock lock(g_SoundStreams.PassLock());
    if (m_registry == nullptr || source == nullptr)
        return;
    std::vector<SoundHandle>& bucket = m_registry[BucketOf(source->GetName().c_str())];
    for (auto it = bucket.begin(); it != bucket.end(); ++it)
    {
        // Compared by pointer, since forced copies share a name.
        if (it->Get() != source)
            continue;
        // The source goes with this handle, still under the lock, so no update pass sees it half-destroyed.
        SoundHandle dropped = std::move(*it);
        bucket.erase(it);
        return;
    }
}

void ManagerBase::OnHandleReleased(const SoundHandle& handle)
{
    // A count of one is taken to mean that the registry holds the last reference.
    if (handle.GetStrongCount() == 1)
        g_SoundManager.ReleaseSource(handle.Get());
}

bool ManagerBase::IsStreamActive(StreamSourceBase* stream)
{
    return g_SoundStreams.Contains(stream);
}

} // namespace ZIRK::Sound
