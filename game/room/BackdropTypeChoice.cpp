/*
 * Picks the backdrop number for a room by trying rules in falling priority: the boss, the room's
 * index, the super-secret layout, the room type and last the stage. The result depends on the
 * given facts alone; even the random stage draws from a local generator seeded with the room's
 * decoration seed, so the same facts give the same backdrop again.
 */
#include "room/BackdropTypeChoice.h"

#include "Math/RNG.h"
#include "core/RoomType.h"
#include "core/ids/RoomIds.h"
#include "room/StageID.h"

namespace {

// Not 0, because 0 is itself an answer: the backdrop that paints nothing.
constexpr int32_t kNoChoice = -1;
// The stage ids up to this one have a backdrop of the same number.
constexpr int32_t kStageBackdropCount = 17;
constexpr uint32_t kRandomStageShift = 7;

// Backdrop by super-secret layout variant 0..25: {wave modes, other modes}.
constexpr int32_t kSuperSecretBackdrops[][2] = {
    {10, 10}, {25, 15}, {5, 14},  {3, 8},   {15, 2},  {19, 1},  {17, 19}, {17, 16}, {14, 3},
    {1, 6},   {19, 26}, {2, 10},  {16, 15}, {14, 14}, {2, 20},  {2, 10},  {21, 15}, {26, 14},
    {1, 20},  {20, 1},  {20, 0},  {20, 0},  {23, 0},  {17, 0},  {15, 0},  {10, 0},
};
constexpr int32_t kSuperSecretVariants = sizeof(kSuperSecretBackdrops) / sizeof(kSuperSecretBackdrops[0]);

} // namespace

int32_t BackdropTypeChoice::Choose(const Facts& facts)
{
    // Tested first, so this boss decides the backdrop whatever the room's type or index.
    if (facts.BossID == BossWithoutWalls)
        return BackdropMoss;
    if (facts.RoomIndex == RoomIndexHollow)
        return BackdropFrost;
    if (facts.RoomType == ROOM_SUPERSECRET)
        return BySuperSecretVariant(facts.LayoutVariant, facts.WaveMode);
    const int32_t byType = ByRoomType(facts.RoomType);
    return byType != kNoChoice ? byType : ByStage(facts);
}

int32_t BackdropTypeChoice::ByRoomType(int32_t roomType)
{
    switch (roomType)
    {
    case ROOM_SHOP: return 20;
    case ROOM_ERROR: return 26;
    case ROOM_SECRET: return 23;
    case ROOM_ARCADE: return 25;
    case ROOM_CURSE:
    case ROOM_CHALLENGE:
    case ROOM_DEVIL:
    case ROOM_BOSSRUSH:
    case ROOM_BLACK_MARKET: return 14;
    case ROOM_LIBRARY: return 19;
    case ROOM_SACRIFICE: return 7;
    case ROOM_ANGEL: return 15;
    case ROOM_DUNGEON: return 29;
    case ROOM_VEMORS: return 21;
    case ROOM_BARREN: return 22;
    case ROOM_CHEST: return 17;
    case ROOM_DICE: return 24;
    default: return kNoChoice;
    }
}

int32_t BackdropTypeChoice::BySuperSecretVariant(int32_t variant, bool waveMode)
{
    // A variant outside the table gives 0 and does not fall back to the stage's backdrop.
    if (variant < 0 || variant >= kSuperSecretVariants)
        return 0;
    // Variant 1, for example, gives 25 in wave modes and 15 in the others.
    return kSuperSecretBackdrops[variant][waveMode ? 0 : 1];
}

int32_t BackdropTypeChoice::ByStage(const Facts& facts)
{
    int32_t stageID = GetStageID(facts.Stage, facts.StageType);
    // On this stage a layout that names its own stage slot overrides the floor's; 0 keeps the
    // floor's.
    if (facts.Stage == StageTwelve && facts.LayoutStageID != 0)
        stageID = facts.LayoutStageID;
    if (stageID >= 1 && stageID <= kStageBackdropCount)
        return stageID;
    switch (stageID)
    {
    case 26:
    {
        RNG rng;
        rng.SetSeed(facts.DecorationSeed, kRandomStageShift);
        // RandomInt(17) gives 0..16, so adding 1 lands on one of the backdrops 1..17.
        return 1 + static_cast<int32_t>(rng.RandomInt(kStageBackdropCount));
    }
    case 20: return 4;
    case 21: return 7;
    case 22: return 10;
    case 23: return 14;
    case 24:
    case 25: return facts.LastBossRoom ? 28 : 20;
    // Ids with no rule above, such as 18 and 19, get the first backdrop.
    default: return 1;
    }
}
