// Writes the animation bundle the game preloads from a folder of anm2 files:
//   anm2bundle FOLDER BUNDLE
// Each record is keyed by its file's path below FOLDER, lower-case with "/" (for example
// "gfx/monsters/fly.anm2"), which is the bare form the animation cache looks up. The files
// are read by the game's own anm2 reader, so its messages about them appear on stderr.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Filesys/BufferedStream.h"
#include "Filesys/FileManager.h"
#include "Filesys/SaveDataManager.h"
#include "System/Log.h"
#include "animation/AnmBundleWriter.h"
#include "animation/AnmFileData.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool CollectAnimationFiles(const fs::path& folder, std::vector<fs::path>& files)
{
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error);
    if (error)
        return false;
    for (const fs::directory_entry& entry : it)
    {
        if (entry.is_regular_file() && Lower(entry.path().extension().string()) == ".anm2")
            files.push_back(entry.path());
    }
    // A stable order makes the same folder give the same bytes.
    std::sort(files.begin(), files.end());
    return true;
}

bool ReadText(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteBytes(const std::string& path, ZIRK::Filesys::BufferedStream& bundle)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bundle.GetData()), static_cast<std::streamsize>(bundle.GetLength()));
    out.close();
    return !out.fail();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: anm2bundle FOLDER BUNDLE\n");
        return 2;
    }
    ZIRK::Filesys::g_SaveDataManager.Init();
    g_LogFile.Open("/dev/stderr", LogFile::kAllLevels, false);

    const fs::path folder(argv[1]);
    std::vector<fs::path> files;
    if (!CollectAnimationFiles(folder, files))
    {
        std::fprintf(stderr, "anm2bundle: cannot read folder %s\n", argv[1]);
        return 1;
    }
    uint64_t textBytes = 0;
    for (const fs::path& file : files)
        textBytes += fs::file_size(file);

    ZIRK::Filesys::BufferedStream bundle;
    if (textBytes > UINT32_MAX || !bundle.Open(static_cast<uint32_t>(textBytes + 4)))
    {
        std::fprintf(stderr, "anm2bundle: %s holds too much to bundle\n", argv[1]);
        return 1;
    }
    AnmBundleWriter writer(bundle);
    writer.WriteFileCount(static_cast<uint32_t>(files.size()));
    std::string text;
    for (const fs::path& file : files)
    {
        if (!ReadText(file, text))
        {
            std::fprintf(stderr, "anm2bundle: cannot read %s\n", file.c_str());
            return 1;
        }
        const std::string path = Lower(fs::relative(file, folder).generic_string());
        // Stamped before the reader, which parses the text in place.
        const AnmBundleFormat::SourceStamp stamp = AnmBundleFormat::StampOf(text.data(), text.size());
        AnmFileData data;
        data.ReadXml(text.data(), path, file.string());
        if (!writer.WriteFile(ZIRK::Filesys::HashPathDjb2(path.c_str()), path, data, stamp))
        {
            std::fprintf(stderr, "anm2bundle: cannot bundle %s\n", path.c_str());
            return 1;
        }
    }
    if (!WriteBytes(argv[2], bundle))
    {
        std::fprintf(stderr, "anm2bundle: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("anm2bundle: %zu files into %s\n", files.size(), argv[2]);
    return 0;
}
