/*
 * Checks which charge bars are drawn beside a body, at which animation frame and at which point.
 * The fixture hooks a text log into the draw log, and Draw clears it, calls ChargeBar::Draw once
 * and returns what was written, so each expectation compares the whole output of one draw. The
 * destructor detaches the log before the member it points to is destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "FloorWorld.h"
#include "animation/ANM2.h"
#include "core/ids/WeaponIds.h"
#include "player/ChargeBar.h"
#include "player/ChargeBarDrawLog.h"

namespace {

using ZIRK::Math::Vector2;

// The charge bars drawn beside a body at (100, 100), recorded draw by draw.
class ChargeBarDrawTest : public ::testing::Test
{
protected:
    ChargeBarDrawTest()
    {
        m_weaponBar.Load("gfx/chargebar.anm2", false);
        m_counterBar.Load("gfx/chargebar_maw.anm2", false);
        ChargeBarDrawLog::Attach(&m_log);
    }
    ~ChargeBarDrawTest() override { ChargeBarDrawLog::Attach(nullptr); }

    static ChargeBar::Facts Ring(int32_t charge)
    {
        ChargeBar::Facts facts;
        facts.WeaponKinds = 1u << WeaponTypeCircleLaser;
        facts.MaxFireDelay = 10;
        facts.Charge = charge;
        return facts;
    }
    std::string Draw(const ChargeBar::Facts& facts, int32_t counter = -1, float scale = 1.0f)
    {
        m_log.Text.clear();
        ChargeBar::Draw(m_weaponBar, m_counterBar, facts, counter, Vector2(100, 100), scale);
        return m_log.Text;
    }

    FloorWorld m_world;
    ChargeBarDrawLog m_log;
    ANM2 m_weaponBar;
    ANM2 m_counterBar;
};

TEST_F(ChargeBarDrawTest, TheRingBarShowsFromTheFireDelayBesideTheBody)
{
    struct Case
    {
        int32_t charge;
        float scale;
        const char* drawn;
    };
    // The bar fills between one and three fire delays: a charge of 20 against a delay of 10 gives
    // (20 - 10) / 20, frame 50, and 30 is full. Its place is the body plus (12, -35) times the
    // scale, so scale 2 gives (124, 30).
    const Case cases[] = {
        {9, 1.0f, ""},
        {10, 1.0f, ""},  // at the fire delay the ring bar is still empty
        {20, 1.0f, "weapon Charging frame 50 at 112.0,65.0\n"},
        {29, 1.0f, "weapon Charging frame 95 at 112.0,65.0\n"},
        {20, 2.0f, "weapon Charging frame 50 at 124.0,30.0\n"},
        {30, 1.0f, "weapon StartCharged frame 0 at 112.0,65.0\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Draw(Ring(c.charge), -1, c.scale), c.drawn) << c.charge << " x" << c.scale;
}

TEST_F(ChargeBarDrawTest, TheCounterBarShowsFromSixPercentAndRisesOverTheWeaponBar)
{
    // The percentages fit a full count of 150: 8 is 5.3 percent, 9 is 6 and 75 is 50. When both
    // bars show, the counter bar moves up by 13.
    EXPECT_EQ(Draw(Ring(0), 8), "") << "5 percent stays hidden";
    EXPECT_EQ(Draw(Ring(0), 9), "counter Charging frame 6 at 112.0,65.0\n");
    EXPECT_EQ(Draw(Ring(20), 75), "counter Charging frame 50 at 112.0,52.0\nweapon Charging frame 50 at 112.0,65.0\n");
    EXPECT_EQ(Draw(Ring(20), -1), "weapon Charging frame 50 at 112.0,65.0\n") << "no counter without its item";
}

} // namespace
