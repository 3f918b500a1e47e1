#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animation/AnmCacheEntry.h"
#include "animation/AnmFrame.h"
#include "animation/AnmFrameScratch.h"
#include "animation/AnmImageCache.h"
#include "animation/AnmLayerFrame.h"

namespace ZIRK::Filesys {
class BufferedStream;
class StreamBase;
}

class ANM2;
class AnmFileData;

// The process-wide store of parsed animation files, keyed by the hash of their path and
// counted per sprite, with the spritesheet images kept between sprites. Main thread only.
class AnmCache
{
public:
    AnmCache() = default;
    AnmCache(const AnmCache&) = delete;
    AnmCache& operator=(const AnmCache&) = delete;
    ~AnmCache();

    // Fills sprite from the entry of path, parsing the file when needed. False when no
    // entry could be had; the sprite is then unchanged.
    bool Load(const std::string& path, ANM2& sprite);
    // False when path has no entry.
    bool AddReference(const std::string& path);
    void RemoveReference(const std::string& path);
    // Frees every entry no sprite references.
    void Clear();
    void Shutdown();
    void LogLoadingTime() const;
    void LogMemoryUsage() const;

    // Keeps a copy of image in the image cache under its path; an empty handle is ignored.
    void AddImage(const ZIRK::Graphics::ImageHandle& image);
    // Keeps image in the image cache as the answer to a sprite's request for path.
    void AddRequestedImage(const std::string& path, const ZIRK::Graphics::ImageHandle& image);
    // The cached image a sprite's earlier request for path got; empty when it is gone.
    ZIRK::Graphics::ImageHandle FindRequestedImage(const std::string& path) const;
    // The texel copy of a cached image, made on the first request; null for an image the
    // cache does not hold.
    std::shared_ptr<const SpritesheetTexels> GetImageTexels(const ZIRK::Graphics::ImageHandle& image);
    // The texel copy of a cached image when one was made; never makes one.
    std::shared_ptr<const SpritesheetTexels> FindImageTexels(const ZIRK::Graphics::ImageHandle& image) const;
    bool HasImage(const std::string& path) const;
    void PurgeImage(const std::string& path);
    void PurgeUnusedImages();
    void PreloadImage(const std::string& path);
    void PreloadImages(const std::string& anm2Path);

    // Sprites allocated for the whole run; Shutdown deletes them.
    void AddManagedSprite(ANM2* sprite);

    // Parses an anm2 file into the entry of key (0: the key of path).
    void ParseAnm2(const std::string& path, uint32_t key);
    // Parses anm2 text already read (zero-terminated, modified in place).
    void ParseAnm2Text(char* text, const std::string& path, const std::string& resolvedPath, uint32_t key);
    // Makes an entry of every file of the animation bundle at path; each is baked from its
    // record when it is first found. A damaged record is reported here, as a whole bundle read.
    void PreloadBinary(const std::string& path);
    // The same from a stream already open, read from where it stands. The cache keeps the
    // stream until shutdown to read the records again at their bake.
    void ReadBundle(std::unique_ptr<ZIRK::Filesys::StreamBase> source, const std::string& path);

    // Entry of a path through the language root, the resource root and the bare path.
    AnmCacheEntry* FindEntry(const std::string& path);
    const AnmCacheEntry* FindEntryByKey(uint32_t key);
    size_t GetEntryCount() const { return m_entries.size(); }
    size_t GetImageCount() const { return m_images.GetCount(); }

    static bool ReadString(ZIRK::Filesys::StreamBase& stream, std::string& text);
    static bool ReadNullFrames(ZIRK::Filesys::StreamBase& stream, AnmFrame* frames, uint32_t count);
    static bool ReadLayerFrames(ZIRK::Filesys::StreamBase& stream, AnmLayerFrame* frames, uint32_t count);

    // Expand interpolated frames into one frame per tick. Both buffers hold AnmLimits::kFrames.
    static void InterpolateFrames(AnmFrame* frames, uint32_t& count, AnmFrame* scratch);
    static void InterpolateLayerFrames(AnmLayerFrame* frames, uint32_t& count, AnmLayerFrame* scratch);

private:
    // How track positions meet the root track's scale: the anm2 reader scales them, the bundle does not.
    enum class RootRule { ScalePositions, KeepPositions };

    bool LoadUntimed(const std::string& path, ANM2& sprite);
    // The keys of path under the language root, the resource root and bare, in lookup order.
    static uint32_t PathKeys(const std::string& path, uint32_t (&keys)[3]);
    static uint32_t KeyOf(const std::string& path);
    static uint32_t ImageKeyOf(const ZIRK::Graphics::ImageBase& image);
    // currentKey: the last key tried, under which a new parse of path goes. The entry may
    // still wait for its bake.
    AnmCacheEntry* FindEntry(const std::string& path, uint32_t& currentKey);
    // Reads the entry's bundle record again and turns it into its frames; nothing for a
    // baked entry.
    void BakeBundleRecord(AnmCacheEntry& entry);
    // The data of a record read again from its bundle; false for none or a failed read.
    bool ReadRecordData(const AnmCacheEntry::BundlePlace& place, AnmFileData& data, std::string& recordPath,
                        uint32_t& key);
    // Fills the entry of a loose file from its unbaked bundle record, as the loose file's parse
    // would, when the file is the very text the record was made from and no mod holds a copy:
    // parsing it again is the largest part of loading. False, leaving the entry, otherwise.
    bool TakeRecordForLooseFile(AnmCacheEntry& entry, const std::string& path, uint32_t key);
    static bool LooseFileMatches(const std::string& path, const AnmBundleFormat::SourceStamp& stamp);
    // The entry of key filled from an anm2 file's data read from path.
    void FillFromAnm2(const AnmFileData& data, const std::string& path, uint32_t key);
    // The bytes of a record, read again from its bundle into record.
    bool ReadBundleRecord(const AnmCacheEntry::BundlePlace& place, ZIRK::Filesys::BufferedStream& record);
    static bool ExistsInResources(const std::string& path);
    // The entry of key, emptied for new content. Content that sprites still point into is
    // kept aside until shutdown instead of being freed under them.
    AnmCacheEntry& PrepareEntry(uint32_t key);
    static void FillEntry(AnmCacheEntry& entry, const AnmFileData& data, const std::string& filePath, RootRule rule,
                   size_t pathBufferSize, uint32_t key, AnmFrameScratch& scratch);
    static ZIRK::Filesys::StreamBase* OpenResource(const std::string& path);

    std::map<uint32_t, AnmCacheEntry> m_entries;
    std::vector<AnmCacheEntry> m_retired;
    // The bundles entries were made from: the records stay in them, not in memory, until baked.
    std::vector<std::unique_ptr<ZIRK::Filesys::StreamBase>> m_bundleSources;
    AnmImageCache m_images;
    std::set<ANM2*> m_managedSprites;
    uint64_t m_loadingMicroseconds = 0;
};

extern AnmCache g_AnmCache;
