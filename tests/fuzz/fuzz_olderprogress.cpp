#include <cstddef>
#include <cstdint>
#include <memory>

#include "save/OlderProgressImport.h"

// Any slot file of the previous expansion (its checksum is checked only for its last version).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<OlderProgressImport::Record> record = std::make_unique<OlderProgressImport::Record>();
    *record = OlderProgressImport::Record();
    OlderProgressImport::Read(data, size, *record);
    return 0;
}
