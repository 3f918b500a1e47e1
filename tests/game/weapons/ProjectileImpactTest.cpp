/*
 * Checks what a shot does when it hits something and what it leaves behind when it ends. Contact
 * tests call HandleCollision directly with one entity and look at IsDead, the return value and the
 * damage still waiting on the target. Endings take two steps: Die, or a hit, marks the shot dead,
 * and the next Update makes the pop, blast or pieces and removes it. A few tests step the whole
 * world instead, where walls, rocks or a vanished parent matter. Exact random outcomes rest on the
 * seed set in SetUp or in the test itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EntityFloorWorld.h"
#include "Math/Random.h"
#include "RequireContent.h"
#include "grid/GridEntity.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "weapons/Entity_Tear.h"
#include "FlagBit.h"
#include "player/PlayerManager.h"

namespace {

using ZIRK::Math::Vector2;

// Shots in a plain room of 13 x 7 cells, walls round it: cell (c, r) lies at (40 + 40c, 120 + 40r).
class ProjectileImpactTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(m_world.Config().GetEntityCount() > 0, "the bundled entity configurations");
        GetFloor().EnterDebugRoom("no such room file");
        SeedRandom(11);
    }
    void TearDown() override { GetFloor().GetPlayerManager().RemoveAllPlayers(); }

    FloorWorld& GetFloor() { return m_world.GetFloor(); }
    Room& GetRoom() { return GetFloor().GetRoom(); }
    // Neighbouring cells are 40 apart, which makes distances in the tests easy to work out:
    // Cell(4, 3) is (200, 240) and Cell(5, 3) is (240, 240).
    static Vector2 Cell(int column, int row) { return Vector2(40.0f + column * 40.0f, 120.0f + row * 40.0f); }
    // Leaves the shot's own fall alone, unlike a shot held level, so it comes down in time when
    // the world is stepped. Tests that need it to stay up set the height and fall themselves.
    Entity_Projectile* Shoot(int32_t variant, const Vector2& position, const Vector2& velocity, uint64_t flags)
    {
        auto* shot = dynamic_cast<Entity_Projectile*>(m_world.Spawn(9, variant, position));
        if (shot != nullptr)
        {
            shot->Velocity = velocity;
            shot->ProjectileFlags = flags;
        }
        return shot;
    }
    // Turns off the monster's grid collision and sets the flag against being pushed. That does not
    // pin it down, so a test that steps the world puts it back before measuring distances.
    Entity* Monster(const Vector2& position)
    {
        Entity* monster = m_world.Spawn(10, 0, position);
        if (monster != nullptr)
        {
            monster->AddEntityFlags(EntityFlag::NoCollisionPush);
            monster->SetGridCollisionClass(EntityGridCollisionClass::None);
        }
        return monster;
    }
    // Adds up the hits recorded on the entity but not yet applied, so a result can be read
    // straight after the collision without stepping the world. Two hits of 5 would read as 10.
    float PendingDamage(const Entity& entity) const
    {
        float total = 0.0f;
        for (const Entity::DamageRecord& record : entity.GetPendingDamage())
            total += record.Amount;
        return total;
    }
    int32_t Count(int32_t type, int32_t variant) { return m_world.List().CountByType(type, variant, -1); }

    // Outlives the room, whose familiars still ask for their player as it goes.
    Entity_Player m_player;
    EntityFloorWorld m_world;
};

// HandleCollision is called for both sides of a pair, and the second argument tells which side
// this is. A shot hurts a player on the false side only, so one contact does not count twice.
TEST_F(ProjectileImpactTest, APlayerIsHitFromTheSecondSideOnlyAndTheSparingFlagPassesIt)
{
    Entity_Player& player = m_player;
    player.Init(1, 0, 0, 3);
    player.Position = Cell(3, 3);
    GetFloor().GetPlayerManager().AddPlayer(&player);

    Entity_Projectile* shot = Shoot(0, Cell(3, 3), Vector2(3, 0), 0);
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(shot->HandleCollision(&player, true));
    EXPECT_FALSE(shot->IsDead()) << "the player's side of the pair is the first";
    EXPECT_FALSE(shot->HandleCollision(&player, false));
    EXPECT_TRUE(shot->IsDead());

    Entity_Projectile* spared = Shoot(0, Cell(3, 3), Vector2(3, 0), Flag(31));
    ASSERT_NE(spared, nullptr);
    // True means the two pass through each other. False does not prove a hit, since the calls
    // above and below return it for ignored contacts too; IsDead is what tells them apart.
    EXPECT_TRUE(spared->HandleCollision(&player, false));
    EXPECT_FALSE(spared->IsDead());

    // Both are familiars of type 3 and differ only in variant, so the decoy's variant is what
    // makes the shot treat it like a player.
    Entity* decoy = m_world.Spawn(3, FamiliarDecoy, Cell(5, 3));
    Entity* other = m_world.Spawn(3, 0, Cell(6, 3));
    Entity_Projectile* blocked = Shoot(0, Cell(5, 3), Vector2(3, 0), 0);
    Entity_Projectile* passing = Shoot(0, Cell(6, 3), Vector2(3, 0), 0);
    ASSERT_TRUE(decoy != nullptr && other != nullptr && blocked != nullptr && passing != nullptr);
    EXPECT_FALSE(blocked->HandleCollision(decoy, false));
    EXPECT_TRUE(blocked->IsDead()) << "the decoy takes shots like a player";
    EXPECT_FALSE(passing->HandleCollision(other, false));
    EXPECT_FALSE(passing->IsDead()) << "other familiars do not";
}

// Flag 7 is what lets a shot hurt enemies. Damage depends on scale in one step: up to 1.15 it is
// 5, above that 10, and the two cases sit on either side of that edge.
TEST_F(ProjectileImpactTest, ACharmedShotHitsEnemiesByItsScaleButNeverItsParent)
{
    const struct
    {
        float Scale;
        float Damage;
    } cases[] = {{1.15f, 5.0f}, {1.16f, 10.0f}};
    for (const auto& c : cases)
    {
        // A new monster for each case, because pending damage adds up and the second case would
        // otherwise read 15.
        Entity* monster = Monster(Cell(4, 3));
        Entity_Projectile* shot = Shoot(0, Cell(4, 3), Vector2(3, 0), Flag(7));
        ASSERT_TRUE(monster != nullptr && shot != nullptr);
        shot->Scale = c.Scale;
        EXPECT_FALSE(shot->HandleCollision(monster, true));
        EXPECT_TRUE(shot->IsDead());
        EXPECT_EQ(PendingDamage(*monster), c.Damage) << c.Scale;
        monster->Remove();
    }

    Entity* parent = Monster(Cell(6, 3));
    Entity_Projectile* own = Shoot(0, Cell(6, 3), Vector2(3, 0), Flag(7));
    Entity_Projectile* plain = Shoot(0, Cell(6, 3), Vector2(3, 0), 0);
    ASSERT_TRUE(parent != nullptr && own != nullptr && plain != nullptr);
    // With flag 7 this shot would hit the monster; being its parent is the one thing that spares
    // it. The plain shot below has no parent and is harmless because it lacks the flag.
    own->SetParent(parent);
    EXPECT_FALSE(own->HandleCollision(parent, true));
    EXPECT_FALSE(plain->HandleCollision(parent, true));
    EXPECT_FALSE(own->IsDead());
    EXPECT_FALSE(plain->IsDead()) << "an enemy's shot leaves enemies alone";
    EXPECT_EQ(PendingDamage(*parent), 0.0f);

    Entity* friendly = Monster(Cell(8, 3));
    Entity_Projectile* friendlyShot = Shoot(0, Cell(8, 3), Vector2(3, 0), Flag(7) | Flag(31));
    ASSERT_TRUE(friendly != nullptr && friendlyShot != nullptr);
    // The friendly flag alone is not what is tested here: the shot also carries flag 31, the one
    // that lets shots pass players, and the result is a true return.
    friendly->AddEntityFlags(EntityFlag::Friendly);
    EXPECT_TRUE(friendlyShot->HandleCollision(friendly, true)) << "passes through friendly enemies";
    EXPECT_FALSE(friendlyShot->IsDead());
}

// Variants marked Scaled size their effect at 0.8 of the shot, so scale 1.5 gives 1.2. The other
// two are checked for their effect but not for its size.
TEST_F(ProjectileImpactTest, EachVariantPopsIntoItsEffectScaledByTheShot)
{
    const struct
    {
        int32_t Variant;
        int32_t Effect;
        bool Scaled;
    } cases[] = {
        {0, 11, true}, {3, 11, true}, {4, 13, true}, {5, 43, true}, {6, 102, true}, {2, 15, false}, {7, 97, false},
    };
    for (const auto& c : cases)
    {
        Entity_Projectile* shot = Shoot(c.Variant, Cell(6, 3), Vector2(3, 0), 0);
        ASSERT_NE(shot, nullptr);
        shot->Scale = 1.5f;
        shot->Die();
        // Variants 0 and 3 both leave effect 11, so the count is compared with the one just before
        // this pop and not with zero.
        const int32_t before = Count(1000, c.Effect);
        shot->Update();
        EXPECT_FALSE(shot->Exists()) << "removed once it popped";
        ASSERT_EQ(Count(1000, c.Effect), before + 1) << "variant " << c.Variant;
        if (!c.Scaled)
            continue;
        for (Entity* effect : m_world.List().QueryType(1000, c.Effect, -1, false, false))
            EXPECT_FLOAT_EQ(effect->GetSpriteScale().X, 1.2f) << "variant " << c.Variant;
    }
    Entity_Projectile* rock = Shoot(1, Cell(6, 3), Vector2(3, 0), 0);
    ASSERT_NE(rock, nullptr);
    rock->Die();
    rock->Update();
    EXPECT_FALSE(rock->Exists());
    // The two are left over from variants 0 and 3 in the table above; the pebble itself adds none.
    EXPECT_EQ(Count(1000, 11), 2) << "a pebble leaves only its particles";
    EXPECT_EQ(Count(1000, 35), 8);
}

// Six shots pop one after another and their rotations are compared in list order, so this pins
// down the whole run of draws from seed 11. An additional draw while spawning or popping a shot
// changes the expected list.
TEST_F(ProjectileImpactTest, APopTurnsByAQuarterTurnItsSeedDraws)
{
    for (int i = 0; i < 6; ++i)
    {
        Entity_Projectile* shot = Shoot(0, Cell(6, 3), Vector2(3, 0), 0);
        ASSERT_NE(shot, nullptr);
        shot->Die();
        shot->Update();
    }
    std::vector<float> turns;
    for (Entity* pop : m_world.List().QueryType(1000, 11, -1, false, false))
        turns.push_back(pop->GetSprite().Rotation);
    EXPECT_EQ(turns, std::vector<float>({0.0f, 270.0f, 90.0f, 0.0f, 0.0f, 90.0f})) << "seed 11";
}

TEST_F(ProjectileImpactTest, AnExplosiveShotBlastsInsteadOfPoppingAndSparesThePlayerItTouched)
{
    Entity* near = Monster(Cell(5, 3));
    Entity* far = Monster(Cell(8, 3));
    Entity_Player player;
    player.Init(1, 0, 0, 3);
    player.Position = Cell(3, 3);
    GetFloor().GetPlayerManager().AddPlayer(&player);
    Entity_Projectile* shot = Shoot(0, Cell(4, 3), Vector2(3, 0), Flag(1));
    ASSERT_TRUE(near != nullptr && far != nullptr && shot != nullptr);
    // This step moves the shot by its velocity and may move the monsters, so their places are
    // restored below. The blast then has the near monster exactly 40 away and the far one 160.
    m_world.Step();
    near->Position = Cell(5, 3);
    far->Position = Cell(8, 3);
    shot->Position = Cell(4, 3);

    EXPECT_FALSE(shot->HandleCollision(&player, false));
    EXPECT_TRUE(shot->IsDead());
    shot->Update();
    EXPECT_FALSE(shot->Exists());
    EXPECT_EQ(PendingDamage(*near), 50.0f) << "40 away, inside 60";
    EXPECT_EQ(PendingDamage(*far), 0.0f);
    EXPECT_EQ(Count(1000, 1), 1) << "the explosion";
    EXPECT_EQ(Count(1000, 11), 0) << "not the variant's pop";
}

// The walled shot starts at x 80 beside the left wall, the rocked one at x 240 with the rock three
// cells on at x 360. The pops are found by stepping the world and noting where they appear.
TEST_F(ProjectileImpactTest, AShotPopsAgainstAWallAndARock)
{
    // Flying low, left into the wall, and right into a rock in the middle of the room.
    Entity_Projectile* walled = Shoot(0, Cell(1, 1), Vector2(-6, 0), 0);
    const int32_t rockIndex = GetRoom().GetGridIndexAt(8, 5);
    ASSERT_TRUE(GetRoom().SpawnGridEntity(rockIndex, GridEntityType::Rock, 0, 1, 0));
    Entity_Projectile* rocked = Shoot(0, Cell(5, 5), Vector2(6, 0), 0);
    ASSERT_TRUE(walled != nullptr && rocked != nullptr);
    for (Entity_Projectile* shot : {walled, rocked})
    {
        // Height -20 is low enough to meet the grid. With no falling speed and the fall cancelled,
        // neither shot can reach the floor first and pop there instead.
        shot->Height = -20.0f;
        shot->FallingSpeed = 0.0f;
        shot->FallingAccel = -0.1f;
    }
    // A pop plays once and goes, so each is noted where it first appears.
    std::vector<uint32_t> popSeeds;
    // Runs parallel to popSeeds. Pops are told apart by their InitSeed and not by address, since
    // the memory of a finished one may be used again for the next.
    std::vector<float> popX;
    for (int frame = 0; frame < 30 && (walled->Exists() || rocked->Exists()); ++frame)
    {
        m_world.Step();
        for (Entity* pop : m_world.List().QueryType(1000, 11, -1, false, false))
            if (std::find(popSeeds.begin(), popSeeds.end(), pop->InitSeed) == popSeeds.end())
            {
                popSeeds.push_back(pop->InitSeed);
                popX.push_back(pop->Position.X);
            }
    }
    EXPECT_FALSE(walled->Exists());
    EXPECT_FALSE(rocked->Exists());
    // Has to stop the test on failure: with no pops noted, min_element below would return the end
    // of an empty range, which must not be dereferenced.
    ASSERT_EQ(popX.size(), 2u);
    const float leftmost = *std::min_element(popX.begin(), popX.end());
    const float rightmost = *std::max_element(popX.begin(), popX.end());
    // The list does not say which shot made which pop, so the smaller x stands for the wall and
    // the larger for the rock. The limits come to below 50 on the left and between 300 and 360 on
    // the right.
    EXPECT_LT(leftmost, Cell(0, 1).X + 10.0f) << "against the left wall";
    EXPECT_GT(rightmost, Cell(7, 5).X - 20.0f) << "at the rock";
    EXPECT_LT(rightmost, Cell(8, 5).X) << "not past it";
    EXPECT_NE(GetRoom().GetGridEntity(rockIndex), nullptr) << "a shot does not break the rock";
}

// Flag 26 sends a shot back to its parent, here two cells to its left. Once the parent is gone the
// step clears the link, and the shot must keep moving right instead of steering to where the
// parent was.
TEST_F(ProjectileImpactTest, AShotOutlivesItsParentAndStillPops)
{
    Entity* parent = Monster(Cell(2, 3));
    Entity_Projectile* shot = Shoot(0, Cell(4, 3), Vector2(2, 0), Flag(26) | Flag(7));
    ASSERT_TRUE(parent != nullptr && shot != nullptr);
    shot->SetParent(parent);
    shot->Height = -30.0f;
    parent->Remove();
    m_world.Step();
    EXPECT_EQ(shot->GetParent(), nullptr);
    EXPECT_TRUE(shot->Exists());
    EXPECT_GT(shot->Position.X, Cell(4, 3).X) << "without a parent it flies on";
    for (int frame = 0; frame < 200 && shot->Exists(); ++frame)
        m_world.Step();
    EXPECT_FALSE(shot->Exists());
    EXPECT_EQ(Count(1000, 11), 1) << "it landed and popped";
}

// Shots that update inside the ring's radius draw once for being turned into a tear. From 90 shots
// about 30 are expected, and the test accepts 16 to 44, wide enough for chance but narrow enough
// to notice a wrong rate.
TEST_F(ProjectileImpactTest, TheReflectingRingTurnsAThirdOfTheShotsInsideItIntoPurpleTears)
{
    Entity_Player player;
    player.Init(1, 0, 0, 3);
    player.Position = Cell(1, 1);
    player.Inventory.CollectibleNum[423] = 1;
    GetFloor().GetPlayerManager().AddPlayer(&player);
    auto* ring = dynamic_cast<Entity_Laser*>(GetFloor().Spawn(7, 8, Cell(6, 3), Vector2(), &player, 3, 5));
    ASSERT_NE(ring, nullptr);
    ring->SetParent(&player);
    ring->Radius = 60.0f;

    Entity_Projectile* far = Shoot(0, Cell(6, 3) + Vector2(70, 0), Vector2(3, 0), 0);
    ASSERT_NE(far, nullptr);
    far->Update();
    // Being out of range does not use up the shot's one test: the mark stays unset, so it can
    // still be drawn for if it flies in later.
    EXPECT_FALSE(far->IsLaserReflectChecked()) << "outside the ring's radius";
    far->Remove();

    constexpr int kShots = 90;
    int reflected = 0;
    for (int i = 0; i < kShots; ++i)
    {
        Entity_Projectile* shot = Shoot(0, Cell(6, 3) + Vector2(20, 0), Vector2(3, 0), 0);
        ASSERT_NE(shot, nullptr);
        shot->Update();
        EXPECT_TRUE(shot->IsLaserReflectChecked());
        for (Entity* entity : m_world.List().QueryType(2, -1, -1, false, false))
        {
            // A tear removed in an earlier round can still be in the list and must not be counted
            // again.
            if (!entity->Exists())
                continue;
            auto* tear = static_cast<Entity_Tear*>(entity);
            EXPECT_FALSE(shot->Exists()) << "the shot gives way to the tear";
            EXPECT_EQ(tear->GetParent(), &player);
            EXPECT_EQ(tear->TearFlags, Flag(2));
            EXPECT_LT(tear->Velocity.X, 0.0f) << "it flies back";
            EXPECT_NEAR(tear->GetColor().Tint[0], 0.4f, 1e-5f);
            ++reflected;
            tear->Remove();
        }
        if (shot->Exists())
        {
            // A second update inside the ring must not draw again. Testing anew on each update
            // would raise the share after two updates from a third to five ninths.
            shot->Update();
            EXPECT_TRUE(shot->Exists()) << "a shot is tested once";
            shot->Remove();
        }
    }
    EXPECT_GT(reflected, kShots / 6);
    EXPECT_LT(reflected, kShots / 2);
}

// The pieces take their height from the first player's stats and not from the shot that burst: a
// tear height of -30 puts them near -15 and one of -60 near -30, give or take 2.
TEST_F(ProjectileImpactTest, ABurstingShotSplitsIntoFourAtHalfTheFirstPlayersTearHeightAndFall)
{
    Entity_Player player;
    player.Init(1, 0, 0, 3);
    player.Position = Cell(1, 1);
    GetFloor().GetPlayerManager().AddPlayer(&player);
    // A falling player's shots make the pieces rise a little; a rising one's make them drop.
    const struct
    {
        float TearHeight;
        float TearFall;
        float MinFall;
        float MaxFall;
    } cases[] = {{-30.0f, 1.0f, -0.2f, 0.05f}, {-60.0f, -1.0f, 0.95f, 1.25f}};
    for (const auto& c : cases)
    {
        player.Stats.TearHeight = c.TearHeight;
        player.Stats.TearFallingSpeed = c.TearFall;
        Entity_Projectile* shot = Shoot(0, Cell(6, 3), Vector2(3, 0), Flag(16));
        ASSERT_NE(shot, nullptr);
        shot->FallingAccel = 0.0f;
        const EntityList::EL shots = m_world.List().QueryType(9, 0, -1, false, false);
        // Taken after the shot exists and before it bursts, so the shot itself and pieces removed
        // in the previous case are left out, and what is new in the second query is a piece.
        const std::vector<Entity*> before(shots.begin(), shots.end());
        shot->Die();
        shot->Update();
        int32_t pieces = 0;
        for (Entity* piece : m_world.List().QueryType(9, 0, -1, false, false))
        {
            if (std::find(before.begin(), before.end(), piece) != before.end())
                continue;
            auto* projectile = dynamic_cast<Entity_Projectile*>(piece);
            ASSERT_NE(projectile, nullptr);
            ++pieces;
            EXPECT_NEAR(projectile->Height, c.TearHeight * 0.5f, 2.0f) << c.TearHeight;
            EXPECT_GE(projectile->FallingSpeed, c.MinFall) << c.TearFall;
            EXPECT_LT(projectile->FallingSpeed, c.MaxFall) << c.TearFall;
            EXPECT_EQ(projectile->ProjectileFlags & Flag(16), 0u) << "a piece bursts no further";
            piece->Remove();
        }
        EXPECT_EQ(pieces, 4) << c.TearHeight;
    }
}

// The seed is set before the spawn, so each case starts at the same point of the sequence whatever
// the earlier ones drew. Sparks from earlier cases are taken off through the count before the
// update.
TEST_F(ProjectileImpactTest, AStreakShotPopsIntoFourOrFiveSparksAsItsSeedDraws)
{
    const struct
    {
        uint32_t Seed;
        int32_t Sparks;
    } cases[] = {{1, 5}, {2, 5}, {3, 4}, {4, 4}};
    for (const auto& c : cases)
    {
        SeedRandom(c.Seed);
        Entity_Projectile* shot = Shoot(7, Cell(6, 3), Vector2(3, 0), 0);
        ASSERT_NE(shot, nullptr);
        shot->Die();
        const int32_t before = Count(1000, 98);
        shot->Update();
        EXPECT_EQ(Count(1000, 98) - before, c.Sparks) << "seed " << c.Seed;
    }
}

// The shot dies whether or not the shield works, so the flash on the player is the sign that tells
// a block from an ordinary hit.
TEST_F(ProjectileImpactTest, TheShotShieldStopsHalfTheShotsAndFlashesThePlayerBluish)
{
    // The seed decides which: seeds 3 and 4 draw the block, 1 and 2 do not.
    for (const auto& [seed, blocked] : {std::pair{1u, false}, std::pair{2u, false}, std::pair{3u, true}, std::pair{4u, true}})
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        SeedRandom(seed);
        Entity_Player player;
        player.Init(1, 0, 0, 3);
        player.Position = Cell(3, 3);
        player.Inventory.CollectibleNum[CollectibleShotShield] = 1;
        GetFloor().GetPlayerManager().AddPlayer(&player);
        Entity_Projectile* shot = Shoot(0, Cell(3, 3), Vector2(3, 0), 0);
        ASSERT_NE(shot, nullptr);
        shot->HandleCollision(&player, false);
        EXPECT_TRUE(shot->IsDead());
        const std::vector<Entity::TimedColor>& flashes = player.GetTimedColors();
        ASSERT_EQ(flashes.size(), blocked ? 1u : 0u);
        if (blocked)
        {
            const ColorMod& flash = flashes[0].Color;
            for (int channel = 0; channel < 4; ++channel)
                EXPECT_FLOAT_EQ(flash.Tint[channel], 1.0f) << channel;
            EXPECT_FLOAT_EQ(flash.Offset[0], 64.0f / 255.0f);
            EXPECT_FLOAT_EQ(flash.Offset[1], 64.0f / 255.0f);
            EXPECT_FLOAT_EQ(flash.Offset[2], 128.0f / 255.0f);
            EXPECT_EQ(flashes[0].Duration, 15);
        }
        // The player is a local of this round, so the manager has to let go of it before it is
        // destroyed and the next round adds another.
        GetFloor().GetPlayerManager().RemoveAllPlayers();
    }
}

} // namespace
