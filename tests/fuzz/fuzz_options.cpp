#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Sound/SoundSourceBase.h"
#include "app/Options.h"
#include "audio/Music.h"
#include "audio/SFXManager.h"

// Any options file: applied, then formatted back for writing (with nowhere to write it).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Music music;
    static SFXManager sfx;
    Options options(music, sfx);
    options.ApplyText(std::string_view(reinterpret_cast<const char*>(data), size));
    options.Save();
    return 0;
}
