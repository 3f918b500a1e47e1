// makevideos <folder>: encodes the bundled cutscene videos into the folder.

#include <cstdio>
#include <filesystem>
#include <string>

#include "VideoPictures.h"

// Encodes two built-in videos and writes them into the given folder, returning 2 for a wrong
// argument count and 1 when writing fails.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: makevideos <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The && stops at the first failure, so dawn is not encoded once descent cannot be written.
    const bool written = WriteVideoFile(folder + "/descent.ogv", EncodeDescentVideo()) &&
                         WriteVideoFile(folder + "/dawn.ogv", EncodeDawnVideo());
    if (!written)
    {
        std::fprintf(stderr, "makevideos: cannot write the videos into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
