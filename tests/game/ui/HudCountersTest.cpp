/*
 * Checks the HUD's counters, boss bar, goal mark, statistics panel, charge bar and active item
 * icon by the text of what it draws. A test changes the player, level or options, runs Update and
 * then Render on facts taken from the game, and searches the recorded lines or reads the HUD's own
 * fields. Update moves the timers before Render draws, so a timer set to 8 is first seen at 7.
 * State carries over from one frame to the next within a test, which makes the order of the steps
 * matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "BuildDir.h"
#include "Filesys/FileManager.h"
#include "HudTestWorld.h"
#include "level/Level.h"
#include "room/Room.h"
#include "core/ids/SeedEffectIds.h"
#include "Graphics/ImageManager.h"
#include "core/ResourcePaths.h"

class HudCountersTest : public HudTest
{
protected:
    // One logic frame of the HUD, then the whole HUD drawn.
    std::string Frame()
    {
        Hud().Update(Facts());
        return Record([this] { Hud().Render(Facts()); });
    }
    // Matches any part of the log, so an expected text may stop short of a line's end; one with a
    // line break in it also proves that the two draws follow each other directly.
    static bool Has(const std::string& draws, const std::string& line)
    {
        return draws.find(line) != std::string::npos;
    }
};

TEST_F(HudCountersTest, CountersFollowThePocketFrameByFrame)
{
    // Counts are padded to two digits, so 5 coins read 05. The three rows lie 12 pixels apart, at
    // y 44, 56 and 68, each with its count 16 right of the icon and 1 lower.
    Player().AddCoins(5);
    std::string draws = Frame();
    EXPECT_TRUE(Has(draws, "pickup frame 0 at 20,44\ncount 05 at 36,45")) << draws;
    EXPECT_TRUE(Has(draws, "pickup frame 2 at 20,56\ncount 00 at 36,57")) << draws;
    EXPECT_TRUE(Has(draws, "pickup frame 1 at 20,68\ncount 00 at 36,69")) << draws;

    Player().AddCoins(7);
    Player().AddBombs(3);
    Player().AddKeys(1);
    draws = Frame();
    EXPECT_TRUE(Has(draws, "count 12 at 36,45")) << draws;
    EXPECT_TRUE(Has(draws, "pickup frame 2 at 20,56\ncount 03")) << draws;
    EXPECT_TRUE(Has(draws, "pickup frame 1 at 20,68\ncount 01")) << draws;

    // Golden ones change the icons, not the counts.
    Player().Pocket.AddGoldenBomb();
    Player().AddGoldenKey();
    draws = Frame();
    // The bomb icon goes from frame 2 to 6 and the key icon from 1 to 3.
    EXPECT_TRUE(Has(draws, "pickup frame 6 at 20,56\ncount 03")) << draws;
    EXPECT_TRUE(Has(draws, "pickup frame 3 at 20,68\ncount 01")) << draws;
}

TEST_F(HudCountersTest, TheOffsetOptionMovesTheCorner)
{
    // The fixture's option of 1 puts the coin icon at 20,44; at 0 it moves 20 left and 12 up, to
    // 0,32.
    m_world->GetManager().GetOptions().HudOffset = 0.0f;
    const std::string draws = Frame();
    EXPECT_TRUE(Has(draws, "pickup frame 0 at 0,32")) << draws;
}

TEST_F(HudCountersTest, TheBossBarFollowsTheBossesHealth)
{
    // The bar's place depends on this option, and the checks at y 8 need the bar at the top.
    m_world->GetManager().GetOptions().BossHpOnBottom = 0;
    EXPECT_FALSE(Has(Frame(), "boss bar"));
    Hud().ShowBossHealth(1.0f);
    EXPECT_EQ(Hud().BossAppearTimer, 8);
    EXPECT_EQ(Hud().BossHitTimer, -1);
    // The bar comes up blinking orange: odd values bright, even ones dark.
    const std::string first = Frame();
    EXPECT_TRUE(Has(first, "boss bar at 166,8 fill 110.0 colour 0.87,0.40")) << "7 left\n" << first;
    EXPECT_TRUE(Has(Frame(), "boss bar at 166,8 fill 110.0 colour 0.60,0.25")) << "6 left";
    // The two frames above took the timer from 8 to 6. Six more bring it to 0, so the next frame
    // shows the resting red.
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_TRUE(Has(Frame(), "fill 110.0 colour 0.80,0.00"));

    // A lower value on a bar already showing starts the hit timer instead of the appear timer. The
    // fill is 110 * 0.5 = 55, and the even frames darken the red from 0.80 to 0.48.
    Hud().ShowBossHealth(0.5f);
    EXPECT_EQ(Hud().BossHitTimer, 8);
    EXPECT_TRUE(Has(Frame(), "fill 55.0 colour 0.80,0.00")) << "7 left";
    EXPECT_TRUE(Has(Frame(), "fill 55.0 colour 0.48,0.00")) << "6 left";

    Hud().BossBarAtBottom = true;
    EXPECT_TRUE(Has(Frame(), "boss bar at 166,230"));
    // A negative health takes the bar away.
    Hud().ShowBossHealth(-1.0f);
    EXPECT_FALSE(Has(Frame(), "boss bar"));
    EXPECT_FALSE(Hud().BossBarAtBottom) << "a bar that is not drawn returns to the top";
}

// The bar's sheet gets quads queued only while a boss bar shows.
TEST_F(HudCountersTest, TheBossBarSheetIsDrawnOnlyWhileTheBarShows)
{
    // The search below compares pointers, so it relies on this load giving the same image that the
    // HUD's own sprite draws from.
    const ZIRK::Graphics::ImageHandle sheet = ResourcePaths::LoadImage("gfx/ui/ui_bosshealthbar.png");
    ASSERT_NE(sheet.Get(), nullptr);
    const auto queued = [&] {
        // Presenting first drops what an earlier frame queued; otherwise the last check would
        // still find the quads of the frame that showed the bar.
        ZIRK::Graphics::g_GraphicsManager.Present();
        Frame();
        const ZIRK::Graphics::ImageManager& images = ZIRK::Graphics::g_ImageManager;
        // Quads can wait in either of two lists, so the sheet counts as drawn when it is found in
        // one of them.
        for (size_t i = 0; i < images.GetOrderedCount(); ++i)
            if (images.GetOrderedImage(i) == sheet.Get())
                return true;
        for (size_t i = 0; i < images.GetDrawListSize(); ++i)
            if (images.GetDrawListImage(i) == sheet.Get())
                return true;
        return false;
    };
    EXPECT_FALSE(queued());
    Hud().ShowBossHealth(0.5f);
    EXPECT_TRUE(queued());
    Hud().ShowBossHealth(-1.0f);
    EXPECT_FALSE(queued());
}

TEST_F(HudCountersTest, TheWholeHudHidesUnderItsSeedAndDuringTransitions)
{
    // The HUD has to draw something here, or the empty results below would prove nothing.
    EXPECT_NE(Frame(), "");
    Hud().Visible = false;
    EXPECT_EQ(Frame(), "");
    // Made visible again so that only the seed effect can account for the next empty frame.
    Hud().Visible = true;
    GetGame().GetSeeds().AddSeedEffect(SeedNoHud);
    EXPECT_EQ(Frame(), "");
}

TEST_F(HudCountersTest, AChallengeOrDailyRunShowsWhereItEndsBesideItsStatusIcon)
{
    // Stages 6 and 8 give frames 0 and 1, while stages 10 and 11 have two frames each, chosen by
    // the path. A stage without a mark of its own, such as 9, gives frame -1. The difficulty picks
    // the normal or the hard animation.
    const struct
    {
        int32_t EndStage;
        bool AltPath;
        int32_t Difficulty;
        const char* Mark;
    } cases[] = {
        {6, false, 0, "goal completion_normal frame 0"},  {8, false, 0, "goal completion_normal frame 1"},
        {10, false, 0, "goal completion_normal frame 2"}, {10, true, 0, "goal completion_normal frame 3"},
        {11, false, 1, "goal completion_hard frame 4"},   {11, true, 1, "goal completion_hard frame 5"},
        {9, false, 0, "goal completion_normal frame -1"},
    };
    for (const auto& c : cases)
    {
        // Editing a copy of the facts sets the goal directly, so the drawing is tested apart from
        // how the game works out a challenge's end. Update and Render have to get the same copy.
        HudFrame facts = Facts();
        facts.Challenge = 3;
        facts.Difficulty = c.Difficulty;
        facts.GoalEndStage = c.EndStage;
        facts.GoalAltPath = c.AltPath;
        Hud().Update(facts);
        const std::string draws = Record([&] { Hud().Render(facts); });
        // The challenge's icon alone at x 20 (hard difficulty adds none in a challenge), then
        // the mark 16 + 4 further right on the same row.
        EXPECT_TRUE(Has(draws, std::string(c.Mark) + " at 40,84")) << c.EndStage << " " << c.AltPath << ": " << draws;
    }
}

TEST_F(HudCountersTest, TheGoalComesFromTheChallengeOrTheDailyRun)
{
    // The end stage of challenge 3 comes from the loaded content; before a challenge is set the
    // goal stage is 0, which stands for no goal.
    m_world->GetManager().LoadContent();
    EXPECT_EQ(Facts().GoalEndStage, 0);
    GetGame().Challenge = 3;
    EXPECT_EQ(Facts().GoalEndStage, 8);
    GetGame().Challenge = 0;
    EXPECT_FALSE(Has(Frame(), "goal"));
}

TEST_F(HudCountersTest, StatisticChangesShowTheirDeltaForTwoSeconds)
{
    m_world->GetManager().GetOptions().FoundHUD = 1;
    // Takes the baseline snapshot that later changes are measured against.
    Frame();
    EXPECT_EQ(Hud().StatDeltaTimers[HUD::StatTears], 0) << "the first snapshot shows no change";
    // A higher fire delay means slower shots, so this rise is shown in red and the fall below in
    // green.
    Player().Stats.MaxFireDelay += 1;
    std::string draws = Frame();
    EXPECT_TRUE(Has(draws, "delta +1 red alpha 0.500")) << draws;
    // The delta is taken from the previous frame's value: the panel shows -2, not the -1 that
    // would remain if it were added to the +1 still showing.
    Player().Stats.MaxFireDelay -= 2;
    Player().Stats.Damage += 1.5f;
    draws = Frame();
    EXPECT_TRUE(Has(draws, "delta -2 green")) << draws;
    EXPECT_TRUE(Has(draws, "delta +1.50 green")) << draws;
    // The damage timer stands at 120 after the frame that saw the change. After 119 more it is 1,
    // and the next one ends it and clears the delta.
    for (int i = 0; i < 119; ++i)
        Frame();
    EXPECT_EQ(Hud().StatDeltaTimers[HUD::StatDamage], 1);
    draws = Frame();
    EXPECT_EQ(Hud().StatDeltaTimers[HUD::StatDamage], 0);
    EXPECT_FLOAT_EQ(Hud().StatDeltas[HUD::StatDamage], 0.0f);
    EXPECT_FALSE(Has(draws, "delta")) << draws;
}

TEST_F(HudCountersTest, TheChargeBarFollowsTheActiveItem)
{
    m_world->GetManager().LoadContent();
    const ItemConfig& items = m_world->GetManager().GetItemConfig();
    int32_t item = 0;
    // Looks the item up by its charge count instead of fixing an id. Ids without an item return
    // null and are passed over.
    for (int32_t id = 1; id < 600 && item == 0; ++id)
        if (const ItemConfig::Item* config = items.GetCollectible(id); config != nullptr && config->MaxCharges == 4)
            item = id;
    ASSERT_NE(item, 0) << "the catalogue holds an active item of four charges";
    Player().Actives.ActiveItems[0] = item;
    Player().Actives.ActiveCharge = 1;
    // One charge of four fills a quarter of the bar.
    EXPECT_TRUE(Has(Frame(), "bar at 56,29 fill 0.250 battery 0.000 alpha 1.00 overlay BarOverlay4"));
    Player().Actives.ActiveCharge = 4;
    // Nine battery charges on a four-charge item would be 2.25 bars without the limit.
    Player().Actives.BatteryCharge = 9;
    std::string draws = Frame();
    EXPECT_TRUE(Has(draws, "fill 1.000 battery 1.000")) << "a battery fills only up to full";
    // Full: the icon is outlined at four one-pixel offsets.
    EXPECT_TRUE(Has(draws, "at 21,12 alpha 1.00") && Has(draws, "at 23,12 alpha 1.00")) << draws;
    Hud().ChargeFlashTimer = 8;
    EXPECT_FALSE(Has(Frame(), " flashing")) << "7 left: the fill shows";
    EXPECT_TRUE(Has(Frame(), " flashing")) << "6 left: the fill blinks off";
}

// The active item's icon is looked up again when the item changes or the player asks for it,
// and the ask is then spent.
TEST_F(HudCountersTest, TheActiveIconIsReloadedOnAChangeOfItemOrWhenAsked)
{
    // The steps run on one HUD, so each is judged against the item left by the step before: a new
    // item, the same one asked for again, a change, no change, and an empty slot that gives id 0.
    const struct
    {
        int32_t Item;
        bool Asked;
        int32_t Shown;
    } steps[] = {{105, false, 105}, {105, true, 105}, {45, false, 45}, {45, false, 45}, {0, true, 0}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.Item << (step.Asked ? " asked" : ""));
        Player().Actives.ActiveItems[0] = step.Item;
        Player().Actives.RefreshRequested = step.Asked;
        Hud().Update(Facts());
        EXPECT_EQ(Hud().ActiveItemId, step.Shown);
        EXPECT_FALSE(Player().Actives.RefreshRequested);
    }
}

TEST_F(HudCountersTest, AStepAndAFrameAllocateNothing)
{
    // The statistics panel, the boss bar, an item text and both minimap views are switched on so
    // that the measured frame runs their drawing as well.
    m_world->GetManager().GetOptions().FoundHUD = 1;
    Player().AddCoins(3);
    Player().Stats.Damage += 1.0f;
    Hud().ShowBossHealth(0.5f);
    Hud().ShowItemText("Luck Up", "", false, false);
    GetGame().GetMinimap().SmallAlpha = 1.0f;
    GetGame().GetMinimap().LargeAlpha = 1.0f;
    const uint64_t allocations = AllocationsOfAStepAndAFrame(Facts());
    // Where allocations can't be counted the frames are still run, but nothing is checked.
    if (AllocationCounter::IsAvailable())
    {
        EXPECT_EQ(allocations, 0u);
    }
}

// The panel's devil chance is the room's chance, clamped to 1, on a floor where a devil room
// can come; the first floor has none.
TEST_F(HudCountersTest, TheDevilChanceIsTheRoomsWhereADevilRoomCanCome)
{
    Level& level = m_world->GetLevel();
    RoomLayout boss;
    boss.Type = 5;
    boss.Doors = 0x0F;
    LevelGenerator::Room place;
    place.X = 6;
    place.Y = 5;
    level.SetStage(2, 0);
    level.SeedFloor(1);
    ASSERT_TRUE(level.PlaceRoom(place, &boss, 1));
    // The placed room is the first in the floor's list, so its index is 0.
    level.SetLastBossRoomListIndex(0);
    // This damage stays recorded through all the cases, which then differ only in the stage and in
    // state flag 2.
    GetGame().GetRoom()->SetRedHeartDamage();
    const struct
    {
        int32_t Stage;
        bool FloorHurt;
        float Chance;
    } cases[] = {{2, true, 0.36f}, {2, false, 1.0f}, {1, true, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Stage);
        level.SetStage(c.Stage, 0);
        level.SetStateFlag(2, c.FloorHurt);
        level.SetStateFlag(0, true);
        Hud().Update(Facts());
        EXPECT_NEAR(Hud().CurrentStats[HUD::StatDevilChance], c.Chance, 1e-5f);
    }
}

// More than nine angel donations halve the share of the angel chance still missing.
TEST_F(HudCountersTest, MoreThanNineAngelDonationsRaiseTheAngelChanceByHalfWhatIsMissing)
{
    // The base chance here is 0.5. Nine donations leave it there; the tenth adds half of the
    // missing 0.5, giving 0.75.
    const struct
    {
        int32_t Donations;
        float Chance;
    } cases[] = {{9, 0.5f}, {10, 0.75f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Donations);
        HudFrame facts = Facts();
        facts.AngelRoomsAllowed = true;
        facts.DevilRoomDeals = 0;
        facts.AngelDonations = c.Donations;
        Hud().Update(facts);
        EXPECT_FLOAT_EQ(Hud().CurrentStats[HUD::StatAngelChance], c.Chance);
    }
}

// The jars and the moving box show how full they are: one cell of their built sheet per state.
TEST_F(HudCountersTest, TheJarsAndTheMovingBoxShowHowFullTheyAre)
{
    // Cells are 32 pixels wide. The jar counts half hearts and rounds up, so 1 shows cell 1 and 20
    // shows cell 10, where it stays for 24. The fly sheet has 11 cells to a row: 10 flies are the
    // last cell of the first row, 11 start the second, and 25 stop at cell 20, which is 11 + 9 and
    // so lies at 288,32.
    const struct
    {
        int32_t Item;
        int32_t JarHearts, JarFlies, Held;
        const char* Draw;
    } cases[] = {
        {523, 0, 0, 0, "movingbox.png 0,0 at 22,12"},
        {523, 0, 0, 1, "movingbox.png 32,0 at 22,12"},
        {290, 0, 0, 0, "thejar.png 0,0 at 22,12"},
        {290, 1, 0, 0, "thejar.png 32,0 at 22,12"},
        {290, 20, 0, 0, "thejar.png 320,0 at 22,12"},
        {290, 24, 0, 0, "thejar.png 320,0 at 22,12"},
        {434, 0, 10, 0, "jarofflies.png 320,0 at 22,12"},
        {434, 0, 11, 0, "jarofflies.png 0,32 at 22,12"},
        {434, 0, 25, 0, "jarofflies.png 288,32 at 22,12"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Draw);
        Player().Actives.ActiveItems[0] = c.Item;
        Player().Health.JarHearts = c.JarHearts;
        Player().JarFlies = c.JarFlies;
        // The box's look follows the size of this list, so default items are enough.
        Player().ChargedItems.resize(c.Held);
        const std::string draws = Frame();
        EXPECT_TRUE(Has(draws, c.Draw)) << draws;
    }
}

// In wave mode the cleared last boss room of stage 7 shows the wave donation machine's break
// chance beside the status row.
TEST_F(HudCountersTest, TheClearedLastBossRoomOfTheWavesShowsTheBreakChance)
{
    Level& level = m_world->GetLevel();
    RoomLayout boss;
    boss.Type = 5;
    LevelGenerator::Room place;
    place.X = 6;
    place.Y = 5;
    level.SetStage(7, 0);
    level.SeedFloor(1);
    ASSERT_TRUE(level.PlaceRoom(place, &boss, 1));
    level.SetLastBossRoomListIndex(0);
    // Grid places count along rows of 13, so this is the square at X 6, Y 5 where the boss room
    // was placed. The check on the list index below confirms that it is the current room.
    level.SetCurrentRoomIndex(6 + 5 * 13);
    RoomDescriptor& current = level.GetCurrentRoomDesc();
    ASSERT_EQ(current.ListIndex, 0);
    current.SetFlag(RoomDescriptor::kFlagClear, true);
    GetGame().Difficulty = 2;
    m_world->GetManager().GetPersistentGameData().EditRecord().Counters[159] = 200;
    std::string draws = Frame();
    EXPECT_TRUE(Has(draws, "count 20%")) << draws;
    // Only the clear flag changes between the two frames, so the missing percentage comes from it
    // alone.
    current.SetFlag(RoomDescriptor::kFlagClear, false);
    draws = Frame();
    EXPECT_FALSE(Has(draws, "%")) << draws;
}
