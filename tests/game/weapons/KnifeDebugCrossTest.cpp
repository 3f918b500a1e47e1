#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Graphics/Batch.h"
#include "Graphics/ImageBase.h"
#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ShapeRenderer.h"
#include "FloorWorld.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "weapons/Entity_Knife.h"

namespace {

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

// Untextured quads carry a position of three floats and a colour of four.
constexpr uint32_t kShapeVertexFloats = 7;

// One queued untextured quad: its bounds and the colour of its first corner.
struct Shape
{
    float Left = 1e9f, Top = 1e9f, Right = -1e9f, Bottom = -1e9f;
    float R = 0, G = 0, B = 0, A = 0;
};

// A knife of the bundled room drawn through a headless graphics manager, where the room view
// places world (60 + 20i, 140 + 20j) at render (71 + 13i, 44 + 13j).
class KnifeDebugCrossTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        ASSERT_TRUE(g_ShapeRenderer.Init());
        g_GraphicsManager.BeginFrame();
        SeedRandom(5);
        m_world = std::make_unique<FloorWorld>();
        m_world->SetFrameCount(10);
    }
    void TearDown() override
    {
        m_world.reset();
        g_ShapeRenderer.Release();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
    }

    Entity_Knife* Knife()
    {
        auto* knife = dynamic_cast<Entity_Knife*>(m_world->Spawn(
            EntKnife, 0, Vector2(100, 220), Vector2(), &m_world->Player, KnifeHeld, 3));
        if (knife != nullptr)
            knife->SetParent(&m_world->Player);
        return knife;
    }

    // The untextured quads queued since the last call, opaque ones first; the frame is then
    // drawn and a new one begun.
    std::vector<Shape> QueuedShapes()
    {
        std::vector<Shape> shapes;
        const ImageBase* image = g_ShapeRenderer.GetImage();
        for (size_t i = 0; image != nullptr && i < image->GetOpaqueBatchCount(); ++i)
            ReadShapes(image->GetOpaqueBatch(i)->Vertices, shapes);
        for (size_t i = 0; i < g_ImageManager.GetOrderedCount(); ++i)
            ReadShapes(g_ImageManager.GetOrderedBatch(i)->Vertices, shapes);
        g_GraphicsManager.Present();
        g_GraphicsManager.BeginFrame();
        return shapes;
    }
    static void ReadShapes(const BatchBuffer& vertices, std::vector<Shape>& shapes)
    {
        if (vertices.GetElementSize() != kShapeVertexFloats * sizeof(float))
            return;
        for (uint32_t v = vertices.GetFlushed(); v + 3 < vertices.GetCount(); v += 4)
        {
            Shape shape;
            for (uint32_t corner = v; corner < v + 4; ++corner)
            {
                const auto* at = reinterpret_cast<const float*>(vertices.At(corner));
                shape.Left = std::min(shape.Left, at[0]);
                shape.Right = std::max(shape.Right, at[0]);
                shape.Top = std::min(shape.Top, at[1]);
                shape.Bottom = std::max(shape.Bottom, at[1]);
            }
            const auto* first = reinterpret_cast<const float*>(vertices.At(v));
            shape.R = first[3];
            shape.G = first[4];
            shape.B = first[5];
            shape.A = first[6];
            shapes.push_back(shape);
        }
    }

    std::unique_ptr<FloorWorld> m_world;
};

TEST_F(KnifeDebugCrossTest, WithEntityPositionsShownAKnifeMarksItsPositionWithAnOrangeCross)
{
    Entity_Knife* knife = Knife();
    ASSERT_NE(knife, nullptr);
    const Vector2 offset(5, -3);
    knife->Render(offset);
    EXPECT_TRUE(QueuedShapes().empty()) << "nothing without the debug flag";

    m_world->SetDebugFlag(2, true);
    knife->Render(offset);
    EXPECT_TRUE(QueuedShapes().empty()) << "another debug flag draws no cross";

    m_world->SetDebugFlag(1, true);
    knife->Render(offset);
    const std::vector<Shape> cross = QueuedShapes();
    ASSERT_EQ(cross.size(), 2u);
    // World (100, 220) is render (97, 96); with the offset the cross stands at (102, 93). Each
    // line is 4 long and 1 thick, drawn half a pixel up.
    const Shape expected[] = {{100.0f, 92.0f, 104.0f, 93.0f}, {101.5f, 90.5f, 102.5f, 94.5f}};
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(cross[i].Left, expected[i].Left);
        EXPECT_FLOAT_EQ(cross[i].Top, expected[i].Top);
        EXPECT_FLOAT_EQ(cross[i].Right, expected[i].Right);
        EXPECT_FLOAT_EQ(cross[i].Bottom, expected[i].Bottom);
        EXPECT_FLOAT_EQ(cross[i].R, 1.0f);
        EXPECT_NEAR(cross[i].G, 165.0f / 255.0f, 1e-5f);
        EXPECT_FLOAT_EQ(cross[i].B, 0.0f);
        EXPECT_FLOAT_EQ(cross[i].A, 1.0f);
    }

    knife->Visible = false;
    knife->Render(offset);
    EXPECT_TRUE(QueuedShapes().empty()) << "a knife out of sight marks nothing";
}

} // namespace
