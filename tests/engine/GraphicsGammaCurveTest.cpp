#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Graphics/GammaCurve.h"

namespace {

using ZIRK::Graphics::GammaCurve;

struct GammaCurveCase
{
    float Power;
    bool Holds;
};

// The powers the colour correction asks for are 1 / gamma: the default gamma 1.2 and the
// ordinary ones fit; powers far from 1 bend too sharply near black for the curve's four terms.
const GammaCurveCase kGammaCurveCases[] = {
    {1.0f / 1.2f, true}, {1.0f, true},   {1.25f, true}, {2.0f, true}, {1.0f / 1.1f, true},
    {0.2f, false},       {5.0f, false},  {0.0f, false}, {-1.0f, false},
    {std::numeric_limits<float>::quiet_NaN(), false},
};

TEST(GammaCurveTest, AFitThatHoldsStaysWithinHalfALevelOfThePowerAtEveryLevel)
{
    for (const GammaCurveCase& c : kGammaCurveCases)
    {
        GammaCurve curve;
        EXPECT_EQ(curve.Fit(c.Power), c.Holds) << "power " << c.Power;
        EXPECT_EQ(curve.Holds(), c.Holds) << "power " << c.Power;
        if (!c.Holds)
            continue;
        for (int level = 0; level <= 255; ++level)
        {
            const float x = static_cast<float>(level) / 255.0f;
            EXPECT_NEAR(curve.Evaluate(x) * 255.0f, std::pow(x, c.Power) * 255.0f, 0.5f)
                << "power " << c.Power << " level " << level;
        }
    }
}

TEST(GammaCurveTest, AFailedFitIsNotKeptFromAnEarlierOne)
{
    GammaCurve curve;
    ASSERT_TRUE(curve.Fit(1.0f / 1.2f));
    EXPECT_FALSE(curve.Fit(5.0f));
    EXPECT_FALSE(curve.Holds());
    EXPECT_TRUE(curve.Fit(1.0f / 1.2f));
}

} // namespace
