/*
 * Ends tears in a controlled way and inspects what they leave in the world: splash effects, split
 * tears, explosions and sounds. Most tests go through EndTear, which sets up the tear, marks why
 * it dies, kills it and runs the one update in which the end plays out; Splashes then filters the
 * effects left behind. Size, height, variant, flags and subtype each change the outcome, so the
 * tables vary them against one another. Heights are negative above the floor, and the cases use -3
 * for a tear on the floor and -10 for one in the air.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TearWorld.h"
#include "TempDir.h"
#include "audio/SFXManager.h"
#include "FlagBit.h"

namespace {

using ZIRK::Math::Vector2;

class TearSplashTest : public ::testing::Test
{
protected:
    // Ends a tear of the variant the way a landing or a hit ends it, and plays its end.
    Entity_Tear* EndTear(int32_t variant, float scale, float height, int32_t deathFlags, uint64_t flags = 0,
                         int32_t subtype = 0)
    {
        // Effects of an earlier end are dropped first, so whatever is found afterwards belongs to
        // this tear.
        m_world.ClearEffects();
        Entity_Tear* tear = m_world.SpawnTear(variant, Vector2(320, 280), Vector2(), subtype);
        tear->SetScale(scale);
        tear->SetHeight(height);
        tear->SetTearFlags(flags);
        // The cause is set before the update that plays the end. The tests use 4 where they look
        // for splashes and 8 for explosions and splits.
        tear->DeathFlags = deathFlags;
        tear->Die();
        m_world.UpdateAt(*tear, 5);
        // The pointer is returned even when the tear has ended, and callers ask it whether it
        // still exists.
        return tear;
    }

    // The splash effects the end left: every effect but droplets (7) and chips.
    std::vector<Entity*> Splashes()
    {
        std::vector<Entity*> found;
        for (Entity* effect : m_world.Living(1000))
        {
            // Droplets and chips are left out so that a test can demand exactly one splash however
            // many particles fly off.
            const int32_t v = effect->Variant;
            if (v != 7 && v != 35 && v != 85 && v != 86 && v != 98)
                found.push_back(effect);
        }
        return found;
    }

    TearWorld m_world;
};

TEST_F(TearSplashTest, TheSplashFollowsTheVariantAndTheSize)
{
    const struct
    {
        int32_t Variant;
        float Scale;
        float Height;
        int32_t Effect;
        // The splash is 0.8 times the tear's scale: 1.0 gives 0.8 and 2.0 gives 1.6. Variant 14
        // halves that to 0.4, while the effects of the two small tears and of variant 4 stay at
        // 1.0. For variant 0 at full size the height picks the effect, 13 on the floor and 12 in
        // the air.
        float SplashScale;
    } cases[] = {
        {0, 0.3f, -10.0f, 80, 1.0f},  {0, 0.6f, -10.0f, 79, 1.0f}, {0, 1.0f, -3.0f, 13, 0.8f},
        {0, 1.0f, -10.0f, 12, 0.8f},  {16, 2.0f, -10.0f, 12, 1.6f}, {1, 1.0f, -3.0f, 11, 0.8f},
        {35, 1.0f, -3.0f, 11, 0.8f},  {8, 1.0f, -3.0f, 20, 0.8f},  {14, 1.0f, -10.0f, 12, 0.4f},
        {2, 1.0f, -3.0f, 97, 0.8f},   {29, 1.0f, -3.0f, 97, 0.8f}, {23, 1.0f, -3.0f, 97, 0.8f},
        {4, 1.0f, -3.0f, 1, 1.0f},
    };
    for (const auto& c : cases)
    {
        Entity_Tear* tear = EndTear(c.Variant, c.Scale, c.Height, 4);
        EXPECT_FALSE(tear->Exists()) << "variant " << c.Variant;
        const std::vector<Entity*> splashes = Splashes();
        ASSERT_EQ(splashes.size(), 1u) << "variant " << c.Variant << " at " << c.Scale;
        EXPECT_EQ(splashes[0]->Variant, c.Effect) << "variant " << c.Variant << " at " << c.Scale;
        EXPECT_NEAR(splashes[0]->GetSpriteScale().X, c.SplashScale, 1e-4f) << "variant " << c.Variant;
    }
}

TEST_F(TearSplashTest, SomeVariantsEndWithoutASplash)
{
    for (int32_t variant : {9, 22})
    {
        Entity_Tear* tear = EndTear(variant, 1.0f, -3.0f, 4);
        EXPECT_TRUE(Splashes().empty()) << "variant " << variant;
        // This test does not ask whether the tear is gone, so it removes the tear itself.
        tear->Remove();
    }
}

TEST_F(TearSplashTest, TheFirstFloorBounceAlwaysRevivesAndSplashesLightly)
{
    Entity_Tear* tear = EndTear(1, 1.0f, -5.0f, 4, Flag(59));
    EXPECT_TRUE(tear->Exists());
    EXPECT_FALSE(tear->IsDead()) << "the bounce revives it";
    EXPECT_EQ(tear->BounceCount, 1);
    // The single update in EndTear both revives the tear and moves it on, which adds 1.1 to the
    // -10 of the throw.
    EXPECT_FLOAT_EQ(tear->FallingSpeed, -8.9f) << "thrown up at -10, then one frame of falling";
    const std::vector<Entity*> splashes = Splashes();
    ASSERT_EQ(splashes.size(), 1u);
    // Effect 14 stands in for the 11 that the same variant leaves when it really ends on the
    // floor.
    EXPECT_EQ(splashes[0]->Variant, 14);
    EXPECT_EQ(splashes[0]->SubType, 1) << "a bounce of a blood tear";

    // The second death is staged by hand, because EndTear would spawn a new tear whose first
    // bounce is always granted.
    tear->FallingSpeed = -2.0f;
    tear->DeathFlags = 4;
    tear->Die();
    m_world.ClearEffects();
    m_world.UpdateAt(*tear, 6);
    EXPECT_FALSE(tear->Exists()) << "a later landing too slow to rebound ends it";
}

TEST_F(TearSplashTest, ExplodingTearsAreTheExplosiveVariantAndDetonatingOnesWithoutSubtypeTwo)
{
    const struct
    {
        int32_t Variant;
        uint64_t Flags;
        int32_t SubType;
        // Subtype 2 only holds back the explosion that comes from flag 12; variant 4 explodes with
        // either subtype.
        bool Explodes;
    } cases[] = {{4, 0, 0, true}, {4, 0, 2, true}, {0, Flag(12), 0, true}, {0, Flag(12), 2, false}, {0, 0, 0, false}};
    for (const auto& c : cases)
    {
        EndTear(c.Variant, 1.0f, -10.0f, 8, c.Flags, c.SubType);
        // Effect variant 1 is the explosion, and there must be one or none.
        EXPECT_EQ(m_world.Living(1000, 1).size(), c.Explodes ? 1u : 0u)
            << "variant " << c.Variant << " subtype " << c.SubType;
    }
}

TEST_F(TearSplashTest, ACrossSplitAtRestStillFiresFourTearsAtSpeedTen)
{
    // EndTear spawns the tear without velocity, so the split can take neither direction nor speed
    // from its motion. Flags 18 and 6 cause the split, and flag 3 is there to show what is
    // inherited.
    Entity_Tear* tear = EndTear(0, 1.0f, -10.0f, 8, Flag(18) | Flag(6) | Flag(3));
    EXPECT_FALSE(tear->Exists());
    const std::vector<Entity*> tears = m_world.Living(2);
    ASSERT_EQ(tears.size(), 4u);
    const Vector2 first = tears[0]->Velocity;
    EXPECT_NEAR(first.Length(), 10.0f, 1e-3f);
    // The first direction is left open and the others are measured against it: if it were (10, 0),
    // they would be (-10, 0), (0, -10) and (0, 10).
    const Vector2 expected[4] = {first, first * -1.0f, Vector2(first.Y, -first.X), Vector2(-first.Y, first.X)};
    for (int i = 0; i < 4; ++i)
    {
        auto* split = dynamic_cast<Entity_Tear*>(tears[static_cast<size_t>(i)]);
        EXPECT_NEAR(split->Velocity.X, expected[i].X, 1e-3f);
        EXPECT_NEAR(split->Velocity.Y, expected[i].Y, 1e-3f);
        EXPECT_FLOAT_EQ(split->CollisionDamage, 1.75f);
        EXPECT_NEAR(split->BaseScale, 0.6f, 1e-4f);
        EXPECT_EQ(split->TearFlags, Flag(3)) << "splits do not split again";
    }
}

TEST_F(TearSplashTest, SideSplitsComeOnlyFromTearsStillInTheAir)
{
    for (float height : {-10.0f, -3.0f})
    {
        m_world.ClearEffects();
        Entity_Tear* tear = m_world.SpawnTear(0, Vector2(320, 280), Vector2(0, 4));
        tear->SetTearFlags(Flag(6));
        tear->SetCollisionDamage(4.0f);
        tear->SetHeight(height);
        // Called directly, without a death, so the tear itself stays alive and is counted: one
        // tear means no split, three mean the tear and its two sides.
        tear->TriggerImpactEffects();
        std::vector<Entity*> tears = m_world.Living(2);
        if (height > -5.0f)
        {
            EXPECT_EQ(tears.size(), 1u) << "a tear on the floor does not split";
            tear->Remove();
            continue;
        }
        ASSERT_EQ(tears.size(), 3u);
        auto* side = dynamic_cast<Entity_Tear*>(tears[1]);
        // The sides leave at right angles to the flight and keep its speed: (0, 4) gives (4, 0)
        // and (-4, 0), each with half the damage of 4.
        EXPECT_EQ(side->Velocity, Vector2(4, 0));
        EXPECT_EQ(tears[2]->Velocity, Vector2(-4, 0));
        EXPECT_FLOAT_EQ(side->CollisionDamage, 2.0f);
        EXPECT_NEAR(side->Scale, 0.5f, 1e-4f);
        for (size_t i = 0; i < tears.size(); ++i)
            tears[i]->Remove();
    }
}

TEST_F(TearSplashTest, TheShotAndTheEndPlayTheirSounds)
{
    // Sounds with a sample never played: each entry shows when it last started and how loud.
    TempDir dir;
    dir.WriteFile("s.wav", "not read");
    std::string xml = "<sounds root=\"" + dir.Path() + "\">";
    for (int id : {150, 153, 181, 258})
        xml += "<sound id=\"" + std::to_string(id) + "\"><sample path=\"s.wav\" /></sound>";
    dir.WriteFile("sounds.xml", xml + "</sounds>\n");
    SFXManager& sounds = m_world.World.GetSounds();
    ASSERT_TRUE(sounds.LoadXml((dir.Path() + "/sounds.xml").c_str(), false));
    int soundFrame = 100;
    // The manager reads its clock through this pointer, so adding to soundFrame moves time on.
    sounds.SetFrameCounter(&soundFrame);

    Entity_Tear* shot = m_world.SpawnTear(0, Vector2(320, 280));
    shot->SetHeight(-5000.0f);
    // An entry's next play frame is half the counter plus 2. Age 1 falls on counter 120, which
    // gives 62; a repeat at age 2 would have made it 67, so the value standing still proves
    // silence.
    const int32_t started[4] = {-1, 62, 62, 62};
    for (int32_t age = 0; age <= 3; ++age)
    {
        soundFrame += 10;
        m_world.UpdateAt(*shot, age);
        EXPECT_EQ(sounds.GetEntry(153)->nextPlayFrame, started[age]) << "the shot sounds on its second update only";
    }

    const struct
    {
        int32_t Variant;
        float Scale;
        float Height;
        int32_t Sound;
        float Volume;
    } cases[] = {{0, 0.3f, -10.0f, 258, 0.7f}, {0, 0.6f, -10.0f, 258, 0.85f}, {0, 1.0f, -3.0f, 258, 1.0f},
                 {0, 1.0f, -10.0f, 150, 1.0f}, {1, 1.0f, -3.0f, 150, 1.0f},   {2, 1.0f, -3.0f, 181, 0.5f}};
    for (const auto& c : cases)
    {
        // Moving the clock gives every case its own expected frame. Three cases in a row share
        // sound 258, and without this a start left from the case before would pass for a new one.
        soundFrame += 10;
        EndTear(c.Variant, c.Scale, c.Height, 4);
        EXPECT_EQ(sounds.GetEntry(c.Sound)->nextPlayFrame, soundFrame / 2 + 2) << "variant " << c.Variant << " at " << c.Scale;
        EXPECT_FLOAT_EQ(sounds.GetEntry(c.Sound)->volume, c.Volume) << "variant " << c.Variant << " at " << c.Scale;
    }
}

} // namespace

TEST_F(TearSplashTest, AnExplodingTearLeavesTheBlastEffectsOfItsFlags)
{
    // Burning tears leave a fire, creeping ones a pool of creep; a plain blast leaves neither.
    const struct
    {
        uint64_t Flags;
        size_t Fires;
        size_t Creep;
    } cases[] = {{Flag(12), 0, 0}, {Flag(12) | Flag(22), 1, 0}, {Flag(12) | Flag(43), 0, 1}};
    for (const auto& c : cases)
    {
        // Variant 0 with subtype 0 explodes through flag 12 alone, and EndTear clears the previous
        // blast's effects, so each count belongs to one explosion.
        EndTear(0, 1.0f, -10.0f, 8, c.Flags);
        EXPECT_EQ(m_world.Living(1000, 51).size(), c.Fires) << "flags " << c.Flags;
        EXPECT_EQ(m_world.Living(1000, 53).size(), c.Creep) << "flags " << c.Flags;
    }
}
