#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/MusicChannel.h"
#include "audio/MusicEntry.h"

class XmlDocument;
class XmlNode;

// The music manager: two main channels that crossfade into each other and a
// layer channel that plays a track's second part in step with it. Updated once
// per Manager update; fades count those updates.
class Music
{
public:
    // Ids 1 to 103 of the base music file.
    static constexpr int kTableSize = 104;
    static constexpr float kMainFadeSpeed = 0.08f;
    static constexpr float kLayerFadeSpeed = 0.02f;

    Music();

    // Reads a music file; with append, its tracks take the ids after the table.
    // False when the file is missing or has no "music" root.
    bool LoadXml(const char* path, bool append);
    // The same over a document already parsed; false without a "music" root.
    bool ReadXml(const XmlDocument& document, bool append);
    void Play(int id, float volume);
    // At the MusicVolume option.
    void Play(int id);
    void Crossfade(int id);
    void Fadein(int id, float volume);
    void Fadeout();
    void Pause();
    void Resume();
    void Queue(int id);
    // Forgets what plays and what is queued without stopping the sound.
    void ClearMusicIds()
    {
        m_currentId = 0;
        m_queuedId = 0;
    }
    void PitchSlide(float pitch);
    void ResetPitch();
    void VolumeSlide(float factor);
    void UpdateVolume();
    int GetCurrentMusicID() const { return m_currentId; }
    int GetQueuedMusicID() const { return m_queuedId != 0 ? m_queuedId : m_currentId; }
    void Enable() { m_enabled = 1; }
    void Disable() { m_enabled = 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    void EnableLayer() { m_layerEnabled = 1; }
    void DisableLayer() { m_layerEnabled = 0; }
    bool IsLayerEnabled() const { return m_layerEnabled != 0; }
    void Update();
    // The music volume option, which every track starts and fades to.
    void SetVolumeOption(float volume) { m_volumeOption = volume; }
    // While a cutscene runs its music sounds even with the music disabled.
    void SetCutsceneRunning(bool running) { m_cutsceneRunning = running; }
    // A pitch the run forces on every channel; 0 for none.
    void SetForcedPitch(float pitch) { m_forcedPitch = pitch; }
    // Stops and releases every channel's stream and empties the table.
    void Clear();

    int GetCurrentChannel() const { return m_current; }
    const MusicChannel& GetChannel(int index) const { return m_channels[index]; }
    const MusicChannel& GetLayer() const { return m_layer; }
    float GetPitch() const { return m_pitch; }
    int GetTrackCount() const { return static_cast<int>(m_tracks.size()); }
    const MusicEntry& GetTrack(int id) const { return m_tracks[static_cast<size_t>(id)]; }

private:
    void ReadTrack(const XmlNode& node, const std::string& root, bool append);
    // Null (with the message) for an id outside the table or a track without music.
    const MusicEntry* FindPlayable(int id) const;
    void PlayStream(MusicChannel& channel, float volume, const std::string& path, bool loop, float pitch);
    void StartTrack(MusicChannel& channel, const MusicEntry& track, float volume);
    void RestartLayer(const MusicEntry& track);
    static void StopChannel(MusicChannel& channel);
    void UpdateChannel(MusicChannel& channel, bool mayStop);
    void UpdatePitch();
    void SetStreamVolume(MusicChannel& channel, float volume);
    void SetChannelPitch(MusicChannel& channel, float pitch);

    int m_current = 0;
    MusicChannel m_channels[2];
    MusicChannel m_layer;
    uint8_t m_layerEnabled = 0;
    int m_currentId = 0;
    int m_queuedId = 0;
    float m_pitch = 1.0f;
    float m_pitchTarget = 1.0f;
    std::vector<MusicEntry> m_tracks;
    uint8_t m_enabled = 1;
    // 1 while music may sound, 0 when muted; recomputed by every Update.
    float m_muteFactor = 0.0f;
    float m_volumeOption = 1.0f;
    bool m_cutsceneRunning = false;
    float m_forcedPitch = 0.0f;
};
