// The sound and music list readers over arbitrary text: the first byte picks the reader and
// whether the list is appended to a full table, the rest is the document.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Sound/SoundSourceBase.h"
#include "System/XmlDocument.h"
#include "audio/Music.h"
#include "audio/SFXManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    XmlDocument document;
    document.Parse(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), "fuzz.xml");
    const bool append = (data[0] & 2) != 0;
    if ((data[0] & 1) == 0)
    {
        SFXManager sounds;
        sounds.ReadXml(document, false);
        if (append)
            sounds.ReadXml(document, true);
        for (int id = -1; id <= sounds.GetEntryCount(); ++id)
        {
            const SoundEntry* entry = sounds.GetEntry(id);
            if (entry != nullptr && (entry->sampleCount < 0 || entry->sampleCount > SoundEntry::kMaxSamples))
                __builtin_trap();
        }
    }
    else
    {
        Music music;
        music.ReadXml(document, false);
        if (append)
            music.ReadXml(document, true);
        if (music.GetTrackCount() < Music::kTableSize)
            __builtin_trap();
    }
    return 0;
}
