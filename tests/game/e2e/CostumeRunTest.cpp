#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "BuildDir.h"
#include "Graphics/DisplayValues.h"
#include "Graphics/ProceduralImageBase.h"
#include "player/Entity_Player.h"

#include "GameScreenshot.h"
#include "InProcessGameTest.h"

namespace {

// Passive items whose bundled costumes dress the head, the head and body, and the head.
constexpr int32_t kCostumedItems[] = {1, 9, 13};
// The spare slots over the head and the body, which worn things draw.
constexpr int32_t kHeadSlot = 5;
constexpr int32_t kBodySlot = 2;
// Half the side of the square around the player's feet that holds its figure.
constexpr int kFigureReach = 40;

class CostumeRunTest : public InProcessGameTest
{
protected:
    static Entity_Player* Player() { return g_Game->GetPlayer(0); }

    static void Settle(int frames)
    {
        for (int i = 0; i < frames; ++i)
            RunFrame();
    }

    // How many pixels differ between two frames around the middle of the changes (the player,
    // where most of them lie; a fly that moved changes only a few elsewhere).
    static int ChangesAroundTheirMiddle(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        const int width = static_cast<int>(ZIRK::Graphics::RenderTargetWidth);
        std::vector<int> xs;
        std::vector<int> ys;
        for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        {
            const int distance = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
            if (distance < 24)
                continue;
            xs.push_back(static_cast<int>(i / 4) % width);
            ys.push_back(static_cast<int>(i / 4) / width);
        }
        if (xs.empty())
            return 0;
        std::vector<int> sortedX = xs;
        std::vector<int> sortedY = ys;
        std::nth_element(sortedX.begin(), sortedX.begin() + static_cast<long>(sortedX.size() / 2), sortedX.end());
        std::nth_element(sortedY.begin(), sortedY.begin() + static_cast<long>(sortedY.size() / 2), sortedY.end());
        const int middleX = sortedX[sortedX.size() / 2];
        const int middleY = sortedY[sortedY.size() / 2];
        int near = 0;
        for (size_t i = 0; i < xs.size(); ++i)
            near += std::abs(xs[i] - middleX) <= kFigureReach && std::abs(ys[i] - middleY) <= kFigureReach ? 1 : 0;
        return near;
    }
};

TEST_F(CostumeRunTest, ThreePassiveItemsDressThePlayerInTheirCostumes)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheRun());
    Entity_Player* player = Player();
    Settle(10);
    const std::vector<uint8_t> before = CaptureGameFrame();
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(SaveScreenshot(BuildDir() + "/costumes-before.ppm"));
    const int32_t headBefore = player->Costumes.LayerMap[kHeadSlot].CostumeIndex;

    for (int32_t id : kCostumedItems)
        player->AddCollectible(id, 0, true);
    Settle(10);
    const std::vector<uint8_t> after = CaptureGameFrame();
    EXPECT_TRUE(SaveScreenshot(BuildDir() + "/costumes-after.ppm"));

    EXPECT_NE(player->Costumes.LayerMap[kHeadSlot].CostumeIndex, headBefore) << "an item's costume draws the head";
    EXPECT_GE(player->Costumes.LayerMap[kBodySlot].CostumeIndex, 0) << "the cloak draws the body";
    EXPECT_GT(ChangesAroundTheirMiddle(before, after), 60) << "the costumes change how the player looks";
}

} // namespace
