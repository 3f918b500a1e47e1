/*
 * Checks the cards, runes and pills the HUD draws in the bottom right corner, and the name beside
 * them. Each test fills the pocket, runs a frame and reads only the log lines that begin with
 * "pocket". Positions are measured from the screen's edges, so they hold for any screen size. The
 * setup loads the content and then deals the pill colours from a fixed seed, which the tests on
 * pill names depend on.
 */
#include <gtest/gtest.h>

#include <string>

#include "Graphics/DisplayValues.h"
#include "HudTestWorld.h"
#include "core/ids/SeedEffectIds.h"

// The pocket slots in the HUD's bottom right corner, with the HUD offset option at 1 (k = 0).
class HudPocketsTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        if (SetUpStopped())
            return;
        // The cards' names and fronts, and the pill effects' names.
        m_world->GetManager().LoadContent();
        // Pill colours dealt as a run with this seed deals them.
        GetGame().GetItemPool().SetConfig(&m_world->GetManager().GetItemConfig());
        // The item pool needs its configuration before this call. Another seed would give colour 3
        // a different effect and break the checks for "Repeat Pill".
        GetGame().GetItemPool().Init(7, "itempools.xml");
    }
    std::string Frame()
    {
        Hud().Update(Facts());
        return Record([this] { Hud().Render(Facts()); });
    }
    // The HUD's lines about the pocket only.
    std::string PocketDraws()
    {
        const std::string draws = Frame();
        std::string pocket;
        size_t start = 0;
        // A last line without a line break is kept too: its end becomes the text's size, and the
        // next start lies past it and ends the loop.
        while (start < draws.size())
        {
            size_t end = draws.find('\n', start);
            if (end == std::string::npos)
                end = draws.size();
            const std::string line = draws.substr(start, end - start);
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            if (line.rfind("pocket", 0) == 0)
                pocket += line + "\n";
            start = end + 1;
        }
        return pocket;
    }
    // Ends in a line break like the lines from PocketDraws, so a match covers the whole line and
    // 18 can't pass for the start of 180.
    static std::string At(const char* what, float x, float y)
    {
        char line[128];
        std::snprintf(line, sizeof(line), "%s at %.0f,%.0f\n", what, x, y);
        return line;
    }
    float W() const { return ZIRK::Graphics::ScreenWidth; }
    float H() const { return ZIRK::Graphics::ScreenHeight; }
    // The name's line: its text and its y; the x depends on the font's widths.
    static std::string NameLine(const std::string& draws)
    {
        // Cuts the line without its line break, and gives an empty text when no name was drawn.
        const size_t at = draws.find("pocket name");
        return at == std::string::npos ? "" : draws.substr(at, draws.find('\n', at) - at);
    }
};

TEST_F(HudPocketsTest, EmptySlotsDrawNothing)
{
    EXPECT_EQ(PocketDraws(), "");
}

TEST_F(HudPocketsTest, ACardShowsItsFrontAndNameAndTheOlderItemGoesSmallAbove)
{
    Player().Pocket.AddCard(Player(), 1);
    std::string draws = PocketDraws();
    EXPECT_EQ(draws.rfind(At("pocket front Card1", W() - 31.0f, H() - 18.0f), 0), 0u) << draws;
    EXPECT_NE(NameLine(draws).find("\"The Drifter\""), std::string::npos) << draws;

    // With a rune in front, the older card shows its kind's small look above it.
    Player().Pocket.PocketItems[0] = {32, true};
    Player().Pocket.PocketItems[1] = {1, true};
    draws = PocketDraws();
    // Comparing the whole text also fixes the order, small item, front and then name, and rules
    // out further pocket lines. The line break is added back because NameLine drops it.
    EXPECT_EQ(draws, At("pocket CardsSmall frame 0", W() - 24.0f, H() - 34.0f) +
                         At("pocket front Card32", W() - 31.0f, H() - 18.0f) + NameLine(draws) + "\n");
}

TEST_F(HudPocketsTest, WithoutItsFrontACardShowsItsKindsRow)
{
    // The seed that hides card names hides the fronts: each kind's large look, at the slot itself.
    GetGame().GetSeeds().AddSeedEffect(SeedHiddenCardNames);
    // Each pair names a card id and the sheet and frame of its kind. These looks stand 28 left of
    // the edge, where a card's front stands 31 left.
    const struct
    {
        int32_t Card;
        const char* Look;
    } cases[] = {{1, "pocket Cards frame 0"},  {23, "pocket Cards frame 1"}, {33, "pocket Runes frame 0"},
                 {37, "pocket Runes frame 1"}, {41, "pocket Runes frame 2"}, {49, "pocket Pickups frame 0"},
                 {50, "pocket Pickups frame 1"}, {51, "pocket Cards frame 5"}};
    for (const auto& c : cases)
    {
        // Overwrites the front slot, so each case replaces the card of the one before.
        Player().Pocket.PocketItems[0] = {c.Card, true};
        const std::string draws = PocketDraws();
        EXPECT_EQ(draws.rfind(At(c.Look, W() - 28.0f, H() - 18.0f), 0), 0u) << "card " << c.Card << ": " << draws;
    }
}

TEST_F(HudPocketsTest, PillsShowTheirColourAndTheirNameOnlyOnceIdentified)
{
    // Pill frames count from 0 and colours from 1, so colour 3 is frame 2, on the small sheet as
    // well.
    Player().Pocket.AddPill(Player(), 3);
    std::string draws = PocketDraws();
    EXPECT_EQ(draws.rfind(At("pocket Pills frame 2", W() - 28.0f, H() - 18.0f), 0), 0u) << draws;
    EXPECT_NE(NameLine(draws).find("\"???\""), std::string::npos) << draws;

    // Seed 7 deals effect 46 to colour 3.
    GetGame().GetItemPool().IdentifyPill(3);
    draws = PocketDraws();
    EXPECT_NE(NameLine(draws).find("\"Repeat Pill\""), std::string::npos) << draws;

    Player().Pocket.PocketItems[1] = {3, false};
    Player().Pocket.PocketItems[0] = {5, false};
    draws = PocketDraws();
    EXPECT_NE(draws.find(At("pocket PillsSmall frame 2", W() - 24.0f, H() - 34.0f)), std::string::npos) << draws;
}

TEST_F(HudPocketsTest, TheNameIsRightAlignedTenAboveTheSlot)
{
    Player().Pocket.AddCard(Player(), 1);
    const std::string shortName = NameLine(PocketDraws());
    // The new card takes the front slot, so the name drawn changes to the second card's.
    Player().Pocket.AddCard(Player(), 9);
    const std::string longName = NameLine(PocketDraws());
    float shortX = 0, shortY = 0, longX = 0, longY = 0;
    // Reads from the last " at " in the line, so the same words within a name would not mislead
    // it. Without a name line the substr call throws, which also fails the test.
    ASSERT_EQ(std::sscanf(shortName.substr(shortName.rfind(" at ")).c_str(), " at %f,%f", &shortX, &shortY), 2);
    ASSERT_EQ(std::sscanf(longName.substr(longName.rfind(" at ")).c_str(), " at %f,%f", &longX, &longY), 2);
    // The slot is 18 above the bottom edge and the name 10 above that, hence 28.
    EXPECT_EQ(shortY, H() - 28.0f);
    EXPECT_EQ(longY, H() - 28.0f);
    // The text ends 16 left of the slot, so its start moves with its width.
    EXPECT_LT(shortX, W() - 44.0f);
    EXPECT_NE(shortX, longX) << shortName << " / " << longName;
}

TEST_F(HudPocketsTest, SpecialSeedsHideOrGarbleTheNames)
{
    struct Case
    {
        int32_t Seed;
        bool IsCard;
        // Null: the identified pill's own name.
        const char* NameExpected;
        bool FrontDrawn;
    };
    const Case cases[] = {
        {SeedHiddenCardNames, true, "\"???\"", false},
        {SeedHiddenCardNames, false, nullptr, false},
        {SeedHiddenPocketNames, true, "\"???\"", true},
        {SeedHiddenPocketNames, false, "\"???\"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "seed " << c.Seed << (c.IsCard ? " card" : " pill"));
        // Starts each case in a new world, because seed effects and pocket items would otherwise
        // add up. This teardown undoes the setup made before the test, and the one made by the
        // last case is left for the framework to undo.
        TearDown();
        SetUp();
        GetGame().GetItemPool().IdentifyPill(3);
        GetGame().GetSeeds().AddSeedEffect(c.Seed);
        if (c.IsCard)
            Player().Pocket.AddCard(Player(), 1);
        else
            Player().Pocket.AddPill(Player(), 3);
        const std::string draws = PocketDraws();
        if (c.NameExpected != nullptr)
            EXPECT_NE(NameLine(draws).find(c.NameExpected), std::string::npos) << draws;
        else
            EXPECT_NE(NameLine(draws).find("\"Repeat Pill\""), std::string::npos) << draws;
        // Only cards have a front. The seed for card names takes it away, while the one for all
        // pocket names hides the text and leaves the front.
        EXPECT_EQ(draws.find("pocket front") != std::string::npos, c.FrontDrawn) << draws;
    }
}

TEST_F(HudPocketsTest, TheGarblingSeedChangesTheNameTheSameWayEveryFrame)
{
    Player().Pocket.AddCard(Player(), 9);
    // The plain name is taken before the seed is added, as the reference the garbled one has to
    // differ from.
    const std::string plain = NameLine(PocketDraws());
    GetGame().GetSeeds().AddSeedEffect(SeedGarbledNames);
    const std::string garbled = NameLine(PocketDraws());
    EXPECT_NE(garbled, plain);
    // Another step and frame must give the same letters, or the name would flicker on screen.
    EXPECT_EQ(NameLine(PocketDraws()), garbled);
}

TEST_F(HudPocketsTest, AFrameWithBothSlotsFullAndGarbledNamesAllocatesNothing)
{
    GetGame().GetSeeds().AddSeedEffect(SeedGarbledNames);
    // A card in front and a pill behind it cover the large and the small drawing in one frame.
    Player().Pocket.PocketItems[0] = {9, true};
    Player().Pocket.PocketItems[1] = {3, false};
    // The facts are built before the counting starts, so only the HUD's own step, drawing and
    // presenting are measured.
    const uint64_t allocations = AllocationsOfAStepAndAFrame(Facts());
    if (AllocationCounter::IsAvailable())
    {
        EXPECT_EQ(allocations, 0u);
    }
}
