/*
 * Checks the errand of a carrier effect: it picks the pickup nearest to where the reticle died,
 * hides it on arrival, sets it down by the player and vanishes. The tests do not wait for the
 * flight but move the carrier by hand and call Update() once per stage, reading State after each.
 */
#include "EffectWorld.h"
#include "pickups/Entity_Pickup.h"

namespace {

using ZIRK::Math::Vector2;

class CarrierTest : public EffectTest
{
protected:
    // A carrier beside the player whose reticle the player lets go of at aim.
    Entity_Effect* LetGoAt(const Vector2& aim)
    {
        // Needs the player placed first, since the carrier spawns 10 units beside it. One update
        // runs with the reticle alive and one after its death, so the carrier comes back with its
        // choice already made.
        Entity_Effect* reticle = SpawnEffect(30, aim);
        Entity_Effect* carrier = SpawnEffect(108, m_player.Position + Vector2(10, 0));
        if (reticle == nullptr || carrier == nullptr)
            return nullptr;
        carrier->SetParent(&m_player);
        carrier->SetTarget(reticle);
        carrier->Update();
        reticle->Die();
        carrier->Update();
        return carrier;
    }
    Entity_Pickup* PlaceCoin(const Vector2& position, int32_t subtype)
    {
        // The cast gives null for a failed spawn as well as for another kind of entity; nothing is
        // recorded then, and the caller has to check.
        auto* coin = dynamic_cast<Entity_Pickup*>(m_world.Spawn(5, 20, position, nullptr, subtype));
        if (coin != nullptr)
        {
            coin->AddEntityFlags(EntityFlag::NoCollisionPush);
            m_placed.push_back({coin, position});
        }
        return coin;
    }

    HitRecordingPlayer m_player;
};

TEST_F(CarrierTest, TheNearestPickupToTheReticleIsFetchedAndSetDownBesideThePlayer)
{
    AddPlayer(m_player, Cell(1, 1));
    Entity_Pickup* far = PlaceCoin(Cell(9, 5), 1);
    Entity_Pickup* near = PlaceCoin(Cell(6, 3), 1);
    ASSERT_TRUE(far && near);
    File();
    Entity_Effect* carrier = LetGoAt(Cell(6, 3) + Vector2(2, 0));
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->State, 1) << "on its way";
    EXPECT_EQ(carrier->CarryKind, 4);
    EXPECT_EQ(carrier->GetChild(), near);
    EXPECT_EQ(carrier->CarryGridIndex, -1);

    // Gives the coin a known class, so that the None while carried and the All after setting down
    // can be told apart.
    near->SetEntityCollisionClass(EntityCollisionClass::All);
    carrier->Position = near->Position;
    carrier->Update();
    EXPECT_EQ(carrier->State, 2) << "picked up";
    EXPECT_FALSE(near->IsVisible());
    EXPECT_EQ(near->GetEntityCollisionClass(), EntityCollisionClass::None);

    carrier->Position = m_player.Position + Vector2(20, 0);
    carrier->Update();
    EXPECT_EQ(carrier->State, 3);
    EXPECT_TRUE(near->IsVisible());
    EXPECT_EQ(near->GetEntityCollisionClass(), EntityCollisionClass::All) << "as it was before";
    EXPECT_LT(near->Position.Distance(m_player.Position), 120.0f) << "set down near the player";
    // Counted right before the last step, so poofs that are already there do not matter.
    const int32_t poofs = Count(15);
    carrier->Update();
    EXPECT_FALSE(carrier->Exists());
    EXPECT_EQ(Count(15), poofs + 1) << "it vanishes in a poof";
}

// The coin is still chosen as the target; on arrival the carrier goes straight from state 1 to 3,
// without the hidden stage of state 2.
TEST_F(CarrierTest, AStickyCoinIsNeverCarried)
{
    AddPlayer(m_player, Cell(1, 1));
    Entity_Pickup* sticky = PlaceCoin(Cell(6, 3), 6);
    ASSERT_NE(sticky, nullptr);
    File();
    Entity_Effect* carrier = LetGoAt(Cell(6, 3));
    ASSERT_NE(carrier, nullptr);
    ASSERT_EQ(carrier->GetChild(), sticky);
    carrier->Position = sticky->Position;
    carrier->Update();
    EXPECT_EQ(carrier->State, 3);
    EXPECT_TRUE(sticky->IsVisible());
}

} // namespace
