#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "Graphics/PC/StreamBuffer.h"
#include "GraphicsTestSupport.h"

namespace {

using ZIRK::Graphics::StreamBuffer;

// The storage the driver holds for the buffer bound to the target.
GLint BoundBufferSize(GLenum target = GL_ARRAY_BUFFER)
{
    GLint size = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    return size;
}

class StreamBufferTest : public GraphicsTest::GLGraphicsTest
{
protected:
    void TearDown() override
    {
        if (!IsSkipped())
        {
            m_stream.Delete();
            m_indices.Delete();
        }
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
    StreamBuffer m_indices{GL_ELEMENT_ARRAY_BUFFER};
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

TEST_F(StreamBufferTest, AWriteTheBufferCannotTakeAnswersMinusOneAndLeavesNothingBound)
{
    m_stream.SetFencesSupported(true);
    const std::vector<uint8_t> block(64, 7);
    EXPECT_EQ(m_stream.Write(block.data(), 0, 4), -1) << "nothing to write";
    EXPECT_EQ(m_stream.Write(block.data(), (1u << 29) + 1, 4), -1) << "more than the largest half";
    ASSERT_EQ(m_stream.Write(block.data(), 64, 4), 0);

    // Storage mapped elsewhere cannot be mapped for the write.
    GLint id = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &id);
    ASSERT_NE(id, 0);
    ASSERT_NE(glMapBufferRange(GL_ARRAY_BUFFER, 0, 16, GL_MAP_WRITE_BIT), nullptr);
    EXPECT_EQ(m_stream.Write(block.data(), 64, 4), -1);
    GLint bound = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(id));
    glUnmapBuffer(GL_ARRAY_BUFFER);
    while (glGetError() != GL_NO_ERROR)
        continue;
    EXPECT_EQ(m_stream.Write(block.data(), 64, 4), 64) << "writing goes on once the storage is free";
}

// The driver hands out buffer names in order, so the names on either side of the stream's show
// how many it took: one, or a name leaks with every stream.
TEST_F(StreamBufferTest, TheFirstWriteTakesOneBufferName)
{
    GLuint before = 0;
    glGenBuffers(1, &before);
    const uint8_t block[64] = {};
    ASSERT_EQ(m_stream.Write(block, sizeof(block), 4), 0);
    GLint stream = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &stream);
    GLuint after = 0;
    glGenBuffers(1, &after);
    EXPECT_EQ(static_cast<GLuint>(stream), before + 1);
    EXPECT_EQ(after, before + 2);
    glDeleteBuffers(1, &before);
    glDeleteBuffers(1, &after);
}

// A frame of quads of 36-byte vertices (position, texture coordinates, colour) and six 16-bit
// indices each, its draws finished by the swap: neither stream grows, and the index stream
// keeps an eighth of the vertex stream's room.
TEST_F(StreamBufferTest, QuadFramesFitBothStreamsWithoutGrowing)
{
    m_stream.SetFencesSupported(true);
    m_indices.SetFencesSupported(true);
    // The sprite scene of a thousand quads, and the busy room's two thousand.
    for (const uint32_t quads : {1000u, 2000u})
    {
        SCOPED_TRACE(quads);
        const std::vector<uint8_t> vertices(quads * 4 * 36, 7);
        const std::vector<uint16_t> indices(quads * 6, 3);
        for (int frame = 0; frame < 120; ++frame)
        {
            ASSERT_GE(m_stream.Write(vertices.data(), static_cast<uint32_t>(vertices.size()), 4), 0);
            ASSERT_GE(m_indices.Write(indices.data(), static_cast<uint32_t>(indices.size() * 2), 2), 0);
            glFinish();
        }
        EXPECT_EQ(BoundBufferSize(GL_ARRAY_BUFFER), 1048576);
        EXPECT_EQ(BoundBufferSize(GL_ELEMENT_ARRAY_BUFFER), 131072);
    }
}

} // namespace
