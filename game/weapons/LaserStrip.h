#pragma once

#include <array>
#include <cstdint>

#include "Math/Vector2.h"
#include "weapons/HomingLaser.h"

namespace ZIRK::Graphics { class ImageBase; class Quad; class UVQuad; }

class ColorMod;
struct AnmLayerFrame;

// A sampled beam as a strip of quads in render space, four points a sample segment
// (near-left, near-right, far-left, far-right), drawn joined edge to edge with the texture
// running on along the beam.
class LaserStrip
{
public:
    static constexpr int32_t kQuadPoints = 4;
    static constexpr int32_t kMaxPoints = HomingLaser::kMaxSamples * kQuadPoints;

    // How the edges change along the beam and where a shadow stops.
    struct Style
    {
        bool Widens = false;
        bool Narrows = false;
        bool ClipsToFloor = false;
        float FloorY = 0.0f;
    };

    // The strip of the samples, each moved to render space and by shift; a ring closes on its
    // first edge.
    void Build(const HomingLaser::SampleList& samples, const ZIRK::Math::Vector2& shift, float halfWidth, bool ring);
    void Draw(ZIRK::Graphics::ImageBase& image, const AnmLayerFrame& frame, const ColorMod& colour, const Style& style,
              const char* part) const;
    // The piece from the strip's first edge back to the origin's pivot, the origin being where
    // the beam starts in the world.
    void DrawStartPiece(ZIRK::Graphics::ImageBase& image, const ZIRK::Math::Vector2& origin,
                        const ZIRK::Math::Vector2& firstSample, const ZIRK::Math::Vector2& shift,
                        const AnmLayerFrame& frame, float xScale, const ColorMod& colour, const char* part) const;

    // One quad of a beam, recorded under part while a test attaches a log.
    static void DrawQuad(ZIRK::Graphics::ImageBase& image, const ZIRK::Graphics::UVQuad& source,
                         const ZIRK::Graphics::Quad& dest, const ColorMod& colour, const char* part);

    int32_t GetCount() const { return m_count; }
    const ZIRK::Math::Vector2& GetPoint(int32_t index) const { return m_points[index]; }

private:
    std::array<ZIRK::Math::Vector2, kMaxPoints> m_points;
    int32_t m_count = 0;
};
