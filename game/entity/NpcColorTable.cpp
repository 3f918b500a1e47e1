/*
 * Keeps two constant tables of colour rows and turns a row number into a ColorMod. Champion and
 * Boss check the number against their table's size before they index it, and FromRow hands the
 * seven values over in declaration order.
 */
#include "entity/NpcColorTable.h"

namespace {

// The tables fill these fields by position. Trailing values left out of a row become 0 without a
// compile error, so each row spells out all seven.
struct Row
{
    float R, G, B, A, OffsetR, OffsetG, OffsetB;
};

// About 0.784, written as a byte level over 255.
constexpr float kWhiteOut = 200.0f / 255.0f;
constexpr float kGlow = 50.0f / 255.0f;

// The position in the list is the row number, and source lines hold two or three rows, so count
// entries and not lines: the first kWhiteOut row is number 6. A list shorter than kChampionRows
// still compiles and ends in all-zero rows, alpha included.
constexpr Row kChampionTable[NpcColorTable::kChampionRows] = {
    {1, 0.1f, 0.1f, 1, 0, 0, 0},    {0.6f, 0.6f, 0, 1, 0, 0, 0},     {0.1f, 0.8f, 0.2f, 1, 0, 0, 0},
    {1, 0.6f, 0.2f, 1, 0, 0, 0},    {0.2f, 0.2f, 1, 1, 0, 0, 0},     {0, 0.15f, 0.15f, 1, 0, 0, 0},
    {1, 1, 1, 1, kWhiteOut, kWhiteOut, kWhiteOut},                   {0.5f, 0.5f, 0.5f, 1, 0, 0, 0},
    {1, 1, 1, 0.3f, kWhiteOut, kWhiteOut, kWhiteOut},                {0, 0, 0, 1, 0, 0, 0},
    {1, 0, 1, 1, 0, 0, 0},          {0.75f, 0, 1, 1, 0, 0, 0},       {0.5f, 0, 0, 1, 0, 0, 0},
    {0.5f, 0.5f, 1, 1, 0, 0, 0},    {1, 1, 1, 1, 0, 0, 0},           {0.1f, 0.8f, 0.2f, 1, 0, 0, 0},
    {0.5f, 0.5f, 0.5f, 1, 0, 0, 0}, {1, 1, 1, 1, kGlow, kGlow, kGlow}, {1, 1, 1, 1, 0, 0, 0},
    {1, 1, 1, 1, 0, 0, 0},          {1, 0.2f, 0.2f, 1, 0, 0, 0},     {1, 1, 1, 1, 0, 0, 0},
    {1, 1, 1, 1, 0, 0, 0},          {0.3f, 0.3f, 0.3f, 1, 0, 0, 0},
};

// Values are not held to 0..1: row 19 has a red of 2.5 and row 20 has negative offsets. Rows 5 and
// 8 are equal, but removing one would renumber every row after it.
constexpr Row kBossTable[NpcColorTable::kBossRows] = {
    {1, 0.6f, 0.6f, 1, 0, 0, 0},       {0.6f, 0.6f, 0.6f, 1, 0, 0, 0},    {0.6f, 1, 0.6f, 1, 0, 0, 0},
    {0.6f, 1, 1, 1, 0, 0, 0},          {0.5f, 0.7f, 0.5f, 1, 0, 0, 0},    {1, 0.7f, 0.5f, 1, 0, 0, 0},
    {0.5f, 0.7f, 1, 1, 0, 0, 0},       {0.5f, 0.7f, 0.7f, 1, 0, 0, 0},    {1, 0.7f, 0.5f, 1, 0, 0, 0},
    {0, 1.7f, 1.1f, 1, 0, 0, 0},       {0.6f, 0.7f, 0.6f, 1, 0, 0, 0},    {1, 1, 0.5f, 1, 0, 0, 0},
    {0.3f, 0.7f, 0.6f, 1, 0, 0, 0},    {1, 0.6f, 0.6f, 1, 0, 0, 0},       {0.5f, 0.5f, 0.6f, 1, 0, 0, 0},
    {0.44f, 0.44f, 0.44f, 1, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 1, 0.2f, 0.2f, 0.2f},
    {0.24f, 0.24f, 0.24f, 1, 0, 0, 0}, {1.2f, 0.7f, 0.7f, 1, 0, 0, 0},    {2.5f, 1.2f, 1.5f, 1, 0, 0, 0},
    {1, 1, 1, 1, 0.08f, -0.2f, -0.87f}, {1.5f, 1, 1.15f, 1, 0, 0, 0},     {0.7f, 0.5f, 0.3f, 1, 0, 0, 0},
};

ColorMod FromRow(const Row& row)
{
    return ColorMod(row.R, row.G, row.B, row.A, row.OffsetR, row.OffsetG, row.OffsetB);
}

} // namespace

// Rows 0 to 23 are read; -1 and 24 both give ColorMod().
ColorMod NpcColorTable::Champion(int32_t row)
{
    return row >= 0 && row < kChampionRows ? FromRow(kChampionTable[row]) : ColorMod();
}

ColorMod NpcColorTable::Boss(int32_t row)
{
    return row >= 0 && row < kBossRows ? FromRow(kBossTable[row]) : ColorMod();
}
