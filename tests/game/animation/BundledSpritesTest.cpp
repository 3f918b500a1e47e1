#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BuildDir.h"
#include "RequireContent.h"
#include "SpriteTestSupport.h"
#include "animation/PreloadManager.h"

namespace {

namespace fs = std::filesystem;
using namespace spritetest;

// The resource tree the build assembles: the committed files and the drawn sprites.
const std::string kTree = BuildDir() + "/resources/";

class BundledSpritesTest : public HeadlessSpriteTest
{
protected:
    void SetUp() override
    {
        HeadlessSpriteTest::SetUp();
        SKIP_UNLESS_BUILT(fs::exists(kTree + "animations.b") && fs::exists(kTree + "preload.xml"),
                          "the resource tree is not built");
        ZIRK::Filesys::g_FileManager.SetResourceRoot(kTree.c_str());
    }

    static std::vector<std::string> AnimationFiles()
    {
        std::vector<std::string> paths;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kTree))
        {
            if (entry.path().extension() == ".anm2")
                paths.push_back(entry.path().lexically_relative(kTree).generic_string());
        }
        return paths;
    }
};

TEST_F(BundledSpritesTest, EveryBundledSpriteDrawsFromItsSheets)
{
    g_AnmCache.PreloadBinary("animations.b");
    const std::vector<std::string> files = AnimationFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& path : files)
    {
        ANM2 sprite;
        ASSERT_TRUE(sprite.Load(path)) << path;
        ASSERT_FALSE(sprite.LayerStates.empty()) << path;
        for (const AnmLayerState& layer : sprite.LayerStates)
            EXPECT_TRUE(layer.GraphicsLoaded) << path << ": " << layer.SpritesheetPath;
        sprite.Play(sprite.DefaultAnimation, false);
        sprite.Render(Vector2(240, 135));
        EXPECT_GT(ZIRK::Graphics::g_ImageManager.GetOrderedCount(), 0u) << path << " queues quads";
        ZIRK::Graphics::g_GraphicsManager.Present();
    }
}

TEST_F(BundledSpritesTest, PreloadGroupsFindTheirImages)
{
    PreloadManager preloads;
    ASSERT_TRUE(preloads.Load("preload.xml"));
    for (const char* name : {"common", "enemy", "pickups", "icons", "player tears"})
    {
        ASSERT_NE(preloads.FindGroup(name), nullptr) << name;
        preloads.LoadGroup(name);
        for (const PreloadManager::Entry& entry : preloads.FindGroup(name)->Entries)
            EXPECT_TRUE(entry.Image) << name << ": " << entry.Path;
    }
    preloads.UnloadAll();
    EXPECT_EQ(g_AnmCache.GetImageCount(), 0u);
}

} // namespace
