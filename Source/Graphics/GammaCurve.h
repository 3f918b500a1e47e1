#pragma once

namespace ZIRK::Graphics {

// x^power over [0, 1] as a polynomial in the square root of x, t * (c0 + t * (c1 + t * (c2 + t * c3))):
// a square root and four multiply-adds cost the rasterizer far less than a power per channel.
// A fit only holds when, over every 8-bit level, it stays within half a level of the power,
// so a picture drawn through it lies within one level of the exact one.
class GammaCurve
{
public:
    static constexpr int kTermCount = 4;

    // Fits the curve to the power; false when no fit of this form stays within half a level.
    bool Fit(float power);
    bool Holds() const { return m_holds; }
    const float* GetCoefficients() const { return m_coefficients; }
    float Evaluate(float x) const;

private:
    // The largest distance from the power over the 8-bit levels, in levels.
    double LargestError(double power) const;

    float m_coefficients[kTermCount] = {};
    bool m_holds = false;
};

} // namespace ZIRK::Graphics
