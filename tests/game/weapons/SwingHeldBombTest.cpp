/*
 * Checks the bomb that item 52 adds to the swinging knife, from the charge frame that makes it,
 * through being carried, to being hurled. Arm makes the knife with an unpressed step, Hold runs a
 * pressed step at a chosen charge, and an unpressed step after that lets go. The bomb waits in the
 * player's AimEntity slot while it is carried, and the release empties that slot. Cases share one
 * player and room, so bombs, knives and handles are cleared between them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FloorWorld.h"
#include "SwingingKnifePlayer.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "player/WeaponStep.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Knife.h"

namespace {

using ZIRK::Math::Vector2;

// The bomb-shot item (52) with the swinging knife: the charge puts a bomb in the player's hands
// and letting go hurls it with a swing.
class SwingHeldBombTest : public ::testing::Test
{
protected:
    SwingHeldBombTest()
    {
        SeedRandom(17);
        Entity_Player& player = m_world.Player;
        ArmSwingingKnife(player, 5);
        player.Inventory.CollectibleNum[52] = 1;
        m_world.SetFrameCount(21);
    }

    WeaponStep Step(bool shooting, int32_t numTears = 1) { return SwingStep(m_world.Player, shooting, numTears); }
    // The charge is zeroed first so that the unpressed step only makes the knife. With a charge
    // left over, the same step would be a release.
    Entity_Knife* Arm()
    {
        m_world.Player.Weapons.WeaponCharge = 0;
        WeaponStep make = Step(false);
        m_world.Player.Weapons.FireSwingingKnife(make);
        return dynamic_cast<Entity_Knife*>(m_world.Player.Weapons.WeaponEntity.Get());
    }
    // One held frame at the given charge.
    void Hold(int32_t charge)
    {
        // The charge is set directly, so a test can jump to any frame. The step's own charge is
        // not copied back, which means the next call has to set it again.
        m_world.Player.Weapons.WeaponCharge = charge;
        WeaponStep hold = Step(true);
        m_world.Player.Weapons.FireSwingingKnife(hold);
    }
    Entity_Bomb* Held() { return dynamic_cast<Entity_Bomb*>(m_world.Player.Weapons.AimEntity.Get()); }
    // Lists the live bombs in the room, with the carried one among them, so the count after a
    // release covers the whole volley.
    std::vector<Entity_Bomb*> Bombs()
    {
        std::vector<Entity_Bomb*> bombs;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Exists() && entity->Type == EntBomb)
                bombs.push_back(static_cast<Entity_Bomb*>(entity));
        return bombs;
    }

    FloorWorld m_world;
};

TEST_F(SwingHeldBombTest, TheBombComesOnTheChargesFirstFrameOrItsThresholdWithAChargeItem)
{
    struct Case
    {
        int32_t chargeItem;
        int32_t maxFireDelay;
        int32_t seeker; // the seeker item takes the bomb's place
        int32_t charge;
        bool made;
    };
    // Without a charge item the first frame; with one, thirty frames short of the full
    // charge of three fire delays, and never before the second frame.
    const Case cases[] = {
        {0, 10, 0, 1, true},   {0, 10, 0, 2, false},  {69, 10, 0, 1, false}, {69, 10, 0, 2, true},
        {69, 10, 0, 3, false}, {69, 20, 0, 29, false}, {69, 20, 0, 30, true}, {69, 20, 0, 31, false},
        {0, 10, 1, 1, false},
    };
    // The threshold is max(2, 3 * delay - 30). A delay of 10 gives 0, raised to 2, and a delay of
    // 20 gives 30. The bomb is made on that exact charge and not from it onward: 29 and 31 both
    // give nothing, so a charge that skips the frame gets no bomb.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "item " << c.chargeItem << " delay " << c.maxFireDelay << " charge "
                                        << c.charge << " seeker " << c.seeker);
        Entity_Player& player = m_world.Player;
        player.Inventory.CollectibleNum[69] = c.chargeItem == 69 ? 1 : 0;
        player.Inventory.CollectibleNum[168] = c.seeker;
        player.Stats.MaxFireDelay = c.maxFireDelay;
        Entity_Knife* knife = Arm();
        ASSERT_NE(knife, nullptr);
        Hold(c.charge);
        ASSERT_EQ(Held() != nullptr, c.made);
        if (c.made)
        {
            Entity_Bomb* bomb = Held();
            // While carried, the bomb is hidden and collides with nothing, and it has the flag to
            // stay through a room change. The release has to undo all three.
            EXPECT_FALSE(bomb->Visible);
            EXPECT_EQ(bomb->GetExplosionCountdown(), 45);
            EXPECT_EQ(bomb->GetEntityCollisionClass(), EntityCollisionClass::None);
            EXPECT_TRUE(bomb->HasEntityFlags(EntityFlag::KeepOnRoomChange));
            bomb->Remove();
        }
        // The slot is emptied whether or not a bomb was made, so that a case expecting none can't
        // find an earlier one.
        player.Weapons.AimEntity = EntityHandle();
    }
}

TEST_F(SwingHeldBombTest, TheHeldBombSitsOverTheHeadOnTheSideThePlayerFaces)
{
    struct Case
    {
        int32_t head;
        Vector2 offset;
        int32_t z;
    };
    const Case cases[] = {{0, Vector2(8, -4), 0}, {1, Vector2(-12, -4), -1}, {2, Vector2(-8, -4), -1},
                          {3, Vector2(12, -4), 0}};
    ASSERT_NE(Arm(), nullptr);
    // Charge 1 makes the one bomb used by all four cases. The later holds at charge 2 make no new
    // one and only move it.
    Hold(1);
    ASSERT_NE(Held(), nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.head);
        // Heads 1 and 2 put the bomb on the negative x side with a render offset of -1, heads 0
        // and 3 on the positive side with 0.
        m_world.Player.Weapons.HeadDirection = c.head;
        m_world.Player.Velocity = Vector2(2, 1);
        Hold(2);
        EXPECT_EQ(Held()->PositionOffset, c.offset);
        EXPECT_EQ(Held()->RenderZOffset, c.z);
        // The bomb's position is exactly the player's. The shift over the head is only in
        // PositionOffset, so it must not be added to the position as well.
        EXPECT_EQ(Held()->Position, m_world.Player.Position);
        EXPECT_EQ(Held()->Velocity, Vector2(2, 1));
    }
}

TEST_F(SwingHeldBombTest, LettingGoHurlsTheBombAndItsVolleyWithTheSameFuseInsteadOfAThrow)
{
    struct Case
    {
        int32_t numTears;
        size_t bombs;
    };
    // The carried bomb is part of the volley: one tear hurls it alone, and three tears add two
    // more bombs to it.
    for (const Case& c : {Case{1, 1}, Case{3, 3}})
    {
        SCOPED_TRACE(c.numTears);
        Entity_Knife* knife = Arm();
        ASSERT_NE(knife, nullptr);
        Hold(1);
        Entity_Bomb* held = Held();
        ASSERT_NE(held, nullptr);
        // A new bomb starts at 45, so 30 shows that the added bombs take over the carried bomb's
        // remaining fuse instead of starting their own.
        held->SetExplosionCountdown(30);
        // Read before the release, so the 1.5 times below is measured against the knife's damage
        // from before the hurl.
        const float knifeDamage = knife->CollisionDamage;
        m_world.Player.Weapons.WeaponCharge = 12;
        WeaponStep release = Step(false, c.numTears);
        m_world.Player.Weapons.FireSwingingKnife(release);
        EXPECT_EQ(Held(), nullptr);
        EXPECT_TRUE(held->Visible);
        EXPECT_FALSE(held->HasEntityFlags(EntityFlag::KeepOnRoomChange));
        EXPECT_TRUE(knife->IsSwinging) << "the hurl comes with a swing";
        EXPECT_FALSE(knife->IsFlying()) << "and takes the throw's place";
        const std::vector<Entity_Bomb*> bombs = Bombs();
        ASSERT_EQ(bombs.size(), c.bombs);
        for (Entity_Bomb* bomb : bombs)
        {
            EXPECT_EQ(bomb->GetExplosionCountdown(), 30);
            // The speed is checked by length and the direction only by the sign of X, which leaves
            // room for the bombs of a volley to spread.
            EXPECT_NEAR(bomb->Velocity.Length(), 20.0f, 1e-3f);
            EXPECT_GT(bomb->Velocity.X, 0.0f) << "thrown the way the player aims";
            EXPECT_EQ(bomb->PositionOffset, Vector2(0, -14));
            EXPECT_FLOAT_EQ(bomb->HeightVelocity, -5.0f);
            EXPECT_EQ(bomb->GetEntityCollisionClass(), EntityCollisionClass::All);
            EXPECT_EQ(bomb->GetGridCollisionClass(), EntityGridCollisionClass::NoPits);
            EXPECT_FLOAT_EQ(bomb->CollisionDamage, 1.5f * knifeDamage);
            // Bombs are removed as they are checked, so the next case counts only its own volley.
            bomb->Remove();
        }
        knife->Remove();
        m_world.Player.Weapons.WeaponEntity = EntityHandle();
        m_world.Player.Stats.FireDelay = 5;
    }
}

} // namespace
