/*
 * Checks explosions on two levels. Tables pin the plain arithmetic of radius, push, ray count and
 * bridge cell; the fixture's tests then set off blasts in a small room. Those place their
 * entities, call File so that queries find them, trigger the blast and look at velocities, flags,
 * counts or pending damage. Hits are read from the pending damage because no world step runs
 * between the blast and the checks.
 */
#include <gtest/gtest.h>

#include "../entity/EntityWorld.h"
#include "Math/Random.h"
#include "RequireContent.h"
#include "room/GameEffectMath.h"
#include "grid/GridEntity.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Effect.h"
#include "player/Entity_Player.h"
#include "room/BlastMath.h"
#include "weapons/Entity_Bomb.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

// The flags go past bit 31 (39 and 43 are used below), so the shift has to be done in 64 bits; n
// must stay within 0 to 63.
constexpr uint64_t Bit(int n)
{
    return 1ull << n;
}

// A blast in a plain room of 13 x 7 cells, walls round it: cell (c, r) lies at (40 + 40c, 120 + 40r).
class GameBombsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(m_world.Config().GetEntityCount() > 0, "the bundled entity configurations");
        GetGame().EnterDebugRoom("no such room file");
    }
    void TearDown() override { GetGame().GetPlayerManager().RemoveAllPlayers(); }

    Game& GetGame() { return m_world.GetGame(); }
    Room& GetRoom() { return *GetGame().GetRoom(); }
    // Columns and rows count the walls, as GetGridIndexAt does: Cell(0, 0) is the corner of the
    // wall and Cell(1, 1), at (80, 160), the first floor cell.
    static Vector2 Cell(int column, int row) { return Vector2(40.0f + column * 40.0f, 120.0f + row * 40.0f); }
    // Entities kept where they are put through the update that files them for queries.
    Entity* Place(int32_t type, int32_t variant, const Vector2& position)
    {
        // A failed spawn is handed back as null and not recorded, which leaves it to the test to
        // assert on the result.
        Entity* entity = m_world.Spawn(type, variant, position);
        if (entity != nullptr)
        {
            entity->SetGridCollisionClass(EntityGridCollisionClass::None);
            entity->AddEntityFlags(EntityFlag::NoCollisionPush);
            m_placed.push_back({entity, position});
        }
        return entity;
    }
    // Runs one world step and then puts each placed entity back at rest on its spot, so that a
    // velocity seen after the blast comes from the blast alone. Call it after the last Place and
    // before the blast. Players are not in the list and are not put back.
    void File()
    {
        m_world.Step();
        for (const auto& [entity, position] : m_placed)
        {
            entity->Position = position;
            entity->Velocity = Vector2();
        }
    }
    // A variant or subtype of -1 matches any.
    int32_t Count(int32_t type, int32_t variant) { return m_world.List().CountByType(type, variant, -1); }

    EntityWorld m_world;
    // These are plain pointers that File writes through, so a test that removes its entities and
    // goes on has to clear the list as well.
    std::vector<std::pair<Entity*, Vector2>> m_placed;
};

TEST(GameBlastRules, RadiusPushAndRaysFollowTheBlast)
{
    // The rows sit on both sides of each step: 85 still gives 75 while 86 gives 90, and 104.9
    // gives 90 while 105 gives 105.
    const struct
    {
        float Damage;
        float Radius;
    } radii[] = {{60, 75}, {85, 75}, {86, 90}, {100, 90}, {104.9f, 90}, {105, 105}, {185, 105}};
    for (const auto& entry : radii)
        EXPECT_EQ(GameEffectMath::ExplosionRadius(entry.Damage), entry.Radius) << entry.Damage;

    // Reach 100 at distance 80: a push of 15 before the mass scale.
    const struct
    {
        float Mass;
        float Scale;
    } masses[] = {{10, 1.0f}, {20, 1.0f}, {25, 0.5f}, {40, 0.2f}, {60, 0.015f}, {150, 0.015f}, {151, 0.005f}};
    for (const auto& entry : masses)
    {
        // The last argument doubles the push: a mass of 40 gets 15 * 0.2 = 3 without it and 6 with
        // it.
        EXPECT_FLOAT_EQ(BlastMath::BombPush(100.0f, 80.0f, entry.Mass, false), 15.0f * entry.Scale) << entry.Mass;
        EXPECT_FLOAT_EQ(BlastMath::BombPush(100.0f, 80.0f, entry.Mass, true), 30.0f * entry.Scale) << entry.Mass;
    }
    // The values fit the gap to the edge, capped at 15: here 100 - 95 = 5, while the 100 - 80 = 20
    // above came out as 15.
    EXPECT_FLOAT_EQ(BlastMath::BombPush(100.0f, 95.0f, 10.0f, false), 5.0f) << "the edge pushes less";

    // One ray for every 5 units of radius, rounded up: 76 / 5 = 15.2 gives 16.
    EXPECT_EQ(BlastMath::BlastRayCount(75.0f), 15);
    EXPECT_EQ(BlastMath::BlastRayCount(90.0f), 18);
    EXPECT_EQ(BlastMath::BlastRayCount(76.0f), 16);
    EXPECT_EQ(BlastMath::BlastRayCount(0.0f), 0);
}

TEST(GameBlastRules, TheBridgeFormsBeyondTheRockAwayFromTheBlast)
{
    // The rock at cell (5, 3) of a 15 x 9 grid is at (240, 240).
    const struct
    {
        Vector2 Blast;
        int32_t Bridge;
    } cases[] = {
        {Vector2(160, 240), 6 + 3 * 15}, {Vector2(320, 240), 4 + 3 * 15}, {Vector2(240, 150), 5 + 4 * 15},
        {Vector2(240, 330), 5 + 2 * 15}, {Vector2(225, 180), 5 + 4 * 15}, {Vector2(190, 220), 6 + 3 * 15},
    };
    // The bridge goes to the side opposite the blast, along the axis on which the two lie further
    // apart. A blast at (190, 220) is 50 to the left and 20 above, so the cell to the right, 6 + 3
    // * 15, is taken; one at (225, 180) is 15 to the left and 60 above, so the cell below is.
    for (const auto& entry : cases)
        EXPECT_EQ(BlastMath::BridgeCell(entry.Blast, 5, 3, 15, 9), entry.Bridge) << entry.Blast.X << "," << entry.Blast.Y;
    // Column 14 is the last of 15, so a blast from the left would need column 15.
    EXPECT_EQ(BlastMath::BridgeCell(Vector2(100, 240), 14, 3, 15, 9), -1) << "off the grid";
}

TEST_F(GameBombsTest, BlastsPushByMassHurtAtTheCentreAndCapThePlayer)
{
    // One monster stands on the blast, one 80 units to its right and one 80 units below, so each
    // push falls on a single axis.
    Entity* centre = Place(10, 0, Cell(4, 4));
    Entity* light = Place(10, 0, Cell(6, 4));
    Entity* heavy = Place(11, 0, Cell(4, 6));
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(light, nullptr);
    ASSERT_NE(heavy, nullptr);
    // At this mass the scale is 0.015, which leaves 0.225 of a push of 15.
    heavy->Mass = 60.0f;
    Entity_Player player;
    player.Init(1, 0, 0, 3);
    player.Mass = 1.0f;
    player.Position = Cell(3, 4) + Vector2(0, 5);
    GetGame().GetPlayerManager().AddPlayer(&player);
    File();

    // A fixed seed makes the random part of the blast repeat; the shake is still checked only as a
    // range.
    SeedRandom(2);
    GetGame().BombDamage(Cell(4, 4), 100.0f, 90.0f, false, nullptr, 0, 0, false);
    EXPECT_EQ(centre->Velocity.X, 0.0f) << "no direction at the centre";
    EXPECT_EQ(centre->GetPendingDamageCount(), 1u) << "but the damage";
    EXPECT_NEAR(light->Velocity.X, 15.0f, 1e-4f) << "mass 5 takes the whole push, at most 15";
    EXPECT_NEAR(heavy->Velocity.Y, 15.0f * 0.015f, 1e-4f);
    // A mass of 1 would take the full 15, so a speed just under 10 shows that the player has a
    // limit of its own.
    EXPECT_LE(player.Velocity.Length(), 10.0f + 1e-4f);
    EXPECT_GT(player.Velocity.Length(), 9.9f) << "pushed hard, but capped";
    const int32_t shake = GetGame().GetScreenShakeCountdown();
    EXPECT_GE(shake, 7);
    EXPECT_LE(shake, 13);
}

TEST_F(GameBombsTest, ABlockBetweenStopsTheBlastWithTheLineCheck)
{
    Entity* hidden = Place(10, 0, Cell(8, 4));
    ASSERT_NE(hidden, nullptr);
    const int32_t block = GetRoom().GetGridIndexAt(6, 4);
    GetRoom().SetGridPath(block, 0);
    ASSERT_TRUE(GetRoom().SpawnGridEntity(block, GridEntityType::RockBlock, 0, 1, 0));
    File();

    // The monster is 160 units away, well within the radius of 200, so only the block at column 6
    // can spare it. The fourth argument turns the line check on.
    GetGame().BombDamage(Cell(4, 4), 40.0f, 200.0f, true, nullptr, 0, 0, false);
    EXPECT_EQ(hidden->GetPendingDamageCount(), 0u);
    EXPECT_EQ(hidden->Velocity.X, 0.0f);
    GetGame().BombDamage(Cell(4, 4), 40.0f, 200.0f, false, nullptr, 0, 0, false);
    EXPECT_EQ(hidden->GetPendingDamageCount(), 1u) << "without the check the blast reaches it";
    EXPECT_EQ(GetGame().GetScreenShakeCountdown(), 0) << "below 100 damage";
}

TEST_F(GameBombsTest, TearFlagsOfTheCallAndOfTheBombMarkTheMonsters)
{
    // The two monsters are 160 units apart and each blast has a radius of 30, so each one reaches
    // a single monster.
    Entity* first = Place(10, 0, Cell(5, 4));
    Entity* second = Place(10, 0, Cell(9, 4));
    auto* bomb = dynamic_cast<Entity_Bomb*>(Place(4, 0, Cell(7, 4)));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(bomb, nullptr);
    File();

    GetGame().BombDamage(Cell(5, 4), 10.0f, 30.0f, false, nullptr, Bit(4) | Bit(39), 0, false);
    EXPECT_TRUE(first->HasEntityFlags(EntityFlag::Poisoned));
    EXPECT_TRUE(first->HasEntityFlags(EntityFlag::Marked));
    EXPECT_FALSE(second->HasEntityFlags(EntityFlag::Poisoned)) << "out of reach";

    // The call passes no flags this time, so the charm can only come from the bomb given as the
    // source.
    bomb->Flags = Bit(13);
    GetGame().BombDamage(Cell(9, 4), 10.0f, 30.0f, false, bomb, 0, 0, false);
    EXPECT_TRUE(second->HasEntityFlags(EntityFlag::Charmed)) << "the bomb's own flags";
}

TEST_F(GameBombsTest, AnExplosionLeavesACraterTheRoomRemembersAndItsFlagEffects)
{
    RoomDescriptor* descriptor = GetRoom().GetDescriptor();
    ASSERT_NE(descriptor, nullptr);
    const size_t saved = descriptor->SavedEntities.size();
    Entity* fragile = Place(1000, 21, Cell(5, 4));
    ASSERT_NE(fragile, nullptr);
    fragile->SetEntityCollisionClass(EntityCollisionClass::All);
    fragile->Mass = 1.0f;
    File();

    // 60 damage falls in the radius step of 75, the figure in the creep's size below: 75 * 1.5 *
    // 0.05 * 20 = 112.5. The two flags add the creep and the fire, and the source is null, so the
    // fire belongs to no player.
    GetGame().BombExplosionEffects(Cell(5, 4), 60.0f, Bit(43) | Bit(22), ColorMod(), nullptr, 1.5f, false, false);
    ASSERT_EQ(descriptor->SavedEntities.size(), saved + 1);
    EXPECT_EQ(descriptor->SavedEntities.back().Type, 1000);
    EXPECT_EQ(descriptor->SavedEntities.back().Variant, 18);
    // The crater is a decal that the update list never holds.
    int craters = 0;
    for (const Entity* entity : m_world.List().GetRoomList())
        craters += entity->Type == 1000 && entity->Variant == 18 && entity->Exists() ? 1 : 0;
    EXPECT_EQ(craters, 1);
    EXPECT_EQ(Count(1000, 1), 1) << "the blast";
    EXPECT_TRUE(fragile->IsDead()) << "a fragile effect goes out";
    EXPECT_EQ(Count(1000, 53), 1) << "creep";
    EXPECT_EQ(Count(1000, 51), 1) << "fire";
    for (Entity* creep : m_world.List().QueryType(1000, 53, -1, false, false))
        EXPECT_FLOAT_EQ(creep->Size, 75.0f * 1.5f * 0.05f * 20.0f) << "the pool's size, drawn by its sheet";
    for (Entity* fire : m_world.List().QueryType(1000, 51, -1, false, false))
    {
        EXPECT_EQ(fire->SubType, 1) << "not a player's fire";
        EXPECT_EQ(static_cast<Entity_Effect*>(fire)->GetTimeout(), 300);
    }
}

TEST_F(GameBombsTest, TheTenWayBurstFiresThePlayersWeaponTenTimes)
{
    struct Case
    {
        const char* Name;
        int32_t Collectible;
        int32_t Tears;
        int32_t Knives;
    };
    const Case cases[] = {{"tears", 0, 10, 0}, {"the knife item", 114, 0, 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Entity_Player player;
        player.Init(1, 0, 0, 3);
        player.Position = Cell(1, 1);
        if (c.Collectible != 0)
            player.Inventory.CollectibleNum[c.Collectible] = 1;
        GetGame().GetPlayerManager().AddPlayer(&player);
        // A tear fired the normal way gives the damage and scale to compare with. It is removed
        // and the world stepped before the counts are taken, so it is not mistaken for part of the
        // burst.
        Entity_Tear* plain = player.Weapons.FireTearInternal(Cell(6, 3), 0, nullptr, Vector2(1.0f, 0.0f));
        ASSERT_NE(plain, nullptr);
        const float plainDamage = plain->CollisionDamage;
        const float plainScale = plain->Scale;
        plain->Remove();
        File();
        const int32_t tearsBefore = Count(2, -1);
        const int32_t knivesBefore = Count(8, -1);

        GetGame().BombTearflagEffects(Cell(6, 3), 75.0f, Bit(28), nullptr);
        EXPECT_EQ(Count(2, -1) - tearsBefore, c.Tears);
        EXPECT_EQ(Count(8, -1) - knivesBefore, c.Knives);
        for (Entity* entity : m_world.List().QueryType(2, -1, -1, false, false))
        {
            const auto* tear = static_cast<const Entity_Tear*>(entity);
            // A burst tear gets a fixed 25 on top of the plain damage, but its size is multiplied.
            EXPECT_FLOAT_EQ(tear->CollisionDamage, plainDamage + 25.0f);
            EXPECT_FLOAT_EQ(tear->Scale, plainScale * 1.355f);
        }
        // The player lives only as long as this pass of the loop, so the manager has to let go of
        // it here.
        GetGame().GetPlayerManager().RemoveAllPlayers();
        // Tears and knives left over would be found by the next case's queries, so they go now and
        // the step clears them out.
        for (Entity* spawned : m_world.List().GetRoomList())
            if (spawned->Type == 2 || spawned->Type == 8)
                spawned->Remove();
        m_world.Step();
    }
}

TEST_F(GameBombsTest, ThePoopBurstHurtsAndConfusesEnemiesAndFeedsThePoopEaters)
{
    Entity* enemy = Place(10, 0, Cell(5, 4));
    Entity* eater = Place(261, 0, Cell(8, 4));
    auto* bomb = dynamic_cast<Entity_Bomb*>(Place(4, 0, Cell(7, 5)));
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(eater, nullptr);
    ASSERT_NE(bomb, nullptr);
    File();
    // At half health there is room for the whole quarter to be given back: 0.5 + 0.25 = 0.75 of
    // the maximum.
    eater->HitPoints = eater->MaxHitPoints * 0.5f;
    ASSERT_EQ(GetRoom().View().GetFXLayers().GetPooCloudTimer(), 0);

    GetGame().BombTearflagEffects(Cell(7, 5), 75.0f, Bit(29), bomb);
    EXPECT_EQ(GetRoom().View().GetFXLayers().GetPooCloudTimer(), 180) << "the burst leaves its clouds in the room";
    EXPECT_EQ(enemy->GetPendingDamageCount(), 1u);
    EXPECT_TRUE(enemy->HasEntityFlags(EntityFlag::Confused));
    EXPECT_FLOAT_EQ(eater->HitPoints, eater->MaxHitPoints * 0.75f) << "a quarter of its health back";
    EXPECT_EQ(eater->GetPendingDamageCount(), 0u);

    // From 0.9 the same quarter would reach 1.15 of the maximum, so this burst shows the limit.
    eater->HitPoints = eater->MaxHitPoints * 0.9f;
    GetGame().BombTearflagEffects(Cell(7, 5), 75.0f, Bit(29), bomb);
    EXPECT_FLOAT_EQ(eater->HitPoints, eater->MaxHitPoints) << "never above its maximum";
}

TEST_F(GameBombsTest, WithTheHalvingItemEachHitHeldFromTheSameSourceHalvesTheNextBlast)
{
    struct Case
    {
        const char* Name;
        bool Holds;
        float Expected[4];
    };
    // Three blasts of the first source, then one of the second.
    const Case cases[] = {{"the item", true, {40.0f, 20.0f, 10.0f, 40.0f}},
                          {"no item", false, {40.0f, 40.0f, 40.0f, 40.0f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Entity* enemy = Place(10, 0, Cell(5, 4));
        // The two sources only tell the blasts apart; they stand far outside the radius of 30, as
        // does the player.
        Entity* first = Place(10, 0, Cell(1, 1));
        Entity* second = Place(10, 0, Cell(11, 1));
        ASSERT_NE(enemy, nullptr);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        Entity_Player player;
        player.Init(1, 0, 0, 3);
        player.Position = Cell(11, 6);
        player.Inventory.CollectibleNum[353] = c.Holds ? 1 : 0;
        GetGame().GetPlayerManager().AddPlayer(&player);
        File();

        // No step may run between these blasts, because the halving counts the hits still pending
        // from the same source: none gives 40, one gives 20, two give 10. The second source has
        // none pending, so its blast is back at 40.
        for (int i = 0; i < 3; ++i)
            GetGame().BombDamage(Cell(5, 4), 40.0f, 30.0f, false, first, 0, 0, false);
        GetGame().BombDamage(Cell(5, 4), 40.0f, 30.0f, false, second, 0, 0, false);
        const auto& hits = enemy->GetPendingDamage();
        ASSERT_EQ(hits.size(), 4u);
        for (size_t i = 0; i < hits.size(); ++i)
            EXPECT_FLOAT_EQ(hits[i].Amount, c.Expected[i]) << "blast " << i;

        GetGame().GetPlayerManager().RemoveAllPlayers();
        for (Entity* placed : {enemy, first, second})
            placed->Remove();
        // The next case's File would otherwise write to the entities just removed.
        m_placed.clear();
        m_world.Step();
    }
}

} // namespace
