/*
 * Checks how quads are collected into batches, and when those batches are drawn, emptied and
 * freed. Opaque quads are grouped per image in a draw list, while blended ones go to an ordered
 * list that keeps submission order. Present draws both and empties them, and BeginFrame frees
 * buffers left idle too long. The tests run without real drawing, look into the queues between
 * these calls, and move time by hand through a fake clock.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "Graphics/Batch.h"
#include "Graphics/ImageManager.h"
#include "GraphicsTestSupport.h"
#include "CapturedLog.h"


namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

constexpr int kFloatsPerVertex = 9; // position 3, colour 4, texture coordinate 2

// Alpha helps to choose the path: in opaque mode, full alpha goes to the per-image list, half
// alpha to the ordered list, and zero alpha is dropped.
const Color kOpaque(1.0f, 1.0f, 1.0f, 1.0f);
const Color kHalf(1.0f, 1.0f, 1.0f, 0.5f);
const Color kClear(1.0f, 1.0f, 1.0f, 0.0f);

class GraphicsBatchTest : public GraphicsTest::HeadlessGraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::HeadlessGraphicsTest::SetUp();
        s_now = 1000;
        // The clock reads a static, so the lambda needs no capture and tests advance time by
        // changing s_now.
        ZIRK::Platform::SetMillisecondClock([] { return s_now; });
        m_a = MakeImage("A");
        m_b = MakeImage("B");
        // Leaves a frame open, so a test can draw at once.
        g_GraphicsManager.BeginFrame();
    }

    // Returns the first of the quad's four vertices, nine floats each, or null when the quad was
    // dropped.
    static float* Draw(const ProceduralImageHandle& image, const Color& colour, float x = 10.0f)
    {
        return image->RenderDest(Quad(x, 10.0f, x + 20.0f, 30.0f), colour);
    }

    // Counts opaque batches only; vertices in the ordered list are not included.
    static uint32_t PendingVertices(const ImageBase& image)
    {
        uint32_t pending = 0;
        for (size_t i = 0; i < image.GetOpaqueBatchCount(); ++i)
            pending += image.GetOpaqueBatch(i)->Vertices.GetPending();
        return pending;
    }

    // Shared by all tests of the fixture, hence the reset to 1000 in SetUp.
    static inline uint32_t s_now = 0;
    ProceduralImageHandle m_a;
    ProceduralImageHandle m_b;
};

TEST_F(GraphicsBatchTest, OpaqueQuadsAreGroupedPerImage)
{
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    Draw(m_a, kOpaque);
    Draw(m_b, kOpaque);
    Draw(m_a, kOpaque);
    ASSERT_EQ(g_ImageManager.GetDrawListSize(), 2u);
    EXPECT_EQ(g_ImageManager.GetDrawListImage(0), m_a.Get());
    EXPECT_EQ(g_ImageManager.GetDrawListImage(1), m_b.Get());
    EXPECT_EQ(g_ImageManager.GetOrderedCount(), 0u);
    EXPECT_EQ(m_a->GetOpaqueBatchCount(), 1u);
    // Two quads of four vertices, although a quad of the other image came between them.
    EXPECT_EQ(PendingVertices(*m_a.Get()), 8u);

    g_GraphicsManager.Present();
    EXPECT_EQ(g_GraphicsManager.GetDrawCallCount(), 2u);
    EXPECT_EQ(g_ImageManager.GetDrawListSize(), 0u);
    // The flag must go with the list entry, or the image would look already listed in the next
    // frame.
    EXPECT_EQ(m_a->GetFlags() & ImageBase::FLAG_IN_DRAW_LIST, 0u);
}

TEST_F(GraphicsBatchTest, TranslucentQuadsKeepSubmissionOrder)
{
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    Draw(m_a, kHalf);
    Draw(m_a, kHalf); // same image straight after: same batch
    Draw(m_b, kHalf);
    Draw(m_a, kHalf);
    ASSERT_EQ(g_ImageManager.GetOrderedCount(), 3u);
    EXPECT_EQ(g_ImageManager.GetOrderedImage(0), m_a.Get());
    EXPECT_EQ(g_ImageManager.GetOrderedImage(1), m_b.Get());
    EXPECT_EQ(g_ImageManager.GetOrderedImage(2), m_a.Get());
    // The second run of the same image needs its own batch: adding it to the first would draw it
    // before the other image's quad.
    EXPECT_NE(g_ImageManager.GetOrderedBatch(0), g_ImageManager.GetOrderedBatch(2));
    EXPECT_EQ(g_ImageManager.GetOrderedBatch(0)->Vertices.GetPending(), 8u);
    // A translucent quad in opaque mode is drawn blended, and the mode comes back.
    EXPECT_EQ(g_ImageManager.GetOrderedBatch(0)->Blend, BlendMode(BlendMode::MODE_ALPHA, false));
    EXPECT_EQ(g_GraphicsManager.GetBlendMode(), BlendMode(BlendMode::MODE_OPAQUE, false));

    g_GraphicsManager.Present();
    EXPECT_EQ(g_GraphicsManager.GetDrawCallCount(), 3u);
    EXPECT_EQ(g_ImageManager.GetOrderedCount(), 0u);
    // Both of this image's ordered batches are kept for reuse after drawing.
    EXPECT_EQ(m_a->GetFreeBatchCount(), 2u);
}

// A batch carries one blend mode, so a change closes it even though the image is the same.
// Returning to the earlier mode opens a third batch, as joining the first would reorder the quads.
TEST_F(GraphicsBatchTest, ABlendChangeWithinOneImageStartsANewBatchInTheOrder)
{
    const int modes[] = {BlendMode::MODE_ALPHA, BlendMode::MODE_ALPHA, BlendMode::MODE_ADDITIVE,
                         BlendMode::MODE_ALPHA};
    for (int mode : modes)
    {
        g_GraphicsManager.SetBlendMode(mode);
        Draw(m_a, kHalf);
    }
    ASSERT_EQ(g_ImageManager.GetOrderedCount(), 3u);
    const BlendMode expected[] = {BlendMode(BlendMode::MODE_ALPHA, false), BlendMode(BlendMode::MODE_ADDITIVE, false),
                                  BlendMode(BlendMode::MODE_ALPHA, false)};
    const uint32_t vertices[] = {8, 4, 4};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(g_ImageManager.GetOrderedImage(i), m_a.Get()) << i;
        EXPECT_EQ(g_ImageManager.GetOrderedBatch(i)->Blend, expected[i]) << i;
        EXPECT_EQ(g_ImageManager.GetOrderedBatch(i)->Vertices.GetPending(), vertices[i]) << i;
    }
    g_GraphicsManager.Present();
    EXPECT_EQ(g_GraphicsManager.GetDrawCallCount(), 3u);
}

// An additive quad depends on what lies behind it, so even full alpha must not move it to the
// unordered opaque list.
TEST_F(GraphicsBatchTest, OpaqueColourUnderBlendingKeepsItsPlace)
{
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_ADDITIVE);
    Draw(m_a, kOpaque);
    EXPECT_EQ(g_ImageManager.GetDrawListSize(), 0u);
    ASSERT_EQ(g_ImageManager.GetOrderedCount(), 1u);
    EXPECT_EQ(g_ImageManager.GetOrderedBatch(0)->Blend, BlendMode(BlendMode::MODE_ADDITIVE, false));
}

TEST_F(GraphicsBatchTest, EveryQuadLiesInFrontOfThePreviousOne)
{
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    const float* first = Draw(m_a, kOpaque);
    const float* second = Draw(m_b, kOpaque);
    const float* third = Draw(m_a, kHalf);
    ASSERT_TRUE(first && second && third);
    for (int corner = 0; corner < 4; ++corner)
    {
        // Float 2 of a vertex is its depth. It falls by 0.01 for each quad, across images and
        // across both lists, so regrouped opaque quads still overlap correctly.
        EXPECT_FLOAT_EQ(first[corner * kFloatsPerVertex + 2], -1.0f);
        EXPECT_FLOAT_EQ(second[corner * kFloatsPerVertex + 2], -1.01f);
        EXPECT_FLOAT_EQ(third[corner * kFloatsPerVertex + 2], -1.02f);
    }
    g_GraphicsManager.Present();
    // Present starts the depth over, which keeps it from drifting from frame to frame.
    EXPECT_FLOAT_EQ(QuadDepth, -1.0f);
}

TEST_F(GraphicsBatchTest, InvisibleAndOffscreenQuadsAreDropped)
{
    EXPECT_EQ(Draw(m_a, kClear), nullptr);
    EXPECT_EQ(m_a->RenderDest(Quad(-30.0f, 10.0f, -10.0f, 30.0f), kOpaque), nullptr);
    // The screen is 270 units high, so a quad from 300 to 330 is wholly below it.
    EXPECT_EQ(m_a->RenderDest(Quad(10.0f, 300.0f, 30.0f, 330.0f), kOpaque), nullptr);
    // Dropped quads must not use up a depth step.
    EXPECT_FLOAT_EQ(QuadDepth, -1.0f);
    EXPECT_EQ(g_ImageManager.GetDrawListSize() + g_ImageManager.GetOrderedCount(), 0u);

    g_GraphicsManager.SetOffscreenCulling(false);
    EXPECT_NE(m_a->RenderDest(Quad(-30.0f, 10.0f, -10.0f, 30.0f), kOpaque), nullptr);
}

TEST_F(GraphicsBatchTest, VerticesCarryPositionColourAndScaledTexCoords)
{
    // 40 x 24 in a 64 x 32 texture: scale (0.625, 0.75).
    ProceduralImageHandle image = g_ImageManager.CreateProceduralImage(40, 24, nullptr, kOpaque);
    g_GraphicsManager.SetPremultipliedAlpha(true);
    g_GraphicsManager.SetPixelSnap(false);
    const Color tl(1.0f, 0.5f, 0.25f, 0.5f);
    const Color other(0.0f, 0.0f, 0.0f, 1.0f);
    // The left half of the image gives u = 20 / 40 = 0.5, which is then scaled to the part of the
    // texture the image fills: 0.5 x 0.625 = 0.3125.
    const float* v = image->RenderQuad(UVQuad(0.0f, 0.0f, 20.0f, 24.0f, 0), Quad(1.5f, 2.5f, 11.5f, 12.5f), tl,
                                       other, other, other);
    ASSERT_NE(v, nullptr);
    // Position, then colour, then texture coordinates. The colour is premultiplied: (1, 0.5, 0.25)
    // at alpha 0.5 becomes (0.5, 0.25, 0.125), with alpha unchanged.
    const float topLeft[kFloatsPerVertex] = {1.5f, 2.5f, -1.0f, 0.5f, 0.25f, 0.125f, 0.5f, 0.0f, 0.0f};
    for (int i = 0; i < kFloatsPerVertex; ++i)
        EXPECT_FLOAT_EQ(v[i], topLeft[i]) << i;
    const float* bottomRight = v + 3 * kFloatsPerVertex;
    EXPECT_FLOAT_EQ(bottomRight[0], 11.5f);
    EXPECT_FLOAT_EQ(bottomRight[1], 12.5f);
    EXPECT_FLOAT_EQ(bottomRight[7], 0.5f * 0.625f);
    EXPECT_FLOAT_EQ(bottomRight[8], 1.0f * 0.75f);
}

TEST_F(GraphicsBatchTest, NearestFilteredQuadsSnapToThePixelGrid)
{
    // The 960 x 540 window over the 480 x 270 screen: two pixels per game pixel.
    const float* v = m_a->RenderDest(Quad(10.3f, 4.0f, 20.6f, 8.2f), kOpaque);
    ASSERT_NE(v, nullptr);
    // 10.3 is 20.6 window pixels, rounded to 21, which is 10.5 again in game units. Likewise 20.6
    // becomes 41.2, then 41, then 20.5.
    EXPECT_FLOAT_EQ(v[0], 10.5f);
    EXPECT_FLOAT_EQ(v[1], 4.0f);
    EXPECT_FLOAT_EQ(v[3 * kFloatsPerVertex + 0], 20.5f);
    EXPECT_FLOAT_EQ(v[3 * kFloatsPerVertex + 1], 8.0f);

    // Linear filtering turns snapping off, so the position stays as given.
    m_b->SetFilter(1, 1);
    const float* linear = m_b->RenderDest(Quad(10.3f, 4.0f, 20.6f, 8.2f), kOpaque);
    EXPECT_FLOAT_EQ(linear[0], 10.3f);
}

// Sixteen-bit indices reach vertices 0 to 65535, or 16384 quads. The ten quads beyond that spill
// into a second batch with 40 vertices, on the opaque path and on the ordered one.
TEST_F(GraphicsBatchTest, ABatchNeverOutgrowsSixteenBitIndices)
{
    constexpr int kQuads = 16384 + 10; // more than 65536 vertices
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    for (int i = 0; i < kQuads; ++i)
        ASSERT_NE(Draw(m_a, kOpaque), nullptr);
    ASSERT_EQ(m_a->GetOpaqueBatchCount(), 2u);
    EXPECT_EQ(m_a->GetOpaqueBatch(0)->Vertices.GetPending(), 65536u);
    EXPECT_EQ(m_a->GetOpaqueBatch(1)->Vertices.GetPending(), 40u);
    const Batch* second = m_a->GetOpaqueBatch(1);
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(second->Indices.At(0));
    EXPECT_EQ(indices[0], 0u) << "the second batch numbers its vertices from 0";

    for (int i = 0; i < kQuads; ++i)
        ASSERT_NE(Draw(m_b, kHalf), nullptr);
    ASSERT_EQ(g_ImageManager.GetOrderedCount(), 2u);
    EXPECT_EQ(g_ImageManager.GetOrderedImage(1), m_b.Get());

    g_GraphicsManager.Present();
    // Two batches for each of the two images.
    EXPECT_EQ(g_GraphicsManager.GetDrawCallCount(), 4u);
}

// While an explicit batch is open, translucent and opaque quads of the image share one ordered
// batch. A second start is only logged and does not nest, so a single end closes it.
TEST_F(GraphicsBatchTest, ExplicitBatchesKeepOneBatchOpen)
{
    CapturedLog log;
    m_a->StartBatch(true);
    Draw(m_a, kHalf);
    Draw(m_a, kOpaque);
    m_a->StartBatch(true);
    EXPECT_TRUE(log.Contains("Trying to start an image batch when one is already running"));
    m_a->EndBatch();
    EXPECT_EQ(m_a->GetFlags() & ImageBase::FLAG_EXPLICIT_BATCH, 0u);
    ASSERT_EQ(g_ImageManager.GetOrderedCount(), 1u);
    EXPECT_EQ(g_ImageManager.GetOrderedBatch(0)->Vertices.GetPending(), 8u);
    EXPECT_EQ(g_GraphicsManager.GetBlendMode(), BlendMode(BlendMode::MODE_OPAQUE, false));
}

// Present resets the counts but keeps the capacity for the next frame. The memory is released by
// BeginFrame once more than 5000 ms have passed since use, so exactly 5000 still keeps it.
TEST_F(GraphicsBatchTest, BuffersAreEmptiedEachPresentAndFreedWhenIdle)
{
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    Draw(m_a, kOpaque);
    g_GraphicsManager.Present();
    ASSERT_EQ(m_a->GetOpaqueBatchCount(), 1u);
    EXPECT_EQ(m_a->GetOpaqueBatch(0)->Vertices.GetCount(), 0u);
    EXPECT_GT(m_a->GetOpaqueBatch(0)->Vertices.GetCapacity(), 0u);
    EXPECT_EQ(g_ImageManager.GetBufferListSize(), 1u);

    s_now += 5000;
    g_GraphicsManager.BeginFrame();
    EXPECT_EQ(m_a->GetOpaqueBatchCount(), 1u) << "5000 ms is not yet idle";

    s_now += 1;
    g_GraphicsManager.BeginFrame();
    EXPECT_EQ(m_a->GetOpaqueBatchCount(), 0u);
    EXPECT_EQ(g_ImageManager.GetBufferListSize(), 0u);
    EXPECT_EQ(m_a->GetFlags() & ImageBase::FLAG_HOLDS_BUFFERS, 0u);
}

TEST_F(GraphicsBatchTest, QueuedQuadsSurviveIdleFreeingInANestedPass)
{
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    Draw(m_a, kOpaque);
    Draw(m_b, kHalf);
    g_GraphicsManager.Present();
    // Past the idle limit, so only the quads queued next protect the buffers from being freed.
    s_now += 6000;
    Draw(m_a, kOpaque);
    Draw(m_b, kHalf);
    // A render pass begun now must not free what this frame still has to draw.
    g_GraphicsManager.BeginFrame();
    EXPECT_EQ(PendingVertices(*m_a.Get()), 4u);
    ASSERT_EQ(g_ImageManager.GetOrderedCount(), 1u);
    g_GraphicsManager.Present();
    EXPECT_EQ(g_GraphicsManager.GetDrawCallCount(), 2u);
}

TEST_F(GraphicsBatchTest, ReleasingAnImageTakesItOutOfTheFrame)
{
    Draw(m_a, kHalf);
    Draw(m_b, kHalf);
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    Draw(m_b, kOpaque);
    // Dropping the handle releases an image that has quads in both lists. Entries left behind
    // would point to a destroyed image when Present runs.
    m_b = ProceduralImageHandle();
    EXPECT_EQ(g_ImageManager.GetDrawListSize(), 0u);
    ASSERT_EQ(g_ImageManager.GetOrderedCount(), 1u);
    g_GraphicsManager.Present();
    EXPECT_EQ(g_GraphicsManager.GetDrawCallCount(), 1u);
}

// Growth is allowed in the first frame; after that, the same load must run entirely from kept
// buffers.
TEST_F(GraphicsBatchTest, FramesAllocateNothingOnceBuffersHaveGrown)
{
    if (!AllocationCounter::IsAvailable())
        GTEST_SKIP() << "the sanitizer's allocator is not counted";
    ProceduralImageHandle images[] = {m_a, m_b, MakeImage("C"), MakeImage("D")};
    auto frame = [&images] {
        g_GraphicsManager.BeginFrame();
        for (int i = 0; i < 400; ++i)
        {
            ProceduralImageHandle& image = images[i % 4];
            // The remainders by 3, 4 and 5 mix blend modes, images and alphas, so both lists and
            // many batch changes are exercised.
            g_GraphicsManager.SetBlendMode(i % 3 == 0 ? BlendMode::MODE_ALPHA : BlendMode::MODE_OPAQUE);
            // The right edge reaches at most 399 + 32 = 431, inside the 480-unit screen, so no
            // quad is culled.
            image->RenderDest(Quad(static_cast<float>(i % 400), 5.0f, i % 400 + 32.0f, 37.0f),
                              i % 5 == 0 ? kHalf : kOpaque);
        }
        g_GraphicsManager.Present();
    };
    AllocationCounter::Start();
    frame();
    // Also proves that the counter works, without which the zero below would mean nothing.
    EXPECT_GT(AllocationCounter::Stop(), 0u) << "the first frame grows the buffers";
    // An uncounted frame lets reused batches finish growing before the measurement.
    frame();
    AllocationCounter::Start();
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(AllocationCounter::Stop(), 0u);
}

} // namespace
