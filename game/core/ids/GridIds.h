#pragma once

#include <cstdint>

// The looks of the special rock, by the backdrop family; each drops its own rewards.
enum eAltRock : int32_t
{
    AltRockFirst = 1,
    AltRockSecond = 2,
    AltRockThird = 3,
    AltRockFourth = 4,
};

// Decoration variants of the crawl space: its ladder pieces. In a wave run the first one is the
// wave's prop instead.
enum eDecorationVariant : int32_t
{
    DecorationLadderFirst = 10,
    DecorationWaveProp = 10,
    DecorationLadderSecond = 20,
    DecorationLadderThird = 30,
};

// Poop variants: the red one hurts on contact (the chained boss's tail lays it); the white one
// hides a way out.
enum ePoopVariant : int32_t
{
    PoopRed = 1,
    PoopWhite = 6,
};

// The pressure plate that only opens the room.
enum ePlateVariant : int32_t
{
    PlatePlain = 0,
};

// The statue that a blast breaks.
enum eStatueVariant : int32_t
{
    StatueBlastable = 1,
};

// A big rock's parts take this variant plus their frame in the big rock.
enum eRockVariant : int32_t
{
    RockBigPartBase = 1000,
};

// The giant-book page a broken rainbow pile shows.
enum eGridGiantBook : int32_t
{
    GiantBookRainbowPoop = 29,
};

// The ids of a room layout's entries that stand for grid entities; below them are entity types.
enum eGridLayoutId : int32_t
{
    // The last entity type of a layout, which spawns an effect.
    GridLayoutEffect = 999,
    GridLayoutRock = 1000,
    GridLayoutRockAlt = 1002,
    GridLayoutTnt = 1300,
    GridLayoutFireplace = 1400,
    GridLayoutRedFireplace = 1410,
    GridLayoutHarmfulPoop = 1490,
    GridLayoutSpikes = 1930,
    GridLayoutWeb = 1940,
    GridLayoutPit = 3000,
    GridLayoutTrapdoor = 9000,
};
