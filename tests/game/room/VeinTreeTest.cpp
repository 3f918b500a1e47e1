#include <gtest/gtest.h>

#include "Math/Random.h"
#include "room/VeinTree.h"

namespace {

using ZIRK::Math::Vector2;

// Sprite frames whose only child slot sits 6.5 pixels (10 units) straight ahead of the node.
class AheadFrames : public VeinTree::Frames
{
public:
    bool Attachment(int32_t, int32_t slot, float& x, float& y, float& rotation) const override
    {
        if (slot != 0)
            return false;
        x = 0.0f;
        y = -6.5f;
        rotation = 0.0f;
        return true;
    }
};

class VeinTreeTest : public ::testing::Test
{
protected:
    VeinTreeTest() { SeedRandom(3); }

    // A 13 by 7 cell room: 520 by 280 units.
    void SetUp(bool veinRoom) { m_tree->Setup(Vector2(0.0f, 0.0f), Vector2(520.0f, 280.0f), veinRoom, m_frames); }

    AheadFrames m_frames;
    std::unique_ptr<VeinTree> m_tree = std::make_unique<VeinTree>();
};

TEST_F(VeinTreeTest, RootsRunRoundTheWalkableAreaPointingIn)
{
    SetUp(false);
    const float expected[VeinTree::kRoots][3] = {
        {0, 0, 180},   {160, 0, 180},   {320, 0, 180},   {480, 0, 180},   {520, 120, -90},
        {0, 280, 0},   {160, 280, 0},   {320, 280, 0},   {480, 280, 0},   {0, 120, 90},
    };
    for (int i = 0; i < VeinTree::kRoots; ++i)
    {
        const VeinTree::Node& root = m_tree->GetNode(i);
        EXPECT_FLOAT_EQ(root.X, expected[i][0]) << "root " << i;
        EXPECT_FLOAT_EQ(root.Y, expected[i][1]) << "root " << i;
        EXPECT_FLOAT_EQ(root.BaseAngle, expected[i][2]) << "root " << i;
    }
    EXPECT_EQ(m_tree->GetTarget(), Vector2(260.0f, 140.0f));
    EXPECT_EQ(m_tree->CountNodes(), 10) << "no trees outside the vein room";
}

TEST_F(VeinTreeTest, ADirectionFacesTheTargetUpToARightAngle)
{
    m_tree->SetTarget(Vector2(0.0f, 100.0f));
    const struct
    {
        float Angle;
        bool Faces;
    } cases[] = {{180.0f, true}, {0.0f, false}, {90.0f, true}, {-90.0f, true}, {135.0f, true}, {45.0f, false}};
    for (const auto& c : cases)
        EXPECT_EQ(m_tree->Faces(c.Angle, 0.0f, 0.0f), c.Faces) << c.Angle;
}

// The roots still point up at the first build: only the four bottom ones face the centre, and
// each grows a chain of five segments, each three quarters of the one before.
TEST_F(VeinTreeTest, TheBuildGrowsFacingChainsFiveDeep)
{
    SetUp(true);
    EXPECT_EQ(m_tree->CountNodes(), 10 + 4 * 5);
    int16_t index = m_tree->GetNode(6).Children[0];
    float y = 280.0f;
    float scale = 1.0f;
    for (int depth = 1; depth <= 5; ++depth)
    {
        ASSERT_GE(index, 0) << "depth " << depth;
        const VeinTree::Node& node = m_tree->GetNode(index);
        y -= 10.0f * scale;
        scale *= 0.75f;
        EXPECT_EQ(node.Depth, depth);
        EXPECT_FLOAT_EQ(node.X, 160.0f);
        EXPECT_NEAR(node.Y, y, 1e-4f);
        EXPECT_FLOAT_EQ(node.Scale, scale);
        EXPECT_FLOAT_EQ(node.Growth, 1.0f);
        index = node.Children[0];
    }
    EXPECT_EQ(index, -1);
    EXPECT_EQ(m_tree->GetNode(0).Children[0], -1) << "a top root points away";
    m_tree->Cut();
    EXPECT_EQ(m_tree->CountNodes(), 10);
}

// A root's size and brightness follow its distance from the target: 1 and 0.2 at 100 units,
// 10 and 2 at 3000, times the square of the boss's lost health.
TEST_F(VeinTreeTest, RootsScaleAndBrightenByDistanceAndLostHealth)
{
    SetUp(false);
    const struct
    {
        float Distance, LostHealth, Scale, Speed;
    } cases[] = {{100.0f, 1.0f, 1.0f, 0.2f}, {3000.0f, 1.0f, 10.0f, 2.0f}, {1000.0f, 0.5f, 4.0f, 0.4975f},
                 {100.0f, 0.0f, 1.0f, 0.0f}};
    for (const auto& c : cases)
    {
        const Vector2 target(0.0f, c.Distance);
        m_tree->SetTarget(target);
        m_tree->Step(target, c.LostHealth, m_frames);
        const VeinTree::Node& root = m_tree->GetNode(0);
        EXPECT_FLOAT_EQ(root.Scale, c.Scale) << c.Distance;
        EXPECT_NEAR(root.Speed, c.Speed, 1e-5f) << c.Distance;
        EXPECT_FLOAT_EQ(root.Growth, 1.0f);
    }
}

// A new segment starts at zero size and brightness and grows a twentieth a frame; a branch
// turned away pulls its tips back until they are gone.
TEST_F(VeinTreeTest, BranchesSproutGrowAndWithdraw)
{
    SetUp(false);
    const Vector2 below(0.0f, 400.0f);
    m_tree->SetTarget(below);
    m_tree->Step(below, 1.0f, m_frames);
    const int16_t sprout = m_tree->GetNode(0).Children[0];
    ASSERT_GE(sprout, 0) << "a grown root facing the target sprouts";
    EXPECT_FLOAT_EQ(m_tree->GetNode(sprout).Growth, 0.0f);
    EXPECT_FLOAT_EQ(VeinTree::Alpha(m_tree->GetNode(sprout)), 0.0f);
    m_tree->Step(below, 1.0f, m_frames);
    EXPECT_FLOAT_EQ(m_tree->GetNode(sprout).Growth, 0.05f);
    for (int frame = 0; frame < 60; ++frame)
        m_tree->Step(below, 1.0f, m_frames);
    const int grown = m_tree->CountNodes();
    EXPECT_GT(grown, 10);

    VeinTree::Node leaf;
    leaf.Depth = 4;
    leaf.Speed = 1.0f;
    leaf.Growth = 1.0f;
    EXPECT_FLOAT_EQ(VeinTree::Alpha(leaf), 0.3f) << "a depth-4 segment shines at 0.3 of a root";

    const Vector2 above(0.0f, -4000.0f);
    m_tree->SetTarget(above);
    for (int frame = 0; frame < 200; ++frame)
        m_tree->Step(above, 1.0f, m_frames);
    EXPECT_LT(m_tree->CountNodes(), grown);
}

} // namespace
