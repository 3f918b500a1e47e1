#pragma once

#include <string>
#include <vector>

#include "audio/SoundEntry.h"

class XmlDocument;
class XmlNode;

// Plays the game's sound effects by id, throttled per effect in logic frames.
class SFXManager
{
public:
    // Ids 0 to 470 of the base sounds file.
    static constexpr int kBaseEntries = 471;

    // Reads a sounds file; with append, its effects take the ids after the table.
    // False when the file is missing.
    bool LoadXml(const char* path, bool append);
    // The same over a document already parsed.
    void ReadXml(const XmlDocument& document, bool append);
    void Preload(int id);
    void LoadSamples(SoundEntry& entry);
    // Starts one of the effect's samples unless it started less than its
    // frameDelay frames ago.
    void Play(int id, float volume, int frameDelay, bool loop, float pitch);
    void AdjustVolume(int id, float volume);
    void AdjustPitch(int id, float pitch);
    void SetPan(int id, float pan);
    void Stop(int id);
    bool IsPlaying(int id);
    void StopLoopingSounds();
    // Re-applies the volume option to every playing sample, after an options change.
    void UpdateVolumes();
    // Keeps a looping ambience going at a volume; at 0.01 or less it stops.
    void SetAmbientSound(int id, float volume, float pitch);
    float GetAmbientSoundVolume(int id);

    int GetLoadCount() const { return m_loadCount; }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    // Null for an id outside the table.
    const SoundEntry* GetEntry(int id) const;

private:
    SoundEntry* FindEntry(int id);
    // Logs the warning of an effect without samples; true when it has some.
    static bool HasSamples(const SoundEntry& entry, int id);
    void ReadSound(const XmlNode& node, const std::string& root, bool append);
    static float VolumeOption();

    std::vector<SoundEntry> m_entries;
    int m_loadCount = 0;
};
