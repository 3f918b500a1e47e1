#pragma once

#include "SoundWriters.h"

// The sounds of tears: the shot leaving, splashes of two weights, a crack of bone or stone,
// a chip of tooth and the knock of two tears meeting.
Pcm MakeTearFire();
Pcm MakeTearSplash();
Pcm MakeTearSplat();
Pcm MakeTearCrack();
Pcm MakeTearChip();
Pcm MakeTearKnock();
