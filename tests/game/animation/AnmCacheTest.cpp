/*
 * Checks how sprites, loose files and bundle records meet in the shared animation cache. Loose
 * files are written to a temporary resource folder, bundle records are handed over as bytes, and a
 * sprite's load picks the entry and takes a reference, which a reset, a reload or a failed load
 * gives back. Clearing drops entries without references, while a shutdown drops everything.
 * Animation names differ by source, so looking one up in a sprite tells which data was served.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "AnimationTestSupport.h"
#include "TempDir.h"
#include "animation/ANM2.h"
#include "animation/AnmBundleFormat.h"
#include "core/ResourcePaths.h"

namespace {

using namespace anm2;

const char* const kPath = "gfx/thing.anm2";

// Two layers are declared but only layer 0 has a track. Its two frames of 2 ticks add up to the
// length of 4 and to the root frame's delay, and the animation loops. Names of equal length give
// texts of equal size, which the stamp test relies on.
std::string OneAnimationFile(const std::string& animationName)
{
    return Document(Content(2, {}, {}), AnimationXml(animationName, 4, true, Frame("Delay=\"4\""),
                                                  LayerTrack(0, LayerFrame("Delay=\"2\"") + LayerFrame("Delay=\"2\""))));
}

class AnmCacheTest : public AnimationTest
{
protected:
    // The base set-up clears the resource root, so it has to run before the temporary folder is
    // set.
    void SetUp() override
    {
        AnimationTest::SetUp();
        ZIRK::Filesys::g_FileManager.SetResourceRoot(m_resources.Path().c_str());
    }

    // Gives 0 both for an entry without references and for a missing one; a test that must tell
    // them apart also checks the entry count.
    uint32_t RefCount(const std::string& path)
    {
        const AnmCacheEntry* entry = g_AnmCache.FindEntry(path);
        return entry != nullptr ? entry->RefCount : 0;
    }

    TempDir m_resources;
};

TEST_F(AnmCacheTest, SpritesShareOneCountedEntry)
{
    m_resources.WriteFile(kPath, OneAnimationFile("Idle"));
    ANM2 first;
    ANM2 second;
    ASSERT_TRUE(first.Load(kPath));
    ASSERT_TRUE(second.Load(kPath));
    EXPECT_EQ(g_AnmCache.GetEntryCount(), 1u);
    EXPECT_EQ(RefCount(kPath), 2u);
    EXPECT_EQ(first.Animations, second.Animations);

    first.Reset();
    EXPECT_EQ(RefCount(kPath), 1u);
    // One sprite still holds the entry, so this call must leave it alone. The same call after the
    // second reset removes it.
    g_AnmCache.Clear();
    EXPECT_EQ(g_AnmCache.GetEntryCount(), 1u);

    second.Reset();
    g_AnmCache.Clear();
    EXPECT_EQ(g_AnmCache.GetEntryCount(), 0u);
    char expected[64];
    // The cache names a cleared entry by the hash of its path and not by the path itself.
    std::snprintf(expected, sizeof(expected), "AnmCache: Clear %u.\n", ZIRK::Filesys::HashPathDjb2(kPath));
    EXPECT_TRUE(LogHas(expected)) << LogText();
}

TEST_F(AnmCacheTest, MissingFileIsReportedAndLeavesNoEntry)
{
    ANM2 sprite;
    EXPECT_FALSE(sprite.Load("gfx/missing.anm2"));
    EXPECT_TRUE(LogHas("ERROR Could not open gfx/missing.anm2\n"));
    EXPECT_TRUE(LogHas("AnmCache failed to load gfx/missing.anm2\n"));
    EXPECT_TRUE(LogHas("[warn] AnmCache: cannot add reference to gfx/missing.anm2\n"));
    // Loaded is set although Load returned false, so only the return value tells whether the file
    // was found. The sprite is left empty but usable.
    EXPECT_TRUE(sprite.Loaded);
    EXPECT_EQ(sprite.AnimationCount, 0u);
    EXPECT_TRUE(sprite.LayerStates.empty());
    EXPECT_EQ(g_AnmCache.GetEntryCount(), 0u);
    sprite.Reset();
    EXPECT_FALSE(LogHas("cannot remove reference")) << "a failed load holds no reference to give back";
}

TEST_F(AnmCacheTest, FailedLoadDropsTheOldFilesData)
{
    m_resources.WriteFile(kPath, OneAnimationFile("Idle"));
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kPath));
    sprite.Play("Idle", false);
    // The failed load must give back the reference to the old entry; otherwise the count would
    // stay at 1 and the entry could never be cleared.
    EXPECT_FALSE(sprite.Load("gfx/missing.anm2"));
    EXPECT_EQ(RefCount(kPath), 0u);
    // Really frees the old entry, so the calls below would touch dead memory if the sprite had
    // kept a pointer into it.
    g_AnmCache.Clear();
    EXPECT_EQ(g_AnmCache.GetEntryCount(), 0u);
    // Nothing of the freed entry is reachable any more.
    EXPECT_EQ(sprite.AnimationCount, 0u);
    EXPECT_TRUE(sprite.LayerStates.empty());
    sprite.Play("Idle", true);
    sprite.Update();
    // -1 is the frame of a sprite that plays nothing: the earlier animation is gone and "Idle" can
    // no longer be found.
    EXPECT_EQ(sprite.GetFrame(), -1);
}

TEST_F(AnmCacheTest, BundleEntryIsServedUntilALooseFileReplacesIt)
{
    // No loose file exists yet, so the record alone serves the first load, and the missing file is
    // not logged as an error.
    ReadBundleBytes(WriteBundle({{kPath, ReadText(kPath, OneAnimationFile("FromBundle"))}}));
    ANM2 early;
    ASSERT_TRUE(early.Load(kPath));
    EXPECT_NE(early.GetAnimationData("FromBundle"), nullptr);
    EXPECT_FALSE(LogHas("Could not open"));
    early.Play("FromBundle", false);

    m_resources.WriteFile(kPath, OneAnimationFile("FromFile"));
    ANM2 late;
    ASSERT_TRUE(late.Load(kPath));
    EXPECT_NE(late.GetAnimationData("FromFile"), nullptr);
    EXPECT_FALSE(g_AnmCache.FindEntry(kPath)->FromBundle);
    // The new entry carries over the first sprite's reference, though that sprite still plays the
    // old data: one from before plus one from this load makes 2.
    EXPECT_EQ(RefCount(kPath), 2u);

    // The sprite loaded before keeps its data alive and playing.
    for (int i = 0; i < 6; ++i)
        early.Update();
    EXPECT_EQ(early.MainAnimation.GetName(), "FromBundle");
    // The animation is 4 ticks long and loops, so 6 updates from frame 0 end at 6 - 4 = 2. That is
    // where the second layer frame begins.
    EXPECT_EQ(early.GetFrame(), 2);
    ASSERT_NE(early.MainAnimation.GetLayerFrame(0), nullptr);

    // A reload takes the file's data.
    early.Reload();
    EXPECT_NE(early.GetAnimationData("FromFile"), nullptr);
    // The reload gives one reference back and takes one, so the count does not move.
    EXPECT_EQ(RefCount(kPath), 2u);
}

TEST_F(AnmCacheTest, ALooseFileIsServedFromTheBundleOnlyWhenItIsTheTextTheRecordWasMadeFrom)
{
    // The record holds other frames than the stamped text, so the name played shows which was read.
    const std::string stamped = OneAnimationFile("Alpha");
    const AnmBundleFormat::SourceStamp stamp = AnmBundleFormat::StampOf(stamped.data(), stamped.size());
    const AnmFileData record = ReadText(kPath, OneAnimationFile("Bundled"));
    // "Alpha" and "Bravo" have the same length, so the second case can be told apart by content
    // alone, and the added blank changes the size but not the animation. A mod's copy wins over
    // the stamped file. A record that was already baked is not used for the loose file either,
    // which is then parsed.
    const struct
    {
        const char* name;
        std::string loose;
        const char* modCopy;
        bool bakedBefore;
        const char* served;
    } cases[] = {
        {"the stamped text", stamped, nullptr, false, "Bundled"},
        {"the same size, another text", OneAnimationFile("Bravo"), nullptr, false, "Bravo"},
        {"a byte added", stamped + " ", nullptr, false, "Alpha"},
        {"a mod's copy", stamped, "Modded", false, "Modded"},
        {"a record baked before", stamped, nullptr, true, "Alpha"},
    };
    for (const auto& c : cases)
    {
        g_AnmCache.Shutdown();
        m_resources.WriteFile(kPath, c.loose);
        TempDir mod;
        if (c.modCopy != nullptr)
        {
            mod.WriteFile(kPath, OneAnimationFile(c.modCopy));
            // The mod folders are global and the fixture does not reset them, so they are cleared
            // again after the load, before the temporary folder goes at the end of the round.
            ResourcePaths::SetModResourceFolders({mod.Path() + "/"});
        }
        ReadBundleBytes(WriteBundle({{kPath, record, stamp}}));
        if (c.bakedBefore)
        {
            // The lookup is more than a check: it bakes the record before a sprite asks for it.
            ASSERT_NE(g_AnmCache.FindEntry(kPath), nullptr);
        }
        ANM2 sprite;
        ASSERT_TRUE(sprite.Load(kPath)) << c.name;
        ResourcePaths::SetModResourceFolders({});
        EXPECT_NE(sprite.GetAnimationData(c.served), nullptr) << c.name;
        // Holds for the case served from the record too, because the entry then stands for the
        // loose file.
        EXPECT_FALSE(g_AnmCache.FindEntry(kPath)->FromBundle) << c.name;
    }
}

TEST_F(AnmCacheTest, ABundleRecordServedForItsLooseFileScalesLikeTheFilesParse)
{
    const std::string text = Document(Content(1, {}, {}), AnimationXml("a", 1, false, Frame("XScale=\"200\""),
                                                                      LayerTrack(0, LayerFrame("XPosition=\"3\""))));
    m_resources.WriteFile(kPath, text);
    // Parses the loose file directly, without a sprite, to get the reference result. The shutdown
    // that follows removes it, so the second description can't come from the same entry.
    g_AnmCache.ParseAnm2(kPath, 0);
    const std::string parsed = DescribeEntry(*g_AnmCache.FindEntry(kPath));
    g_AnmCache.Shutdown();

    ReadBundleBytes(WriteBundle({{kPath, ReadText(kPath, text), AnmBundleFormat::StampOf(text.data(), text.size())}}));
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kPath));
    EXPECT_EQ(DescribeEntry(*g_AnmCache.FindEntry(kPath)), parsed);
    // The root's scale of 200 percent is already applied to the layer's position while baking: 3 *
    // 2 = 6.
    EXPECT_FLOAT_EQ(sprite.Animations[0].LayerAnimations[0].Frames[0].XPosition, 6);
}

// The bytes the cache holds in baked frames, as its memory report gives them.
uint64_t BakedBytes(const std::string& log)
{
    const std::string marker = "AnmCache memory usage: ";
    // Takes the last report, because the log keeps the earlier ones. Conversion stops at the first
    // character that is not a digit, and a log without a report gives 0.
    const size_t at = log.rfind(marker);
    return at == std::string::npos ? 0 : std::stoull(log.substr(at + marker.size()));
}

TEST_F(AnmCacheTest, ABundleEntryIsBakedAtItsFirstUseAlone)
{
    const char* const other = "gfx/other.anm2";
    ReadBundleBytes(WriteBundle({{kPath, ReadText(kPath, OneAnimationFile("Used"))},
                                 {other, ReadText(other, OneAnimationFile("Unused"))}}));
    EXPECT_EQ(g_AnmCache.GetEntryCount(), 2u);
    g_AnmCache.LogMemoryUsage();
    const uint64_t unbaked = BakedBytes(LogText());
    // Reading a bundle creates both entries without their frames, at 64 bytes each, which makes
    // 128.
    EXPECT_EQ(unbaked, 2u * 64u) << "only the entries' own records before any use";

    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kPath));
    g_AnmCache.LogMemoryUsage();
    const uint64_t oneBaked = BakedBytes(LogText());
    EXPECT_GT(oneBaked, unbaked);

    ANM2 second;
    ASSERT_TRUE(second.Load(other));
    EXPECT_NE(second.GetAnimationData("Unused"), nullptr);
    g_AnmCache.LogMemoryUsage();
    // The second bake must add as much as the first did. The names "Used" and "Unused" differ in
    // length, but that does not count towards the reported bytes.
    EXPECT_EQ(BakedBytes(LogText()) - oneBaked, oneBaked - unbaked) << "the two files are alike in size";
}

// Before and after its first use, a record read later for the same file takes the entry's place,
// while a sprite of the earlier one keeps playing it.
TEST_F(AnmCacheTest, ALaterBundleRecordReplacesAnEntryUsedOrNot)
{
    for (const bool usedBefore : {false, true})
    {
        SCOPED_TRACE(usedBefore ? "used before" : "unused before");
        // Each round needs an empty cache, or the first record would itself replace an entry left
        // from the round before.
        g_AnmCache.Shutdown();
        ReadBundleBytes(WriteBundle({{kPath, ReadText(kPath, OneAnimationFile("First"))}}));
        ANM2 early;
        if (usedBefore)
        {
            ASSERT_TRUE(early.Load(kPath));
        }
        ReadBundleBytes(WriteBundle({{kPath, ReadText(kPath, OneAnimationFile("Second"))}}));
        ANM2 late;
        ASSERT_TRUE(late.Load(kPath));
        EXPECT_NE(late.GetAnimationData("Second"), nullptr);
        // The later record replaces the whole entry and is not merged into it, hence a single
        // animation and no trace of the first.
        EXPECT_EQ(late.GetAnimationData("First"), nullptr);
        EXPECT_EQ(late.AnimationCount, 1u);
        if (usedBefore)
        {
            EXPECT_NE(early.GetAnimationData("First"), nullptr);
        }
    }
}

// Records stay in the bundle until their first use: a bake reads its record from the bundle's
// stream again, and a bundle that can no longer be read leaves that one animation empty.
TEST_F(AnmCacheTest, ABundleRecordIsReadFromItsBundleAtItsBake)
{
    const std::string first = "gfx/first.anm2";
    const std::string second = "gfx/second.anm2";
    const std::string bytes = WriteBundle({{first, ReadText(first, OneAnimationFile("First"))},
                                           {second, ReadText(second, OneAnimationFile("Second"))}});
    // Done by hand instead of through ReadBundleBytes because the test needs to reach the stream
    // afterwards.
    auto stream = std::make_unique<ZIRK::Filesys::BufferedStream>();
    stream->Open(static_cast<uint32_t>(bytes.size()));
    stream->Write(bytes.data(), 1, static_cast<uint32_t>(bytes.size()));
    stream->Seek(0, SEEK_SET);
    // Moving the unique_ptr hands over ownership but leaves the stream object where it is, so this
    // reference stays usable for as long as the cache keeps the bundle.
    ZIRK::Filesys::BufferedStream& kept = *stream;
    g_AnmCache.ReadBundle(std::move(stream), "animations.b");
    ANM2 early;
    ASSERT_TRUE(early.Load(first));
    EXPECT_NE(early.GetAnimationData("First"), nullptr);

    // The second record has not been used yet, so closing the stream now makes its bake fail,
    // while the first is already in memory.
    kept.Close();
    ANM2 late;
    late.Load(second);
    EXPECT_EQ(late.GetAnimationData("Second"), nullptr);
    EXPECT_TRUE(LogHas("the animation bundle could not be read again")) << LogText();
    EXPECT_NE(early.GetAnimationData("First"), nullptr) << "a baked entry needs its bundle no more";
}

TEST_F(AnmCacheTest, LanguageRootKeyIsLookedUpFirst)
{
    ZIRK::Filesys::g_FileManager.SetLanguageRoot("resources.xx");
    // The root is read back from the file manager, so the key is built from the form it actually
    // stores, which need not be the text passed in.
    const std::string languagePath = std::string(ZIRK::Filesys::g_FileManager.GetLanguageRoot()) + kPath;
    ReadBundleBytes(WriteBundle({{kPath, ReadText(kPath, OneAnimationFile("Plain"))},
                                 {languagePath, ReadText(kPath, OneAnimationFile("Translated"))}}));
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kPath));
    EXPECT_NE(sprite.GetAnimationData("Translated"), nullptr);
    // The reference is counted on the entry of the language path, the one served, and not on that
    // of the plain path, so it is looked up by its own key.
    EXPECT_EQ(g_AnmCache.FindEntryByKey(ZIRK::Filesys::HashPathDjb2(languagePath.c_str()))->RefCount, 1u);
}

TEST_F(AnmCacheTest, ReloadKeepsASingleReference)
{
    m_resources.WriteFile(kPath, OneAnimationFile("Idle"));
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kPath));
    // Layer 1 has no track but still has a state, because the states follow the declared layers.
    sprite.GetLayer(1)->Visible = false;
    sprite.Reload();
    sprite.Reload();
    // Two reloads in a row would give 3 here if a reload took a reference without giving the old
    // one back.
    EXPECT_EQ(RefCount(kPath), 1u);
    EXPECT_TRUE(sprite.GetLayer(1)->Visible) << "a reload rebuilds the layer states";
    sprite.Reset();
    EXPECT_EQ(RefCount(kPath), 0u);
}

TEST_F(AnmCacheTest, ReferenceMisuseIsReported)
{
    // Parsing alone takes no reference, so the count starts at 0 and the very next removal is one
    // too many.
    ParseText(kPath, OneAnimationFile("Idle"));
    g_AnmCache.RemoveReference(kPath);
    EXPECT_TRUE(LogHas("cannot remove reference at RefCount 0\n"));
    // The count wraps, so the entry is kept for good rather than freed under a sprite.
    EXPECT_EQ(RefCount(kPath), UINT32_MAX);
    g_AnmCache.Clear();
    EXPECT_EQ(g_AnmCache.GetEntryCount(), 1u);
    g_AnmCache.RemoveReference("gfx/other.anm2");
    EXPECT_TRUE(LogHas("[warn] AnmCache: cannot remove reference to gfx/other.anm2\n"));
}

TEST_F(AnmCacheTest, ManagedSpritesAreDeletedAtShutdown)
{
    m_resources.WriteFile(kPath, OneAnimationFile("Idle"));
    // Allocated with new because the cache takes it over and deletes it at shutdown; the test must
    // not delete it itself.
    ANM2* sprite = new ANM2();
    ASSERT_TRUE(sprite->Load(kPath));
    g_AnmCache.AddManagedSprite(sprite);
    // Handing the sprite over adds no reference to the one taken by its load.
    EXPECT_EQ(RefCount(kPath), 1u);
    g_AnmCache.Shutdown();
    EXPECT_EQ(g_AnmCache.GetEntryCount(), 0u);
    EXPECT_FALSE(LogHas("cannot remove reference")) << "the sprite gave its reference back before its entry went";
}

TEST_F(AnmCacheTest, PreloadImagesParsesAMissingFile)
{
    m_resources.WriteFile(kPath, OneAnimationFile("Idle"));
    // Missing here means not yet in the cache; the file does exist on disk. No sprite is involved,
    // so the entry is left without a reference and a clear would drop it again.
    g_AnmCache.PreloadImages(kPath);
    ASSERT_NE(g_AnmCache.FindEntry(kPath), nullptr);
    EXPECT_EQ(g_AnmCache.FindEntry(kPath)->RefCount, 0u);
}

TEST_F(AnmCacheTest, StatisticsLines)
{
    const std::string text = FixtureText("basic.anm2");
    m_resources.WriteFile(kPath, text);
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kPath));
    // The expected total is the sum of the three parts: 248 + 1456 + 564 = 2268. A change to the
    // size of a baked structure changes it.
    g_AnmCache.LogMemoryUsage();
    // 248 for the file, 1456 for "Idle" (7 layer and 4 null frames), 564 for "Shoot".
    EXPECT_TRUE(LogHas("AnmCache memory usage: 2268 bytes in 1 entries.\n")) << LogText();
    g_AnmCache.LogLoadingTime();
    const std::string log = LogText();
    const size_t line = log.find("Total ANM2 loading time: ");
    ASSERT_NE(line, std::string::npos);
    // The measured time varies from run to run, so only the text around it is checked. The search
    // starts at the line found, so an earlier " ms" can't satisfy it.
    EXPECT_NE(log.find(" ms\n", line), std::string::npos);
}

} // namespace
