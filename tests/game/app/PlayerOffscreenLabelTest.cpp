#include <gtest/gtest.h>

#include "PlayWorld.h"
#include "core/WindowLayout.h"
#include "player/PlayerLabelDrawLog.h"

namespace {

using ZIRK::Math::Vector2;

// The lone player of a large room whose view has scrolled by (-200, -140). The room hands its
// scroll to every entity in the render offset, so the player's own screen point already holds it.
class PlayerOffscreenLabelTest : public ::testing::Test
{
protected:
    PlayerOffscreenLabelTest()
    {
        m_world.GetRoom().SetGridSize(28, 16);
        m_world.GetRoom().RenderScrollOffset = kScroll;
        PlayerLabelDrawLog::Attach(&m_log);
    }
    ~PlayerOffscreenLabelTest() override { PlayerLabelDrawLog::Attach(nullptr); }

    // The label drawn for a player whose unscrolled screen point is the one given.
    std::string LabelAt(const Vector2& unscrolled)
    {
        m_world.Player.Position = ScreenToWorldPoint(unscrolled);
        m_log.Text.clear();
        m_world.Player.Render(kScroll);
        return m_log.Text;
    }

    static inline const Vector2 kScroll{-200.0f, -140.0f};
    PlayWorld m_world;
    PlayerLabelDrawLog m_log;
};

TEST_F(PlayerOffscreenLabelTest, APlayerInTheScrolledViewHasNoLabel)
{
    // Scrolled, these stand mid-view and 10 left of the 38 margin of the 480 by 270 view, where
    // the label is still wholly faded out.
    EXPECT_EQ(LabelAt(Vector2(440, 275)), "");
    EXPECT_EQ(LabelAt(Vector2(228, 275)), "");
    // One further left the label begins to show.
    EXPECT_EQ(LabelAt(Vector2(227, 275)), "label P1 at 38.00,109.00 scale 2.000 alpha 0.050\n");
}

TEST_F(PlayerOffscreenLabelTest, APlayerPastTheScrolledViewsEdgeIsLabelledThere)
{
    // Scrolled to (-100, 145): 138 left of the margin, so the label is faded in and smaller.
    EXPECT_EQ(LabelAt(Vector2(100, 285)), "label P1 at 38.00,121.59 scale 1.568 alpha 1.000\n");
    // Scrolled to (240, 274.5): 22.5 below the lowest point (28 above the bottom, shifted 10
    // down), partly faded in.
    EXPECT_EQ(LabelAt(Vector2(440, 414.5f)), "label P1 at 240.00,226.00 scale 2.000 alpha 0.625\n");
}

} // namespace
