#pragma once

#include <cstdint>

namespace ZIRK::Graphics {

// A colour of four floats, each 0..1.
class Color
{
public:
    Color() = default;
    Color(float r, float g, float b, float a) : R(r), G(g), B(b), A(a) {}
    // From a word 0xAARRGGBB.
    explicit Color(uint32_t word);

    bool operator==(const Color& other) const = default;

    float R = 0.0f;
    float G = 0.0f;
    float B = 0.0f;
    float A = 0.0f;
};

} // namespace ZIRK::Graphics
