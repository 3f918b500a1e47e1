/*
 * Checks how a fire place burns, goes out, throws embers and, as a red fire, shoots at the player.
 * The FireTest cases spawn a fire in a cell of a room and call its methods directly, without
 * stepping the world. The RedFireTest cases build a whole room with a player and step the world,
 * since a shot depends on room time, distance and what stands in between. The tests seed the
 * global generator before they spawn, so a run repeats exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EntityFloorWorld.h"
#include "Math/Random.h"
#include "core/ids/EffectIds.h"
#include "core/ids/EntityTypeIds.h"
#include "grid/GridEntity_Fire.h"
#include "level/RoomDescriptor.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/Room.h"
#include "weapons/Entity_Projectile.h"

namespace {

using Kind = GridEntityType;
using Fire = GridEntity_Fire;
// A out fire as its state is saved with the room.
constexpr int32_t kFireOut = 4;

class FireTest : public ::testing::Test
{
protected:
    Room& TheRoom() { return m_world.GetFloor().GetRoom(); }
    // Column 6 of row 4 in a grid 15 cells wide, which is cell 66.
    static constexpr int kCell = 6 + 4 * 15;

    Fire* Spawn(uint32_t variant)
    {
        // The same cell is used over and over, so the room is reset before each spawn; a fire
        // returned by an earlier call should not be used after that.
        TheRoom().Reset();
        EXPECT_TRUE(TheRoom().SpawnGridEntity(kCell, Kind::FirePlace, variant, 1, 0));
        return dynamic_cast<Fire*>(TheRoom().GetGridEntity(kCell));
    }

    EntityFloorWorld m_world;
};

TEST_F(FireTest, BurnsUntilHitsPutItOut)
{
    // The number of hits needed may differ from seed to seed, so thirty seeds are held against the
    // range of 2 to 4.
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        SeedRandom(seed);
        Fire* fire = Spawn(0);
        EXPECT_EQ(TheRoom().GetGridCollision(kCell), GridCollisionClass::Object);
        EXPECT_EQ(TheRoom().GetGridPath(kCell), 1400);
        int hits = 0;
        while (fire->IsBurning())
        {
            EXPECT_TRUE(fire->Hurt(1));
            ++hits;
        }
        EXPECT_GE(hits, 2) << "seed " << seed;
        EXPECT_LE(hits, 4) << "seed " << seed;
        EXPECT_EQ(fire->GetState(), kFireOut);
        EXPECT_EQ(TheRoom().GetGridPath(kCell), 900);
        // The path cost falls to 900 with the last hit, while the open cell is expected only after
        // an Update.
        fire->Update();
        EXPECT_EQ(TheRoom().GetGridCollision(kCell), GridCollisionClass::None);
        EXPECT_FALSE(fire->Hurt(4)) << "a fire that is out stays out";
    }

    Fire* fire = Spawn(0);
    EXPECT_TRUE(fire->Destroy(false)) << "destroying puts it out at once";
    EXPECT_FALSE(fire->IsBurning());
    int poofs = 0;
    for (const Entity* entity : TheRoom().GetEntities()->GetRoomList())
        if (entity->Type == EntEffect && entity->Variant == EffectPoof)
        {
            ++poofs;
            EXPECT_EQ(entity->SubType, 0) << "the plain puff, not a sized one";
            // Row 4 lies at y 120 + 4 * 40 = 280, so the puff is expected at 270.
            EXPECT_FLOAT_EQ(entity->Position.Y, TheRoom().GetGridPosition(kCell).Y - 10.0f);
        }
    EXPECT_EQ(poofs, 1);
    EXPECT_FALSE(fire->Destroy(true));

    GridEntity::Desc saved = fire->GetSaveState();
    // Restoring gives the path cost of a fresh fire, 1400, although the saved state is out. The
    // path alone therefore does not tell the two apart; the collision after the next Update does.
    fire->Restore(saved);
    EXPECT_EQ(TheRoom().GetGridPath(kCell), 1400);
    fire->Update();
    EXPECT_EQ(TheRoom().GetGridCollision(kCell), GridCollisionClass::None) << "still out on the next visit";
}

TEST_F(FireTest, OneFireInFortyBurnsRed)
{
    int red = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed)
    {
        // A new grid entity draws its two seeds first; the roll comes next.
        SeedRandom(seed);
        Random();
        Random();
        const uint32_t roll = Random();
        // Seeding again replays the same numbers, so the third draw made by the spawn equals roll.
        // This holds only while nothing in Spawn, its room reset included, draws from the
        // generator earlier.
        SeedRandom(seed);
        Fire* fire = Spawn(0);
        EXPECT_EQ(fire->GetVariant() == 1u, roll % 40 == 0) << "seed " << seed;
        red += fire->GetVariant() == 1u ? 1 : 0;
    }
    // At one in forty, 400 seeds give about ten red fires. With none, the comparison in the loop
    // would pass without having seen a red one.
    EXPECT_GT(red, 0);
    EXPECT_EQ(Spawn(1)->GetVariant(), 1u) << "the red fire";
}

TEST_F(FireTest, AtMostFiveEmbersRiseAndFade)
{
    SeedRandom(11);
    Fire* fire = Spawn(0);
    int most = 0;
    for (int frame = 0; frame < 600; ++frame)
    {
        fire->Update();
        most = std::max(most, fire->GetEmberCount());
        for (int i = 0; i < fire->GetEmberCount(); ++i)
        {
            const Fire::Ember& ember = fire->GetEmber(i);
            EXPECT_LT(ember.Age, ember.Lifetime) << "an ember at the end of its life is gone";
            EXPECT_LT(ember.Y, 0.0f) << "embers rise above the logs";
        }
    }
    // An exact match checks both sides: the count does not pass five, and five is reached within
    // the 600 updates.
    EXPECT_EQ(most, 5);
}

// A red fire in a built room shooting at the first player standing in the open.
class RedFireTest : public ::testing::Test
{
protected:
    RedFireTest()
    {
        m_layout.Type = 1;
        m_layout.Shape = 1;
        m_layout.Width = 13;
        m_layout.Height = 7;
        m_layout.Weight = 1.0f;
        m_layout.InitialWeight = 1.0f;
        m_layout.Name = "fire";
        m_descriptor.Data = &m_layout;
        m_player.Init(EntPlayer, 0, 0, 1);
        m_world.GetFloor().GetPlayerManager().AddPlayer(&m_player);
    }
    // The player belongs to the fixture, so it leaves the manager before the members are
    // destroyed.
    ~RedFireTest() override { m_world.GetFloor().GetPlayerManager().RemoveAllPlayers(); }

    Room& TheRoom() { return m_world.GetFloor().GetRoom(); }

    // Builds the room with a red fire at column 3, row 4 and the player distance to its right.
    GridEntity_Fire* Build(float distance)
    {
        SeedRandom(5);
        EXPECT_TRUE(TheRoom().Init(&m_layout, &m_descriptor));
        EXPECT_TRUE(TheRoom().SpawnGridEntity(kFireCell, GridEntityType::FirePlace, 1, 1, 0));
        m_player.Position = TheRoom().GetGridPosition(kFireCell) + ZIRK::Math::Vector2(distance, 0.0f);
        return dynamic_cast<GridEntity_Fire*>(TheRoom().GetGridEntity(kFireCell));
    }

    // The frame of the room on which the first shot came, or -1 within the frames given.
    int FirstShot(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            // The entities are counted after every step, so a shot is noticed on the step that
            // makes it. The result is the room's own frame count, not the number of steps taken
            // here.
            m_world.Step();
            if (Shots() > 0)
                return TheRoom().GetFrameCount();
        }
        return -1;
    }

    int Shots()
    {
        int shots = 0;
        for (const Entity* entity : TheRoom().GetEntities()->GetRoomList())
            shots += entity->Type == EntProjectile ? 1 : 0;
        return shots;
    }

    static constexpr int kFireCell = 3 + 4 * 15;
    // The room's entities still ask for the player while the world goes.
    Entity_Player m_player;
    EntityFloorWorld m_world;
    RoomConfig::Room m_layout;
    RoomDescriptor m_descriptor;
};

TEST_F(RedFireTest, ShootsOnlyLateEnoughNearEnoughAndInTheOpen)
{
    GridEntity_Fire* fire = Build(100.0f);
    const int first = FirstShot(3000);
    // The -1 of a fire that did not shoot fails here as well, so the search below has a projectile
    // to find.
    ASSERT_GT(first, 60) << "quiet for the first 61 frames of a room";
    const Entity_Projectile* projectile = nullptr;
    for (const Entity* entity : TheRoom().GetEntities()->GetRoomList())
    {
        if (entity->Type == EntProjectile)
            projectile = dynamic_cast<const Entity_Projectile*>(entity);
    }
    ASSERT_NE(projectile, nullptr);
    EXPECT_NE(projectile->ProjectileFlags & 0x8000u, 0u);
    EXPECT_EQ(fire->ShotCooldown, 84);
    // The cooldown reads 84 on the step of the shot and loses one per step: 83 after the first
    // step here and 1 after the last, so the loop ends before it runs out.
    for (int frame = 0; frame < 83; ++frame)
    {
        m_world.Step();
        EXPECT_EQ(fire->ShotCooldown, 83 - frame);
    }

    Build(160.0f);
    EXPECT_EQ(FirstShot(3000), -1) << "160 away is too far";

    GridEntity_Fire* blocked = Build(120.0f);
    // The fire is at x 160 and the player at 280; two cells to the right puts the rock at 240, on
    // the line between them.
    TheRoom().SpawnGridEntity(kFireCell + 2, GridEntityType::Rock, 0, 1, 0);
    EXPECT_EQ(FirstShot(3000), -1) << "a rock between them stops the shot";
    // A cooldown still at 0 shows that no shot started one.
    EXPECT_EQ(blocked->ShotCooldown, 0);
}

} // namespace
