/*
 * Drives the player's beam weapons one simulated frame at a time and checks the charge, the fire
 * delay and the lasers that result. Step feeds in held or released input, Lasers reads back what
 * lives in the room, and the tests compare that with the player's WeaponEntity. Charge and delay
 * stay on the player between steps, so the order of held and released steps decides the outcome.
 * The ChargeBar tests need no world: they pass in plain facts and compare percentages.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FloorWorld.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/WeaponIds.h"
#include "player/ChargeBar.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// The player's beam weapons fired through the weapon step, frame by frame, in a headless room.
class BeamWeaponTest : public ::testing::Test
{
protected:
    // Starts with no weapon kind set, so a test picks its own through WeaponTypes. A FireDelay of
    // -1 means ready to fire, and the charges and delays expected below rest on the MaxFireDelay
    // of 10.
    BeamWeaponTest()
    {
        SeedRandom(5);
        Entity_Player& player = m_world.Player;
        player.Weapons.ClearWeaponTypes();
        player.Stats.MaxFireDelay = 10;
        player.Stats.FireDelay = -1;
        player.LastDirection = Vector2(1, 0);
        m_world.SetFrameCount(20);
    }

    // One weapon step: the shooting input step counts the fire delay down and the weapon step
    // keeps the charge.
    void Step(bool shooting)
    {
        Entity_Player& player = m_world.Player;
        // FireWeapon runs before the countdown, so a delay it restarts at 10 already reads 9 when
        // Step returns. The countdown stops at -1, the ready value.
        player.Weapons.FireWeapon(Vector2(1, 0), shooting);
        if (player.Stats.FireDelay > -1)
            --player.Stats.FireDelay;
    }
    std::vector<Entity_Laser*> Lasers()
    {
        std::vector<Entity_Laser*> found;
        // The Exists check keeps lasers that a test has removed out of the result, even if the
        // list still holds them.
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Exists() && entity->Type == EntLaser)
                found.push_back(dynamic_cast<Entity_Laser*>(entity));
        return found;
    }

    FloorWorld m_world;
};

TEST_F(BeamWeaponTest, AThickBeamFiresOnlyAfterAFullChargeAndAShortReleaseLosesIt)
{
    Entity_Player& player = m_world.Player;
    player.Weapons.WeaponTypes[WeaponTypeBloodBeam] = true;
    for (int32_t i = 0; i < 9; ++i)
        Step(true);
    EXPECT_EQ(player.Weapons.WeaponCharge, 9);
    Step(false);
    EXPECT_TRUE(Lasers().empty()) << "one frame short fires nothing";
    EXPECT_EQ(player.Weapons.WeaponCharge, 0) << "and the charge is lost";

    // The early release put the charge back to 0, so ten held steps are needed again; one more on
    // top of the earlier nine would not do.
    for (int32_t i = 0; i < 10; ++i)
        Step(true);
    EXPECT_TRUE(Lasers().empty()) << "nothing fires while the input is held";
    Step(false);
    const std::vector<Entity_Laser*> beams = Lasers();
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0]->Variant, LaserBeam);
    EXPECT_EQ(beams[0]->Timeout, 14) << "fired with 15 frames and updated once";
    EXPECT_FLOAT_EQ(beams[0]->AngleDegrees, 0.0f);
    EXPECT_EQ(player.Weapons.WeaponEntity.Get(), beams[0]);
    EXPECT_EQ(player.Weapons.WeaponCharge, 0);

    Step(true);
    EXPECT_EQ(player.Weapons.WeaponEntity.Get(), nullptr) << "charging again lets the held beam go";
}

TEST_F(BeamWeaponTest, ThinBeamsFireOnTheFireDelayClock)
{
    Entity_Player& player = m_world.Player;
    player.Weapons.WeaponTypes[WeaponTypeTechLaser] = true;
    Step(true);
    std::vector<Entity_Laser*> beams = Lasers();
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0]->Variant, LaserLight);
    EXPECT_TRUE(beams[0]->OneHit);
    EXPECT_EQ(player.Stats.FireDelay, 9) << "the fire delay restarts";
    // The first beam is removed so that an empty list shows that no new beam came during the wait.
    for (Entity_Laser* beam : beams)
        beam->Remove();
    // From 9 the delay falls to -1 over ten more frames; the frame after fires.
    for (int32_t i = 0; i < 10; ++i)
        Step(true);
    EXPECT_TRUE(Lasers().empty());
    Step(true);
    EXPECT_EQ(Lasers().size(), 1u) << "ready again once the delay fell below 0";
}

TEST_F(BeamWeaponTest, TheGuidingItemKeepsOneSteeredRingInPlaceOfTheBeams)
{
    Entity_Player& player = m_world.Player;
    player.Inventory.CollectibleNum[329] = 1;
    player.Weapons.WeaponTypes[WeaponTypeBloodBeam] = true;
    player.Stats.Damage = 4.5f;
    // The ring appears on a step without shooting: holding the item is enough.
    Step(false);
    auto* ring = dynamic_cast<Entity_Laser*>(player.Weapons.WeaponEntity.Get());
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->Variant, 1);
    EXPECT_EQ(ring->SubType, 1);
    EXPECT_EQ(ring->GetParent(), &player);
    EXPECT_EQ(ring->PositionOffset, Vector2(0, -20));
    EXPECT_FLOAT_EQ(ring->CollisionDamage, 4.5f);
    // Twenty held steps are twice a full charge of 10, and still the ring is the one laser.
    for (int32_t i = 0; i < 20; ++i)
        Step(true);
    EXPECT_EQ(Lasers().size(), 1u) << "holding the input charges no beam";
    EXPECT_EQ(player.Weapons.WeaponEntity.Get(), ring);

    // Friction and velocity are set by hand to make the steering exact: the aim (1, 0) over 0.5
    // gives (2, 0).
    ring->Friction = 0.5f;
    ring->Velocity = Vector2();
    Step(true);
    EXPECT_EQ(ring->Velocity, Vector2(2, 0)) << "the aim over the ring's friction";

    player.Weapons.WeaponTypes[WeaponTypeBloodBeam] = false;
    player.Weapons.WeaponTypes[WeaponTypeTechLaser] = true;
    // The next step replaces the ring after the weapon kind changed: Variant 1 goes with the blood
    // beam, 2 with the tech laser.
    Step(false);
    EXPECT_FALSE(ring->Exists()) << "a ring of the other kind goes";
    ASSERT_NE(player.Weapons.WeaponEntity.Get(), nullptr);
    EXPECT_EQ(player.Weapons.WeaponEntity.Get()->Variant, 2);
}

TEST_F(BeamWeaponTest, AFarSteeredRingDriftsHomeOnlyOnceTheRoomIsClear)
{
    struct Case
    {
        float away;
        bool monster;
        float pull;
    };
    // A pull of 0.15 toward the player over the ring's friction of 0.5.
    const Case cases[] = {{100.0f, false, 0.0f}, {101.0f, false, 0.3f}, {300.0f, false, 0.3f}, {300.0f, true, 0.0f}};
    Entity_Player& player = m_world.Player;
    player.Inventory.CollectibleNum[329] = 1;
    player.Weapons.WeaponTypes[WeaponTypeBloodBeam] = true;
    // The limit is strict: at 100 the ring stays put, at 101 it is pulled.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.away << (c.monster ? " with a monster" : ""));
        Entity* monster = c.monster ? m_world.Spawn(11, 0, Vector2(500, 200), Vector2(), nullptr, 0, 3) : nullptr;
        Step(false);
        auto* ring = dynamic_cast<Entity_Laser*>(player.Weapons.WeaponEntity.Get());
        ASSERT_NE(ring, nullptr);
        // The first step made sure that a ring exists; the one after this setup is measured. The
        // ring lies to the left of the player, so a pull home shows as a positive X.
        ring->Position = player.Position + Vector2(-c.away, 0.0f);
        ring->Velocity = Vector2();
        ring->Friction = 0.5f;
        Step(false);
        EXPECT_NEAR(ring->Velocity.X, c.pull, 1e-5f);
        EXPECT_FLOAT_EQ(ring->Velocity.Y, 0.0f);
        if (monster != nullptr)
            monster->Remove();
    }
}

// The expected values fit one quotient for each kind. Beams, bursts and charged tears fill over
// one delay, so 5 of 10 is 50 and 25 is capped at 100. The ring starts after the first delay and
// fills over two more: (20 - 10) / 20 is 50. Streamed tears take two delays (7 / 20 is 35), the
// swing three (15 / 30 is 50) or two with the beam item (15 / 20 is 75), and the knife four (10 /
// 40 is 25).
TEST(ChargeBarTest, TheWeaponBarFillsByTheWeaponKind)
{
    struct Case
    {
        const char* name;
        int32_t kind;
        int32_t charge;
        bool chargeItem, smallTears, stream, beamItem;
        int32_t percent;
    };
    // Charges against a fire delay of 10.
    const Case cases[] = {
        {"beam empty", WeaponTypeBloodBeam, 0, false, false, false, false, 0},
        {"beam half", WeaponTypeBloodBeam, 5, false, false, false, false, 50},
        {"beam full", WeaponTypeBloodBeam, 10, false, false, false, false, 100},
        {"beam held past full", WeaponTypeBloodBeam, 25, false, false, false, false, 100},
        {"burst", WeaponTypeChargedBurst, 3, false, false, false, false, 30},
        {"ring below the delay", WeaponTypeCircleLaser, 9, false, false, false, false, 0},
        {"ring at the delay", WeaponTypeCircleLaser, 10, false, false, false, false, 0},
        {"ring half", WeaponTypeCircleLaser, 20, false, false, false, false, 50},
        {"ring at three delays", WeaponTypeCircleLaser, 30, false, false, false, false, 100},
        {"swing at 1", WeaponTypeSwingingKnife, 1, false, false, false, false, 0},
        {"swing", WeaponTypeSwingingKnife, 15, false, false, false, false, 50},
        {"swing with a quick charge", WeaponTypeSwingingKnife, 15, false, false, false, true, 75},
        {"swing quick charge undone", WeaponTypeSwingingKnife, 15, true, false, false, true, 50},
        {"knife at 1", WeaponTypeKnife, 1, false, false, false, false, 0},
        {"knife", WeaponTypeKnife, 10, false, false, false, false, 25},
        {"plain tears", WeaponTypeTears, 10, false, false, false, false, 0},
        {"charged tears", WeaponTypeTears, 7, true, false, false, false, 70},
        {"charged small tears", WeaponTypeTears, 7, true, true, false, false, 0},
        {"streamed tears", WeaponTypeTears, 7, false, false, true, false, 35},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChargeBar::Facts facts;
        // WeaponKinds is a bit mask, with the kind's number as the bit position.
        facts.WeaponKinds = 1u << c.kind;
        facts.Charge = c.charge;
        facts.MaxFireDelay = 10;
        facts.ChargeItem = c.chargeItem;
        facts.SmallTearsItem = c.smallTears;
        facts.StreamItem = c.stream;
        facts.BeamItem = c.beamItem;
        EXPECT_EQ(ChargeBar::WeaponPercent(facts), c.percent);
    }
}

TEST(ChargeBarTest, TheCounterBarStaysHiddenBelowSixPercent)
{
    // The figures fit a full count of 150: 8 is 5.3 percent and gives 0, 9 is exactly 6, 75 is
    // half, and 400 is capped at 100.
    EXPECT_EQ(ChargeBar::CounterPercent(8), 0) << "5 percent";
    EXPECT_EQ(ChargeBar::CounterPercent(9), 6);
    EXPECT_EQ(ChargeBar::CounterPercent(75), 50);
    EXPECT_EQ(ChargeBar::CounterPercent(400), 100);
}

} // namespace
