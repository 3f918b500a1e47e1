/*
 * Keeps a table of sound effects in which an effect's id is its index, and starts, adjusts or
 * stops them by that id. Reading a sound node loads its samples at once, and Play loads them
 * itself for an entry not yet marked as loaded. The entry remembers the requested volume without
 * the option's scaling, while the scaled value goes to the sample instances. Calls that change a
 * running effect touch just the samples that are playing at that moment.
 */
#include "audio/SFXManager.h"

#include <algorithm>
#include <cstdlib>

#include "Math/Random.h"
#include "Sound/Manager.h"
#include "Sound/SoundSourceBase.h"
#include "System/Log.h"
#include "audio/AudioListFile.h"
#include "core/ResourcePaths.h"

namespace {

SFXManager* s_soundEffects = nullptr;

} // namespace

SFXManager* GetSoundEffects()
{
    return s_soundEffects;
}

void SetSoundEffects(SFXManager* sounds)
{
    s_soundEffects = sounds;
}

int SFXManager::CurrentFrame() const
{
    // The integer division puts two counts on one frame: counts 6 and 7 both give frame 3.
    return m_frameCounter != nullptr ? *m_frameCounter / 2 : 0;
}

bool SFXManager::LoadXml(const char* path, bool append)
{
    AudioListFile file;
    // A file that fails to load returns before ReadXml, so the present table stays as it was.
    if (!file.Load(path))
        return false;
    ReadXml(file.GetDocument(), append);
    return true;
}

void SFXManager::ReadXml(const XmlDocument& document, bool append)
{
    // The count restarts with each read, also when appending.
    m_loadCount = 0;
    if (!append)
    {
        // Clearing first gives all 471 slots a default entry; resize alone would keep the old
        // ones.
        m_entries.clear();
        m_entries.resize(kBaseEntries);
    }
    const XmlNode root = document.Root("sounds");
    const std::string prefix = root.String("root");
    for (XmlNode node = root.FirstChild("sound"); node; node = node.Next())
        ReadSound(node, prefix, append);
}

void SFXManager::ReadSound(const XmlNode& node, const std::string& root, bool append)
{
    SoundEntry entry;
    entry.id = node.Int("id", 0);
    entry.name = node.String("name");
    if (append)
    {
        // The file's own id is ignored here. The size is taken before the slot is added, so with
        // 471 entries the new effect gets id 471 and fills that slot.
        entry.id = static_cast<int>(m_entries.size());
        m_entries.emplace_back();
    }
    else if (entry.id < 0 || entry.id >= static_cast<int>(m_entries.size()))
    {
        Log(LOG_WARN, "[warn] Sound id %d is outside the table and is skipped.\n", entry.id);
        return;
    }
    for (XmlNode sample = node.FirstChild("sample"); sample; sample = sample.Next())
    {
        // A sixth sample ends the loop with a warning; the first five are kept.
        if (entry.sampleCount == SoundEntry::kMaxSamples)
        {
            Log(LOG_WARN, "[warn] Sound Effect %d exceeding max samples.\n", entry.id);
            break;
        }
        SoundSample& slot = entry.samples[entry.sampleCount++];
        slot.path = root + sample.String("path");
        slot.weight = sample.Int("weight", 1);
    }
    SoundEntry& stored = m_entries[static_cast<size_t>(entry.id)];
    // A repeated id replaces the earlier entry whole, its play delay included. Loading works on
    // the stored entry, not the local one, so the handles end up in the table.
    stored = entry;
    LoadSamples(stored);
    ++m_loadCount;
}

void SFXManager::LoadSamples(SoundEntry& entry)
{
    for (int i = 0; i < entry.sampleCount; ++i)
    {
        SoundSample& sample = entry.samples[i];
        // The resolved path is not written back, so a later load starts again from the listed
        // path.
        const std::string path = ResourcePaths::Resolve(sample.path);
        ZIRK::Sound::SoundHandle handle = ZIRK::Sound::g_SoundManager.LoadSample(path.c_str(), false);
        sample.instance.Reset();
        sample.instance.handle = handle;
        sample.instance.Apply();
    }
    // Set even if a sample came back without a handle; Play tests the handle it picked.
    entry.preloaded = 1;
}

const SoundEntry* SFXManager::GetEntry(int id) const
{
    if (id < 0 || id >= static_cast<int>(m_entries.size()))
        return nullptr;
    // The pointer goes stale when a read clears the table or an append makes it grow, so don't
    // hold it across ReadXml.
    return &m_entries[static_cast<size_t>(id)];
}

SoundEntry* SFXManager::FindEntry(int id)
{
    return const_cast<SoundEntry*>(GetEntry(id));
}

bool SFXManager::HasSamples(SoundEntry& entry, int id)
{
    if (entry.sampleCount > 0)
        return true;
    if (entry.noSamplesLogged == 0)
        Log(LOG_WARN, "[warn] Sound %d has no samples.\n", id);
    entry.noSamplesLogged = 1;
    return false;
}

void SFXManager::Preload(int id)
{
    SoundEntry* entry = FindEntry(id);
    if (entry == nullptr || entry->preloaded)
        return;
    Log(LOG_INFO, "Preload sound %d.\n", id);
    LoadSamples(*entry);
    ++m_loadCount;
}

// Drops the call while the effect's delay runs, otherwise picks one sample and sets it up. A
// refused call changes neither the stored volume nor the delay.
void SFXManager::Play(int id, float volume, int frameDelay, bool loop, float pitch)
{
    SoundEntry* entry = FindEntry(id);
    if (entry == nullptr || !HasSamples(*entry, id))
        return;
    if (!entry->preloaded)
    {
        LoadSamples(*entry);
        Log(LOG_WARN, "[warn] Sound %d was not preloaded.\n", id);
        ++m_loadCount;
    }
    const int now = CurrentFrame();
    if (entry->nextPlayFrame >= 0 && now < entry->nextPlayFrame)
        return;
    entry->volume = volume;
    // With a delay of 2, a start at frame 10 stores 12: calls at frames 10 and 11 are dropped and
    // one at 12 plays.
    entry->nextPlayFrame = now + frameDelay;

    SoundSample& sample = entry->samples[Random() % static_cast<uint32_t>(entry->sampleCount)];
    ZIRK::Sound::SoundInstance& instance = sample.instance;
    if (!instance.handle)
        return;
    instance.loop = loop ? 1 : 0;
    instance.handle->SetLooping(loop);
    instance.SetPitch(pitch);
    // The product is capped at full volume: 1.5 at an option of 0.8 is 1.2 and becomes 1.
    instance.SetVolume(std::min(volume * m_volumeOption, 1.0f));
    instance.handle->Play();
    // Each start is centred again, so a pan set during an earlier play does not carry over.
    instance.pan = 0.0f;
    instance.handle->SetPan(0.0f);
}

void SFXManager::AdjustVolume(int id, float volume)
{
    SoundEntry* entry = FindEntry(id);
    if (entry == nullptr || !HasSamples(*entry, id) || !entry->preloaded)
        return;
    entry->volume = volume;
    for (int i = 0; i < entry->sampleCount; ++i)
    {
        if (entry->samples[i].instance.IsPlaying())
            entry->samples[i].instance.SetVolume(std::min(volume * m_volumeOption, 1.0f));
    }
}

void SFXManager::AdjustPitch(int id, float pitch)
{
    SoundEntry* entry = FindEntry(id);
    if (entry == nullptr || !HasSamples(*entry, id) || !entry->preloaded)
        return;
    // Unlike the volume, the pitch is not kept in the entry; it reaches just the samples playing
    // now.
    for (int i = 0; i < entry->sampleCount; ++i)
    {
        if (entry->samples[i].instance.IsPlaying())
            entry->samples[i].instance.SetPitch(pitch);
    }
}

void SFXManager::SetPan(int id, float pan)
{
    SoundEntry* entry = FindEntry(id);
    if (entry == nullptr || !HasSamples(*entry, id) || !entry->preloaded)
        return;
    for (int i = 0; i < entry->sampleCount; ++i)
    {
        ZIRK::Sound::SoundInstance& instance = entry->samples[i].instance;
        if (!instance.IsPlaying())
            continue;
        instance.pan = pan;
        instance.handle->SetPan(pan);
    }
}

// Leaves nextPlayFrame alone, so a stopped effect still waits out its delay before it can start
// again.
void SFXManager::Stop(int id)
{
    SoundEntry* entry = FindEntry(id);
    if (entry == nullptr || !HasSamples(*entry, id) || !entry->preloaded)
        return;
    for (int i = 0; i < entry->sampleCount; ++i)
    {
        if (entry->samples[i].instance.IsPlaying())
            entry->samples[i].instance.handle->Stop();
    }
}

bool SFXManager::IsPlaying(int id)
{
    const SoundEntry* entry = FindEntry(id);
    // Tests the sample count directly instead of through HasSamples, so asking about an empty
    // effect logs nothing.
    if (entry == nullptr || entry->sampleCount == 0 || !entry->preloaded)
        return false;
    for (int i = 0; i < entry->sampleCount; ++i)
    {
        if (entry->samples[i].instance.IsPlaying())
            return true;
    }
    return false;
}

void SFXManager::StopLoopingSounds()
{
    for (SoundEntry& entry : m_entries)
    {
        for (int i = 0; i < entry.sampleCount; ++i)
        {
            ZIRK::Sound::SoundInstance& instance = entry.samples[i].instance;
            // One-shot sounds are left to play out.
            if (instance.IsPlaying() && instance.handle->IsLooping())
                instance.handle->Stop();
        }
    }
}

void SFXManager::UpdateVolumes()
{
    for (SoundEntry& entry : m_entries)
    {
        for (int i = 0; i < entry.sampleCount; ++i)
        {
            if (entry.samples[i].instance.IsPlaying())
                entry.samples[i].instance.SetVolume(entry.volume * m_volumeOption);
        }
    }
}

// Meant to be called again as the ambience changes: it stops, adjusts or starts the effect
// according to the volume and to whether it is playing.
void SFXManager::SetAmbientSound(int id, float volume, float pitch)
{
    if (volume <= 0.01f)
    {
        if (IsPlaying(id))
            Stop(id);
        return;
    }
    if (IsPlaying(id))
    {
        // A running loop is adjusted in place, since a new start could pick another sample.
        AdjustVolume(id, volume);
        AdjustPitch(id, pitch);
        return;
    }
    if (m_startRequest != nullptr)
        m_startRequest(id, volume, 2, true, pitch);
    else
        Play(id, volume, 2, true, pitch);
}

float SFXManager::GetAmbientSoundVolume(int id)
{
    SoundEntry* entry = FindEntry(id);
    if (entry == nullptr || !HasSamples(*entry, id))
        return 0.0f;
    // Answers the volume as requested, before the option scales it, and 0 once the effect is
    // silent.
    return IsPlaying(id) ? entry->volume : 0.0f;
}
