/*
 * Checks how small images are packed into shared texture pages, from placing rectangles in one
 * page up to drawing from them. Raw images come from a seeded generator, so the same picture can
 * be loaded twice: once packed, and once with the global atlas switched off. Both are drawn into
 * an offscreen target and compared byte by byte, along with the number of draw calls. The atlas
 * switch is global state, so the fixture turns it on again after each test. Quads must be
 * presented before the target is read.
 */
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <vector>

#include "Graphics/PC/AtlasPage.h"
#include "Graphics/PC/ImagePlatformBase.h"
#include "Graphics/PC/TextureAtlas.h"
#include "GraphicsTestSupport.h"

namespace {

using namespace ZIRK::Graphics;

// A rectangle in page texels; the right and bottom edges are exclusive.
struct Place
{
    uint32_t X, Y, Width, Height;
};

bool Overlap(const Place& a, const Place& b)
{
    // Strict comparisons let rectangles share an edge: one at X 0 with width 8 and one at X 8 do
    // not overlap.
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

TEST(AtlasPageTest, PlacesLieInsideThePageWithoutOverlapping)
{
    AtlasPage page;
    // Large and small sizes are mixed on purpose to leave awkward gaps. One round takes 416832
    // texels, so six rounds fill about 60 percent of a 2048 x 2048 page and no placement may fail.
    const uint32_t sizes[][2] = {{512, 512}, {8, 8}, {64, 32}, {256, 8}, {16, 128}, {512, 256}, {32, 32}, {128, 128}};
    std::vector<Place> places;
    for (int round = 0; round < 6; ++round)
    {
        for (const auto& size : sizes)
        {
            Place place = {0, 0, size[0], size[1]};
            ASSERT_TRUE(page.Place(size[0], size[1], place.X, place.Y)) << size[0] << "x" << size[1];
            EXPECT_LE(place.X + place.Width, 2048u);
            EXPECT_LE(place.Y + place.Height, 2048u);
            // Compares with all earlier places, not just the last, since a later small image may
            // be put into a gap left long before.
            for (const Place& other : places)
                ASSERT_FALSE(Overlap(place, other)) << place.X << "," << place.Y;
            places.push_back(place);
        }
    }
    EXPECT_EQ(page.GetImageCount(), places.size());
}

// A page only counts its images and does not track which rectangle came free. Its space becomes
// usable again when the count reaches zero, and then placing starts over at the origin.
TEST(AtlasPageTest, AFullPageRefusesUntilItsImagesHaveLeft)
{
    AtlasPage page;
    uint32_t x = 1;
    uint32_t y = 1;
    // One texel too wide and a height of zero are both refused, and neither may use up room: the
    // two halves below still fill the page exactly.
    EXPECT_FALSE(page.Place(2049, 8, x, y));
    EXPECT_FALSE(page.Place(8, 0, x, y));
    ASSERT_TRUE(page.Place(2048, 1024, x, y));
    ASSERT_TRUE(page.Place(2048, 1024, x, y));
    EXPECT_EQ(y, 1024u);
    EXPECT_FALSE(page.Place(8, 8, x, y));
    page.Release();
    EXPECT_FALSE(page.Place(8, 8, x, y)) << "places are never reused while others remain";
    page.Release();
    ASSERT_TRUE(page.Place(8, 8, x, y));
    EXPECT_EQ(x, 0u);
    EXPECT_EQ(y, 0u);
}

// Raw texel images as the image manager loads them from memory: a 16-bit width and
// height, then the RGBA bytes row by row.
std::vector<uint8_t> RawImage(uint16_t width, uint16_t height, int seed)
{
    // The header is little-endian and four bytes long, which is why the checks below read the raw
    // texels from offset 4.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(width & 255), static_cast<uint8_t>(width >> 8),
                                  static_cast<uint8_t>(height & 255), static_cast<uint8_t>(height >> 8)};
    // The sequence depends on the seed alone. Tests that load a picture packed and then alone rely
    // on getting identical bytes both times.
    uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 1u;
    for (uint32_t i = 0; i < static_cast<uint32_t>(width) * height; ++i)
    {
        state = state * 1103515245u + 12345u;
        // Colours come from the upper bits because the low bits of this kind of generator repeat
        // after short periods.
        bytes.push_back(static_cast<uint8_t>(state >> 24));
        bytes.push_back(static_cast<uint8_t>(state >> 16));
        bytes.push_back(static_cast<uint8_t>(state >> 8));
        // Every texel is seen through: whole, half or not at all.
        const uint8_t alphas[3] = {255, 128, 0};
        bytes.push_back(alphas[(state >> 4) % 3]);
    }
    return bytes;
}

// The raw bytes are a local and go away on return, so the image must not depend on them
// afterwards.
ImageHandle LoadRaw(uint16_t width, uint16_t height, int seed)
{
    const std::vector<uint8_t> bytes = RawImage(width, height, seed);
    return g_ImageManager.CreateImageRGBA(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The handle is dereferenced and cast without a check, so it must hold an image.
const ImagePlatformBase& Platform(const ImageHandle& image)
{
    return static_cast<const ImagePlatformBase&>(*image);
}

// Returns tightly packed RGBA rows of the image's own size, without the padding up to its texture
// size. The read is checked with EXPECT because an ASSERT cannot be used in a function that
// returns a value.
std::vector<uint8_t> Texels(const ImageHandle& image)
{
    std::vector<uint8_t> texels(static_cast<size_t>(image->GetWidth()) * image->GetHeight() * 4);
    EXPECT_TRUE(image->GetTexelRegion(0, 0, image->GetWidth(), image->GetHeight(), texels.data()));
    return texels;
}

// Bytes the process's allocator hands out and has not had back, mapped blocks included.
long long LiveHeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    // glibc serves large requests from separate mappings and counts them in hblkhd, not in
    // uordblks. A kept copy of 256 KiB of texels could be missed without the second term.
    return static_cast<long long>(info.uordblks) + static_cast<long long>(info.hblkhd);
}

// Expects texels to be raw's RGBA premultiplied by its alpha, as loading makes them.
void ExpectPremultiplied(const std::vector<uint8_t>& texels, const std::vector<uint8_t>& raw)
{
    // The raw bytes carry the four-byte header that the texels lack. A failed ASSERT leaves this
    // helper only, and the calling test runs on.
    ASSERT_EQ(texels.size() + 4, raw.size());
    for (size_t i = 0; i < texels.size(); i += 4)
    {
        const int alpha = raw[4 + i + 3];
        ASSERT_EQ(texels[i + 3], alpha) << i;
        // Adding 127 before dividing rounds to the nearest value: 201 at alpha 128 gives 25728 +
        // 127 = 25855, and 25855 / 255 = 101.
        ASSERT_EQ(texels[i], (raw[4 + i] * alpha + 127) / 255) << i;
        ASSERT_EQ(texels[i + 2], (raw[4 + i + 2] * alpha + 127) / 255) << i;
    }
}

class GraphicsAtlasTest : public GraphicsTest::OffscreenGLTest
{
protected:
    void TearDown() override
    {
        // Tests switch the global atlas off for their unpacked copies; left off, it would stop
        // later tests from packing anything.
        g_TextureAtlas.SetEnabled(true);
        GraphicsTest::OffscreenGLTest::TearDown();
    }

    // Call after Present, because quads are only queued until then.
    std::vector<uint8_t> ReadTarget()
    {
        std::vector<uint8_t> pixels(kTargetSide * kTargetSide * 4);
        EXPECT_TRUE(m_target->GetTexelRegion(0, 0, kTargetSide, kTargetSide, pixels.data()));
        return pixels;
    }

    // The image at one, two and three times its size, apart. Samples at whole scales fall
    // inside texels, never on the edge between two, wherever the texture lies in a page.
    void DrawAtWholeScales(const ImageHandle& image)
    {
        g_GraphicsManager.BeginFrame();
        g_GraphicsManager.SetBlendMode(BlendMode::MODE_ALPHA);
        float x = 0.0f;
        // The copies start at x = 0, then one width, then three widths, so they touch without
        // overlapping.
        for (int scale = 1; scale <= 3; ++scale)
        {
            const float width = static_cast<float>(image->GetWidth() * scale);
            image->RenderDest(Quad(x, 0.0f, x + width, static_cast<float>(image->GetHeight() * scale)),
                              GraphicsTest::kWhite);
            x += width;
        }
        g_GraphicsManager.Present();
    }

    // Quads of the images in turn, overlapping, at one, two and one and a half times their
    // size, blended or opaque; returns the draw calls the present made.
    uint32_t DrawInterleaved(const std::vector<ImageHandle>& images, bool blended = true)
    {
        g_GraphicsManager.BeginFrame();
        g_GraphicsManager.SetBlendMode(blended ? BlendMode::MODE_ALPHA : BlendMode::MODE_OPAQUE);
        const float scales[3] = {1.0f, 2.0f, 1.5f};
        // The opaque run needs an alpha of 1, since a translucent tint would be queued for
        // blending even in opaque mode.
        const Color tint(1.0f, 1.0f, 1.0f, blended ? 0.75f : 1.0f);
        for (int i = 0; i < 60; ++i)
        {
            // With six images, neighbouring quads differ in image, while each image keeps one
            // scale, because 6 is a multiple of 3.
            const ImageHandle& image = images[static_cast<size_t>(i) % images.size()];
            const float scale = scales[i % 3];
            // 7 and 11 share no factor with 48, so positions repeat only after 48 quads. Quad 7,
            // for example, lies at (1, 29).
            const float x = static_cast<float>((i * 7) % 48);
            const float y = static_cast<float>((i * 11) % 48);
            image->RenderDest(Quad(x, y, x + image->GetWidth() * scale, y + image->GetHeight() * scale), tint);
        }
        g_GraphicsManager.Present();
        // The count is read after Present, which is what issues the draws.
        return g_GraphicsManager.GetDrawCallCount();
    }
};

// Sharing shows in two ways: both images report one texture id, as the page is the texture, and
// one texture key. The wide image and the procedural one are the counterexamples that must stay
// out.
TEST_F(GraphicsAtlasTest, SmallLoadedImagesShareAPageAndKeepTheirTexels)
{
    const std::vector<uint8_t> rawA = RawImage(5, 3, 1);
    const std::vector<uint8_t> rawB = RawImage(12, 9, 2);
    ImageHandle a = g_ImageManager.CreateImageRGBA(rawA.data(), static_cast<uint32_t>(rawA.size()));
    ImageHandle b = g_ImageManager.CreateImageRGBA(rawB.data(), static_cast<uint32_t>(rawB.size()));
    ImageHandle large = LoadRaw(600, 8, 3);
    ProceduralImageHandle procedural = g_ImageManager.CreateProceduralImage(8, 8, nullptr, GraphicsTest::kWhite);
    ASSERT_TRUE(a && b && large && procedural);

    EXPECT_TRUE(Platform(a).IsInAtlas());
    EXPECT_TRUE(Platform(b).IsInAtlas());
    EXPECT_EQ(Platform(a).GetTextureId(), Platform(b).GetTextureId());
    EXPECT_EQ(a->GetTextureKey(), b->GetTextureKey());
    EXPECT_FALSE(Platform(large).IsInAtlas()) << "its 1024-texel texture is too wide to share";
    EXPECT_FALSE(static_cast<const ImagePlatformBase&>(*procedural).IsInAtlas()) << "made to be drawn into";
    EXPECT_EQ(a->GetTextureWidth(), 8u) << "the texture size stays the image's own";

    // Premultiplied on load: the texels read back as loaded, half alpha halving the colour.
    const std::vector<uint8_t> texels = Texels(b);
    for (size_t i = 0; i < texels.size(); i += 4)
    {
        const int alpha = rawB[4 + i + 3];
        ASSERT_EQ(texels[i + 3], alpha) << i;
        ASSERT_EQ(texels[i], (rawB[4 + i] * alpha + 127) / 255) << i;
    }
    EXPECT_TRUE(b->SetTexel(2, 1, 1.0f, 0.5f, 0.25f, 1.0f));
    const Color written = b->GetTexel(2, 1);
    EXPECT_FLOAT_EQ(written.R, 1.0f);
    // 0.5 times 255 is 127.5, stored as 127, so the value read back is slightly below one half.
    EXPECT_FLOAT_EQ(written.G, 127 / 255.0f);
    // Writing a texel happens in place and must not move the image out of its page.
    EXPECT_TRUE(Platform(b).IsInAtlas());
}

// Reads texture coordinates straight from the returned vertices and scales them by the 1024-texel
// side of the first page, which gives positions in page texels.
TEST_F(GraphicsAtlasTest, TexCoordsPointAtTheImagesPlaceInThePage)
{
    ImageHandle a = LoadRaw(5, 3, 1);
    ImageHandle b = LoadRaw(12, 9, 2);
    ASSERT_TRUE(a && b);
    g_GraphicsManager.SetPixelSnap(false);
    const int texCoord = 7; // position 3 floats, colour 4
    const int stride = 9;
    const float* va = a->RenderDest(Quad(0.0f, 0.0f, 10.0f, 10.0f), GraphicsTest::kWhite);
    ASSERT_NE(va, nullptr);
    // The UV quad names edges, not a size: from 6 to 12 across and 3 to 9 down, ending at b's
    // bottom-right corner.
    const float* vb = b->RenderRegion(UVQuad(6.0f, 3.0f, 12.0f, 9.0f, 0), ZIRK::Math::Vector2(20.0f, 20.0f),
                                      GraphicsTest::kWhite);
    ASSERT_NE(vb, nullptr);
    // Corner 3 is the bottom right, 27 floats after the first vertex.
    const float* aBottomRight = va + 3 * stride;
    // In page texels: whole texels, the image's own size across.
    const float ax = va[texCoord] * 1024.0f;
    const float ay = va[texCoord + 1] * 1024.0f;
    // A round trip through int changes any fractional value, so equality means the place starts on
    // a whole texel.
    EXPECT_EQ(ax, static_cast<float>(static_cast<int>(ax)));
    EXPECT_EQ(ay, static_cast<float>(static_cast<int>(ay)));
    // The quad is 10 units wide on screen, but the texture span must remain the image's 5 texels.
    EXPECT_FLOAT_EQ(aBottomRight[texCoord] * 1024.0f - ax, 5.0f);
    EXPECT_FLOAT_EQ(aBottomRight[texCoord + 1] * 1024.0f - ay, 3.0f);
    // The region starts 6, 3 texels into b, and b lies apart from a.
    const float bx = vb[texCoord] * 1024.0f - 6.0f;
    const float by = vb[texCoord + 1] * 1024.0f - 3.0f;
    // bx is b's left edge, so the region's right edge at texel 12 lies 12 beyond it.
    EXPECT_FLOAT_EQ(vb[3 * stride + texCoord] * 1024.0f - bx, 12.0f);
    EXPECT_FLOAT_EQ(vb[3 * stride + texCoord + 1] * 1024.0f - by, 9.0f);
    // Boxes are apart when one begins at or past the end of the other on either axis. The boxes
    // are taken as 8 x 8 and 16 x 16, larger than the images' own 5 x 3 and 12 x 9.
    const bool apart = bx >= ax + 8.0f || ax >= bx + 16.0f || by >= ay + 8.0f || ay >= by + 16.0f;
    EXPECT_TRUE(apart) << "a at " << ax << "," << ay << ", b at " << bx << "," << by;
}

// Blended quads must be drawn in submission order, so a change of texture forces a new draw.
// Images on one page share a texture, which lets 60 alternating quads become one call without
// changing a pixel.
TEST_F(GraphicsAtlasTest, InterleavedBlendedImagesDrawInOneCallWithTheSamePixels)
{
    std::vector<ImageHandle> packed;
    for (int i = 0; i < 6; ++i)
        packed.push_back(LoadRaw(static_cast<uint16_t>(6 + i * 3), static_cast<uint16_t>(14 - i), i));
    for (const ImageHandle& image : packed)
        ASSERT_TRUE(Platform(image).IsInAtlas());
    const uint32_t packedCalls = DrawInterleaved(packed);
    const std::vector<uint8_t> packedPixels = ReadTarget();

    // Affects images loaded from here on; those already packed stay in their page.
    g_TextureAtlas.SetEnabled(false);
    std::vector<ImageHandle> alone;
    for (int i = 0; i < 6; ++i)
        alone.push_back(LoadRaw(static_cast<uint16_t>(6 + i * 3), static_cast<uint16_t>(14 - i), i));
    for (const ImageHandle& image : alone)
        ASSERT_FALSE(Platform(image).IsInAtlas());
    const uint32_t aloneCalls = DrawInterleaved(alone);
    const std::vector<uint8_t> alonePixels = ReadTarget();

    EXPECT_EQ(aloneCalls, 60u) << "every change of image starts a draw";
    EXPECT_EQ(packedCalls, 1u);
    size_t covered = 0;
    for (size_t i = 0; i < packedPixels.size(); ++i)
    {
        ASSERT_EQ(packedPixels[i], alonePixels[i]) << "byte " << i % 4 << " of pixel " << i / 4;
        // Counts non-zero bytes, so that two blank targets cannot pass as equal.
        covered += packedPixels[i] != 0 ? 1 : 0;
    }
    EXPECT_GT(covered, packedPixels.size() / 2) << "the scene covers the target";
}

// Opaque quads may be regrouped by image, as depth keeps the later quad in front. Sixty quads
// therefore take six calls from separate textures, ten quads each, and one call from a shared
// page.
TEST_F(GraphicsAtlasTest, OpaqueImagesOfOnePageDrawInOneCallWithTheSamePixels)
{
    std::vector<ImageHandle> packed;
    for (int i = 0; i < 6; ++i)
        packed.push_back(LoadRaw(static_cast<uint16_t>(6 + i * 3), static_cast<uint16_t>(14 - i), i));
    const uint32_t packedCalls = DrawInterleaved(packed, false);
    const std::vector<uint8_t> packedPixels = ReadTarget();

    g_TextureAtlas.SetEnabled(false);
    std::vector<ImageHandle> alone;
    for (int i = 0; i < 6; ++i)
        alone.push_back(LoadRaw(static_cast<uint16_t>(6 + i * 3), static_cast<uint16_t>(14 - i), i));
    const uint32_t aloneCalls = DrawInterleaved(alone, false);
    const std::vector<uint8_t> alonePixels = ReadTarget();

    EXPECT_EQ(aloneCalls, 6u) << "one draw per image";
    EXPECT_EQ(packedCalls, 1u);
    size_t covered = 0;
    for (size_t i = 0; i < packedPixels.size(); ++i)
    {
        ASSERT_EQ(packedPixels[i], alonePixels[i]) << "byte " << i % 4 << " of pixel " << i / 4;
        covered += packedPixels[i] != 0 ? 1 : 0;
    }
    EXPECT_GT(covered, packedPixels.size() / 2) << "the scene covers the target";
}

// Some uses need a texture of the image's own: a wrap mode, a filter other than the page's, or
// being drawn into. The image then moves out of the page, and its texels must survive the move
// unchanged.
TEST_F(GraphicsAtlasTest, ImagesLeaveThePageForWrapsAndTargetsWithTheirTexels)
{
    ImageHandle wrapped = LoadRaw(8, 8, 4);
    ImageHandle target = LoadRaw(16, 16, 5);
    ImageHandle filtered = LoadRaw(8, 4, 6);
    ASSERT_TRUE(wrapped && target && filtered);
    const std::vector<uint8_t> before = Texels(wrapped);
    wrapped->SetWrap(0, 0);
    EXPECT_FALSE(Platform(wrapped).IsInAtlas());
    EXPECT_EQ(Texels(wrapped), before);
    // In its own 8-texel texture the image spans the full width, where in a 1024-texel page it
    // spanned only 8 / 1024.
    EXPECT_EQ(wrapped->GetTexCoordScaleU(), 1.0f);

    filtered->SetFilter(0, 0);
    EXPECT_TRUE(Platform(filtered).IsInAtlas()) << "nearest filtering is what the page gives";
    filtered->SetFilter(1, 1);
    // Linear filtering blends neighbouring texels, which in a page could belong to another image.
    EXPECT_FALSE(Platform(filtered).IsInAtlas());

    const std::vector<uint8_t> targetTexels = Texels(target);
    // Push and pop bracket the change so that the fixture's own target is current again
    // afterwards.
    PushRenderTarget();
    g_GraphicsManager.SetRenderTarget(target.Get(), false);
    EXPECT_FALSE(Platform(target).IsInAtlas());
    PopRenderTarget();
    EXPECT_EQ(Texels(target), targetTexels);
}

TEST_F(GraphicsAtlasTest, PackedImagesKeepTheirTexelsOnlyInThePage)
{
    // Creating the page allocates memory too, so it is made before the baseline is taken.
    ImageHandle first = LoadRaw(8, 8, 7);
    ASSERT_TRUE(first && Platform(first).IsInAtlas()) << "the page exists before the measured load";
    // Built before the baseline, so these 256 KiB do not count as held by the image.
    const std::vector<uint8_t> raw = RawImage(256, 256, 8);
    const long long before = LiveHeapBytes();
    ImageHandle packed = g_ImageManager.CreateImageRGBA(raw.data(), static_cast<uint32_t>(raw.size()));
    // The limit of 64 KiB leaves room for the image object and bookkeeping but not for a copy of
    // the texels.
    const long long held = LiveHeapBytes() - before;
    ASSERT_TRUE(packed && Platform(packed).IsInAtlas());
    EXPECT_LT(held, 64 * 1024) << "its 256 KiB of texels are not kept in memory beside the page";

    // Read back from its place in the page, then into a texture of its own.
    const std::vector<uint8_t> texels = Texels(packed);
    ExpectPremultiplied(texels, raw);
    packed->SetWrap(0, 0);
    ASSERT_FALSE(Platform(packed).IsInAtlas());
    EXPECT_EQ(Texels(packed), texels);
    // The last texel of the last row shows that the whole area was moved and can still be written.
    EXPECT_TRUE(packed->SetTexel(255, 255, 0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(packed->GetTexel(255, 255).G, 1.0f);
}

TEST_F(GraphicsAtlasTest, PagesAreMadeOneAtATimeAsImagesFillThem)
{
    // A separate atlas starts with no pages, so the counts do not depend on what other tests
    // placed in the global one.
    TextureAtlas atlas;
    uint32_t x = 0;
    uint32_t y = 0;
    AtlasPage* first = atlas.Place(512, 512, x, y);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSide(), 1024u);
    for (int i = 1; i < 4; ++i)
        ASSERT_EQ(atlas.Place(512, 512, x, y), first) << "four of 512 fill the first page";
    // Each later page of 512 holds one; in all the room of sixteen first pages.
    std::vector<AtlasPage*> pages = {first};
    // Images 4 to 63 need a page each, giving 60 later pages plus the first, or 61 in all.
    for (int i = 4; i < 64; ++i)
    {
        AtlasPage* page = atlas.Place(512, 512, x, y);
        ASSERT_NE(page, nullptr) << "image " << i;
        ASSERT_NE(page, pages.back()) << "a later page is full with one of 512";
        EXPECT_EQ(page->GetSide(), 512u);
        pages.push_back(page);
    }
    EXPECT_EQ(pages.size(), static_cast<size_t>(TextureAtlas::kMaxPages));
    EXPECT_EQ(atlas.Place(8, 8, x, y), nullptr) << "every page full";
    EXPECT_EQ(atlas.Place(513, 8, x, y), nullptr) << "larger than 512 keeps a texture of its own";
}

// Later pages are 512 texels wide and are shared as well: a quarter-size image after the first
// page has filled opens one, three more join it, and the fifth needs another page.
TEST_F(GraphicsAtlasTest, SmallImagesSpillingFromTheFirstPageShareOneSmallerPage)
{
    TextureAtlas atlas;
    uint32_t x = 0;
    uint32_t y = 0;
    AtlasPage* first = atlas.Place(1024, 1024, x, y);
    EXPECT_EQ(first, nullptr) << "wider than 512 is never packed";
    first = atlas.Place(512, 512, x, y);
    for (int i = 1; i < 4; ++i)
        ASSERT_EQ(atlas.Place(512, 512, x, y), first);
    AtlasPage* second = atlas.Place(256, 256, x, y);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->GetSide(), 512u);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(atlas.Place(256, 256, x, y), second) << "four of 256 share the second page";
    AtlasPage* third = atlas.Place(256, 256, x, y);
    EXPECT_NE(third, second);
    EXPECT_NE(third, nullptr);
}

TEST_F(GraphicsAtlasTest, ImagesInALaterPageDrawTheSamePixels)
{
    // Fill the first page so that the next image goes to a later one.
    std::vector<AtlasPage*> places;
    uint32_t x = 0;
    uint32_t y = 0;
    // Four places fill the first page. The fifth comes from another page and breaks out before it
    // is recorded, so the list names the first page four times. The bound of 32 ends the loop if
    // the page never changes.
    while (places.size() < 32)
    {
        AtlasPage* page = g_TextureAtlas.Place(512, 512, x, y);
        ASSERT_NE(page, nullptr);
        if (!places.empty() && page != places.front())
            break;
        places.push_back(page);
    }
    ASSERT_EQ(places.size(), 4u);
    const std::vector<uint8_t> raw = RawImage(12, 9, 9);
    ImageHandle packed = g_ImageManager.CreateImageRGBA(raw.data(), static_cast<uint32_t>(raw.size()));
    ASSERT_TRUE(packed && Platform(packed).IsInAtlas());
    // Being in the atlas under a different texture id proves that the image went to a later page.
    EXPECT_NE(Platform(packed).GetTextureId(), static_cast<int>(places.front()->GetTextureId()));
    EXPECT_FLOAT_EQ(packed->GetTexCoordScaleU(), 12.0f / 512.0f) << "a later page is 512 wide";
    ExpectPremultiplied(Texels(packed), raw);
    DrawAtWholeScales(packed);
    const std::vector<uint8_t> packedPixels = ReadTarget();
    size_t covered = 0;
    for (size_t i = 3; i < packedPixels.size(); i += 4)
        covered += packedPixels[i] != 0 ? 1 : 0;
    // The three copies take 1 + 4 + 9 = 14 times the image's 108 pixels before clipping, and about
    // a third of the texels are clear, so 540 is well below what should appear.
    EXPECT_GT(covered, 12u * 9u * 5u) << "the image is drawn";

    g_TextureAtlas.SetEnabled(false);
    ImageHandle alone = g_ImageManager.CreateImageRGBA(raw.data(), static_cast<uint32_t>(raw.size()));
    ASSERT_TRUE(alone && !Platform(alone).IsInAtlas());
    DrawAtWholeScales(alone);
    EXPECT_EQ(ReadTarget(), packedPixels);
    // These places were taken directly, with no image to give them back, so each recorded one
    // needs its own Release before the first page can be reused.
    for (AtlasPage* page : places)
        page->Release();
}

} // namespace
