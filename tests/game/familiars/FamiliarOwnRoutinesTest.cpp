/*
 * Checks the update routines of a few familiars by calling them directly, one call standing for
 * one frame, and then looking through the room for the tears, locusts, enemies or effects they
 * made. Live collects these, RemoveAll clears them so that one row does not count the leftovers of
 * another, and TearAngles turns flying tears into sorted degrees. State and FireCooldown carry
 * each routine's progress and mean something different per variant, so tests set them to jump
 * straight to the moment of interest. The creep lines grow over several frames and need world
 * steps before they are counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FamiliarWorld.h"
#include "pickups/Entity_Effect.h"
#include "level/Level.h"

// The turret's sweep, the locust keeper's kinds and releases, the seeded shooter's floor-long
// tear, the egg's hatchlings and the spewer's charge and creep lines.
namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kTurret = 120;
constexpr int32_t kLocustKeeper = 122;
constexpr int32_t kSeededShooter = 119;
constexpr int32_t kEgg = 124;
constexpr int32_t kSpewer = 125;
constexpr int32_t kLocust = 43;

class FamiliarOwnRoutinesTest : public ::testing::Test
{
protected:
    // Negative type or variant matches everything. Dead entities are left out as well as removed
    // ones, since both may still be in the update list.
    std::vector<Entity*> Live(int32_t type, int32_t variant = -1)
    {
        std::vector<Entity*> found;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetUpdateList())
            if ((type < 0 || entity->Type == type) && (variant < 0 || entity->Variant == variant) && entity->Exists() &&
                !entity->IsDead())
                found.push_back(entity);
        return found;
    }
    void RemoveAll(int32_t type)
    {
        // Live returns a list of its own, so removing entities does not disturb the loop; the step
        // afterwards lets the room take notice.
        for (Entity* entity : Live(type))
            entity->Remove();
        m_world.Step();
    }
    // The angles in degrees of the tears flying, sorted.
    std::vector<int32_t> TearAngles()
    {
        std::vector<int32_t> angles;
        for (Entity* tear : Live(EntTear))
        {
            const auto angle = static_cast<int32_t>(std::lround(tear->Velocity.GetAngleDegrees()));
            // Straight left can come out as -180 or 180 depending on the sign of a tiny vertical
            // part; folding both into 180 gives the tables one value to expect.
            angles.push_back(angle == -180 ? 180 : angle);
        }
        std::sort(angles.begin(), angles.end());
        return angles;
    }

    FamiliarWorld m_world;
};

TEST_F(FamiliarOwnRoutinesTest, TurretSweepsTheEightDirectionsAndTheItemsAddOpposingShots)
{
    struct Row
    {
        int32_t Collectible;
        std::vector<std::vector<int32_t>> Volleys;
    };
    // Angles within a volley are listed in ascending order because TearAngles sorts them: the shot
    // at 45 with its opposite reads {-135, 45}. Nine volleys in the first row show the sweep
    // starting over at 0.
    const Row rows[] = {
        {0, {{0}, {45}, {90}, {135}, {180}, {-135}, {-90}, {-45}, {0}}},
        {55, {{0, 180}, {-135, 45}, {-90, 90}}},
        {87, {{-90, 0, 90, 180}, {-135, -45, 45, 135}}},
    };
    m_world.Player.Weapons.WeaponTypes[1] = true;
    for (const Row& row : rows)
    {
        // Items are not taken away again, so the last row holds both 55 and 87 and must still give
        // four shots.
        if (row.Collectible != 0)
            m_world.Player.Inventory.CollectibleNum[row.Collectible] = 1;
        Entity_Familiar* turret = m_world.Spawn(kTurret);
        ASSERT_NE(turret, nullptr);
        turret->SubType = 1;
        for (size_t volley = 0; volley < row.Volleys.size(); ++volley)
        {
            RemoveAll(EntTear);
            // The limit of 40 frames makes a turret that never fires fail on the empty angle list
            // instead of looping forever.
            int32_t frames = 0;
            while (Live(EntTear).empty() && frames++ < 40)
                turret->UpdateVariant120(), m_world.Step();
            EXPECT_EQ(TearAngles(), row.Volleys[volley]) << row.Collectible << " volley " << volley;
            // State is the next direction to fire: 1 after the first volley, 0 after the eighth, 1
            // after the ninth.
            EXPECT_EQ(turret->State, static_cast<int32_t>((volley + 1) % 8));
        }
        turret->Remove();
        RemoveAll(EntTear);
    }
}

TEST_F(FamiliarOwnRoutinesTest, LocustKindSetsTheDamageTheReleaseIntervalAndTheSwarmSize)
{
    struct Row
    {
        int32_t Kind;
        float Damage;
        int32_t Interval;
        size_t Locusts;
    };
    const Row rows[] = {{0, 1.5f, 150, 1}, {1, 0.5f, 90, 1}, {2, 0.5f, 90, 1}, {3, 1.5f, 90, 1}, {4, 0.5f, 1, 2}};
    for (const Row& row : rows)
    {
        Entity_Familiar* keeper = m_world.Spawn(kLocustKeeper);
        ASSERT_NE(keeper, nullptr);
        keeper->SubType = row.Kind;
        keeper->ApplyLocustLook();
        EXPECT_FLOAT_EQ(keeper->CollisionDamage, row.Damage) << row.Kind;
        keeper->FireCooldown = 0;
        keeper->State = 0;
        // Makes one call fewer than the interval, none at all for an interval of 1, so the next
        // call has to be the one that releases.
        for (int32_t frame = 1; frame < row.Interval; ++frame)
            keeper->UpdateHarbinger();
        EXPECT_TRUE(Live(EntFamiliar, kLocust).empty()) << row.Kind;
        keeper->UpdateHarbinger();
        const std::vector<Entity*> locusts = Live(EntFamiliar, kLocust);
        ASSERT_EQ(locusts.size(), row.Locusts) << row.Kind;
        // The locust's own kind is numbered one above the keeper's: keeper kind 0 releases subtype
        // 1.
        for (Entity* locust : locusts)
            EXPECT_EQ(locust->SubType, row.Kind + 1);
        // No new locust while the last one lives; one interval after it goes, the next.
        for (int32_t frame = 0; frame < row.Interval + 5; ++frame)
            keeper->UpdateHarbinger();
        EXPECT_EQ(Live(EntFamiliar, kLocust).size(), row.Locusts) << row.Kind;
        // Takes the keeper away together with its locusts, so that no earlier keeper adds to the
        // next row's swarm.
        RemoveAll(EntFamiliar);
    }
}

TEST_F(FamiliarOwnRoutinesTest, LocustKeeperChangesKindAfterThreeHundredFramesFromItsSeed)
{
    Entity_Familiar* keeper = m_world.Spawn(kLocustKeeper);
    ASSERT_NE(keeper, nullptr);
    keeper->SubType = 0;
    keeper->ApplyLocustLook();
    // State counts the frames spent in a kind. Starting at 300, the first call goes to 301 and
    // keeps the kind; the second finds the limit passed, changes the kind and leaves the count at
    // 1.
    keeper->State = 300;
    keeper->UpdateHarbinger();
    EXPECT_EQ(keeper->SubType, 0);
    EXPECT_EQ(keeper->State, 301);
    keeper->UpdateHarbinger();
    EXPECT_EQ(keeper->State, 1);
    EXPECT_EQ(keeper->SubType, 1);
    // Damage changes with the kind in the same call: 1.5 for kind 0 becomes 0.5 for kind 1.
    EXPECT_FLOAT_EQ(keeper->CollisionDamage, 0.5f);
}

TEST_F(FamiliarOwnRoutinesTest, SeededShooterKeepsOneTearKindPerFloorAndChangesItOnTheNext)
{
    struct Shot
    {
        int32_t Variant;
        float Damage;
        int32_t Cooldown;
    };
    m_world.Player.Weapons.FireDirection = 2;
    // Fires one tear with the shooter's cooldown cleared and reports its variant, its damage and
    // the cooldown set by the shot. Older tears are removed first, so the one found is the new
    // one; a variant of -1 stands for no tear.
    auto shoot = [&](Entity_Familiar* shooter) {
        RemoveAll(EntTear);
        shooter->FireCooldown = 0;
        shooter->UpdateRandomShooter();
        const std::vector<Entity*> tears = Live(EntTear);
        EXPECT_EQ(tears.size(), 1u);
        return tears.empty() ? Shot{-1, 0.0f, 0}
                             : Shot{tears[0]->Variant, tears[0]->CollisionDamage, shooter->FireCooldown};
    };
    Entity_Familiar* first = m_world.Spawn(kSeededShooter);
    Entity_Familiar* second = m_world.Spawn(kSeededShooter);
    ASSERT_NE(second, nullptr);
    // The floor's seed has to be set before the first shot, since the tear kind follows from it
    // together with the familiar's own seed.
    m_world.GetLevel().SetDungeonPlacementSeed(1234);
    const Shot a = shoot(first);
    const Shot b = shoot(second);
    // Three more shots must repeat the first exactly, although another shooter fired in between:
    // the values come from the seeds and do not use up a running sequence.
    for (int32_t again = 0; again < 3; ++again)
    {
        const Shot repeat = shoot(first);
        EXPECT_EQ(repeat.Variant, a.Variant);
        EXPECT_FLOAT_EQ(repeat.Damage, a.Damage);
        EXPECT_EQ(repeat.Cooldown, a.Cooldown);
    }
    // Same floor, different familiar: the shooter's own seed takes part too.
    EXPECT_NE(a.Damage, b.Damage);
    // The values the seeds give: damage in [2, 6), cooldown in [12, 26).
    EXPECT_EQ(a.Variant, 0);
    EXPECT_NEAR(a.Damage, 4.906251f, 1e-4f);
    EXPECT_EQ(a.Cooldown, 16);
    m_world.GetLevel().SetDungeonPlacementSeed(98765);
    EXPECT_NE(shoot(first).Damage, a.Damage);
}

TEST_F(FamiliarOwnRoutinesTest, EggHatchesAnEnemyOfItsClearedRoomRowCharmedWithMoreHealth)
{
    struct Row
    {
        int32_t Rooms;
        std::vector<int32_t> Types;
    };
    // Each row lists the types allowed for that number of cleared rooms. 13 and 40 share one list,
    // so the last row of the egg's table has no upper end.
    const Row rows[] = {
        {0, {13, 18, 217, 85, 21, 231, 77}},
        {3, {80, 14, 214, 249, 61, 256, 94, 29, 11, 12, 281, 244, 92, 40}},
        {12, {87, 88, 230, 204, 60, 276, 213, 225, 282, 209, 277, 91}},
        {13, {285, 237, 223, 306, 241, 39}},
        {40, {285, 237, 223, 306, 241, 39}},
    };
    for (const Row& row : rows)
    {
        Entity_Familiar* egg = m_world.Spawn(kEgg);
        ASSERT_NE(egg, nullptr);
        egg->RoomClearCount = row.Rooms;
        egg->HatchEgg();
        // Hatching uses up the count, so the next egg starts again from the first row.
        EXPECT_EQ(egg->RoomClearCount, 0);
        std::vector<Entity*> hatched;
        // Looks through all types, since the type hatched is not known beforehand; IsEnemy leaves
        // out the egg and other familiars.
        for (Entity* entity : Live(-1))
            if (entity->IsEnemy())
                hatched.push_back(entity);
        ASSERT_EQ(hatched.size(), 1u) << row.Rooms;
        Entity* enemy = hatched[0];
        EXPECT_NE(std::find(row.Types.begin(), row.Types.end(), enemy->Type), row.Types.end())
            << row.Rooms << " hatched " << enemy->Type;
        EXPECT_TRUE(enemy->HasEntityFlags(EntityFlag::Charmed));
        // Current health must be raised along with the maximum, or the enemy would hatch already
        // hurt.
        EXPECT_FLOAT_EQ(enemy->HitPoints, enemy->MaxHitPoints);
        enemy->Remove();
        egg->Remove();
        m_world.Step();
    }
}

TEST_F(FamiliarOwnRoutinesTest, OneSeededEggHatchesItsRowsPinnedKindEitherSideOfTheRowsEdges)
{
    struct Row
    {
        int32_t Rooms;
        int32_t Type;
    };
    // Rows change after 6 and 9 cleared rooms; the seed draws the last of the third row's 35,
    // the 18th of the fourth row's 32 and the 6th of the fifth row's 12.
    const Row rows[] = {{6, 234}, {7, 216}, {9, 216}, {10, 276}};
    for (const Row& row : rows)
    {
        // Spawned through the floor to pass a seed of its own, 24. With the same seed in all rows,
        // the cleared rooms alone decide which list is drawn from: 6 still uses the third, 7 and 9
        // the fourth, 10 the fifth.
        auto* egg = Entity_Familiar::FromEntity(
            m_world.GetFloor().Spawn(EntFamiliar, kEgg, Vector2(200.0f, 200.0f), Vector2(), nullptr, 0, 24u));
        ASSERT_NE(egg, nullptr);
        egg->RoomClearCount = row.Rooms;
        egg->HatchEgg();
        std::vector<int32_t> hatched;
        for (Entity* entity : Live(-1))
            if (entity->IsEnemy())
            {
                hatched.push_back(entity->Type);
                entity->Remove();
            }
        // Comparing whole lists also fails if the egg hatches nothing or more than one enemy.
        EXPECT_EQ(hatched, std::vector<int32_t>{row.Type}) << row.Rooms;
        egg->Remove();
        m_world.Step();
    }
}

TEST_F(FamiliarOwnRoutinesTest, SpewerChargesThirtyFramesSpewsOnReleaseAndRecoversFifteen)
{
    Entity_Familiar* spewer = m_world.Spawn(kSpewer);
    ASSERT_NE(spewer, nullptr);
    EXPECT_EQ(spewer->FireCooldown, 30);
    // While a fire direction is held the charge counts down from 30, and 0 means fully charged; -1
    // below stands for letting go.
    m_world.Player.Weapons.FireDirection = 2;
    for (int32_t frame = 1; frame <= 30; ++frame)
    {
        spewer->UpdateSpewer();
        EXPECT_EQ(spewer->FireCooldown, 30 - frame);
    }
    // Released early, the charge is lost without a spew.
    Entity_Familiar* early = m_world.Spawn(kSpewer);
    // A charge of 5 is not yet finished, so letting go puts it back to 30 and no effect of variant
    // 53 appears.
    early->FireCooldown = 5;
    m_world.Player.Weapons.FireDirection = -1;
    early->UpdateSpewer();
    EXPECT_EQ(early->FireCooldown, 30);
    EXPECT_TRUE(Live(EntEffect, 53).empty());

    spewer->UpdateSpewer();
    // The spew starts the recovery at -15. Fourteen calls bring it to -1, and the fifteenth goes
    // straight to 30 and not to 0, which would count as a full charge.
    EXPECT_EQ(spewer->FireCooldown, -15);
    ASSERT_EQ(Live(EntEffect, 53).size(), 1u);
    // The spew lies 20 units from where the velocity will carry the spewer, not from where it
    // stands now.
    EXPECT_NEAR(Live(EntEffect, 53)[0]->Position.Distance(spewer->Position + spewer->Velocity), 20.0f, 1e-3f);
    for (int32_t frame = 1; frame < 15; ++frame)
        spewer->UpdateSpewer();
    EXPECT_EQ(spewer->FireCooldown, -1);
    spewer->UpdateSpewer();
    EXPECT_EQ(spewer->FireCooldown, 30);
}

TEST_F(FamiliarOwnRoutinesTest, GrowingCreepLineRaisesItsDamageByHalfUpToTwenty)
{
    Entity_Familiar* spewer = m_world.Spawn(kSpewer, Vector2(120.0f, 280.0f));
    ASSERT_NE(spewer, nullptr);
    const Vector2 start(140.0f, 280.0f);
    Entity_Familiar::SpawnEffectChainStep(start, Vector2(1.0f, 0.0f), 9, 21.0f, 2.0f, 0.27f, 2, 80, spewer, 0.0f, 32,
                                          4);
    // The call lays the line over time, so the world has to run until all nine links exist.
    m_world.Step(30);
    std::vector<Entity*> links = Live(EntEffect, 32);
    // Update list order need not follow the line, so the links are sorted by X before being
    // matched with the table.
    std::sort(links.begin(), links.end(), [](Entity* a, Entity* b) { return a->Position.X < b->Position.X; });
    // Each link has half as much again as the one before, starting from 2. After 15.1875 the next
    // would be 22.78 and is held at 20, as are the rest.
    const float damages[] = {2.0f, 3.0f, 4.5f, 6.75f, 10.125f, 15.1875f, 20.0f, 20.0f, 20.0f};
    ASSERT_EQ(links.size(), std::size(damages));
    for (size_t i = 0; i < links.size(); ++i)
    {
        EXPECT_FLOAT_EQ(links[i]->CollisionDamage, damages[i]) << i;
        EXPECT_NEAR(links[i]->Position.X, 140.0f + 21.0f * static_cast<float>(i), 1e-3f) << i;
    }
}

// Of a slowing line only the last link is made to last sixty updates; the links before keep the
// line's own time.
TEST_F(FamiliarOwnRoutinesTest, OnlyTheLastLinkOfASlowingLineLastsItsOwnTime)
{
    Entity_Familiar* spewer = m_world.Spawn(kSpewer, Vector2(120.0f, 280.0f));
    ASSERT_NE(spewer, nullptr);
    Entity_Familiar::SpawnEffectChainStep(Vector2(140.0f, 280.0f), Vector2(1.0f, 0.0f), 4, 21.0f, 12.0f, 0.85f, 1, 80,
                                          spewer, 0.0f, 46, 2);
    m_world.Step(8);
    std::vector<Entity*> links = Live(EntEffect, 46);
    std::sort(links.begin(), links.end(), [](Entity* a, Entity* b) { return a->Position.X < b->Position.X; });
    // The line's time is 80, and each link starts one update after the one before: 71, 72 and 73
    // have used up 9, 8 and 7. The last has used up 6, which would leave 74, but counted from
    // sixty it leaves 54.
    const int32_t timeouts[] = {71, 72, 73, 54};
    ASSERT_EQ(links.size(), std::size(timeouts));
    for (size_t i = 0; i < links.size(); ++i)
        EXPECT_EQ(static_cast<Entity_Effect*>(links[i])->GetTimeout(), timeouts[i]) << i;
}

// Every creep a spewer lays grows its line link by link.
TEST_F(FamiliarOwnRoutinesTest, EachCreepOfALineLaysItsLinks)
{
    Entity_Familiar* spewer = m_world.Spawn(kSpewer, Vector2(120.0f, 280.0f));
    ASSERT_NE(spewer, nullptr);
    // The same line of four is laid with each effect variant. Growing link by link depends on the
    // update of the effect itself, so a variant whose update does not carry the line on would stop
    // short of four.
    for (const int32_t variant : {32, 44, 45, 46, 53})
    {
        RemoveAll(EntEffect);
        Entity_Familiar::SpawnEffectChainStep(Vector2(140.0f, 280.0f), Vector2(1.0f, 0.0f), 4, 21.0f, 1.0f, 0.5f, 1, 80,
                                              spewer, 0.0f, variant, 0);
        m_world.Step(8);
        EXPECT_EQ(Live(EntEffect, variant).size(), 4u) << variant;
    }
}

TEST_F(FamiliarOwnRoutinesTest, TurningFormSpewsTwoLinesOfEighteenAndALineEndsAtTheWall)
{
    // Facing down from near the top, both lines curve down and stay inside the room.
    Entity_Familiar* spewer = m_world.Spawn(kSpewer, Vector2(320.0f, 142.0f));
    ASSERT_NE(spewer, nullptr);
    // State 1 picks the turning form, and a cooldown of 0 with no fire direction held is a full
    // charge let go, so the one call below spews.
    spewer->State = 1;
    spewer->FireCooldown = 0;
    spewer->LastDirection = 3;
    m_world.Player.Weapons.FireDirection = -1;
    spewer->Velocity = Vector2();
    spewer->UpdateSpewer();
    m_world.Step(40);
    // Two lines of eighteen links make 36; a line that met a wall would end early and lower the
    // sum.
    EXPECT_EQ(Live(EntEffect, 44).size(), 36u);

    RemoveAll(EntEffect);
    // Fourteen links 20 apart from 500 would reach 500 + 13 x 20 = 760, past the right wall.
    Entity_Familiar::SpawnEffectChainStep(Vector2(500.0f, 280.0f), Vector2(1.0f, 0.0f), 14, 20.0f, 0.0f, 0.8f, 1, 100,
                                          spewer, 0.0f, 45, 3);
    m_world.Step(30);
    for (Entity* link : Live(EntEffect, 45))
        EXPECT_LE(link->Position.X, m_world.GetRoom().GetGrid().GetBottomRightPos().X);
    // The line has to end at the wall; links merely held back at the edge would pass the check on
    // X but still number fourteen.
    EXPECT_LT(Live(EntEffect, 45).size(), 14u);
}

} // namespace
