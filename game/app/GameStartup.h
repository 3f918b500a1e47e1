#pragma once

#include <cstddef>
#include <string>

// A run the command line asks for instead of the intro.
struct CommandLineRun
{
    bool requested = false;
    int stage = 1;
    int stageType = 0;
    // A file the run opens, nothing more.
    std::string roomFile;
};

// "--save-slot=N" (1 to 3) loads that save slot, whose run is then saved as it is played;
// "--continue" continues the slot's saved run (slot 1 unless one is given).
struct SaveSlotRequest
{
    int slot = 0;
    bool continueRun = false;
};
SaveSlotRequest ParseSaveSlotRequest(int argc, const char* const* argv);

// "--set-stage=", "--set-stage-type=" and "--load-room=" at the start of an argument, each
// followed by its value up to a further "="; later arguments override earlier ones and
// anything else is ignored. argv[0] is the program.
CommandLineRun ParseCommandLineRun(int argc, const char* const* argv);
// "--lua-memory-limit=" followed by 1 to 4096 MiB: how much the scripts may hold; the later one
// wins, and without one (or with another value) fallback stands: the options' limit, 256 MiB
// unless the user set another.
size_t ParseLuaMemoryLimit(int argc, const char* const* argv, size_t fallback = size_t{256} << 20);
// "--luadebug" as a whole argument.
bool HasLuaDebugOption(int argc, const char* const* argv);
// "--quit-after-frames=" followed by a positive count: the program closes after that many
// frames, as if its window were closed (for checked runs); the later one wins; 0 for none.
int ParseQuitAfterFrames(int argc, const char* const* argv);

// Brings up everything the game needs once the engine runs: the scripting engine, the
// resource tree, the archives, the Manager with its content, and the first request (the
// intro, or the command line's run). Always true.
bool InitGame(int argc, const char* const* argv);
// Writes the options and the progress, ends the run and frees what InitGame made.
void ShutdownGame();

// A statistics set of another version is cleared and stamped with this one.
void CheckOnlineStatsVersion();
