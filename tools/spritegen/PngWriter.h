#pragma once

#include <string>

class Canvas;

// Writes a canvas as an 8-bit RGBA PNG file; false (with a message on stderr) on failure.
class PngWriter
{
public:
    static bool Write(const Canvas& canvas, const std::string& path);
};
