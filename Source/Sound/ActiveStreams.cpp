/*
 * Keeps the list of playing streams and runs the pass that refills them. One lock guards the list,
 * the other covers a whole pass, and a pass takes its own lock before the list's. Finished streams
 * are gathered during the walk and stopped once the list lock is released.
 */
#include "Sound/ActiveStreams.h"

#include <algorithm>

#include "Sound/StreamSourceBase.h"

namespace ZIRK::Sound {

ActiveStreams::ActiveStreams()
{
    // Streams made before the manager starts (or after it stops) still take these locks.
    m_listLock.Init();
    m_passLock.Init();
}

void ActiveStreams::Start()
{
    m_running = 1;
    m_listLock.Init();
    m_passLock.Init();
}

void ActiveStreams::Stop()
{
    // Just clears the flag: a pass already past its check in Update still runs to the end.
    m_running = 0;
}

void ActiveStreams::Update()
{
    if (!m_running)
        return;
    ZIRK::System::MutexLock passLock(m_passLock);
    m_finished.clear();
    {
        ZIRK::System::MutexLock listLock(m_listLock);
        for (StreamSourceBase* stream : m_streams)
        {
            if (stream->Update())
                m_finished.push_back(stream);
        }
    }
    // Stopping takes the list lock itself.
    for (StreamSourceBase* stream : m_finished)
        stream->Stop();
}

void ActiveStreams::Add(StreamSourceBase* stream)
{
    ZIRK::System::MutexLock lock(m_listLock);
    m_streams.push_back(stream);
}

bool ActiveStreams::Contains(StreamSourceBase* stream)
{
    ZIRK::System::MutexLock lock(m_listLock);
    return std::find(m_streams.begin(), m_streams.end(), stream) != m_streams.end();
}

void ActiveStreams::Remove(StreamSourceBase* stream)
{
    ZIRK::System::MutexLock lock(m_listLock);
    const auto it = std::find(m_streams.begin(), m_streams.end(), stream);
    // A stream that isn't listed is left alone, so removing twice does no harm.
    if (it != m_streams.end())
        m_streams.erase(it);
}

} // namespace ZIRK::Sound
