/*
 * Loads anm2 animations from XML text into the cache. The text is read whole, parsed into an
 * AnmFileData and baked into the entry prepared for its key. The baking scales track positions by
 * the root track's scale.
 */
#include <vector>

#include "Filesys/StreamBase.h"
#include "System/Log.h"
#include "animation/AnmCache.h"
#include "animation/AnmFileData.h"
#include "core/ResourcePaths.h"

namespace {

// Spritesheet paths of anm2 files resolve into a buffer of this size.
constexpr size_t kAnm2PathBuffer = 260;

} // namespace

void AnmCache::ParseAnm2(const std::string& path, uint32_t key)
{
    const std::string resolved = ResourcePaths::Resolve(path);
    ZIRK::Filesys::StreamBase* stream = OpenResource(resolved);
    if (stream == nullptr)
    {
        Log(LOG_INFO, "ERROR Could not open %s\n", path.c_str());
        return;
    }
    const size_t length = stream->GetLength();
    std::vector<char> text(length + 1);
    const uint32_t read = stream->Read(text.data(), 1, static_cast<uint32_t>(length));
    // The read may fall short of the length, so the terminator follows the bytes that came.
    text[read] = '\0';
    delete stream;
    ParseAnm2Text(text.data(), path, resolved, key);
}

void AnmCache::ParseAnm2Text(char* text, const std::string& path, const std::string& resolvedPath, uint32_t key)
{
    AnmFileData data;
    data.ReadXml(text, path, resolvedPath);
    // Key 0 asks for the key to be derived from path.
    FillFromAnm2(data, path, key != 0 ? key : KeyOf(path));
}

void AnmCache::FillFromAnm2(const AnmFileData& data, const std::string& path, uint32_t key)
{
    AnmCacheEntry& entry = PrepareEntry(key);
    entry.FromBundle = false;
    AnmFrameScratch scratch;
    FillEntry(entry, data, path, RootRule::ScalePositions, kAnm2PathBuffer, key, scratch);
}
