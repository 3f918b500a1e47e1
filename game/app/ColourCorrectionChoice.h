#pragma once

struct OptionValues;

// Whether the colour-correction pass would change any pixel. The pass applies the exposure and
// the gamma only, so brightness and contrast away from neutral leave every pixel as it is.
bool ColourCorrectionChangesPixels(const OptionValues& options);
