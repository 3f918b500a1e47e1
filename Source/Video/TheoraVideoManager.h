#pragma once

class TheoraAudioInterfaceFactory;
class TheoraDataSource;
class TheoraVideoClip;

enum TheoraOutputMode
{
    TH_RGB = 1,
};

// The video player's one manager: owns the clips and advances them.
class TheoraVideoManager
{
public:
    static constexpr int kMaxClips = 8;

    TheoraVideoManager() = default;
    ~TheoraVideoManager();
    TheoraVideoManager(const TheoraVideoManager&) = delete;
    TheoraVideoManager& operator=(const TheoraVideoManager&) = delete;

    void setAudioInterfaceFactory(TheoraAudioInterfaceFactory* factory) { m_audioFactory = factory; }
    TheoraAudioInterfaceFactory* getAudioInterfaceFactory() const { return m_audioFactory; }
    void setDefaultNumPrecachedFrames(int frames) { m_precachedFrames = frames; }
    int getDefaultNumPrecachedFrames() const { return m_precachedFrames; }

    // A new clip reading from source, or null (logged). The manager takes the source in
    // every case: a refused one is deleted. Only RGB output exists; precachedFrames 0 takes
    // the default; the stride is always the picture's width.
    TheoraVideoClip* createVideoClip(TheoraDataSource* source, TheoraOutputMode mode = TH_RGB,
                                     int precachedFrames = 0, bool usePowerOfTwoStride = false);
    void destroyVideoClip(TheoraVideoClip* clip);
    int getNumClips() const { return m_clipCount; }

    // Advances every clip by timeDelta seconds and decodes ahead.
    void update(float timeDelta);

private:
    TheoraAudioInterfaceFactory* m_audioFactory = nullptr;
    int m_precachedFrames = 0;
    TheoraVideoClip* m_clips[kMaxClips] = {};
    int m_clipCount = 0;
};

extern TheoraVideoManager g_TheoraVideoManager;
