#pragma once

#include "Memory/ReferencePtr.h"

namespace ZIRK::Sound {

class SoundSourceBase;

// A counted handle to a sound source; the sound manager's registry holds one too.
using SoundHandle = ZIRK::ReferencePtr<SoundSourceBase>;

} // namespace ZIRK::Sound
