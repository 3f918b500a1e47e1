/*
 * Drives knives and clubs through a small play world and checks what their tear flags, the owner's
 * items and Lua mods add to them. The fixture spawns a knife held by the player, moves the frame
 * count on and updates that knife alone, so other entities change only through what the knife does
 * to them. Most tests walk a table of cases, clearing leftovers and reseeding the shared random
 * generator where a count depends on it. The script fixture at the end adds a Lua engine and calls
 * the collision handler directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "PlayWorld.h"
#include "ScriptEngine.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "core/ids/TearFlagIds.h"
#include "core/ids/WeaponIds.h"
#include "entity/EntityList.h"
#include "pickups/Entity_Effect.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

// What the tear flags and items do to a knife or club on its way and at its hits: creep, the
// pull, the blast and the spray of a hit, the linking lasers, and the scripts' say on a touch.
class KnifeFlagsTest : public ::testing::Test
{
protected:
    KnifeFlagsTest()
    {
        // A fixed seed makes the outcomes that depend on chance repeat from run to run.
        SeedRandom(31);
        m_world.Player.Weapons.ClearWeaponTypes();
        m_world.Player.Weapons.WeaponTypes[WeaponTypeKnife] = true;
        m_world.Player.Weapons.WeaponTypes[WeaponTypeSwingingKnife] = true;
        m_world.GetGame().SetFrameCount(m_frame);
    }

    // Gives a held knife with the player as both spawner and parent, or null if the spawn yields
    // no knife, so callers assert on it first. The damage of 8 is the base for the numbers
    // expected below: 8 * 0.33 = 2.64 for a beam, 8 / 1.5 = 5.33 for a sprayed tear.
    Entity_Knife* Knife(uint64_t flags, int32_t variant = 0)
    {
        auto* knife = dynamic_cast<Entity_Knife*>(m_world.GetGame().Spawn(EntKnife, variant, m_world.Player.Position,
                                                                          Vector2(), &m_world.Player, KnifeHeld, 3));
        if (knife == nullptr)
            return nullptr;
        knife->SetParent(&m_world.Player);
        knife->TearFlags = flags;
        knife->SetCollisionDamage(8.0f);
        return knife;
    }
    Entity* Spawn(int32_t type, int32_t variant, const Vector2& at)
    {
        return m_world.GetGame().Spawn(type, variant, at, Vector2(), nullptr, 0, 5);
    }
    void Frame(Entity_Knife& knife)
    {
        // Counting starts at 40 and goes up in twos, so each update falls on an even frame.
        m_frame += 2;
        m_world.GetGame().SetFrameCount(m_frame);
        knife.Update();
    }
    std::vector<Entity*> Living(int32_t type, int32_t variant)
    {
        std::vector<Entity*> found;
        // A removed entity can still be in the room's list, so Exists has to be asked before it is
        // counted.
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Exists() && entity->Type == type && entity->Variant == variant)
                found.push_back(entity);
        return found;
    }
    void RemoveAll(int32_t type)
    {
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            if (entity->Type == type)
                entity->Remove();
    }
    // Tests call this once a target is placed, and before the pull or blast that has to find it.
    void FillCells() { m_world.GetRoom().GetEntities()->UpdateCollisions(); }

    PlayWorld m_world;
    // Set before the constructor's body runs, which passes this 40 on to the game.
    int32_t m_frame = 40;
};

TEST_F(KnifeFlagsTest, AThrownKnifeWithTheCreepFlagLeavesSmallCreepOnEveryOtherFrameByChance)
{
    struct Case
    {
        uint64_t flags;
        bool thrown;
        float knifeScale;
        int32_t creep; // over ten frames from seed 31
    };
    const Case cases[] = {
        {TearFlagBit(TearFlagCreep), true, 1.0f, 6},
        {TearFlagBit(TearFlagCreep), true, 2.0f, 6},
        {TearFlagBit(TearFlagCreep), false, 1.0f, 0},
        {0, true, 1.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.flags << (c.thrown ? " thrown" : " held") << " x" << c.knifeScale);
        RemoveAll(EntEffect);
        Entity_Knife* knife = Knife(c.flags);
        ASSERT_NE(knife, nullptr);
        knife->GetSprite().Scale = Vector2(c.knifeScale, c.knifeScale);
        // One update while still held comes before the reseeding, so whatever it draws cannot
        // shift the ten counted frames.
        Frame(*knife);
        // Each case starts the sequence again from 31, which is why both knife scales expect the
        // same 6 puddles.
        SeedRandom(31);
        if (c.thrown)
            knife->Shoot(1.0f, 300.0f);
        for (int32_t i = 0; i < 10; ++i)
            Frame(*knife);
        const std::vector<Entity*> creep = Living(EntEffect, 53);
        EXPECT_EQ(static_cast<int32_t>(creep.size()), c.creep);
        // The expected size is 8 at scale 1 (0.4 * 1 * 20) and 16 at scale 2.
        for (Entity* puddle : creep)
        {
            // Creep sizes itself by the sprite scale it is given: 20 units at scale 1.
            EXPECT_FLOAT_EQ(puddle->Size, 0.4f * c.knifeScale * 20.0f);
            EXPECT_EQ(static_cast<Entity_Effect*>(puddle)->GetLifeSpan(), 30);
        }
        knife->Remove();
    }
}

TEST_F(KnifeFlagsTest, TheAttractingFlagPullsEnemiesAndPickupsWithinReachHarderWhenThrown)
{
    struct Case
    {
        int32_t type;
        bool thrown;
        float distance;
        // The speed gained is a strength divided by mass and by distance. The strength is 300 for
        // an enemy and 75 for a pickup, and a tenth of that while the knife is held: 30 / 2 / 100
        // = 0.15.
        float pull; // speed gained towards the knife, to the right; mass 2, friction 1, size 10
    };
    const Case cases[] = {
        {11, true, 100.0f, 1.5f},     // 300 / 2 / 100
        {11, false, 100.0f, 0.15f},   // a tenth while held
        {5, true, 100.0f, 0.375f},    // 75 / 2 / 100
        {11, true, 2.0f, 30.0f},      // closer than 5 counts as 5
        {11, true, 259.0f, 0.57915f}, // its edge within 250: 300 / 2 / 259
        {11, true, 261.0f, 0.0f},     // out of reach
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << (c.thrown ? " thrown" : " held") << " at " << c.distance);
        Entity_Knife* knife = Knife(TearFlagBit(TearFlagPullEntities));
        ASSERT_NE(knife, nullptr);
        // The first update puts the knife where its holder carries it; the distance is measured
        // from that position.
        Frame(*knife);
        if (c.thrown)
            knife->SetFlying(true);
        // The knife stays where its holder puts it, to the right of the player; what it pulls
        // stands to its left, past the player.
        const Vector2 at = knife->Position;
        Entity* pulled = Spawn(c.type, c.type == 5 ? 20 : 0, at - Vector2(c.distance, 0.0f));
        ASSERT_NE(pulled, nullptr);
        // Reach is measured to the target's edge: at 259 the edge is 249 away and inside 250, at
        // 261 it is 251 away and outside.
        pulled->Size = 10.0f;
        pulled->SetEntityCollisionClass(EntityCollisionClass::All);
        FillCells();
        // Mass, friction and speed are set after the collision pass, so nothing that pass does to
        // them can reach the result.
        pulled->Mass = 2.0f;
        pulled->Friction = 1.0f;
        pulled->Velocity = Vector2();
        m_frame += 2;
        m_world.GetGame().SetFrameCount(m_frame);
        knife->Update();
        // Had the knife moved, the distances in the table would no longer be the ones tested.
        EXPECT_NEAR(knife->Position.X, at.X, 1e-3f);
        EXPECT_NEAR(pulled->Velocity.X, c.pull, 1e-3f);
        EXPECT_NEAR(pulled->Velocity.Y, 0.0f, 1e-3f);
        pulled->Remove();
        knife->Remove();
    }
}

TEST_F(KnifeFlagsTest, AClubsSwingHitWithTheExplodingFlagBlastsAtTheEdgeOfWhatItHit)
{
    struct Case
    {
        uint64_t flags;
        bool fromCollision;
        size_t blasts;
        size_t clouds;
        float damage; // to a monster at the edge
    };
    const Case cases[] = {
        {TearFlagBit(TearFlagDetonate), false, 1, 0, 5.0f},
        {TearFlagBit(TearFlagDetonate) | TearFlagBit(TearFlagPoison), false, 1, 1, 5.0f},
        {TearFlagBit(TearFlagDetonate), true, 0, 0, 0.0f},
        {TearFlagBit(TearFlagPoison), false, 0, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.flags << (c.fromCollision ? " by touch" : " by a swing"));
        RemoveAll(EntEffect);
        Entity_Knife* club = Knife(c.flags, 1);
        ASSERT_NE(club, nullptr);
        // An offset other than zero, so the check below can tell that the blast takes over the
        // club's.
        club->PositionOffset = Vector2(0.0f, -10.0f);
        // The edge is 10 short of the target at (200, 280), out of the blast's reach of the player.
        Entity* monster = Spawn(11, 0, Vector2(190, 280));
        ASSERT_NE(monster, nullptr);
        monster->HitPoints = 100.0f;
        monster->Mass = 10.0f; // blasts pass what weighs nothing
        FillCells();
        // The hit runs to the right from x 100 to a target at x 200. Taking off 10 for the
        // target's size puts the blast at 190, and the hit's damage of 10 is halved to 5. A hit
        // reported as a collision makes neither blast nor cloud.
        club->SpawnHitEffects(Vector2(100, 280), Vector2(200, 280), 10.0f, 0, c.fromCollision, 10.0f);
        const std::vector<Entity*> blasts = Living(EntEffect, 1);
        EXPECT_EQ(blasts.size(), c.blasts);
        for (Entity* blast : blasts)
        {
            EXPECT_EQ(blast->Position, Vector2(190, 280));
            EXPECT_EQ(blast->PositionOffset, Vector2(0.0f, -10.0f));
        }
        // The poison flag adds a cloud only together with a blast; alone it leaves nothing here.
        EXPECT_EQ(Living(EntEffect, 7).size(), c.clouds);
        if (c.damage == 0.0f)
            EXPECT_EQ(monster->GetPendingDamageCount(), 0u);
        else
        {
            // Has to stop the test when nothing is pending, because the next lines read the first
            // entry.
            ASSERT_GE(monster->GetPendingDamageCount(), 1u);
            EXPECT_FLOAT_EQ(monster->GetPendingDamage()[0].Amount, c.damage) << "half the hit's damage";
            EXPECT_NE(monster->GetPendingDamage()[0].Flags & 0x4u, 0u) << "as an explosion";
        }
        monster->Remove();
        club->Remove();
    }
}

TEST_F(KnifeFlagsTest, TheSpearItemSpraysSixToElevenTearsFromASwingHit)
{
    struct Case
    {
        uint32_t seed;
        bool spear;
        bool fromCollision;
        size_t tears;
    };
    const Case cases[] = {
        {1, true, false, 7}, {2, true, false, 6}, {3, true, false, 10}, {1, true, true, 0}, {1, false, false, 0},
    };
    m_world.Player.Stats.ShotSpeed = 1.0f;
    // Without the exploding flag the spray's own draws stand alone.
    Entity_Knife* club = Knife(TearFlagBit(TearFlagPoison) | TearFlagBit(TearFlagGuided), 1);
    ASSERT_NE(club, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << (c.spear ? " spear" : "") << (c.fromCollision ? " touch" : ""));
        RemoveAll(EntTear);
        RemoveAll(EntEffect);
        m_world.Player.Inventory.CollectibleNum[531] = c.spear ? 1 : 0;
        // Seeded right before the hit, after the clearing, so the number of tears depends on this
        // seed alone: 7, 6 and 10 for seeds 1, 2 and 3.
        SeedRandom(c.seed);
        club->SpawnHitEffects(Vector2(200, 280), Vector2(300, 280), 10.0f, 0, c.fromCollision, 10.0f);
        const std::vector<Entity*> tears = Living(EntTear, 1);
        EXPECT_EQ(tears.size(), c.tears);
        for (Entity* entity : tears)
        {
            auto* tear = static_cast<Entity_Tear*>(entity);
            // Two thirds of the club's 8, a quarter more or less.
            EXPECT_GE(tear->CollisionDamage, 8.0f / 1.5f * 0.75f);
            // With 8 / 1.5 = 5.33 as the middle, the damage runs from 4.0 up to, but not
            // including, 6.67.
            EXPECT_LT(tear->CollisionDamage, 8.0f / 1.5f * 1.25f);
            EXPECT_FLOAT_EQ(tear->FallingAcceleration, 1.3f);
            // The tears inherit the club's poison flag but not its guided one.
            EXPECT_TRUE(HasTearFlag(tear->TearFlags, TearFlagPoison));
            EXPECT_FALSE(HasTearFlag(tear->TearFlags, TearFlagGuided));
            EXPECT_NEAR(tear->Velocity.Length(), 10.0f, 1e-3f) << "ten times the owner's shot speed";
        }
    }
}

TEST_F(KnifeFlagsTest, AThrownClubOfTheLaserItemIsLinkedToItsOwnerByABeam)
{
    struct Case
    {
        float rotation;
        float depth;
    };
    // The beam draws over a club level with or below the owner, under one above it.
    const Case cases[] = {{90.0f, 3000.0f}, {0.0f, 3000.0f}, {-90.0f, -10.0f}};
    m_world.Player.Inventory.CollectibleNum[68] = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rotation);
        Entity_Knife* club = Knife(TearFlagBit(TearFlagRightAngleTurns) | TearFlagBit(TearFlagPoison), 1);
        ASSERT_NE(club, nullptr);
        // Y grows downwards, so 90 degrees puts the club below the owner and -90 above.
        club->Rotation = c.rotation;
        Frame(*club);
        club->Shoot(1.0f, 100.0f);
        // The beam is made by the club's update after the throw, not by Shoot itself, so this
        // frame is needed before looking for it.
        Frame(*club);
        auto* link = dynamic_cast<Entity_Laser*>(club->TechLaser.Get());
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->Variant, 2);
        EXPECT_NEAR(link->CollisionDamage, 8.0f * 0.33f, 1e-4f);
        EXPECT_TRUE(HasTearFlag(link->TearFlags, TearFlagPoison));
        EXPECT_FALSE(HasTearFlag(link->TearFlags, TearFlagRightAngleTurns)) << "a bent beam would miss the club";
        // The beam's length is the gap between its start and the club, so it ends at the club.
        EXPECT_NEAR(link->GetMaxDistance(), link->Position.Distance(club->Position), 1e-3f);
        EXPECT_FLOAT_EQ(link->DepthOffset, c.depth);
        Frame(*club);
        EXPECT_EQ(club->TechLaser.Get(), link) << "one beam for the whole throw";
        club->Reset();
        // Reset ends the throw, but the beam is checked only after another update, which removes
        // it and empties the club's reference.
        Frame(*club);
        EXPECT_FALSE(link->Exists()) << "gone once the club is back";
        EXPECT_EQ(club->TechLaser.Get(), nullptr);
        club->Remove();
    }
}

TEST_F(KnifeFlagsTest, AClubRemovedInFlightTakesItsBeamAlongAndNoItemMakesNoBeam)
{
    Entity_Knife* club = Knife(0, 1);
    ASSERT_NE(club, nullptr);
    Frame(*club);
    club->Shoot(1.0f, 100.0f);
    Frame(*club);
    EXPECT_EQ(club->TechLaser.Get(), nullptr) << "not without the laser item";
    // The item is gained in mid-flight, and the next update already makes the beam: the count is
    // looked up while the club flies, not just at the throw.
    m_world.Player.Inventory.CollectibleNum[68] = 1;
    Frame(*club);
    // Kept as a plain pointer because the club's own reference is cleared before the beam is
    // checked.
    Entity* link = club->TechLaser.Get();
    ASSERT_NE(link, nullptr);
    club->Remove();
    club->ClearReferences(); // as the list does when it drops a removed entity
    EXPECT_FALSE(link->Exists());
}

TEST_F(KnifeFlagsTest, EachSwingKnifeOfTheLaserItemCarriesAShortRingAsWideAsItsArc)
{
    struct Case
    {
        int32_t variant;
        float rotationOffset;
        float scale;
        // Radius and reach are added, the offset from the aim puts up to 30 on or takes it off,
        // and the sprite scale multiplies the sum: 30 + 28 - 30 = 28 at -90 degrees, (30 + 28) * 2
        // = 116 at scale 2.
        float radius;
    };
    const Case cases[] = {
        {1, 0.0f, 1.0f, 58.0f},  // radius 30 + reach 28
        {2, 0.0f, 1.0f, 85.0f},  // 45 + 40
        {1, 90.0f, 1.0f, 88.0f}, // a quarter turn off the aim adds 30
        {1, -90.0f, 1.0f, 28.0f},
        {1, 0.0f, 2.0f, 116.0f},
    };
    m_world.Player.Inventory.CollectibleNum[68] = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " offset " << c.rotationOffset << " x" << c.scale);
        // Only the club is updated, so a ring from the case before would not run out by itself and
        // would spoil the count of one.
        RemoveAll(EntLaser);
        Entity_Knife* club = Knife(TearFlagBit(TearFlagPoison), c.variant);
        ASSERT_NE(club, nullptr);
        club->GetSprite().Scale = Vector2(c.scale, c.scale);
        Frame(*club);
        // The swing's values are set after the first update and before Swing, which starts from
        // them; with one copy a single ring is expected.
        club->RotationOffset = c.rotationOffset;
        club->SwingCopies = 1;
        club->SwingTick = 0;
        club->Swing();
        Frame(*club);
        std::vector<Entity*> rings = Living(EntLaser, 2);
        ASSERT_EQ(rings.size(), 1u);
        auto* ring = static_cast<Entity_Laser*>(rings[0]);
        EXPECT_EQ(ring->SubType, LaserSubTypeFollowingRing);
        ASSERT_NE(ring->GetParent(), nullptr);
        EXPECT_EQ(ring->GetParent()->SubType, KnifeSwing) << "it rides the swing knife";
        EXPECT_FLOAT_EQ(ring->Radius, c.radius);
        EXPECT_EQ(ring->Timeout, 3);
        EXPECT_TRUE(ring->OneHit);
        // The ring carries the club's full damage, where the beam to a thrown club carries 0.33 of
        // it.
        EXPECT_FLOAT_EQ(ring->CollisionDamage, 8.0f);
        EXPECT_TRUE(HasTearFlag(ring->TearFlags, TearFlagPoison));
        club->Remove();
    }
}

// A mod that answers every knife touch with the global Answer; it counts what it was asked.
class KnifeTouchScriptTest : public KnifeFlagsTest
{
protected:
    // The callback reads the global Answer at each touch, so a test changes the mod's reply by
    // setting it, without loading the mod again. The base fixture does its work in its
    // constructor, so no base SetUp has to be called.
    void SetUp() override
    {
        ASSERT_TRUE(m_engine.RunFile("mods/knives/main.lua",
                                     "local m = {} Vemor.RegisterMod(m, 'Knives', 1) Asked = 0 Answer = nil\n"
                                     "Vemor.AddCallback(m, 53, function(_, knife, other, low)\n"
                                     "  Asked = Asked + 1 return Answer end, 0)\n"));
    }

    // Declared before the engine, so it is there when the engine starts and outlives it.
    CapturedLog m_log;
    ScriptEngine m_engine;
};

TEST_F(KnifeTouchScriptTest, AModsAnswerToAKnifeTouchDecidesItBeforeAnyHit)
{
    struct Case
    {
        const char* answer;
        bool result;
        uint32_t hits;
    };
    // With nil the touch goes its usual way and hits once. A boolean becomes the handler's result
    // and skips the damage, so true and nil return the same and only the hit count tells them
    // apart.
    const Case cases[] = {{"nil", true, 1}, {"true", true, 0}, {"false", false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        // A thrown club hits by touch with its own damage.
        Entity_Knife* knife = Knife(0, 1);
        ASSERT_NE(knife, nullptr);
        knife->SetFlying(true);
        Entity* monster = Spawn(11, 0, Vector2(400, 280));
        ASSERT_NE(monster, nullptr);
        monster->HitPoints = 100.0f;
        m_engine.Run(std::string("Answer = ") + c.answer + " Asked = 0");
        // Called directly, so it does not matter that the two stand apart or that no collision
        // pass has run.
        EXPECT_EQ(knife->HandleCollision(monster, true), c.result);
        EXPECT_EQ(monster->GetPendingDamageCount(), c.hits);
        EXPECT_EQ(m_engine.Run("return Asked"), "1");
        monster->Remove();
        knife->Remove();
    }
}

TEST_F(KnifeTouchScriptTest, AHeldClubAsksTheModsTooAndOtherSubtypesAreFilteredOut)
{
    Entity_Knife* club = Knife(0, 1);
    ASSERT_NE(club, nullptr);
    Entity* monster = Spawn(11, 0, Vector2(400, 280));
    ASSERT_NE(monster, nullptr);
    // Answer stays false for both touches below, so a true result shows that the mod was not
    // asked.
    m_engine.Run("Answer = false Asked = 0");
    EXPECT_FALSE(club->HandleCollision(monster, true)) << "a held club still lets the mod decide";
    auto* path = dynamic_cast<Entity_Knife*>(
        m_world.GetGame().Spawn(EntKnife, 0, Vector2(200, 280), Vector2(), nullptr, KnifeLoose, 9));
    ASSERT_NE(path, nullptr);
    // It has the player as parent like a held knife, which leaves the subtype as what the filter
    // goes by.
    path->SetParent(&m_world.Player);
    EXPECT_TRUE(path->HandleCollision(monster, true)) << "the mod listens to held knives only";
    // The count is still 1 after two touches: the held club's was heard, the loose knife's was
    // not.
    EXPECT_EQ(m_engine.Run("return Asked"), "1");
}

} // namespace
