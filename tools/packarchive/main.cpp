// Packs a folder into an archive the engine's file manager can load:
//   packarchive [--method lzw|deflate|xor|scramble] [--prefix TEXT] FOLDER ARCHIVE
// Entry paths are the files' paths below FOLDER, lower-case with "/", after the
// optional prefix (for example "resources/").

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Filesys/ArchiveFormat.h"
#include "Filesys/ArchiveWriter.h"

namespace fs = std::filesystem;
namespace AF = ZIRK::Filesys::ArchiveFormat;

namespace {

// Runs in one pass: the command line fills an Options, the folder is walked into a sorted list,
// and each file is read whole and handed to one ArchiveWriter under its entry path. WriteFile is
// called only after every file has been read, so an unreadable file ends the run before that call.
// The helpers return false and main turns that into an exit code: 2 for bad arguments, 1 for a
// failure while packing.
struct Options
{
    uint8_t method = AF::METHOD_DEFLATE;
    std::string prefix;
    std::string folder;
    std::string archive;
};

void PrintUsage()
{
    std::fprintf(stderr, "usage: packarchive [--method lzw|deflate|xor|scramble] [--prefix TEXT] FOLDER ARCHIVE\n");
}

bool ParseMethod(const char* name, uint8_t& method)
{
    static const struct
    {
        const char* name;
        uint8_t method;
    } kMethods[] = {
        {"lzw", AF::METHOD_LZW},
        {"deflate", AF::METHOD_DEFLATE},
        {"xor", AF::METHOD_XOR},
        {"scramble", AF::METHOD_SCRAMBLE},
    };
    for (const auto& known : kMethods)
    {
        if (std::strcmp(name, known.name) == 0)
        {
            method = known.method;
            return true;
        }
    }
    return false;
}

// Options may stand before, between or after the two positional arguments, and a repeated option
// overwrites its earlier value.
bool ParseArguments(int argc, char** argv, Options& options)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        // An option in last place has no value to take, so it falls through to the positionals:
        // "in out --method" counts three of them and is refused.
        if (std::strcmp(argv[i], "--method") == 0 && i + 1 < argc)
        {
            if (!ParseMethod(argv[++i], options.method))
            {
                std::fprintf(stderr, "packarchive: unknown method %s\n", argv[i]);
                return false;
            }
        }
        else if (std::strcmp(argv[i], "--prefix") == 0 && i + 1 < argc)
        {
            options.prefix = argv[++i];
        }
        else
        {
            positional.push_back(argv[i]);
        }
    }
    if (positional.size() != 2)
        return false;
    options.folder = positional[0];
    options.archive = positional[1];
    return true;
}

// The prefix is joined as given, with no separator added, and is lower-cased too: "Res/" and
// "Gfx/A.png" give "res/gfx/a.png", while "Res" gives "resgfx/a.png".
std::string EntryPath(const std::string& prefix, const fs::path& relative)
{
    std::string path = prefix + relative.generic_string();
    for (char& c : path)
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return path;
}

bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& data)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // assign replaces the old contents, which lets main reuse one buffer for all files. An empty
    // file gives an empty buffer and still succeeds.
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool CollectFiles(const fs::path& folder, std::vector<fs::path>& files)
{
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error);
    if (error)
        return false;
    for (const fs::directory_entry& entry : it)
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // A stable order makes the same folder pack into the same bytes.
    std::sort(files.begin(), files.end());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArguments(argc, argv, options))
    {
        PrintUsage();
        return 2;
    }
    const fs::path folder(options.folder);
    std::vector<fs::path> files;
    if (!CollectFiles(folder, files))
    {
        std::fprintf(stderr, "packarchive: cannot read folder %s\n", options.folder.c_str());
        return 1;
    }
    // Checked before any file is read, so too large a folder fails early.
    if (files.size() > AF::kMaxEntries)
    {
        std::fprintf(stderr, "packarchive: %zu files, an archive holds at most %u\n", files.size(), AF::kMaxEntries);
        return 1;
    }
    ZIRK::Filesys::ArchiveWriter writer;
    std::vector<uint8_t> data;
    for (const fs::path& file : files)
    {
        // The size limit keeps the cast to uint32_t below from cutting off the length.
        if (!ReadWholeFile(file, data) || data.size() > UINT32_MAX)
        {
            std::fprintf(stderr, "packarchive: cannot read %s\n", file.c_str());
            return 1;
        }
        // Taken relative to the folder, so the folder's own name stays out of the entry path.
        const std::string path = EntryPath(options.prefix, fs::relative(file, folder));
        writer.AddEntry(path, data.data(), static_cast<uint32_t>(data.size()));
    }
    if (!writer.WriteFile(options.archive.c_str(), options.method))
    {
        std::fprintf(stderr, "packarchive: cannot write %s\n", options.archive.c_str());
        return 1;
    }
    std::printf("packarchive: %zu entries into %s\n", files.size(), options.archive.c_str());
    return 0;
}
