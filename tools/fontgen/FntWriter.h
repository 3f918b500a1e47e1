#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Graphics/FontFormat.h"

// Everything a binary ".fnt" description holds, written in the engine's
// layout: info, common, pages, chars and kerning blocks.
struct FntDescription
{
    std::string faceName;
    int16_t pixelSize = 0;
    uint8_t padding = 0;
    ZIRK::Graphics::FontFormat::Common common;
    std::vector<std::string> pageNames;
    std::vector<ZIRK::Graphics::FontFormat::Glyph> glyphs;
    std::vector<ZIRK::Graphics::FontFormat::KerningPair> kerningPairs;
};

std::vector<uint8_t> EncodeFnt(const FntDescription& description);
bool WriteFnt(const std::string& path, const FntDescription& description);
