/*
 * Holds the state common to sound sources: load and loop flags, and a first-in, first-out queue of
 * files to play next.
 */
#include "Sound/SoundSourceBase.h"

namespace ZIRK::Sound {

SoundSourceBase::~SoundSourceBase() = default;

// Sources that do not override this refuse queued files.
bool SoundSourceBase::QueueFile(const char*, bool)
{
    return false;
}

void SoundSourceBase::QueuePath(QueuedFile record)
{
    // The record owns its opened file through a unique_ptr, so it can only be moved.
    m_queue.push_back(std::move(record));
}

QueuedFile SoundSourceBase::PopQueuedPath()
{
    // An empty queue gives a record with an empty path.
    if (m_queue.empty())
        return QueuedFile();
    QueuedFile record = std::move(m_queue.front());
    m_queue.pop_front();
    return record;
}

bool SoundSourceBase::HasQueuedPath()
{
    return !m_queue.empty();
}

bool SoundSourceBase::Load(const char*)
{
    m_loaded = 1;
    return true;
}

bool SoundSourceBase::Clone(SoundSourceBase* target)
{
    target->m_kind = m_kind;
    target->m_loaded = m_loaded;
    return true;
}

void SoundSourceBase::Unload()
{
    m_name.clear();
    m_queue.clear();
    m_loaded = 0;
}

bool SoundSourceBase::IsLoaded()
{
    return m_loaded != 0;
}

void SoundSourceBase::SetLooping(bool looping)
{
    m_looping = looping ? 1 : 0;
}

bool SoundSourceBase::IsLooping()
{
    return m_looping != 0;
}

} // namespace ZIRK::Sound
