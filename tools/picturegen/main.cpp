// Draws the pictures the game shows whole:
//   picturegen RESOURCE_ROOT   writes gfx/... below RESOURCE_ROOT
//   picturegen --list          prints the paths it would write, one a line
// Output is the same on every run. File names are lower case, as the game looks them up.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BackdropPictures.h"
#include "Canvas.h"
#include "RgbaPngFile.h"

namespace {

struct Picture
{
    const char* path;
    Canvas (*draw)();
};

// The ground shadow under every entity: a dark ellipse whose edge fades out in rings.
Canvas GroundShadow()
{
    constexpr int kWidth = 64;
    constexpr int kHeight = 32;
    constexpr int kRings = 6;
    Canvas canvas(kWidth, kHeight);
    for (int ring = 0; ring < kRings; ++ring)
    {
        const float shrink = static_cast<float>(ring) * 2.5f;
        canvas.FillEllipse(kWidth * 0.5f, kHeight * 0.5f, kWidth * 0.5f - 0.5f - shrink,
                           kHeight * 0.5f - 0.5f - shrink * 0.5f, Rgba{0, 0, 0, 28});
    }
    return canvas;
}

// A tile the book overlay repeats across the screen: soft diagonal stripes.
Canvas BookClicker()
{
    constexpr int kSide = 32;
    constexpr int kStripe = 8;
    Canvas canvas(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
    {
        for (int x = 0; x < kSide; ++x)
        {
            const bool light = ((x + y) / kStripe) % 2 == 0;
            canvas.Blend(x, y, light ? Rgba{236, 226, 200, 255} : Rgba{214, 200, 168, 255});
        }
    }
    return canvas;
}

constexpr Picture kPictures[] = {
    {"gfx/shadow.png", GroundShadow},
    {"gfx/ui/giantbook/giantbook_clicker.png", BookClicker},
};

// Every picture: the single ones above, then the backdrops'.
std::vector<GeneratedPicture> AllPictures()
{
    std::vector<GeneratedPicture> pictures;
    for (const Picture& picture : kPictures)
        pictures.push_back({picture.path, picture.draw});
    for (GeneratedPicture& picture : BackdropPictures())
        pictures.push_back(std::move(picture));
    return pictures;
}

bool WriteAll(const std::string& root)
{
    for (const GeneratedPicture& picture : AllPictures())
    {
        const std::filesystem::path path = std::filesystem::path(root) / picture.Path;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        const Canvas canvas = picture.Draw();
        if (error || !WriteRgbaPng(path.string(), canvas.Width(), canvas.Height(), canvas.Pixels()))
        {
            std::fprintf(stderr, "picturegen: cannot write %s\n", path.string().c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: picturegen RESOURCE_ROOT | --list\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--list") == 0)
    {
        for (const GeneratedPicture& picture : AllPictures())
            std::printf("%s\n", picture.Path.c_str());
        return 0;
    }
    return WriteAll(argv[1]) ? 0 : 1;
}
