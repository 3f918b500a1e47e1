/*
 * DrawTable answers 1 for class 3 alone; every other class, negative ones included, falls through
 * to 0.
 */
namespace {
constexpr int32_t kPoofSubType = 2;
constexpr int32_t kTwinEyedPlayerType = 14;
constexpr int32_t kMaxRoomType = 32;
constexpr int32_t kAnySubType = -1;
constexpr int32_t kVariantRows = 39;
constexpr int32_t kHairCharacter = 9;
constexpr int32_t kCharacterLayer = 4;
}

int32_t DrawTable(int32_t subtypeClass)
{
    switch (subtypeClass)
    {
    case 3:
        return 1;
    }
    return 0;
}
