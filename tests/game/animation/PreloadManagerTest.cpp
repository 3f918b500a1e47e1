/*
 * Checks how preload.xml becomes named groups of image paths, and how loading and unloading those
 * groups fills and empties the shared image cache g_AnmCache. The fixture writes the XML and small
 * sheets into the test's resource folder, a PreloadManager reads them, and the tests then look at
 * its groups and at the cache. Files therefore have to be written before the call that reads them.
 * Loading takes two steps, since Load gathers the paths and LoadGroup fetches the images.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "animation/PreloadManager.h"

namespace {

using namespace spritetest;

class PreloadManagerTest : public HeadlessSpriteTest
{
protected:
    void WriteImage(const std::string& path)
    {
        m_resources.WriteFile(path, SheetFile(2, 2, {kRed, kRed, kRed, kRed}));
    }

    // Replaces preload.xml as a whole, so one test can feed several files to the same manager in
    // turn.
    void WritePreloads(const std::string& text) { m_resources.WriteFile("preload.xml", text); }

    // An unknown group gives the same empty list as a group without entries, so a test that must
    // tell them apart asks FindGroup itself.
    static std::vector<std::string> Paths(const PreloadManager& preloads, const std::string& group)
    {
        std::vector<std::string> paths;
        const PreloadManager::Group* found = preloads.FindGroup(group);
        if (found != nullptr)
        {
            for (const PreloadManager::Entry& entry : found->Entries)
                paths.push_back(entry.Path);
        }
        return paths;
    }

    static bool Cached(const std::string& path) { return g_AnmCache.HasImage(path); }
};

TEST_F(PreloadManagerTest, GroupsGatherEveryPathAttributeOfTheirElements)
{
    // The last of two id attributes names the group, so none is called first. Both path attributes
    // of one element count, while other and file are passed over. The preload without an id and
    // the group element add nothing, and the second tears element appends gfx/d.pcx to the first.
    // That leaves two groups, tears and empty.
    WritePreloads("<preloads>"
                  "<preload id=\"first\" id=\"tears\"><image path=\"gfx/a.pcx\"/><sheet path=\"gfx/b.pcx\" "
                  "path=\"gfx/c.pcx\" other=\"x\"/></preload>"
                  "<preload><image path=\"gfx/lost.pcx\"/></preload>"
                  "<group id=\"ignored\"><image path=\"gfx/x.pcx\"/></group>"
                  "<preload id=\"empty\"><image file=\"gfx/d.pcx\"/></preload>"
                  "<preload id=\"tears\"><image path=\"gfx/d.pcx\"/></preload>"
                  "</preloads>");
    PreloadManager preloads;
    ASSERT_TRUE(preloads.Load("preload.xml"));
    EXPECT_EQ(preloads.GetGroupCount(), 2u);
    EXPECT_EQ(Paths(preloads, "tears"), (std::vector<std::string>{"gfx/a.pcx", "gfx/b.pcx", "gfx/c.pcx", "gfx/d.pcx"}));
    ASSERT_NE(preloads.FindGroup("empty"), nullptr);
    EXPECT_TRUE(preloads.FindGroup("empty")->Entries.empty());
    EXPECT_FALSE(preloads.FindGroup("tears")->Loaded);

    // An empty group loads and unloads like any other.
    preloads.LoadGroup("empty");
    EXPECT_TRUE(preloads.FindGroup("empty")->Loaded);
    preloads.UnloadGroup("empty");
    EXPECT_FALSE(preloads.FindGroup("empty")->Loaded);
}

TEST_F(PreloadManagerTest, FaultyFilesAreReported)
{
    PreloadManager preloads;
    // No file has been written yet, which is the one case in this test where Load returns false.
    EXPECT_FALSE(preloads.Load("preload.xml"));

    WritePreloads("<other/>");
    // A file that can be read but has the wrong root still makes Load return true, so the fault
    // shows in the log alone.
    EXPECT_TRUE(preloads.Load("preload.xml"));
    EXPECT_TRUE(LogHas("[ASSERT] - Could not find root node 'preloads' in preload.xml\n")) << LogText();

    WritePreloads("<preloads><preload id=\"cut\"><image path=\"gfx/a.pcx\"/></preload><preload id=");
    EXPECT_TRUE(preloads.Load("preload.xml"));
    EXPECT_TRUE(LogHas("[ASSERT] - [err] Error when parsing xml file preload.xml with the following error: "))
        << LogText();
    // The group cut was complete before the text broke off, yet the parse error keeps it out.
    EXPECT_EQ(preloads.GetGroupCount(), 0u);
}

TEST_F(PreloadManagerTest, DeeplyNestedFileIsRefusedAndNoGroupsLoad)
{
    // Two million levels overflowed the stack of the recursive parser.
    std::string text = "<preloads><preload id=\"deep\">";
    // The elements are never closed, so the nesting limit has to stop the parser before it reaches
    // the end of the text and reports that instead.
    for (int i = 0; i < 2000000; ++i)
        text += "<a>";
    WritePreloads(text);
    PreloadManager preloads;
    EXPECT_TRUE(preloads.Load("preload.xml"));
    EXPECT_TRUE(LogHas("[err] Error when parsing xml file preload.xml with the following error: elements nested too "
                       "deeply, at position: "));
    EXPECT_EQ(preloads.GetGroupCount(), 0u);
}

TEST_F(PreloadManagerTest, LoadedGroupsFillTheImageCacheAndUnloadingPurgesIt)
{
    WriteImage("gfx/a.pcx");
    WriteImage("gfx/b.pcx");
    WritePreloads("<preloads><preload id=\"player tears\"><i path=\"gfx/a.pcx\"/><i path=\"gfx/missing.pcx\"/>"
                  "</preload><preload id=\"icons\"><i path=\"gfx/b.pcx\"/></preload></preloads>");
    PreloadManager preloads;
    ASSERT_TRUE(preloads.Load("preload.xml"));

    preloads.LoadGroup("unknown");
    EXPECT_EQ(g_AnmCache.GetImageCount(), 0u);

    preloads.LoadGroup("player tears");
    // The reference is still read after the unload further down, so nothing in between may parse
    // the file again and rebuild the groups.
    const PreloadManager::Group& tears = *preloads.FindGroup("player tears");
    EXPECT_TRUE(tears.Loaded) << "a missing image does not keep the group from counting as loaded";
    ASSERT_TRUE(tears.Entries[0].Image);
    EXPECT_FALSE(tears.Entries[1].Image);
    EXPECT_TRUE(Cached("gfx/a.pcx"));
    const ZIRK::Graphics::ImageBase* first = tears.Entries[0].Image.Get();
    preloads.LoadGroup("player tears");
    EXPECT_EQ(tears.Entries[0].Image.Get(), first) << "a loaded group is not loaded again";
    EXPECT_EQ(RegisteredImages(), 1u);

    // A sprite loaded meanwhile keeps its sheet through the purge.
    m_resources.WriteFile("gfx/s.anm2", SpriteFile({"a.pcx"}, {{"body", 0}}, IdleWithFrames({{0, ""}})));
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load("gfx/s.anm2"));
    // The sprite file names its sheet a.pcx relative to its own folder, which gives the group's
    // path gfx/a.pcx and so the same cached image.
    EXPECT_EQ(sprite.LayerStates[0].Image.Get(), first) << "the sprite finds the preloaded image";
    preloads.UnloadGroup("player tears");
    EXPECT_FALSE(tears.Loaded);
    EXPECT_FALSE(tears.Entries[0].Image);
    EXPECT_TRUE(Cached("gfx/a.pcx"));
    // Reset lets go of the last handle, but the image stays cached until the next purge.
    sprite.Reset();

    // Unloading an unknown group still purges what nobody holds.
    preloads.UnloadGroup("unknown");
    EXPECT_FALSE(Cached("gfx/a.pcx"));
    EXPECT_EQ(RegisteredImages(), 0u);

    preloads.LoadGroup("player tears");
    preloads.LoadGroup("icons");
    EXPECT_EQ(RegisteredImages(), 2u);
    preloads.UnloadAll();
    EXPECT_FALSE(preloads.FindGroup("player tears")->Loaded);
    EXPECT_FALSE(preloads.FindGroup("icons")->Loaded);
    EXPECT_EQ(g_AnmCache.GetImageCount(), 0u);
    EXPECT_EQ(RegisteredImages(), 0u);
}

} // namespace
