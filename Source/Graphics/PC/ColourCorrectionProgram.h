#pragma once

#include "Graphics/GammaCurve.h"

namespace ZIRK::Graphics {

class ImageBase;

// Chooses how the colour correction's full-screen quad is drawn. The power of the gamma costs
// the rasterizer more than the rest of the pass, so where a fitted curve gives the same levels
// (within one) the curve's program draws it; elsewhere the exact power's program does.
class ColourCorrectionProgram
{
public:
    // Readies the surface's vertex format and the GL's program for the quad about to be drawn.
    void Use(ImageBase& surface, float exposure, float power);
    // Fills the quad's values for the program the last Use chose.
    void WriteValues(float* vertices, const ImageBase& surface) const;
    bool UsesCurve() const { return m_usesCurve; }

private:
    GammaCurve m_curve;
    // The power the curve was last fitted to: fitting takes a while, a frame only reads it.
    float m_fittedPower = 0.0f;
    float m_exposure = 1.0f;
    float m_power = 1.0f;
    bool m_usesCurve = false;
};

extern ColourCorrectionProgram g_ColourCorrectionProgram;

} // namespace ZIRK::Graphics
