#pragma once

#include <cstdint>
#include <string>

// Writes width x height straight-alpha RGBA texels (rows packed top to bottom)
// as an 8-bit RGBA PNG file at the highest compression; false when the file
// cannot be written. Callers report the failure in their own words.
bool WriteRgbaPng(const std::string& path, int width, int height, const uint8_t* rgba);
