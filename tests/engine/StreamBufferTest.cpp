#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "Graphics/PC/StreamBuffer.h"
#include "GraphicsTestSupport.h"

namespace {

using ZIRK::Graphics::StreamBuffer;

// The storage the driver holds for the buffer bound to GL_ARRAY_BUFFER.
GLint BoundBufferSize()
{
    GLint size = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    return size;
}

class StreamBufferTest : public GraphicsTest::GLGraphicsTest
{
protected:
    void TearDown() override
    {
        if (!IsSkipped())
            m_stream.Delete();
        GraphicsTest::GLGraphicsTest::TearDown();
    }

    // Writes count blocks of bytes each, the draws reading them finished after every block
    // when finish is set; returns the buffer's size afterwards.
    GLint WriteBlocks(uint32_t bytes, int count, bool finish)
    {
        const std::vector<uint8_t> block(bytes, 7);
        for (int i = 0; i < count; ++i)
        {
            EXPECT_GE(m_stream.Write(block.data(), bytes, 4), 0) << "block " << i;
            if (finish)
                glFinish();
        }
        return BoundBufferSize();
    }

    StreamBuffer m_stream{GL_ARRAY_BUFFER};
};

TEST_F(StreamBufferTest, StartsAtOneMebibyteAndKeepsItWhileItsHalvesComeBackFree)
{
    m_stream.SetFencesSupported(true);
    EXPECT_EQ(WriteBlocks(4096, 1, true), 1048576);
    // Forty half-fills, each half's draws long finished when writing comes back to it.
    EXPECT_EQ(WriteBlocks(100 * 1024, 200, true), 1048576);
}

TEST_F(StreamBufferTest, WithoutFencesFreshStorageKeepsTheSize)
{
    m_stream.SetFencesSupported(false);
    EXPECT_EQ(WriteBlocks(100 * 1024, 200, false), 1048576) << "no half is ever known free, and the size stays";
}

TEST_F(StreamBufferTest, AWriteLargerThanAHalfGetsRoomForItself)
{
    m_stream.SetFencesSupported(true);
    EXPECT_EQ(WriteBlocks(4096, 1, true), 1048576);
    EXPECT_EQ(WriteBlocks(600 * 1024, 1, true), 2097152);
    std::vector<uint8_t> back(600 * 1024);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(back.size()), back.data());
    EXPECT_EQ(back.front(), 7);
    EXPECT_EQ(back.back(), 7);
}

} // namespace
