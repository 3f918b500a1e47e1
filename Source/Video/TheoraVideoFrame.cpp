/*
 * Owns the pixel buffer of one queue slot, which is reused for picture after picture while stamp
 * renews its number and due time.
 */
#include "Video/TheoraVideoFrame.h"

#include <cstddef>

TheoraVideoFrame::~TheoraVideoFrame()
{
    delete[] m_buffer;
}

void TheoraVideoFrame::allocate(int width, int height)
{
    delete[] m_buffer;
    // The widening comes before the multiplication, and the trailing parentheses fill the buffer
    // with zeros, which is black.
    m_buffer = new uint8_t[static_cast<size_t>(width) * static_cast<size_t>(height) * 3]();
}

void TheoraVideoFrame::stamp(int frameNumber, float timeToDisplay)
{
    m_frameNumber = frameNumber;
    m_timeToDisplay = timeToDisplay;
}
