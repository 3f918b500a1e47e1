#pragma once

#include <functional>

#include "Sprites.h"

// The playable figure's cells. Every skin of the figure draws the same cells in the same order
// on a sheet of the same size, so a skin can stand in for the whole sheet on every layer.
enum FigureDirection { DOWN, UP, LEFT, RIGHT, DIRECTION_COUNT };

constexpr int kFigureWalkFrames = 4;
constexpr int kFigureBodySize = 24;
constexpr int kFigureHeadSize = 32;
// Where the head sits above the feet.
constexpr float kFigureHeadHeight = -11;
constexpr int kFigureSheetWidth = 256;
constexpr int kFigureSheetHeight = 256;

struct FigureCells
{
    Cell body[DIRECTION_COUNT][kFigureWalkFrames];
    Cell head[DIRECTION_COUNT];
    Cell shootingHead[DIRECTION_COUNT];
    Cell shadow;
    Cell glow;
    Cell standingHead;
    Cell bead[DIRECTION_COUNT];
};

// How one skin draws the figure's parts.
struct FigureArt
{
    std::function<Canvas(FigureDirection, int phase)> body;
    std::function<Canvas(FigureDirection, bool shooting)> head;
    std::function<Canvas()> glow;
    // The mark on top of the head, on a cell as tall as the standing head's.
    std::function<Canvas(FigureDirection)> top;
};

// The head facing down on a cell reaching down to the feet.
Canvas StandingHeadOf(const FigureArt& art);
FigureCells AddFigureCells(Sheet& sheet, const FigureArt& art);
