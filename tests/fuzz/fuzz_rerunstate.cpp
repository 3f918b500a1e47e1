#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "RunStateFuzzInput.h"
#include "save/GameState.h"

// Any rerun file, sealed, read into a record kept across inputs; without item tables.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<GameState> state = std::make_unique<GameState>();
    const std::vector<uint8_t> file = RunStateFuzzFile(data, size);
    state->Clear();
    state->ReadRerun(file.data(), file.size(), "fuzz", 0, nullptr);
    return 0;
}
