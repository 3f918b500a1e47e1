#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a coverage page as an 8-bit RGBA PNG: white texels whose alpha is
// the coverage, so the drawing colour tints them.
bool WritePagePng(const std::string& path, int width, int height, const std::vector<uint8_t>& coverage);
