/*
 * Pins down how Seeds turns a 32-bit start seed into nine-character text and back, how the stage
 * and player seeds follow from it, and how the special seed codes act. The expected values are
 * constants, so a change in the arithmetic fails even where encoder and decoder still agree with
 * each other. Zero runs through the checks as the answer for refused text, for a stage index
 * outside the table and for an unknown code. The special seed tables stay within ids 0 to 76, and
 * the numbers just outside that range are tried as well.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "CapturedLog.h"
#include "save/Seeds.h"

namespace {

// A start seed and its text, compared in both directions.
struct TextCase
{
    uint32_t Seed;
    const char* Text;
};

// Released texts: a change here breaks every seed players have written down.
constexpr TextCase kGoldenTexts[] = {
    {0x00000001u, "YRC3 6FS0"}, {0x00000002u, "YRC3 6FKN"}, {0x12345678u, "0H26 S52J"}, {0xDEADBEEFu, "RZYC B8EZ"},
    {0xFFFFFFFFu, "MS7G D4G8"}, {0x80000000u, "ERC3 6F6K"}, {0xA3C59E17u, "AAAA AACN"},
};

// Index 4 is left out, as it holds the space between the two groups of four.
constexpr size_t kSymbolPositions[] = {0, 1, 2, 3, 5, 6, 7, 8};
// These are 32 symbols, without I, O, U and V. Eight symbols of five bits carry 40 bits, eight
// more than a seed needs, and that surplus lets the decoder notice a wrong symbol.
constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTWXYZ0123456789";

TEST(SeedTextTest, GoldenSeedsAndTextsRoundTrip)
{
    for (const TextCase& c : kGoldenTexts)
    {
        EXPECT_EQ(Seeds::Seed2String(c.Seed), c.Text);
        EXPECT_EQ(Seeds::String2Seed(c.Text), c.Seed) << c.Text;
        EXPECT_TRUE(Seeds::IsStringValidSeed(c.Text));
    }
}

TEST(SeedTextTest, RandomSeedsRoundTripAndEveryOneSymbolChangeIsRefused)
{
    // std::mt19937 gives the same sequence with any standard library, so a failure repeats with
    // the same text.
    std::mt19937 random(1234);
    for (int i = 0; i < 100000; ++i)
    {
        // The low bit is set because a seed of 0 could not be told from the 0 that String2Seed
        // returns for refused text.
        const uint32_t seed = random() | 1u;
        const std::string text = Seeds::Seed2String(seed);
        ASSERT_EQ(Seeds::String2Seed(text), seed) << text;
        // Only one seed in a hundred goes through the symbol changes: 1000 seeds, 8 positions and
        // 31 other symbols already make 248000 decodings.
        if (i % 100 != 0)
            continue;
        for (size_t position : kSymbolPositions)
            for (const char* symbol = kAlphabet; *symbol != '\0'; ++symbol)
            {
                // Writing the same symbol back would leave the text valid.
                if (*symbol == text[position])
                    continue;
                std::string changed = text;
                changed[position] = *symbol;
                ASSERT_EQ(Seeds::String2Seed(changed), 0u) << text << " -> " << changed;
            }
    }
}

TEST(SeedTextTest, MalformedTextsAndLookAlikesAreRefused)
{
    // Apart from the empty one, these are golden texts with one thing wrong, so a text that gets
    // through points at the rule that failed.
    const char* const refused[] = {
        "YRC3 6FS",   // eight characters
        "YRC3 6FS00", // ten characters
        "YRC3-6FS0",  // no space in the middle
        "yrc3 6fs0",  // lower case
        "YRC3 6FSO",  // letter O for the digit 0
        "IH26 S52J", // I is not a symbol
        "VH26 S52J", // nor V
        "UH26 S52J", // nor U
        "",
    };
    for (const char* text : refused)
        EXPECT_EQ(Seeds::String2Seed(text), 0u) << text;
    // The explicit length keeps the zero byte in the view. Code that went through a C string would
    // lose it, see nine good characters and accept the text.
    EXPECT_EQ(Seeds::String2Seed(std::string_view("0H26 S52J\0", 10)), 0u);
}

TEST(SeedsTest, StageAndPlayerSeedsFollowTheStartSeed)
{
    Seeds seeds;
    // The return value is the player seed, which GetPlayerInitSeed has to repeat after thirteen
    // stage seeds have been read.
    EXPECT_EQ(seeds.InitFromStartSeed(0x12345678u), 0xF77B3543u);
    const uint32_t stages[13] = {0x4BF2DC92u, 0xC28C8761u, 0x1C5D1783u, 0xA656B520u, 0x709C63BCu,
                                 0x9B0FEF86u, 0xB36E122Fu, 0x9003D022u, 0x9103AA6Eu, 0x12A3DF2Au,
                                 0x7777A4F4u, 0x4C99504Cu, 0x678A7A76u};
    for (int stage = 0; stage < 13; ++stage)
        EXPECT_EQ(seeds.GetStageSeed(stage), stages[stage]) << stage;
    EXPECT_EQ(seeds.GetPlayerInitSeed(), 0xF77B3543u);
    EXPECT_EQ(seeds.GetNextSeed(), 0x1C1453E5u);
    EXPECT_EQ(seeds.GetStartSeedString(), "0H26 S52J");

    // Forgetting moves that one stage on to a further fixed value: stage 4 goes from 0x709C63BC to
    // 0x429DF124 and then to 0x52112C24, while stages 3 and 5 keep theirs.
    seeds.ForgetStageSeed(4);
    EXPECT_EQ(seeds.GetStageSeed(4), 0x429DF124u);
    seeds.ForgetStageSeed(4);
    EXPECT_EQ(seeds.GetStageSeed(4), 0x52112C24u);
    EXPECT_EQ(seeds.GetStageSeed(3), 0xA656B520u);
    EXPECT_EQ(seeds.GetStageSeed(5), 0x9B0FEF86u);

    Seeds other;
    other.InitFromStartSeed(1);
    EXPECT_EQ(other.GetStageSeed(0), 0x00800001u);
    EXPECT_EQ(other.GetStageSeed(12), 0x24D02C4Du);
    EXPECT_EQ(other.GetPlayerInitSeed(), 0xC24A29A5u);
}

TEST(SeedsTest, StageIndexOutsideTheTableIsRefused)
{
    CapturedLog log;
    Seeds seeds;
    seeds.InitFromStartSeed(1);
    EXPECT_EQ(seeds.GetStageSeed(13), 0u);
    EXPECT_EQ(seeds.GetStageSeed(-1), 0u);
    // Index 13 is one past the end, so the last stage, 12, must still have the value that start
    // seed 1 gives it.
    seeds.ForgetStageSeed(13);
    EXPECT_EQ(seeds.GetStageSeed(12), 0x24D02C4Du);
}

TEST(SeedsTest, RestartResetAndInvalidTexts)
{
    CapturedLog log;
    Seeds seeds;
    // Set by hand and expected to outlast InitFromStartSeed, both restarts and the refused text
    // below.
    seeds.CustomRun = true;
    seeds.InitFromStartSeed(0xDEADBEEFu);
    seeds.Restart(false);
    EXPECT_EQ(seeds.GetStartSeed(), 0xDEADBEEFu);
    EXPECT_EQ(seeds.GetStageSeed(0), 0x5C78091Cu);
    seeds.Restart(true);
    EXPECT_NE(seeds.GetStartSeed(), 0u);

    seeds.SetStartSeed("not valid");
    EXPECT_TRUE(seeds.IsInitialized());
    EXPECT_TRUE(seeds.IsCustomRun());

    seeds.AddSeedEffect(5);
    // Kept to show that Reset drops the start seed, the custom flag and the effects but leaves the
    // stage table: stage 0 still reads the same afterwards, and the log has the error about the
    // unset seed.
    const uint32_t stage0 = seeds.GetStageSeed(0);
    seeds.Reset();
    EXPECT_FALSE(seeds.IsInitialized());
    EXPECT_FALSE(seeds.IsCustomRun());
    EXPECT_EQ(seeds.CountSeedEffects(), 0);
    EXPECT_EQ(seeds.GetStageSeed(0), stage0);
    EXPECT_TRUE(log.Contains("Error: Game Start Seed was not set.\n"));

    Seeds copy = seeds;
    // A start seed of 0 stands for no choice, so another one is put in its place.
    copy.InitFromStartSeed(0);
    EXPECT_NE(copy.GetStartSeed(), 0u);
}

// The codes chosen for the special seeds; each is stored only as its digest.
struct CodeCase
{
    // Not unique: 9 has three texts, and 25, 33 and 54 have two.
    int32_t Id;
    const char* Text;
};
// Trailing spaces are part of a text. Entries of eight characters, such as "INFINITE", count on
// GetSeedEffect to pad them to nine. The ids have gaps, 22 for one, so a row's place says nothing
// about its id.
constexpr CodeCase kCodes[] = {
    {1, "NO ROCKS!"},
    {2, "ALL ROCKS"},
    {3, "HIDDEN UP"},
    {4, "BIG VOICE"},
    {5, "TINY YOU "},
    {6, "SLOW TIME"},
    {7, "FAST FOOT"},
    {8, "DOUBLE UP"},
    {9, "GOOD LUCK"},
    {9, "LUCKY ONE"},
    {9, "FOUR LEAF"},
    {10, "NO MUSIC "},
    {11, "ALL OPEN "},
    {12, "DARK ROOM"},
    {13, "GOD MODE "},
    {14, "NO HUD ON"},
    {15, "LOUD BOOM"},
    {16, "INFINITE"},
    {17, "ONE HEART"},
    {18, "STATUS ON"},
    {19, "ALWAYS IN"},
    {20, "NO SHOPS "},
    {21, "ROOMS OUT"},
    {23, "CHAMPION"},
    {24, "NO ITEMS "},
    {25, "HARD MODE"},
    {25, "TOUGH RUN"},
    {26, "BLUE MOON"},
    {27, "RED SOUP "},
    {28, "GOLD RUSH"},
    {29, "BOMB FOOL"},
    {30, "KEY HOUND"},
    {32, "PAIN GAIN"},
    {33, "UNSEEN  "},
    {33, "VOID WALK"},
    {35, "PIXELATE"},
    {36, "BLURRY VU"},
    {37, "TILT VIEW"},
    {38, "NO DOORS "},
    {41, "OLD FILM "},
    {42, "NEON GLOW"},
    {43, "INVERTED"},
    {44, "GREY OUT "},
    {46, "SPIN ROOM"},
    {47, "TALL BODY"},
    {48, "SHORT ONE"},
    {52, "HUNGRY ME"},
    {53, "QUIET ONE"},
    {54, "SHAKE OFF"},
    {54, "WOBBLY UP"},
    {55, "CURSED US"},
    {56, "ORBIT ONE"},
    {57, "ORBIT TWO"},
    {58, "ORBIT SIX"},
    {59, "ORBIT RED"},
    {60, "ORBIT OLD"},
    {61, "ORBIT DUO"},
    {62, "ORBIT ALL"},
    {63, "SPIRAL ON"},
    {64, "SPIRAL UP"},
    {65, "SPIRAL IN"},
    {66, "SPIRAL OV"},
    {67, "SPIRAL OW"},
    {68, "SPIRAL OX"},
    {70, "ALL ORBIT"},
    {71, "FLOOR OUT"},
    {72, "LONG TRIP"},
    {73, "NO RETURN"},
    {74, "SMALL FOV"},
    {75, "WIDE VIEW"},
    {76, "LAST ONE "},
};

TEST(SpecialSeedsTest, EveryCodeIsRecognisedAndIsNeverASeedText)
{
    for (const CodeCase& c : kCodes)
    {
        EXPECT_EQ(Seeds::GetSeedEffect(c.Text, true), c.Id) << c.Text;
        // Codes and seeds are entered in the same field, so a code that also decoded as a seed
        // would be ambiguous.
        EXPECT_EQ(Seeds::String2Seed(c.Text), 0u) << c.Text;
    }
    // Padded back to nine characters, and cut after nine.
    EXPECT_EQ(Seeds::GetSeedEffect("NO MUSIC", true), 10);
    EXPECT_EQ(Seeds::GetSeedEffect("NO MUSIC Z", true), 10);
    // Case is not folded here, so the caller has to pass upper case.
    EXPECT_EQ(Seeds::GetSeedEffect("no music ", true), 0);
    EXPECT_EQ(Seeds::GetSeedEffect("YRC3 6FS0", true), 0);
}

// The second argument of GetSeedEffect says whether the default language is in use. Without it the
// three texts of id 9 give 0, while an ordinary code still counts.
TEST(SpecialSeedsTest, LanguageBoundCodesCountOnlyInTheDefaultLanguage)
{
    for (const char* text : {"GOOD LUCK", "LUCKY ONE", "FOUR LEAF"})
    {
        EXPECT_EQ(Seeds::GetSeedEffect(text, true), 9);
        EXPECT_EQ(Seeds::GetSeedEffect(text, false), 0);
    }
    EXPECT_EQ(Seeds::GetSeedEffect("ALL ROCKS", false), 2);
}

TEST(SpecialSeedsTest, ConflictTableIsSymmetricAndMatchesTheRules)
{
    // Written in one direction only; the loop below mirrors them.
    const std::pair<int, int> pairs[] = {
        {3, 14},  {3, 37},  {3, 53},  {4, 15},  {14, 35}, {14, 36}, {14, 37}, {14, 46}, {14, 53}, {14, 54},
        {21, 17}, {21, 19}, {19, 20}, {25, 32}, {35, 36}, {37, 46}, {37, 53}, {47, 48}, {56, 63}, {57, 64},
        {58, 65}, {59, 66}, {60, 67}, {61, 68}, {70, 56}, {70, 57}, {70, 58}, {70, 59}, {70, 60}, {70, 61},
        {70, 62}, {70, 63}, {70, 64}, {70, 65}, {70, 66}, {70, 67}, {70, 68}, {74, 75},
    };
    // Any two different members of this group exclude each other.
    const int group[] = {1, 2, 41, 42, 43, 44};
    bool expected[77][77] = {};
    for (const auto& [a, b] : pairs)
        expected[a][b] = expected[b][a] = true;
    // The diagonal stays false: the table does not ban a seed with itself, and CanAddSeedEffect
    // refuses a seed already held.
    for (int a : group)
        for (int b : group)
            expected[a][b] = a != b;
    Seeds::InitSeedInfo();
    // Walking the full 77 by 77 square also catches a ban that the rules do not list.
    for (int a = 0; a < 77; ++a)
        for (int b = 0; b < 77; ++b)
            EXPECT_EQ(Seeds::IsSeedComboBanned(a, b), expected[a][b]) << a << " " << b;
    EXPECT_FALSE(Seeds::IsSeedComboBanned(77, 1));
    EXPECT_FALSE(Seeds::IsSeedComboBanned(-1, 1));
}

TEST(SpecialSeedsTest, FlaggedSetMatchesTheRules)
{
    const int flagged[] = {11, 13, 16, 17, 18, 19, 20, 21, 24, 25, 32, 33, 38, 55, 57, 63, 64, 65, 66, 67, 68, 70, 73};
    bool expected[77] = {};
    for (int id : flagged)
        expected[id] = true;
    for (int id = 0; id < 77; ++id)
        EXPECT_EQ(Seeds::IsFlaggedSeedEffect(id), expected[id]) << id;
    Seeds seeds;
    EXPECT_FALSE(seeds.HasFlaggedSeedEffect());
    seeds.AddSeedEffect(12);
    EXPECT_FALSE(seeds.HasFlaggedSeedEffect());
    // One flagged effect is enough, even beside the unflagged 12.
    seeds.AddSeedEffect(73);
    EXPECT_TRUE(seeds.HasFlaggedSeedEffect());
}

TEST(SpecialSeedsTest, CheckedOperationsHonourConflicts)
{
    Seeds seeds;
    seeds.AddSeedEffect(41);
    // Seed 41 is refused because it is held already, the other five because of their group.
    for (int id : {1, 2, 41, 42, 43, 44})
        EXPECT_FALSE(seeds.CanAddSeedEffect(id)) << id;
    EXPECT_TRUE(seeds.CanAddSeedEffect(3));

    seeds.ClearSeedEffects();
    seeds.AddSeedEffect(70);
    for (int id = 56; id <= 68; ++id)
        EXPECT_FALSE(seeds.CanAddSeedEffect(id)) << id;
    seeds.ClearSeedEffects();
    for (int id : {56, 60, 68, 3})
        seeds.AddSeedEffect(id);
    // 56, 60 and 68 exclude 70 and go, while 3 has no quarrel with it and stays. Seed 70 itself is
    // not added, hence the count of 1.
    seeds.RemoveBlockingSeedEffects(70);
    EXPECT_EQ(seeds.CountSeedEffects(), 1);
    EXPECT_TRUE(seeds.HasSeedEffect(3));

    // The text form adds without the check, and reports the block.
    EXPECT_TRUE(seeds.AddSeedEffectText("ALL ROCKS"));
    EXPECT_FALSE(seeds.CanAddSeedEffectText("NO ROCKS!"));
    EXPECT_TRUE(seeds.AddSeedEffectText("NO ROCKS!"));
    EXPECT_TRUE(seeds.HasSeedEffectText("NO ROCKS!"));
    seeds.RemoveSeedEffectText("NO ROCKS!");
    EXPECT_FALSE(seeds.HasSeedEffect(1));
    EXPECT_FALSE(seeds.AddSeedEffectText("NOT A CODE"));
    EXPECT_FALSE(seeds.CanAddSeedEffect(77));
    // 77 is one past the last id and is ignored without being stored.
    seeds.AddSeedEffect(77);
    EXPECT_FALSE(seeds.HasSeedEffect(77));
}

} // namespace
