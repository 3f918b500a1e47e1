/*
 * Runs bombs through their life in a small room: fuse, fall and bounce, orbit and homing,
 * sticking, pitfalls, contact and the explosion with its children and effects. Most tests spawn a
 * bomb, set its flags and fuse, and advance it alone with UpdateAt or set it off with Explode;
 * where other entities must act too, the whole world is stepped. Results are read from the bomb,
 * from damage queued on monsters and from counts of entities in the room. Several tests share a
 * room between cases, so they remove what a case left behind.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "EntityFloorWorld.h"
#include "Math/Random.h"
#include "RequireContent.h"
#include "core/LuaCallbacks.h"
#include "grid/GridEntity.h"
#include "player/Entity_Player.h"
#include "weapons/Entity_Bomb.h"
#include "FlagBit.h"
#include "player/PlayerManager.h"

namespace {

using ZIRK::Math::Vector2;

// Bombs in a plain room of 13 x 7 cells, walls round it: cell (c, r) lies at (40 + 40c, 120 + 40r).
class BombUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(m_world.Config().GetEntityCount() > 0, "the bundled entity configurations");
        GetFloor().EnterDebugRoom("no such room file");
        SeedRandom(5);
        m_player.Init(1, 0, 0, 3);
        m_player.Position = Cell(0, 0);
        GetFloor().GetPlayerManager().AddPlayer(&m_player);
    }
    // Takes the player out of the floor's list before m_player is destroyed with the fixture.
    // TearDown also runs when SetUp was skipped, so this has to work with no player added.
    void TearDown() override { GetFloor().GetPlayerManager().RemoveAllPlayers(); }

    FloorWorld& GetFloor() { return m_world.GetFloor(); }
    Room& GetRoom() { return GetFloor().GetRoom(); }
    static Vector2 Cell(int column, int row) { return Vector2(40.0f + column * 40.0f, 120.0f + row * 40.0f); }
    // Gives null when the spawn fails or the entity is not a bomb, so tests assert on the result.
    // The fixed default seed keeps a bomb's own draws the same.
    Entity_Bomb* Bomb(int32_t variant, const Vector2& position, Entity* spawner = nullptr, uint32_t seed = 77)
    {
        return dynamic_cast<Entity_Bomb*>(GetFloor().Spawn(4, variant, position, Vector2(), spawner, 0, seed));
    }
    // Without collision push and grid collision, neither the bomb's body nor the walls shift the
    // monster. Tests that step the whole world still put it back afterwards.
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
    // Updates the bomb once as frame `frame` of its life.
    void UpdateAt(Entity_Bomb& bomb, int32_t frame)
    {
        // The bomb's age is the world's frame count less its spawn frame. Other entities are not
        // updated here, so damage the bomb queues on them stays there to be read.
        GetFloor().SetFrameCount(bomb.GetSpawnFrame() + frame);
        bomb.Update();
    }
    // Sums the queued damage, so a test can read a hit without running the entity's own update or
    // knowing its hit points.
    float PendingDamage(const Entity& entity) const
    {
        float total = 0.0f;
        for (const Entity::DamageRecord& record : entity.GetPendingDamage())
            total += record.Amount;
        return total;
    }
    // The exploded parent can still be in the list, hence the except argument; the Exists check
    // drops bombs removed earlier in the test.
    std::vector<Entity_Bomb*> OtherBombs(const Entity_Bomb* except)
    {
        std::vector<Entity_Bomb*> bombs;
        for (Entity* entity : m_world.List().QueryType(4, -1, -1, false, false))
        {
            if (entity != except && entity->Exists())
                bombs.push_back(dynamic_cast<Entity_Bomb*>(entity));
        }
        return bombs;
    }
    int32_t Count(int32_t type, int32_t variant) { return m_world.List().CountByType(type, variant, -1); }

    EntityFloorWorld m_world;
    Entity_Player m_player;
};

// Counts the bombs' post-update callbacks while it lives.
class BombUpdateHeard
{
public:
    // Install takes a plain function pointer, so Hear and its counter are static. Two of these
    // alive at once would share the count, and the first to end would unhook both.
    BombUpdateHeard() { Dispatcher::Install(&Hear); }
    ~BombUpdateHeard()
    {
        // The default answer goes back in for the tests after.
        Dispatcher::Install(nullptr);
        s_heard = 0;
    }
    BombUpdateHeard(const BombUpdateHeard&) = delete;
    BombUpdateHeard& operator=(const BombUpdateHeard&) = delete;
    int Count() const { return s_heard; }

private:
    using Dispatcher = std::remove_const_t<decltype(LuaCallbacks::PostBombUpdate)>;
    static void Hear(Entity_Bomb*) { ++s_heard; }
    inline static int s_heard = 0;
};

TEST_F(BombUpdateTest, ADeadBombIsHeardOfOnTheFrameItIsRemoved)
{
    Entity_Bomb* bomb = Bomb(2, Cell(6, 3));
    ASSERT_NE(bomb, nullptr);
    UpdateAt(*bomb, 1);
    // Installed after the first update, so the count of 1 belongs to the update that removes the
    // bomb.
    BombUpdateHeard heard;
    bomb->Kill();
    UpdateAt(*bomb, 2);
    EXPECT_FALSE(bomb->Exists()) << "a still bomb goes at once";
    EXPECT_EQ(heard.Count(), 1) << "its last update still reaches the mods";
}

TEST_F(BombUpdateTest, TheFuseRunsOutAfterItsFramesAndDroppedBombsDrawItFromTheirSeed)
{
    Entity_Bomb* bomb = Bomb(0, Cell(6, 3));
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->GetExplosionCountdown(), 45);
    // Updates 1 to 45 take the fuse from 45 to 0, and the bomb goes off on the update that finds
    // it at 0: hence frame 46.
    for (int frame = 1; frame <= 45; ++frame)
        UpdateAt(*bomb, frame);
    EXPECT_FALSE(bomb->IsDead());
    EXPECT_EQ(Count(1000, 1), 0);
    UpdateAt(*bomb, 46);
    EXPECT_TRUE(bomb->IsDead());
    EXPECT_EQ(Count(1000, 1), 1) << "the explosion";
    EXPECT_TRUE(bomb->GetSprite().IsPlaying("Explode"));

    // Variants 3 and 4 add a draw from the spawn seed to the base of 45: seed 4242 gives 29, seed
    // 99 gives 5. A change in how the fuse is drawn shows up in these numbers.
    Entity_Bomb* first = Bomb(3, Cell(2, 2), nullptr, 4242);
    Entity_Bomb* second = Bomb(3, Cell(3, 2), nullptr, 4242);
    Entity_Bomb* third = Bomb(4, Cell(4, 2), nullptr, 99);
    ASSERT_TRUE(first != nullptr && second != nullptr && third != nullptr);
    EXPECT_EQ(first->GetExplosionCountdown(), second->GetExplosionCountdown()) << "the same seed, the same fuse";
    EXPECT_EQ(first->GetExplosionCountdown(), 45 + 29);
    EXPECT_EQ(third->GetExplosionCountdown(), 45 + 5);
    EXPECT_TRUE(first->GetSprite().IsPlaying("Appear"));
}

TEST_F(BombUpdateTest, ADroppedBombFallsAndABouncingOneBouncesFourTimesSplashingEnemies)
{
    Entity_Bomb* dropped = Bomb(0, Cell(2, 2));
    ASSERT_NE(dropped, nullptr);
    dropped->PositionOffset.Y = -20.0f;
    dropped->CollisionDamage = 5.0f;
    // The fall starts from rest and gains 0.8 a frame: steps of 0, 0.8, 1.6 and so on up to 4.8 at
    // frame 7. Frame 8 would add 5.6 to -3.2 and end below the floor at 2.4, so the height is held
    // at 0.
    const float heights[] = {-20.0f, -19.2f, -17.6f, -15.2f, -12.0f, -8.0f, -3.2f};
    for (int frame = 1; frame <= 7; ++frame)
    {
        UpdateAt(*dropped, frame);
        EXPECT_NEAR(dropped->PositionOffset.Y, heights[frame - 1], 1e-4f) << "frame " << frame;
    }
    EXPECT_EQ(dropped->CollisionDamage, 5.0f) << "hurts while it flies";
    UpdateAt(*dropped, 8);
    EXPECT_EQ(dropped->PositionOffset.Y, 0.0f);
    EXPECT_EQ(dropped->HeightVelocity, 0.0f);
    EXPECT_EQ(dropped->CollisionDamage, 0.0f) << "landed";

    Entity* monster = Monster(Cell(7, 3) + Vector2(30, 0));
    ASSERT_NE(monster, nullptr);
    m_world.Step();
    // The world step can move the monster, so it is set back to 30 from the bomb's place, inside
    // the splash reach of 40.
    monster->Position = Cell(7, 3) + Vector2(30, 0);
    Entity_Bomb* bouncing = Bomb(0, Cell(7, 3));
    ASSERT_NE(bouncing, nullptr);
    bouncing->SetFlags(Flag(59));
    bouncing->SetExplosionCountdown(200);
    UpdateAt(*bouncing, 1);
    EXPECT_EQ(bouncing->PositionOffset.Y, -11.0f) << "thrown up from 3 at 8, less the first 2.5";
    int bounces = 0;
    for (int frame = 2; frame < 60; ++frame)
    {
        const int32_t before = bouncing->BounceCount;
        UpdateAt(*bouncing, frame);
        bounces += bouncing->BounceCount - before;
    }
    EXPECT_EQ(bounces, 4);
    EXPECT_EQ(Count(1000, 14), 4) << "a splash at each bounce";
    // The monster is not updated between bounces, so the splashes add up in its queue to 60. The
    // fuse of 200 outlasts the loop, so no explosion is mixed in.
    EXPECT_EQ(PendingDamage(*monster), 4 * 15.0f) << "a quarter of 60 within 40, at each bounce";
    EXPECT_EQ(bouncing->PositionOffset.Y, 0.0f);
}

TEST_F(BombUpdateTest, FiredBombsOrbitTheirParentInTurnsAndHomeOnlyInClearSight)
{
    Entity_Bomb* bombs[2] = {Bomb(0, Cell(6, 1), &m_player), Bomb(0, Cell(6, 1), &m_player)};
    // Both bombs start 80 above the player with the same velocity, so their opposite turns go with
    // the parity of BombIndex, not with where they began.
    m_player.Position = Cell(6, 3);
    float turn[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NE(bombs[i], nullptr);
        bombs[i]->IsFetus = true;
        bombs[i]->SetFlags(Flag(16));
        bombs[i]->SetParent(&m_player);
        bombs[i]->SetExplosionCountdown(100);
        bombs[i]->Velocity = Vector2(4, 0);
        UpdateAt(*bombs[i], 1);
        for (int frame = 2; frame <= 4; ++frame)
            UpdateAt(*bombs[i], frame);
        // The sign of this cross product tells which way the bomb circles, so a negative product
        // of the two values means opposite ways.
        turn[i] = (bombs[i]->Position - m_player.Position).Cross(bombs[i]->Velocity);
    }
    EXPECT_NE(bombs[0]->BombIndex % 2, bombs[1]->BombIndex % 2);
    EXPECT_LT(turn[0] * turn[1], 0.0f) << "one after the other, they circle opposite ways";

    // Homing: an enemy in the open is taken, one behind a block never.
    const int32_t block = GetRoom().GetGridIndexAt(4, 5);
    GetRoom().SetGridPath(block, 0);
    ASSERT_TRUE(GetRoom().SpawnGridEntity(block, GridEntityType::RockBlock, 0, 1, 0));
    // The block in column 4 stands between the first seeker in column 3 and its enemy in column 5.
    // The second pair sits in neighbouring cells with nothing between.
    Entity* hidden = Monster(Cell(5, 5));
    Entity* open = Monster(Cell(9, 1));
    Entity_Bomb* seeker[2] = {Bomb(0, Cell(3, 5), &m_player), Bomb(0, Cell(8, 1), &m_player)};
    ASSERT_TRUE(hidden != nullptr && open != nullptr && seeker[0] != nullptr && seeker[1] != nullptr);
    for (Entity_Bomb* bomb : seeker)
    {
        bomb->SetFlags(Flag(2));
        bomb->SetExplosionCountdown(200);
    }
    // Stepping the world moves everything, so the enemies and the first seeker are put back each
    // time; otherwise that seeker could drift to where the block no longer hides its enemy. The
    // second seeker moves freely.
    for (int frame = 0; frame < 60; ++frame)
    {
        m_world.Step();
        hidden->Position = Cell(5, 5);
        open->Position = Cell(9, 1);
        seeker[0]->Position = Cell(3, 5);
        seeker[0]->Velocity = Vector2();
    }
    EXPECT_EQ(seeker[0]->GetTarget(), nullptr) << "the block hides it";
    EXPECT_EQ(seeker[1]->GetTarget(), open);
}

TEST_F(BombUpdateTest, ExplosionsSplitIntoTheirChildren)
{
    Entity_Bomb* cluster = Bomb(0, Cell(3, 3));
    ASSERT_NE(cluster, nullptr);
    cluster->SetFlags(Flag(34) | Flag(4));
    // Seeds again right before the explosion, so earlier draws cannot change the number of
    // children.
    SeedRandom(5);
    cluster->Explode();
    const std::vector<Entity_Bomb*> small = OtherBombs(cluster);
    ASSERT_EQ(small.size(), 2u) << "2 to 4, as the seed gives";
    for (const Entity_Bomb* child : small)
    {
        // Flag 34 is not handed on, so the children do not split by it again, while flag 4 stays.
        // Damage is halved from 60 to 30, and the radius with it.
        EXPECT_EQ(child->Flags, Flag(4));
        EXPECT_EQ(child->ExplosionDamage, 30.0f);
        EXPECT_EQ(child->RadiusMultiplier, 0.5f);
        EXPECT_EQ(child->GetSpriteScale(), Vector2(0.5f, 0.5f));
        EXPECT_EQ(child->HeightVelocity, -4.0f);
        EXPECT_EQ(child->PositionOffset.Y, -3.0f);
        EXPECT_LE((child->Position - cluster->Position).Length(), 15.0f);
        EXPECT_FALSE(child->IsFetus);
    }
    // Children and parent leave the room, so that the next OtherBombs call finds just the second
    // bomb's children.
    for (Entity_Bomb* child : small)
        child->Remove();
    cluster->Remove();

    Entity_Bomb* fired = Bomb(0, Cell(8, 3));
    ASSERT_NE(fired, nullptr);
    fired->IsFetus = true;
    fired->SetFlags(Flag(6) | Flag(9));
    fired->Velocity = Vector2(5, 0);
    fired->Explode();
    const std::vector<Entity_Bomb*> children = OtherBombs(fired);
    ASSERT_EQ(children.size(), 3u);
    int middle = 0;
    int sides = 0;
    for (const Entity_Bomb* child : children)
    {
        EXPECT_TRUE(child->IsFetus);
        EXPECT_EQ(child->SpawnerType, 1);
        // Each of the three children keeps one of the parent's two flags, which tells them apart
        // here. The middle one flies on with the parent's velocity; the side ones get a Y speed of
        // 5, across its path, a shorter fuse and 0.4 of the damage of 60.
        if (child->Flags == Flag(6))
        {
            ++middle;
            EXPECT_EQ(child->GetExplosionCountdown(), 30);
            EXPECT_EQ(child->Velocity, Vector2(5, 0));
        }
        else
        {
            ++sides;
            EXPECT_EQ(child->Flags, Flag(9));
            EXPECT_EQ(child->GetExplosionCountdown(), 15);
            EXPECT_FLOAT_EQ(child->ExplosionDamage, 24.0f);
            EXPECT_FLOAT_EQ(std::fabs(child->Velocity.Y), 5.0f);
        }
    }
    EXPECT_EQ(middle, 1);
    EXPECT_EQ(sides, 2);
}

// Item 0 stands for nothing held. The big item and flag leave the kind as it would be without
// them: 106 alone gives variant 0, and 106 with flag 4 gives 5, the same as flag 4 alone.
TEST_F(BombUpdateTest, SplitChildrenTakeTheSmallBombKindOfTheFirstPlayersItemsAndFlags)
{
    const struct
    {
        const char* what;
        int32_t item;
        uint64_t flags;
        int32_t variant;
    } cases[] = {
        {"nothing held", 0, 0, 0},
        {"the big bomb item stays small", 106, 0, 0},
        {"the big bomb flag stays small", 0, Flag(9), 0},
        {"the poison item", 140, 0, 5},
        {"the poison flag", 0, Flag(4), 5},
        {"the big poison bomb stays small", 106, Flag(4), 5},
        {"the dung item", 209, 0, 9},
        {"the burning flag", 0, Flag(22), 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.item != 0)
            m_player.Inventory.CollectibleNum[c.item] = 1;
        Entity_Bomb* cluster = Bomb(0, Cell(3, 3));
        ASSERT_NE(cluster, nullptr);
        cluster->SetFlags(Flag(34) | c.flags);
        cluster->Explode();
        const std::vector<Entity_Bomb*> children = OtherBombs(cluster);
        // The random stream is not seeded again between rows, so the count is held against its
        // lower bound.
        EXPECT_GE(children.size(), 2u);
        for (Entity_Bomb* child : children)
        {
            EXPECT_EQ(child->Variant, c.variant);
            child->Remove();
        }
        cluster->Remove();
        if (c.item != 0)
            m_player.Inventory.CollectibleNum[c.item] = 0;
    }
}

TEST_F(BombUpdateTest, AStickyBombRidesTheFirstEnemyItTouches)
{
    Entity* fire = m_world.Spawn(33, 0, Cell(3, 3));
    Entity* first = Monster(Cell(5, 3));
    Entity* second = Monster(Cell(6, 3));
    // These 10 units to the left of the enemy become the offset the bomb keeps while it rides.
    Entity_Bomb* bomb = Bomb(0, Cell(5, 3) + Vector2(-10, 0));
    ASSERT_TRUE(fire != nullptr && first != nullptr && second != nullptr && bomb != nullptr);
    bomb->SetFlags(Flag(35));
    bomb->HandleCollision(fire, false);
    EXPECT_EQ(bomb->GetStuckTo(), nullptr) << "never to a fire place";
    // Collisions are handed in directly, so the order of touch is certain and the second enemy
    // comes too late.
    bomb->HandleCollision(first, false);
    bomb->HandleCollision(second, false);
    EXPECT_EQ(bomb->GetStuckTo(), first);
    EXPECT_EQ(PendingDamage(*first), 0.0f) << "a sticky bomb does no contact damage";

    first->Position = Cell(8, 5);
    first->Velocity = Vector2(1, 2);
    UpdateAt(*bomb, 1);
    EXPECT_EQ(bomb->Position, Cell(8, 5) + Vector2(-10, 0));
    EXPECT_EQ(bomb->Velocity, Vector2(1, 2));
    // While stuck, the bomb gives up its own collisions and takes place and velocity from the
    // enemy.
    EXPECT_EQ(bomb->GetEntityCollisionClass(), EntityCollisionClass::None);
    EXPECT_EQ(bomb->GetGridCollisionClass(), EntityGridCollisionClass::None);

    bomb->SetExplosionCountdown(0);
    UpdateAt(*bomb, 2);
    EXPECT_TRUE(bomb->IsDead());
    EXPECT_TRUE(first->HasEntityFlags(EntityFlag::SpidersOnDeath)) << "marked by the sticky blast";
}

TEST_F(BombUpdateTest, ABombFallingIntoAPitHoldsItsFuseAndLeavesOnceTheFallHasPlayed)
{
    Entity_Bomb* bomb = Bomb(0, Cell(4, 3));
    ASSERT_NE(bomb, nullptr);
    bomb->PitfallState = 1;
    int frame = 1;
    // At most 39 updates run, fewer than a fuse of 45 needs, so the missing explosion alone would
    // prove little. The check in the loop shows that the countdown stands still; it is left out on
    // the update that removes the bomb.
    for (; frame < 40 && bomb->Exists(); ++frame)
    {
        UpdateAt(*bomb, frame);
        if (bomb->Exists())
        {
            EXPECT_EQ(bomb->GetExplosionCountdown(), 45) << "frame " << frame;
        }
    }
    EXPECT_FALSE(bomb->Exists());
    EXPECT_EQ(bomb->PitfallState, 2);
    EXPECT_EQ(Count(1000, 1), 0) << "gone without exploding";

    Entity_Bomb* lit = Bomb(0, Cell(8, 3));
    ASSERT_NE(lit, nullptr);
    lit->PitfallState = 1;
    lit->SetExplosionCountdown(0);
    UpdateAt(*lit, 1);
    EXPECT_TRUE(lit->IsDead()) << "a spent fuse goes off in the pit";
    EXPECT_FALSE(lit->GetSprite().IsPlaying("Explode"));
}

TEST_F(BombUpdateTest, TheExplosionHurtsMonstersPushesPlayersAndBreaksRocks)
{
    // Seen from the bomb in column 4, one rock lies 40 to the right and the other 200, the monster
    // 40 below and the player 40 to the left. A push outwards therefore gives the player a
    // negative X velocity.
    const int32_t rock = GetRoom().GetGridIndexAt(5, 3);
    const int32_t far = GetRoom().GetGridIndexAt(9, 3);
    ASSERT_TRUE(GetRoom().SpawnGridEntity(rock, GridEntityType::Rock, 0, 1, 0));
    ASSERT_TRUE(GetRoom().SpawnGridEntity(far, GridEntityType::Rock, 0, 1, 0));
    Entity* monster = Monster(Cell(4, 4));
    Entity_Bomb* bomb = Bomb(0, Cell(4, 3));
    ASSERT_TRUE(monster != nullptr && bomb != nullptr);
    m_player.Position = Cell(3, 3);
    m_player.Mass = 1.0f;
    m_world.Step();
    // The world step may have moved things, so the layout and the player's rest are restored
    // before the blast.
    monster->Position = Cell(4, 4);
    m_player.Position = Cell(3, 3);
    m_player.Velocity = Vector2();
    bomb->Position = Cell(4, 3);
    // Makes sure the rock blocks beforehand; otherwise finding no collision after the blast would
    // prove nothing.
    ASSERT_EQ(GetRoom().GetGridCollision(rock), GridCollisionClass::Solid);

    bomb->SetExplosionCountdown(0);
    bomb->Update();
    EXPECT_TRUE(bomb->IsDead());
    EXPECT_EQ(GetRoom().GetGridCollision(rock), GridCollisionClass::None) << "the rock beside it breaks";
    EXPECT_EQ(GetRoom().GetGridCollision(far), GridCollisionClass::Solid) << "one out of reach stands";
    EXPECT_EQ(PendingDamage(*monster), 60.0f);
    EXPECT_LT(m_player.Velocity.X, 0.0f) << "the player is thrown away from it";
}

// Nine blasts are the bomb's own and eight more; in row 1 two of them are left out, so 1 + 8 - 2
// gives 7. Spawner types 1 and 3 get the extra blasts, type 10 does not.
TEST_F(BombUpdateTest, TheBlastHalvingItemAddsEightBlastsThatStayInsideTheRoom)
{
    const struct
    {
        const char* what;
        bool item;
        int32_t spawnerType;
        int column;
        int row;
        size_t blasts;
    } cases[] = {
        {"a player's bomb in the middle", true, 1, 6, 3, 9},
        {"without the item", false, 1, 6, 3, 1},
        {"a companion's bomb", true, 3, 6, 3, 9},
        {"an enemy's bomb", true, 10, 6, 3, 1},
        {"next to the top wall the two upward blasts fall outside", true, 1, 6, 1, 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_player.Inventory.CollectibleNum[353] = c.item ? 1 : 0;
        Entity_Bomb* bomb = Bomb(0, Cell(c.column, c.row));
        ASSERT_NE(bomb, nullptr);
        bomb->SpawnerType = c.spawnerType;
        bomb->SetColor(ColorMod(0.5f, 1, 1, 1, 0, 0, 0), -1, 255, false, true);
        bomb->Explode();
        size_t blasts = 0;
        for (Entity* effect : m_world.List().QueryType(1000, 1, -1, false, false))
        {
            if (!effect->Exists())
                continue;
            ++blasts;
            EXPECT_FLOAT_EQ(effect->GetColor().Tint[0], 0.5f) << "tinted as the bomb";
            effect->Remove();
        }
        EXPECT_EQ(blasts, c.blasts);
        // Blasts and craters are cleared between rows, so that the next count holds only the next
        // bomb's blasts.
        for (Entity* crater : m_world.List().QueryType(1000, 18, -1, false, false))
            crater->Remove();
        bomb->Remove();
    }
    m_player.Inventory.CollectibleNum[353] = 0;
}

TEST_F(BombUpdateTest, PlayersWalkThroughAFreshBombAndAThrownOneHurtsOneEnemy)
{
    Entity_Bomb* bomb = Bomb(0, Cell(4, 3));
    ASSERT_NE(bomb, nullptr);
    m_player.Velocity = Vector2(3, 0);
    // A true answer lets the player through. The contact leaves 4 grace frames, which the four
    // updates below take down to 0.
    EXPECT_TRUE(bomb->HandleCollision(&m_player, false)) << "fresh: the player passes";
    EXPECT_EQ(bomb->PlayerGraceFrames, 4);
    for (int frame = 1; frame <= 4; ++frame)
        UpdateAt(*bomb, frame);
    EXPECT_EQ(bomb->PlayerGraceFrames, 0);
    EXPECT_FALSE(bomb->HandleCollision(&m_player, false)) << "four frames off it, it blocks";
    EXPECT_FLOAT_EQ(bomb->Velocity.X, 1.2f) << "pushed by 0.4 of the player's speed";

    Entity* first = Monster(Cell(6, 3));
    Entity* second = Monster(Cell(7, 3));
    Entity_Bomb* thrown = Bomb(0, Cell(6, 3));
    ASSERT_TRUE(first != nullptr && second != nullptr && thrown != nullptr);
    // The contact damage is spent on the first hit: it drops to 0, so the second enemy takes
    // nothing.
    thrown->CollisionDamage = 3.0f;
    thrown->HandleCollision(first, false);
    thrown->HandleCollision(second, false);
    EXPECT_EQ(PendingDamage(*first), 3.0f);
    EXPECT_EQ(PendingDamage(*second), 0.0f) << "one enemy only";
    EXPECT_EQ(thrown->CollisionDamage, 0.0f);
}

} // namespace

// At a distance of 100 the pull is 40 / 100 = 0.4, and over the friction of 0.5 that gives 0.8. A
// fuse of 1 still pulls, on the update that takes it to 0. The fixture lives in the unnamed
// namespace above, so this test has to stay in the same file.
TEST_F(BombUpdateTest, APullingBombDrawsEnemiesOnlyWhileItsFuseBurns)
{
    // The pull of 40 over the distance and the friction, on every frame the fuse counts down.
    const struct
    {
        uint64_t Flags;
        int32_t Fuse;
        float Pull;
    } cases[] = {{Flag(23), 30, 0.8f}, {Flag(23), 1, 0.8f}, {0, 30, 0.0f}};
    for (const auto& c : cases)
    {
        Entity* monster = Monster(Cell(2, 3));
        Entity_Bomb* bomb = Bomb(0, Cell(2, 3) + Vector2(100, 0));
        ASSERT_TRUE(monster != nullptr && bomb != nullptr);
        monster->ClearEntityFlags(EntityFlag::Appearing);
        monster->Velocity = Vector2();
        monster->Friction = 0.5f;
        bomb->SetFlags(c.Flags);
        bomb->SetExplosionCountdown(c.Fuse);
        UpdateAt(*bomb, 1);
        EXPECT_EQ(bomb->GetExplosionCountdown(), c.Fuse - 1);
        EXPECT_NEAR(monster->Velocity.X, c.Pull, 1e-4f) << "flags " << c.Flags << " fuse " << c.Fuse;
        EXPECT_NEAR(monster->Velocity.Y, 0.0f, 1e-4f);
        bomb->Remove();
        monster->Remove();
    }
}

TEST_F(BombUpdateTest, TheExplosionLeavesTheBlastEffectsOfTheBombsFlags)
{
    const struct
    {
        uint64_t Flags;
        int32_t Fires;
        int32_t Creep;
    } cases[] = {{0, 0, 0}, {Flag(22), 1, 0}, {Flag(43), 0, 1}};
    for (const auto& c : cases)
    {
        // Counts are taken before each explosion and compared as differences, because the effects
        // of one row are not removed before the next.
        const int32_t fires = Count(1000, 51);
        const int32_t creep = Count(1000, 53);
        Entity_Bomb* bomb = Bomb(0, Cell(6, 3));
        ASSERT_NE(bomb, nullptr);
        bomb->SetFlags(c.Flags);
        bomb->Explode();
        EXPECT_EQ(Count(1000, 51) - fires, c.Fires) << "flags " << c.Flags;
        EXPECT_EQ(Count(1000, 53) - creep, c.Creep) << "flags " << c.Flags;
        bomb->Remove();
    }
}
