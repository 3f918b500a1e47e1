/*
 * Fits x^power at the 256 8-bit levels with a four-term polynomial in the square root of x, by
 * least squares repeated under changing weights. Fit builds the normal equations, Solve turns them
 * into coefficients, and the errors left at the levels set the weights of the next round. After
 * the last round the coefficients are stored as floats, and LargestError measures them through
 * Evaluate, so m_holds speaks for the stored values and not for the doubles.
 */
#include "Graphics/GammaCurve.h"

#include <algorithm>
#include <cmath>

namespace ZIRK::Graphics {

namespace {

constexpr int kLevels = 256;
constexpr double kLevelMax = 255.0;
constexpr double kLargestErrorInLevels = 0.5;
// Each round weighs the levels by how far the last fit missed them, which pulls the
// least-squares fit toward the smallest largest error.
constexpr int kReweightRounds = 40;

using Matrix = double[GammaCurve::kTermCount][GammaCurve::kTermCount + 1];

// Gauss-Jordan elimination with partial pivoting on the augmented normal equations.
bool Solve(Matrix& m, double* solution)
{
    // Each row holds the n coefficients and, in column n, the right-hand side; the elimination
    // overwrites m.
    constexpr int n = GammaCurve::kTermCount;
    for (int column = 0; column < n; ++column)
    {
        int pivot = column;
        for (int row = column + 1; row < n; ++row)
        {
            if (std::fabs(m[row][column]) > std::fabs(m[pivot][column]))
                pivot = row;
        }
        if (std::fabs(m[pivot][column]) < 1e-300)
            return false;
        std::swap(m[column], m[pivot]);
        for (int row = 0; row < n; ++row)
        {
            if (row == column)
                continue;
            const double factor = m[row][column] / m[column][column];
            // Starts at column because the pivot row is already zero to its left.
            for (int k = column; k <= n; ++k)
                m[row][k] -= factor * m[column][k];
        }
    }
    for (int i = 0; i < n; ++i)
        solution[i] = m[i][n] / m[i][i];
    return true;
}

double Polynomial(const double* c, double t)
{
    return t * (c[0] + t * (c[1] + t * (c[2] + t * c[3])));
}

} // namespace

bool GammaCurve::Fit(float power)
{
    m_holds = false;
    // Written as a negation so that NaN is refused too.
    if (!(power > 0.0f) || !std::isfinite(power))
        return false;
    double weights[kLevels];
    std::fill(weights, weights + kLevels, 1.0);
    double c[kTermCount] = {};
    for (int round = 0; round < kReweightRounds; ++round)
    {
        Matrix normal = {};
        // Level 0 adds nothing: its terms are all zero, and the polynomial meets 0^power = 0 there
        // by having no constant term.
        for (int level = 0; level < kLevels; ++level)
        {
            const double x = level / kLevelMax;
            const double t = std::sqrt(x);
            double terms[kTermCount];
            terms[0] = t;
            for (int i = 1; i < kTermCount; ++i)
                terms[i] = terms[i - 1] * t;
            const double target = std::pow(x, static_cast<double>(power));
            for (int i = 0; i < kTermCount; ++i)
            {
                for (int j = 0; j < kTermCount; ++j)
                    normal[i][j] += weights[level] * terms[i] * terms[j];
                normal[i][kTermCount] += weights[level] * terms[i] * target;
            }
        }
        if (!Solve(normal, c))
            return false;
        double errors[kLevels];
        // The floor avoids dividing by zero when a fit is exact, as for power 0.5, where c0 = 1
        // and the rest are 0.
        double largest = 1e-12;
        for (int level = 0; level < kLevels; ++level)
        {
            const double x = level / kLevelMax;
            errors[level] = std::fabs(Polynomial(c, std::sqrt(x)) - std::pow(x, static_cast<double>(power)));
            largest = std::max(largest, errors[level]);
        }
        // The worst level's weight doubles and an exact one keeps its weight, so 40 rounds
        // multiply a weight by at most 2^40.
        for (int level = 0; level < kLevels; ++level)
            weights[level] *= 1.0 + errors[level] / largest;
    }
    for (int i = 0; i < kTermCount; ++i)
        m_coefficients[i] = static_cast<float>(c[i]);
    m_holds = LargestError(power) <= kLargestErrorInLevels;
    return m_holds;
}

float GammaCurve::Evaluate(float x) const
{
    // The clamp keeps a negative x from giving NaN.
    const float t = std::sqrt(std::clamp(x, 0.0f, 1.0f));
    const float* c = m_coefficients;
    return t * (c[0] + t * (c[1] + t * (c[2] + t * c[3])));
}

// Scaled by 255, so the limit of 0.5 means about 0.00196 in x^power.
double GammaCurve::LargestError(double power) const
{
    double largest = 0.0;
    for (int level = 0; level < kLevels; ++level)
    {
        const double x = level / kLevelMax;
        largest = std::max(largest, std::fabs(Evaluate(static_cast<float>(x)) - std::pow(x, power)) * kLevelMax);
    }
    return largest;
}

} // namespace ZIRK::Graphics
