/*
 * Text utilities without shared state: a repeatable scramble, a splitter, a boolean parser and a
 * path resolver. The resolver builds on the splitter: it cuts both paths into pieces, applies the
 * steps to the folder list and joins the result again.
 */
#include "System/TextHelpers.h"

#include <cstdlib>
#include <cstring>

#include "Math/RNG.h"

namespace {

constexpr uint32_t kFnvOffsetBasis = 0x811C9DC5u;
constexpr uint32_t kFnvPrime = 16777619u;
constexpr uint32_t kGarbleShiftIdx = 35;
constexpr uint32_t kGarbleChoices = 15;

uint32_t HashFnv1a(std::string_view text)
{
    uint32_t hash = kFnvOffsetBasis;
    for (const char c : text)
    {
        // The cast keeps a negative char from sign-extending and flipping the upper 24 bits of the
        // hash.
        hash ^= static_cast<uint8_t>(c);
        hash *= kFnvPrime;
    }
    return hash;
}

std::string JoinPieces(const std::vector<std::string>& folders, const std::string& fileName)
{
    std::string result;
    for (const std::string& folder : folders)
    {
        // An empty first folder, as split from "/a/b", yields the leading slash again, so absolute
        // paths stay absolute.
        result += folder;
        result += '/';
    }
    result += fileName;
    return result;
}

} // namespace

std::string GarbleString(std::string_view text)
{
    std::string result(text);
    RNG rng;
    rng.SetSeed(HashFnv1a(text), kGarbleShiftIdx);
    size_t p = 0;
    while (p < result.size())
    {
        // Of the 15 outcomes, 0 to 5 change the text and the other nine leave the character alone.
        switch (rng.Next() % kGarbleChoices)
        {
        case 0:
            if (p + 1 < result.size())
                std::swap(result[p], result[p + 1]);
            break;
        case 1:
            if (p > 0)
                std::swap(result[p], result[p - 1]);
            break;
        case 2:
        case 3:
            result.erase(p, 1);
            // Skips the advance at the bottom: the next character has slid into p and gets its own
            // roll.
            continue;
        case 4:
            result.insert(p, 1, static_cast<char>('a' + rng.Next() % 26));
            // Together with the advance below, this steps over both the inserted letter and the
            // character it was put before.
            ++p;
            break;
        case 5:
            result.insert(p, 1, ' ');
            ++p;
            break;
        default:
            break;
        }
        ++p;
    }
    return result;
}

std::vector<std::string> SplitString(std::string_view text, char delimiter)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos)
        {
            pieces.emplace_back(text.substr(start));
            break;
        }
        // A doubled delimiter makes end equal start, so "a//b" gives "a", "" and "b".
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool StringToBool(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return false;
    // Other spellings fall through to the number: "TRUE" parses as 0 and is false, "2x" as 2 and
    // is true.
    if (std::strcmp(text, "true") == 0 || std::strcmp(text, "True") == 0)
        return true;
    // strtol rather than atoi: out-of-range numbers saturate instead of being undefined.
    return std::strtol(text, nullptr, 10) != 0;
}

void ResolveRelativePath(const char* basePath, const char* relPath, char* out, size_t outSize)
{
    if (out == nullptr || outSize == 0)
        return;
    std::vector<std::string> folders = SplitString(basePath != nullptr ? basePath : "", '/');
    // The last piece of the base is its file name. With base "data/maps/a.txt" and relPath
    // "../img/b.png", data and maps remain, ".." drops maps, and the result is "data/img/b.png".
    if (!folders.empty())
        folders.pop_back();
    std::vector<std::string> steps = SplitString(relPath != nullptr ? relPath : "", '/');
    std::string fileName;
    if (!steps.empty())
    {
        fileName = std::move(steps.back());
        steps.pop_back();
    }
    for (std::string& step : steps)
    {
        // A kept ".." is a folder above the top, not one to climb back out of.
        if (step == ".." && !folders.empty() && folders.back() != "..")
            folders.pop_back();
        else
            folders.push_back(std::move(step));
    }
    const std::string result = JoinPieces(folders, fileName);
    const size_t length = result.size() < outSize ? result.size() : outSize - 1;
    std::memcpy(out, result.data(), length);
    out[length] = '\0';
}
