/*
 * Checks which hearts a hit takes when PlayerHealth stands alone with no player. MakeHealth turns
 * a compact OwnerlessHearts row into a PlayerHealth, LoseHearts applies the hit, and the fields
 * are compared with the expected row. A second test follows one golden heart through two
 * half-heart hits.
 */
#include <gtest/gtest.h>

#include "player/PlayerHealth.h"

namespace {

constexpr uint32_t kRedHeartsFirstHit = 1u << 5;

// Max, Red and Soul count halves, while Bone counts whole hearts. The masks hold one bit for each
// heart slot, lowest slot first. Fields left out of a row's braces are zero.
struct OwnerlessHearts
{
    int32_t Max = 0;
    int32_t Red = 0;
    int32_t Soul = 0;
    uint32_t Black = 0;
    int32_t Bone = 0;
    uint32_t BoneMask = 0;
    int32_t Eternal = 0;
};

// Writes the fields directly, so a row is taken as it stands, without the limits of the Add
// methods.
PlayerHealth MakeHealth(const OwnerlessHearts& h)
{
    PlayerHealth health;
    health.MaxHearts = h.Max;
    health.Hearts = h.Red;
    health.SoulHearts = h.Soul;
    health.BlackHearts = h.Black;
    health.BoneHearts = h.Bone;
    health.BoneHeartMask = h.BoneMask;
    health.EternalHearts = h.Eternal;
    return health;
}

// Hearts alone, with no player holding them, take a hit in the order of their kinds.
TEST(PlayerHealthOrderTest, AHitPaysWithTheHeartKindsInTheirOrder)
{
    struct Case
    {
        const char* Name;
        OwnerlessHearts Before;
        int32_t Halves;
        uint32_t Flags;
        OwnerlessHearts After;
    };
    // Soul and bone hearts share one row of slots, and the top slot pays first. With two soul
    // halves in slot 0, mask 0x2 puts the bone heart above them and it breaks; mask 0x1 puts it
    // below and the soul heart pays. Damage beyond the soul hearts is dropped: 2 halves against 1
    // leave red at 6. Red-first needs more red than the hit, so 2 against 2 falls back to soul,
    // while 3 against 2 leaves 1.
    const Case cases[] = {
        {"soul hearts pay before red", {6, 6, 2}, 1, 0, {6, 6, 1}},
        {"a hit past the soul hearts takes only them", {6, 6, 1}, 2, 0, {6, 6, 0}},
        {"the red-first flag spares the soul hearts", {6, 6, 2}, 1, kRedHeartsFirstHit, {6, 5, 2}},
        {"red first needs more than the last red heart", {6, 2, 2}, 2, kRedHeartsFirstHit, {6, 2, 0}},
        {"red first with three red halves pays red", {6, 3, 2}, 2, kRedHeartsFirstHit, {6, 1, 2}},
        {"the upper half of a black heart keeps its mark", {6, 6, 2, 0x1}, 1, 0, {6, 6, 1, 0x1}},
        {"a black heart paid whole loses its mark", {6, 6, 2, 0x1}, 2, 0, {6, 6, 0, 0}},
        {"a bone heart above the soul heart breaks first", {2, 2, 2, 0, 1, 0x2}, 1, 0, {2, 2, 2, 0, 0, 0}},
        {"a soul heart above the bone heart pays first", {2, 2, 2, 0, 1, 0x1}, 1, 0, {2, 2, 1, 0, 1, 0x1}},
        {"a filled bone heart lets red pay", {2, 4, 0, 0, 1, 0x1}, 2, 0, {2, 2, 0, 0, 1, 0x1}},
        {"an odd red count under a filled bone heart pays one half", {2, 3, 0, 0, 1, 0x1}, 2, 0, {2, 2, 0, 0, 1, 0x1}},
        {"an eternal heart soaks up one red half", {6, 6, 0, 0, 0, 0, 1}, 2, 0, {6, 5}},
        {"an eternal heart soaks up the last soul half", {0, 0, 2, 0, 0, 0, 1}, 2, 0, {0, 0, 1}},
        {"an eternal heart stays while red hearts are left", {6, 6, 2, 0, 0, 0, 1}, 1, 0, {6, 6, 1, 0, 0, 0, 1}},
        {"an eternal heart saves the last bone heart", {0, 0, 0, 0, 1, 0x1, 1}, 1, 0, {0, 0, 0, 0, 1, 0x1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        PlayerHealth health = MakeHealth(c.Before);
        health.LoseHearts(c.Halves, c.Flags);
        EXPECT_EQ(health.MaxHearts, c.After.Max);
        EXPECT_EQ(health.Hearts, c.After.Red);
        EXPECT_EQ(health.SoulHearts, c.After.Soul);
        EXPECT_EQ(health.BlackHearts, c.After.Black);
        EXPECT_EQ(health.BoneHearts, c.After.Bone);
        EXPECT_EQ(health.BoneHeartMask, c.After.BoneMask);
        EXPECT_EQ(health.EternalHearts, c.After.Eternal);
    }
}

TEST(PlayerHealthOrderTest, AGoldenHeartBreaksOnlyWhenAFilledSlotIsLost)
{
    PlayerHealth health = MakeHealth({6, 6});
    health.AddGoldenHearts(1);
    ASSERT_EQ(health.GoldenHearts, 1);
    health.LoseHearts(1, 0);
    EXPECT_EQ(health.GoldenHearts, 1) << "half a heart lost leaves every slot filled";
    // Red goes from 6 to 5 to 4. Five halves still fill three slots, the last one partly; four
    // fill two, and the golden heart goes with the lost slot.
    health.LoseHearts(1, 0);
    EXPECT_EQ(health.GoldenHearts, 0);
    EXPECT_EQ(health.Hearts, 4);
}

} // namespace
