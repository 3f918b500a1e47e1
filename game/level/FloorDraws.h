#pragma once

#include <cstdint>

// The shift triple of the floor's seeded draws, and the highest room difficulty a floor asks for.
constexpr uint32_t kShiftIdx597 = 35;
constexpr int32_t kMaxDifficulty = 10;
