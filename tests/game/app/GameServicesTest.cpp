/*
 * Exercises the helpers a running game offers to entities, floors and scripts: player lookups,
 * area effects, rerolls, spawned text and particles, and run and floor queries. Most cases use a
 * fixture with its own entity world, spawn or register what they need there, call the game
 * directly and compare the outcome with literal values or a small table. Radius effects need the
 * entities filed by a world step first, so tests place them, step once and put them back before
 * the call under test. Where a result is drawn at random, the shared generator is seeded just
 * before the draw or the results are gathered over a run of seeds. Some effects are requested
 * first and applied later, and those tests look at the state on both sides of that gap.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "../entity/EntityWorld.h"
#include "FloorLayouts.h"
#include "Math/Random.h"
#include "PlayerLeaveGuard.h"
#include "RequireContent.h"
#include "app/GameFloor.h"
#include "entity/FloorChangeServices.h"
#include "app/GameRunHost.h"
#include "entity/RunStateServices.h"
#include "level/Level.h"
#include "level/RoomDescriptor.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Text.h"
#include "player/Entity_Player.h"
#include "room/GameEffectMath.h"

namespace {

using ZIRK::Math::Vector2;

// GoogleTest constructs a fresh fixture for each test, so spawned entities, saved rooms and
// donation counters in m_world do not carry over from one test to the next. TearDown runs after
// the test body's locals are gone but while m_world still exists, which is why the player list can
// be emptied there.
class GameServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_UNLESS_BUILT(m_world.Config().GetEntityCount() > 0, "the bundled entity configurations");
    }
    void TearDown() override { m_world.GetGame().GetPlayerManager().RemoveAllPlayers(); }

    // An entity that stays where the test puts it through the update that files it for queries.
    Entity* Place(int32_t type, int32_t variant, const Vector2& position)
    {
        // The spawn result is handed back even when it is null, so the calling test has to assert
        // on it before use.
        Entity* entity = m_world.Spawn(type, variant, position);
        if (entity != nullptr)
        {
            // Without these two settings the grid or an overlapping neighbour could shift the
            // entity during the step, and the distances worked out in the tests would no longer
            // hold.
            entity->SetGridCollisionClass(EntityGridCollisionClass::None);
            entity->AddEntityFlags(EntityFlag::NoCollisionPush);
        }
        return entity;
    }
    // Files every entity for the radius queries, then puts them back at rest.
    void File(std::initializer_list<std::pair<Entity*, Vector2>> entities)
    {
        // The step has to come first. It may move the entities, so exact positions and zero
        // velocities are written back afterwards; a velocity read after the call under test then
        // comes from that call alone.
        m_world.Step();
        for (const auto& [entity, position] : entities)
        {
            entity->Position = position;
            entity->Velocity = Vector2();
        }
    }
    Game& GetGame() { return m_world.GetGame(); }
    int32_t Count(int32_t type, int32_t variant) { return m_world.List().CountByType(type, variant, -1); }

    EntityWorld m_world;
};

TEST_F(GameServicesTest, PlayerLookupsByIndexDistanceAndChance)
{
    // Three players on one horizontal line, 200 units apart, so the nearest one can be worked out
    // by hand.
    Entity_Player players[3];
    const Vector2 spots[3] = {Vector2(100, 200), Vector2(300, 200), Vector2(500, 200)};
    for (int i = 0; i < 3; ++i)
    {
        players[i].Position = spots[i];
        GetGame().GetPlayerManager().AddPlayer(&players[i]);
    }
    // The guards are declared after the array, so they are destroyed before it, while the players
    // they refer to still exist.
    const PlayerLeaveGuard leave0(GetGame().GetPlayerManager(), players[0]);
    const PlayerLeaveGuard leave1(GetGame().GetPlayerManager(), players[1]);
    const PlayerLeaveGuard leave2(GetGame().GetPlayerManager(), players[2]);
    EXPECT_EQ(GetGame().GetPlayer(1), &players[1]);
    EXPECT_EQ(GetGame().GetPlayer(5), &players[0]) << "out of range gives the first";
    // The cast turns -1 into the largest 32-bit value, so a negative index from a caller lands in
    // the same out-of-range case as 5 does.
    EXPECT_EQ(GetGame().GetPlayer(static_cast<uint32_t>(-1)), &players[0]);

    // The middle player is about 201 units away, against about 269 for the third and 297 for the
    // first, so the vertical distance does not change the order.
    EXPECT_EQ(GetGame().GetNearestPlayer(Vector2(320, 0)), &players[1]);
    // Players 0 and 1 are both exactly 100 units away here.
    EXPECT_EQ(GetGame().GetNearestPlayer(Vector2(200, 200)), &players[0]) << "a tie goes to the earlier player";

    std::set<Entity_Player*> faraway;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        SeedRandom(seed);
        // Player 2 is 10 units from the point and inside the reach of 20; the next one is 190
        // away, so the seed must make no difference.
        EXPECT_EQ(GetGame().GetRandomPlayer(Vector2(490, 200), 20.0f), &players[2]) << "the only one in reach";
        SeedRandom(seed);
        // The closest player is about 224 units from the origin, far beyond the reach of 1, so
        // this call has to fall back to a draw among all three.
        Entity_Player* first = GetGame().GetRandomPlayer(Vector2(0, 0), 1.0f);
        // Seeding again rewinds the generator; without it the second draw would continue the
        // sequence and could pick someone else.
        SeedRandom(seed);
        EXPECT_EQ(GetGame().GetRandomPlayer(Vector2(0, 0), 1.0f), first) << "the same seed, the same player";
        faraway.insert(first);
    }
    EXPECT_EQ(faraway.size(), 3u) << "with nobody in reach any player may be chosen";
}

TEST_F(GameServicesTest, EncounteredBossesSkipPartsAndTheImitator)
{
    EXPECT_EQ(GetGame().GetRandomEncounteredBoss().Type, 0) << "none met yet";
    // CountAfter is a running total, so the order of the rows matters. The first four leave the
    // list empty, 260.0 makes it 1, the repeated 260.0 leaves it at 1, and 45 and 53 bring it to 2
    // and 3.
    const struct
    {
        int32_t Type;
        int32_t Variant;
        int32_t CountAfter;
    } cases[] = {{47, 0, 0}, {260, 10, 0}, {38, 1, 0}, {52, 0, 0}, {260, 0, 1}, {260, 0, 1}, {45, 0, 2}, {53, 0, 3}};
    for (const auto& entry : cases)
    {
        GetGame().AddEncounteredBoss(entry.Type, entry.Variant);
        EXPECT_EQ(GetGame().GetNumEncounteredBosses(), entry.CountAfter) << entry.Type << "." << entry.Variant;
    }
    // Thirty seeds should bring up all three recorded bosses. A skipped entry that had slipped
    // into the list would show here as an extra type.
    std::set<int32_t> drawn;
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        SeedRandom(seed);
        drawn.insert(GetGame().GetRandomEncounteredBoss().Type);
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{45, 53, 260}));
}

TEST_F(GameServicesTest, WaveWavesAndCountersFollowTheirFields)
{
    // Both wave counts are answered outside wave mode too, where they match difficulty 2. Only
    // difficulty 3 raises them, and the boss wave stays two below the total in each row.
    const struct
    {
        int32_t Difficulty;
        bool Wave;
        int32_t Waves;
        int32_t BossWave;
    } cases[] = {{0, false, 11, 9}, {1, false, 11, 9}, {2, true, 11, 9}, {3, true, 12, 10}};
    for (const auto& entry : cases)
    {
        GetGame().Difficulty = entry.Difficulty;
        EXPECT_EQ(GetGame().IsWaveMode(), entry.Wave) << entry.Difficulty;
        EXPECT_EQ(GetGame().GetWaveWavesNum(), entry.Waves) << entry.Difficulty;
        EXPECT_EQ(GetGame().GetWaveBossWaveNum(), entry.BossWave) << entry.Difficulty;
    }
    // Donations add up, 3 + 4 = 7, rather than the last one replacing the earlier.
    GetGame().DonateWave(3);
    GetGame().DonateWave(4);
    GetGame().DonateAngel(2);
    EXPECT_EQ(GetGame().GetDonationModWave(), 7);
    EXPECT_EQ(GetGame().GetDonationModAngel(), 2);
    GetGame().ClearDonationModWave();
    EXPECT_EQ(GetGame().GetDonationModWave(), 0);
    EXPECT_EQ(GetGame().GetDonationModAngel(), 2) << "each donation keeps its own modifier";
}

TEST_F(GameServicesTest, FartsPoisonOrCharmOnlyEnemiesInReach)
{
    Entity* nearby = Place(10, 0, Vector2(200, 200));
    Entity* faraway = Place(10, 0, Vector2(400, 200));
    ASSERT_NE(nearby, nullptr);
    ASSERT_NE(faraway, nullptr);
    File({{nearby, Vector2(200, 200)}, {faraway, Vector2(400, 200)}});
    // Taken before the cloud so the final check can show that the damage is only queued: no step
    // runs in between, hence one pending hit and unchanged hit points.
    const float health = nearby->HitPoints;

    // The cloud is centred 10 units from the first enemy and 190 from the second, with a reach of
    // 40.
    GetGame().Fart(Vector2(210, 200), 40.0f, nullptr, 2.0f, 0);
    EXPECT_TRUE(nearby->HasEntityFlags(EntityFlag::Poisoned));
    EXPECT_FALSE(faraway->HasEntityFlags(EntityFlag::Poisoned));
    EXPECT_EQ(nearby->GetPendingDamageCount(), 1u) << "the cloud's 5 damage";
    EXPECT_EQ(faraway->GetPendingDamageCount(), 0u);
    EXPECT_EQ(Count(1000, 34), 1) << "the cloud";

    // Now the second enemy is 10 units away and the first 210, so the roles swap. The earlier
    // cloud still exists because the world has not stepped, which makes the count 2.
    GetGame().CharmFart(Vector2(410, 200), 40.0f, nullptr);
    EXPECT_TRUE(faraway->HasEntityFlags(EntityFlag::Charmed));
    EXPECT_FALSE(nearby->HasEntityFlags(EntityFlag::Charmed));
    EXPECT_EQ(Count(1000, 34), 2);
    EXPECT_EQ(nearby->HitPoints, health) << "damage waits for the entity's update";
}

TEST_F(GameServicesTest, TheBeanCloudPushesBySourceAndMass)
{
    Entity* enemy = Place(10, 0, Vector2(200, 200));
    Entity* shot = Place(9, 0, Vector2(220, 200));
    Entity* friendlyNpc = Place(11, 0, Vector2(500, 400));
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(friendlyNpc, nullptr);
    friendlyNpc->AddEntityFlags(EntityFlag::Friendly);
    Entity_Player player;
    player.Init(1, 0, 0, 7);
    player.Mass = 10.0f;
    player.Position = Vector2(200, 220);
    GetGame().GetPlayerManager().AddPlayer(&player);
    File({{enemy, Vector2(200, 200)}, {shot, Vector2(220, 200)}, {friendlyNpc, Vector2(500, 400)}});

    // The source decides who is affected: an enemy's cloud pushes the player but leaves the shot
    // alone, the player's own cloud does the reverse, and a friendly monster's does neither.
    const struct
    {
        const char* Name;
        Entity* Source;
        bool PushesPlayer;
        bool TurnsShot;
    } cases[] = {
        {"from an enemy", enemy, true, false},
        {"from the player", &player, false, true},
        {"from a friendly monster", friendlyNpc, false, false},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.Name);
        // Reset for each row, since the velocities left by one cloud would otherwise be read as
        // the result of the next. The player stands 15 units below the cloud, so a push gives
        // positive Y; the shot flies left towards it, so a turned shot has positive X.
        player.Position = Vector2(200, 220);
        player.Velocity = Vector2();
        shot->Position = Vector2(220, 200);
        shot->Velocity = Vector2(-4, 0);
        GetGame().ButterBeanFart(Vector2(200, 205), 60.0f, entry.Source, false);
        EXPECT_EQ(player.Velocity.Y > 0.0f, entry.PushesPlayer);
        EXPECT_EQ(shot->Velocity.X > 0.0f, entry.TurnsShot);
    }

    // Masses by bucket: reach 67, distance 60 gives a push of 2 x 7 before the scale.
    const struct
    {
        float Mass;
        float Scale;
    } masses[] = {{10, 1.0f}, {25, 0.5f}, {40, 0.2f}, {60, 0.015f}, {500, 0.015f}};
    for (const auto& entry : masses)
        EXPECT_FLOAT_EQ(GameEffectMath::ButterBeanPush(67.0f, 60.0f, entry.Mass), 14.0f * entry.Scale) << entry.Mass;

    // The new direction follows the offset from the centre and not the old flight path: a speed of
    // 10 straight along Y comes out as 2 along X.
    const Vector2 turned = GameEffectMath::TurnedAwayVelocity(Vector2(0, 10), Vector2(9, 0), 9.0f, 10.0f);
    EXPECT_NEAR(turned.X, 2.0f, 1e-4f) << "at 0.9 of the reach a shot keeps a fifth of its speed, turned away";
    EXPECT_NEAR(turned.Y, 0.0f, 1e-4f);
    // At distance zero there is no direction to turn towards, so the velocity must come back
    // unchanged.
    const Vector2 kept = GameEffectMath::TurnedAwayVelocity(Vector2(3, 4), Vector2(0, 0), 0.0f, 10.0f);
    EXPECT_EQ(kept.X, 3.0f) << "a shot at the centre is left alone";
}

TEST_F(GameServicesTest, TheAttractorPullsEnemiesAndFreePickupsWithinReach)
{
    Entity* enemy = Place(10, 0, Vector2(300, 300));
    Entity* outside = Place(10, 0, Vector2(600, 300));
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(outside, nullptr);
    File({{enemy, Vector2(300, 300)}, {outside, Vector2(600, 300)}});
    // A friction other than 1 makes the division visible: 40 / 100 / 0.5 = 0.8, negative because
    // the enemy is to the right of the centre and is pulled left.
    enemy->Friction = 0.5f;
    GetGame().UpdateStrangeAttractor(Vector2(200, 300));
    EXPECT_NEAR(enemy->Velocity.X, -40.0f / 100.0f / 0.5f, 1e-4f) << "force 40 over the distance, by friction";
    EXPECT_EQ(outside->Velocity.X, 0.0f) << "beyond 250 units";
}

TEST_F(GameServicesTest, RerollReplacesOnlyRerollableEnemiesKeepingTheirHealthRatio)
{
    // A null pointer, a pickup and a boss are each refused with false, so callers may pass them
    // without checking first.
    EXPECT_FALSE(GetGame().RerollEnemy(nullptr));
    Entity* coin = Place(5, 20, Vector2(100, 100));
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(GetGame().RerollEnemy(coin));
    Entity* boss = Place(20, 0, Vector2(200, 200));
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(GetGame().RerollEnemy(boss));

    Entity* gnat = Place(13, 0, Vector2(300, 300));
    ASSERT_NE(gnat, nullptr);
    // Half health makes the ratio testable whatever the replacement's maximum is: one with a
    // maximum of 8 would have to start at 4.
    gnat->HitPoints = gnat->MaxHitPoints * 0.5f;
    SeedRandom(5);
    ASSERT_TRUE(GetGame().RerollEnemy(gnat));
    EXPECT_FALSE(gnat->Exists());
    Entity* replacement = nullptr;
    // The old entity can still be in the list after it stops existing, so it is skipped
    // explicitly. The query asks for type 13, variant 0, so the test relies on the replacement
    // being of that kind.
    for (Entity* entity : m_world.List().QueryType(13, 0, -1, false, false))
        if (entity != gnat && entity->Exists())
            replacement = entity;
    ASSERT_NE(replacement, nullptr);
    EXPECT_FLOAT_EQ(replacement->HitPoints, replacement->MaxHitPoints * 0.5f);
}

TEST_F(GameServicesTest, FloorRerollsTouchOnlyThePickupsTheyMayChange)
{
    RoomDescriptor* room = GetGame().GetLevel().GetRoomInSlot(0);
    ASSERT_NE(room, nullptr);
    // The assertions below address the saved entities by row number, so new rows belong at the
    // end, and the room's list has to be empty before the rows are added.
    const struct
    {
        int32_t Type;
        int32_t Variant;
        int32_t SubType;
        int32_t Price;
    } records[] = {{5, 100, 44, 0}, {5, 340, 2, 0}, {5, 370, 3, 0}, {5, 380, 4, 0},
                   {5, 10, 2, 15}, {5, 20, 3, 0}, {5, 40, 1, 0}, {10, 0, 3, 0}};
    for (const auto& entry : records)
    {
        SavedEntity saved;
        saved.Type = entry.Type;
        saved.Variant = entry.Variant;
        saved.SubType = entry.SubType;
        saved.Price = entry.Price;
        room->SavedEntities.push_back(saved);
    }
    // Runs before the pickup reroll so that its effect is seen alone: row 0 loses its subtype 44,
    // while row 1 keeps its own.
    GetGame().RerollLevelCollectibles();
    EXPECT_EQ(room->SavedEntities[0].SubType, 0) << "a collectible rerolls";
    EXPECT_EQ(room->SavedEntities[1].SubType, 2);

    // Rows 1 to 3 must survive unchanged in variant, the row priced 15 becomes variant 150, and
    // the two free pickups take some variant from the drawable set. A subtype of 0 replaces the
    // old one wherever a row was rerolled.
    SeedRandom(11);
    GetGame().RerollLevelPickups(1234);
    const std::set<int32_t> drawable{10, 20, 30, 40, 50, 60, 70, 300, 350};
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(room->SavedEntities[i].Variant, records[i].Variant) << "kept: " << records[i].Variant;
    EXPECT_EQ(room->SavedEntities[1].SubType, 2);
    EXPECT_EQ(room->SavedEntities[4].Variant, 150) << "a shop pickup";
    EXPECT_EQ(room->SavedEntities[4].SubType, 0);
    for (size_t i = 5; i < 7; ++i)
    {
        EXPECT_TRUE(drawable.count(room->SavedEntities[i].Variant)) << room->SavedEntities[i].Variant;
        EXPECT_EQ(room->SavedEntities[i].SubType, 0);
    }
    EXPECT_EQ(room->SavedEntities[7].SubType, 3) << "not a pickup";
    room->SavedEntities.clear();
}

TEST_F(GameServicesTest, TextFromScriptsIsNeverAFormatAndIsCut)
{
    // Passed on as plain text. If it were used as a format, its specifiers would ask for arguments
    // that nobody supplied, which is undefined behaviour.
    GetGame().SpawnTextString(Vector2(100, 100), ColorMod(), "%s%n%x");
    const std::string longText(300, 'a');
    // Formatting yields 301 characters, 300 letters and the exclamation mark. The stored text ends
    // after 255, so the mark is lost as well.
    GetGame().SpawnText(Vector2(100, 100), ColorMod(), "%s!", longText.c_str());
    std::vector<std::string> texts;
    for (Entity* entity : m_world.List().QueryType(9001, -1, -1, false, false))
        texts.emplace_back(static_cast<Entity_Text*>(entity)->Text);
    // An assertion rather than an expectation, because the next two lines index the vector.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "%s%n%x");
    EXPECT_EQ(texts[1], std::string(255, 'a'));
}

TEST_F(GameServicesTest, ParticlesFlyOutAndKeepTheirHeightOnRequest)
{
    // Sparks keep the height they are given; a blood gib takes its own on its first step.
    GetGame().SpawnParticles(Vector2(200, 200), 66, 0, 4.0f, ColorMod(), -3.0f);
    EXPECT_EQ(Count(1000, 66), 0);
    GetGame().SpawnParticles(Vector2(200, 200), 66, 3, 4.0f, ColorMod(), -3.0f);
    // This huge height stands for "none given": the gib has to end up with the height of an
    // ordinary spawn, not with 100000.
    GetGame().SpawnParticles(Vector2(200, 200), 7, 1, 4.0f, ColorMod(), 100000.0f);
    EXPECT_EQ(Count(1000, 66), 3);
    for (Entity* entity : m_world.List().QueryType(1000, 66, -1, false, false))
        EXPECT_FLOAT_EQ(static_cast<Entity_Effect*>(entity)->m_height, -3.0f);
    // A reference effect made without the particle call. The loop below also visits it, where it
    // matches itself; the particle is the entity that really gets compared.
    auto* plain = static_cast<Entity_Effect*>(m_world.Spawn(1000, 7, Vector2(200, 200)));
    ASSERT_NE(plain, nullptr);
    for (Entity* entity : m_world.List().QueryType(1000, 7, -1, false, false))
        EXPECT_FLOAT_EQ(static_cast<Entity_Effect*>(entity)->m_height, plain->m_height);
}

TEST_F(GameServicesTest, ADailyRunGivesTheRoomsItsGoalAndBothPathFlags)
{
    struct Case
    {
        uint32_t Date;
        int32_t EndStage;
        bool AltPath;
        bool FinalPath;
    };
    // The rows cover a goal on the final path, one on the alternate path and one with neither
    // flag, so swapping the two flags would fail the test.
    const Case cases[] = {
        {20261213, 11, false, true}, // a Sunday: the hidden floor is the goal
        {20261214, 10, true, false},
        {20261216, 6, false, false},
    };
    RunStateServices& host = RunState();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Date);
        GetGame().GetDailyChallenge().Generate(c.Date);
        // Asked for again after each Generate, since the answer has to follow the challenge
        // currently set in the game.
        const RunStateServices::RunContext context = host.CurrentRunContext();
        EXPECT_TRUE(context.Present);
        EXPECT_FALSE(context.IsChallenge);
        EXPECT_EQ(context.EndStage, c.EndStage);
        EXPECT_EQ(context.AltPath, c.AltPath);
        EXPECT_EQ(context.FinalPath, c.FinalPath);
    }
    // After a reset the context must report no daily run, and the path flag of an earlier one must
    // not linger.
    GetGame().GetDailyChallenge().Reset();
    const RunStateServices::RunContext none = host.CurrentRunContext();
    EXPECT_FALSE(none.Present);
    EXPECT_FALSE(none.FinalPath);
}

// The program's hosts reach the game only while one exists: its debug font, and the floor
// changes that wait with it until it carries them out.
TEST_F(GameServicesTest, TheHostsReachTheGameOnlyWhileOneExists)
{
    GameRunHost run;
    // This reference is taken before the global pointer is cleared, so the test can still inspect
    // the game during the pass where the hosts see none.
    Game& game = GetGame();
    game.GetSeeds().InitFromStartSeed(12345);
    for (const bool present : {true, false})
    {
        SCOPED_TRACE(present ? "a game" : "no game");
        // Read again in each pass, because the first one ends with a changed seed.
        const uint32_t seed = game.GetSeeds().GetStageSeed(3);
        g_Game = present ? &game : nullptr;
        EXPECT_EQ(run.DebugFont(), present ? &game.GetFont() : nullptr);
        FloorChanges().ForgetStageSeed(3);
        // Restored before the pending changes are carried out, so the only difference between the
        // passes is whether a game existed when the request was made.
        g_Game = &game;
        EXPECT_EQ(game.GetSeeds().GetStageSeed(3), seed) << "asked, not yet carried out";
        game.CarryOutFloorChanges();
        // With a game present the request was kept and the seed changes now; without one it was
        // dropped and the seed stays.
        EXPECT_EQ(game.GetSeeds().GetStageSeed(3) != seed, present);
    }
}

// Outside a boss challenge the challenge door opens for the first player at full health,
// whatever the others hold.
TEST_F(GameServicesTest, AChallengeDoorWeighsTheFirstPlayersHearts)
{
    Level& level = GetGame().GetLevel();
    level.SetStage(3, 0);
    level.SeedFloor(1);
    const RoomConfig::Room challenge = FloorLayout(ROOM_CHALLENGE);
    LevelGenerator::Room room;
    // The room count is the next free list index, so the new room is appended after those already
    // on the level.
    room.ListIndex = level.GetRoomCount();
    room.X = 4;
    room.Y = 4;
    room.Shape = challenge.Shape;
    room.DoorMask = static_cast<uint8_t>(challenge.Doors);
    // The door query further down looks the room up by its grid position, so the test stops here
    // if the room could not be placed.
    ASSERT_TRUE(level.PlaceRoom(room, &challenge, 1));
    Entity_Player players[2];
    for (Entity_Player& player : players)
    {
        player.Health.MaxHearts = 6;
        GetGame().GetPlayerManager().AddPlayer(&player);
    }
    const PlayerLeaveGuard leave0(GetGame().GetPlayerManager(), players[0]);
    const PlayerLeaveGuard leave1(GetGame().GetPlayerManager(), players[1]);
    // The rows mirror each other: 6 of 6 hearts opens the door although the second player has 2,
    // and 2 of 6 keeps it shut although the second is full.
    const struct
    {
        int32_t FirstHearts, SecondHearts;
        bool Opens;
    } cases[] = {{6, 2, true}, {2, 6, false}};
    GameFloor floor;
    for (const auto& c : cases)
    {
        players[0].Health.Hearts = c.FirstHearts;
        players[1].Health.Hearts = c.SecondHearts;
        // The grid index is column plus 13 times row, so the room at column 4, row 4 is 56.
        EXPECT_EQ(floor.CanOpenChallengeRoom(4 + 13 * 4), c.Opens) << c.FirstHearts << " and " << c.SecondHearts;
    }
}

// Needs no fixture, as the function depends on its argument alone. The 64 consecutive draws are
// four times the sixteen allowed values, so the set must be complete as well as free of 13.
TEST(GameHallucinationBackdrop, RandomBackdropsAreTheOrdinaryOnes)
{
    std::set<int32_t> types;
    for (uint32_t draw = 0; draw < 64; ++draw)
        types.insert(GameEffectMath::HallucinationBackdrop(draw));
    EXPECT_EQ(types, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17}));
}

} // namespace
