/*
 * Keeps a registry of images in hash buckets chosen by path, and shares them through counted
 * handles. A created image is registered with a handle of the manager's own beside the one
 * returned to the caller. When handles are dropped, the release hooks set by Init check whether
 * only the registry's handle is left and, if so, pass the image to ReleaseImage. The mutex guards
 * the buckets, but handles are let go outside it because destroying an image can lead back here.
 * Queued drawing is left to g_FrameLists.
 */
#include "Graphics/ImageManager.h"

#include <algorithm>
#include <cstring>

#include "Filesys/FileManager.h"
#include "Filesys/Path.h"
#include "Graphics/FileImage.h"
#include "Graphics/FrameLists.h"
#include "Graphics/ImageBase.h"
#include "Graphics/ImageFiles.h"
#include "Graphics/PC/ProceduralImagePlatform.h"
#include "Platform/Clock.h"
#include "System/Log.h"

namespace ZIRK::Graphics {

// Defined ahead of the manager so that it is destroyed after it: the manager's destructor runs
// Shutdown, which still uses the frame lists.
FrameLists g_FrameLists;
ImageManager g_ImageManager;

namespace {

constexpr const char* kAvatarName = "User Avatar";

// A strong count of 1 means that the registry holds the last handle, and dropping that one lets
// the image go.
template <typename Handle> void ReleaseWhenOnlyRegistryHolds(const Handle& handle)
{
    if (handle.Get() != nullptr && handle.GetStrongCount() == 1)
        g_ImageManager.ReleaseImage(handle.Get());
}

} // namespace

// An entry fills just one of its two handles, and the empty one is passed over.
ImageBase* ImageManager::Registered::Get() const
{
    if (Image.Get() != nullptr)
        return Image.Get();
    return Procedural.Get();
}

ImageManager::ImageManager()
{
    m_mutex.Init();
}

ImageManager::~ImageManager()
{
    Shutdown();
}

bool ImageManager::Init()
{
    ZIRK::System::MutexLock lock(m_mutex);
    m_initialized = true;
    ImageHandle::SetReleaseHook(OnReferenceReleased);
    ProceduralImageHandle::SetReleaseHook(OnProceduralReferenceReleased);
    return true;
}

// Does nothing when the manager is not initialized, so the destructor may follow an explicit call.
void ImageManager::Shutdown()
{
    std::vector<std::unique_ptr<Registered>> leftovers;
    {
        ZIRK::System::MutexLock lock(m_mutex);
        if (!m_initialized)
            return;
        bool reported = false;
        for (std::vector<std::unique_ptr<Registered>>& bucket : m_buckets)
        {
            for (std::unique_ptr<Registered>& entry : bucket)
            {
                // The registry's own handle is not counted: a strong count of 3 is reported as 2
                // references.
                const int others = (entry->Image.Get() != nullptr ? entry->Image.GetStrongCount()
                                                                  : entry->Procedural.GetStrongCount()) - 1;
                const char* path = entry->Get()->GetPath();
                Log(LOG_INFO, "Image '%s' still has %d %s!\n", path != nullptr ? path : "", others,
                    others == 1 ? "reference" : "references");
                reported = true;
                g_FrameLists.RemoveFromLists(entry->Get());
                leftovers.push_back(std::move(entry));
            }
            bucket.clear();
            bucket.shrink_to_fit();
        }
        if (reported)
            Log(LOG_ASSERT, "One or more images still have references!\n");
        // Cleared before the handles go, so that a release hook set off by them returns from
        // ReleaseImage at once.
        m_initialized = false;
    }
    // Handles are released outside the lock: a release may call back into the manager.
    leftovers.clear();
    g_FrameLists.FreeMergeStorage();
}

int ImageManager::BucketOf(const char* path)
{
    // The mask works as a remainder only because kBucketCount is a power of two: a hash of 100
    // gives 100 & 31 = 4.
    return static_cast<int>(ZIRK::Filesys::HashStringDjb2(path) & (kBucketCount - 1));
}

void ImageManager::Register(std::unique_ptr<Registered> entry, const char* path)
{
    ZIRK::System::MutexLock lock(m_mutex);
    if (!m_initialized)
        return;
    m_buckets[BucketOf(path)].push_back(std::move(entry));
}

size_t ImageManager::GetRegisteredCount()
{
    ZIRK::System::MutexLock lock(m_mutex);
    size_t count = 0;
    for (const std::vector<std::unique_ptr<Registered>>& bucket : m_buckets)
        count += bucket.size();
    return count;
}

// Returns an empty handle when the path does not resolve or no file image has it. Procedural
// images are never found this way, as their entries have no Image handle to compare.
ImageHandle ImageManager::FindImage(const char* path)
{
    char* resolved = ResolveImagePath(path);
    if (resolved == nullptr)
        return ImageHandle();
    ImageHandle found;
    {
        ZIRK::System::MutexLock lock(m_mutex);
        for (const std::unique_ptr<Registered>& entry : m_buckets[BucketOf(resolved)])
        {
            const char* entryPath = entry->Image.Get() != nullptr ? entry->Image->GetPath() : nullptr;
            if (entryPath != nullptr && std::strcmp(entryPath, resolved) == 0)
            {
                // Copied while the lock is held, so the image gains a reference before another
                // thread can take its entry out.
                found = entry->Image;
                break;
            }
        }
    }
    delete[] resolved;
    return found;
}

// With forceNew the search is skipped and a second image may be registered under the same path;
// FindImage then returns the one registered first. An unknown file format and a failed load both
// end in an empty handle.
ImageHandle ImageManager::LoadImage(const char* path, const VertexAttribute* attributes, bool forceNew)
{
    if (!forceNew)
    {
        ImageHandle found = FindImage(path);
        if (found.Get() != nullptr)
            return found;
    }
    char* joined = ZIRK::Filesys::JoinPath(path, nullptr);
    if (joined == nullptr)
        return ImageHandle();
    ImageBase* image = nullptr;
    FileImage::Format format = FileImage::FORMAT_PNG;
    if (FileImage::FormatOfPath(joined, format))
        image = new FileImage(format, attributes);

    ImageHandle handle;
    if (image != nullptr && image->Load(joined))
    {
        // A custom vertex layout needs a matching shader, so the image uses whichever one is
        // current instead of having BeginBatch select a default.
        if (attributes != TexturedAttributes)
            image->SetShaderKind(ImageBase::SHADER_KIND_CURRENT);
        handle.Reset(image);
        auto entry = std::make_unique<Registered>();
        entry->Image = handle;
        Register(std::move(entry), image->GetPath());
    }
    else
    {
        Log(LOG_INFO, "Failed to load image %s\n", joined);
        delete image;
    }
    delete[] joined;
    return handle;
}

ImageHandle ImageManager::CreateImageRGBA(const uint8_t* data, uint32_t size)
{
    FileImage* image = new FileImage(FileImage::FORMAT_RGBA, TexturedAttributes);
    if (!image->LoadFromMemory(data, size, kAvatarName))
    {
        // No handle owns the image yet, so it has to be deleted directly.
        delete image;
        return ImageHandle();
    }
    ImageHandle handle;
    handle.Reset(image);
    auto entry = std::make_unique<Registered>();
    entry->Image = handle;
    Register(std::move(entry), nullptr);
    return handle;
}

ProceduralImageHandle ImageManager::CreateProceduralImage(uint32_t width, uint32_t height, const char* name,
                                                          const Color& colour)
{
    ProceduralImageHandle handle;
    handle.Reset(new ProceduralImagePlatform(width, height, colour));
    if (name != nullptr)
        handle->SetPath(name);
    auto entry = std::make_unique<Registered>();
    entry->Procedural = handle;
    Register(std::move(entry), handle->GetPath());
    return handle;
}

// An image without an entry in its bucket is left alone. The entry is moved out before the erase,
// so that erasing destroys an empty pointer and no handle is released under the lock.
void ImageManager::ReleaseImage(ImageBase* image)
{
    if (!m_initialized)
        return;
    std::unique_ptr<Registered> released;
    {
        ZIRK::System::MutexLock lock(m_mutex);
        if (!m_initialized || image == nullptr)
            return;
        std::vector<std::unique_ptr<Registered>>& bucket = m_buckets[BucketOf(image->GetPath())];
        auto found = std::find_if(bucket.begin(), bucket.end(),
                                  [image](const std::unique_ptr<Registered>& entry) { return entry->Get() == image; });
        if (found == bucket.end())
            return;
        // Must happen while the image is still alive, since the lists refer to it by plain
        // pointer.
        g_FrameLists.RemoveFromLists(image);
        released = std::move(*found);
        bucket.erase(found);
    }
    // The manager's handle goes outside the lock: the image's destruction may call back.
    released.reset();
}

void ImageManager::OnReferenceReleased(const ImageHandle& handle)
{
    ReleaseWhenOnlyRegistryHolds(handle);
}

void ImageManager::OnProceduralReferenceReleased(const ProceduralImageHandle& handle)
{
    ReleaseWhenOnlyRegistryHolds(handle);
}

uint32_t ImageManager::GetTime() const
{
    return ZIRK::Platform::GetMilliseconds();
}

// From here on the calls go straight to g_FrameLists without taking m_mutex.
void ImageManager::AddToDrawList(ImageBase* image)
{
    g_FrameLists.AddToDrawList(image);
}

void ImageManager::AppendTranslucentBatch(Batch* batch, ImageBase* image)
{
    g_FrameLists.AppendTranslucentBatch(batch, image);
}

void ImageManager::RemoveFromLists(ImageBase* image)
{
    g_FrameLists.RemoveFromLists(image);
}

void ImageManager::FlushBatches()
{
    g_FrameLists.FlushBatches();
}

void ImageManager::ClearDrawList()
{
    g_FrameLists.ClearDrawList();
}

// The current time is passed in so that the lists can judge how long buffers have been idle.
void ImageManager::FreeIdleBatchBuffers()
{
    g_FrameLists.FreeIdleBatchBuffers(GetTime());
}

size_t ImageManager::GetDrawListSize() const
{
    return g_FrameLists.GetDrawListSize();
}

ImageBase* ImageManager::GetDrawListImage(size_t index) const
{
    return g_FrameLists.GetDrawListImage(index);
}

size_t ImageManager::GetBufferListSize() const
{
    return g_FrameLists.GetBufferListSize();
}

size_t ImageManager::GetOrderedCount() const
{
    return g_FrameLists.GetOrderedCount();
}

ImageBase* ImageManager::GetOrderedImage(size_t index) const
{
    return g_FrameLists.GetOrderedImage(index);
}

const Batch* ImageManager::GetOrderedBatch(size_t index) const
{
    return g_FrameLists.GetOrderedBatch(index);
}

} // namespace ZIRK::Graphics
