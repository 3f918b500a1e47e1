/*
 * Collects sheets and actors in memory, then writes them out as PNG and animation files in one
 * pass. Sheets can still be drawn on through the reference AddSheet returns, so Write belongs
 * after all drawing. Problems with folders and files are reported on stderr and folded into one
 * result.
 */
#include "ContentSet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Anm2Writer.h"
#include "RgbaPngFile.h"

namespace fs = std::filesystem;

namespace {

bool MakeParentFolder(const fs::path& path)
{
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    // create_directories also returns false when the folder already exists, so only the error code
    // tells failure.
    if (error)
        std::fprintf(stderr, "spritegen: cannot create %s: %s\n", path.parent_path().c_str(), error.message().c_str());
    return !error;
}

bool WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a late write error shows in the stream state tested next.
    out.close();
    if (!out)
        std::fprintf(stderr, "spritegen: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

bool WritePng(const fs::path& path, const Canvas& image)
{
    if (WriteRgbaPng(path.string(), image.Width(), image.Height(), image.Pixels()))
        return true;
    std::fprintf(stderr, "spritegen: failed writing %s\n", path.c_str());
    return false;
}

} // namespace

Sheet& ContentSet::AddSheet(const std::string& path, int width, int height)
{
    // Each sheet has its own heap allocation, so references and the pointers in actors survive
    // growth of the vector.
    m_sheets.push_back(std::make_unique<Sheet>(path, width, height));
    return *m_sheets.back();
}

void ContentSet::AddActor(ActorSpec actor)
{
    m_actors.push_back(std::move(actor));
}

const ActorSpec* ContentSet::FindActor(const std::string& path) const
{
    const auto found =
        std::find_if(m_actors.begin(), m_actors.end(), [&path](const ActorSpec& actor) { return actor.path == path; });
    return found != m_actors.end() ? &*found : nullptr;
}

std::vector<std::string> ContentSet::OutputPaths() const
{
    std::vector<std::string> paths;
    for (const auto& sheet : m_sheets)
        paths.push_back(sheet->Path());
    for (const ActorSpec& actor : m_actors)
        paths.push_back(actor.path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool ContentSet::Write(const std::string& root) const
{
    bool ok = true;
    for (const auto& sheet : m_sheets)
    {
        const fs::path path = fs::path(root) / sheet->Path();
        // ok stands last so that an earlier failure doesn't stop later files from being written;
        // an overflowed sheet is skipped.
        ok = !sheet->Failed() && MakeParentFolder(path) && WritePng(path, sheet->Image()) && ok;
    }
    for (const ActorSpec& actor : m_actors)
    {
        const fs::path path = fs::path(root) / actor.path;
        ok = MakeParentFolder(path) && WriteText(path, Anm2Writer::Write(actor)) && ok;
    }
    return ok;
}
