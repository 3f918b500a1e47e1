/*
 * Checks when a knife entity shows the dead-eye overlay, how bright it is and where it sits. The
 * tests set the player's DeadEyeCharge directly and then call PlaceDeadEyeOverlay, which returns
 * whether there is an overlay and fills in its alpha, rotation, scale and offset. The owner is the
 * knife's parent, so the helper sets the player as parent after the spawn.
 */
#include <gtest/gtest.h>

#include "FloorWorld.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "weapons/Entity_Knife.h"

namespace {

using ZIRK::Math::Vector2;

// A club held by the player shows the dead-eye overlay as the player's hits in a row build up.
class KnifeDeadEyeTest : public ::testing::Test
{
protected:
    // Gives null when the spawn yields nothing or something that is no knife, so the tests assert
    // on the result before using it.
    Entity_Knife* Knife(int32_t variant, int32_t subtype)
    {
        auto* knife = dynamic_cast<Entity_Knife*>(
            m_world.Spawn(EntKnife, variant, m_world.Player.Position, Vector2(), &m_world.Player, subtype, 3));
        if (knife != nullptr)
            knife->SetParent(&m_world.Player);
        return knife;
    }

    FloorWorld m_world;
};

TEST_F(KnifeDeadEyeTest, TheOverlayBrightensByAnEighthPerHitUpToFull)
{
    Entity_Knife* club = Knife(1, KnifeHeld);
    ASSERT_NE(club, nullptr);
    Entity_Knife::DeadEyePlacement placement;
    m_world.Player.Stats.DeadEyeCharge = 0;
    EXPECT_FALSE(club->PlaceDeadEyeOverlay(placement)) << "no charge, no overlay";
    // Alpha is hits / 8, held at 1 from the eighth hit on: 7 gives 0.875 and 12 still gives 1.
    for (auto [hits, alpha] : {std::pair{1, 0.125f}, std::pair{7, 0.875f}, std::pair{8, 1.0f}, std::pair{12, 1.0f}})
    {
        SCOPED_TRACE(hits);
        m_world.Player.Stats.DeadEyeCharge = hits;
        ASSERT_TRUE(club->PlaceDeadEyeOverlay(placement));
        EXPECT_FLOAT_EQ(placement.Alpha, alpha);
    }
}

TEST_F(KnifeDeadEyeTest, OnlyHeldAndThrownClubsWithAnOwnerShowIt)
{
    m_world.Player.Stats.DeadEyeCharge = 3;
    Entity_Knife::DeadEyePlacement placement;
    Entity_Knife* knife = Knife(0, KnifeHeld);
    ASSERT_NE(knife, nullptr);
    EXPECT_FALSE(knife->PlaceDeadEyeOverlay(placement)) << "a knife is no club";
    Entity_Knife* copy = Knife(2, KnifeSwing);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->PlaceDeadEyeOverlay(placement)) << "a swing copy shows none";
    // Same variant as the swing copy above, so the subtype makes the difference here, and the
    // parent does once it is cleared below.
    Entity_Knife* heavy = Knife(2, KnifeHeld);
    ASSERT_NE(heavy, nullptr);
    EXPECT_TRUE(heavy->PlaceDeadEyeOverlay(placement));
    heavy->SetParent(nullptr);
    EXPECT_FALSE(heavy->PlaceDeadEyeOverlay(placement)) << "no owner, no charge";
}

TEST_F(KnifeDeadEyeTest, AHeldClubCarriesTheOverlayAtItsTipAndAThrownOneAtItsMiddle)
{
    m_world.Player.Stats.DeadEyeCharge = 4;
    Entity_Knife* club = Knife(1, KnifeHeld);
    ASSERT_NE(club, nullptr);
    club->GetSprite().Play("Idle", true);
    // Unequal scales show which one counts. The tip at (0, 30) turned by 90 degrees is (-30, 0),
    // and the factor 2 / 2 = 1 keeps it there, where the full x scale would give -60.
    club->GetSprite().SetScale(Vector2(2.0f, 1.0f));
    club->GetSprite().SetRotation(90.0f);
    Entity_Knife::DeadEyePlacement placement;
    ASSERT_TRUE(club->PlaceDeadEyeOverlay(placement));
    // The tip null stands 30 below the grip: at a quarter turn it points left.
    EXPECT_NEAR(placement.Rotation, 180.0f, 1e-3f);
    EXPECT_NEAR(placement.Scale.X, 1.8f, 1e-5f);
    EXPECT_NEAR(placement.Scale.Y, 0.5f, 1e-5f);
    EXPECT_NEAR(placement.Offset.X, -30.0f, 1e-3f) << "turned, and half the sprite's x scale of 2";
    EXPECT_NEAR(placement.Offset.Y, 0.0f, 1e-3f);

    club->Shoot(1.0f, 100.0f);
    ASSERT_TRUE(club->IsFlying());
    ASSERT_TRUE(club->PlaceDeadEyeOverlay(placement));
    // In flight the sprite's scale of (2, 1) is taken as it is, with no turn and no offset to the
    // tip.
    EXPECT_FLOAT_EQ(placement.Rotation, 0.0f);
    EXPECT_FLOAT_EQ(placement.Scale.X, 2.0f);
    EXPECT_FLOAT_EQ(placement.Scale.Y, 1.0f);
    EXPECT_FLOAT_EQ(placement.Offset.X, 0.0f);
    EXPECT_FLOAT_EQ(placement.Offset.Y, 0.0f);
}

} // namespace
