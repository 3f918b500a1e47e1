/*
 * Uses one active item at a time in a small test world and checks what it leaves behind: entities,
 * grid contents, pending damage, sounds and animations. The usual path is to make a player at a
 * common spot, set up enemies or held items, call UseActiveItem with the item's id, then query the
 * world. Cases in a loop share one world, so what an earlier case spawned may still be listed, and
 * those checks compare counts from before and after a use. Passive items and trinkets are written
 * straight into the inventory just before the use they should influence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ActiveItemWorld.h"
#include "Math/RNG.h"
#include "core/ContentXmlDocument.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/EntityConfig.h"
#include "core/ids/MonsterIds.h"
#include "entity/EntityFlag.h"
#include "entity/EntityList.h"
#include "grid/GridEntity.h"
#include "pickups/Entity_Effect.h"
#include "room/Room.h"
#include "roomgrid/RoomGrid.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

// The ids are what ties this table to the tests: UseActiveItem takes the active ones, while the
// passive ones index CollectibleNum and change what an active item does.
constexpr const char* kItems = R"(<items version="1" gfxroot="gfx/items/">
  <active id="36" name="Poop Maker" maxcharges="1" />
  <active id="38" name="Volley" maxcharges="1" />
  <active id="40" name="Blast" maxcharges="1" />
  <active id="111" name="Cloud" maxcharges="1" />
  <active id="285" name="Enemy Dice" maxcharges="1" />
  <active id="291" name="Stone Gaze" maxcharges="1" />
  <active id="293" name="Cross Lasers" maxcharges="1" />
  <active id="294" name="Push Cloud" maxcharges="1" />
  <active id="351" name="Wide Cloud" maxcharges="1" />
  <active id="383" name="Tear Splitter" maxcharges="1" />
  <active id="421" name="Charm Cloud" maxcharges="1" />
  <active id="484" name="Ring Cloud" maxcharges="1" />
  <passive id="495" name="Candle" />
  <passive id="353" name="Blast Split" />
  <passive id="543" name="Golden Touch" />
  <passive id="202" name="Lucky Touch" />
</items>)";

// Enemy positions and grid cells are worked out from this point, so moving it moves whole scenes.
const Vector2 kStand(320.0f, 280.0f);

// GoogleTest builds a new fixture for each test, so the world starts afresh there but not between
// the cases of one loop.
class ActiveAttacksTest : public ::testing::Test
{
protected:
    // The caller owns the player. Tests keep it in a local variable, which is destroyed before the
    // fixture and its world.
    std::unique_ptr<ActivePlayer> MakePlayer(int32_t variant = PlayerMain)
    {
        std::unique_ptr<ActivePlayer> player = m_world.MakePlayer(variant);
        player->Position = kStand;
        return player;
    }
    // The expectation records a failure but does not stop the test, so null can still come back
    // and callers check again before using the pointer.
    Entity* SpawnEnemy(int32_t type, const Vector2& at)
    {
        Entity* enemy = m_world.GetFloor().Spawn(type, 0, at, Vector2(), nullptr, 0, 77);
        EXPECT_NE(enemy, nullptr);
        return enemy;
    }
    // Callers pass -1 as the variant when any variant of the type will do.
    size_t Count(int32_t type, int32_t variant) { return m_world.Count(type, variant); }
    // An enemy filed for the radius queries by one step of the game, held where it was put.
    Entity* PlaceEnemy(const Vector2& at)
    {
        Entity* enemy = SpawnEnemy(NpcHeadWalker, at);
        if (enemy == nullptr)
            return nullptr;
        // Grid collision and pushing are turned off so that the step below disturbs the enemy as
        // little as possible.
        enemy->SetGridCollisionClass(EntityGridCollisionClass::None);
        enemy->AddEntityFlags(EntityFlag::NoCollisionPush);
        m_world.GetFloor().Update();
        // The step may still have moved or hurt the enemy. Position and velocity are put back, and
        // damage is cleared so that a later count sees just what the tested item dealt.
        enemy->Position = at;
        enemy->Velocity = Vector2();
        enemy->ClearPendingDamage();
        return enemy;
    }

    ActiveItemWorld m_world{kItems};
};

// Every row uses its item twice with the same player, first without the candle and then with it.
// The first use must add the listed entities and no flames, the second the listed number of
// flames.
TEST_F(ActiveAttacksTest, EachRoomAttackLeavesItsShotsAndEffects)
{
    struct Case
    {
        int32_t Id;
        int32_t Type;
        int32_t Variant;
        // Growth in the count of Type and Variant caused by one use, not the total in the room.
        size_t Spawned;
        // The candle's flames a holder of the candle adds.
        size_t Flames;
    };
    // Item 484 has two rows because one use leaves both a variant 61 and a variant 34 effect.
    // Several items leave variant 34, so its total keeps growing from row to row.
    const Case cases[] = {
        {38, 2, -1, 10, 0},    {293, 7, 1, 4, 0},     {294, 1000, 34, 1, 1}, {421, 1000, 34, 1, 1},
        {484, 1000, 61, 1, 1}, {484, 1000, 34, 1, 1}, {351, 1000, 72, 1, 1}, {40, 1000, 1, 1, 0},
        {111, 1000, 34, 1, 1},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<ActivePlayer> player = MakePlayer();
        // Both readings are unsigned. If entities of this kind vanished during the use, the
        // difference would wrap to a huge number and the check would fail.
        size_t before = Count(c.Type, c.Variant);
        size_t flames = Count(1000, 52);
        player->Actives.UseActiveItem(*player, c.Id, true, true, false, true);
        EXPECT_EQ(Count(c.Type, c.Variant) - before, c.Spawned) << c.Id << " " << c.Variant;
        EXPECT_EQ(Count(1000, 52) - flames, 0u) << c.Id;

        player->Inventory.CollectibleNum[495] = 1;
        // Read again so that the second check does not depend on what the first use did.
        flames = Count(1000, 52);
        player->Actives.UseActiveItem(*player, c.Id, true, true, false, true);
        EXPECT_EQ(Count(1000, 52) - flames, c.Flames) << "with the candle " << c.Id;
    }
}

// The player's size is set by hand, so the inner radius of 13 can be traced to it, while the outer
// radius of 90 and the timeout of 10 are fixed expectations.
TEST_F(ActiveAttacksTest, TheRingCloudsRingReachesFromThePlayersSizeToNinety)
{
    std::unique_ptr<ActivePlayer> player = MakePlayer();
    player->Size = 13.0f;
    player->Actives.UseActiveItem(*player, 484, true, true, false, true);
    EntityList::EL rings = m_world.List().QueryType(1000, 61, -1, false, false);
    ASSERT_EQ(rings.Count, 1u);
    // The radius and timeout getters are reached through Entity_Effect, and the cast gives null if
    // the spawned entity is of another class.
    const auto* ring = dynamic_cast<const Entity_Effect*>(rings.Get(0));
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->GetMinRadius(), 13.0f);
    EXPECT_FLOAT_EQ(ring->GetMaxRadius(), 90.0f);
    EXPECT_EQ(ring->GetTimeout(), 10);
}

// The volley's tears are measured against a plain tear from the same player, so the test holds
// whatever the player's base stats are.
TEST_F(ActiveAttacksTest, TheVolleyAndTheLasersShootEveryWay)
{
    std::unique_ptr<ActivePlayer> player = MakePlayer();
    player->Actives.UseActiveItem(*player, 38, true, true, false, true);
    EntityList::EL tears = m_world.List().QueryType(2, -1, -1, false, false);
    ASSERT_EQ(tears.Count, 10u);
    // Fired after the query above, so the first tear in that result comes from the volley. If a
    // plain tear dealt 3.5 damage, a volley tear would have to deal 28.5.
    const auto* plain = dynamic_cast<Entity_Tear*>(player->Weapons.FireTear(kStand, Vector2(10.0f, 0.0f), true, true, false));
    ASSERT_NE(plain, nullptr);
    const auto* shot = dynamic_cast<Entity_Tear*>(tears.Get(0));
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->Scale, plain->Scale * 1.355f);
    EXPECT_FLOAT_EQ(shot->CollisionDamage, plain->CollisionDamage + 25.0f);
    EXPECT_EQ(std::string(player->Look.ExtraAnimSprite.MainAnimation.GetName()), "Pickup");

    player->Actives.UseActiveItem(*player, 293, true, true, false, true);
    EntityList::EL lasers = m_world.List().QueryType(7, 1, -1, false, false);
    ASSERT_EQ(lasers.Count, 4u);
    // Counts the lasers whose depth offset is -10, which puts them behind; the other three must
    // have some other offset.
    size_t raised = 0;
    for (size_t i = 0; i < lasers.Count; ++i)
        raised += lasers.Get(i)->DepthOffset == -10.0f ? 1 : 0;
    EXPECT_EQ(raised, 1u) << "only the upward laser is drawn behind";
}

// One enemy, 40 units from the player, goes through all three items in turn. Its pending damage is
// cleared between uses so that the blast's single hit of 40 is not mixed with earlier hits.
TEST_F(ActiveAttacksTest, TheCloudsCharmFreezeAndBlastTheEnemiesNearby)
{
    Entity* near = PlaceEnemy(kStand + Vector2(40.0f, 0.0f));
    ASSERT_NE(near, nullptr);
    std::unique_ptr<ActivePlayer> player = MakePlayer();
    player->Actives.UseActiveItem(*player, 421, true, true, false, true);
    EXPECT_TRUE(near->HasEntityFlags(EntityFlag::Charmed));
    near->ClearPendingDamage();
    player->Actives.UseActiveItem(*player, 351, true, true, false, true);
    EXPECT_TRUE(near->HasEntityFlags(EntityFlag::Frozen));
    near->ClearPendingDamage();

    // Saved first because the blast may change the player's mass while it runs; the value must be
    // the same once the use returns.
    const float mass = player->Mass;
    player->Actives.UseActiveItem(*player, 40, true, true, false, true);
    ASSERT_EQ(near->GetPendingDamageCount(), 1u);
    EXPECT_FLOAT_EQ(near->GetPendingDamage()[0].Amount, 40.0f);
    EXPECT_FLOAT_EQ(player->Mass, mass) << "the player's weight comes back after the blast";

    std::unique_ptr<ActivePlayer> baby = MakePlayer(PlayerCoopBaby);
    // Also the base for the last check of this test, which works because the baby's use adds no
    // blast.
    const size_t blasts = Count(1000, 1);
    baby->Actives.UseActiveItem(*baby, 40, true, true, false, true);
    EXPECT_EQ(Count(1000, 1), blasts) << "no blast for a co-op baby";
    EXPECT_EQ(std::string(baby->Look.ExtraAnimSprite.MainAnimation.GetName()), "");

    // The splitting item is given both to the player using the blast and to the world's player 0.
    // With it one use makes nine blasts, its own and eight around it.
    player->Inventory.CollectibleNum[353] = 1;
    m_world.Players().GetPlayer(0)->Inventory.CollectibleNum[353] = 1;
    player->Actives.UseActiveItem(*player, 40, true, true, false, true);
    EXPECT_EQ(Count(1000, 1) - blasts, 9u) << "eight more blasts around a player in the open";
}

// The first use runs in a room without tears and must not create any. The second has one resting
// tear to burst.
TEST_F(ActiveAttacksTest, TheSplitterBurstsEachTearIntoSix)
{
    std::unique_ptr<ActivePlayer> player = MakePlayer();
    player->Actives.UseActiveItem(*player, 383, true, true, false, true);
    EXPECT_EQ(Count(2, -1), 0u) << "no tears, nothing fired";
    const Vector2 where(200.0f, 200.0f);
    Entity* tear = player->Weapons.FireTear(where, Vector2(), true, true, false);
    ASSERT_NE(tear, nullptr);
    player->Actives.UseActiveItem(*player, 383, true, true, false, true);
    // Reading the tear after its removal relies on the entity being marked as gone while its
    // memory stays valid.
    EXPECT_FALSE(tear->Exists());
    EntityList::EL tears = m_world.List().QueryType(2, -1, -1, false, false);
    // New tears are recognised by their target, the point where the old one stood. The Exists
    // check leaves out removed tears that the query may still return.
    size_t aimed = 0;
    for (size_t i = 0; i < tears.Count; ++i)
        aimed += tears.Get(i)->Exists() && tears.Get(i)->TargetPosition == where ? 1 : 0;
    EXPECT_EQ(aimed, 6u);
}

// An ordinary enemy is replaced by a type 245 entity on the same spot, while the unique one dies
// where it is. The co-op baby goes first, when both enemies are still there to be affected.
TEST_F(ActiveAttacksTest, TheStoneGazeTurnsEnemiesToStoneAndKillsTheUniqueOnes)
{
    Entity* walker = SpawnEnemy(NpcHeadWalker, kStand + Vector2(60.0f, 0.0f));
    Entity* unique = SpawnEnemy(220, kStand + Vector2(-60.0f, 0.0f));
    ASSERT_TRUE(walker != nullptr && unique != nullptr);
    std::unique_ptr<ActivePlayer> baby = MakePlayer(PlayerCoopBaby);
    baby->Actives.UseActiveItem(*baby, 291, true, true, false, true);
    EXPECT_TRUE(walker->Exists()) << "not for a co-op baby";

    std::unique_ptr<ActivePlayer> player = MakePlayer();
    player->Actives.UseActiveItem(*player, 291, true, true, false, true);
    // The count takes in the baby's use as well, so a total of one also shows that the baby's use
    // was silent.
    EXPECT_EQ(m_world.Host().Played(396), 1u);
    EXPECT_FALSE(walker->Exists());
    ASSERT_EQ(Count(245, 0), 1u);
    Entity* stone = m_world.List().QueryType(245, 0, -1, false, false).Get(0);
    EXPECT_EQ(stone->Position, kStand + Vector2(60.0f, 0.0f));
    // Colour offsets are fractions of 255, so 39 becomes about 0.153.
    EXPECT_FLOAT_EQ(stone->SplatColor.Offset[0], 39.0f / 255.0f);
    EXPECT_TRUE(unique->IsDead());
    EXPECT_EQ(Count(217, -1), 0u) << "only a boss splits";
}

// A boss killed by the gaze leaves type 217 flies according to the health it had left, and the
// boss's variant decides the flies' variant.
TEST_F(ActiveAttacksTest, TheStoneGazeSplitsAUniqueBossByItsHealth)
{
    const std::string text = R"(<entities version="5">
        <entity id="261" variant="0" baseHP="100" boss="1" bossID="70" />
        <entity id="261" variant="1" baseHP="100" boss="1" bossID="71" />
        </entities>)";
    // The entries are read before the first spawn because the loop needs type 261 to count as a
    // boss.
    ContentXmlDocument document;
    document.Parse("bosses.xml", text.data(), text.size());
    GetEntityConfig()->Read(document, "bosses.xml", true);
    struct Case
    {
        int32_t Variant;
        // Share of the maximum health, from 0 to 1, that the boss has when the item is used.
        float Health;
        int32_t FlyVariant;
        size_t Flies;
    };
    // The rows fit six flies scaled by the remaining health and cut to a whole number: 1.0 gives
    // 6, 0.5 gives 3, and 0.1 gives 0.6, so none.
    const Case cases[] = {{1, 0.5f, 2, 3}, {0, 1.0f, 0, 6}, {0, 0.1f, 0, 0}};
    for (const Case& c : cases)
    {
        Entity* boss = m_world.GetFloor().Spawn(261, c.Variant, kStand + Vector2(60.0f, 0.0f), Vector2(), nullptr, 0, 5);
        ASSERT_NE(boss, nullptr);
        ASSERT_TRUE(boss->IsBoss());
        boss->HitPoints = boss->MaxHitPoints * c.Health;
        const size_t before = Count(217, c.FlyVariant);
        std::unique_ptr<ActivePlayer> player = MakePlayer();
        player->Actives.UseActiveItem(*player, 291, true, true, false, true);
        EXPECT_EQ(Count(217, c.FlyVariant) - before, c.Flies) << c.Variant << " " << c.Health;
        EXPECT_TRUE(boss->IsDead());
        boss->Remove(); // the dead boss still lies in the list at the next use
    }
}

TEST_F(ActiveAttacksTest, TheEnemyDiceReplacesTheRoomsOwnEnemies)
{
    Entity* own = SpawnEnemy(NpcHeadWalker, kStand + Vector2(60.0f, 0.0f));
    Entity* spawned = SpawnEnemy(NpcHeadWalker, kStand + Vector2(-60.0f, 0.0f));
    ASSERT_TRUE(own != nullptr && spawned != nullptr);
    // Apart from their places, this is the one difference between the two enemies, so it alone
    // decides which of them stays.
    spawned->SpawnerType = NpcHeadWalker;
    std::unique_ptr<ActivePlayer> player = MakePlayer();
    player->Actives.UseActiveItem(*player, 285, true, true, false, true);
    EXPECT_FALSE(own->Exists());
    EXPECT_TRUE(spawned->Exists()) << "an enemy another one spawned stays";
}

TEST_F(ActiveAttacksTest, ThePoopMakerFillsAnEmptyCellOnly)
{
    Room& room = m_world.GetFloor().GetRoom();
    std::unique_ptr<ActivePlayer> player = MakePlayer();
    // The item fills the cell under the player, so the index is taken from the player's own
    // position.
    const int32_t cell = room.GetGrid().GetGridIndex(kStand);
    player->Actives.UseActiveItem(*player, 36, true, true, false, true);
    EXPECT_EQ(room.GridTypeInCell(cell), GridEntityType::Poop);
    EXPECT_EQ(m_world.Host().Played(37), 1u);
    // The player has not moved, so this use meets the cell filled by the first one. The sound
    // therefore does not tell whether anything was placed.
    player->Actives.UseActiveItem(*player, 36, true, true, false, true);
    EXPECT_EQ(m_world.Host().Played(37), 2u) << "the sound plays on a full cell";
    EXPECT_EQ(std::string(player->Look.ExtraAnimSprite.MainAnimation.GetName()), "");
}

// Holding the golden item or just having its effect gives variant 6. When the lucky item is held
// too, its variant 3 replaces that.
TEST_F(ActiveAttacksTest, ThePoopMakersKindFollowsTheHeldItemsTheLaterRuleWinning)
{
    struct Case
    {
        bool Golden;
        bool GoldenEffect;
        bool Lucky;
        uint32_t Variant;
    };
    const Case cases[] = {
        {false, false, false, 0}, {true, false, false, 6}, {false, true, false, 6}, {true, false, true, 3}};
    Room& room = m_world.GetFloor().GetRoom();
    // Every case moves 80 units to the right, since a cell filled by an earlier case would still
    // hold that case's kind.
    float column = 0.0f;
    for (const Case& c : cases)
    {
        std::unique_ptr<ActivePlayer> player = MakePlayer();
        player->Position = kStand + Vector2(column, 0.0f);
        column += 80.0f;
        player->Inventory.CollectibleNum[543] = c.Golden ? 1 : 0;
        if (c.GoldenEffect)
            player->GetEffects().AddCollectibleEffect(543);
        player->Inventory.CollectibleNum[202] = c.Lucky ? 1 : 0;
        // Luck this high passes the lucky item's draw whatever it is.
        player->Stats.Luck = 10.0f;
        player->Actives.UseActiveItem(*player, 36, true, true, false, true);
        const GridEntity* poop = room.GridEntityInCell(room.GetGrid().GetGridIndex(player->Position));
        ASSERT_NE(poop, nullptr);
        // The three flags are printed as digits, so 101 means golden and lucky without the effect.
        EXPECT_EQ(poop->GetVariant(), c.Variant) << c.Golden << c.GoldenEffect << c.Lucky;
    }
}

// With the poop trinket a third of the item's draws make the trinket's kind: draws 0 to 32 of a
// hundred do, 33 and above do not.
TEST_F(ActiveAttacksTest, ThePoopTrinketMakesItsKindOnTheLowestThirdOfTheItemsDraws)
{
    struct Case
    {
        // Remainder of the first draw divided by a hundred, from 0 to 99.
        uint32_t Draw;
        uint32_t Variant;
    };
    // A seed of the item's generator whose first draw leaves this remainder of a hundred.
    const auto seedFor = [](uint32_t draw) {
        // The loop has no upper bound and ends when a seed matches, so the wanted draw must be
        // below 100.
        for (uint32_t seed = 1;; ++seed)
        {
            RNG rng;
            rng.SetSeed(seed, 35);
            if (rng.Next() % 100 == draw)
                return seed;
        }
    };
    Room& room = m_world.GetFloor().GetRoom();
    float column = 0.0f;
    for (const Case c : {Case{0, 5}, Case{32, 5}, Case{33, 0}, Case{99, 0}})
    {
        std::unique_ptr<ActivePlayer> player = MakePlayer();
        player->Position = kStand + Vector2(column, 0.0f);
        column += 80.0f;
        player->Inventory.Trinkets[0] = 91;
        // The second argument must equal the one used in the search, or the same seed would give
        // another first draw. Seeding comes right before the use so that the item takes that draw.
        player->GetCollectibleRNG(36).SetSeed(seedFor(c.Draw), 35);
        player->Actives.UseActiveItem(*player, 36, true, true, false, true);
        const GridEntity* poop = room.GridEntityInCell(room.GetGrid().GetGridIndex(player->Position));
        ASSERT_NE(poop, nullptr) << c.Draw;
        EXPECT_EQ(poop->GetVariant(), c.Variant) << "draw " << c.Draw;
    }
}

} // namespace
