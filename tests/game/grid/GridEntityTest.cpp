/*
 * Checks what grid entities have in common: which class the factory makes for each kind, how seeds
 * and spawn counts pass through creation, Init and Restore, what the path cost of a cell does to
 * the harmless and crushable queries, and whom contact damage spares. The factory tests use bare
 * entities or a plain Room. The contact tests need a whole world, with entity types configured
 * from a small XML text. There HurtEntity decides and pushes at once, while the hit points change
 * when the entity is next updated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "EntityFloorWorld.h"
#include "Math/Random.h"
#include "core/ContentXmlDocument.h"
#include "core/ids/EntityTypeIds.h"
#include "grid/GridEntity.h"
#include "grid/GridEntity_Door.h"
#include "grid/GridEntity_Fire.h"
#include "grid/GridEntity_Pit.h"
#include "grid/GridEntity_Poop.h"
#include "grid/GridEntity_Rock.h"
#include "grid/GridEntity_Wall.h"
#include "player/Entity_Player.h"
#include "player/PlayerManager.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;
using Grid = GridCollisionClass;
using Kind = GridEntityType;

// The classes the factory test tells apart. Base means exactly GridEntity, while Own covers a
// derived class that is none of the six named ones.
enum class Class
{
    Base,
    Wall,
    Door,
    Poop,
    Rock,
    Pit,
    Fire,
    // Any other class of its own.
    Own
};

// Finds the class by trying the casts in turn, so the first match wins and a class derived from
// GridEntity_Rock, say, counts as Rock. The last line compares exact types, which a cast to the
// base could not do because it succeeds for every grid entity. The pointer must not be null, since
// typeid throws on a null object.
Class ClassOf(GridEntity* entity)
{
    if (dynamic_cast<GridEntity_Wall*>(entity) != nullptr)
        return Class::Wall;
    if (dynamic_cast<GridEntity_Door*>(entity) != nullptr)
        return Class::Door;
    if (dynamic_cast<GridEntity_Poop*>(entity) != nullptr)
        return Class::Poop;
    if (dynamic_cast<GridEntity_Rock*>(entity) != nullptr)
        return Class::Rock;
    if (dynamic_cast<GridEntity_Pit*>(entity) != nullptr)
        return Class::Pit;
    if (dynamic_cast<GridEntity_Fire*>(entity) != nullptr)
        return Class::Fire;
    return typeid(*entity) == typeid(GridEntity) ? Class::Base : Class::Own;
}

TEST(GridEntityFactoryTest, EveryKindGetsItsClassAndCollisionClass)
{
    struct Case
    {
        int Kind;
        Class Made;
        Grid Fresh;
        // A later state and the class it gives; state 0 repeats the fresh class.
        int State;
        Grid InState;
    };
    const Case cases[] = {
        {1, Class::Own, Grid::None, 0, Grid::None},      {2, Class::Rock, Grid::Solid, 2, Grid::None},
        {3, Class::Rock, Grid::Solid, 2, Grid::None},    {4, Class::Rock, Grid::Solid, 2, Grid::None},
        {5, Class::Rock, Grid::Solid, 3, Grid::Solid},   {6, Class::Rock, Grid::Solid, 2, Grid::None},
        {7, Class::Pit, Grid::Pit, 1, Grid::None},       {8, Class::Own, Grid::None, 0, Grid::None},
        {9, Class::Own, Grid::None, 0, Grid::None},      {10, Class::Own, Grid::None, 0, Grid::None},
        {11, Class::Own, Grid::Wall, 1, Grid::None},     {12, Class::Own, Grid::Object, 4, Grid::None},
        {13, Class::Fire, Grid::Object, 4, Grid::None},  {14, Class::Poop, Grid::Solid, 4, Grid::None},
        {15, Class::Wall, Grid::Wall, 0, Grid::Wall},    {16, Class::Door, Grid::Wall, 0, Grid::Wall},
        {17, Class::Own, Grid::None, 0, Grid::None},     {18, Class::Own, Grid::None, 0, Grid::None},
        {19, Class::Own, Grid::None, 0, Grid::None},     {20, Class::Own, Grid::None, 0, Grid::None},
        {21, Class::Own, Grid::Solid, 2, Grid::None},    {22, Class::Rock, Grid::Solid, 2, Grid::None},
    };
    Room room;
    for (const Case& c : cases)
    {
        // Each kind gets a cell of its own, from 17 to 38, so no spawn meets a cell used by an
        // earlier row.
        const int index = 16 + c.Kind;
        // The factory hands over ownership, so an entity that is not placed in a room has to be
        // held here.
        std::unique_ptr<GridEntity> made(CreateGridEntity(static_cast<Kind>(c.Kind), 77));
        ASSERT_NE(made, nullptr) << c.Kind;
        EXPECT_EQ(static_cast<int>(made->GetType()), c.Kind);
        EXPECT_EQ(made->GetGridIndex(), 77);
        EXPECT_EQ(ClassOf(made.get()), c.Made) << c.Kind;

        ASSERT_TRUE(room.SpawnGridEntity(index, static_cast<Kind>(c.Kind), 0, 5, 0)) << c.Kind;
        GridEntity* placed = room.GetGridEntity(index);
        EXPECT_EQ(placed->GetCollisionClass(), c.Fresh) << c.Kind;
        // The entity and the room's cell each give a collision class, and the two must agree right
        // after the spawn.
        EXPECT_EQ(room.GetGridCollision(index), c.Fresh) << c.Kind;
        if (c.Made == Class::Base)
        {
            placed->SetState(c.State);
            placed->UpdateKindCollision();
            EXPECT_EQ(room.GetGridCollision(index), c.InState) << c.Kind << " in state " << c.State;
        }
    }
    // The kinds in the table run from 1 to 22, so 0 and 23 lie just outside at either end. The
    // factory answers these with null, which its callers must expect.
    for (int kind : {0, 23, -1, 1000})
        EXPECT_EQ(CreateGridEntity(static_cast<Kind>(kind), 0), nullptr) << kind;
}

TEST(GridEntityFactoryTest, InitialisingAndRestoringCountSpawnsAndKeepSeeds)
{
    SeedRandom(31);
    const uint32_t spawnSeed = Random();
    const uint32_t variableSeed = Random();
    // Going back to the same seed makes the factory draw the two numbers just noted, the spawn
    // seed first and the variable seed second.
    SeedRandom(31);
    std::unique_ptr<GridEntity> fresh(CreateGridEntity(Kind::Rock, 16));
    EXPECT_EQ(fresh->GetSaveState().SpawnSeed, spawnSeed) << "drawn from the global generator";
    EXPECT_EQ(fresh->GetSaveState().VariableSeed, variableSeed);
    EXPECT_FALSE(fresh->GetSaveState().Initialized);
    // Init replaces the drawn spawn seed with the one given but keeps the variable seed, as the
    // restored copy shows further down.
    fresh->Init(1234);
    EXPECT_EQ(fresh->GetSaveState().SpawnCount, 1);
    EXPECT_EQ(fresh->GetSaveState().SpawnSeed, 1234u);
    EXPECT_TRUE(fresh->GetSaveState().Initialized);
    std::unique_ptr<GridEntity> wall(CreateGridEntity(Kind::Wall, 16));
    wall->Init(1);
    EXPECT_FALSE(wall->Destroy(true)) << "the base breaks nothing";
    EXPECT_FALSE(wall->Destroy(false));

    std::unique_ptr<GridEntity> restored(CreateGridEntity(Kind::Rock, 16));
    GridEntity::Desc saved = fresh->GetSaveState();
    // Only the copy of the saved state is marked broken; the fresh rock itself stays whole.
    saved.State = 2;
    restored->Restore(saved);
    // Init and Restore each count as a spawn: the saved count was 1, so it is now 2. The seeds
    // that this rock drew when it was created give way to the saved ones.
    EXPECT_EQ(restored->GetSaveState().SpawnCount, 2);
    EXPECT_EQ(restored->GetSaveState().SpawnSeed, 1234u);
    EXPECT_EQ(restored->GetSaveState().VariableSeed, variableSeed);
    EXPECT_EQ(restored->GetCollisionClass(), Grid::None) << "a broken rock";
    EXPECT_EQ(restored->GetPosition(), Vector2()) << "no room, no width to divide by";

    Room room;
    room.SpawnGridEntity(16, Kind::Rock, 0, 1, 0);
    // Cell 16 is column 1 of row 1, so its position is (40 + 40, 120 + 40).
    EXPECT_EQ(room.GetGridEntity(16)->GetPosition(), Vector2(80, 160));
}

TEST(GridEntityFactoryTest, HazardAndBreakableCells)
{
    struct Case
    {
        Kind Type;
        uint32_t Variant;
        // Rows of one kind that differ only in this value show where the path cost matters: a
        // RockBlock gives false for both queries at 1000 and true for both at 999.
        int Path;
        // The result expected from IsHarmless.
        bool Hazard;
        // The result expected from IsCrushable.
        bool Breakable;
    };
    const Case cases[] = {
        {Kind::Rock, 0, 1000, false, true},        {Kind::RockBlock, 0, 1000, false, false},
        {Kind::RockBlock, 0, 999, true, true},     {Kind::RockBomb, 0, 1000, true, true},
        {Kind::Spikes, 0, 1000, true, true},       {Kind::SpikesOnOff, 0, 1000, true, true},
        {Kind::TNT, 0, 1000, true, true},          {Kind::Poop, 1, 1000, true, true},
        {Kind::Poop, 0, 1000, false, true},        {Kind::Poop, 3, 1000, false, true},
        {Kind::Wall, 0, 1000, false, false},       {Kind::Lock, 0, 4000, false, false},
        {Kind::RockSuperSpecial, 0, 1000, false, true}, {Kind::Statue, 0, 0, true, true},
        {Kind::Statue, 0, -5, true, true},
    };
    Room room;
    const int index = 2 + 2 * 15;
    for (const Case& c : cases)
    {
        // All rows share cell 32, so its path cost is cleared before each spawn.
        room.SetGridPath(index, 0);
        ASSERT_TRUE(room.SpawnGridEntity(index, c.Type, c.Variant, 1, 0));
        // The row's value goes in after the spawn, because spawning can set a path cost of its own
        // and would overwrite it.
        room.SetGridPath(index, c.Path);
        const GridEntity* entity = room.GetGridEntity(index);
        EXPECT_EQ(entity->IsHarmless(), c.Hazard) << static_cast<int>(c.Type) << "/" << c.Variant << " at " << c.Path;
        EXPECT_EQ(entity->IsCrushable(), c.Breakable)
            << static_cast<int>(c.Type) << "/" << c.Variant << " at " << c.Path;
    }
}

class GridContactTest : public ::testing::Test
{
protected:
    GridContactTest()
    {
        // Three entity types are enough: a plain one and two that some damage spares. All have 100
        // hit points and a radius of 10, which keeps the expected results easy to work out.
        const std::string text = R"(<entities version="5">
            <entity id="950" variant="0" baseHP="100" collisionRadius="10" />
            <entity id="54" variant="0" baseHP="100" collisionRadius="10" />
            <entity id="28" variant="2" baseHP="100" collisionRadius="10" />
            </entities>)";
        ContentXmlDocument document;
        document.Parse("test.xml", text.data(), text.size());
        // The configuration has to be read before Npc spawns anything, as these types are defined
        // here.
        m_world.Config().Read(document, "test.xml", false);
        Room& room = m_world.GetFloor().GetRoom();
        room.SpawnGridEntity(m_cell, Kind::Spikes, 0, 1, 0);
        // The spikes only provide a cell to be hurt from. Each test passes its own damage, so the
        // same entity also stands in for fire and poison.
        m_grid = room.GetGridEntity(m_cell);
        m_player.Init(EntPlayer, 0, 0, 1);
        m_world.GetFloor().GetPlayerManager().AddPlayer(&m_player);
    }
    ~GridContactTest() override { m_world.GetFloor().GetPlayerManager().RemoveAllPlayers(); }

    Entity& Npc(int32_t type, int32_t variant)
    {
        // The offset (3, 4) is 5 units long, so the push away from the cell has the simple
        // direction (0.6, 0.8).
        Entity* entity = m_world.Spawn(type, variant, m_grid->GetPosition() + Vector2(3, 4));
        EXPECT_NE(entity, nullptr);
        // Ground makes the entity a walker; the flying cases change this to None afterwards.
        entity->SetGridCollisionClass(EntityGridCollisionClass::Ground);
        return *entity;
    }

    // The room's entities still ask for the player while the world goes.
    Entity_Player m_player;
    EntityFloorWorld m_world;
    const int m_cell = 6 + 4 * 15;
    GridEntity* m_grid = nullptr;
};

TEST_F(GridContactTest, WhoIsSparedByFireSpikesAndPoison)
{
    const GridEntity::ContactDamage fire{16.0f, 1, GridEntity::kDamageFire, true};
    const GridEntity::ContactDamage spikes{8.0f, 2, GridEntity::kDamageSpikes, false};
    const GridEntity::ContactDamage poison{16.0f, 1, GridEntity::kDamagePoison, true};
    enum Setup
    {
        Plain,
        Flying,
        SpikeProof,
        Invincible
    };
    struct Case
    {
        const char* What;
        int32_t Type;
        int32_t Variant;
        Setup How;
        GridEntity::ContactDamage Damage;
        bool Hurt;
    };
    // Each protection is paired with a damage it stops and, except for the hazard-proof kind and
    // the invincible walker, with one it lets through. This shows that flying, for example, spares
    // an entity from spikes but not from fire.
    const Case cases[] = {
        {"a walker on spikes", 950, 0, Plain, spikes, true},
        {"a flyer over spikes", 950, 0, Flying, spikes, false},
        {"a flyer in fire", 950, 0, Flying, fire, true},
        {"spike-proof on spikes", 950, 0, SpikeProof, spikes, false},
        {"spike-proof in fire", 950, 0, SpikeProof, fire, true},
        {"the fire-proof kind in fire", 54, 0, Plain, fire, false},
        {"the fire-proof kind on spikes", 54, 0, Plain, spikes, true},
        {"the hazard-proof kind in fire", 28, 2, Plain, fire, false},
        {"the hazard-proof kind in poison", 28, 2, Plain, poison, false},
        {"a walker in poison", 950, 0, Plain, poison, true},
        {"an invincible walker", 950, 0, Invincible, spikes, false},
    };
    for (const Case& c : cases)
    {
        Entity& npc = Npc(c.Type, c.Variant);
        if (c.How == Flying)
            npc.SetGridCollisionClass(EntityGridCollisionClass::None);
        if (c.How == SpikeProof)
            npc.AddEntityFlags(0x80000ull);
        if (c.How == Invincible)
            npc.SetInvincible(true);
        // The result tells whether the entity was hurt, and the velocity must agree with it: a
        // hurt one is pushed at speed 4, here (2.4, 3.2), and a spared one stays still.
        EXPECT_EQ(m_grid->HurtEntity(npc, c.Damage), c.Hurt) << c.What;
        if (c.Hurt)
            EXPECT_EQ(npc.Velocity, Vector2(3, 4) * (4.0f / 5.0f)) << c.What << ": pushed away from the cell";
        else
            EXPECT_EQ(npc.Velocity, Vector2()) << c.What;
        // The damage is taken from the hit points during Update, so they are compared only after
        // it. A walker on spikes ends at 100 - 8 = 92, a flyer in fire at 100 - 16 = 84.
        npc.Update();
        EXPECT_EQ(npc.HitPoints, c.Hurt ? 100.0f - c.Damage.Damage : 100.0f) << c.What;
        // Every case spawns at the same spot, so the entity is removed before the next one
        // arrives.
        npc.Remove();
    }
}

TEST_F(GridContactTest, ThePlayersItemsSpareThePlayer)
{
    const GridEntity::ContactDamage fire{16.0f, 1, GridEntity::kDamageFire, true};
    const GridEntity::ContactDamage spikes{8.0f, 2, GridEntity::kDamageSpikes, true};
    m_player.Inventory.Trinkets[0] = 14;
    EXPECT_FALSE(m_grid->HurtEntity(m_player, spikes));
    // The trinket stays in its slot, so the fire check runs with both the trinket and this effect
    // on the player.
    m_player.GetEffects().AddCollectibleEffect(83);
    EXPECT_FALSE(m_grid->HurtEntity(m_player, fire));
}

TEST_F(GridContactTest, OnlyEntitiesInRangeAreHurt)
{
    Entity& near = Npc(950, 0);
    Entity& far = Npc(950, 0);
    // With a radius of 10, an entity is reached up to 11 + 10 = 21 units away. The near one stands
    // 5 units from the cell, this one 40.
    far.Position = m_grid->GetPosition() + Vector2(0, 40);
    near.SetEntityCollisionClass(EntityCollisionClass::All);
    far.SetEntityCollisionClass(EntityCollisionClass::All);
    m_grid->HurtEntitiesInRange(11.0f, 11.0f, {8.0f, 2, GridEntity::kDamageSpikes, false});
    // Both are updated, so the far one's full hit points mean that it was not hit, not that its
    // damage was still waiting.
    near.Update();
    far.Update();
    EXPECT_EQ(near.HitPoints, 92.0f);
    EXPECT_EQ(far.HitPoints, 100.0f) << "40 units is beyond 11 plus its size";
}

} // namespace
