/*
 * Follows groups of effects from spawn to end: gibs that land, effects that count down, fires that
 * burn, followers that lose their parent, and ash that reaches its height. Most tests overwrite
 * the values drawn at spawn, such as height, falling speed or timeout, so that the outcome can be
 * worked out by hand. Some call Update on one effect, others step the whole world, and the
 * difference matters where the room decides what gets updated. Heights are negative above the
 * floor, so a falling gib's m_height rises towards 0.
 */
#include <algorithm>
#include <string>

#include "CapturedLog.h"
#include "EffectWorld.h"
#include "core/ContentXmlDocument.h"
#include "entity/EntityConfig.h"

namespace {

using ZIRK::Math::Vector2;

// Steps the effect until it is gone; the number of steps, or limit when it stays.
int StepsToEnd(Entity_Effect& effect, int limit)
{
    // The limit guards against an effect that stays for good. A result equal to the limit may also
    // mean that the effect went on that very step, so the limit should lie well above the expected
    // number.
    int steps = 0;
    while (effect.Exists() && steps < limit)
    {
        effect.Update();
        ++steps;
    }
    return steps;
}

TEST_F(EffectTest, GibsFallAndLandAsDecalsOutsideTheUpdateList)
{
    for (int32_t variant : {4, 27, 58})
    {
        SCOPED_TRACE(variant);
        Entity_Effect* gib = SpawnEffect(variant, Cell(6, 3));
        ASSERT_NE(gib, nullptr);
        gib->Velocity = Vector2(2.0f, 0.0f);
        // Negative speed is upwards. Speed and height replace the values from the spawn, so the
        // flight is the same for the three variants' checks.
        gib->FallingSpeed = -10.0f;
        gib->m_height = -23.0f;
        float highest = gib->m_height;
        int steps = 0;
        while (!gib->HasEntityFlags(EntityFlag::FloorDecal) && steps < 100)
        {
            gib->Update();
            // The smallest value is the highest point, as height counts downwards from the floor
            // at 0.
            highest = std::min(highest, gib->m_height);
            ++steps;
        }
        ASSERT_TRUE(gib->HasEntityFlags(EntityFlag::FloorDecal));
        EXPECT_LT(highest, -23.0f) << "thrown up before it falls";
        EXPECT_GT(gib->m_height, -5.0f);
        EXPECT_EQ(gib->PositionOffset.Y, gib->m_height);
        EXPECT_EQ(gib->Velocity, Vector2());
        EXPECT_EQ(gib->GetRenderLayer(), 0);
        EXPECT_EQ(gib->RenderZOffset, 90);
        const float landed = gib->m_height;
        // The world is stepped here and the gib is not updated by hand, because it is the room
        // that has to pass a decal over.
        m_world.Step(3);
        EXPECT_EQ(gib->m_height, landed) << "a decal is not updated any more";
    }
}

TEST_F(EffectTest, AGibIsPushedBackIntoTheRoomOnlyWhileFalling)
{
    // A high gib may hang over the wall by its height less 5; closer than 10 beyond that, a
    // falling one is pushed back.
    const float left = GetRoom().GetTopLeftPos().X;
    // After the Update this gib is 50 - 43.6 = 6.4 beyond its overhang, less than 10, so a falling
    // one would be pushed back. Moving upwards is what keeps it in place.
    Entity_Effect* rising = SpawnEffect(27, Vector2(left - 50.0f, 300));
    Entity_Effect* falling = SpawnEffect(27, Vector2(left - 25.0f, 300));
    ASSERT_TRUE(rising && falling);
    rising->FallingSpeed = -30.0f;
    falling->FallingSpeed = 0.0f;
    rising->Update();
    falling->Update();
    EXPECT_EQ(rising->Position.X, left - 50.0f) << "height -48.6 lets it hang 43.6 over";
    // It starts 25 outside and may hang 16.6 over, so it moves in by 8.4, and the same 8.4 becomes
    // its velocity.
    EXPECT_NEAR(falling->Position.X, left - 16.6f, 1e-3f) << "height -21.6 lets it hang 16.6 over";
    EXPECT_NEAR(falling->Velocity.X, 8.4f, 1e-3f);
}

// Height -21 lets a gib hang 16 over the wall: one less than 10 beyond that is pushed back,
// one 10 or more beyond stays where it is.
TEST_F(EffectTest, OnlyAFallingGibCloserThanTenBeyondItsOverhangIsPushedBack)
{
    const float left = GetRoom().GetTopLeftPos().X;
    const struct
    {
        float Beyond;
        float X;
    } cases[] = {{9.5f, left - 16.0f}, {10.0f, left - 26.0f}, {12.0f, left - 28.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Beyond);
        Entity_Effect* gib = SpawnEffect(27, Vector2(left - 16.0f - c.Beyond, 300));
        ASSERT_NE(gib, nullptr);
        // A speed of 1 without acceleration takes the height from -22 to exactly -21, which gives
        // the overhang of 21 - 5 = 16. With 9.5 beyond that, the gib starts at left - 25.5 and
        // ends at left - 16.
        gib->m_height = -22.0f;
        gib->FallingSpeed = 1.0f;
        gib->FallingAcceleration = 0.0f;
        gib->Update();
        ASSERT_EQ(gib->m_height, -21.0f);
        EXPECT_EQ(gib->Position.X, c.X);
    }
}

TEST_F(EffectTest, BloodGibsLeaveStainsAndParticlesUnlessKeptClean)
{
    for (const bool clean : {false, true})
    {
        SCOPED_TRACE(clean);
        const int32_t stainsBefore = Count(7);
        const int32_t gibsBefore = Count(5);
        // Stains and particles depend on chance, so twenty gibs are thrown and the test asks for
        // more than before, not for an exact number.
        for (int i = 0; i < 20; ++i)
        {
            Entity_Effect* gib = SpawnEffect(5, Cell(6, 3));
            ASSERT_NE(gib, nullptr);
            if (clean)
                gib->AddEntityFlags(EntityFlag::NoBloodSplat);
            gib->Update();
            gib->FallingSpeed = -20.0f;
            for (int step = 0; step < 60 && !gib->HasEntityFlags(EntityFlag::FloorDecal); ++step)
                gib->Update();
        }
        if (clean)
        {
            EXPECT_EQ(Count(7), stainsBefore);
            // Landed gibs are still counted, so a clean run ends with exactly the twenty that were
            // spawned.
            EXPECT_EQ(Count(5), gibsBefore + 20);
        }
        else
        {
            EXPECT_GT(Count(7), stainsBefore);
            EXPECT_GT(Count(5), gibsBefore + 20) << "secondary particles";
        }
    }
}

TEST_F(EffectTest, FamilyTimelines)
{
    // Effects whose end follows from their own counters, whatever their sprite: the step that
    // removes each.
    const struct
    {
        int32_t Variant;
        int32_t Timeout;
        int Steps;
    } rows[] = {
        {59, 20, 21},  // a cloud fades with its timeout and goes the step after
        {51, 30, 31},  // an aura goes the step after its timeout ran out
        {10, 40, 41},  // so does a fire of a player or an enemy
        {93, 12, 22},  // a pentagram fades for ten steps first
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.Variant);
        Entity_Effect* effect = SpawnEffect(row.Variant, Cell(6, 3));
        ASSERT_NE(effect, nullptr);
        effect->SetTimeout(row.Timeout);
        // A pentagram with a timeout of 12 goes on step 12 + 10 = 22, while the others go one step
        // after their timeout.
        EXPECT_EQ(StepsToEnd(*effect, 1000), row.Steps);
    }
    Entity_Effect* spark = SpawnEffect(66, Cell(6, 3));
    spark->Update();
    EXPECT_GE(spark->State, 2);
    EXPECT_LE(spark->State, 31);
    // With a State of 12 the timeout was 11 and is now 10, after the one Update. The spark then
    // needs 10 steps to run out and one more to go, which makes 11.
    EXPECT_EQ(spark->GetTimeout(), spark->State - 2) << "timeout n + 1, counted once";
    const int left = spark->GetTimeout();
    EXPECT_EQ(StepsToEnd(*spark, 100), left + 1);

    Entity_Effect* droplet = SpawnEffect(70, Cell(6, 3));
    droplet->PositionOffset.Y = -30.0f;
    droplet->FallingSpeed = 0.0f;
    int steps = 0;
    // The loop watches the dead flag and not Exists, because the flag is what marks the landing.
    while (!droplet->IsDead() && steps < 100)
    {
        droplet->Update();
        ++steps;
    }
    EXPECT_TRUE(droplet->IsDead()) << "a flying droplet dies when it reaches the floor";
    EXPECT_EQ(droplet->PositionOffset.Y, 0.0f);
}

TEST_F(EffectTest, AFireOnlyAPlayerLitBurnsAndGrowsSmaller)
{
    const Vector2 centre = Cell(6, 3);
    // Placed 5 from the centre of a fire of size 20, so distance cannot be the reason when it
    // takes no damage.
    Entity* crawler = Place(11, 0, centre + Vector2(5, 0));
    ASSERT_NE(crawler, nullptr);
    File();
    HitRecordingPlayer player;
    AddPlayer(player, Cell(0, 0));
    // The room's steps advance the frame that picks the burning frames.
    const auto light = [&](Entity* spawner) {
        Entity_Effect* fire = SpawnEffect(10, centre, 0, spawner);
        fire->SetTimeout(100);
        fire->CollisionDamage = 4.0f;
        fire->Size = 20.0f;
        return fire;
    };
    const float health = crawler->HitPoints;
    // This fire is lit by the crawler itself. It burns and counts its steps in State, but it
    // neither hurts nor shrinks.
    Entity_Effect* otherFire = light(crawler);
    m_world.Step(5);
    EXPECT_EQ(crawler->HitPoints, health) << "a fire no player lit hurts nobody";
    EXPECT_EQ(otherFire->GetSpriteScale(), Vector2(1.0f, 1.0f));
    EXPECT_EQ(otherFire->State, 5);
    otherFire->Remove();
    Entity_Effect* playerFire = light(&player);
    EXPECT_EQ(playerFire->SpawnerType, 1);
    // Five steps cover one whole cycle of burning frames, so exactly one hit of 4 falls within
    // them, whatever frame the room was at.
    m_world.Step(5);
    EXPECT_EQ(crawler->HitPoints, health - 4.0f) << "once in five frames";
    // Five steps with a timeout of 100 take off four hundredths and not five, which leaves 0.96.
    EXPECT_NEAR(playerFire->GetSpriteScale().X, 1.0f - 4.0f / 100.0f, 1e-5f);
}

TEST_F(EffectTest, FollowingLoopsAndMarksEndWithWhatTheyFollow)
{
    Entity_Effect* parent = SpawnEffect(8, Cell(6, 3));
    Entity_Effect* loop = SpawnEffect(42, Cell(6, 3));
    Entity_Effect* glow = SpawnEffect(57, Cell(2, 2));
    ASSERT_TRUE(parent && loop && glow);
    // SetParent alone is enough here: the glow was spawned at another cell and takes over the
    // parent's position on its next Update.
    loop->SetParent(parent);
    glow->SetParent(parent);
    loop->Update();
    glow->Update();
    EXPECT_FALSE(loop->IsDead());
    EXPECT_EQ(glow->Position, parent->Position);
    parent->Die();
    // The end takes two updates: the first sees the dead parent and sets the loop's own dead flag,
    // and the second removes it. The glow without a parent goes within one.
    loop->Update();
    EXPECT_TRUE(loop->IsDead()) << "its parent died";
    loop->Update();
    EXPECT_FALSE(loop->Exists());
    glow->SetParent(nullptr);
    glow->Update();
    EXPECT_FALSE(glow->Exists());
}

TEST_F(EffectTest, FallingAshEndsOnTheStepThatCarriedItOntoOrPastItsHeight)
{
    const struct
    {
        // Each ash starts the step at 200 and moves down. A height of 200 or 201 is reached by
        // that step; 199.5 already lay behind it, so that ash goes on falling.
        float Height;
        bool Ends;
    } cases[] = {{200.0f, true}, {199.5f, false}, {201.0f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Height);
        Entity_Effect* ash = SpawnEffect(87, Cell(6, 3));
        ASSERT_NE(ash, nullptr);
        // Past its first frame, which draws the height.
        m_world.Step();
        ash->Position = Vector2(280, 200);
        ash->Velocity = Vector2(0, 4);
        ash->TargetPosition = Vector2(280, c.Height);
        ash->Update();
        EXPECT_EQ(!ash->Exists(), c.Ends) << "from 200 down to " << ash->Position.Y;
    }
}

// Motes and falling ash set up an additive layer 0: without a sprite of their own they logged a
// nameless missing layer whenever they took an effect slot that no earlier effect had dressed.
TEST_F(EffectTest, MotesAndAshWearTheirSpecksAndOnlyASheetWithoutLayersLogsTheMissingLayer)
{
    const EntityConfig::Entity* bundled = GetEntityConfig()->GetEntity(1000, 65, 0);
    ASSERT_NE(bundled, nullptr);
    // Kept as a string of its own, because recordWith reads a new record for the same variant, and
    // the path is needed afterwards to put the old one back.
    const std::string bundledPath = bundled->Anm2Path;
    const auto recordWith = [](const std::string& path) {
        // The path is joined into the text between two raw strings. The record covers variant 65
        // alone, so the ash keeps its sprite.
        const std::string text = R"(<entities version="5"><entity id="1000" variant="65" name="Drifting Mote" anm2path=")" +
                                 path +
                                 R"(" collisionRadius="1" friction="1" gridCollision="none" shadowSize="0" shutdoors="false" /></entities>)";
        ContentXmlDocument document;
        document.Parse("motes.xml", text.data(), text.size());
        GetEntityConfig()->Read(document, "motes.xml", false);
    };
    const struct
    {
        int32_t Variant;
        const char* File;
        const char* Animation;
    } kinds[] = {{65, "gfx/effects/mote.anm2", "Blue"}, {87, "gfx/effects/ash.anm2", "Idle"}};
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.Variant);
        // A fresh log for each kind, so a message from one cannot fail the other.
        CapturedLog log;
        Entity_Effect* speck = SpawnEffect(kind.Variant, Cell(6, 3));
        ASSERT_NE(speck, nullptr);
        speck->Update();
        EXPECT_EQ(log.Text().find("No layer with Id"), std::string::npos) << log.Text();
        EXPECT_EQ(speck->GetSprite().GetFilename(), kind.File);
        EXPECT_TRUE(speck->GetSprite().IsPlaying(kind.Animation));
        const AnmLayerState* layer = speck->GetSprite().GetLayer(0);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->BlendMode.DstRGB, ZIRK::Graphics::BlendMode::FACTOR_ONE) << "additive";
    }
    recordWith("gfx/effects/no such mote.anm2");
    CapturedLog log;
    Entity_Effect* bare = SpawnEffect(65, Cell(6, 3));
    // The good path is restored before the next check. A failing ASSERT leaves the test at once
    // and would otherwise leave the broken record to later tests.
    recordWith(bundledPath);
    ASSERT_NE(bare, nullptr);
    EXPECT_NE(log.Text().find(": No layer with Id 0"), std::string::npos) << log.Text();
}

} // namespace
