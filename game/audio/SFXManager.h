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

    // The app's frame counter, two counts per logic frame, read when an effect starts; without
    // one every start falls on frame 0.
    void SetFrameCounter(const int* counter) { m_frameCounter = counter; }
    // How an ambience asks for its start: the app's sound request, which may swap the effect
    // for another under the run's rules. Without one it starts here directly.
    using StartRequest = void (*)(int id, float volume, int frameDelay, bool loop, float pitch);
    void SetStartRequest(StartRequest request) { m_startRequest = request; }
    // The sound volume option, which scales every effect's volume.
    void SetVolumeOption(float volume) { m_volumeOption = volume; }

    int GetLoadCount() const { return m_loadCount; }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    // Null for an id outside the table.
    const SoundEntry* GetEntry(int id) const;

private:
    SoundEntry* FindEntry(int id);
    // Logs the warning of an effect without samples, once per effect; true when it has some.
    static bool HasSamples(SoundEntry& entry, int id);
    void ReadSound(const XmlNode& node, const std::string& root, bool append);
    int CurrentFrame() const;

    std::vector<SoundEntry> m_entries;
    int m_loadCount = 0;
    const int* m_frameCounter = nullptr;
    StartRequest m_startRequest = nullptr;
    float m_volumeOption = 1.0f;
};

// The sound effects content preloads through. Their owner installs them at start-up and
// removes them (null) before destroying them.
SFXManager* GetSoundEffects();
void SetSoundEffects(SFXManager* sounds);
