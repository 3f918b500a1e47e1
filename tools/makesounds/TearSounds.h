#pragma once

#include "SoundWriters.h"

// The sounds of tears: the shot leaving, a crack of bone or stone and the knock of two tears
// meeting.
Pcm MakeTearFire();
Pcm MakeTearCrack();
Pcm MakeTearKnock();
