/*
 * Checks the layout of the progress bar that NightmareBar::Compute derives from an Input: how many
 * slots it has, where each item stands and which frame it shows. Entering builds a typical input
 * from a position and an Icons table, tests change single fields, and XsOf picks the resulting
 * items by animation name. Slots stand 27 units apart from bar.base, so most expected positions
 * are the base plus a multiple of 27.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutscene/NightmareBar.h"

namespace {

struct Icons
{
    // Indexed directly by stage, so 1 to 12 are usable and entry 0 just keeps the index free of an
    // offset. Unset stages hold 17.
    int values[13];
    Icons()
    {
        for (int& value : values)
            value = 17;
    }
    // Returns the object itself so that calls can be chained. The stage is not checked and must be
    // below 13.
    Icons& Set(int stage, int icon)
    {
        values[stage] = icon;
        return *this;
    }
};

// Keeps the order of the bar's items, so an index into the result is the order in which items of
// that animation were added.
std::vector<float> XsOf(const NightmareBar& bar, const std::string& animation)
{
    std::vector<float> xs;
    for (int i = 0; i < bar.itemCount; ++i)
        if (animation == bar.items[i].animation)
            xs.push_back(bar.items[i].x);
    return xs;
}

NightmareBar::Input Entering(int position, const Icons& icons)
{
    NightmareBar::Input input;
    input.position = position;
    input.param = 1;
    // Input keeps a pointer to the caller's table, so the Icons object must outlive every Compute
    // made with this input.
    input.stageIcons = icons.values;
    // Slots count from 0 and stages from 1, hence the offset; tests that need another stage
    // overwrite it.
    input.currentStage = position + 1;
    input.screenWidth = 480.0f;
    return input;
}

TEST(NightmareBarTest, IconFramesFollowTheStageAndItsType)
{
    // The last six rows have type 3: there stages 6 and 7 share frame 16, and stage 8 gets 17 like
    // stage 13 of type 0.
    const struct
    {
        int stage, type, frame;
    } cases[] = {{1, 0, 0}, {2, 1, 1}, {3, 2, 5}, {9, 0, 12}, {10, 1, 14}, {11, 0, 15}, {12, 1, 19}, {13, 0, 17},
                 {1, 3, 0}, {4, 3, 9}, {5, 3, 13}, {6, 3, 16}, {7, 3, 16}, {8, 3, 17}};
    for (const auto& c : cases)
        EXPECT_EQ(NightmareBar::IconFrame(c.stage, c.type), c.frame) << c.stage << "/" << c.type;
}

TEST(NightmareBarTest, TheNumberOfFloorSlotsFollowsTheRunKind)
{
    const Icons icons;
    // Later rows set competing fields to show which one wins: an end stage of 6 gives six slots
    // despite longBar, and a wave gives seven despite longBar, an end stage of 10 and stage 9.
    const struct
    {
        const char* name;
        int position;
        uint8_t param;
        bool wave, longBar;
        int endStage, currentStage, slots;
    } cases[] = {
        {"plain run", 2, 1, false, false, 0, 3, 6},
        {"long bar", 2, 1, false, true, 0, 3, 8},
        {"past the seventh floor", 8, 1, false, false, 0, 9, 9},
        {"sixth slot entered directly", 6, 0, false, false, 0, 7, 8},
        {"sixth slot otherwise", 6, 1, false, false, 0, 7, 6},
        {"challenge ending on stage 6", 2, 1, false, true, 6, 3, 6},
        {"challenge ending on stage 7", 2, 1, false, false, 7, 3, 6},
        {"challenge ending on stage 8", 2, 1, false, false, 8, 3, 8},
        {"challenge ending deeper", 2, 1, false, false, 10, 3, 8},
        {"stage 9", 3, 1, false, false, 0, 9, 9},
        {"wave", 3, 1, true, true, 10, 9, 7},
    };
    for (const auto& c : cases)
    {
        NightmareBar::Input input = Entering(c.position, icons);
        input.param = c.param;
        input.wave = c.wave;
        input.longBar = c.longBar;
        input.endStage = c.endStage;
        input.currentStage = c.currentStage;
        EXPECT_EQ(NightmareBar::Compute(input).slotCount, c.slots) << c.name;
    }
}

TEST(NightmareBarTest, SlotsArePackedAndASkippedNinthFloorMovesTheLaterOnesLeft)
{
    Icons icons;
    for (int stage = 1; stage <= 8; ++stage)
        icons.Set(stage, stage);
    // Stage 9 keeps the default 17, and nothing else set in the input marks it as skipped.
    icons.Set(10, 13).Set(11, 15);
    // Entering stage 11 (slot 10) after skipping stage 9: ten slots drawn, slot 8 left out.
    const NightmareBar bar = NightmareBar::Compute(Entering(10, icons));
    EXPECT_EQ(bar.shownSlots, 11);
    // For eleven slots this is 240 - 135 + 11.5 = 116.5. The bar is centred on its full width,
    // with the skipped slot still counted.
    EXPECT_FLOAT_EQ(bar.base, 240.0f - (27.0f * 11 - 27.0f) / 2.0f + 11.5f);
    const std::vector<float> levels = XsOf(bar, "Levels");
    ASSERT_EQ(levels.size(), 10u);
    for (size_t k = 0; k < levels.size(); ++k)
        EXPECT_FLOAT_EQ(levels[k], bar.base + 27.0f * k);
    EXPECT_EQ(XsOf(bar, "Connector").size(), 9u);
    EXPECT_EQ(XsOf(bar, "ClearFloor").size(), 9u);
    EXPECT_TRUE(XsOf(bar, "NotClearFloor").empty());
    EXPECT_TRUE(XsOf(bar, "BossIndicator").empty()) << "the position is past the slots";
    ASSERT_EQ(XsOf(bar, "VemorIndicator").size(), 1u);
    // Slot 10 would stand at 270 from the base; the omitted slot moves the marker one step left to
    // 243, level with the tenth icon.
    EXPECT_FLOAT_EQ(XsOf(bar, "VemorIndicator")[0], bar.base + 27.0f * 10 - 27.0f);
    // The icon of each slot is the icon of the stage after it.
    EXPECT_EQ(bar.items[XsOf(bar, "Connector").size()].frame, 1);
}

TEST(NightmareBarTest, TheLastStageSitsInSlotNineWithItsIconCopied)
{
    Icons icons;
    for (int stage = 1; stage <= 9; ++stage)
        icons.Set(stage, stage);
    // Stage 12 also fills the entry of stage 10 with its icon.
    icons.Set(12, 18).Set(10, 18);
    // Slot 9 reads the icon of stage 10, so the table needs 18 there for the last stage to show
    // its own icon.
    NightmareBar::Input input = Entering(9, icons);
    input.currentStage = 12;
    const NightmareBar bar = NightmareBar::Compute(input);
    const std::vector<float> levels = XsOf(bar, "Levels");
    ASSERT_EQ(levels.size(), 10u);
    int lastLevel = -1;
    // Each match overwrites the one before, leaving the frame of the last icon added.
    for (int i = 0; i < bar.itemCount; ++i)
        if (std::string(bar.items[i].animation) == "Levels")
            lastLevel = bar.items[i].frame;
    EXPECT_EQ(lastLevel, 18);
    EXPECT_FLOAT_EQ(levels.back(), bar.base + 27.0f * 9);
}

TEST(NightmareBarTest, TheBossMarkerShowsOnlyWhileThePositionIsWithinTheSlots)
{
    const Icons icons;
    const struct
    {
        int position;
        bool longBar, shown;
    } cases[] = {{5, false, true}, {6, false, false}, {7, true, true}, {8, true, false}};
    for (const auto& c : cases)
    {
        NightmareBar::Input input = Entering(c.position, icons);
        input.longBar = c.longBar;
        // Holding the stage at 1 keeps the count at 6 or 8; position 8 with its usual stage 9
        // would give nine slots and bring the marker back.
        input.currentStage = 1;
        const NightmareBar bar = NightmareBar::Compute(input);
        ASSERT_EQ(bar.slotCount, c.longBar ? 8 : 6) << c.position;
        EXPECT_EQ(XsOf(bar, "BossIndicator").size(), c.shown ? 1u : 0u) << c.position;
    }
}

TEST(NightmareBarTest, IndicatorsClockAndSlideIn)
{
    const Icons icons;
    NightmareBar::Input input = Entering(2, icons);
    input.runTime = 300;
    input.parTime = 600;
    input.frame = 7;
    input.indicatorFrames = 4;
    NightmareBar bar = NightmareBar::Compute(input);
    // Six slots span five gaps, so the last one stands at 5 * 27 = 135. A run time of 300 against
    // a par of 600 puts the clock halfway, at 67.5.
    EXPECT_EQ(XsOf(bar, "BossIndicator"), std::vector<float>{bar.base + 135.0f});
    EXPECT_EQ(XsOf(bar, "Clock"), std::vector<float>{bar.base + 67.5f});
    // The position marker is the last item. Frame 7 halves to 3, which lies within the four
    // indicator frames.
    EXPECT_EQ(bar.items[bar.itemCount - 1].frame, 3) << "a new marker frame every second update";

    input.wave = true;
    bar = NightmareBar::Compute(input);
    // A wave has seven slots, so its marker stands at 6 * 27 = 162, and the clock is left out
    // although the run time is still set.
    EXPECT_EQ(XsOf(bar, "WaveIndicator"), std::vector<float>{bar.base + 162.0f});
    EXPECT_TRUE(XsOf(bar, "Clock").empty());

    // Entered from the start, the marker slides in from the left over scene frames 10 to 40.
    input.wave = false;
    input.param = 0;
    // The shift falls evenly from 27 to 0: at scene frame 25, 15 of the 30 frames have passed and
    // 13.5 remain. Frames 0 and 55 check that it is held at both ends.
    const struct
    {
        int sceneFrame;
        float shift;
    } slides[] = {{0, 27.0f}, {10, 27.0f}, {25, 13.5f}, {40, 0.0f}, {55, 0.0f}};
    for (const auto& slide : slides)
    {
        input.sceneFrame = slide.sceneFrame;
        bar = NightmareBar::Compute(input);
        EXPECT_FLOAT_EQ(bar.items[bar.itemCount - 1].x, bar.base + 54.0f - slide.shift) << slide.sceneFrame;
        // Challenge 31 mirrors the slide: the same shift is added, so the marker comes in from the
        // right. The field is reset afterwards for the next row.
        input.challenge = 31;
        bar = NightmareBar::Compute(input);
        EXPECT_FLOAT_EQ(bar.items[bar.itemCount - 1].x, bar.base + 54.0f + slide.shift) << slide.sceneFrame;
        input.challenge = 0;
    }
}

} // namespace
