/*
 * Plays streamed music on two channels, so that a crossfade can swap them, and on a third for a
 * track's optional layer. The XML lists fill m_tracks, which the play calls index by id. Those
 * calls load streams and set targets; Update must then run regularly to ease volume and pitch,
 * notice streams that ended and start the queued id. m_current is the channel of the latest track,
 * and the other one is stopped once it has faded to silence.
 */
#include "audio/Music.h"

#include <cmath>
#include <cstdlib>

#include "Sound/Manager.h"
#include "Sound/SoundSourceBase.h"
#include "System/Log.h"
#include "System/TextHelpers.h"
#include "audio/AudioListFile.h"
#include "core/ResourcePaths.h"

namespace {

// Gap below which a fade or slide counts as finished. Volumes are then set exactly to their
// target; pitch stays where it is.
constexpr float kCloseEnough = 0.001f;
// Updates after a start during which a stream that is still filling counts as playing.
constexpr int kTrustedFrames = 10;

// The root followed by the attribute's value, after the mods' override; empty without the attribute.
std::string AttributePath(const XmlNode& node, const char* name, const std::string& root)
{
    // An absent attribute must stay empty rather than become the bare root, because empty paths
    // mean no intro, layer or music.
    const std::string value = node.String(name);
    return value.empty() ? value : ResourcePaths::Resolve(root + value);
}

} // namespace

Music::Music()
{
    // A fade speed is the share of the remaining gap closed per update: at 0.1, a fade from 1 to 0
    // goes through 0.9 and 0.81.
    m_channels[0].fadeSpeed = kMainFadeSpeed;
    m_channels[1].fadeSpeed = kMainFadeSpeed;
    m_layer.fadeSpeed = kLayerFadeSpeed;
}

bool Music::LoadXml(const char* path, bool append)
{
    AudioListFile file;
    return file.Load(path) && ReadXml(file.GetDocument(), append);
}

bool Music::ReadXml(const XmlDocument& document, bool append)
{
    if (!append)
    {
        // The table gets its full size up front so that ReadTrack can store each track at the
        // index equal to its id.
        m_tracks.clear();
        m_tracks.resize(kTableSize);
    }
    const XmlNode root = document.RequireRoot("music");
    if (!root)
        return false;
    const std::string prefix = root.String("root");
    for (XmlNode node = root.FirstChild(); node; node = node.Next())
        ReadTrack(node, prefix, append);
    return true;
}

void Music::ReadTrack(const XmlNode& node, const std::string& root, bool append)
{
    MusicEntry track;
    track.id = node.Int("id", 0);
    track.name = node.String("name");
    track.intro = AttributePath(node, "intro", root);
    track.path = AttributePath(node, "path", root);
    track.layerIntro = AttributePath(node, "layerintro", root);
    track.layerPath = AttributePath(node, "layer", root);
    track.loop = node.Bool("loop", false);
    if (append)
    {
        // Appended tracks ignore the id in the file and take the next free index, keeping id and
        // index equal.
        track.id = static_cast<int>(m_tracks.size());
        m_tracks.push_back(track);
        return;
    }
    // Id 0 is refused too, which also skips entries without an id, as they read as 0.
    if (track.id < 1 || track.id >= kTableSize)
    {
        Log(LOG_WARN, "[warn] Music id %d is outside the table and is skipped.\n", track.id);
        return;
    }
    m_tracks[static_cast<size_t>(track.id)] = track;
}

const MusicEntry* Music::FindPlayable(int id) const
{
    if (id < 0 || id >= static_cast<int>(m_tracks.size()))
    {
        Log(LOG_ASSERT, "Music ID %d out of bounds.\n", id);
        return nullptr;
    }
    const MusicEntry& track = m_tracks[static_cast<size_t>(id)];
    if (track.path.empty())
    {
        Log(LOG_WARN, "[warn] no music for ID %d (%s).\n", id, track.name.c_str());
        return nullptr;
    }
    return &track;
}

void Music::SetStreamVolume(MusicChannel& channel, float volume)
{
    if (channel.instance.handle)
        channel.instance.handle->SetVolume(volume);
}

void Music::SetChannelPitch(MusicChannel& channel, float pitch)
{
    channel.instance.pitch = pitch;
    if (channel.instance.handle)
        channel.instance.handle->SetPitch(pitch);
}

// Loads and prepares a stream without starting it, so callers can queue a second file first and
// then call Play. Volume and target are set equal, so a caller that wants a fade must change the
// target afterwards.
void Music::PlayStream(MusicChannel& channel, float volume, const std::string& path, bool loop, float pitch)
{
    ZIRK::Sound::SoundInstance& instance = channel.instance;
    if (instance.handle && instance.handle->IsLoaded())
        instance.handle = ZIRK::Sound::SoundHandle();
    instance.handle = ZIRK::Sound::g_SoundManager.LoadStream(path.c_str());
    instance.Apply();
    instance.loop = loop ? 1 : 0;
    if (instance.handle)
        instance.handle->SetLooping(loop);
    channel.frames = 0;
    channel.active = 1;
    SetChannelPitch(channel, pitch);
    channel.volume = volume;
    channel.targetVolume = volume;
    SetStreamVolume(channel, volume * m_muteFactor);
}

void Music::StopChannel(MusicChannel& channel)
{
    if (channel.instance.handle)
        channel.instance.handle->Stop();
    channel.instance.Reset();
    channel.active = 0;
    channel.frames = 0;
}

void Music::StartTrack(MusicChannel& channel, const MusicEntry& track, float volume)
{
    if (track.intro.empty())
    {
        PlayStream(channel, volume, track.path, track.loop, m_pitch);
        return;
    }
    // The body is queued behind the intro so it follows without a gap.
    PlayStream(channel, volume, track.intro, false, m_pitch);
    if (channel.instance.handle)
        channel.instance.handle->QueueFile(track.path.c_str(), track.loop);
}

// The layer starts silent, and Update raises it while the layer is enabled. Its body loops
// whatever the track's own loop flag says.
void Music::RestartLayer(const MusicEntry& track)
{
    if (m_layer.active)
        StopChannel(m_layer);
    if (track.layerPath.empty())
        return;
    if (track.layerIntro.empty())
    {
        PlayStream(m_layer, 0.0f, track.layerPath, true, m_pitch);
    }
    else
    {
        PlayStream(m_layer, 0.0f, track.layerIntro, false, m_pitch);
        if (m_layer.instance.handle)
            m_layer.instance.handle->QueueFile(track.layerPath.c_str(), true);
    }
    if (m_layer.instance.handle)
        m_layer.instance.handle->Play();
}

void Music::Play(int id, float volume)
{
    // Checked before anything is stopped, so an unknown or empty id leaves the current music
    // playing.
    const MusicEntry* track = FindPlayable(id);
    if (track == nullptr)
        return;
    for (MusicChannel& channel : m_channels)
    {
        if (channel.active)
            StopChannel(channel);
    }
    m_queuedId = 0;
    m_currentId = id;
    MusicChannel& current = m_channels[m_current];
    StartTrack(current, *track, volume);
    RestartLayer(*track);
    if (current.instance.handle)
        current.instance.handle->Play();
}

void Music::Play(int id)
{
    Play(id, m_volumeOption);
}

void Music::Crossfade(int id)
{
    if (id < 0 || id >= static_cast<int>(m_tracks.size()))
    {
        Log(LOG_ASSERT, "Music ID %d out of bounds.\n", id);
        return;
    }
    // This also reverses a Fadeout, which leaves m_currentId set and the channel running.
    if (id == m_currentId)
    {
        Log(LOG_INFO, "Music::Crossfade: music already playing, only adjusting target volume.\n");
        m_channels[m_current].targetVolume = m_enabled ? m_volumeOption : 0.0f;
        return;
    }
    const MusicEntry* track = FindPlayable(id);
    if (track == nullptr)
        return;
    MusicChannel& outgoing = m_channels[m_current];
    outgoing.targetVolume = 0.0f;
    outgoing.instance.loop = 0;
    if (outgoing.instance.handle)
        outgoing.instance.handle->SetLooping(false);

    // Flips between 0 and 1. From here Update treats the outgoing channel as the one it may stop
    // at zero volume.
    m_current = 1 - m_current;
    m_currentId = id;
    m_queuedId = 0;
    MusicChannel& incoming = m_channels[m_current];
    Log(LOG_INFO, "Pre music queue\n");
    StartTrack(incoming, *track, 0.0f);
    Log(LOG_INFO, "Post music queue\n");
    // Set after StartTrack, which has made the target 0 as well.
    incoming.targetVolume = m_volumeOption;
    RestartLayer(*track);
    if (incoming.instance.handle)
        incoming.instance.handle->Play();
}

void Music::Fadein(int id, float volume)
{
    Play(id, 0.0f);
    m_channels[m_current].volume = 0.0f;
    m_channels[m_current].targetVolume = volume;
}

void Music::Fadeout()
{
    // The current channel is never stopped for being silent, so the stream plays on unheard.
    m_channels[m_current].targetVolume = 0.0f;
    m_queuedId = 0;
}

void Music::Pause()
{
    MusicChannel& channel = m_channels[m_current];
    if (!channel.instance.handle || !channel.instance.handle->IsLoaded())
        return;
    channel.instance.handle->Pause();
    // Without this mark, UpdateChannel would take the inactive channel for a finished one and
    // reset its stream.
    channel.instance.paused = 1;
    channel.active = 0;
    channel.frames = 0;
}

void Music::Resume()
{
    MusicChannel& channel = m_channels[m_current];
    if (!channel.instance.handle || !channel.instance.handle->IsLoaded())
        return;
    channel.instance.handle->Resume();
    channel.instance.paused = 0;
    channel.active = 1;
}

void Music::Queue(int id)
{
    // Starts once the current channel is inactive; 0 means nothing is queued.
    m_queuedId = id;
}

void Music::PitchSlide(float pitch)
{
    m_pitchTarget = pitch;
}

void Music::ResetPitch()
{
    m_pitch = 1.0f;
    m_pitchTarget = 1.0f;
    SetChannelPitch(m_channels[m_current], 1.0f);
    SetChannelPitch(m_layer, 1.0f);
}

void Music::VolumeSlide(float factor)
{
    // With the option at 0.8, a factor of 0.5 fades to 0.4.
    m_channels[m_current].targetVolume = m_volumeOption * factor;
}

void Music::UpdateVolume()
{
    m_channels[m_current].volume = m_volumeOption;
    m_channels[m_current].targetVolume = m_volumeOption;
}

void Music::Update()
{
    // Muting scales only what the stream receives. The channel volumes keep easing underneath, so
    // unmuting returns at the level reached by then.
    m_muteFactor = m_enabled || m_cutsceneRunning ? 1.0f : 0.0f;
    UpdateChannel(m_channels[0], m_current != 0);
    UpdateChannel(m_channels[1], m_current != 1);
    if (m_layer.active)
    {
        m_layer.targetVolume = m_layerEnabled ? m_volumeOption : 0.0f;
        // A disabled layer fades to zero but isn't stopped, so it can be faded back in partway
        // through.
        UpdateChannel(m_layer, false);
    }
    UpdatePitch();

    MusicChannel& current = m_channels[m_current];
    if (!current.active && m_queuedId != 0)
    {
        Play(m_queuedId, 0.0f);
        m_channels[m_current].volume = 0.0f;
        m_channels[m_current].targetVolume = m_enabled ? m_volumeOption : 0.0f;
        // Play clears this only when it accepts the id; clearing it here too keeps a refused id
        // from being retried on every update.
        m_queuedId = 0;
    }
}

void Music::UpdatePitch()
{
    const float forced = m_forcedPitch;
    if (forced > 0.0f)
        m_pitch = forced;
    bool moved = false;
    if (std::fabs(m_pitchTarget - m_pitch) > kCloseEnough)
    {
        // Closes a tenth of the gap per update: from 1.0 towards 0.5 it gives 0.95, then 0.905.
        m_pitch += (m_pitchTarget - m_pitch) * 0.1f;
        moved = true;
    }
    if (!moved && forced <= 0.0f)
        return;
    SetChannelPitch(m_channels[0], m_pitch);
    SetChannelPitch(m_channels[1], m_pitch);
    SetChannelPitch(m_layer, m_pitch);
}

void Music::UpdateChannel(MusicChannel& channel, bool mayStop)
{
    ZIRK::Sound::SoundInstance& instance = channel.instance;
    // After a start, frames reads 0 to 10 for eleven updates, so the stream is first asked on the
    // twelfth.
    if (channel.frames > kTrustedFrames)
        channel.active = instance.IsPlaying() ? 1 : 0;
    if (channel.active)
    {
        ++channel.frames;
        if (std::fabs(channel.volume - channel.targetVolume) > kCloseEnough)
        {
            channel.volume += (channel.targetVolume - channel.volume) * channel.fadeSpeed;
            SetStreamVolume(channel, channel.volume * m_muteFactor);
        }
        else if (channel.volume != channel.targetVolume)
        {
            // The exact assignment makes the comparison with 0 below reliable.
            channel.volume = channel.targetVolume;
            SetStreamVolume(channel, channel.volume * m_muteFactor);
            if (channel.volume == 0.0f && mayStop)
                StopChannel(channel);
        }
        else if (instance.handle && instance.handle->GetVolume() != channel.volume * m_muteFactor)
        {
            // Reached with a settled volume, for instance when the mute factor has changed.
            SetStreamVolume(channel, channel.volume * m_muteFactor);
        }
    }
    if (!channel.active && instance.handle && instance.handle->IsLoaded() && !instance.paused)
    {
        Log(LOG_INFO, "music stopped playing\n");
        instance.Reset();
    }
}

void Music::Clear()
{
    StopChannel(m_channels[0]);
    StopChannel(m_channels[1]);
    StopChannel(m_layer);
    m_tracks.clear();
}
