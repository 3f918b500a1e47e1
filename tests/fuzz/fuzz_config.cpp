#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Sound/SoundSourceBase.h"
#include "app/Options.h"
#include "audio/Music.h"
#include "audio/SFXManager.h"

// Any "config.ini": the render switches it turns on and off.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Music music;
    static SFXManager sfx;
    WriteFuzzResource("config.ini", data, size);
    Options options(music, sfx);
    options.LoadConfig();
    return 0;
}
