#pragma once

#include "SoundWriters.h"

// The bundled sounds, all synthesised here.
Pcm MakeBlip();
Pcm MakeThud();
Pcm MakeSplat();
Pcm MakeCrumble();
// The weapons: a bomb dropping on the floor, a shot popping, a shot splatting on the floor and
// an explosion.
Pcm MakeBombDrop();
Pcm MakeShotPop();
Pcm MakeShotSplat();
Pcm MakeBoom();
Pcm MakeDescentIntro();
Pcm MakeDescentLoop();
OrgSongData MakeTune();

// The look of one room track: its key, scale, speed and how hard the drum drives it.
struct RoomSongStyle
{
    uint8_t root = 48;
    bool minor = true;
    uint16_t wait = 120;
    uint8_t wave = 20;
    uint32_t drive = 8;
    // A short fanfare that plays once instead of a loop.
    bool jingle = false;
};
OrgSongData MakeRoomSong(const RoomSongStyle& style);

// A plain sine of whole cycles, for the tests.
Pcm MakeTone(double frequency, double seconds, int channels);
