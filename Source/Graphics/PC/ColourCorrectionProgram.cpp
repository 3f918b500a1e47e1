/*
 * Picks between a fitted curve and the exact power for the colour correction quad and writes the
 * matching vertex values. Use must come before WriteValues, which reads the choice and numbers it
 * stored. That choice sets the vertex format, the shader and the number of values, so these must
 * change together.
 */
#include "Graphics/PC/ColourCorrectionProgram.h"

#include "Graphics/ImageBase.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Graphics/QuadVertexValues.h"

namespace ZIRK::Graphics {

ColourCorrectionProgram g_ColourCorrectionProgram;

void ColourCorrectionProgram::Use(ImageBase& surface, float exposure, float power)
{
    if (power != m_fittedPower)
    {
        m_curve.Fit(power);
        m_fittedPower = power;
    }
    m_exposure = exposure;
    m_power = power;
    m_usesCurve = m_curve.Holds() && g_ColorCorrectionCurveShader.IsLinked();
    surface.SetAttributeFormat(m_usesCurve ? ColorCorrectionCurveAttributes : ColorCorrectionAttributes);
    g_GraphicsManager.SetShader(m_usesCurve ? &g_ColorCorrectionCurveShader : &g_ColorCorrectionShader);
}

void ColourCorrectionProgram::WriteValues(float* vertices, const ImageBase& surface) const
{
    if (m_usesCurve)
    {
        const float* c = m_curve.GetCoefficients();
        // Five values here, the exposure and four coefficients, against two for the exact power.
        // GetVertexSize follows the format that Use set.
        const float values[] = {m_exposure, c[0], c[1], c[2], c[3]};
        WriteQuadVertexValues(vertices, surface.GetVertexSize(), values, 5);
        return;
    }
    const float values[] = {m_exposure, m_power};
    WriteQuadVertexValues(vertices, surface.GetVertexSize(), values, 2);
}

} // namespace ZIRK::Graphics
