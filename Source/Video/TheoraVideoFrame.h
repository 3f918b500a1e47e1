#pragma once

#include <cstdint>

// One decoded picture in RGB byte order, three bytes a pixel, rows packed.
class TheoraVideoFrame
{
public:
    TheoraVideoFrame() = default;
    ~TheoraVideoFrame();
    TheoraVideoFrame(const TheoraVideoFrame&) = delete;
    TheoraVideoFrame& operator=(const TheoraVideoFrame&) = delete;

    // Allocates once, when the clip opens, so decoding allocates nothing.
    void allocate(int width, int height);
    uint8_t* getBuffer() const { return m_buffer; }
    int getFrameNumber() const { return m_frameNumber; }
    // Seconds from the start of the clip at which the frame is due.
    float getTimeToDisplay() const { return m_timeToDisplay; }
    void stamp(int frameNumber, float timeToDisplay);

private:
    uint8_t* m_buffer = nullptr;
    int m_frameNumber = 0;
    float m_timeToDisplay = 0.0f;
};
