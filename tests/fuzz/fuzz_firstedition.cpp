#include <cstddef>
#include <cstdint>
#include <memory>

#include "save/FirstEditionProgress.h"

// Any slot file of the first edition (none carries a checksum that is checked).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<FirstEditionProgress::Record> record = std::make_unique<FirstEditionProgress::Record>();
    *record = FirstEditionProgress::Record();
    FirstEditionProgress::Read(data, size, *record);
    return 0;
}
