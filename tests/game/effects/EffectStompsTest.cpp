/*
 * Checks the timing and reach of effects that strike the floor: stomps, grabbing hands, bomb
 * markers, falling and thrown bombs, and the spawners that lay lines, bursts and cones of cracks.
 * Most tests call Update() on one effect and count the steps until something happens, then look
 * through the room list for what it spawned. Hits are read from the pending damage count of an
 * enemy, which shows a queued hit without waiting for its health to change. The sound test swaps
 * the program's run host for one that records delays, and puts a normal host back afterwards.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "EffectWorld.h"
#include "Math/Random.h"
#include "app/Game.h"
#include "app/GameRunHost.h"
#include "core/Run.h"

namespace {

using ZIRK::Math::Vector2;

// Checks the values each variant has right after spawning, before any update. A timeout of -1
// means that none is running.
TEST_F(EffectTest, InitSetsUpStrikesExitsCrittersAndTheCarrierByVariant)
{
    const struct
    {
        int32_t Variant;
        int32_t Layer;
        int32_t Timeout;
        bool Visible;
        float Damage;
        int32_t State;
        bool Kept;
    } rows[] = {
        {28, 2, -1, true, 0.0f, 0, false},   {29, 2, -1, true, 300.0f, 0, false}, {30, 2, -1, true, 0.0f, 0, false},
        {31, 2, -1, true, 0.0f, 0, false},   {61, 2, 20, false, 0.0f, 0, false},  {67, 2, 50, false, 0.0f, 0, false},
        {72, 2, 120, false, 0.0f, 0, false}, {73, 2, 8, false, 0.0f, 0, false},   {39, 2, -1, true, 0.0f, 0, true},
        {76, 0, -1, true, 0.0f, 0, false},   {112, 2, -1, true, 0.0f, -1, false}, {116, 0, -1, true, 0.0f, 0, true},
        {21, 1, -1, true, 0.0f, 0, false},   {108, 2, -1, true, 0.0f, 0, false},  {118, 2, -1, true, 0.0f, 0, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.Variant);
        Entity_Effect* effect = SpawnEffect(row.Variant, Cell(6, 3));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetRenderLayer(), row.Layer);
        EXPECT_EQ(effect->GetTimeout(), row.Timeout);
        EXPECT_EQ(effect->IsVisible(), row.Visible);
        EXPECT_EQ(effect->CollisionDamage, row.Damage);
        EXPECT_EQ(effect->State, row.State);
        EXPECT_EQ(effect->HasEntityFlags(EntityFlag::DontOverwrite), row.Kept);
        // The four variants left out are the invisible ones that only lay cracks, so there is
        // nothing for them to draw.
        EXPECT_EQ(effect->GetSprite().Loaded, row.Variant != 61 && row.Variant != 67 && row.Variant != 72 &&
                                                  row.Variant != 73)
            << "every visible one has its sprite";
    }
}

TEST_F(EffectTest, AStompWithoutATargetLandsWhereItWasSpawnedAndHitsOnce)
{
    Entity* crawler = Place(11, 0, Cell(6, 3) + Vector2(30, 0));
    ASSERT_NE(crawler, nullptr);
    File();
    Entity_Effect* stomp = SpawnEffect(28, Cell(6, 3));
    ASSERT_NE(stomp, nullptr);
    // The stomp counts its frames in State from 0. These 33 updates leave it at 33, still in the
    // air; the next one reads 33 and lands.
    for (int step = 0; step < 33; ++step)
        stomp->Update();
    EXPECT_EQ(crawler->GetPendingDamageCount(), 0u) << "still in the air";
    EXPECT_EQ(stomp->Position, Cell(6, 3));
    EXPECT_EQ(stomp->RenderZOffset, 1000);
    stomp->Update();
    EXPECT_EQ(crawler->GetPendingDamageCount(), 1u) << "it lands when its count reads 33";
    // Runs on past the landing. The queued hit stays in the count, so a second one would show as
    // 2.
    for (int step = 0; step < 30 && stomp->Exists(); ++step)
        stomp->Update();
    EXPECT_EQ(crawler->GetPendingDamageCount(), 1u) << "once only";
}

TEST_F(EffectTest, AStompHomesInOnItsTargetOnlyWhileInTheAir)
{
    Entity* target = Place(11, 0, Cell(8, 3));
    Entity_Effect* stomp = SpawnEffect(28, Cell(6, 3));
    ASSERT_TRUE(target && stomp);
    stomp->SetTarget(target);
    stomp->Update();
    // Each step in the air adds a twentieth of the way to the target: two cells are 80, and 80 *
    // 0.05 = 4.
    EXPECT_NEAR(stomp->Velocity.X, 80.0f * 0.05f, 1e-4f);
    // Jumps straight to the landing count and clears the speed, so any velocity after the update
    // could only come from homing.
    stomp->State = 33;
    stomp->Velocity = Vector2();
    stomp->Update();
    EXPECT_EQ(stomp->Velocity, Vector2()) << "landed";
}

TEST_F(EffectTest, AMarkerDropsItsVolleyAtOnceAndTheBombsLandInTurn)
{
    Entity_Effect* marker = SpawnEffect(30, Cell(6, 3));
    ASSERT_NE(marker, nullptr);
    // State holds the number of bombs in the volley, and goes back to 0 once they are dropped.
    marker->State = 3;
    marker->SetTimeout(60);
    // Thirty updates bring the timeout from 60 to 30 without a bomb; the next one reads 30 and
    // drops all three.
    for (int step = 0; step < 30; ++step)
        marker->Update();
    EXPECT_EQ(Count(31), 0);
    marker->Update();
    EXPECT_EQ(Count(31), 3) << "when its timeout reads 30";
    EXPECT_EQ(marker->State, 0);
    std::vector<int32_t> timeouts;
    for (const Entity* entity : m_world.List().GetRoomList())
        if (entity->Type == 1000 && entity->Variant == 31 && entity->Exists())
        {
            const auto* bomb = static_cast<const Entity_Effect*>(entity);
            timeouts.push_back(bomb->GetTimeout());
            EXPECT_EQ(bomb->GetParent(), marker);
            // The height follows from the time left, at 100 a frame plus 100: a bomb with 9 left
            // is drawn at -1000, one with 29 left at -3000. Later bombs therefore start higher.
            EXPECT_EQ(bomb->PositionOffset.Y, -bomb->GetTimeout() * 100.0f - 100.0f) << "drawn high above";
        }
    // The order in the room list isn't part of the rule, so the timeouts are sorted before they
    // are compared.
    std::sort(timeouts.begin(), timeouts.end());
    EXPECT_EQ(timeouts, (std::vector<int32_t>{9, 19, 29})) << "10, 20 and 30, each stepped once";
}

TEST_F(EffectTest, AFallingBombExplodesWhenItsTimeoutRunsOut)
{
    Entity_Effect* bomb = SpawnEffect(31, Cell(6, 3));
    ASSERT_NE(bomb, nullptr);
    bomb->SetTimeout(3);
    const int32_t flashes = Count(1);
    for (int step = 0; step < 3; ++step)
        bomb->Update();
    EXPECT_TRUE(bomb->Exists());
    // Running out only marks the bomb dead. It still exists without a flash, and the next update
    // both explodes and removes it.
    EXPECT_TRUE(bomb->IsDead());
    EXPECT_EQ(Count(1), flashes);
    bomb->Update();
    EXPECT_FALSE(bomb->Exists()) << "it explodes on the step after its timeout ran out";
    EXPECT_EQ(Count(1), flashes + 1);
}

TEST_F(EffectTest, AThrownBombIsLaunchedFasterTheFartherItsTarget)
{
    // In state 1 the speed grows evenly from -30 at a distance of 80 to -90 at 800 and is held at
    // those ends: 440 is halfway and gives -60. State 3 launches at -50 even for a distance of 50,
    // where state 1 gives -30.
    const struct
    {
        float Distance;
        int32_t State;
        float LaunchSpeed;
    } rows[] = {
        {50.0f, 1, -30.0f}, {80.0f, 1, -30.0f}, {440.0f, 1, -60.0f},
        {800.0f, 1, -90.0f}, {1200.0f, 1, -90.0f}, {50.0f, 3, -50.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.Distance);
        Entity_Effect* bomb = SpawnEffect(118, Cell(1, 3));
        ASSERT_NE(bomb, nullptr);
        bomb->State = row.State;
        bomb->TargetPosition = Cell(1, 3) + Vector2(row.Distance, 0.0f);
        bomb->Update();
        // One update has already passed: gravity has added 6 to the launch speed, while the height
        // has moved from -5 by the launch speed itself.
        EXPECT_NEAR(bomb->FallingSpeed, row.LaunchSpeed + 6.0f, 1e-3f);
        EXPECT_NEAR(bomb->m_height, -5.0f + row.LaunchSpeed, 1e-3f);
        // Flight time for this launch speed. At -30 it is (sqrt(900 + 120) + 30) / 6, about 10.3
        // frames, so a target 50 away needs a speed of about 4.84.
        const float flight =
            (std::sqrt(row.LaunchSpeed * row.LaunchSpeed + 4.0f * 6.0f * 5.0f) - row.LaunchSpeed) / 6.0f;
        EXPECT_NEAR(bomb->Velocity.X, row.Distance / flight, 1e-2f) << "it lands on the target";
        bomb->Remove();
    }
    Entity_Effect* idle = SpawnEffect(118, Cell(1, 3));
    idle->Update();
    EXPECT_EQ(idle->FallingSpeed, 0.0f) << "no throw without a state";
}

TEST_F(EffectTest, ALineOfCracksEndsAtTheEdgeOfTheRoom)
{
    SeedRandom(7);
    Entity_Effect* line = SpawnEffect(72, Cell(9, 3));
    ASSERT_NE(line, nullptr);
    // Fixes the heading along positive X, towards the right wall, since the line starts at column
    // 9.
    line->Rotation = 0.0f;
    int steps = 0;
    while (line->Exists() && steps < 200)
    {
        line->Update();
        ++steps;
    }
    EXPECT_FALSE(line->Exists());
    EXPECT_GT(steps, 2);
    // The line spawns with a timeout of 120, so ending sooner shows that the wall stopped it.
    EXPECT_LT(steps, 120) << "ends at the wall, not with its timeout";
    const Vector2 low = GetRoom().GetTopLeftPos();
    const Vector2 high = GetRoom().GetBottomRightPos();
    int breaks = 0;
    for (const Entity* entity : m_world.List().GetRoomList())
        if (entity->Type == 1000 && entity->Variant == 62 && entity->Exists())
        {
            ++breaks;
            EXPECT_TRUE(entity->Position.X >= low.X && entity->Position.X <= high.X && entity->Position.Y >= low.Y &&
                        entity->Position.Y <= high.Y);
        }
    EXPECT_GE(breaks, 1);
}

TEST_F(EffectTest, ABurstOfCracksReachesThirtyFurtherEveryThirdFrame)
{
    SeedRandom(7);
    const Vector2 centre = Cell(6, 3);
    Entity_Effect* burst = SpawnEffect(73, centre);
    ASSERT_NE(burst, nullptr);
    std::vector<float> reaches;
    for (int frame = 0; frame <= 7; ++frame)
    {
        // Steps the whole world rather than the burst alone, so the cracks it spawns are updated
        // as well.
        m_world.Step();
        // The reach of a frame is the distance of the farthest crack from the centre, and stays -1
        // while there is none. Rounding removes the small errors left by placing cracks at an
        // angle.
        float reach = -1.0f;
        for (const Entity* entity : m_world.List().GetRoomList())
            if (entity->Type == 1000 && entity->Variant == 62 && entity->Exists())
                reach = std::max(reach, entity->Position.Distance(centre));
        reaches.push_back(std::round(reach));
    }
    EXPECT_EQ(reaches, std::vector<float>({-1.0f, -1.0f, 30.0f, 30.0f, 30.0f, 60.0f, 60.0f, 60.0f})) << "none yet: -1";
}

TEST_F(EffectTest, TheConeOfCracksNarrowsBelowItsCentre)
{
    SeedRandom(11);
    Entity_Effect* cone = SpawnEffect(67, Cell(6, 1));
    ASSERT_NE(cone, nullptr);
    cone->SetRadii(20.0f, 60.0f);
    // The cone narrows as its timeout runs down, so the test goes almost to the end, where the
    // cracks must lie close to straight down.
    while (cone->GetTimeout() > 5)
        cone->Update();
    // Cracks from earlier, wider frames are still in the room. They are noted here so that only
    // those of the next update are measured.
    std::set<const Entity*> earlier;
    for (const Entity* entity : m_world.List().GetRoomList())
        earlier.insert(entity);
    cone->Update();
    ASSERT_EQ(cone->GetTimeout(), 4);
    int checked = 0;
    for (const Entity* entity : m_world.List().GetRoomList())
    {
        if (entity->Type != 1000 || entity->Variant != 62 || earlier.count(entity) != 0)
            continue;
        const Vector2 offset = entity->Position - cone->Position;
        EXPECT_GT(offset.Y, 0.0f);
        // With X first, atan2 gives the angle away from straight down instead of from the X axis.
        // Pi/20 is about 0.157, and 0.2 leaves some slack.
        EXPECT_LT(std::fabs(std::atan2(offset.X, offset.Y)), 0.2f) << "within pi/20 and a little of straight down";
        ++checked;
    }
    // Without this the test would pass if the update had laid no cracks at all.
    EXPECT_GT(checked, 0);
}

TEST_F(EffectTest, AGrabbingHandGrabsOnItsTwentySeventhFrameWhetherOrNotItChasesAnEnemy)
{
    for (const bool chasing : {false, true})
    {
        SCOPED_TRACE(chasing);
        Entity* crawler = Place(11, 0, Cell(6, 3) + Vector2(20, 0));
        ASSERT_NE(crawler, nullptr);
        File();
        Entity_Effect* hand = SpawnEffect(29, Cell(6, 3));
        ASSERT_NE(hand, nullptr);
        // The grab is tied to a frame of the animation, so without the sprite there is nothing to
        // measure.
        SKIP_UNLESS_BUILT(hand->GetSprite().Loaded, "the grabbing hand's sprite");
        if (chasing)
            hand->SetTarget(crawler);
        int grabbedOn = -1;
        for (int step = 0; step < 200 && hand->Exists() && grabbedOn < 0; ++step)
        {
            // Both are put back in place before each update. A chasing hand would otherwise drift
            // and the distance of 20 would change, so the two cases would differ in more than the
            // chase.
            crawler->Position = Cell(6, 3) + Vector2(20, 0);
            hand->Position = Cell(6, 3);
            hand->Update();
            // Reads the sprite's frame on the very update that queued the damage; -1 keeps the
            // loop going.
            grabbedOn = crawler->GetPendingDamageCount() > 0 ? hand->GetSprite().GetFrame() : -1;
        }
        EXPECT_EQ(grabbedOn, 27);
        hand->Remove();
        crawler->Remove();
        m_placed.clear();
    }
}

// The game's frame count and no pause, with the delay of each sound written down.
class SoundDelays final : public RunHost
{
public:
    // Takes over as the run's host for as long as the object lives, so it must be created before
    // the effects are stepped.
    SoundDelays() { Run::Install(this); }
    ~SoundDelays() override
    {
        // Static because the run keeps using this host after the destructor has returned; a local
        // one would be gone by then.
        static GameRunHost s_programHost;
        Run::Install(&s_programHost);
    }
    // The run refers to this very object, and a copy's destructor would swap the host a second
    // time.
    SoundDelays(const SoundDelays&) = delete;
    SoundDelays& operator=(const SoundDelays&) = delete;

    bool HasGame() const override { return true; }
    bool IsPaused() const override { return false; }
    int32_t FrameCount() const override { return g_Game != nullptr ? g_Game->GetFrameCount() : 0; }
    // Keeps one delay per sound id, so a sound played again replaces its earlier entry.
    void PlaySound(int id, float, int frameDelay, bool, float) override { Delays[id] = frameDelay; }

    std::map<int, int> Delays;
};

TEST_F(EffectTest, ALandingStompAndAGrabbingHandPlayTheirSoundsTwoFramesLate)
{
    SoundDelays sounds;
    Entity_Effect* stomp = SpawnEffect(28, Cell(6, 3));
    Entity_Effect* hand = SpawnEffect(29, Cell(9, 3));
    ASSERT_TRUE(stomp && hand);
    for (int step = 0; step < 200 && (stomp->Exists() || hand->Exists()); ++step)
    {
        if (stomp->Exists())
            stomp->Update();
        if (hand->Exists())
            hand->Update();
    }
    // Compares the whole map, so a further sound id from either effect fails the test just as a
    // wrong delay does.
    EXPECT_EQ(sounds.Delays, (std::map<int, int>{{48, 2}, {52, 2}}));
}

TEST_F(EffectTest, StompFamilyTimelines)
{
    // The step that removes each, from counters alone.
    const struct
    {
        int32_t Variant;
        int32_t Timeout;
        // One more than the timeout in each row: 20 updates count a ring down to 0, and the 21st
        // finds it run out and removes it.
        int Steps;
    } rows[] = {
        {61, 20, 21},  // a ring of cracks goes the step after its timeout
        {73, 8, 9},    // so does a burst
        {30, 12, 13},  // and a marker without a volley
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.Variant);
        Entity_Effect* effect = SpawnEffect(row.Variant, Cell(6, 3));
        ASSERT_NE(effect, nullptr);
        // Set explicitly because a marker spawns with -1, which is no timeout. At 12 it also
        // starts below 30, the count at which a volley would drop.
        effect->SetTimeout(row.Timeout);
        int steps = 0;
        while (effect->Exists() && steps < 500)
        {
            effect->Update();
            ++steps;
        }
        EXPECT_EQ(steps, row.Steps);
    }
}

} // namespace
