#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "RunStateFuzzInput.h"
#include "save/GameState.h"

// Any saved run, sealed: read whole into a record kept across inputs (a record is large).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<GameState> state = std::make_unique<GameState>();
    const std::vector<uint8_t> file = RunStateFuzzFile(data, size);
    state->Clear();
    state->Read(file.data(), file.size(), "fuzz", 0);
    return 0;
}
