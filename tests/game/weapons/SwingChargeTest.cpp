/*
 * Checks how a swinging knife behaves when its player owns an item that makes held input charge
 * it. Arm gives the item and makes the knife, a Step with shooting true holds the input for one
 * frame, and Release sets a charge and lets go. Each goes through FireSwingingKnife, which changes
 * the player's Weapons state and the WeaponStep it is handed, and the tests read both.
 * WeaponCharge is written directly instead of being built up over many frames. Fire delay is 10,
 * so full charges come to 20 or 30.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FloorWorld.h"
#include "SwingingKnifePlayer.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "player/WeaponStep.h"
#include "weapons/Entity_Knife.h"

namespace {

using ZIRK::Math::Vector2;

// The swinging knife of a player who carries a charge item: held input charges it, the release
// swings it with the item's effect.
class SwingChargeTest : public ::testing::Test
{
protected:
    // Frame 20 matters to later cases: it is a multiple of four, on which a full charge flashes,
    // and it is the frame the charge lock's due time is compared with.
    SwingChargeTest()
    {
        SeedRandom(23);
        Entity_Player& player = m_world.Player;
        ArmSwingingKnife(player, -1);
        m_world.SetFrameCount(20);
    }

    WeaponStep Step(bool shooting, int32_t numTears = 1) { return SwingStep(m_world.Player, shooting, numTears); }
    // Gives the item and makes the swinging knife, at rest and uncharged.
    Entity_Knife* Arm(int32_t item)
    {
        // Items add up on the player, since nothing here takes one away. Tests that switch between
        // items in a loop clear the counts before calling this.
        Entity_Player& player = m_world.Player;
        if (item != 0)
            player.Inventory.CollectibleNum[item] = 1;
        player.Weapons.WeaponCharge = 0;
        WeaponStep make = Step(false);
        // A step without shooting makes the knife but does not swing it, because the charge was
        // just set to 0. Loops that want a new knife empty WeaponEntity first.
        player.Weapons.FireSwingingKnife(make);
        return dynamic_cast<Entity_Knife*>(player.Weapons.WeaponEntity.Get());
    }
    // Lets go of the input with the charge held so far.
    WeaponStep Release(int32_t charge, int32_t numTears = 1)
    {
        m_world.Player.Weapons.WeaponCharge = charge;
        WeaponStep release = Step(false, numTears);
        m_world.Player.Weapons.FireSwingingKnife(release);
        return release;
    }
    size_t Count(int32_t type, int32_t variant = -1)
    {
        size_t n = 0;
        // Entities already removed may still be in the room's list, so Exists is checked. A
        // negative variant matches any variant of the type.
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            n += entity->Exists() && entity->Type == type && (variant < 0 || entity->Variant == variant) ? 1 : 0;
        return n;
    }
    // Asks the weapon code for the damage of an uncharged swing, so the expected values follow the
    // player's stats and the cases need only a factor.
    float PlainSwingDamage()
    {
        return m_world.Player.Weapons.GetTearHitParams(WeaponTypeSwingingKnife, 1.0f, 1).TearDamage;
    }

    FloorWorld m_world;
};

// The first press shows both values: WeaponCharge becomes 1 and the step leaves with 2. The later
// cases show the limit, where 29 goes to 30 and 30 stays there.
TEST_F(SwingChargeTest, WithTheChargeItemAPressChargesInsteadOfSwinging)
{
    Entity_Knife* knife = Arm(69);
    ASSERT_NE(knife, nullptr);
    WeaponStep press = Step(true);
    m_world.Player.Weapons.FireSwingingKnife(press);
    EXPECT_FALSE(knife->IsSwinging);
    EXPECT_EQ(m_world.Player.Weapons.WeaponCharge, 1) << "the charge starts";
    EXPECT_EQ(press.Charge, 2) << "and the same step charges on";
    struct Case
    {
        int32_t charge;
        int32_t next;
    };
    // The full charge is three fire delays.
    for (const Case& c : {Case{28, 29}, Case{29, 30}, Case{30, 30}})
    {
        SCOPED_TRACE(c.charge);
        m_world.Player.Weapons.WeaponCharge = c.charge;
        WeaponStep hold = Step(true);
        m_world.Player.Weapons.FireSwingingKnife(hold);
        EXPECT_EQ(hold.Charge, c.next);
    }
}

TEST_F(SwingChargeTest, TheChargeItemsReleaseSwingsHarderTheLongerItWasHeld)
{
    struct Case
    {
        int32_t charge;
        bool swings;
        float factor;
    };
    // Once the charge has begun, at least the plain swing; a fire delay's charge adds a plain
    // swing's damage.
    const Case cases[] = {{1, false, 0.0f}, {2, true, 1.0f}, {10, true, 1.0f}, {20, true, 2.0f}, {30, true, 3.0f}};
    // The factor is the charge divided by the fire delay of 10, but at least 1: a charge of 2
    // would give 0.2 and is raised to a plain swing, while 30 gives 3. A charge of 1 is what a
    // bare press leaves and does not swing.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.charge);
        Entity_Knife* knife = Arm(69);
        ASSERT_NE(knife, nullptr);
        const WeaponStep release = Release(c.charge);
        EXPECT_EQ(knife->IsSwinging, c.swings);
        EXPECT_EQ(release.Charge, 0) << "the charge is spent either way";
        if (c.swings)
        {
            EXPECT_NEAR(knife->CollisionDamage, PlainSwingDamage() * c.factor, 1e-3f);
            EXPECT_FALSE(knife->ReadyToThrow) << "a charged swing is not thrown";
            EXPECT_EQ(release.FireDelay, 10);
        }
        knife->Remove();
        // Without this the handle would still refer to the removed knife when the next Arm asks
        // for one.
        m_world.Player.Weapons.WeaponEntity = EntityHandle();
    }
}

TEST_F(SwingChargeTest, AReleaseBeforeTheFireDelayHasRunOutLosesTheCharge)
{
    Entity_Knife* knife = Arm(69);
    ASSERT_NE(knife, nullptr);
    // Zero still counts as waiting. The same charge of 20 swings in the test above, where this
    // value is left as the fixture set it, so the delay alone blocks it here, and the charge is
    // lost instead of kept for later.
    m_world.Player.Stats.FireDelay = 0;
    const WeaponStep release = Release(20);
    EXPECT_FALSE(knife->IsSwinging);
    EXPECT_EQ(release.Charge, 0);
}

TEST_F(SwingChargeTest, TheChargeItemGrowsTheKnifeHalfAgainPerFireDelayHeld)
{
    struct Case
    {
        int32_t charge;
        float scale;
    };
    // The hold adds 1 before the size is worked out, and growth begins after the first fire delay:
    // 14 becomes 15, half a delay past 10, which gives 1.25. At 30 the scale reaches 2 and stops.
    // One knife serves the whole table, so the scale has to be set afresh each time and not
    // multiplied onto the last.
    const Case cases[] = {{9, 1.0f}, {14, 1.25f}, {19, 1.5f}, {29, 2.0f}, {40, 2.0f}};
    Entity_Knife* knife = Arm(69);
    ASSERT_NE(knife, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.charge);
        m_world.Player.Weapons.WeaponCharge = c.charge;
        WeaponStep hold = Step(true);
        m_world.Player.Weapons.FireSwingingKnife(hold);
        EXPECT_FLOAT_EQ(knife->GetSprite().Scale.X, c.scale);
        EXPECT_FLOAT_EQ(knife->GetSprite().Scale.Y, c.scale);
    }
}

TEST_F(SwingChargeTest, TheStreamItemTurnsItsChargeIntoUpToFourSwingsInARow)
{
    struct Case
    {
        int32_t charge;
        int32_t releaseFrames;
    };
    // The full charge is two fire delays; a charge begun counts at least one swing.
    const Case cases[] = {{1, 1}, {4, 1}, {9, 2}, {14, 3}, {19, 4}, {25, 4}};
    Entity_Knife* knife = Arm(316);
    ASSERT_NE(knife, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.charge);
        m_world.Player.Weapons.WeaponCharge = c.charge;
        WeaponStep hold = Step(true);
        m_world.Player.Weapons.FireSwingingKnife(hold);
        EXPECT_EQ(m_world.Player.Weapons.ChargeReleaseFrames, c.releaseFrames);
        EXPECT_EQ(m_world.Player.Weapons.ChargeDirection, Vector2(1, 0));
    }
    // The number of swings comes from ChargeReleaseFrames as the last hold above left it, here 4,
    // so this check depends on the table ending at a full charge.
    const WeaponStep release = Release(20);
    EXPECT_TRUE(knife->IsSwinging);
    EXPECT_EQ(knife->SwingCopies, 4);
    EXPECT_EQ(m_world.Player.Weapons.ChargeReleaseFrames, 0);
    EXPECT_EQ(release.Charge, 0);
}

TEST_F(SwingChargeTest, TheStreamItemDoesNotSwingWithoutReleaseFramesLeft)
{
    Entity_Knife* knife = Arm(316);
    ASSERT_NE(knife, nullptr);
    // The charge of 20 would be enough, but the frames stored while holding decide whether there
    // is a swing, and none are left.
    m_world.Player.Weapons.ChargeReleaseFrames = 0;
    Release(20);
    EXPECT_FALSE(knife->IsSwinging);
}

// The beam item gives one blast per tear of the volley. The scatter item gives 12 plus 2.4 per
// tear, rounded down: 14.4 becomes 14 for one tear and 19.2 becomes 19 for three. One point short
// of 20, neither fires.
TEST_F(SwingChargeTest, TheBeamAndScatterItemsFireOnlyFromTwoFireDelaysOfCharge)
{
    struct Case
    {
        int32_t item;
        int32_t charge;
        int32_t numTears;
        size_t blasts; // effects of the laser blast
        size_t tears;
    };
    const Case cases[] = {
        {118, 19, 1, 0, 0}, {118, 20, 1, 1, 0}, {118, 20, 3, 3, 0},
        // A burst of 12 tears and a fifth of them again per tear of the volley.
        {229, 19, 1, 0, 0}, {229, 20, 1, 0, 14}, {229, 20, 3, 0, 19},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.item << " at " << c.charge << " volley " << c.numTears);
        // Arm only adds items, so the one from the previous case has to go first or both effects
        // would fire together.
        m_world.Player.Inventory.CollectibleNum[118] = 0;
        m_world.Player.Inventory.CollectibleNum[229] = 0;
        Entity_Knife* knife = Arm(c.item);
        ASSERT_NE(knife, nullptr);
        const size_t blastsBefore = Count(EntEffect, 113);
        const size_t tearsBefore = Count(EntTear);
        Release(c.charge, c.numTears);
        EXPECT_TRUE(knife->IsSwinging) << "the swing comes whatever the item fires";
        EXPECT_EQ(Count(EntEffect, 113) - blastsBefore, c.blasts);
        EXPECT_EQ(Count(EntTear) - tearsBefore, c.tears);
        if (c.blasts > 0)
        {
            EXPECT_GE(m_world.Player.Weapons.HeadFrameDelay, 36);
        }
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == EntKnife || entity->Type == EntTear || entity->Type == EntEffect)
                entity->Remove();
        m_world.Player.Weapons.WeaponEntity = EntityHandle();
    }
}

// Fullness is judged by the charge before the step adds to it, so 19 does not flash although it
// becomes 20. Frames 20, 21 and 22 separate the two rhythms: the flash comes on 20 but not 22, the
// beam's sparks on both but not on the odd frame.
TEST_F(SwingChargeTest, AFullChargeFlashesTheKnifeEveryFourthFrameAndTheBeamsRaisesSparks)
{
    enum Flash
    {
        NoFlash,
        White,
        Red,
    };
    struct Case
    {
        int32_t item; // 0: none, the charge of a throw after a swing
        int32_t charge;
        int32_t frame;
        Flash flash;
        size_t sparks;
    };
    const Case cases[] = {
        {118, 19, 20, NoFlash, 0}, {118, 20, 20, Red, 1}, {118, 20, 22, NoFlash, 1}, {118, 20, 21, NoFlash, 0},
        {229, 19, 20, NoFlash, 0}, {229, 20, 20, White, 0}, {0, 29, 20, NoFlash, 0}, {0, 30, 20, White, 0},
    };
    Entity_Player& player = m_world.Player;
    // Green and blue are set to 0.5, so finding 0 in the flash proves they were taken out and were
    // not missing from the start.
    player.Stats.LaserColor = ColorMod(1.0f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.item << " at " << c.charge << " on frame " << c.frame);
        player.Inventory.CollectibleNum[118] = 0;
        player.Inventory.CollectibleNum[229] = 0;
        Entity_Knife* knife = Arm(c.item);
        ASSERT_NE(knife, nullptr);
        const size_t sparksBefore = Count(EntEffect, 111);
        m_world.SetFrameCount(c.frame);
        player.Weapons.WeaponCharge = c.charge;
        WeaponStep hold = Step(true);
        player.Weapons.FireSwingingKnife(hold);
        ASSERT_FALSE(knife->IsSwinging);
        std::vector<ColorMod> flashes;
        // The knife may carry other timed colours; duration 8 with priority 1 picks out the flash
        // of a full charge.
        for (const Entity::TimedColor& timed : knife->GetTimedColors())
            if (timed.Duration == 8 && timed.Priority == 1)
                flashes.push_back(timed.Color);
        ASSERT_EQ(flashes.size(), c.flash == NoFlash ? 0u : 1u);
        if (c.flash == Red)
        {
            // The laser colour with its green and blue taken out.
            EXPECT_FLOAT_EQ(flashes[0].Tint[0], 1.0f);
            EXPECT_FLOAT_EQ(flashes[0].Tint[1], 0.0f);
            EXPECT_FLOAT_EQ(flashes[0].Tint[2], 0.0f);
        }
        if (c.flash == White)
        {
            EXPECT_FLOAT_EQ(flashes[0].Tint[3], 1.0f);
            EXPECT_FLOAT_EQ(flashes[0].Offset[0], 0.2f);
        }
        EXPECT_EQ(Count(EntEffect, 111) - sparksBefore, c.sparks);
        knife->Remove();
        player.Weapons.WeaponEntity = EntityHandle();
        // Back to the fixture's frame, so the next knife is made under the same conditions
        // whatever frame this case used.
        m_world.SetFrameCount(20);
    }
}

TEST_F(SwingChargeTest, WhileTheRapidFireTimerRunsAChargeItemSwingsPlainly)
{
    Entity_Knife* knife = Arm(69);
    ASSERT_NE(knife, nullptr);
    // With the timer running, the press swings at once and clears the 12 points already held.
    // Without it, the same press would only go on charging.
    m_world.Player.Weapons.ChargeTimer = 5;
    m_world.Player.Weapons.WeaponCharge = 12;
    WeaponStep press = Step(true);
    m_world.Player.Weapons.FireSwingingKnife(press);
    EXPECT_TRUE(knife->IsSwinging);
    EXPECT_EQ(m_world.Player.Weapons.WeaponCharge, 0);
    EXPECT_NEAR(knife->CollisionDamage, PlainSwingDamage(), 1e-3f);
    EXPECT_EQ(press.Charge, 1) << "a plain swing starts the throw's charge";
}

TEST_F(SwingChargeTest, TheChargeLockItemLocksTheBarAtASwingOnceItsNextChargeIsDue)
{
    struct Case
    {
        int32_t nextChargeFrame;
        uint32_t seed;
        bool locks;
        int32_t barMax;
    };
    // The game frame is 20.
    const Case cases[] = {{20, 1, true, 90}, {20, 2, true, 30}, {20, 7, true, 60}, {0, 5, true, 30}, {21, 1, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nextChargeFrame << " seed " << c.seed);
        Entity_Knife* knife = Arm(440);
        ASSERT_NE(knife, nullptr);
        Entity_Player& player = m_world.Player;
        // A case that locked the bar leaves it locked, so both values are cleared or the last case
        // would read the previous result.
        player.Weapons.ChargeLocked = false;
        player.Weapons.ChargeBarMax = 0;
        player.Weapons.NextChargeFrame = c.nextChargeFrame;
        // Seeded after the knife is made, so draws made by Arm do not shift the one that picks the
        // bar's length.
        SeedRandom(c.seed);
        WeaponStep press = Step(true);
        player.Weapons.FireSwingingKnife(press);
        ASSERT_TRUE(knife->IsSwinging);
        EXPECT_EQ(player.Weapons.ChargeLocked, c.locks);
        EXPECT_EQ(player.Weapons.ChargeBarMax, c.barMax);
        knife->Remove();
        player.Weapons.WeaponEntity = EntityHandle();
    }
}

} // namespace
