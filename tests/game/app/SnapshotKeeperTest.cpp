/*
 * Drives a SnapshotKeeper by hand, one Step for each pretend frame, and checks when the texture of
 * a procedural image is parked. SetUp paints a picture and keeps its bytes, so a test can read the
 * image again after parking and compare. Start opens a copy, Step advances it and is told whether
 * a flash is showing the texture, and Forget drops what was copied.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Graphics/ImageManager.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ProceduralImageBase.h"
#include "app/SnapshotKeeper.h"

namespace {

using namespace ZIRK::Graphics;

// A 60 x 100 snapshot over a headless graphics manager, whose texels live in memory.
class SnapshotKeeperTest : public ::testing::Test
{
protected:
    static constexpr uint32_t kWidth = 60;
    // Not a multiple of 48, so the last band is shorter than the others and the copy has to stop
    // at the image's end.
    static constexpr uint32_t kHeight = 100;
    // Bands of 48 rows: 48, 48 and 4.
    static constexpr int kSteps = 3;

    void SetUp() override
    {
        // The image manager is set up after the graphics manager and shut down before it.
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        m_snapshot = g_ImageManager.CreateProceduralImage(kWidth, kHeight, "Snapshot", Color(1.0f, 1.0f, 1.0f, 1.0f));
        // The first painted column shifts with the row, so bands put in the wrong place would not
        // compare equal: row 0 starts at x = 0, but row 48 starts at 48 % 7 = 6.
        for (uint32_t y = 0; y < kHeight; y += 3)
            for (uint32_t x = y % 7; x < kWidth; x += 5)
                m_snapshot->SetTexel(x, y, 0.2f, 0.4f, 0.6f, 1.0f);
        m_picture = Read();
    }
    void TearDown() override
    {
        // Lets go of the image while the manager that made it is still running.
        m_snapshot = ProceduralImageHandle();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
    }

    std::vector<uint8_t> Read()
    {
        // Four bytes a texel, 60 * 100 * 4 = 24000 in all. The check below is an EXPECT because
        // ASSERT cannot be used in a function that returns a value.
        std::vector<uint8_t> texels(static_cast<size_t>(kWidth) * kHeight * 4);
        EXPECT_TRUE(m_snapshot->GetTexelRegion(0, 0, kWidth, kHeight, texels.data()));
        return texels;
    }

    ProceduralImageHandle m_snapshot;
    std::vector<uint8_t> m_picture;
    SnapshotKeeper m_keeper;
};

TEST_F(SnapshotKeeperTest, TheCopyTakesABandAFrameAndTheTextureGoesOnceItIsWhole)
{
    m_keeper.Start(m_snapshot.Get());
    for (int step = 1; step < kSteps; ++step)
    {
        m_keeper.Step(m_snapshot.Get(), false);
        EXPECT_FALSE(m_snapshot->IsParked()) << "after band " << step;
    }
    // The third call takes the last 4 rows and parks the texture in the same step.
    m_keeper.Step(m_snapshot.Get(), false);
    EXPECT_TRUE(m_snapshot->IsParked());
    EXPECT_FALSE(m_keeper.IsCopying());
    EXPECT_EQ(Read(), m_picture);

    // Shown by a flash, the texture stays; once the flash is over it goes again.
    m_keeper.Step(m_snapshot.Get(), true);
    EXPECT_FALSE(m_snapshot->IsParked());
    m_keeper.Step(m_snapshot.Get(), false);
    EXPECT_TRUE(m_snapshot->IsParked());
}

TEST_F(SnapshotKeeperTest, AFlashHoldsTheWholeCopyBackUntilItEnds)
{
    m_keeper.Start(m_snapshot.Get());
    // Two steps more than the copy needs, so what holds the parking back is the flash and not a
    // missing band.
    for (int step = 0; step < kSteps + 2; ++step)
        m_keeper.Step(m_snapshot.Get(), true);
    EXPECT_FALSE(m_snapshot->IsParked());
    EXPECT_TRUE(m_keeper.IsCopying());
    m_keeper.Step(m_snapshot.Get(), false);
    EXPECT_TRUE(m_snapshot->IsParked());
    EXPECT_EQ(Read(), m_picture);
}

TEST_F(SnapshotKeeperTest, ANewSnapshotOrAnotherSurfaceDropsTheCopy)
{
    m_keeper.Start(m_snapshot.Get());
    for (int step = 0; step < kSteps; ++step)
        m_keeper.Step(m_snapshot.Get(), false);
    ASSERT_TRUE(m_snapshot->IsParked());
    m_keeper.Forget(m_snapshot.Get());
    EXPECT_FALSE(m_snapshot->HasParkedCopy());
    // Without a new Start, a step after Forget must not begin a copy by itself.
    m_keeper.Step(m_snapshot.Get(), false);
    EXPECT_FALSE(m_snapshot->IsParked()) << "nothing left to park";

    // Surfaces made again halfway through a copy: the new one is not parked from the old rows.
    m_keeper.Start(m_snapshot.Get());
    m_keeper.Step(m_snapshot.Get(), false);
    // Same size and name as the old image, which m_snapshot keeps alive, so only the pointer tells
    // the two apart.
    ProceduralImageHandle remade = g_ImageManager.CreateProceduralImage(kWidth, kHeight, "Snapshot", Color(1.0f, 1.0f, 1.0f, 1.0f));
    // As many steps as a full copy takes, so a copy carried over from the old image would have had
    // time to finish.
    for (int step = 0; step < kSteps; ++step)
        m_keeper.Step(remade.Get(), false);
    EXPECT_FALSE(remade->HasParkedCopy());
    EXPECT_FALSE(m_keeper.IsCopying());
}

} // namespace
