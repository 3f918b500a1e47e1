/*
 * Checks the built resource tree as a whole: its animation files must load and draw, the bundle
 * must agree with the loose files, preload groups must find their images, and effect records must
 * lead to animations that last and end as the effects need. The fixture points the global file
 * manager at the tree, so the tests name files relative to it. Sprites load through the shared
 * g_AnmCache, which two of the tests first fill from the bundle. The record tests go from an
 * effect variant through entities2.xml to an animation path, and from there to the animation data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BuildDir.h"
#include "RequireContent.h"
#include "SpriteTestSupport.h"
#include "animation/PreloadManager.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityConfig.h"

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
        // The base set-up runs first and the root is set last, so the root chosen here is the one
        // in force when a test body starts.
        HeadlessSpriteTest::SetUp();
        SKIP_UNLESS_BUILT(fs::exists(kTree + "animations.b") && fs::exists(kTree + "preload.xml"),
                          "the resource tree is not built");
        ZIRK::Filesys::g_FileManager.SetResourceRoot(kTree.c_str());
    }

    // Gives paths relative to the tree with forward slashes, the form the cache and Load take. The
    // order is that of the directory walk, which is unspecified, so callers must treat each file
    // on its own.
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
    // With no files the loop would check nothing and the test would pass, so an empty list has to
    // fail here.
    ASSERT_FALSE(files.empty());
    for (const std::string& path : files)
    {
        ANM2 sprite;
        ASSERT_TRUE(sprite.Load(path)) << path;
        ASSERT_FALSE(sprite.LayerStates.empty()) << path;
        for (const AnmLayerState& layer : sprite.LayerStates)
            EXPECT_TRUE(layer.GraphicsLoaded) << path << ": " << layer.SpritesheetPath;
        // Rendering needs a chosen frame, so the default animation is started before the draw.
        sprite.Play(sprite.DefaultAnimation, false);
        sprite.Render(Vector2(240, 135));
        EXPECT_GT(ZIRK::Graphics::g_ImageManager.GetOrderedCount(), 0u) << path << " queues quads";
        // The check above only asks for more than zero quads, so quads left from one sprite would
        // hide a next one that draws nothing. Presenting closes the frame between sprites.
        ZIRK::Graphics::g_GraphicsManager.Present();
    }
}

TEST_F(BundledSpritesTest, EveryLooseFileServedFromTheBundleMatchesItsParse)
{
    g_AnmCache.PreloadBinary("animations.b");
    const std::vector<std::string> files = AnimationFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& path : files)
    {
        ANM2 sprite;
        ASSERT_TRUE(sprite.Load(path, false)) << path;
        // The served entry is turned into text before the parse below, so the comparison needs no
        // pointer to the older entry.
        const std::string served = DescribeEntry(*g_AnmCache.FindEntry(path));
        // Reads the loose file itself under the same path. The lookup that follows must then
        // describe the same content as the bundle gave.
        g_AnmCache.ParseAnm2(path, 0);
        EXPECT_EQ(DescribeEntry(*g_AnmCache.FindEntry(path)), served) << path;
    }
}

TEST_F(BundledSpritesTest, PreloadGroupsFindTheirImages)
{
    PreloadManager preloads;
    ASSERT_TRUE(preloads.Load("preload.xml"));
    for (const char* name : {"common", "enemy", "pickups", "icons", "player tears"})
    {
        // The group is looked up before it is loaded, so a name missing from preload.xml stops the
        // test here instead of being dereferenced below.
        ASSERT_NE(preloads.FindGroup(name), nullptr) << name;
        preloads.LoadGroup(name);
        for (const PreloadManager::Entry& entry : preloads.FindGroup(name)->Entries)
            EXPECT_TRUE(entry.Image) << name << ": " << entry.Path;
    }
    preloads.UnloadAll();
    // Unloading must leave no image behind in the cache, whichever groups were loaded and even if
    // groups share images.
    EXPECT_EQ(g_AnmCache.GetImageCount(), 0u);
}

// An effect plays its animations only when its file has them, so a missing one fails quietly:
// the effect shows its default look, or never ends when a look it waits on loops.
struct PlayedAnimation
{
    int32_t variant;
    const char* name; // empty: the file's default animation
    bool mustEnd;     // the effect waits for it to finish
};

// Rows are checked one by one and a variant may have several. Variant 50 has a default animation
// that must end and a "Loop" row with false, which only asks that the animation exists; false does
// not demand that it loops.
const PlayedAnimation kPlayedAnimations[] = {
    {2, "Poof_Small", true},   {2, "Poof", true},          {2, "Poof_Large1", true},  {2, "Poof_Large2", true},
    {10, "FireStage00", false}, {10, "FireStage01", false}, {10, "FireStage02", false}, {10, "FireStage03", false},
    {14, "Poof_Tiny", true},   {14, "Poof_Small", true},   {15, "Poof_Large", true},  {27, "Gib4", false},
    {34, "", true},            {41, "LargeDrop", false},   {41, "SmallDrop", false},  {42, "Loop", false},
    {43, "", true},            {50, "", true},             {50, "Loop", false},       {52, "FireStage03", false},
    {55, "SummonFlesh", true}, {55, "UnsummonFlesh", true}, {57, "Effect", false},    {58, "Gib05", false},
    {59, "Clouds", false},     {59, "BlackClouds", false}, {74, "Broken", false},     {84, "IdleUp", false},
    {84, "IdleDown", false},   {84, "IdleSide", false},    {84, "ShootUp", true},     {84, "ShootDown", true},
    {84, "ShootSide", true},   {93, "Pentagram", false},   {99, "Splash", true},      {99, "Particle", true},
    {103, "Bling1", true},     {103, "Bling2", true},      {103, "Bling3", true},     {103, "Bling4", true},
    {103, "Bling5", true},     {104, "Projectile", false}, {104, "Explode", true},    {104, "Particle1", false},
    {104, "Particle4", false}, {106, "Appear", true},      {106, "Loop", false},      {106, "Dissappear", true},
    {109, "Appear", true},     {109, "Idle", false},       {109, "Die", true},        {115, "Idle", false},
    {115, "Fall", true},
};

TEST_F(BundledSpritesTest, EveryEffectRecordHoldsTheAnimationsItsVariantPlays)
{
    EntityConfig records;
    ASSERT_TRUE(records.Load("entities2.xml", false));
    for (const PlayedAnimation& played : kPlayedAnimations)
    {
        // Adds the variant and name to any failure in this row, which the bare null check on the
        // record would not tell.
        SCOPED_TRACE(testing::Message() << "effect " << played.variant << " " << played.name);
        const EntityConfig::Entity* record = records.GetEntity(EntEffect, played.variant, 0);
        ASSERT_NE(record, nullptr);
        ANM2 sprite;
        ASSERT_TRUE(sprite.Load(record->Anm2Path, false)) << record->Anm2Path;
        // An empty name is replaced by the file's own default, so the row {34, "", true} demands
        // that whatever animation is the default for variant 34 does not loop.
        const std::string name = *played.name != 0 ? played.name : sprite.GetDefaultAnimation();
        const AnimationData* animation = sprite.GetAnimationData(name);
        ASSERT_NE(animation, nullptr) << record->Anm2Path << " has no " << name;
        if (played.mustEnd)
        {
            EXPECT_FALSE(animation->Loop) << name << " loops, so the effect never ends";
        }
    }
}

// A burst that freezes as a floor decal stops at frame 6, 7 or 8 of its animation.
TEST_F(BundledSpritesTest, TheFreezingBurstsLastBeyondTheirFreezeFrames)
{
    EntityConfig records;
    ASSERT_TRUE(records.Load("entities2.xml", false));
    for (const int32_t variant : {2, 17, 43})
    {
        const EntityConfig::Entity* record = records.GetEntity(EntEffect, variant, 0);
        ASSERT_NE(record, nullptr) << variant;
        ANM2 sprite;
        ASSERT_TRUE(sprite.Load(record->Anm2Path, false)) << record->Anm2Path;
        const AnimationData* animation = sprite.GetAnimationData(sprite.GetDefaultAnimation());
        ASSERT_NE(animation, nullptr) << record->Anm2Path;
        // Ticks count from 0, so an animation needs at least 9 of them for tick 8, the latest
        // freeze point, to exist.
        EXPECT_GT(animation->FrameNum, 8) << record->Anm2Path;
    }
}

// The golden heart's break is loaded by its path, not through a record.
TEST_F(BundledSpritesTest, TheGoldenHeartBreakCrumblesOnce)
{
    ANM2 sprite;
    ASSERT_TRUE(sprite.Load("gfx/293.000_WaveBossCoins.anm2", false));
    const AnimationData* animation = sprite.GetAnimationData("CrumbleNoDebris");
    ASSERT_NE(animation, nullptr);
    EXPECT_FALSE(animation->Loop);
}

} // namespace
