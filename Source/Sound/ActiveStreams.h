#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "System/Mutex.h"

namespace ZIRK::Sound {

class StreamSourceBase;

// The streams that are playing and the pass that refills them; the sound
// thread and the streams themselves both run it.
class ActiveStreams
{
public:
    ActiveStreams();
    ActiveStreams(const ActiveStreams&) = delete;
    ActiveStreams& operator=(const ActiveStreams&) = delete;

    // The pass runs only between Start and Stop, so a stream played after shutdown stays unfilled.
    void Start();
    void Stop();
    // Refills the playing streams and stops those that ran out. Safe from the
    // main thread and the sound thread at once.
    void Update();

    void Add(StreamSourceBase* stream);
    bool Contains(StreamSourceBase* stream);
    void Remove(StreamSourceBase* stream);

    // Held throughout a pass: whoever destroys a source takes it, so no pass sees one half-destroyed.
    ZIRK::System::Mutex& PassLock() { return m_passLock; }

private:
    std::atomic<uint8_t> m_running{0};
    std::vector<StreamSourceBase*> m_streams;
    // Streams found finished by one pass; kept to reuse its storage.
    std::vector<StreamSourceBase*> m_finished;
    ZIRK::System::Mutex m_listLock;
    ZIRK::System::Mutex m_passLock;
};

// Outlives the sound manager at exit: defined beside it, before it.
extern ActiveStreams g_SoundStreams;

} // namespace ZIRK::Sound
