/*
 * Keeps the open clips in a fixed array whose first m_clipCount entries are in use, and owns them
 * along with their sources. Creating a clip loads it at once, so a pointer handed out belongs to a
 * playable clip. Each update moves a clip's clock and then refills its queue.
 */
#include "Video/TheoraVideoManager.h"

#include "System/Log.h"
#include "Video/TheoraDataSource.h"
#include "Video/TheoraVideoClip.h"

TheoraVideoManager g_TheoraVideoManager;

TheoraVideoManager::~TheoraVideoManager()
{
    for (int i = 0; i < m_clipCount; ++i)
        delete m_clips[i];
}

TheoraVideoClip* TheoraVideoManager::createVideoClip(TheoraDataSource* source, TheoraOutputMode mode,
                                                     int precachedFrames, bool)
{
    if (source == nullptr)
        return nullptr;
    if (m_clipCount == kMaxClips || mode != TH_RGB)
    {
        // The message asks the source for its name, so it has to come before the delete.
        Log(LOG_ERROR, "Video %s cannot be opened: %s.\n", source->repr().c_str(),
            mode != TH_RGB ? "only RGB output exists" : "too many clips are open");
        delete source;
        return nullptr;
    }
    // From here the clip owns the source. If the default is 0 as well, the clip raises the count
    // to its own minimum.
    TheoraVideoClip* clip = new TheoraVideoClip(source, precachedFrames > 0 ? precachedFrames : m_precachedFrames);
    if (!clip->load(m_audioFactory))
    {
        // Deletes the source too, so the caller must not touch it after a null result.
        delete clip;
        return nullptr;
    }
    m_clips[m_clipCount++] = clip;
    return clip;
}

void TheoraVideoManager::destroyVideoClip(TheoraVideoClip* clip)
{
    for (int i = 0; i < m_clipCount; ++i)
    {
        if (m_clips[i] != clip)
            continue;
        // The last clip fills the gap, so the order may change: removing A from A, B, C leaves C,
        // B. A pointer that is not in the list is ignored.
        m_clips[i] = m_clips[--m_clipCount];
        m_clips[m_clipCount] = nullptr;
        delete clip;
        return;
    }
}

void TheoraVideoManager::update(float timeDelta)
{
    for (int i = 0; i < m_clipCount; ++i)
    {
        m_clips[i]->update(timeDelta);
        m_clips[i]->decodeAhead();
    }
}
