/*
 * Checks the extra knives that items 55 and 87 add beside the player's swinging knife: how many
 * are held and at what angle, when they swing, and when they are thrown. Each test sets items,
 * luck, delay and charge on the player of a FloorWorld, runs weapon steps through Fire, and then
 * reads the main knife from WeaponEntity and the extras from WeaponEntityExtras. No world update
 * runs between steps, so a test ends swings itself and clears whatever must not reach its next
 * case. An unpressed step brings the extras in line with the items, so it comes before anything
 * that reads them.
 */
#include <gtest/gtest.h>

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

// The extra swinging knives of the back-shot (55) and four-way (87) items.
class SwingExtrasTest : public ::testing::Test
{
protected:
    SwingExtrasTest()
    {
        // A fixed seed makes the luck draws the same on each run. googletest builds a new fixture
        // for each test, so no test inherits another's random state or player.
        SeedRandom(31);
        Entity_Player& player = m_world.Player;
        ArmSwingingKnife(player, -1);
        m_world.SetFrameCount(20);
    }

    WeaponStep Step(bool shooting, int32_t numTears = 1) { return SwingStep(m_world.Player, shooting, numTears); }
    void Give(int32_t item, int32_t count = 1) { m_world.Player.Inventory.CollectibleNum[item] = count; }
    // Runs one weapon step and copies the step's fire delay and charge back to the player, so
    // calls in a row act like frames in a row. Without the copy the next step would start from old
    // values. The result is null when the slot is empty or holds something other than a knife.
    Entity_Knife* Fire(bool shooting)
    {
        WeaponStep step = Step(shooting);
        m_world.Player.Weapons.FireSwingingKnife(step);
        m_world.Player.Stats.FireDelay = step.FireDelay;
        m_world.Player.Weapons.WeaponCharge = step.Charge;
        return dynamic_cast<Entity_Knife*>(m_world.Player.Weapons.WeaponEntity.Get());
    }
    // Null for an empty slot. A knife that was removed but is still in the slot can come back
    // here, which is why HeldExtras also asks Exists.
    Entity_Knife* Extra(int32_t i) { return dynamic_cast<Entity_Knife*>(m_world.Player.Weapons.WeaponEntityExtras[i].Get()); }
    int32_t HeldExtras()
    {
        int32_t n = 0;
        for (int32_t i = 0; i < 3; ++i)
            n += Extra(i) != nullptr && Extra(i)->Exists() ? 1 : 0;
        return n;
    }
    // One plain swing from rest: a press with the fire delay run out.
    Entity_Knife* SwingOnce()
    {
        // Delay and charge are both reset, so each call is a fresh press and not the next frame of
        // an earlier hold.
        m_world.Player.Stats.FireDelay = -1;
        m_world.Player.Weapons.WeaponCharge = 0;
        Entity_Knife* knife = Fire(true);
        // Nothing updates the knives here, so the swings are ended by hand or the next call would
        // find them still under way. ReadyToThrow is left as the step set it, because callers read
        // it to learn whether the extra knife swung.
        for (int32_t i = 0; i < 3; ++i)
            if (Extra(i) != nullptr)
                Extra(i)->IsSwinging = false;
        if (knife != nullptr)
            knife->IsSwinging = false;
        // Fire has just copied the step's charge to the player. Zeroing it keeps a later unpressed
        // step from counting as letting go of a charge.
        m_world.Player.Weapons.WeaponCharge = 0;
        return knife;
    }

    FloorWorld m_world;
};

TEST_F(SwingExtrasTest, TheItemsKeepTheirExtraKnivesAtTheirAngles)
{
    struct Case
    {
        int32_t backShot;
        int32_t fourWay;
        int32_t held;
    };
    // The cases share one player and run in order, so the counts go 0, 1, 3, 3, 1, 0. That covers
    // knives being taken away as well as added, and shows that both items together give three
    // knives, not four.
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 3}, {1, 1, 3}, {1, 0, 1}, {0, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "55 " << c.backShot << " 87 " << c.fourWay);
        Give(55, c.backShot);
        Give(87, c.fourWay);
        ASSERT_NE(Fire(false), nullptr);
        EXPECT_EQ(HeldExtras(), c.held);
        // Aimed right: behind, below and above.
        const float angles[] = {180.0f, 90.0f, -90.0f};
        // One angle table serves both items: the back-shot fills only slot 0, at 180, and the
        // four-way has its own backward knife in that same slot.
        for (int32_t i = 0; i < c.held; ++i)
        {
            EXPECT_FLOAT_EQ(Extra(i)->Rotation, angles[i]) << i;
            EXPECT_EQ(Extra(i)->Variant, 1);
            EXPECT_EQ(Extra(i)->PositionOffset, Vector2(0, -10));
        }
    }
}

TEST_F(SwingExtrasTest, ANewSwingingKnifeReplacesTheExtraKnivesToo)
{
    Give(87);
    ASSERT_NE(Fire(false), nullptr);
    // The old knife's pointer is kept because the slot will hold another knife after the next
    // step, and only the old pointer can show that the first one is gone.
    Entity_Knife* first = Extra(0);
    ASSERT_NE(first, nullptr);
    // With item 114 the main knife has to be variant 2 instead of 1. This forces a new main knife
    // while the four-way's three extras are already out.
    Give(114);
    Entity_Knife* heavy = Fire(false);
    ASSERT_NE(heavy, nullptr);
    EXPECT_EQ(heavy->Variant, 2);
    EXPECT_FALSE(first->Exists());
    ASSERT_EQ(HeldExtras(), 3);
    EXPECT_EQ(Extra(0)->Variant, 2);
}

TEST_F(SwingExtrasTest, TheExtraKnivesSwingOnlyWhenTheLuckDrawComesUp)
{
    struct Case
    {
        int32_t item;
        float luck;
        bool always;
        // These counts hold only for the seed and for the present number and order of random draws
        // in a step. An added or dropped draw shifts them even when the odds stay the same.
        int32_t swungOf40; // with the seed pinned
    };
    // Odds of one in max(1, 2 - int(luck / 2)) for 55 and max(1, 8 - int(luck)) for 87.
    const Case cases[] = {{55, 1.9f, false, 18}, {55, 2.0f, true, 40}, {87, 6.9f, false, 18}, {87, 7.0f, true, 40},
                          {87, 0.0f, false, 5}};
    // The luck values sit on both sides of the point where the swing becomes certain. For 55, 1.9
    // / 2 truncates to 0 and gives one in 2, while 2.0 gives one in 1. For 87, 6.9 truncates to 6
    // and gives one in 2, while 7.0 gives one in 1. Luck 0 gives one in 8, about 5 swings in 40.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.item << " luck " << c.luck);
        // Seeding again for each case keeps its count independent of how many draws the earlier
        // cases used.
        SeedRandom(5);
        Give(55, c.item == 55 ? 1 : 0);
        Give(87, c.item == 87 ? 1 : 0);
        m_world.Player.Stats.Luck = c.luck;
        ASSERT_NE(Fire(false), nullptr);
        int32_t swung = 0;
        for (int32_t i = 0; i < 40; ++i)
        {
            ASSERT_NE(SwingOnce(), nullptr);
            // Only slot 0 is counted, as it is the one slot that both items fill.
            Entity_Knife* extra = Extra(0);
            ASSERT_NE(extra, nullptr);
            if (extra->ReadyToThrow)
                ++swung;
            // The flag would otherwise stay set and count again on a later press whose draw
            // failed.
            extra->ReadyToThrow = false;
        }
        if (c.always)
            EXPECT_EQ(swung, 40);
        else
            EXPECT_LT(swung, 40);
        EXPECT_EQ(swung, c.swungOf40);
    }
}

TEST_F(SwingExtrasTest, ASwungExtraKnifeSwingsAlongItsAngleAndIsThrownWithTheKnife)
{
    Give(87);
    // Luck 7 gives one in max(1, 8 - 7) = 1, so all three extra knives must swing and the test
    // doesn't depend on the seed.
    m_world.Player.Stats.Luck = 7.0f;
    ASSERT_NE(Fire(false), nullptr);
    Entity_Knife* knife = Fire(true);
    ASSERT_NE(knife, nullptr);
    ASSERT_TRUE(knife->IsSwinging);
    const float angles[] = {180.0f, 90.0f, -90.0f};
    for (int32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(Extra(i), nullptr);
        EXPECT_TRUE(Extra(i)->IsSwinging);
        EXPECT_TRUE(Extra(i)->ReadyToThrow) << "a plain swing arms the throw";
        EXPECT_FLOAT_EQ(Extra(i)->Rotation, angles[i]);
        EXPECT_FLOAT_EQ(Extra(i)->CollisionDamage, knife->CollisionDamage);
        EXPECT_EQ(Extra(i)->SwingCopies, 1);
    }
    // Held on past the swing, then let go: all of them go out.
    for (int32_t i = 0; i < 3; ++i)
        Extra(i)->IsSwinging = false;
    knife->IsSwinging = false;
    // The charge stands in for the held frames, and the unpressed step after it is the release.
    // ReadyToThrow is still set from the swing, and that is what lets the extra knives go too.
    m_world.Player.Weapons.WeaponCharge = 15;
    Fire(false);
    EXPECT_TRUE(knife->IsFlying());
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(Extra(i)->IsFlying()) << i;
        EXPECT_FALSE(Extra(i)->ReadyToThrow) << i;
        EXPECT_FLOAT_EQ(Extra(i)->Charge, knife->Charge) << i;
    }
}

TEST_F(SwingExtrasTest, AnUnarmedExtraKnifeStaysAtTheThrow)
{
    Give(55);
    ASSERT_NE(Fire(false), nullptr);
    Entity_Knife* knife = Fire(false);
    ASSERT_NE(knife, nullptr);
    ASSERT_NE(Extra(0), nullptr);
    // The flags are set by hand so that the two knives differ in nothing but being armed. The
    // release below must then throw the one and leave the other.
    knife->ReadyToThrow = true;
    Extra(0)->ReadyToThrow = false;
    m_world.Player.Weapons.WeaponCharge = 2;
    Fire(false);
    EXPECT_TRUE(knife->IsFlying());
    EXPECT_FALSE(Extra(0)->IsFlying());
}

TEST_F(SwingExtrasTest, AChargedSwingOfTheBeamItemSendsBlastsAlongTheSwungExtraKnives)
{
    struct Case
    {
        int32_t item;
        size_t blasts;
        bool armed;
    };
    // The luck makes the draw certain; the swung extra knives are not armed by a charged swing.
    const Case cases[] = {{0, 1, false}, {55, 2, false}, {87, 4, false}};
    // The expected count is one blast for the knife plus one for each extra: 1 + 0, 1 + 1 and 1 +
    // 3. Luck 10 makes both odds one in 1, since 2 - 5 and 8 - 10 are each raised to 1.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        Give(55, c.item == 55 ? 1 : 0);
        Give(87, c.item == 87 ? 1 : 0);
        Give(118);
        m_world.Player.Stats.Luck = 10.0f;
        m_world.Player.Stats.FireDelay = -1;
        Entity_Knife* knife = Fire(false);
        ASSERT_NE(knife, nullptr);
        // Blasts are counted before and after the release, so effects already in the room don't
        // matter, only the ones this step adds.
        size_t before = 0;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            before += entity->Exists() && entity->Type == EntEffect && entity->Variant == 113 ? 1 : 0;
        m_world.Player.Weapons.WeaponCharge = 20;
        Fire(false);
        EXPECT_TRUE(knife->IsSwinging);
        size_t after = 0;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            after += entity->Exists() && entity->Type == EntEffect && entity->Variant == 113 ? 1 : 0;
        EXPECT_EQ(after - before, c.blasts);
        for (int32_t i = 0; i < 3; ++i)
            if (Extra(i) != nullptr)
            {
                EXPECT_TRUE(Extra(i)->IsSwinging) << i;
                EXPECT_EQ(Extra(i)->ReadyToThrow, c.armed) << i;
            }
        // Knives and blasts are removed and the handles emptied, so the next case builds its
        // knives for its own item. Leftover extras would still be in their slots and get checked
        // there.
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == EntKnife || entity->Type == EntEffect)
                entity->Remove();
        m_world.Player.Weapons.WeaponEntity = EntityHandle();
        for (EntityHandle& handle : m_world.Player.Weapons.WeaponEntityExtras)
            handle = EntityHandle();
    }
}

TEST_F(SwingExtrasTest, TheExtraKnivesTakeTheSwingingKnifesSizeAtRestAndWhileTheChargeItemGrowsIt)
{
    struct Case
    {
        int32_t item;
        int32_t charge;
        float scale;
    };
    // At rest the knife eases half way to twice its size with the big-club item; the charge
    // item grows it half again per fire delay held.
    const Case cases[] = {{169, 0, 1.5f}, {69, 14, 1.25f}, {69, 19, 1.5f}};
    // Half way from 1 to 2 gives the 1.5 of the first case. For the charge item, five more frames
    // of charge, from 14 to 19, take the scale from 1.25 to 1.5, or 0.05 a frame.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.item << " at " << c.charge);
        Give(87);
        Give(69, c.item == 69 ? 1 : 0);
        Give(169, c.item == 169 ? 1 : 0);
        // A delay that is still running keeps the pressed step below a hold, since a press swings
        // once the delay has run out.
        m_world.Player.Stats.FireDelay = 5;
        Entity_Knife* knife = Fire(false);
        ASSERT_NE(knife, nullptr);
        // The case without a charge is measured after the unpressed step alone, because a second
        // step could ease the size further.
        if (c.charge > 0)
        {
            m_world.Player.Weapons.WeaponCharge = c.charge;
            Fire(true);
        }
        EXPECT_FLOAT_EQ(knife->GetSprite().Scale.X, c.scale);
        for (int32_t i = 0; i < 3; ++i)
        {
            ASSERT_NE(Extra(i), nullptr);
            EXPECT_FLOAT_EQ(Extra(i)->GetSprite().Scale.X, c.scale) << i;
            EXPECT_FLOAT_EQ(Extra(i)->GetSprite().Scale.Y, c.scale) << i;
        }
        // The size builds up on the knife itself, so each case needs new knives. Keeping these
        // would start the next case from a scale that has already grown.
        knife->Remove();
        m_world.Player.Weapons.WeaponEntity = EntityHandle();
        for (EntityHandle& handle : m_world.Player.Weapons.WeaponEntityExtras)
        {
            if (Entity* extra = handle.Get())
                extra->Remove();
            handle = EntityHandle();
        }
    }
}

} // namespace
