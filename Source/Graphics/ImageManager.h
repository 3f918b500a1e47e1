#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Graphics/Color.h"
#include "Graphics/VertexAttribute.h"
#include "Memory/ReferencePtr.h"
#include "System/Mutex.h"

namespace ZIRK::Graphics {

class Batch;
class ImageBase;
class ProceduralImageBase;

using ImageHandle = ZIRK::ReferencePtr<ImageBase>;
using ProceduralImageHandle = ZIRK::ReferencePtr<ProceduralImageBase>;

// Loads each image once per path, shares it through counted handles and draws
// every queued quad when the graphics manager presents.
class ImageManager
{
public:
    static constexpr int kBucketCount = 32;

    ImageManager();
    ~ImageManager();
    ImageManager(const ImageManager&) = delete;
    ImageManager& operator=(const ImageManager&) = delete;

    bool Init();
    // Reports every image still registered, then forgets them all.
    void Shutdown();
    bool IsInitialized() const { return m_initialized; }

    ImageHandle FindImage(const char* path);
    ImageHandle LoadImage(const char* path, const VertexAttribute* attributes = TexturedAttributes,
                          bool forceNew = false);
    ImageHandle CreateImageRGBA(const uint8_t* data, uint32_t size);
    ProceduralImageHandle CreateProceduralImage(uint32_t width, uint32_t height, const char* name,
                                                const Color& colour);
    // Drops the manager's own handle; the image goes when nobody else holds it.
    void ReleaseImage(ImageBase* image);
    static void OnReferenceReleased(const ImageHandle& handle);
    static void OnProceduralReferenceReleased(const ProceduralImageHandle& handle);

    void FlushBatches();
    void ClearDrawList();
    void FreeIdleBatchBuffers();

    // The frame lists' operations, passed through to them.
    void AddToDrawList(ImageBase* image);
    void AppendTranslucentBatch(Batch* batch, ImageBase* image);
    void RemoveFromLists(ImageBase* image);

    // Milliseconds of the system clock.
    uint32_t GetTime() const;

    size_t GetDrawListSize() const;
    ImageBase* GetDrawListImage(size_t index) const;
    size_t GetBufferListSize() const;
    size_t GetOrderedCount() const;
    ImageBase* GetOrderedImage(size_t index) const;
    const Batch* GetOrderedBatch(size_t index) const;
    size_t GetRegisteredCount();

private:
    // One registry entry: file images and procedural images come as different handle kinds.
    // Entries are held by pointer so the lists can change under the lock without
    // releasing a handle there (a release may call back into the manager).
    struct Registered
    {
        ImageHandle Image;
        ProceduralImageHandle Procedural;
        ImageBase* Get() const;
    };

    static int BucketOf(const char* path);
    void Register(std::unique_ptr<Registered> entry, const char* path);

    std::vector<std::unique_ptr<Registered>> m_buckets[kBucketCount];
    bool m_initialized = false;
    // Taken before the frame lists' own lock, never after it.
    ZIRK::System::Mutex m_mutex;
};

extern ImageManager g_ImageManager;

} // namespace ZIRK::Graphics
