/*
 * Spawns one effect at a time in a small test world and checks what it does to pickups, enemies,
 * rocks and the player: a returning hook, fireworks, a capture ball, a rock-breaking vortex, a
 * laser orb and a decoy. A test sets the fields it needs after SpawnEffect, then advances the
 * effect either with its own Update() or with File(), which steps the orb and the decoy as well as
 * filing placed entities for queries. Things to be found by a query are therefore placed and filed
 * before the effect acts. Tables that run several cases in one world remove their entities between
 * rows, so that one case can't disturb the next.
 */
#include <set>
#include <vector>

#include "EffectWorld.h"
#include "Graphics/BlendMode.h"
#include "Math/Random.h"
#include "core/ids/ChallengeIds.h"
#include "entity/ChallengeEnemyLists.h"
#include "entity/EntityConfig.h"
#include "grid/GridEntity.h"
#include "pickups/Entity_Pickup.h"
#include "room/Room.h"

namespace {

using ZIRK::Math::Vector2;

TEST_F(EffectTest, AHookFetchesOnlyAFreePickupAndComesBackAtSpeedFifteen)
{
    // Price is the only thing that differs between the rows: 0 is a free pickup, 5 one that is for
    // sale.
    const struct
    {
        int32_t Price;
        bool Grabbed;
    } rows[] = {{0, true}, {5, false}};
    HitRecordingPlayer player;
    AddPlayer(player, Cell(1, 3));
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.Price);
        auto* coin = dynamic_cast<Entity_Pickup*>(Place(5, 20, Cell(6, 3)));
        ASSERT_NE(coin, nullptr);
        // The hook's query must be able to find the coin, so its collision class is widened before
        // filing, and the check after File() makes sure the step didn't narrow it again. Otherwise
        // the second row could pass merely because the coin was never seen.
        coin->SetEntityCollisionClass(EntityCollisionClass::All);
        File();
        ASSERT_EQ(coin->GetEntityCollisionClass(), EntityCollisionClass::All) << "filed for the hook's query";
        coin->Price = row.Price;
        Entity_Effect* hook = SpawnEffect(60, Cell(6, 3));
        ASSERT_NE(hook, nullptr);
        // The parent is where the hook flies back to. The player stands at column 1 and the hook
        // at column 6, so homeward is negative X.
        hook->SetParent(&player);
        hook->Size = 10.0f;
        // One update from 30 tells the two outcomes apart: a miss only counts down to 29, while a
        // catch cuts the timeout to 2 or less.
        hook->SetTimeout(30);
        hook->Update();
        EXPECT_EQ(hook->GetChild() == coin, row.Grabbed);
        if (row.Grabbed)
        {
            EXPECT_NEAR(hook->Velocity.Length(), 15.0f, 1e-3f);
            EXPECT_LT(hook->Velocity.X, 0.0f) << "back towards the player";
            EXPECT_LE(hook->GetTimeout(), 2);
        }
        else
            EXPECT_EQ(hook->GetTimeout(), 29) << "still flying out";
        hook->Remove();
        coin->Remove();
    }
}

// Runs the same rocket under thirty seeds, since one run could hit a count between five and seven
// by luck.
TEST_F(EffectTest, ARocketAlwaysBurstsIntoFiveToSevenSparks)
{
    std::set<int> counts;
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        SeedRandom(seed);
        Entity_Effect* rocket = SpawnEffect(104, Cell(6, 3), 1);
        ASSERT_NE(rocket, nullptr);
        // With a timeout of 1 the first update uses up the timer and leaves the rocket in place;
        // the second removes it and throws the sparks.
        rocket->SetTimeout(1);
        // Taken again for each seed, after the rocket is spawned and before it bursts, so that
        // just the entities made by this burst are counted. The set compares addresses, which are
        // only meaningful within one pass.
        std::set<const Entity*> before;
        for (const Entity* entity : m_world.List().GetRoomList())
            before.insert(entity);
        rocket->Update();
        EXPECT_TRUE(rocket->Exists()) << "dies with its timeout first";
        rocket->Update();
        EXPECT_FALSE(rocket->Exists());
        int sparks = 0;
        for (const Entity* entity : m_world.List().GetRoomList())
            sparks += entity->Type == 1000 && entity->Variant == 104 && entity->SubType == 3 && entity->Exists() && before.count(entity) == 0;
        EXPECT_GE(sparks, 5);
        EXPECT_LE(sparks, 7);
        counts.insert(sparks);
        // Clears the sparks of this seed, which would otherwise pile up in the room through thirty
        // passes.
        for (Entity* entity : m_world.List().GetRoomList())
            if (entity->Type == 1000 && entity->Variant == 104)
                entity->Remove();
    }
    // A rocket that threw six sparks for each seed would pass the range checks above; two
    // different counts show that the number is really drawn.
    EXPECT_GE(counts.size(), 2u);
}

// Spawns the five firework subtypes side by side and checks the looks given to them at spawn, then
// runs the burst to its end.
TEST_F(EffectTest, EachFireworkPieceShowsItsOwnLookAndTheBurstEndsWithItsFlash)
{
    // The particle names checked below depend on this seed and on the order of the five spawns,
    // because they draw from the same random sequence. Adding a draw or swapping two spawns can
    // change the names.
    SeedRandom(7);
    Entity_Effect* launcher = SpawnEffect(104, Cell(2, 3), 0);
    Entity_Effect* rocket = SpawnEffect(104, Cell(4, 3), 1);
    Entity_Effect* burst = SpawnEffect(104, Cell(6, 3), 2);
    Entity_Effect* spark = SpawnEffect(104, Cell(8, 3), 3);
    Entity_Effect* trail = SpawnEffect(104, Cell(10, 3), 4);
    ASSERT_TRUE(launcher && rocket && burst && spark && trail);
    EXPECT_FALSE(launcher->Visible);
    for (const Entity_Effect* piece : {rocket, burst, spark, trail})
        EXPECT_TRUE(piece->Visible);
    EXPECT_EQ(rocket->GetSprite().MainAnimation.GetName(), "Projectile");
    // The sum is checked rather than the three parts, because the hue is random and only the
    // scaling is fixed.
    const float* tint = rocket->GetSprite().Color.Tint;
    EXPECT_NEAR(tint[0] + tint[1] + tint[2], 1.0f, 1e-5f) << "the rocket's colour is scaled to a sum of one";
    EXPECT_EQ(rocket->GetSprite().Rotation, 0.0f);
    EXPECT_EQ(burst->GetSprite().MainAnimation.GetName(), "Explode");
    // Seed 7 picks these specks and turns.
    EXPECT_EQ(spark->GetSprite().MainAnimation.GetName(), "Particle4");
    EXPECT_EQ(trail->GetSprite().MainAnimation.GetName(), "Particle1");
    for (const Entity_Effect* piece : {rocket, burst, spark, trail})
    {
        ASSERT_FALSE(piece->GetSprite().LayerStates.empty());
        // A destination factor of one keeps what is already drawn in full and adds the piece on
        // top, which is what makes it glow.
        EXPECT_EQ(piece->GetSprite().LayerStates.front().BlendMode.DstRGB, ZIRK::Graphics::BlendMode::FACTOR_ONE)
            << "glows";
    }
    // The rocket is left out because it stays at exactly 0, as checked above. The others get a
    // random turn from -180 up to but not including 180, and being different from 0 shows that a
    // turn was set at all.
    for (const Entity_Effect* piece : {launcher, burst, spark, trail})
    {
        EXPECT_GE(piece->GetSprite().Rotation, -180.0f);
        EXPECT_LT(piece->GetSprite().Rotation, 180.0f);
        EXPECT_NE(piece->GetSprite().Rotation, 0.0f);
    }
    int steps = 0;
    // The cap of 100 turns a burst that never ends into a failed check instead of a hang. Loops
    // below that wait for an effect use the same kind of limit.
    while (burst->Exists() && steps < 100)
    {
        burst->Update();
        ++steps;
    }
    EXPECT_FALSE(burst->Exists());
    EXPECT_GE(steps, 10) << "the burst lasts its flash";
    EXPECT_LE(steps, 14);
}

TEST_F(EffectTest, ACaptureBallEndsThirtyFramesAfterItLandsAndStoresNothingWhenItCaughtNothing)
{
    HitRecordingPlayer player;
    AddPlayer(player, Cell(1, 3));
    Entity_Effect* ball = SpawnEffect(81, Cell(6, 3));
    ASSERT_NE(ball, nullptr);
    ball->SetParent(&player);
    // Height is kept in PositionOffset.Y, where negative is up: the ball starts 60 above the floor
    // and has landed once the offset is no longer below 0.
    EXPECT_EQ(ball->PositionOffset.Y, -60.0f);
    ball->Velocity = Vector2(3.0f, 0.0f);
    int flight = 0;
    while (ball->PositionOffset.Y < 0.0f && flight < 200)
    {
        ball->Update();
        ++flight;
    }
    EXPECT_GT(flight, 5);
    // Landing stops the sideways motion on the same update that ends the loop, so the ball doesn't
    // slide.
    EXPECT_EQ(ball->Velocity, Vector2());
    // Counted from the update after landing, so the length of the flight doesn't matter to the
    // thirty.
    int after = 0;
    while (ball->Exists() && after < 200)
    {
        ball->Update();
        ++after;
    }
    EXPECT_EQ(after, 30);
    // A record whose Type is 0 stands for an empty ball.
    EXPECT_EQ(player.FriendBallEnemy.Type, 0);
}

// An empty ball thrown by the player over an enemy within 10 takes it in.
TEST_F(EffectTest, ACaptureBallCatchesOnlyAnEnemyThatIsNotAFriendAndOnlyForAPlayer)
{
    // The second and third rows each change one condition of the first, so a failure points at the
    // rule that broke.
    const struct
    {
        const char* Case;
        bool Friendly;
        bool PlayerParent;
        bool Caught;
    } rows[] = {
        {"an enemy", false, true, true},
        {"a friend", true, true, false},
        {"a ball without a player", false, false, false},
    };
    HitRecordingPlayer player;
    AddPlayer(player, Cell(1, 3));
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.Case);
        // The player is shared by the rows, so the record is emptied here; the catch of the first
        // row would otherwise still be there when the later rows expect 0.
        player.FriendBallEnemy = Entity_Player::FriendBallRecord();
        Entity* enemy = Place(11, 0, Cell(6, 3) + Vector2(4, 0));
        ASSERT_NE(enemy, nullptr);
        if (row.Friendly)
            enemy->AddEntityFlags(EntityFlag::Friendly);
        File();
        // Read before the ball exists, since a caught enemy is gone afterwards and its health can
        // only be compared with the player's record.
        const float health = enemy->HitPoints;
        Entity_Effect* ball = SpawnEffect(81, Cell(6, 3));
        ASSERT_NE(ball, nullptr);
        if (row.PlayerParent)
            ball->SetParent(&player);
        ball->Velocity = Vector2(2.0f, 0.0f);
        ball->Update();
        EXPECT_EQ(enemy->Exists(), !row.Caught);
        // Catching switches the ball from subtype 0 to 3 within the same update that removes the
        // enemy and fills the record.
        EXPECT_EQ(ball->SubType, row.Caught ? 3 : 0);
        EXPECT_EQ(player.FriendBallEnemy.Type, row.Caught ? 11 : 0);
        if (row.Caught)
        {
            EXPECT_FLOAT_EQ(player.FriendBallEnemy.HitPoints, health);
            // The starting speed of 2 is multiplied by 0.98, the loss of one frame, and by 0.3 for
            // the catch: 2 * 0.98 * 0.3 = 0.588.
            EXPECT_NEAR(ball->Velocity.X, 2.0f * 0.98f * 0.3f, 1e-4f) << "slowed by what it caught";
        }
        ball->Remove();
        enemy->Remove();
        m_placed.clear();
    }
}

// Spawns the ball with subtype 1, the full one, and ends it at once instead of letting it fly,
// because the release happens when the ball dies.
TEST_F(EffectTest, AFullCaptureBallReleasesTheStoredEnemyAsAFriendForGood)
{
    HitRecordingPlayer player;
    AddPlayer(player, Cell(1, 3));
    // The 7 is the stored health and must come back on the released enemy, so it differs from the
    // 10 beside it.
    player.FriendBallEnemy = Entity_Player::FriendBallRecord{11, 0, 0, -1, 7.0f, 10.0f};
    Entity_Effect* ball = SpawnEffect(81, Cell(6, 3), 1);
    ASSERT_NE(ball, nullptr);
    ball->SetParent(&player);
    std::set<const Entity*> before;
    for (const Entity* entity : m_world.List().GetUpdateList())
        before.insert(entity);
    // Die() only marks the ball; the update that follows releases the enemy and removes the ball.
    ball->Die();
    ball->Update();
    EXPECT_FALSE(ball->Exists());
    // The search looks for a living entity of the stored type that wasn't in the list before the
    // ball died.
    Entity* released = nullptr;
    for (Entity* entity : m_world.List().GetUpdateList())
        if (entity->Type == 11 && entity->Exists() && before.count(entity) == 0)
            released = entity;
    ASSERT_NE(released, nullptr);
    EXPECT_TRUE(released->HasEntityFlags(EntityFlag::Friendly));
    // A friend must not keep the doors of the room closed, as an enemy would.
    EXPECT_FALSE(released->CanShutDoors());
    EXPECT_FLOAT_EQ(released->HitPoints, 7.0f);
    EXPECT_LT(released->Position.Distance(Cell(6, 3)), 40.0f);
    EXPECT_EQ(player.FriendBallEnemy.Type, 0) << "the ball is empty again";
}

// An empty full ball lets out nothing, except in the friends' challenge: there it lets out an
// enemy of the program's first list (its kind's configured health) as a friend for good.
TEST_F(EffectTest, InTheFriendsChallengeAnEmptyFullBallReleasesAnEnemyOfTheFirstList)
{
    // The enemy lists are shared beyond this test. Clearing them in a destructor also works when
    // an ASSERT leaves the test early.
    struct EmptiedAtEnd
    {
        ~EmptiedAtEnd() { ChallengeEnemies().Clear(); }
    } emptied;
    // The two lists hold different types, so a pick from the wrong list shows up as type 14. The
    // 99 is a decoy value: the released enemy has to have 18, its configured health, and not the
    // number from the list.
    ASSERT_TRUE(ChallengeEnemies().Add(0, {11, 1, 0, 99.0f}));
    ASSERT_TRUE(ChallengeEnemies().Add(1, {14, 0, 0, 99.0f}));
    HitRecordingPlayer player;
    AddPlayer(player, Cell(1, 3));
    // The ordinary game has to come first. It releases nothing, so the second pass starts without
    // leftovers; the other way round, the enemy released earlier would still be counted.
    for (const int32_t challenge : {0, static_cast<int32_t>(ChallengeFriendsCharge)})
    {
        SCOPED_TRACE(challenge);
        GetGame().Challenge = challenge;
        Entity_Effect* ball = SpawnEffect(81, Cell(6, 3), 1);
        ASSERT_NE(ball, nullptr);
        ball->SetParent(&player);
        ball->Die();
        ball->Update();
        std::vector<Entity*> released;
        // Both types are collected, so that an enemy from the second list would be counted too.
        for (Entity* entity : m_world.List().GetUpdateList())
            if ((entity->Type == 11 || entity->Type == 14) && entity->Exists())
                released.push_back(entity);
        ASSERT_EQ(released.size(), challenge == 0 ? 0u : 1u);
        if (released.empty())
            continue;
        EXPECT_EQ(released[0]->Type, 11);
        EXPECT_EQ(released[0]->Variant, 1);
        EXPECT_TRUE(released[0]->HasEntityFlags(EntityFlag::Friendly));
        EXPECT_FLOAT_EQ(released[0]->HitPoints, 18.0f);
        EXPECT_EQ(player.FriendBallEnemy.Type, 0);
    }
}

// Rocks at 40 and 80 from the vortex lie in its second and third rings.
TEST_F(EffectTest, TheVortexBreaksRocksInRingsThirtyTwoWideOneRingEveryTwentyTwoFrames)
{
    const Vector2 centre = Cell(6, 3);
    const int near = GetRoom().GetGridIndex(centre + Vector2(40, 0));
    const int far = GetRoom().GetGridIndex(centre + Vector2(80, 0));
    ASSERT_TRUE(GetRoom().SpawnGridEntity(near, GridEntityType::Rock, 0, 3, 0));
    ASSERT_TRUE(GetRoom().SpawnGridEntity(far, GridEntityType::Rock, 0, 5, 0));
    Entity_Effect* vortex = SpawnEffect(107, centre);
    ASSERT_NE(vortex, nullptr);
    EXPECT_EQ(vortex->PositionOffset.Y, -32.0f);
    int fall = 0;
    // State stays 0 while the vortex falls. From -32, one a frame, it stands at -11 after 21
    // frames and passes it on the 22nd.
    while (vortex->State == 0 && fall < 100)
    {
        vortex->Update();
        ++fall;
    }
    EXPECT_EQ(fall, 22) << "falls in one a frame until it passes -11";
    EXPECT_EQ(vortex->GetTimeout(), 179);
    // A rock counts as broken when its cell is empty, when the cell holds another type, or when
    // the rock is still there in state 2.
    auto standing = [&](int index) {
        const GridEntity* rock = GetRoom().GridEntityInCell(index);
        return rock != nullptr && rock->GetType() == GridEntityType::Rock && rock->GetState() != 2;
    };
    int steps = 0;
    while (standing(near) && steps < 100)
    {
        vortex->Update();
        ++steps;
    }
    // The timeout is read before it counts down: the update that finds 154 breaks the ring and
    // leaves 153.
    EXPECT_EQ(vortex->GetTimeout(), 153) << "the second ring breaks at 154 frames left";
    EXPECT_TRUE(standing(far));
    // From 153, these 21 updates bring the timeout to 132 with the far rock still whole. The next
    // update finds 132, which is 154 - 22, and breaks the third ring.
    for (int step = 0; step < 21; ++step)
        vortex->Update();
    EXPECT_TRUE(standing(far)) << "the next ring waits 22 frames";
    vortex->Update();
    EXPECT_FALSE(standing(far));
    EXPECT_EQ(vortex->Position, centre) << "held where it fell in";
}

// A gaper 100 from the vortex is drawn in; one within 50 is hurt on even frames.
TEST_F(EffectTest, TheVortexPullsEnemiesInAndHurtsThoseClose)
{
    Entity_Effect* vortex = SpawnEffect(107, Cell(6, 3));
    ASSERT_NE(vortex, nullptr);
    // Lets the vortex finish its fall before an enemy is placed, so that the pull measured below
    // is that of state 1.
    for (int step = 0; step < 40 && vortex->State == 0; ++step)
        vortex->Update();
    ASSERT_EQ(vortex->State, 1);
    Entity* enemy = Place(11, 0, Cell(6, 3) + Vector2(100, 0));
    ASSERT_NE(enemy, nullptr);
    File();
    // Set after File(), so that the single update below starts from a known velocity.
    enemy->Velocity = Vector2(3.0f, 0.0f);
    vortex->Update();
    // The pull fades linearly with distance and is gone at 280. At 100 the share is 180 / 280 *
    // 0.6, about 0.386, which makes a pull of about 38.6 towards the centre.
    const float share = (280.0f - 100.0f) / 280.0f * 0.6f;
    // The pull is turned by 8, so enemies spiral in instead of heading straight for the centre.
    // Almost nothing is kept of the enemy's own velocity: 3 becomes 0.00003.
    const Vector2 expected = Vector2(-100.0f * share, 0.0f).Rotated(8.0f) + Vector2(3.0f, 0.0f) * 0.00001f;
    EXPECT_NEAR(enemy->Velocity.X, expected.X, 1e-3f);
    EXPECT_NEAR(enemy->Velocity.Y, expected.Y, 1e-3f);
    Entity* close = Place(11, 0, Cell(6, 3) + Vector2(30, 0));
    ASSERT_NE(close, nullptr);
    const float farHealth = enemy->HitPoints;
    const float closeHealth = close->HitPoints;
    // Hurting depends on the parity of the frame. Two steps in a row contain one even frame
    // whatever the count is now, so the test doesn't depend on where it starts.
    File();
    File();
    EXPECT_LT(close->HitPoints, closeHealth) << "hurt on one of two frames";
    EXPECT_EQ(enemy->HitPoints, farHealth) << "too far to be hurt";
}

// The orb of the player's laser hits what lies within its size every other frame.
TEST_F(EffectTest, AnOrbHurtsAnEnemyInReachAndNotOneOutOfIt)
{
    HitRecordingPlayer player;
    AddPlayer(player, Cell(1, 3));
    Entity* inside = Place(11, 0, Cell(6, 3) + Vector2(8, 0));
    Entity* outside = Place(11, 0, Cell(6, 3) + Vector2(0, 70));
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(outside, nullptr);
    File();
    const float insideHealth = inside->HitPoints;
    const float outsideHealth = outside->HitPoints;
    // The orb takes over its damage when it first steps, so parent, damage, size and timeout are
    // set between the spawn and the first File().
    Entity_Effect* orb = SpawnEffect(113, Cell(6, 3));
    ASSERT_NE(orb, nullptr);
    orb->SetParent(&player);
    orb->SetCollisionDamage(2.0f);
    orb->Size = 12.0f;
    orb->SetTimeout(36);
    // With a hit every other frame, three steps hold at least one hit even if the first does
    // nothing but start the orb.
    File();
    File();
    File();
    EXPECT_EQ(orb->State, 1);
    EXPECT_FLOAT_EQ(orb->Orb.Damage, 2.0f) << "the damage it started with";
    EXPECT_LT(inside->HitPoints, insideHealth);
    EXPECT_EQ(outside->HitPoints, outsideHealth);
}

// A formed player's orb charms a hit enemy into a blue fly for him: on every hit while the orb
// lasts a while (fifteen hits in thirty frames), rarely while it lasts for good.
TEST_F(EffectTest, AFormedPlayersOrbCharmsRarelyWhenItLastsForGood)
{
    // A timeout of 36 outlasts the thirty frames run below, and hits on every other frame make 30
    // / 2 = 15 flies. A timeout of -1 stands for an orb that lasts for good.
    const struct
    {
        int32_t Timeout;
        int32_t Flies;
    } cases[] = {{36, 15}, {-1, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Timeout);
        HitRecordingPlayer player;
        AddPlayer(player, Cell(1, 3));
        // Three in the first form counter is what makes the player count as formed.
        player.Inventory.PlayerFormCounters[0] = 3;
        Entity* enemy = Place(11, 0, Cell(6, 3) + Vector2(8, 0));
        ASSERT_NE(enemy, nullptr);
        // The enemy must survive all thirty frames, or the hits would stop early and the count of
        // flies would fall short.
        enemy->HitPoints = enemy->MaxHitPoints = 10000.0f;
        File();
        Entity_Effect* orb = SpawnEffect(113, Cell(6, 3));
        ASSERT_NE(orb, nullptr);
        orb->SetParent(&player);
        orb->SetCollisionDamage(0.5f);
        orb->Size = 12.0f;
        orb->SetTimeout(c.Timeout);
        for (int frame = 0; frame < 30; ++frame)
            File();
        EXPECT_EQ(player.GetNumBlueFlies(), c.Flies);
        orb->Remove();
        enemy->Remove();
        m_placed.clear();
        // The player is a local of this pass, so he is taken out of the manager before he is
        // destroyed, and the next pass adds a new one.
        GetGame().GetPlayerManager().RemoveAllPlayers();
        File();
    }
}

// A dwindling orb starts half as large again and shrinks by 0.035 a frame down to 0.1, where it
// dies and fades out.
TEST_F(EffectTest, ADwindlingOrbShrinksAndWeakensToATenthAndEnds)
{
    Entity_Effect* orb = SpawnEffect(113, Cell(6, 3));
    ASSERT_NE(orb, nullptr);
    // This bit in the orb's tear flags selects the dwindling kind. It has to be set before the
    // first update, which applies the larger starting size.
    orb->Orb.TearFlags = 1ull << 21;
    // Orb.Scale is the size relative to the configured radius, so a size of twice the base starts
    // at scale 2; 1 stands in for the radius when there is no configuration.
    const float base = orb->GetConfig() != nullptr ? orb->GetConfig()->CollisionRadius : 1.0f;
    orb->Size = base * 2.0f;
    orb->SetCollisionDamage(3.0f);
    orb->Update();
    // Growth and the first shrink fall in the same update: 2 * 1.5 - 0.035 = 2.965.
    EXPECT_NEAR(orb->Orb.Scale, 2.0f * 1.5f - 0.035f, 1e-4f);
    EXPECT_NEAR(orb->CollisionDamage, 3.0f - 0.08f, 1e-4f);
    EXPECT_NEAR(orb->Size, base * orb->Orb.Scale, 1e-4f);
    // Starts at 1 because the update above already counts.
    int steps = 1;
    while (!orb->IsDead() && steps < 200)
    {
        // Damage drops by 0.08 a frame and reaches its floor of 0.1 after about 37 frames, long
        // before the orb ends, so from there on it must hold.
        EXPECT_GE(orb->CollisionDamage, 0.1f - 1e-6f);
        orb->Update();
        ++steps;
    }
    EXPECT_TRUE(orb->IsDead());
    // From 3.0 down to 0.1 at 0.035 a frame is 2.9 / 0.035, about 82.9, so 83 steps; the range
    // leaves room for rounding.
    EXPECT_GE(steps, 82);
    EXPECT_LE(steps, 85);
    // Then it fades out with its own animation and is gone.
    for (int fade = 0; orb->Exists() && fade < 60; ++fade)
        orb->Update();
    EXPECT_FALSE(orb->Exists());
}

// A decoy over an enemy lives through its first ten frames and breaks on the eleventh; off the
// floor it breaks at once.
TEST_F(EffectTest, ADecoyBreaksOnWhatItTouchesOnlyAfterItsFirstTenFrames)
{
    // StepsAlive counts the steps after which the decoy still exists: 10 means that the eleventh
    // broke it, 0 that the first did, and 40 that it outlived the loop.
    const struct
    {
        const char* Case;
        Vector2 Position;
        bool Enemy;
        int StepsAlive;
    } rows[] = {
        {"over an enemy", Cell(6, 3), true, 10},
        {"off the floor", Cell(6, 3) + Vector2(0, -200), false, 0},
        {"on open floor", Cell(6, 3), false, 40},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.Case);
        Entity* enemy = row.Enemy ? Place(11, 0, row.Position) : nullptr;
        File();
        // Shards of an earlier row may still lie in the room, so only the difference is checked.
        const int32_t shards = Count(12);
        Entity_Effect* decoy = SpawnEffect(84, row.Position);
        ASSERT_NE(decoy, nullptr);
        decoy->Size = 10.0f;
        int steps = 0;
        while (steps < 40)
        {
            // File() serves as the step here, because the decoy can only touch an enemy that is
            // filed in the world.
            File();
            if (!decoy->Exists())
                break;
            ++steps;
        }
        EXPECT_EQ(steps, row.StepsAlive);
        if (row.StepsAlive < 40)
        {
            EXPECT_EQ(Count(12) - shards, 1) << "breaks into shards";
        }
        if (decoy->Exists())
            decoy->Remove();
        if (enemy != nullptr)
            enemy->Remove();
        m_placed.clear();
    }
}

// While its player fires right, the decoy fires a tear of its own right at ten times the shot speed,
// and then waits the player's fire delay.
TEST_F(EffectTest, ADecoyShootsWithItsPlayer)
{
    HitRecordingPlayer player;
    AddPlayer(player, Cell(1, 1));
    player.Stats.ShotSpeed = 1.2f;
    player.Stats.MaxFireDelay = 10;
    Entity_Effect* decoy = SpawnEffect(84, Cell(6, 3));
    ASSERT_NE(decoy, nullptr);
    decoy->SetParent(&player);
    decoy->Size = 10.0f;
    // Searches the list anew on each call, so that a result never holds tears from before the last
    // update.
    auto tears = [&] {
        std::vector<Entity*> found;
        for (Entity* entity : m_world.List().GetUpdateList())
            if (entity->Type == 2 && entity->Exists())
                found.push_back(entity);
        return found;
    };
    // -1 means that the player isn't firing; 2 is to the right.
    player.Weapons.FireDirection = -1;
    decoy->Update();
    EXPECT_TRUE(tears().empty()) << "quiet while the player does not fire";
    player.Weapons.FireDirection = 2;
    decoy->Update();
    ASSERT_EQ(tears().size(), 1u);
    // Ten times the shot speed of 1.2 is 12; the tolerance allows for a small deviation of the
    // tear.
    EXPECT_NEAR(tears()[0]->Velocity.X, 12.0f, 0.5f);
    // State holds the wait: the fire delay of 10 plus one. Ten updates bring it down to 1 without
    // a shot, and the eleventh ends the wait and fires the second tear.
    EXPECT_EQ(decoy->State, 11);
    EXPECT_FALSE(decoy->GetSprite().FlipX);
    for (int step = 0; step < 10; ++step)
        decoy->Update();
    EXPECT_EQ(tears().size(), 1u) << "waits the fire delay";
    decoy->Update();
    EXPECT_EQ(tears().size(), 2u);
}

} // namespace
