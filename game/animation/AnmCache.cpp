/*
 * Stores parsed animation files by path hash so that sprites of one file share its arrays. Load
 * finds the entry, parses a loose file where needed, bakes a bundle record on first use and then
 * points the sprite into the entry. Because of those pointers, Clear frees only entries with a
 * RefCount of 0, and PrepareEntry sets content in use aside instead of freeing it. Load itself
 * counts nothing: AddReference and RemoveReference must be called in pairs around a sprite's use.
 * The spritesheet images in m_images are keyed by path hash as well.
 */
#include "animation/AnmCache.h"

#include <chrono>
#include <utility>

#include "Filesys/FileManager.h"
#include "Filesys/StreamBase.h"
#include "System/Log.h"
#include "animation/ANM2.h"
#include "core/ResourcePaths.h"

AnmCache g_AnmCache;

AnmCache::~AnmCache()
{
    Shutdown();
}

uint32_t AnmCache::KeyOf(const std::string& path)
{
    return ZIRK::Filesys::HashPathDjb2(path.c_str());
}

// Returns how many keys were filled, from one to three; the rest of the array is left unset, so
// callers must stop at the count. A root is joined to the path as it stands and must bring its own
// separator.
uint32_t AnmCache::PathKeys(const std::string& path, uint32_t (&keys)[3])
{
    // Sprites load whenever an entity spawns: the joined path reuses one buffer instead of
    // allocating a new string each time.
    thread_local std::string joined;
    uint32_t count = 0;
    for (const char* root : {ZIRK::Filesys::g_FileManager.GetLanguageRoot(), ZIRK::Filesys::g_FileManager.GetResourceRoot()})
    {
        if (root == nullptr)
            continue;
        joined.assign(root);
        joined.append(path);
        keys[count++] = KeyOf(joined);
    }
    // The bare path comes last, so after a failed search currentKey in FindEntry holds its key and
    // a new parse is stored under it.
    keys[count++] = KeyOf(path);
    return count;
}

// The returned pointer stays good while other entries are added, since a map does not move its
// elements; erasing the entry ends it.
AnmCacheEntry* AnmCache::FindEntry(const std::string& path, uint32_t& currentKey)
{
    uint32_t keys[3];
    const uint32_t count = PathKeys(path, keys);
    for (uint32_t i = 0; i < count; ++i)
    {
        currentKey = keys[i];
        const auto found = m_entries.find(currentKey);
        if (found != m_entries.end())
            return &found->second;
    }
    return nullptr;
}

AnmCacheEntry* AnmCache::FindEntry(const std::string& path)
{
    uint32_t key = 0;
    AnmCacheEntry* entry = FindEntry(path, key);
    if (entry != nullptr)
        BakeBundleRecord(*entry);
    return entry;
}

// Takes the key as it is, without trying the roots.
const AnmCacheEntry* AnmCache::FindEntryByKey(uint32_t key)
{
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return nullptr;
    BakeBundleRecord(found->second);
    return &found->second;
}

bool AnmCache::Load(const std::string& path, ANM2& sprite)
{
    if (path.empty())
        return false;
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = LoadUntimed(path, sprite);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Failed loads count towards the total too; only an empty path is left out.
    m_loadingMicroseconds += static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
    return loaded;
}

bool AnmCache::LoadUntimed(const std::string& path, ANM2& sprite)
{
    uint32_t key = 0;
    // The tests below run cheapest first: an entry that did not come from a bundle is used at
    // once, without asking the file system for a loose file.
    AnmCacheEntry* entry = FindEntry(path, key);
    // A loose file takes the place of the bundle's copy, unless it is the text the copy was
    // made from.
    if (entry == nullptr ||
        (entry->FromBundle && ExistsInResources(path) && !TakeRecordForLooseFile(*entry, path, key)))
    {
        // The parse goes under the key just found, so a loose file replaces the bundle's entry
        // instead of adding a second one. ParseAnm2 returns nothing; looking the key up again is
        // what shows whether there is an entry.
        ParseAnm2(path, key);
        const auto found = m_entries.find(key);
        entry = found != m_entries.end() ? &found->second : nullptr;
    }
    if (entry == nullptr)
    {
        Log(LOG_INFO, "AnmCache failed to load %s\n", path.c_str());
        return false;
    }
    // Must come before the pointers below are taken, because baking fills the content they point
    // to. The sprite is first touched after this, so a failed load leaves it unchanged.
    BakeBundleRecord(*entry);
    sprite.SetLayers(entry->Layers);
    sprite.Animations = entry->Animations.data();
    sprite.AnimationCount = static_cast<uint32_t>(entry->Animations.size());
    sprite.NullNames = entry->NullNames.data();
    sprite.NullNameCount = static_cast<uint32_t>(entry->NullNames.size());
    sprite.EventNames = entry->EventNames.data();
    sprite.EventNameCount = static_cast<uint32_t>(entry->EventNames.size());
    sprite.DefaultAnimation = entry->DefaultAnimation;
    return true;
}

bool AnmCache::ExistsInResources(const std::string& path)
{
    // The resolved path is an array owned by the caller; here only whether there is one matters.
    char* resolved = ZIRK::Filesys::g_FileManager.ResolvePath(path.c_str());
    delete[] resolved;
    return resolved != nullptr;
}

bool AnmCache::AddReference(const std::string& path)
{
    AnmCacheEntry* entry = FindEntry(path);
    if (entry == nullptr)
    {
        Log(LOG_WARN, "[warn] AnmCache: cannot add reference to %s\n", path.c_str());
        return false;
    }
    ++entry->RefCount;
    return true;
}

// The path is looked up afresh, so it has to lead to the same entry that AddReference counted.
void AnmCache::RemoveReference(const std::string& path)
{
    AnmCacheEntry* entry = FindEntry(path);
    if (entry == nullptr)
    {
        Log(LOG_WARN, "[warn] AnmCache: cannot remove reference to %s\n", path.c_str());
        return;
    }
    if (entry->RefCount == 0)
        Log(LOG_ASSERT, "cannot remove reference at RefCount 0\n");
    // From 0 the count wraps, so an entry whose counting went wrong is never freed under a sprite.
    --entry->RefCount;
}

void AnmCache::Clear()
{
    for (auto it = m_entries.begin(); it != m_entries.end();)
    {
        if (it->second.RefCount != 0)
        {
            ++it;
            continue;
        }
        Log(LOG_INFO, "AnmCache: Clear %u.\n", it->first);
        // erase returns the next entry, so the loop steps on by itself only past entries it keeps.
        it = m_entries.erase(it);
    }
}

void AnmCache::Shutdown()
{
    // The set is swapped out first, so a sprite's destructor cannot disturb the walk over it.
    // Sprites go before the entries because they point into them. A second call, as from the
    // destructor after an explicit Shutdown, finds the containers empty.
    std::set<ANM2*> sprites;
    sprites.swap(m_managedSprites);
    for (ANM2* sprite : sprites)
        delete sprite;
    m_entries.clear();
    m_retired.clear();
    m_bundleSources.clear();
    m_images.ReleaseAll();
}

void AnmCache::AddManagedSprite(ANM2* sprite)
{
    m_managedSprites.insert(sprite);
}

AnmCacheEntry& AnmCache::PrepareEntry(uint32_t key)
{
    // Adds an entry when the key is new, so the caller gets one to fill either way.
    AnmCacheEntry& entry = m_entries[key];
    if (entry.RefCount > 0)
        m_retired.push_back(entry.TakeContent());
    else
        entry.Clear();
    return entry;
}

ZIRK::Filesys::StreamBase* AnmCache::OpenResource(const std::string& path)
{
    return ZIRK::Filesys::g_FileManager.Open(path.c_str());
}

void AnmCache::LogLoadingTime() const
{
    Log(LOG_INFO, "Total ANM2 loading time: %llu ms\n", static_cast<unsigned long long>(m_loadingMicroseconds / 1000));
}

// An estimate from fixed sizes per item: a layer track of 10 frames adds 16 + 10 * 108 = 1096
// bytes. Retired content, images and the characters of names are not counted.
void AnmCache::LogMemoryUsage() const
{
    uint64_t bytes = 0;
    for (const auto& [key, entry] : m_entries)
    {
        bytes += 64 + 56 * entry.Layers.size() + 24 * (entry.NullNames.size() + entry.EventNames.size());
        for (const AnimationData& animation : entry.Animations)
        {
            bytes += 316 + 16 * animation.LayerAnimationCount + 16 * animation.NullAnimationCount + 8 * animation.TriggerCount;
            for (uint32_t i = 0; i < animation.LayerAnimationCount; ++i)
                bytes += 108 * animation.LayerAnimations[i].FrameCount;
            for (uint32_t i = 0; i < animation.NullAnimationCount; ++i)
                bytes += 84 * animation.NullAnimations[i].FrameCount;
        }
    }
    Log(LOG_INFO, "AnmCache memory usage: %u bytes in %u entries.\n", static_cast<uint32_t>(bytes),
        static_cast<uint32_t>(m_entries.size()));
}

// Uses the path the image itself reports, which need not be the path it was requested by.
uint32_t AnmCache::ImageKeyOf(const ZIRK::Graphics::ImageBase& image)
{
    const char* path = image.GetPath();
    return ZIRK::Filesys::HashPathDjb2(path != nullptr ? path : "");
}

void AnmCache::AddImage(const ZIRK::Graphics::ImageHandle& image)
{
    if (image.Get() != nullptr)
        m_images.Add(ImageKeyOf(*image), image);
}

void AnmCache::AddRequestedImage(const std::string& path, const ZIRK::Graphics::ImageHandle& image)
{
    if (image.Get() == nullptr)
        return;
    const uint32_t key = ImageKeyOf(*image);
    // The image is stored under its own path and the request only refers to that key, so several
    // requested paths can share one image. FindRequestedImage hashes the path in the same bare
    // form.
    m_images.Add(key, image);
    m_images.AddRequest(KeyOf(path), key);
}

ZIRK::Graphics::ImageHandle AnmCache::FindRequestedImage(const std::string& path) const
{
    return m_images.FindRequested(KeyOf(path));
}

std::shared_ptr<const SpritesheetTexels> AnmCache::GetImageTexels(const ZIRK::Graphics::ImageHandle& image)
{
    if (image.Get() == nullptr)
        return nullptr;
    return m_images.GetTexels(ImageKeyOf(*image), image);
}

std::shared_ptr<const SpritesheetTexels> AnmCache::FindImageTexels(const ZIRK::Graphics::ImageHandle& image) const
{
    if (image.Get() == nullptr)
        return nullptr;
    return m_images.FindTexels(ImageKeyOf(*image), image);
}

// Tries the root-joined keys as well, so an image stored under its full path is found from a
// relative one.
bool AnmCache::HasImage(const std::string& path) const
{
    uint32_t keys[3];
    const uint32_t count = PathKeys(path, keys);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (m_images.Contains(keys[i]))
            return true;
    }
    return false;
}

void AnmCache::PurgeImage(const std::string& path)
{
    uint32_t keys[3];
    const uint32_t count = PathKeys(path, keys);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (m_images.Contains(keys[i]))
        {
            // Only the first match in lookup order goes; an image under a later key stays.
            m_images.Purge(keys[i]);
            return;
        }
    }
}

void AnmCache::PurgeUnusedImages()
{
    m_images.PurgeUnused();
}

void AnmCache::PreloadImage(const std::string& path)
{
    if (!HasImage(path))
        AddImage(ResourcePaths::LoadImage(path.c_str(), ZIRK::Graphics::TexturedAttributes));
}

// Unlike Load, this takes a bundle entry without looking for a loose file. It adds no reference,
// so Clear can free the entry again if no sprite has taken it.
void AnmCache::PreloadImages(const std::string& anm2Path)
{
    uint32_t key = 0;
    AnmCacheEntry* entry = FindEntry(anm2Path, key);
    if (entry == nullptr)
    {
        ParseAnm2(anm2Path, key);
        const auto found = m_entries.find(key);
        entry = found != m_entries.end() ? &found->second : nullptr;
    }
    if (entry == nullptr)
        return;
    // An entry found through the two-argument FindEntry may still wait for its bake, so that is
    // done before its layers are read.
    BakeBundleRecord(*entry);
    for (const AnmLayerInfo& layer : entry->Layers)
        PreloadImage(layer.SpritesheetPath);
}
