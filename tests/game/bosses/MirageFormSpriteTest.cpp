/*
 * Checks how AI_Mirage_LoadFormSprite dresses a sprite for the form a boss wears. Each test passes
 * a form type, a variant and a reload flag, then reads back the layers' sheet paths, the file name
 * or the loaded state. With the flag set, the form's own file is loaded into an empty sprite;
 * without it the sprite must already hold a file, and only the sheets on its layers are swapped.
 * In both modes the sprite is left standing on frame 0 of its default animation. A RoutineWorld is
 * built before the first load in each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "RoutineWorld.h"
#include "ai/bosses/MirageParts.h"
#include "animation/ANM2.h"

namespace mirage_form_sprite_test {

const std::string kDasherSheet = "gfx/bosses/lanedasher.png";
const std::string kPaleDasherSheet = "gfx/Bosses/LateBosses/MirageForms/lanedasher.png";
const std::string kShadowSheet = "gfx/shared/shadow.png";
// A monster sheet no boss form wears: it has no pale counterpart.
const std::string kPlainMonsterSheet = "gfx/monsters/wanderer.png";

// Falls back to an empty string, so a sprite with no animation can be compared without reading
// through a null pointer.
std::string Current(const ANM2& sprite)
{
    return sprite.MainAnimation.Data != nullptr ? sprite.MainAnimation.Data->Name : std::string();
}

int LayerWith(const ANM2& sprite, const std::string& path)
{
    // Paths are compared exactly, case included, and the lowest matching index wins. The result
    // must be checked against 0 before it is used as an index, since -1 cast to size_t would be
    // far out of range.
    for (size_t i = 0; i < sprite.LayerStates.size(); ++i)
        if (sprite.LayerStates[i].SpritesheetPath == path)
            return static_cast<int>(i);
    return -1;
}

// The dasher's own file, playing a later frame of another animation.
void LoadDasherMidAnimation(ANM2& sprite)
{
    // A failed ASSERT returns from this helper only; the calling test runs on with whatever the
    // sprite holds.
    ASSERT_TRUE(sprite.Load("gfx/bosses/lanedasher.anm2"));
    sprite.Play("Attack1", true);
    // Five updates move the sprite off frame 0, so a later reading of frame 0 can only come from
    // the call under test.
    for (int i = 0; i < 5; ++i)
        sprite.Update();
    ASSERT_EQ(sprite.GetFrame(), 5);
}

void ExpectFirstFrameOfDefault(const ANM2& sprite)
{
    EXPECT_EQ(Current(sprite), sprite.GetDefaultAnimation());
    EXPECT_EQ(sprite.GetFrame(), 0);
    EXPECT_FALSE(sprite.MainAnimation.Playing);
}

TEST(MirageFormSpriteTest, ReloadingTakesTheFormsFileWithItsPaleSheetAndShowsItsFirstFrame)
{
    RoutineWorld world(1);
    ANM2 sprite;
    AI_Mirage_LoadFormSprite(sprite, 65, 0, true);
    EXPECT_NE(sprite.GetFilename().find("lanedasher.anm2"), std::string::npos) << sprite.GetFilename();
    EXPECT_EQ(LayerWith(sprite, kDasherSheet), -1);
    const int pale = LayerWith(sprite, kPaleDasherSheet);
    ASSERT_GE(pale, 0);
    EXPECT_TRUE(sprite.LayerStates[static_cast<size_t>(pale)].GraphicsLoaded) << "the pale sheet is read";
    const int shadow = LayerWith(sprite, kShadowSheet);
    ASSERT_GE(shadow, 0) << "a sheet outside the boss and monster folders is left alone";
    EXPECT_TRUE(sprite.LayerStates[static_cast<size_t>(shadow)].GraphicsLoaded);
    EXPECT_EQ(sprite.GetDefaultAnimation(), "Walk");
    ExpectFirstFrameOfDefault(sprite);
}

TEST(MirageFormSpriteTest, AFormWithoutACounterpartKeepsItsSheetLoaded)
{
    RoutineWorld world(2);
    ANM2 sprite;
    AI_Mirage_LoadFormSprite(sprite, 11, 0, true);
    ASSERT_GT(sprite.GetLayerCount(), 0u);
    bool sawMonsterSheet = false;
    for (const AnmLayerState& layer : sprite.LayerStates)
    {
        EXPECT_EQ(layer.SpritesheetPath.find("MirageForms"), std::string::npos) << layer.SpritesheetPath;
        // The flag keeps the loop from passing merely because no path names the forms folder: at
        // least one layer must still wear the plain sheet.
        sawMonsterSheet = sawMonsterSheet || layer.SpritesheetPath == kPlainMonsterSheet;
        EXPECT_TRUE(layer.GraphicsLoaded) << layer.SpritesheetPath;
    }
    EXPECT_TRUE(sawMonsterSheet);
}

TEST(MirageFormSpriteTest, WithoutReloadTheLayersAreReskinnedInPlaceAndMayMix)
{
    RoutineWorld world(3);
    ANM2 sprite;
    LoadDasherMidAnimation(sprite);
    const int shadow = LayerWith(sprite, kShadowSheet);
    ASSERT_GE(shadow, 0);
    // One sprite now holds a sheet with a pale counterpart and one without, so a single call shows
    // both outcomes. The index stays usable afterwards because the file is not reloaded and the
    // layers keep their places.
    sprite.ReplaceSpritesheet(shadow, kPlainMonsterSheet);
    sprite.LoadGraphics();
    ASSERT_TRUE(sprite.LayerStates[static_cast<size_t>(shadow)].GraphicsLoaded);
    const std::string file = sprite.GetFilename();

    AI_Mirage_LoadFormSprite(sprite, 65, 0, false);
    EXPECT_EQ(sprite.GetFilename(), file);
    EXPECT_GE(LayerWith(sprite, kPaleDasherSheet), 0);
    EXPECT_EQ(sprite.LayerStates[static_cast<size_t>(shadow)].SpritesheetPath, kPlainMonsterSheet)
        << "a missing counterpart keeps the sheet";
    EXPECT_TRUE(sprite.LayerStates[static_cast<size_t>(shadow)].GraphicsLoaded);
    ExpectFirstFrameOfDefault(sprite);

    // A second pass finds no counterpart of a pale sheet: nothing changes.
    AI_Mirage_LoadFormSprite(sprite, 65, 0, false);
    EXPECT_GE(LayerWith(sprite, kPaleDasherSheet), 0);
    EXPECT_EQ(sprite.LayerStates[static_cast<size_t>(shadow)].SpritesheetPath, kPlainMonsterSheet);
}

TEST(MirageFormSpriteTest, FolderNamesMatchInAnyCaseAndTheFormsFolderIsAlwaysWrittenTheSame)
{
    // What follows the matched folder is kept, subfolders included: gfx/Bosses/angel/floater.png
    // keeps angel/floater.png behind the forms folder. The last row is shorter than either folder
    // prefix and must come back whole.
    const struct
    {
        const char* Before;
        const char* After;
    } cases[] = {
        {"gfx/bosses/lanedasher.png", "gfx/Bosses/LateBosses/MirageForms/lanedasher.png"},
        {"gfx/BOSSES/lanedasher.png", "gfx/Bosses/LateBosses/MirageForms/lanedasher.png"},
        {"gfx/Bosses/angel/floater.png", "gfx/Bosses/LateBosses/MirageForms/angel/floater.png"},
        {"gfx/MoNsTeRs/trailworm.png", "gfx/Bosses/LateBosses/MirageForms/trailworm.png"},
        // No counterpart of that name, or a folder the rule does not name: unchanged.
        {"gfx/bosses/nosuchboss.png", "gfx/bosses/nosuchboss.png"},
        {"gfx/monsters/wanderer.png", "gfx/monsters/wanderer.png"},
        {"gfx/familiars/lanedasher.png", "gfx/familiars/lanedasher.png"},
        {"gfx/boss", "gfx/boss"},
    };
    RoutineWorld world(4);
    for (const auto& c : cases)
    {
        ANM2 sprite;
        LoadDasherMidAnimation(sprite);
        sprite.ReplaceSpritesheet(0, c.Before);
        // Form 65 is passed for every row, so the outcome depends on the path the layer has now,
        // not on the form's type.
        AI_Mirage_LoadFormSprite(sprite, 65, 0, false);
        EXPECT_EQ(sprite.LayerStates[0].SpritesheetPath, c.After) << c.Before;
    }
}

TEST(MirageFormSpriteTest, TheBossItselfKeepsItsOwnSheets)
{
    RoutineWorld world(5);
    ANM2 sprite;
    LoadDasherMidAnimation(sprite);
    // 412 is the boss's own type: the dasher sheet does have a pale counterpart, yet no swap
    // happens, while the animation is still reset.
    AI_Mirage_LoadFormSprite(sprite, 412, 0, false);
    EXPECT_GE(LayerWith(sprite, kDasherSheet), 0);
    EXPECT_EQ(LayerWith(sprite, kPaleDasherSheet), -1);
    ExpectFirstFrameOfDefault(sprite);
}

} // namespace mirage_form_sprite_test
