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

// Decoration variants of the crawl space: its ladder pieces.
enum eDecorationVariant : int32_t
{
    DecorationLadderFirst = 10,
    DecorationLadderSecond = 20,
    DecorationLadderThird = 30,
};

// The poop kind the chained boss's tail lays.
enum ePoopVariant : int32_t
{
    PoopDropped = 1,
};

// The giant-book page a broken rainbow pile shows.
enum eGridGiantBook : int32_t
{
    GiantBookRainbowPoop = 29,
};
