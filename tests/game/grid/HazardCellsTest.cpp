/*
 * Checks spikes and TNT barrels on a single cell: their timing, the damage they pass on, and what
 * they spawn. The fixture's tests put one grid entity at kCell through Spawn, drive it directly
 * with Update, Destroy, Hurt or HurtEntity, and then read its state, the cell's path value and the
 * room's entity list. Spawned rewards are compared as text, which NewEntities builds from whatever
 * joined the list since it was last called. Where a result hangs on a spawn seed, the test either
 * repeats the seed, compares with a golden file, or works the draw out beforehand.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FloorWorld.h"
#include "GoldenFile.h"
#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/ids/EntityTypeIds.h"
#include "grid/GridEntity_Spikes.h"
#include "grid/GridEntity_TNT.h"
#include "grid/SacrificeReward.h"
#include "items/ItemConfig.h"
#include "items/ItemPool.h"
#include "level/Level.h"

using ZIRK::Math::Vector2;

namespace {

// Column 3, row 2 of a grid 15 cells wide, which is index 33.
constexpr int kCell = 3 + 2 * 15;
constexpr int kSacrificeRoom = 13;

class HazardCellsTest : public ::testing::Test
{
protected:
    // Tests call this repeatedly for the same cell, so they go on with the pointer returned last
    // and copy what they still need from the earlier entity first.
    GridEntity* Spawn(GridEntityType type, uint32_t variant, uint32_t seed)
    {
        m_world.GetRoom().SetGridPath(kCell, 0);
        EXPECT_TRUE(m_world.GetRoom().SpawnGridEntity(kCell, type, variant, seed, 0));
        return m_world.GetRoom().GetGridEntity(kCell);
    }

    // Every entity the room's list gained since the last call, one line each.
    std::string NewEntities()
    {
        // Reads the list from index m_seen to its end and then moves m_seen there: with 2 seen and
        // 4 in the list, indices 2 and 3 are written. This relies on new entities being appended
        // and none being removed between calls. Each entry starts with a space and has one after
        // the subtype, which the trinket search below makes use of.
        std::string lines;
        const auto& list = m_world.GetRoom().GetEntities()->GetRoomList();
        for (uint32_t i = m_seen; i < list.Count; ++i)
        {
            const Entity& entity = *list.Get(i);
            char line[96];
            std::snprintf(line, sizeof(line), " %d.%d.%d seed %u", entity.Type, entity.Variant, entity.SubType,
                          entity.InitSeed);
            lines += line;
        }
        m_seen = list.Count;
        return lines;
    }

    int Effects(int variant)
    {
        int count = 0;
        for (Entity* entity : m_world.GetRoom().GetEntities()->GetRoomList())
            count += entity->Type == EntEffect && entity->Variant == variant ? 1 : 0;
        return count;
    }

    FloorWorld m_world;
    uint32_t m_seen = 0;
};

TEST_F(HazardCellsTest, OnOffSpikesHurtForThirtyUpdatesThenCycleEverySixty)
{
    m_world.Player.Position = Vector2(600, 400);
    auto* spikes = dynamic_cast<GridEntity_Spikes*>(Spawn(GridEntityType::SpikesOnOff, 0, 7));
    ASSERT_NE(spikes, nullptr);
    EXPECT_EQ(spikes->GetCollisionClass(), GridCollisionClass::None);
    EXPECT_EQ(m_world.GetRoom().GetGridPath(kCell), 999);
    // The field is up in updates 1 to 30, down in 31 to 90, up again in 91 to 150, and down at
    // 151. The state is read before Update and the path value after it, and the two change one
    // step apart: update 30 switches the state but still leaves 999 on the cell, and update 31 is
    // the first to write 600.
    for (int update = 1; update <= 151; ++update)
    {
        const bool harmful = (update >= 1 && update <= 30) || (update >= 91 && update <= 150);
        EXPECT_EQ(spikes->GetState() == 0, harmful) << "update " << update;
        spikes->Update();
        EXPECT_EQ(m_world.GetRoom().GetGridPath(kCell), harmful ? 999 : 600) << "update " << update;
        if (update == 24)
        {
            EXPECT_FALSE(spikes->GetSprite().IsPlaying("Unsummon"));
        }
        if (update == 25)
        {
            EXPECT_TRUE(spikes->GetSprite().IsPlaying("Unsummon")) << "the picture moves five updates early";
        }
        // The same lead of five updates as on the way down: the rise starts at 85 and the state
        // switches in update 90.
        if (update == 85)
        {
            EXPECT_TRUE(spikes->GetSprite().IsPlaying("Summon"));
        }
    }
}

TEST_F(HazardCellsTest, TriggeredPlatesSinkEverySpikeFieldForGood)
{
    auto* spikes = dynamic_cast<GridEntity_Spikes*>(Spawn(GridEntityType::SpikesOnOff, 0, 7));
    // Three updates are well inside the first thirty, so the field is still up when the plates are
    // triggered and the sinking can't come from its own cycle.
    for (int update = 0; update < 3; ++update)
        spikes->Update();
    EXPECT_EQ(spikes->GetState(), 0);
    m_world.Descriptor.SetPressurePlatesTriggered(true);
    spikes->Update();
    EXPECT_EQ(spikes->GetState(), 1);
    EXPECT_TRUE(spikes->GetSprite().IsPlaying("Unsummon"));
    // A full cycle is 60 updates down and 60 up, so 200 updates would bring the spikes back at
    // least once if the cycle were still running.
    for (int update = 0; update < 200; ++update)
    {
        spikes->Update();
        ASSERT_EQ(spikes->GetState(), 1) << "update " << update;
    }

    // The triggered flag is still set on the descriptor, so this second field meets it while being
    // spawned, without a single Update.
    GridEntity* loaded = Spawn(GridEntityType::Spikes, 2, 9);
    EXPECT_EQ(loaded->GetState(), 1) << "a field loaded after the press starts down";
    EXPECT_FALSE(loaded->GetSprite().IsPlaying("")) << "shown at the last frame of its sinking";
    // Spikes refuse both ways of being destroyed, even when they are down.
    EXPECT_FALSE(loaded->Destroy(false));
    EXPECT_FALSE(loaded->Destroy(true));
}

TEST_F(HazardCellsTest, APlainFieldTakesItsLookFromItsSpawnSeed)
{
    struct Case
    {
        uint32_t Seed;
        uint32_t Variant;
        int Stage;
        const char* Animation;
    };
    // Variant 0 leaves the look to the seed, so no animation name is expected there. Variants 1 to
    // 4 fix it, and the stage decides the prefix: variant 3 on stage 1 plays Spikes03, variant 4
    // on stage 7 plays FleshSpikes04.
    const Case cases[] = {{7, 0, 1, nullptr}, {7, 3, 1, "Spikes03"}, {7, 4, 7, "FleshSpikes04"}, {7, 1, 8, "FleshSpikes01"}};
    for (const Case& c : cases)
    {
        m_world.GetLevel().SetStage(c.Stage);
        GridEntity* first = Spawn(GridEntityType::Spikes, c.Variant, c.Seed);
        const uint32_t look = first->GetVariant();
        EXPECT_GE(look, 1u);
        EXPECT_LE(look, 4u);
        if (c.Animation != nullptr)
        {
            // Either answer will do, since the animation may already have run to its end right
            // after the spawn.
            EXPECT_TRUE(first->GetSprite().IsPlaying(c.Animation) || first->GetSprite().IsFinished(c.Animation))
                << c.Animation;
        }
        // The shared generator isn't reseeded between the two spawns, so a look drawn from it
        // instead of from the spawn seed could differ here.
        EXPECT_EQ(Spawn(GridEntityType::Spikes, c.Variant, c.Seed)->GetVariant(), look) << "seed " << c.Seed;
    }
}

// The rewards of the first twelve sacrifices of a spike cell, for a few seeds. Half the
// count is paid, the cell is saved and restored, and the rest paid: the sequence must be the
// same as without the visit in between.
TEST_F(HazardCellsTest, SacrificeRewardsFollowTheCellsSeedAcrossAVisit)
{
    m_world.GetRoom().Type = kSacrificeRoom;
    SeedRandom(5);
    std::string sequence;
    for (uint32_t seed : {1u, 2u, 77u, 1000u})
    {
        GridEntity* spikes = Spawn(GridEntityType::Spikes, 0, seed);
        // Called for its side effect: it moves m_seen past anything the spawn added, so the first
        // line lists just what the first sacrifice brings.
        NewEntities();
        for (int sacrifice = 0; sacrifice < 12; ++sacrifice)
        {
            if (sacrifice == 6)
            {
                // Six sacrifices, 0 to 5, are paid by now. The saved state is copied before Spawn
                // puts a new entity on the cell, and the new one gets the same seed, so any break
                // in the sequence must come from what Restore brings back.
                const GridEntity::Desc saved = spikes->GetSaveState();
                spikes = Spawn(GridEntityType::Spikes, 0, seed);
                spikes->Restore(saved);
            }
            SacrificeReward::Grant(*spikes);
            sequence += "seed " + std::to_string(seed) + " sacrifice " + std::to_string(sacrifice) + ":" +
                        NewEntities() + "\n";
        }
        // The count went through the save as well: six before it and six after it make 12.
        EXPECT_EQ(spikes->GetVarData(), 12);
    }
    std::string message;
    EXPECT_TRUE(GoldenFile("grid/sacrifice_rewards.txt").Matches(sequence, message)) << message;
}

// The familiar that hands its hits on to the player stands on the spikes; a hit counts only when
// the player takes it.
TEST_F(HazardCellsTest, OnlyAcceptedSpikeHitsOfTheSacrificeRoomCount)
{
    // Counted is the expected VarData after one hit. Apart from the refused hit, the rows that
    // expect 0 differ from the first one in the familiar, the done flag, the kind of spikes or the
    // room type.
    struct Case
    {
        const char* What;
        GridEntityType Kind;
        int RoomType;
        bool Done;
        int Variant;
        int PlayerCooldown;
        int Counted;
    };
    const Case cases[] = {
        {"plain spikes in a sacrifice room", GridEntityType::Spikes, kSacrificeRoom, false, 62, 0, 1},
        {"a refused hit", GridEntityType::Spikes, kSacrificeRoom, false, 62, 60, 0},
        {"the other player-like familiar", GridEntityType::Spikes, kSacrificeRoom, false, 67, 0, 0},
        {"after the sacrifice is done", GridEntityType::Spikes, kSacrificeRoom, true, 62, 0, 0},
        {"on/off spikes never pay", GridEntityType::SpikesOnOff, kSacrificeRoom, false, 62, 0, 0},
        {"elsewhere", GridEntityType::Spikes, 1, false, 62, 0, 0},
    };
    for (const Case& c : cases)
    {
        // A new world for every row, so that a damage cooldown, a flag or a count from one case
        // can't reach the next.
        FloorWorld world;
        world.GetRoom().Type = c.RoomType;
        world.Descriptor.SetFlag(RoomDescriptor::kFlagSacrificeDone, c.Done);
        ASSERT_TRUE(world.GetRoom().SpawnGridEntity(kCell, c.Kind, 0, 3, 0));
        GridEntity* spikes = world.GetRoom().GetGridEntity(kCell);
        Entity* familiar =
            world.Spawn(EntFamiliar, c.Variant, spikes->GetPosition(), Vector2(), nullptr, 0, 1);
        ASSERT_NE(familiar, nullptr);
        // With 60 updates of cooldown left the player refuses the hit handed on by the familiar,
        // and the sacrifice isn't counted.
        if (c.PlayerCooldown > 0)
            world.Player.SetMinDamageCooldown(c.PlayerCooldown);
        spikes->HurtEntity(*familiar, GridEntity::ContactDamage{8.0f, 2, GridEntity::kDamageSpikes, true});
        EXPECT_EQ(spikes->GetVarData(), c.Counted) << c.What;
    }
}

TEST_F(HazardCellsTest, TntBurnsAThreeUpdateFuseOnceAtItsLastStep)
{
    m_world.Player.Position = Vector2(600, 400);
    auto* tnt = dynamic_cast<GridEntity_TNT*>(Spawn(GridEntityType::TNT, 0, 11));
    ASSERT_NE(tnt, nullptr);
    EXPECT_EQ(tnt->GetCollisionClass(), GridCollisionClass::Object);
    EXPECT_EQ(m_world.GetRoom().GetGridPath(kCell), 1300);
    // Destroy(false) puts the barrel in state 4 at once, but the explosion, the path value 900 and
    // the open collision are checked only after the fuse has run. State 4 alone therefore doesn't
    // tell whether it has gone off.
    EXPECT_TRUE(tnt->Destroy(false));
    EXPECT_EQ(tnt->GetState(), 4);
    tnt->Update();
    // Tried after the first of three updates: if it restarted the fuse, the explosion would come
    // after the third update counted here.
    EXPECT_FALSE(tnt->Destroy(false)) << "a second blast does not restart the fuse";
    tnt->Update();
    EXPECT_EQ(Effects(1), 0);
    tnt->Update();
    EXPECT_EQ(Effects(1), 1) << "explodes on the third update";
    EXPECT_EQ(Effects(18), 1);
    EXPECT_EQ(m_world.GetRoom().GetGridPath(kCell), 900);
    EXPECT_EQ(tnt->GetCollisionClass(), GridCollisionClass::None);
    // Just the barrel is updated, not the world, so a second effect of variant 1 could come from
    // nowhere but the barrel.
    for (int update = 0; update < 40; ++update)
        tnt->Update();
    EXPECT_EQ(Effects(1), 1) << "only once";
}

TEST_F(HazardCellsTest, TntBlownOutOrLoadedBlownNeverExplodes)
{
    m_world.Player.Position = Vector2(600, 400);
    GridEntity* tnt = Spawn(GridEntityType::TNT, 0, 11);
    // Destroy(true) skips the fuse: state 4 and path value 900 are there without an Update, and
    // the ten updates below bring no explosion.
    EXPECT_TRUE(tnt->Destroy(true));
    EXPECT_EQ(tnt->GetState(), 4);
    EXPECT_EQ(m_world.GetRoom().GetGridPath(kCell), 900);
    EXPECT_FALSE(tnt->Destroy(true));
    GridEntity::Desc left = tnt->GetSaveState();
    for (int update = 0; update < 10; ++update)
        tnt->Update();
    EXPECT_EQ(Effects(1), 0);

    left.State = 4;
    tnt = Spawn(GridEntityType::TNT, 0, 11);
    tnt->Restore(left);
    // A FrameCnt of -1 marks a barrel with no fuse to run. Restore has to set it, because state 4
    // is also the state of a barrel whose fuse is still burning.
    EXPECT_EQ(dynamic_cast<GridEntity_TNT*>(tnt)->FrameCnt, -1);
    for (int update = 0; update < 10; ++update)
        tnt->Update();
    EXPECT_EQ(Effects(1), 0);
}

TEST_F(HazardCellsTest, TntTakesDamageInStepsUpToBlown)
{
    SeedRandom(3);
    GridEntity* tnt = Spawn(GridEntityType::TNT, 0, 11);
    int previous = 0;
    // A hit of 1 moves the state by one or two steps, so a barrel takes between two and four hits
    // to get from 0 to 4. The loop therefore watches the state and not the number of hits.
    while (tnt->GetState() < 4)
    {
        ASSERT_TRUE(tnt->Hurt(1));
        const int step = tnt->GetState() - previous;
        EXPECT_TRUE(step == 1 || step == 2) << "one more now and then";
        previous = tnt->GetState();
    }
    EXPECT_FALSE(tnt->Hurt(1));
}

TEST_F(HazardCellsTest, ASpikeHitTurnsThePlayersTrailRed)
{
    GridEntity* spikes = Spawn(GridEntityType::Spikes, 1, 11);
    const struct
    {
        uint32_t Flags;
        bool Red;
    } cases[] = {{GridEntity::kDamageSpikes, true}, {GridEntity::kDamageFire, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Flags);
        // Puts the trail back to its default colour first, otherwise the red of the spike hit
        // would still be there when the fire hit is checked.
        m_world.Player.SetTrailColor(ColorMod(), true);
        spikes->HurtEntity(m_world.Player, GridEntity::ContactDamage{8.0f, 2, c.Flags, true});
        const ColorMod& trail = m_world.Player.GetTrailColor();
        EXPECT_FLOAT_EQ(trail.Tint[0], c.Red ? 120.0f / 255.0f : ColorMod().Tint[0]);
        EXPECT_FLOAT_EQ(trail.Tint[1], c.Red ? 0.0f : ColorMod().Tint[1]);
    }
}

TEST_F(HazardCellsTest, OneBarrelInAHundredLeavesATrinketStillInThePool)
{
    m_world.Player.Position = Vector2(600, 400);
    // Seeds whose barrel leaves a trinket, by the draw that names the first one tried; and one
    // whose barrel leaves none.
    uint32_t lucky[2] = {0, 0};
    uint32_t unlucky = 0;
    // Repeats the barrel's own draws on a separate generator: the first, out of 100, must be 0 for
    // a trinket, and the second, out of 2, picks the slot in lucky. Zero stands for not found yet,
    // which is why the seeds start at 1, and the first match for each slot is kept.
    for (uint32_t seed = 1; lucky[0] == 0 || lucky[1] == 0 || unlucky == 0; ++seed)
    {
        RNG rng;
        rng.SetSeed(seed, 1);
        if (rng.RandomInt(100) != 0)
        {
            unlucky = unlucky == 0 ? seed : unlucky;
            continue;
        }
        uint32_t& slot = lucky[rng.RandomInt(2)];
        slot = slot == 0 ? seed : slot;
    }
    // Slot 0 tries trinket 50 first and slot 1 tries 41. With 50 taken the barrel falls back to
    // 41, and with both taken it leaves nothing, which Trinket 0 stands for.
    const struct
    {
        uint32_t Seed;
        std::vector<int> Taken;
        int Trinket;
    } cases[] = {
        {lucky[0], {}, 50}, {lucky[1], {}, 41}, {lucky[0], {50}, 41}, {lucky[0], {50, 41}, 0}, {unlucky, {}, 0},
    };
    // Outlives the game, whose pool keeps pointing at it.
    static ItemConfig items;
    static const bool loaded = items.LoadItems((BuildDir() + "/resources/items.xml").c_str(), nullptr);
    ASSERT_TRUE(loaded);
    ItemPool& pool = m_world.GetItemPool();
    pool.SetConfig(&items);
    pool.Init(1, "/nonexistent/itempools.xml");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "seed " << c.Seed << ", " << c.Taken.size() << " taken");
        // Brings back the trinkets that earlier rows took out, so that every row starts from the
        // same pool and the removals below succeed.
        pool.ResetTrinkets();
        for (int id : c.Taken)
            ASSERT_TRUE(pool.RemoveTrinket(id));
        NewEntities();
        GridEntity* tnt = Spawn(GridEntityType::TNT, 0, c.Seed);
        tnt->Destroy(false);
        for (int update = 0; update < 3; ++update)
            tnt->Update();
        const std::string spawned = NewEntities();
        const bool dropped = spawned.find(" 5.350.") != std::string::npos;
        EXPECT_EQ(dropped, c.Trinket != 0) << spawned;
        if (c.Trinket != 0)
        {
            // The space after the number is part of the search, so that 41 can't be found at the
            // start of a longer number such as 410.
            EXPECT_NE(spawned.find(" 5.350." + std::to_string(c.Trinket) + " "), std::string::npos) << spawned;
            // Removing it again must fail, which shows that the barrel took the trinket out of the
            // pool and didn't merely name it.
            EXPECT_FALSE(pool.RemoveTrinket(c.Trinket)) << "taken out of the pool";
        }
    }
}

} // namespace
