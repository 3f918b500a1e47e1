/*
 * Reads text files into groups of lines and shows one group on the HUD. A random draw is reduced
 * to a group index in Pick, which both the loaded texts and the seed texts go through.
 */
#include "ui/Fortunes.h"

#include <memory>

#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"
#include "System/Log.h"
#include "core/ResourcePaths.h"
#include "ui/HUD.h"

namespace {

// Strips both characters, so a line holding only "\r\n" counts as blank.
void TrimLineEnd(std::string& line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
}

} // namespace

bool Fortunes::Read(const char* path)
{
    std::unique_ptr<ZIRK::Filesys::StreamBase> stream(
        path != nullptr && path[0] != '\0' ? ZIRK::Filesys::g_FileManager.Open(path) : nullptr);
    if (stream == nullptr)
    {
        Log(LOG_INFO, "[warn] Fortunes: could not open %s.\n", path != nullptr ? path : "");
        return false;
    }
    Groups.clear();
    // A group is opened before the first line, so Groups.back() is valid from the start.
    Groups.emplace_back();
    char buffer[ZIRK::Filesys::StreamBase::kLineBufferSize];
    while (stream->ReadLine(buffer) > 0)
    {
        std::string line(buffer);
        TrimLineEnd(line);
        if (line.size() > kMaxLineBytes)
            line.resize(kMaxLineBytes);
        if (line.empty())
        {
            Groups.emplace_back();
            continue;
        }
        Group& group = Groups.back();
        if (group.Count < kMaxLines)
            group.Lines[group.Count++] = line;
    }
    return true;
}

const Fortunes::Group* Fortunes::PickRandom(RNG& rng) const
{
    return Pick(rng.Next());
}

const Fortunes::Group* Fortunes::Pick(uint32_t draw) const
{
    if (Groups.empty())
        return nullptr;
    // The remainder keeps the index in range: draw 10 with 4 groups lands on group 2.
    return &Groups[draw % Groups.size()];
}

void Fortunes::ShowRandom(RNG& rng, HUD& hud) const
{
    if (const Group* group = PickRandom(rng))
        hud.ShowText(group->Lines[0], group->Lines[1], group->Lines[2]);
}

void Fortunes::ShowRandomSeedText(RNG& rng, HUD& hud)
{
    ShowSeedText(rng.Next(), hud);
}

void Fortunes::ShowSeedText(uint32_t draw, HUD& hud)
{
    Fortunes seedTexts;
    // If the read fails, seedTexts has no groups, Pick gives null and nothing is shown.
    seedTexts.Read(ResourcePaths::Resolve("seeds.txt").c_str());
    if (const Group* group = seedTexts.Pick(draw))
        hud.ShowText(group->Lines[0], group->Lines[1], group->Lines[2]);
}
