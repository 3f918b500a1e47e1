#pragma once

class TheoraAudioInterfaceFactory;

// The video player's one manager: owns the clips and advances them.
class TheoraVideoManager
{
public:
    void setAudioInterfaceFactory(TheoraAudioInterfaceFactory* factory) { m_audioFactory = factory; }
    TheoraAudioInterfaceFactory* getAudioInterfaceFactory() const { return m_audioFactory; }
    void setDefaultNumPrecachedFrames(int frames) { m_precachedFrames = frames; }
    int getDefaultNumPrecachedFrames() const { return m_precachedFrames; }

    // Advances every clip by timeDelta seconds.
    void update(float timeDelta);

private:
    TheoraAudioInterfaceFactory* m_audioFactory = nullptr;
    int m_precachedFrames = 0;
};

extern TheoraVideoManager g_TheoraVideoManager;
