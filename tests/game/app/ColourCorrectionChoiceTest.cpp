/*
 * Holds ColourCorrectionChangesPixels to a table of option sets: exposure or gamma off 1, in
 * either direction, makes it answer true, while brightness and contrast alone do not.
 */
#include <gtest/gtest.h>

#include "app/ColourCorrectionChoice.h"
#include "app/Options.h"

namespace {

TEST(ColourCorrectionChoiceTest, OnlyExposureAndGammaAwayFromOneChangePixels)
{
    struct Case
    {
        float Exposure;
        float Gamma;
        float Brightness;
        float Contrast;
        bool Changes;
    };
    // The last row sets brightness and contrast too, and exposure 0.5 alone is what makes its
    // answer true.
    const Case cases[] = {
        {1.0f, 1.2f, 0.0f, 1.0f, true},   {1.0f, 1.0f, 0.0f, 1.0f, false}, {1.0f, 1.0f, 0.25f, 1.0f, false},
        {1.0f, 1.0f, 0.0f, 1.5f, false},  {1.1f, 1.0f, 0.0f, 1.0f, true},  {1.0f, 0.9f, 0.0f, 1.0f, true},
        {0.5f, 1.0f, 0.25f, 1.5f, true},
    };
    for (const Case& c : cases)
    {
        OptionValues options;
        options.Exposure = c.Exposure;
        options.Gamma = c.Gamma;
        options.Brightness = c.Brightness;
        options.Contrast = c.Contrast;
        EXPECT_EQ(ColourCorrectionChangesPixels(options), c.Changes)
            << c.Exposure << " " << c.Gamma << " " << c.Brightness << " " << c.Contrast;
    }
}

} // namespace
