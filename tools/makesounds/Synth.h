#pragma once

#include "SoundWriters.h"

// The bundled sounds, all synthesised here.
Pcm MakeBlip();
Pcm MakeThud();
Pcm MakeSplat();
Pcm MakeCrumble();
Pcm MakeDescentIntro();
Pcm MakeDescentLoop();
OrgSongData MakeTune();

// A plain sine of whole cycles, for the tests.
Pcm MakeTone(double frequency, double seconds, int channels);
