#pragma once

#include "Sprites.h"

// Beam strips: pieces 16 pixels long on sheets 16 pixels tall, so that the game can repeat a piece
// along a beam by running its texture on. The body is bright in its middle and fades to its edges;
// the flare is a round glow over the body, which runs through it end to end, so that the flare
// meets a body at either end: a straight beam's body runs on from one, a sampled beam's strip
// from the other.
constexpr int kBeamPieceLength = 16;

struct BeamStripLook
{
    int width;
    Rgba glow;
    Rgba core;
    // The middle share of the width drawn in the core colour, and the glow's alpha next to it.
    float coreShare = 0.35f;
    int glowAlpha = 230;
};

Canvas BeamBodyDrawing(const BeamStripLook& look);
Canvas BeamFlareDrawing(const BeamStripLook& look);
// An actor of that path: the flare on layer "origin" and the body on layer "beam".
void AddFlaredBeam(ContentSet& content, Sheet& sheet, const char* path, const BeamStripLook& look);
