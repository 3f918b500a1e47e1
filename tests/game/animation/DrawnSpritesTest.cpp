#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "TempDir.h"
#include "animation/ANM2.h"

namespace {

namespace fs = std::filesystem;

const std::string kSpriteTool = std::string(ZIRK_BINARY_DIR) + "/tools/spritegen/spritegen";
const std::string kBundleTool = std::string(ZIRK_BINARY_DIR) + "/tools/anm2bundle/anm2bundle";
const char* const kPlayer = "gfx/characters/player.anm2";

// Every value of an entry that playback and drawing read, exactly.
std::string Describe(const AnmCacheEntry& entry)
{
    std::string text;
    char line[256];
    const auto add = [&](const char* format, auto... values) {
        std::snprintf(line, sizeof(line), format, values...);
        text += line;
    };
    const auto addFrame = [&](const AnmFrame& f) {
        add("  %a %a %a %a %a %d %d %d %d", f.XPosition, f.YPosition, f.XScale, f.YScale, f.Rotation, f.Visible,
            f.Interpolated, f.StartFrame, f.EndFrame);
        for (const float* values : {f.Color.Tint, f.Color.Colorize})
            for (int i = 0; i < 4; ++i)
                add(" %a", values[i]);
        for (float value : f.Color.Offset)
            add(" %a", value);
        text += "\n";
    };
    for (const AnmLayerInfo& layer : entry.Layers)
        add("layer %d %d %s %s\n", layer.Id, layer.SpritesheetId, layer.Name.c_str(), layer.SpritesheetPath.c_str());
    for (const std::string& name : entry.NullNames)
        add("null %s\n", name.c_str());
    for (const std::string& name : entry.EventNames)
        add("event %s\n", name.c_str());
    add("default %s\n", entry.DefaultAnimation.c_str());
    for (const AnimationData& animation : entry.Animations)
    {
        add("animation %s %d %d\n", animation.Name.c_str(), animation.FrameNum, animation.Loop);
        for (uint32_t t = 0; t < animation.LayerAnimationCount; ++t)
        {
            const AnmLayerAnimation& track = animation.LayerAnimations[t];
            add(" layer track %d %d\n", track.LayerId, track.Visible);
            for (uint32_t i = 0; i < track.FrameCount; ++i)
            {
                const AnmLayerFrame& f = track.Frames[i];
                add("  crop %a %a %a %a pivot %a %a\n", f.XCrop, f.YCrop, f.Width, f.Height, f.XPivot, f.YPivot);
                addFrame(AnmFrame{f.XPosition, f.YPosition, f.Delay, f.Visible, f.XScale, f.YScale, f.Color,
                                  f.Rotation, f.Interpolated, f.StartFrame, f.EndFrame});
            }
        }
        for (uint32_t t = 0; t < animation.NullAnimationCount; ++t)
        {
            add(" null track %d\n", animation.NullAnimations[t].NullId);
            for (uint32_t i = 0; i < animation.NullAnimations[t].FrameCount; ++i)
                addFrame(animation.NullAnimations[t].Frames[i]);
        }
        for (uint32_t t = 0; t < animation.TriggerCount; ++t)
            add(" trigger %d %d\n", animation.Triggers[t].EventId, animation.Triggers[t].AtFrame);
    }
    return text;
}

// The bundled sprites, drawn once into a resource folder of their own.
class DrawnSpritesTest : public AnimationTest
{
protected:
    static void SetUpTestSuite()
    {
        if (!fs::exists(kSpriteTool))
            return;
        s_resources = new TempDir;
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
        if (!fs::exists(kSpriteTool))
            GTEST_SKIP() << "spritegen is not built";
        ASSERT_TRUE(s_drawn);
        ZIRK::Filesys::g_FileManager.SetResourceRoot(s_resources->Path().c_str());
    }

    static std::vector<std::string> AnimationFiles()
    {
        std::vector<std::string> paths;
        for (const auto& entry : fs::recursive_directory_iterator(s_resources->Path()))
            if (entry.path().extension() == ".anm2")
                paths.push_back(entry.path().lexically_relative(s_resources->Path()).generic_string());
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
    if (!fs::exists(kBundleTool))
        GTEST_SKIP() << "anm2bundle is not built";
    const std::vector<std::string> files = AnimationFiles();
    ASSERT_FALSE(files.empty());
    const std::string bundle = s_resources->Path() + "animations.b";
    ASSERT_EQ(std::system(("'" + kBundleTool + "' '" + s_resources->Path() + "' '" + bundle + "' > /dev/null").c_str()), 0);

    g_AnmCache.PreloadBinary("animations.b");
    std::map<std::string, std::string> fromBundle;
    for (const std::string& path : files)
    {
        const AnmCacheEntry* entry = g_AnmCache.FindEntryByKey(ZIRK::Filesys::HashPathDjb2(path.c_str()));
        ASSERT_NE(entry, nullptr) << path;
        fromBundle[path] = Describe(*entry);
    }
    g_AnmCache.Shutdown();
    fs::remove(bundle);

    for (const std::string& path : files)
    {
        SCOPED_TRACE(path);
        g_AnmCache.ParseAnm2(path, 0);
        const AnmCacheEntry* entry = g_AnmCache.FindEntry(path);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->FromBundle);
        EXPECT_EQ(Describe(*entry), fromBundle[path]);
        for (const AnmLayerInfo& layer : entry->Layers)
            EXPECT_TRUE(fs::exists(s_resources->Path() + layer.SpritesheetPath)) << layer.SpritesheetPath;
        // After expansion and root combination every track still ends with its animation.
        for (const AnimationData& animation : entry->Animations)
        {
            for (uint32_t t = 0; t < animation.LayerAnimationCount; ++t)
            {
                const AnmLayerAnimation& track = animation.LayerAnimations[t];
                ASSERT_GT(track.FrameCount, 0u);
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
    EXPECT_TRUE(sprite.IsEventTriggered("Footstep"));
    const AnmFrame* anchor = sprite.GetCurrentNullFrame("HeadAnchor");
    ASSERT_NE(anchor, nullptr);
    const float restingY = anchor->YPosition;
    int footsteps = 1;
    bool anchorMoved = false;
    const int walkLength = sprite.MainAnimation.Data->FrameNum;
    for (int tick = 1; tick < walkLength; ++tick)
    {
        sprite.Update();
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
    for (int tick = 0; tick < overlay->FrameNum; ++tick)
        sprite.Update();
    EXPECT_TRUE(sprite.IsOverlayFinished("ShootLeft"));
    EXPECT_TRUE(sprite.IsPlaying("WalkDown"));
    EXPECT_EQ(LogText(), "");
}

} // namespace
