/*
 * Runs the sprite generator once for the suite into a temporary folder and tests what it drew. One
 * test bundles the drawn files, records how each cache entry looks, then parses the loose files
 * and expects the same description. The other plays the player sprite and checks its events,
 * anchor and overlay. The tools are separate programs started through the shell, so the tests
 * depend on them having been built. Both tests end by asking for an empty log, so a warning from
 * loading or playback fails them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "BuildDir.h"
#include "RequireContent.h"
#include "TempDir.h"
#include "animation/ANM2.h"

namespace {

namespace fs = std::filesystem;

const std::string kSpriteTool = BuildDir() + "/tools/spritegen/spritegen";
const std::string kBundleTool = BuildDir() + "/tools/anm2bundle/anm2bundle";
const char* const kPlayer = "gfx/characters/player.anm2";

// The bundled sprites, drawn once into a resource folder of their own.
class DrawnSpritesTest : public AnimationTest
{
protected:
    // Drawing is costly enough to share, and the results are only read, apart from the bundle that
    // one test adds and removes again. Without the tool s_resources stays null, and SetUp skips
    // before using it.
    static void SetUpTestSuite()
    {
        if (!fs::exists(kSpriteTool))
            return;
        s_resources = new TempDir;
        // Only exit status 0 counts as drawn. SetUp asserts the flag, so a failed run is reported
        // by the tests themselves.
        s_drawn = std::system(("'" + kSpriteTool + "' '" + s_resources->Path() + "'").c_str()) == 0;
    }
    static void TearDownTestSuite()
    {
        delete s_resources;
        s_resources = nullptr;
    }
    void SetUp() override
    {
        AnimationTest::SetUp();
        SKIP_UNLESS_BUILT(fs::exists(kSpriteTool), "spritegen is not built");
        ASSERT_TRUE(s_drawn);
        // The folder is shared by the suite, but the root is set again for each test after the
        // base set-up.
        ZIRK::Filesys::g_FileManager.SetResourceRoot(s_resources->Path().c_str());
    }

    static std::vector<std::string> AnimationFiles()
    {
        std::vector<std::string> paths;
        for (const auto& entry : fs::recursive_directory_iterator(s_resources->Path()))
            if (entry.path().extension() == ".anm2")
                paths.push_back(entry.path().lexically_relative(s_resources->Path()).generic_string());
        // Directory order is unspecified; sorting makes the order of loading and of failures
        // repeatable.
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    static TempDir* s_resources;
    static bool s_drawn;
};

TempDir* DrawnSpritesTest::s_resources = nullptr;
bool DrawnSpritesTest::s_drawn = false;

TEST_F(DrawnSpritesTest, EverySpriteReadsCleanlyAndTheBundleGivesTheSameFrames)
{
    SKIP_UNLESS_BUILT(fs::exists(kBundleTool), "anm2bundle is not built");
    const std::vector<std::string> files = AnimationFiles();
    ASSERT_FALSE(files.empty());
    // The bundle is written inside the resource folder, because it is loaded below by a name
    // relative to the resource root.
    const std::string bundle = s_resources->Path() + "animations.b";
    ASSERT_EQ(std::system(("'" + kBundleTool + "' '" + s_resources->Path() + "' '" + bundle + "' > /dev/null").c_str()), 0);

    g_AnmCache.PreloadBinary("animations.b");
    std::map<std::string, std::string> fromBundle;
    for (const std::string& path : files)
    {
        // Looks in the cache by the hash of the path, so a sprite the tool left out of the bundle
        // shows up as null here.
        const AnmCacheEntry* entry = g_AnmCache.FindEntryByKey(ZIRK::Filesys::HashPathDjb2(path.c_str()));
        ASSERT_NE(entry, nullptr) << path;
        fromBundle[path] = DescribeEntry(*entry);
    }
    // The cache is emptied and the bundle deleted before the second pass, so that the entries
    // compared there come from the loose files. The FromBundle check below confirms it.
    g_AnmCache.Shutdown();
    fs::remove(bundle);

    for (const std::string& path : files)
    {
        SCOPED_TRACE(path);
        g_AnmCache.ParseAnm2(path, 0);
        const AnmCacheEntry* entry = g_AnmCache.FindEntry(path);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->FromBundle);
        EXPECT_EQ(DescribeEntry(*entry), fromBundle[path]);
        for (const AnmLayerInfo& layer : entry->Layers)
            EXPECT_TRUE(fs::exists(s_resources->Path() + layer.SpritesheetPath)) << layer.SpritesheetPath;
        // After expansion and root combination every track still ends with its animation.
        for (const AnimationData& animation : entry->Animations)
        {
            for (uint32_t t = 0; t < animation.LayerAnimationCount; ++t)
            {
                const AnmLayerAnimation& track = animation.LayerAnimations[t];
                ASSERT_GT(track.FrameCount, 0u);
                // EndFrame is exclusive and equals the animation's length, so a track that is too
                // short would leave ticks at the end uncovered.
                EXPECT_EQ(track.Frames[track.FrameCount - 1].EndFrame, animation.FrameNum) << animation.Name;
            }
            for (uint32_t t = 0; t < animation.NullAnimationCount; ++t)
            {
                const AnmNullAnimation& track = animation.NullAnimations[t];
                ASSERT_GT(track.FrameCount, 0u);
                EXPECT_EQ(track.Frames[track.FrameCount - 1].EndFrame, animation.FrameNum) << animation.Name;
            }
        }
    }
    EXPECT_EQ(LogText(), "");
}

TEST_F(DrawnSpritesTest, PlayerWalksWithFootstepsUnderAHeadOverlay)
{
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load(kPlayer));
    EXPECT_EQ(sprite.DefaultAnimation, "Idle");
    ASSERT_NE(sprite.GetLayerByName("head"), nullptr);
    EXPECT_EQ(sprite.ShadowLayerId, sprite.GetLayerByName("shadow")->Info->Id);

    sprite.Play("WalkDown", false);
    // Play fires the events of tick 0 at once, before any Update. That first step is why the count
    // below starts at 1.
    EXPECT_TRUE(sprite.IsEventTriggered("Footstep"));
    const AnmFrame* anchor = sprite.GetCurrentNullFrame("HeadAnchor");
    ASSERT_NE(anchor, nullptr);
    const float restingY = anchor->YPosition;
    int footsteps = 1;
    bool anchorMoved = false;
    const int walkLength = sprite.MainAnimation.Data->FrameNum;
    // Stops one update short of the full length, so the walk does not come round to tick 0 and
    // count its footstep twice.
    for (int tick = 1; tick < walkLength; ++tick)
    {
        sprite.Update();
        // The result adds 0 or 1, so each tick counts at most one footstep.
        footsteps += sprite.IsEventTriggered("Footstep");
        anchorMoved |= sprite.GetCurrentNullFrame("HeadAnchor")->YPosition != restingY;
    }
    EXPECT_EQ(footsteps, 2);
    EXPECT_TRUE(anchorMoved) << "the head bobs with the step";

    // The head animations draw only the head, over whatever the main track plays.
    const int32_t headLayer = sprite.GetLayerByName("head")->Info->Id;
    sprite.PlayOverlay("ShootLeft", false);
    const AnimationData* overlay = sprite.OverlayAnimation.Data;
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->LayerAnimationCount, 1u);
    EXPECT_EQ(overlay->LayerAnimations[0].LayerId, headLayer);
    EXPECT_NE(sprite.OverlayAnimation.EventsThisFrame, 0u) << "the shot fires on the first tick";
    // As many updates as the overlay has ticks carry it past its last one and finish it, while the
    // main track keeps playing.
    for (int tick = 0; tick < overlay->FrameNum; ++tick)
        sprite.Update();
    EXPECT_TRUE(sprite.IsOverlayFinished("ShootLeft"));
    EXPECT_TRUE(sprite.IsPlaying("WalkDown"));
    EXPECT_EQ(LogText(), "");
}

} // namespace
