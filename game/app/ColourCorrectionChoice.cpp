/*
 * Compares exposure and gamma exactly with their neutral value, 1.0.
 */
#include "app/ColourCorrectionChoice.h"

#include "app/Options.h"

bool ColourCorrectionChangesPixels(const OptionValues& options)
{
    return options.Exposure != 1.0f || options.Gamma != 1.0f;
}
