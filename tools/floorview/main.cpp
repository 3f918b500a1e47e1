// floorview: prints the floor that a stage seed builds from the bundled rooms.
//   floorview <resource folder> <stage seed, hex> <stage> [stage type] [options]
// options: --hard, --wave, --curses <hex>, --coins <n>, --keys <n>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FloorText.h"
#include "Filesys/FileManager.h"
#include "level/Level.h"
#include "room/RoomConfig.h"

namespace {

int Usage()
{
    // Exit status 2 marks bad arguments, apart from the 1 that main returns when loading or
    // generation fails.
    std::fprintf(stderr, "usage: floorview <resources> <seed hex> <stage> [type] [--hard] [--wave] "
                         "[--curses hex] [--coins n] [--keys n]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    FloorText::Request request;
    // Base 16 accepts the seed with or without a "0x" prefix.
    request.StageSeed = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 16));
    request.Stage = std::atoi(argv[3]);
    int arg = 4;
    // The stage type is recognised only directly after the stage; a leading dash there means it
    // was omitted and options begin.
    if (arg < argc && argv[arg][0] != '-')
        request.StageType = std::atoi(argv[arg++]);
    for (; arg < argc; ++arg)
    {
        const std::string option = argv[arg];
        // An option that needs a value but comes last matches no branch and ends in the usage
        // text.
        const bool hasValue = arg + 1 < argc;
        if (option == "--hard")
            request.Inputs.Difficulty = 1;
        else if (option == "--wave")
        {
            // Replaces a stage type given earlier. When combined with --hard, the later of the two
            // decides the difficulty.
            request.Inputs.Difficulty = 2;
            request.StageType = 3;
        }
        else if (option == "--curses" && hasValue)
            request.Curses = static_cast<uint32_t>(std::strtoul(argv[++arg], nullptr, 16));
        else if (option == "--coins" && hasValue)
            request.Inputs.Coins = std::atoi(argv[++arg]);
        else if (option == "--keys" && hasValue)
            request.Inputs.Keys = std::atoi(argv[++arg]);
        else
            return Usage();
    }
    std::string root = argv[1];
    // An empty root stays empty, since adding a slash would turn it into the filesystem root.
    if (!root.empty() && root.back() != '/')
        root += '/';
    // Set before loading because "stages.xml" is named without its folder.
    ZIRK::Filesys::g_FileManager.SetResourceRoot(root.c_str());
    RoomConfig config;
    if (!config.LoadStages("stages.xml"))
    {
        std::fprintf(stderr, "floorview: no stages.xml under %s\n", root.c_str());
        return 1;
    }
    auto level = std::make_unique<Level>();
    const bool built = FloorText::Build(config, request, *level);
    // Printed even after a failed build, so the exit status alone tells the two cases apart.
    std::fputs(FloorText::Describe(*level, request).c_str(), stdout);
    return built ? 0 : 1;
}
