#pragma once

#include <string>

#include "Video/TheoraPacketReader.h"
#include "Video/TheoraTimer.h"

class TheoraAudioInterface;
class TheoraAudioInterfaceFactory;
class TheoraDataSource;
class TheoraVideoFrame;

// One playing video: decodes ahead into a fixed queue of frames and hands out the frame
// whose time has come on its timer. Decoding runs in the manager's update, on the caller's
// thread; a clip whose queue runs dry pauses its timer until its owner plays it again.
class TheoraVideoClip
{
public:
    // Pictures larger than this are refused, which bounds the frame queue's memory.
    static constexpr int kMaxWidth = 1920;
    static constexpr int kMaxHeight = 1080;

    // Takes ownership of the source.
    TheoraVideoClip(TheoraDataSource* source, int precachedFrames);
    ~TheoraVideoClip();
    TheoraVideoClip(const TheoraVideoClip&) = delete;
    TheoraVideoClip& operator=(const TheoraVideoClip&) = delete;

    // Reads the headers and prepares decoding; false with a logged reason.
    bool load(TheoraAudioInterfaceFactory* factory);

    const std::string& getName() const { return m_name; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    float getFPS() const { return m_fps; }
    // Seconds from the first frame to the end of the last; 0 when the file does not tell.
    float getDuration() const { return m_duration; }

    TheoraTimer* getTimer() const { return m_timer; }
    // Null puts back the clip's own timer.
    void setTimer(TheoraTimer* timer);
    TheoraAudioInterface* getAudioInterface() const { return m_audio; }

    // The frame due now (dropping the ones it overtook), or null when none is due yet.
    TheoraVideoFrame* getNextFrame();
    void popFrame();
    int getNumReadyFrames() const { return m_readyFrames; }
    int getNumDisplayedFrames() const { return m_displayedFrames; }
    int getNumDroppedFrames() const { return m_droppedFrames; }
    // The file is read to its end (or to a broken frame) and every frame was shown.
    bool isDone() const { return m_endOfFile && m_readyFrames == 0; }

    // Advances the timer by timeDelta seconds.
    void update(float timeDelta);
    // Fills the frame queue, with the sound that goes with it.
    void decodeAhead();

private:
    bool CheckPicture();
    void OpenAudio(TheoraAudioInterfaceFactory* factory);
    void ReadDuration();
    bool DecodeFrame();
    void ConvertPicture(TheoraVideoFrame& frame);
    void DecodeAudio(bool readMore);
    void PassAudio();
    void EndAtBrokenFrame(int result);
    TheoraVideoFrame& FrameAt(int offset) const;

    TheoraDataSource* m_source;
    std::string m_name;
    TheoraPacketReader m_reader;
    th_dec_ctx* m_decoder = nullptr;
    vorbis_dsp_state m_audioDsp;
    vorbis_block m_audioBlock;
    bool m_audioDecoding = false;
    TheoraAudioInterface* m_audio = nullptr;
    float* m_audioScratch = nullptr;
    TheoraTimer m_defaultTimer;
    TheoraTimer* m_timer;

    TheoraVideoFrame* m_frames = nullptr;
    int m_capacity;
    int m_front = 0;
    int m_readyFrames = 0;
    int m_decodedFrames = 0;
    int m_displayedFrames = 0;
    int m_droppedFrames = 0;
    bool m_endOfFile = false;

    int m_width = 0;
    int m_height = 0;
    float m_fps = 0.0f;
    float m_duration = 0.0f;
};
