#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "app/Manager.h"

// Any "translationstrings.ini": every value converted to the text the fonts draw, then asked for.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Manager manager;
    WriteFuzzResource("translationstrings.ini", data, size);
    manager.LoadTranslationStrings();
    manager.Translate("#CONTINUE");
    return 0;
}
