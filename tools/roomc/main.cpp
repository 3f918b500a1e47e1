// roomc: compiles a folder of rooms XML files into a stage room file, and dumps a stage
// room file back to rooms XML so rooms can be written and reviewed as text. Rooms are read by
// the game's own readers, so their messages about a room appear on stderr.
//   roomc compile <folder> <file.stb>
//   roomc dump <file.stb> <file.xml>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Filesys/SaveDataManager.h"
#include "RoomCompiler.h"
#include "System/Log.h"
#include "RoomsXmlWriter.h"
#include "StageFileWriter.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: roomc compile <folder> <file.stb>\n       roomc dump <file.stb> <file.xml>\n");
    return 2;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int Fail(const std::string& error)
{
    std::fprintf(stderr, "roomc: %s\n", error.c_str());
    return 1;
}

int Compile(const std::string& folder, const std::string& target)
{
    std::vector<CompiledRoom> rooms;
    std::string error;
    if (!RoomCompiler::ReadFolder(folder, rooms, error))
        return Fail(error);
    for (const CompiledRoom& room : rooms)
        if (room.Layout.Flags != 0)
            return Fail("room " + std::to_string(room.Layout.Type) + "." + std::to_string(room.Layout.Variant) +
                        " has flags, which stage room files cannot carry");
    std::string bytes;
    if (!StageFileWriter::Write(rooms, bytes, error))
        return Fail(error);
    if (!WriteFile(target, bytes))
        return Fail("cannot write " + target);
    return 0;
}

int Dump(const std::string& source, const std::string& target)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return Fail("cannot open " + source);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<CompiledRoom> rooms;
    std::string error;
    if (!RoomCompiler::ReadStageFile(bytes, source, rooms, error))
        return Fail(error);
    if (!WriteFile(target, RoomsXmlWriter::Write(rooms)))
        return Fail("cannot write " + target);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return Usage();
    ZIRK::Filesys::g_SaveDataManager.Init();
    g_LogFile.Open("/dev/stderr", LogFile::kAllLevels, false);
    if (std::strcmp(argv[1], "compile") == 0)
        return Compile(argv[2], argv[3]);
    if (std::strcmp(argv[1], "dump") == 0)
        return Dump(argv[2], argv[3]);
    return Usage();
}
