/*
 * Runs single room effects through their lifetimes and checks what they do to enemies, players and
 * the room. A test spawns an effect, then either calls its Update directly, so that nothing else
 * in the room moves on, or steps the whole world when frame timing or the other entities matter.
 * Most enemies an effect has to hit are placed and filed with one world step before the effect is
 * spawned. Countdowns are checked on both sides of the value at which something happens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EffectWorld.h"
#include "PlayerLeaveGuard.h"
#include "level/RoomDescriptor.h"
#include "room/Room.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

class SwirlTest : public EffectTest
{
protected:
    // Goes by the object's class rather than its type number and skips removed lasers, so beams
    // taken away earlier do not count. The vector is a snapshot of borrowed pointers.
    std::vector<Entity_Laser*> Lasers()
    {
        std::vector<Entity_Laser*> found;
        for (Entity* entity : m_world.List().GetRoomList())
            if (auto* laser = dynamic_cast<Entity_Laser*>(entity); laser != nullptr && laser->Exists())
                found.push_back(laser);
        return found;
    }
    // Unlike Count, which looks at variants of type 1000, this matches the type of an entity
    // whatever its variant.
    int32_t CountType(int32_t type)
    {
        int32_t count = 0;
        for (const Entity* entity : m_world.List().GetRoomList())
            count += entity->Type == type && entity->Exists() ? 1 : 0;
        return count;
    }
    // The update that ends the effect is counted too. An effect already gone gives 0, and a result
    // of 1000 means it outlasted the limit.
    static int StepsUntilGone(Entity_Effect& effect)
    {
        int steps = 0;
        while (effect.Exists() && steps < 1000)
        {
            effect.Update();
            ++steps;
        }
        return steps;
    }
    // Steps the effect alone until its timeout reads the value.
    static void StepToTimeout(Entity_Effect& effect, int32_t timeout)
    {
        // Stops before the update that starts from the wanted timeout, so the caller can look at
        // the room on either side of it. If the value never comes up, the loop gives up silently
        // after 200 updates and the caller's checks have to notice.
        for (int guard = 0; guard < 200 && effect.GetTimeout() != timeout; ++guard)
            effect.Update();
    }
};

TEST_F(SwirlTest, TheBeamSwirlFiresOneBeamPerShotOfThePlayerAtForty)
{
    const struct
    {
        // An item of 0 means that the player is given nothing, which makes the first row the plain
        // case of one beam.
        int32_t Item;
        size_t Beams;
    } rows[] = {{0, 1}, {2, 3}, {153, 4}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.Item);
        HitRecordingPlayer player;
        AddPlayer(player, Cell(1, 3));
        if (row.Item != 0)
            player.Inventory.CollectibleNum[row.Item] = 1;
        Entity_Effect* swirl = SpawnEffect(71, Cell(6, 3));
        ASSERT_NE(swirl, nullptr);
        EXPECT_EQ(swirl->GetTimeout(), 90);
        swirl->SetRotation(30.0f);
        StepToTimeout(*swirl, 40);
        // Reaching forty fires nothing yet; the beams come from the next update, which starts at
        // forty.
        EXPECT_TRUE(Lasers().empty());
        swirl->Update();
        const std::vector<Entity_Laser*> beams = Lasers();
        EXPECT_EQ(beams.size(), row.Beams);
        // With the swirl at 30 degrees, a beam may start anywhere from 24 to 36; the extra
        // thousandth absorbs float rounding.
        for (const Entity_Laser* beam : beams)
            EXPECT_NEAR(beam->StartAngleDegrees, 30.0f, 6.0f + 1e-3f) << "around the swirl's rotation";
        swirl->Update();
        EXPECT_EQ(Lasers().size(), row.Beams) << "only at forty";
        // Removed beams no longer exist for Lasers, so the next row starts from none. The loop
        // walks a snapshot, which removal cannot change.
        for (Entity_Laser* beam : Lasers())
            beam->Remove();
        swirl->Remove();
        // The player is local to this pass, so the manager has to let go of it before the next row
        // adds another.
        GetGame().GetPlayerManager().RemoveAllPlayers();
    }
}

TEST_F(SwirlTest, TheBeamSwirlHurtsEnemiesWithThePlayersDamageEverySecondFrame)
{
    Entity* crawler = Place(11, 0, Cell(6, 3) + Vector2(10, 0));
    ASSERT_NE(crawler, nullptr);
    File();
    HitRecordingPlayer player;
    AddPlayer(player, Cell(0, 0));
    player.Stats.Damage = 6.0f;
    Entity_Effect* swirl = SpawnEffect(71, Cell(6, 3));
    ASSERT_NE(swirl, nullptr);
    StepToTimeout(*swirl, 60);
    // Read after the countdown, so that damage dealt on the way to sixty is left out.
    const float health = crawler->HitPoints;
    // With a hit every second frame, two frames in a row contain one whichever frame the count
    // starts on.
    m_world.Step(2);
    EXPECT_LT(crawler->HitPoints, health);
    // One hit of 6 or two making 12 leave no remainder, while a loss of 4 would.
    EXPECT_EQ(std::fmod(health - crawler->HitPoints, 6.0f), 0.0f) << "in hits of the player's damage";
}

TEST_F(SwirlTest, TheLaserCrossFiresFourBeamsAtTwentySix)
{
    Entity_Effect* cross = SpawnEffect(110, Cell(6, 3));
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->GetTimeout(), 60);
    // Set before the beams fire, because they are expected to take the offset over from the cross.
    cross->PositionOffset = Vector2(0, -12);
    StepToTimeout(*cross, 26);
    EXPECT_TRUE(Lasers().empty());
    cross->Update();
    std::vector<float> angles;
    for (const Entity_Laser* laser : Lasers())
    {
        angles.push_back(laser->StartAngleDegrees);
        EXPECT_EQ(laser->Variant, 1);
        EXPECT_EQ(laser->Timeout, 25);
        EXPECT_EQ(laser->PositionOffset, Vector2(0, -12));
        EXPECT_EQ(laser->GetParent(), cross);
    }
    // Sorted because the order in which the beams were added to the room does not matter here.
    std::sort(angles.begin(), angles.end());
    EXPECT_EQ(angles, (std::vector<float>{0.0f, 90.0f, 180.0f, 270.0f}));
    // The scale follows the countdown over 40, so at 26 it is 0.65 on both axes.
    EXPECT_EQ(cross->GetSpriteScale(), Vector2(26.0f / 40.0f, 26.0f / 40.0f));
}

TEST_F(SwirlTest, TheHomingTrailCountsDownTwiceAsFastHurtsAndLeavesCreep)
{
    HitRecordingPlayer player;
    AddPlayer(player, Cell(6, 3));
    Entity_Effect* trail = SpawnEffect(96, Cell(6, 3) + Vector2(4, 0));
    ASSERT_NE(trail, nullptr);
    trail->Size = 10.0f;
    trail->SetTimeout(40);
    for (int step = 0; step < 10; ++step)
        trail->Update();
    // Ten updates at two frames each take 40 down to 20.
    EXPECT_EQ(trail->GetTimeout(), 20) << "two frames a step";
    EXPECT_GT(player.Hits, 0);
    EXPECT_EQ(player.LastAmount, 2.0f);
    EXPECT_GT(Count(94), 0) << "it lays creep as it goes";
    // Ten more updates use up the remaining 20, and the eleventh finds the count spent and ends
    // the trail.
    EXPECT_EQ(StepsUntilGone(*trail), 11) << "it ends when the count runs out";

    Entity_Effect* loop = SpawnEffect(101, Cell(3, 3));
    Entity_Effect* parent = SpawnEffect(8, Cell(3, 3));
    ASSERT_TRUE(loop != nullptr && parent != nullptr);
    loop->SetParent(parent);
    loop->Update();
    EXPECT_FALSE(loop->IsDead());
    parent->Die();
    // The loop learns of its parent's death in its own update, so it needs one more after the
    // parent dies.
    loop->Update();
    EXPECT_TRUE(loop->IsDead()) << "the loop goes with its parent";
}

TEST_F(SwirlTest, ThePlayersCloudHurtsWithItsTearDamageAndEndsAfter450Steps)
{
    Entity* crawler = Place(11, 0, Cell(6, 3) + Vector2(20, 0));
    ASSERT_NE(crawler, nullptr);
    File();
    HitRecordingPlayer player;
    AddPlayer(player, Cell(0, 0));
    Entity_Effect* cloud = SpawnEffect(105, Cell(6, 3));
    ASSERT_NE(cloud, nullptr);
    const float health = crawler->HitPoints;
    cloud->Update();
    // Seven frames in a row contain one hit of a seven-frame cycle, wherever the cycle stands.
    m_world.Step(7);
    EXPECT_LT(crawler->HitPoints, health) << "once in seven frames";
    for (int step = 0; step < 460 && !cloud->IsDead(); ++step)
        cloud->Update();
    EXPECT_TRUE(cloud->IsDead());
    // Rules out an early death, which the check above alone would accept.
    EXPECT_GT(cloud->State, 450);
}

TEST_F(SwirlTest, ThePoisonCloudPoisonsAndEndsWhenItsPlayerStopsShooting)
{
    Entity* crawler = Place(11, 0, Cell(6, 3) + Vector2(20, 0));
    ASSERT_NE(crawler, nullptr);
    File();
    HitRecordingPlayer player;
    AddPlayer(player, Cell(6, 3));
    // A direction of 2 counts as shooting and -1, set further down, as not shooting. The cloud
    // reads it from the player set as its parent.
    player.Weapons.FireDirection = 2;
    Entity_Effect* cloud = SpawnEffect(106, Cell(6, 3));
    ASSERT_NE(cloud, nullptr);
    cloud->SetParent(&player);
    for (int step = 0; step < 7; ++step)
        cloud->Update();
    EXPECT_FALSE(cloud->IsDead());
    EXPECT_EQ(crawler->GetPoisonDamage(), 2.0f);
    player.Weapons.FireDirection = -1;
    cloud->Update();
    EXPECT_TRUE(cloud->IsDead());
}

TEST_F(SwirlTest, AFriendlySpotlightAddsThePlayersTearDamage)
{
    Entity* crawler = Place(11, 0, Cell(6, 3) + Vector2(5, 0));
    ASSERT_NE(crawler, nullptr);
    File();
    HitRecordingPlayer player;
    AddPlayer(player, Cell(0, 0));
    const float tear = player.Weapons.GetTearHitParams(1, 1.0f, 1).TearDamage;
    // With a tear damage of zero, the sum checked below could not show that it was added.
    ASSERT_GT(tear, 0.0f);
    Entity_Effect* light = SpawnEffect(19, Cell(6, 3), 1);
    ASSERT_NE(light, nullptr);
    // The parent, size and damage have to be in place before the first step, since the light
    // strikes at its first update.
    light->SetParent(&player);
    light->Size = 30.0f;
    light->CollisionDamage = 1.0f;
    const float health = crawler->HitPoints;
    m_world.Step(3);
    // Three steps, yet exactly one hit: a second one would double the loss.
    EXPECT_FLOAT_EQ(health - crawler->HitPoints, 1.0f + tear);
    EXPECT_EQ(light->State, 1) << "lit at its first update, and only then";
}

TEST_F(SwirlTest, AFallingBombExplodesWithTheMarkShotAndItsWeaponBlast)
{
    for (const bool beam : {false, true})
    {
        SCOPED_TRACE(beam);
        HitRecordingPlayer player;
        AddPlayer(player, Cell(0, 0));
        if (beam)
            player.Inventory.CollectibleNum[118] = 1;
        // Counted beforehand, because the room may still hold tears and craters from the pass
        // before.
        const int32_t tears = CountType(2);
        const int32_t craters = Count(18);
        Entity_Effect* bomb = SpawnEffect(31, Cell(6, 3));
        ASSERT_NE(bomb, nullptr);
        bomb->SetTimeout(1);
        StepsUntilGone(*bomb);
        EXPECT_EQ(Count(18), craters + 1) << "the full explosion leaves its crater";
        EXPECT_EQ(CountType(2) > tears, beam) << "the ten-way burst follows the beam weapon";
        GetGame().GetPlayerManager().RemoveAllPlayers();
    }
}

TEST_F(SwirlTest, AHurtingPoolStainsTheFeetAtOnceAndASlowingOneOnlyOnAFootFrame)
{
    for (const int32_t variant : {22, 25})
    {
        SCOPED_TRACE(variant);
        HitRecordingPlayer player;
        // Declared after the player, so it is destroyed first, even when the assertion below
        // returns early.
        const PlayerLeaveGuard leaves(GetGame().GetPlayerManager(), player);
        const Vector2 centre = Cell(6, 3);
        AddPlayer(player, centre);
        Entity_Effect* pool = SpawnEffect(variant, centre);
        ASSERT_NE(pool, nullptr);
        SKIP_UNLESS_BUILT(pool->GetSprite().Loaded, "the creep sprites");
        pool->GetSprite().Scale = Vector2(1.0f, 1.0f);
        // Off a foot frame, only a forced stain is kept.
        while (GetGame().GetFrameCount() % 6 == 0)
            m_world.Step();
        // The steps above may have moved or stained the player, so the position is restored and
        // the colour read just before the one update under test.
        player.Position = centre;
        const ColorMod before = player.GetTrailColor();
        pool->Update();
        // Checks both ways at once: variant 22 must change the colour and variant 25 must leave it
        // alone.
        EXPECT_EQ(player.GetTrailColor() != before, variant == 22);
        if (variant == 22)
        {
            EXPECT_GT(player.GetTrailColor().Tint[3], 0.5f) << "the wet part's colour";
        }
        // Otherwise the first pool would still lie under the player of the next pass.
        pool->Remove();
    }
}

TEST_F(SwirlTest, AMarkEndsWhenTheRoomBreaksIt)
{
    Entity* crawler = Place(11, 0, Cell(6, 3));
    ASSERT_NE(crawler, nullptr);
    Entity_Effect* mark = SpawnEffect(109, Cell(6, 3));
    ASSERT_NE(mark, nullptr);
    mark->SetTarget(crawler);
    // Set explicitly, so that the first update tests a mark that follows its living target.
    GetRoom().SetMarkFailed(false);
    mark->Update();
    EXPECT_TRUE(mark->Exists());
    EXPECT_EQ(mark->Position, crawler->Position);
    GetRoom().SetMarkFailed(true);
    // The mark may take several updates to play out; the limit of 100 keeps one that never ends
    // from hanging the test.
    int steps = 0;
    while (mark->Exists() && steps < 100)
    {
        mark->Update();
        ++steps;
    }
    EXPECT_FALSE(mark->Exists()) << "it plays out and goes though its target lives";
    EXPECT_TRUE(crawler->Exists());
}

TEST_F(SwirlTest, EveryEntityStartsUnpaused)
{
    Entity* crawler = Place(11, 0, Cell(6, 3));
    ASSERT_NE(crawler, nullptr);
    // A value other than zero, so that the check fails unless Init itself writes the countdown.
    crawler->PauseCountdown = -1;
    crawler->Init(11, 0, 0, 7);
    EXPECT_EQ(crawler->PauseCountdown, 0);
}

} // namespace
