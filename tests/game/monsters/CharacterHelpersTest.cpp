/*
 * Checks the helpers that monster routines share by calling one and then reading the fields it
 * left on entities, the room grid or the room descriptor. Most tests build their own RoutineWorld
 * from a fixed number and spawn NPCs of type 77 as neutral actors, so nothing carries over between
 * tests. The volley record test needs no world, because it only assigns one plain record to
 * another. Pointers from spawns are asserted before use, since a null one would crash the
 * remaining checks.
 */
#include <gtest/gtest.h>

#include "RoutineWorld.h"
#include "ai/CharacterHelpers.h"
#include "entity/Entity_NPC.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

TEST(CharacterHelpersTest, ASplatIsAStainOfItsSizeWhereTheNpcStood)
{
    RoutineWorld world(21);
    Entity_NPC* npc = world.SpawnAwake(77, 0, Vector2(220, 260));
    ASSERT_NE(npc, nullptr);
    Entity* first = npc->MakeSplat(0.39f);
    Entity* second = npc->MakeSplat(2.0f);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Type, 1000);
    EXPECT_EQ(first->Variant, 7);
    EXPECT_EQ(first->SubType, 0);
    EXPECT_EQ(first->Position, Vector2(220, 260));
    // The size picks the stain's look on its first update.
    EXPECT_EQ(first->GetSprite().MainAnimation.GetName(), "Size1BloodStains");
    // The two sizes are far apart on purpose: 0.39 gives the Size1 look and 2.0 the Size6 look, so
    // a fixed animation name could not satisfy both checks.
    EXPECT_EQ(second->GetSprite().MainAnimation.GetName(), "Size6BloodStains");
    EXPECT_EQ(first->SpawnerType, 77) << "the NPC made it";
    EXPECT_NE(first->InitSeed, second->InitSeed) << "each stain draws its own seed";
    npc->Position = Vector2(300, 300);
    world.Step();
    EXPECT_EQ(first->Position, Vector2(220, 260)) << "the stain stays where it was made";
}

TEST(CharacterHelpersTest, AVolleyRecordCopiesWholeAndApart)
{
    Entity_NPC::ProjectileParams source;
    source.CircleAngle = 2.5f;
    source.Color.SetColorize(0.4f, 2.0f, 0.5f, 1.0f);
    // Bit 63 is set along with the two lowest bits, so a copy that passed through a 32-bit value
    // would lose the top bit and fail.
    source.BulletFlags = 0x8000000000000003ull;
    source.ChangeFlags = 0x10;
    source.PositionOffset = Vector2(3, -4);
    source.DotProductLimit = 0.25f;
    source.ChangeTimeout = 12;
    source.Variant = 4;
    Entity_NPC::ProjectileParams copy;
    // The target already exists here, so this runs the assignment operator and not the copy
    // constructor; values the target got when it was constructed must all give way.
    copy = source;
    EXPECT_EQ(copy.CircleAngle, 2.5f) << "not drawn again";
    EXPECT_EQ(copy.Color, source.Color);
    EXPECT_EQ(copy.BulletFlags, source.BulletFlags);
    EXPECT_EQ(copy.ChangeFlags, 0x10u);
    EXPECT_EQ(copy.PositionOffset, Vector2(3, -4));
    EXPECT_EQ(copy.DotProductLimit, 0.25f);
    EXPECT_EQ(copy.ChangeTimeout, 12);
    EXPECT_EQ(copy.Variant, 4);
    copy.BulletFlags = 0;
    copy.Scale = 3.0f;
    // Changing the copy must leave the source alone. Scale was never set on the source, so 1.0 is
    // also its default.
    EXPECT_EQ(source.BulletFlags, 0x8000000000000003ull);
    EXPECT_EQ(source.Scale, 1.0f);
}

TEST(CharacterHelpersTest, DoorSlotsOutsideZeroToSevenAreNeverAllowed)
{
    RoutineWorld world(22);
    // -1 and 8 are the nearest values on either side of the valid range 0 to 7, which catches an
    // off-by-one bound.
    for (const int slot : {-1, 8, 100})
        EXPECT_FALSE(world.GetRoom().IsDoorSlotAllowed(slot)) << slot;
}

TEST(CharacterHelpersTest, TheThrownArcLeavesTheThrowerForTheSpot)
{
    RoutineWorld world(23);
    Entity_NPC* minion = world.SpawnAwake(77, 0, Vector2(100, 200));
    ASSERT_NE(minion, nullptr);
    minion->PositionOffset = Vector2(0, -2);
    // The thrower starts at (100, 200) and is moved to the launch point first. The velocity is the
    // way to the spot divided by 25: 100 / 25 = 4 and 80 / 25 = 3.2. The last argument lifts the
    // sprite, taking the offset from -2 to -2 - 10 = -12.
    CharacterHelpers::ThrowIntoArc(*minion, Vector2(200, 200), Vector2(300, 280), 10.0f);
    EXPECT_EQ(minion->State, 6);
    EXPECT_EQ(minion->Position, Vector2(200, 200));
    EXPECT_EQ(minion->TargetPosition, Vector2(300, 280));
    EXPECT_NEAR(minion->Velocity.X, 4.0f, 1e-5f);
    EXPECT_NEAR(minion->Velocity.Y, 3.2f, 1e-5f);
    EXPECT_EQ(minion->V1, minion->Velocity);
    EXPECT_EQ(minion->V2.Y, -8.0f);
    EXPECT_EQ(minion->PositionOffset.Y, -12.0f);
    EXPECT_EQ(world.Grid().GetGridPath(world.Grid().GetGridIndex(Vector2(300, 280))), 900) << "the spot is reserved";
}

TEST(CharacterHelpersTest, AFiredBeamIsALaserThatKeepsItsAngleTimeoutAndSource)
{
    RoutineWorld world(24);
    Entity_NPC* source = world.SpawnAwake(77, 0, Vector2(200, 240));
    ASSERT_NE(source, nullptr);
    Entity_Laser* laser = CharacterHelpers::ShootAngle(2, Vector2(220, 254), 135.0f, 2, Vector2(0, -20), source);
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->Type, 7);
    EXPECT_EQ(laser->Variant, 2);
    EXPECT_EQ(laser->AngleDegrees, 135.0f);
    EXPECT_EQ(laser->StartAngleDegrees, 135.0f);
    EXPECT_EQ(laser->Timeout, 2);
    EXPECT_EQ(laser->PositionOffset, Vector2(0, -20));
    EXPECT_EQ(laser->GetParent(), source);
    EXPECT_EQ(laser->SpawnerType, 77);
    // The offset is the beam's start minus the source's position: (220 - 200, 254 - 240) = (20,
    // 14).
    EXPECT_EQ(laser->ParentOffset, Vector2(20, 14)) << "kept from the source";

    CharacterHelpers::SetLaserAngle(*laser, 200.0f);
    EXPECT_EQ(laser->AngleDegrees, 200.0f);
    // A turn first saves the old angle, so 135 survives here while the current and start angles
    // both move to 200. The sprite follows at 200 - 90 = 110.
    EXPECT_EQ(laser->LastAngleDegrees, 135.0f);
    EXPECT_EQ(laser->StartAngleDegrees, 200.0f);
    EXPECT_EQ(laser->GetSprite().Rotation, 110.0f) << "the sprite lies a quarter turn behind the beam";

    // Turning what is no beam changes nothing.
    const float rotation = source->GetSprite().Rotation;
    // The helper accepts any entity, so a caller need not check for a laser first; an NPC must
    // come through with its rotation intact.
    CharacterHelpers::SetLaserAngle(*source, 30.0f);
    EXPECT_EQ(source->GetSprite().Rotation, rotation);
}

TEST(CharacterHelpersTest, AnExplosionIsTheRoomsFullBlastOfItsRadius)
{
    struct Case
    {
        float Multiplier;
        bool DamageSource;
        bool NearHurt;
        bool FarHurt;
        bool SourceHurt;
    };
    // Damage 40 reaches 75 units; 1.8 times that reaches 135.
    const Case cases[] = {
        {1.0f, false, true, false, false},
        {1.8f, false, true, true, false},
        {1.0f, true, true, false, true},
    };
    for (const Case& c : cases)
    {
        RoutineWorld world(25);
        const Vector2 at = CellCentre(7, 4);
        // The source stands on the blast's centre, so distance can never spare it and DamageSource
        // alone decides. The neighbour 60 units off is inside both radii; the one 110 units off is
        // outside 75 but inside 135, so only the 1.8 multiplier hurts it.
        Entity_NPC* source = world.SpawnAwake(77, 0, at);
        Entity_NPC* near = world.SpawnAwake(77, 0, at + Vector2(60, 0));
        Entity_NPC* far = world.SpawnAwake(77, 0, at + Vector2(-110, 0));
        ASSERT_TRUE(source != nullptr && near != nullptr && far != nullptr);
        world.Step();
        // Emptied after the step, so the single saved entity counted below can only come from the
        // explosion.
        world.Descriptor().SavedEntities.clear();
        ColorMod color;
        color.SetOffset(0.5f, 0.25f, 0.0f);
        CharacterHelpers::Explode(at, 40.0f, 0, color, source, c.Multiplier, true, c.DamageSource);
        // Damage is read straight after the blast, with no step between, while it still belongs to
        // the current frame.
        EXPECT_EQ(near->GetFrameDamage() > 0.0f, c.NearHurt) << c.Multiplier;
        EXPECT_EQ(far->GetFrameDamage() > 0.0f, c.FarHurt) << c.Multiplier;
        EXPECT_EQ(source->GetFrameDamage() > 0.0f, c.SourceHurt) << c.DamageSource;

        const std::vector<Entity*> blasts = world.Living(1000, 1);
        ASSERT_EQ(blasts.size(), 1u);
        EXPECT_EQ(blasts[0]->GetColor(), color) << "the blast takes the colour";
        EXPECT_EQ(blasts[0]->GetSprite().Scale, Vector2(c.Multiplier, c.Multiplier));
        ASSERT_EQ(world.Living(1000, 18).size(), 1u) << "a crater";
        ASSERT_EQ(world.Descriptor().SavedEntities.size(), 1u) << "the room keeps the crater";
        EXPECT_EQ(world.Descriptor().SavedEntities[0].Variant, 18);
        EXPECT_EQ(world.Descriptor().SavedEntities[0].Position, at);
    }
}

} // namespace
