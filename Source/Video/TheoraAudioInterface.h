#pragma once

class TheoraVideoClip;

// Receives a clip's decoded sound.
class TheoraAudioInterface
{
public:
    TheoraAudioInterface(TheoraVideoClip* clip, int channels, int frequency)
        : m_clip(clip), m_numChannels(channels), m_freq(frequency)
    {
    }
    virtual ~TheoraAudioInterface() = default;

    // count interleaved samples in -1 .. 1 (count / channels sample frames).
    virtual void insertData(float* samples, int count) = 0;

    TheoraVideoClip* getClip() const { return m_clip; }
    int getNumChannels() const { return m_numChannels; }
    int getFrequency() const { return m_freq; }

private:
    TheoraVideoClip* m_clip;
    int m_numChannels;
    int m_freq;
};
