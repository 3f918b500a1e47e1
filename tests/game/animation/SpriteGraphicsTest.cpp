/*
 * Checks how sprites load their sheets, share them through g_AnmCache, queue them for drawing and
 * answer texel queries. The tests write sheets and a sprite file, load an ANM2, play an animation,
 * and then read the image cache, the image manager's queue or the colour found at a point. Queue
 * and cache are shared state: queued quads pile up until Present, and a sheet nobody holds stays
 * cached until it is purged. An animation has to be playing before Render or GetTexel finds
 * anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/Batch.h"
#include "SpriteTestSupport.h"
#include "animation/SpritesheetTexels.h"
#include "app/Game.h"

namespace {

using namespace spritetest;
using ZIRK::Graphics::BlendMode;
using ZIRK::Graphics::g_GraphicsManager;
using ZIRK::Graphics::g_ImageManager;
using ZIRK::Graphics::ImageBase;

const char* const kSprite = "gfx/s.anm2";
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};
const Rgba kClear = {0, 0, 0, 0};

// Sheets, layers and animations written into the test's resource folder; each layer draws a
// 2 x 2 crop with its pivot at the crop's top-left corner unless told otherwise.
class SpriteGraphicsTest : public HeadlessSpriteTest
{
protected:
    // The sheet goes into the folder of kSprite, so a sprite file names it a.pcx while the cache
    // knows it as gfx/a.pcx.
    void WriteSolidSheet(const std::string& name, const Rgba& colour)
    {
        m_resources.WriteFile("gfx/" + name, SheetFile(2, 2, {colour, colour, colour, colour}));
    }

    // The path is fixed, so a second call overwrites the first file. A sprite entry already cached
    // under that path has to be dropped before the new text counts.
    void WriteSprite(const std::vector<std::string>& sheets, const std::vector<LayerSpec>& layers,
                     const std::string& animations)
    {
        m_resources.WriteFile(kSprite, SpriteFile(sheets, layers, animations));
    }

    // One layer per sheet (layer i draws sheet i), all in "Idle".
    void WriteLayers(const std::vector<std::string>& sheets, const std::string& frame = "Width=\"2\" Height=\"2\"")
    {
        std::vector<LayerSpec> layers;
        std::vector<std::pair<int, std::string>> frames;
        for (size_t i = 0; i < sheets.size(); ++i)
        {
            layers.push_back({"layer" + std::to_string(i), static_cast<int>(i)});
            frames.emplace_back(static_cast<int>(i), frame);
        }
        WriteSprite(sheets, layers, IdleWithFrames(frames));
    }

    // Takes the full path with its folder, not the short name written in the sprite file.
    static bool Cached(const std::string& path) { return g_AnmCache.HasImage(path); }

    // The texel copy of a layer's sheet, made by this first query when none exists yet.
    static std::shared_ptr<const SpritesheetTexels> TexelsOf(const AnmLayerState& layer)
    {
        return g_AnmCache.GetImageTexels(layer.Image);
    }

    // The images of the quads queued since the last frame, in drawing order.
    static std::vector<ImageBase*> QueuedImages()
    {
        std::vector<ImageBase*> images;
        for (size_t i = 0; i < g_ImageManager.GetOrderedCount(); ++i)
            images.push_back(g_ImageManager.GetOrderedImage(i));
        return images;
    }

    // At least one quad must be queued. The vertex is read as bare floats: position in 0 to 2,
    // tint in 3 to 6, sheet coordinates in 7 and 8, colorize in 9 to 12 and colour offset in 13 to
    // 15.
    static const float* FirstQueuedVertex()
    {
        const ZIRK::Graphics::Batch* batch = g_ImageManager.GetOrderedBatch(0);
        return reinterpret_cast<const float*>(batch->Vertices.At(0));
    }
};

TEST_F(SpriteGraphicsTest, LoadGraphicsFillsEveryLayerAndTheImageCache)
{
    WriteSolidSheet("a.pcx", kRed);
    WriteSolidSheet("b.pcx", kGreen);
    // Body and shadow share sheet 0, and only body has a track. Loading has to go by the layers,
    // not by what the animation shows.
    WriteSprite({"a.pcx", "b.pcx"}, {{"body", 0}, {"head", 1}, {"shadow", 0}}, IdleWithFrames({{0, ""}}));

    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kSprite, false));
    EXPECT_FALSE(sprite.LayerStates[0].Image) << "without the flag no sheet is loaded";
    EXPECT_FALSE(Cached("gfx/a.pcx"));

    sprite.LoadGraphics();
    for (const AnmLayerState& layer : sprite.LayerStates)
    {
        EXPECT_TRUE(layer.GraphicsLoaded);
        ASSERT_TRUE(layer.Image);
        // Sixteen floats match the fields 0 to 15 that the render test reads from a queued vertex.
        EXPECT_EQ(layer.Image->GetVertexSize(), 16 * sizeof(float))
            << "sheets take the colour-offset vertex layout";
        EXPECT_EQ(layer.Texels, nullptr) << "no texel copy is held before a texel query";
    }
    EXPECT_EQ(sprite.LayerStates[0].Image.Get(), sprite.LayerStates[2].Image.Get()) << "one image per path";
    // This query makes the copy, which is why the sprite loaded further down already holds one in
    // Texels.
    ASSERT_NE(TexelsOf(sprite.LayerStates[0]), nullptr);
    EXPECT_EQ(TexelsOf(sprite.LayerStates[0]), TexelsOf(sprite.LayerStates[2])) << "one texel copy per image";
    EXPECT_EQ(TexelsOf(sprite.LayerStates[1])->GetTexel(0, 0), ToColor(kGreen));
    EXPECT_TRUE(Cached("gfx/a.pcx"));
    EXPECT_TRUE(Cached("gfx/b.pcx"));
    // Three layers name two sheets, so two images are cached.
    EXPECT_EQ(g_AnmCache.GetImageCount(), 2u);

    const ImageBase* before = sprite.LayerStates[1].Image.Get();
    sprite.LoadGraphics();
    EXPECT_EQ(sprite.LayerStates[1].Image.Get(), before) << "loaded layers are left alone";

    ANM2 other;
    ASSERT_TRUE(other.Load(kSprite));
    EXPECT_EQ(other.LayerStates[1].Image.Get(), before) << "the flag loads right away";
    EXPECT_EQ(other.LayerStates[1].Texels, TexelsOf(sprite.LayerStates[1])) << "a later load takes the copy made";
}

// A sheet loaded once is handed out again by the path it was asked for, and only by that path.
TEST_F(SpriteGraphicsTest, ALoadedSheetIsFoundAgainByTheSamePathOnly)
{
    WriteSolidSheet("a.pcx", kRed);
    WriteSolidSheet("b.pcx", kGreen);
    WriteLayers({"a.pcx"});
    EXPECT_FALSE(g_AnmCache.FindRequestedImage("gfx/a.pcx")) << "nothing asked for yet";
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kSprite));
    ASSERT_TRUE(sprite.LayerStates[0].Image);
    EXPECT_EQ(g_AnmCache.FindRequestedImage(sprite.LayerStates[0].SpritesheetPath).Get(),
              sprite.LayerStates[0].Image.Get());
    // The file exists on disk, so an empty answer shows that the lookup does not load anything by
    // itself.
    EXPECT_FALSE(g_AnmCache.FindRequestedImage("gfx/b.pcx")) << "a sheet never asked for";
}

TEST_F(SpriteGraphicsTest, ReplacedSpritesheetChangesOnlyItsLayerAndDropsTheOldSheet)
{
    WriteSolidSheet("a.pcx", kRed);
    WriteSolidSheet("b.pcx", kGreen);
    WriteSolidSheet("c.pcx", kBlue);
    WriteLayers({"a.pcx", "b.pcx"});

    ANM2 sprite;
    // The second sprite holds both original sheets, so replacing one in the first sprite must not
    // drop it from the cache.
    ANM2 keeper;
    ASSERT_TRUE(sprite.Load(kSprite));
    ASSERT_TRUE(keeper.Load(kSprite));
    const ImageBase* body = sprite.LayerStates[0].Image.Get();
    sprite.ReplaceSpritesheet(1, "gfx/c.pcx");
    // Replacing changes the path and clears the flag; the new sheet arrives with the next
    // LoadGraphics.
    EXPECT_FALSE(sprite.LayerStates[1].GraphicsLoaded);
    sprite.LoadGraphics();
    EXPECT_EQ(sprite.LayerStates[0].Image.Get(), body);
    ASSERT_TRUE(sprite.LayerStates[1].Image);
    EXPECT_EQ(TexelsOf(sprite.LayerStates[1])->GetTexel(0, 0), ToColor(kBlue));
    EXPECT_TRUE(Cached("gfx/b.pcx")) << "another sprite still draws the old sheet";

    // With keeper gone, the first sprite's layer 0 is the last holder of gfx/a.pcx, so replacing
    // that sheet can drop it.
    keeper.Reset();
    sprite.ReplaceSpritesheet(0, "gfx/c.pcx");
    sprite.LoadGraphics();
    EXPECT_FALSE(Cached("gfx/a.pcx")) << "nobody else held the old sheet";
    EXPECT_EQ(sprite.LayerStates[0].Image.Get(), sprite.LayerStates[1].Image.Get());
    // Three sheets were loaded and a.pcx is gone. The two left are c.pcx, now used by both layers,
    // and b.pcx, which no layer holds but no full purge has removed.
    EXPECT_EQ(RegisteredImages(), 2u);

    // Reload takes the file's layers again.
    sprite.Reload();
    EXPECT_EQ(sprite.LayerStates[1].SpritesheetPath, "gfx/b.pcx");
    EXPECT_EQ(TexelsOf(sprite.LayerStates[1])->GetTexel(0, 0), ToColor(kGreen));
    // Reload must not count the same sprite twice, and keeper gave its reference back with Reset.
    EXPECT_EQ(g_AnmCache.FindEntry(kSprite)->RefCount, 1u);
}

TEST_F(SpriteGraphicsTest, MissingSheetLeavesItsLayerUndrawnUntilLoadedAgain)
{
    WriteSolidSheet("a.pcx", kRed);
    // The file b.pcx does not exist yet, so layer 1 has a path but nothing to load.
    WriteLayers({"a.pcx", "b.pcx"});

    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kSprite));
    EXPECT_TRUE(sprite.LayerStates[0].GraphicsLoaded);
    EXPECT_FALSE(sprite.LayerStates[1].GraphicsLoaded);
    EXPECT_FALSE(sprite.LayerStates[1].Image);
    EXPECT_EQ(g_AnmCache.GetImageCount(), 1u) << "a failed load adds nothing to the image cache";

    sprite.Play("Idle", false);
    sprite.Render(Vector2(50, 50));
    // Layer 1 has a frame in the animation as well, and is left out for lack of an image.
    EXPECT_EQ(QueuedImages(), std::vector<ImageBase*>{sprite.LayerStates[0].Image.Get()});

    WriteSolidSheet("b.pcx", kGreen);
    // GraphicsLoaded stayed false after the failure, so this call tries layer 1 again.
    sprite.LoadGraphics();
    EXPECT_TRUE(sprite.LayerStates[1].GraphicsLoaded);
}

TEST_F(SpriteGraphicsTest, PurgeKeepsSheetsInUseAndDropsTheRest)
{
    WriteSolidSheet("a.pcx", kRed);
    WriteSolidSheet("b.pcx", kGreen);
    WriteLayers({"a.pcx"});
    m_resources.WriteFile("gfx/t.anm2", SpriteFile({"b.pcx"}, {{"body", 0}}, IdleWithFrames({{0, ""}})));

    ANM2 live;
    ANM2 gone;
    ASSERT_TRUE(live.Load(kSprite));
    ASSERT_TRUE(gone.Load("gfx/t.anm2"));
    // Drops the last handle on b.pcx, while live still holds a.pcx through the purge.
    gone.Reset();
    EXPECT_TRUE(Cached("gfx/b.pcx")) << "images outlive their sprites until a purge";
    g_AnmCache.PurgeUnusedImages();
    EXPECT_TRUE(Cached("gfx/a.pcx"));
    EXPECT_FALSE(Cached("gfx/b.pcx"));
    EXPECT_EQ(RegisteredImages(), 1u) << "the image manager let go of the purged sheet too";
}

TEST_F(SpriteGraphicsTest, FailedLoadLeavesNothingDangling)
{
    WriteSolidSheet("a.pcx", kRed);
    WriteLayers({"a.pcx"}, "Width=\"2\" Height=\"2\"");

    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kSprite));
    sprite.Play("Idle", false);
    EXPECT_FALSE(sprite.Load("gfx/missing.anm2"));
    EXPECT_TRUE(sprite.LayerStates.empty());
    // The failed load gave the old entry back, but an entry with no users is still found until
    // Clear removes it.
    EXPECT_EQ(g_AnmCache.FindEntry(kSprite)->RefCount, 0u);

    // The old entry and sheet may go now; nothing of them is reached afterwards.
    g_AnmCache.Clear();
    g_AnmCache.PurgeUnusedImages();
    EXPECT_EQ(g_AnmCache.FindEntry(kSprite), nullptr);
    EXPECT_EQ(RegisteredImages(), 0u);
    sprite.Update();
    sprite.Render(Vector2(1, 1));
    sprite.LoadGraphics();
    // With no layers left there is nothing to hit, and the answer is clear black even at threshold
    // 0.
    EXPECT_EQ(sprite.GetTexel(Vector2(1, 1), Vector2(1, 1), 0.0f), Color(0, 0, 0, 0));
    // Copying and reloading a sprite without data has to work too, and must queue nothing.
    ANM2 copy(sprite);
    copy.Reload();
    EXPECT_EQ(QueuedImages().size(), 0u);
}

TEST_F(SpriteGraphicsTest, RenderQueuesTheColourChainWithTheLayersBlendAndTheColourOffsetProgram)
{
    WriteSolidSheet("a.pcx", kRed);
    // A file tint of 127.5 out of 255 is the 0.5 expected in the green field of the vertex.
    WriteLayers({"a.pcx"}, "Width=\"2\" Height=\"2\" GreenTint=\"127.5\"");
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kSprite));
    sprite.Play("Idle", false);
    // The first four numbers are the tint and the last three the offset. The sprite's red offset
    // of 0.1 and the layer's green offset of 0.2 add up to (0.1, 0.2, 0) in the vertex.
    sprite.Color = ColorMod(0.5f, 1, 1, 1, 0.1f, 0, 0);
    sprite.Color.SetColorize(0, 1, 0, 0.5f);
    sprite.GetLayer(0)->Color.SetOffset(0, 0.2f, 0);
    sprite.GetLayer(0)->BlendMode = BlendMode(BlendMode::MODE_ADDITIVE, false);

    // Opaque differs from the layer's additive mode, so a blend mode left behind by Render would
    // show in the comparison below.
    g_GraphicsManager.SetBlendMode(BlendMode::MODE_OPAQUE);
    const BlendMode before = g_GraphicsManager.GetBlendMode();
    sprite.Render(Vector2(50, 50));

    ASSERT_EQ(g_ImageManager.GetOrderedCount(), 1u);
    const ZIRK::Graphics::Batch* batch = g_ImageManager.GetOrderedBatch(0);
    EXPECT_EQ(batch->Program, &ZIRK::Graphics::g_ColorOffsetShader);
    EXPECT_TRUE(batch->Blend == BlendMode(BlendMode::MODE_ADDITIVE, false));
    const float* vertex = FirstQueuedVertex();
    // The pivot is at the crop's top-left corner, so the first vertex lies exactly on the position
    // (50, 50).
    const float expected[] = {50, 50, 0.5f, 0.5f, 1, 1, 0, 0, 0, 1, 0, 0.5f, 0.1f, 0.2f, 0};
    for (int i = 0; i < 15; ++i)
    {
        // Field 2 is the depth, so i = 1 reads field 1 and i = 2 reads field 3.
        const int field = i < 2 ? i : i + 1; // skip the depth
        EXPECT_FLOAT_EQ(vertex[field], expected[i]) << "field " << field;
    }
    EXPECT_TRUE(g_GraphicsManager.GetBlendMode() == before) << "the blend mode is given back";
    EXPECT_EQ(g_GraphicsManager.GetShader(), &ZIRK::Graphics::g_ColorOffsetShader) << "the program stays";
}

TEST_F(SpriteGraphicsTest, HiddenLayersAreSkippedWithoutTouchingTheOthers)
{
    for (const char* name : {"a.pcx", "b.pcx", "c.pcx", "d.pcx"})
        WriteSolidSheet(name, kRed);
    const std::string frame = "Width=\"2\" Height=\"2\"";
    // Layer 0 is the one to be drawn. Layer 2 is hidden by its frame, layer 3 by its track, and
    // layer 1 by its layer state further down, so each place that can hide a layer is used once.
    WriteSprite({"a.pcx", "b.pcx", "c.pcx", "d.pcx"}, {{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}},
                anm2::AnimationXml("Idle", 1, true, anm2::Frame(),
                                   anm2::LayerTrack(0, anm2::LayerFrame(frame)) +
                                       anm2::LayerTrack(1, anm2::LayerFrame(frame)) +
                                       anm2::LayerTrack(2, anm2::LayerFrame("Visible=\"false\" " + frame)) +
                                       anm2::LayerTrack(3, anm2::LayerFrame(frame), "Visible=\"false\"")));
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kSprite));
    sprite.Play("Idle", false);
    sprite.GetLayer(1)->Visible = false;
    sprite.Render(Vector2(50, 50));
    EXPECT_EQ(QueuedImages(), std::vector<ImageBase*>{sprite.LayerStates[0].Image.Get()});

    ANM2 unloaded;
    unloaded.Render(Vector2(50, 50));
    // The count is still 1 from the first sprite, so the unloaded one added nothing.
    EXPECT_EQ(g_ImageManager.GetOrderedCount(), 1u);
}

TEST_F(SpriteGraphicsTest, OverlayDrawsOverTheMainTrackUnlessItHasPriority)
{
    WriteSolidSheet("a.pcx", kRed);
    WriteSolidSheet("b.pcx", kGreen);
    // Each animation moves a different layer, so the order of the queued images tells which track
    // was drawn first.
    WriteSprite({"a.pcx", "b.pcx"}, {{"main", 0}, {"over", 1}},
                IdleWithFrames({{0, "Width=\"2\" Height=\"2\""}}) +
                    IdleWithFrames({{1, "Width=\"2\" Height=\"2\""}}, "Over"));
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kSprite));
    sprite.Play("Idle", false);
    sprite.PlayOverlay("Over", false);
    ImageBase* main = sprite.LayerStates[0].Image.Get();
    ImageBase* over = sprite.LayerStates[1].Image.Get();

    sprite.Render(Vector2(50, 50));
    EXPECT_EQ(QueuedImages(), (std::vector<ImageBase*>{main, over}));
    // Present ends the frame and empties the queue; without it the next check would see the
    // earlier quads as well.
    g_GraphicsManager.Present();
    sprite.SetOverlayRenderPriority(true);
    sprite.Render(Vector2(50, 50));
    EXPECT_EQ(QueuedImages(), (std::vector<ImageBase*>{over, main}));
    g_GraphicsManager.Present();

    sprite.RenderLayer(1, Vector2(50, 50));
    // There is no layer 7, so the call must pass without queuing anything.
    sprite.RenderLayer(7, Vector2(50, 50));
    EXPECT_EQ(QueuedImages(), (std::vector<ImageBase*>{over}));
}

TEST_F(SpriteGraphicsTest, ShadowLayerDrawsInItsOwnColoursAndThenHides)
{
    WriteSolidSheet("a.pcx", kRed);
    WriteSolidSheet("b.pcx", kGreen);
    // RenderShadowLayer takes no index, and the plain sprite below, whose one layer is called
    // body, shows that it returns false when no shadow layer exists.
    WriteSprite({"a.pcx", "b.pcx"}, {{"body", 0}, {"shadow", 1}},
                IdleWithFrames({{0, "Width=\"2\" Height=\"2\""}, {1, "Width=\"2\" Height=\"2\""}}));
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kSprite));
    sprite.Play("Idle", false);
    sprite.Color.SetTint(0.5f, 0.5f, 0.5f, 1);
    const ColorMod spriteColor = sprite.Color;

    EXPECT_TRUE(sprite.RenderShadowLayer(Vector2(50, 50)));
    ASSERT_EQ(QueuedImages(), std::vector<ImageBase*>{sprite.LayerStates[1].Image.Get()});
    // The sprite's red tint of 0.5 would show in field 3 if it were still applied.
    EXPECT_FLOAT_EQ(FirstQueuedVertex()[3], 1.0f) << "drawn without the sprite's colour";
    EXPECT_EQ(sprite.Color, spriteColor);
    EXPECT_FALSE(sprite.LayerStates[1].Visible);

    sprite.Render(Vector2(50, 50));
    // No Present came in between, so the shadow's quad is still first in the queue. Render adds
    // the body alone, since the shadow layer is hidden by now.
    EXPECT_EQ(QueuedImages(), (std::vector<ImageBase*>{sprite.LayerStates[1].Image.Get(),
                                                       sprite.LayerStates[0].Image.Get()}));

    m_resources.WriteFile("gfx/plain.anm2", SpriteFile({"a.pcx"}, {{"body", 0}}, IdleWithFrames({{0, ""}})));
    ANM2 plain;
    ASSERT_TRUE(plain.Load("gfx/plain.anm2"));
    EXPECT_FALSE(plain.RenderShadowLayer(Vector2(50, 50)));
}

TEST_F(SpriteGraphicsTest, ImageBatchesStayOpenBetweenBeginAndEnd)
{
    WriteSolidSheet("a.pcx", kRed);
    WriteSolidSheet("b.pcx", kGreen);
    // The layers one and two share a sheet, and two has no track, so batches are opened per image
    // and also for layers that draw nothing.
    WriteSprite({"a.pcx", "b.pcx"}, {{"one", 0}, {"two", 0}, {"three", 1}},
                IdleWithFrames({{0, "Width=\"2\" Height=\"2\""}, {2, "Width=\"2\" Height=\"2\""}}));
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kSprite));
    sprite.Play("Idle", false);
    const BlendMode before = g_GraphicsManager.GetBlendMode();

    sprite.BeginImageBatch();
    // The flag sits on the image, not on the layer, so the two layers with one sheet read the same
    // flag.
    for (const AnmLayerState& layer : sprite.LayerStates)
        EXPECT_TRUE(layer.Image->GetFlags() & ImageBase::FLAG_EXPLICIT_BATCH);
    EXPECT_TRUE(g_GraphicsManager.GetBlendMode() == before);
    sprite.Render(Vector2(50, 50));
    sprite.Render(Vector2(60, 50));
    sprite.EndImageBatch();
    for (const AnmLayerState& layer : sprite.LayerStates)
        EXPECT_FALSE(layer.Image->GetFlags() & ImageBase::FLAG_EXPLICIT_BATCH);
    // Starting the shared image a second time would leave this message in the log.
    EXPECT_FALSE(LogHas("Trying to start an image batch")) << "a sheet shared by two layers starts once";
}

// Texel queries read the copy of the sheet taken at load, so they run without a GPU.
struct TexelCase
{
    const char* name;
    bool spriteFlipX;
    bool layerFlipX;
    // The frame's rotation is written into the sprite file, while the sprite's is set on the
    // object after loading.
    float frameRotation;
    float spriteRotation;
};

class TexelQueryTest : public SpriteGraphicsTest
{
protected:
    // A 4 x 2 sheet of eight colours.
    static std::vector<Rgba> Texels()
    {
        // Row by row, with each colour different so that a wrong texel cannot pass for the right
        // one. Texel (0, 0) is (30, 50, 200) and texel (3, 1) is (150, 150, 80).
        std::vector<Rgba> texels;
        for (int j = 0; j < 2; ++j)
        {
            for (int i = 0; i < 4; ++i)
                texels.push_back({static_cast<uint8_t>(40 * i + 30), static_cast<uint8_t>(100 * j + 50),
                                  static_cast<uint8_t>(200 - 40 * i), 255});
        }
        return texels;
    }
};

TEST_F(TexelQueryTest, EachTexelIsFoundWhereItIsDrawn)
{
    const std::vector<Rgba> texels = Texels();
    m_resources.WriteFile("gfx/a.pcx", SheetFile(4, 2, texels));
    const TexelCase cases[] = {
        {"plain", false, false, 0, 0},
        {"sprite flipped and turned", true, false, 90, 0},
        {"layer flipped and turned", false, true, 90, 0},
        {"both flipped, turned twice", true, true, 90, 90},
        {"layer flipped, sprite turned", false, true, 0, 90},
    };
    for (const TexelCase& c : cases)
    {
        WriteLayers({"a.pcx"}, "XPosition=\"3\" YPosition=\"-2\" XPivot=\"1\" YPivot=\"1\" Width=\"4\" Height=\"2\" "
                               "XScale=\"200\" YScale=\"200\" Rotation=\"" + std::to_string(c.frameRotation) + "\"");
        // All cases use the same sprite path, so without this the entry cached for the previous
        // case would hide the text just written.
        g_AnmCache.Shutdown();
        ANM2 sprite;
        ASSERT_TRUE(sprite.Load(kSprite));
        sprite.Play("Idle", false);
        sprite.FlipX = c.spriteFlipX;
        sprite.Rotation = c.spriteRotation;
        sprite.GetLayer(0)->FlipX = c.layerFlipX;
        sprite.Color = ColorMod(0.5f, 1, 1, 0.5f, 0.1f, 0, 0);
        // Repeats the values of the file and the sprite for the helper that works out where a
        // texel lands. The file's 200 percent becomes a scale of 2, and XPosition and YPosition
        // become the offset.
        Placement placement;
        placement.position = Vector2(40, 40);
        placement.pivot = Vector2(1, 1);
        placement.offset = Vector2(3, -2);
        placement.scale = 2;
        placement.layerDegrees = c.frameRotation;
        placement.spriteDegrees = c.spriteRotation;
        placement.layerFlipX = c.layerFlipX;
        placement.spriteFlipX = c.spriteFlipX;
        for (int j = 0; j < 2; ++j)
        {
            for (int i = 0; i < 4; ++i)
            {
                const Color texel = ToColor(texels[static_cast<size_t>(j * 4 + i)]);
                // The sheet is opaque and the sprite's alpha is 0.5, so each texel has exactly the
                // threshold's alpha. Reaching it has to be enough.
                const Color found = sprite.GetTexel(TexelCentreOnScreen(placement, i, j), placement.position, 0.5f);
                // Tint comes first and the offset after it, so texel (0, 0) with red 30 / 255
                // gives 0.5 * 0.118 + 0.1, about 0.159.
                EXPECT_NEAR(found.R, 0.5f * texel.R + 0.1f, 1e-5f) << c.name << " texel " << i << "," << j;
                EXPECT_NEAR(found.G, texel.G, 1e-5f) << c.name << " texel " << i << "," << j;
                EXPECT_NEAR(found.B, texel.B, 1e-5f) << c.name << " texel " << i << "," << j;
                EXPECT_NEAR(found.A, 0.5f, 1e-5f) << c.name << " texel " << i << "," << j;
            }
        }
        // At threshold 0 even a clear texel would count, so the empty answer here comes from
        // missing the quad.
        EXPECT_EQ(sprite.GetTexel(Vector2(200, 200), placement.position, 0.0f), Color(0, 0, 0, 0))
            << c.name << ": outside every quad";
    }
}

TEST_F(TexelQueryTest, LowestLayerReachingTheThresholdAnswers)
{
    WriteSolidSheet("opaque.pcx", kRed);
    WriteSolidSheet("clear.pcx", kClear);
    WriteSolidSheet("green.pcx", kGreen);
    // The tracks name their layers in the other order than the file lists them.
    WriteSprite({"opaque.pcx", "clear.pcx", "green.pcx"}, {{"top", 0}, {"bottom", 1}, {"over", 2}},
                IdleWithFrames({{1, "Width=\"2\" Height=\"2\""}, {0, "Width=\"2\" Height=\"2\""}}) +
                    IdleWithFrames({{2, "Width=\"2\" Height=\"2\""}}, "Over"));
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kSprite));
    sprite.Play("Idle", false);
    const Vector2 at(10, 10);
    // The 2 x 2 quad covers (10, 10) to (12, 12), so this is its middle.
    const Vector2 inside(11, 11);

    // The track of layer 1 comes first and makes it the lowest, but its alpha of 0 misses 0.5, so
    // layer 0 above it answers.
    EXPECT_EQ(sprite.GetTexel(inside, at, 0.5f), ToColor(kRed)) << "the clear lower layer is passed over";
    EXPECT_EQ(sprite.GetTexel(inside, at, 0.0f), Color(0, 0, 0, 0)) << "threshold 0: the lowest hit answers";
    sprite.GetLayer(0)->Visible = false;
    // With layer 0 hidden, only the clear sheet is left under the point and nothing reaches the
    // threshold.
    EXPECT_EQ(sprite.GetTexel(inside, at, 0.5f), Color(0, 0, 0, 0));
    sprite.GetLayer(0)->Visible = true;

    sprite.PlayOverlay("Over", false);
    EXPECT_EQ(sprite.GetTexel(inside, at, 0.5f), ToColor(kGreen)) << "the overlay is asked first";
    // The threshold is compared with the alpha after tinting, so 1 * 0.25 misses 0.5 and the main
    // track is asked next.
    sprite.GetLayer(2)->Color.SetTint(1, 1, 1, 0.25f);
    EXPECT_EQ(sprite.GetTexel(inside, at, 0.5f), ToColor(kRed)) << "a faint overlay answer falls through";
}

TEST_F(TexelQueryTest, ScreenShakeMovesTheQueriedSprite)
{
    WriteSolidSheet("a.pcx", kRed);
    WriteLayers({"a.pcx"});
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kSprite));
    sprite.Play("Idle", false);
    Game game;
    g_Game = &game;
    // The sprite drawn at (10, 10) now covers (15, 10) to (17, 12), so (11, 11) misses it and (16,
    // 11) hits.
    game.ScreenShakeOffset = Vector2(5, 0);
    EXPECT_EQ(sprite.GetTexel(Vector2(11, 11), Vector2(10, 10), 0.5f), Color(0, 0, 0, 0));
    EXPECT_EQ(sprite.GetTexel(Vector2(16, 11), Vector2(10, 10), 0.5f), ToColor(kRed));
    // The game is a local object, so the global pointer has to be cleared before it goes out of
    // scope.
    g_Game = nullptr;
}

} // namespace

namespace {

using SpritesheetTexelsTest = HeadlessSpriteTest;

TEST_F(SpritesheetTexelsTest, ACopyOfATallSheetHoldsEveryRow)
{
    // Tall enough that the copy is read in more than one piece.
    ZIRK::Graphics::ProceduralImageHandle image =
        g_ImageManager.CreateProceduralImage(256, 1100, nullptr, Color(1.0f, 1.0f, 1.0f, 1.0f));
    // The marks sit in the first and last rows and in between, so a piece copied to the wrong row
    // is noticed. Their components are 0 or 1, which leaves no rounding to upset the exact
    // comparison.
    const struct
    {
        uint32_t x, y;
        Color colour;
    } marks[] = {{0, 0, Color(1.0f, 0.0f, 0.0f, 1.0f)},   {255, 255, Color(0.0f, 1.0f, 0.0f, 1.0f)},
                 {7, 256, Color(0.0f, 0.0f, 1.0f, 1.0f)},  {100, 700, Color(0.0f, 0.0f, 0.0f, 0.0f)},
                 {255, 1099, Color(1.0f, 0.0f, 1.0f, 1.0f)}};
    for (const auto& mark : marks)
        ASSERT_TRUE(image->SetTexel(mark.x, mark.y, mark.colour.R, mark.colour.G, mark.colour.B, mark.colour.A));

    // The copy is taken here, so the marks had to be set before it.
    const SpritesheetTexels texels(*image);
    EXPECT_EQ(texels.GetWidth(), 256u);
    EXPECT_EQ(texels.GetHeight(), 1100u);
    for (const auto& mark : marks)
        EXPECT_EQ(texels.GetTexel(static_cast<int32_t>(mark.x), static_cast<int32_t>(mark.y)), mark.colour)
            << mark.x << "," << mark.y;
    EXPECT_EQ(texels.GetTexel(1, 1099), Color(1.0f, 1.0f, 1.0f, 1.0f)) << "the unmarked last row";
    // Row 1100 is one past the end. Column 0 is chosen well for this, since wrapping round to row
    // 0 would answer with the red mark instead of white.
    EXPECT_EQ(texels.GetTexel(0, 1100), Color(1.0f, 1.0f, 1.0f, 1.0f)) << "below the sheet";
}

} // namespace
