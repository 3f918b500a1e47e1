/*
 * Pins the firing programs that FloorFaceVolleys builds for a face with two eyes and a mouth as
 * its three emitters. A test fills an Inputs through Face, calls Build, then reads back which
 * emitters work, their kinds and their records of period, offset, angle and flags. No bullet is
 * spawned and no frame is advanced here: timing is checked by arithmetic on the records. The
 * expected numbers hang on the seed, the health bracket and the frame passed in, so changing the
 * order of the seeded draws shifts many of them at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Math/Random.h"
#include "ai/bosses/FloorFaceVolleys.h"

namespace floor_face_volleys_test {

using ZIRK::Math::Vector2;

// The ull suffix makes the shift 64-bit; shifting a 32-bit int by 32 or more is undefined.
constexpr uint64_t kBit32 = 1ull << 32;
constexpr uint64_t kBit33 = 1ull << 33;

// The face at (320, 280) with its three nulls, the player straight below it.
FloorFaceVolleys::Inputs Face(uint32_t seed, int32_t bracket, int32_t frame = 0)
{
    // InRoom keeps its default here. The table, homing burst and gapped ring tests set it, because
    // seed 1 at bracket 1 gives kind 5, the ring that needs to know whether its gap fits.
    FloorFaceVolleys::Inputs inputs;
    inputs.Seed = seed;
    inputs.Bracket = bracket;
    inputs.Frame = frame;
    inputs.Position = Vector2(320.0f, 280.0f);
    inputs.Size = 60.0f;
    inputs.Target = Vector2(320.0f, 480.0f);
    inputs.HasNull = {true, true, true};
    // The offsets are relative to the face and unscaled. The tests expect an emitter at Position
    // plus offset / 0.65, plus 23 downward: the first one lands at x = 320 - 40 = 280 and y = 280
    // - 24.6 + 23 = 278.4.
    inputs.Null = {Vector2(-26.0f, -16.0f), Vector2(26.0f, -16.0f), Vector2(0.0f, 26.0f)};
    inputs.RingAngle = 0.5f;
    return inputs;
}

// Refuses whatever gap it is asked about, which must leave the gapped ring with a count of 0.
bool Never(const Vector2&, float)
{
    return false;
}

bool Always(const Vector2&, float)
{
    return true;
}

// Gives -1 for an emitter that does not work, as the idle columns of the table below show.
int32_t KindOf(const FloorFaceVolleys& volleys, int32_t e)
{
    return volleys.GetEmitter(e).Kind;
}

// Which emitters work and which kind each runs, pinned per seed and health bracket.
TEST(FloorFaceVolleysTest, TheSeedPicksTheWorkingEmittersAndTheirKinds)
{
    // Chosen reads differently with Working. With one working emitter it is that emitter (seed 5:
    // 1), with two it is the idle one (seed 1: 0), and with three none is left out. The bracket
    // changes the kinds but not the working set, as the three rows of seed 1 show; for seed
    // 0xDEADBEEF brackets 3 and 4 give the same row as bracket 0.
    const struct
    {
        uint32_t Seed;
        int32_t Bracket;
        int32_t Working, Chosen;
        int32_t Kinds[3];
    } cases[] = {
        {1u, 0, 2, 0, {-1, 1, 3}},         {1u, 1, 2, 0, {-1, 5, 4}},         {1u, 2, 2, 0, {-1, 4, 6}},
        {3u, 0, 1, 0, {2, -1, -1}},        {3u, 2, 1, 0, {5, -1, -1}},        {5u, 1, 1, 1, {-1, 4, -1}},
        {7u, 0, 3, 1, {0, 3, 2}},          {7u, 2, 3, 1, {3, 6, 5}},          {12345u, 1, 3, 1, {1, 4, 4}},
        {0x12345679u, 2, 3, 2, {5, 4, 6}}, {0xDEADBEEFu, 0, 1, 0, {0, -1, -1}}, {0xDEADBEEFu, 3, 1, 0, {0, -1, -1}},
        {0xDEADBEEFu, 4, 1, 0, {0, -1, -1}},
    };
    for (const auto& c : cases)
    {
        // Reseeding per row keeps a row's result independent of the rows before it, should Build
        // draw from this generator.
        SeedRandom(5);
        FloorFaceVolleys volleys;
        FloorFaceVolleys::Inputs inputs = Face(c.Seed, c.Bracket);
        inputs.InRoom = &Always;
        volleys.Build(inputs);
        EXPECT_EQ(volleys.GetWorking(), c.Working) << c.Seed;
        EXPECT_EQ(volleys.GetChosen(), c.Chosen) << c.Seed;
        for (int32_t e = 0; e < 3; ++e)
        {
            EXPECT_EQ(KindOf(volleys, e), c.Kinds[e]) << c.Seed << " bracket " << c.Bracket << " emitter " << e;
            // An emitter works exactly when its kind is not negative, so the two getters must
            // agree.
            EXPECT_EQ(volleys.IsWorking(e), c.Kinds[e] >= 0) << c.Seed << " emitter " << e;
        }
    }
}

TEST(FloorFaceVolleysTest, TheSameSeedRebuildsTheSamePrograms)
{
    FloorFaceVolleys first;
    FloorFaceVolleys second;
    first.Build(Face(0x12345679u, 1, 40));
    second.Build(Face(0x12345679u, 1, 40));
    for (int32_t e = 0; e < 3; ++e)
    {
        ASSERT_EQ(first.GetEmitter(e).Kind, second.GetEmitter(e).Kind);
        // This has to be fatal: the loop below is bounded by the first object's count but indexes
        // the records of both.
        ASSERT_EQ(first.GetEmitter(e).Used, second.GetEmitter(e).Used);
        for (int32_t i = 0; i < first.GetEmitter(e).Used; ++i)
        {
            EXPECT_EQ(first.GetEmitter(e).Records[i].Offset, second.GetEmitter(e).Records[i].Offset);
            EXPECT_FLOAT_EQ(first.GetEmitter(e).Records[i].CircleAngle,
                            second.GetEmitter(e).Records[i].CircleAngle);
        }
    }
    // A new seed draws new programs.
    FloorFaceVolleys other;
    other.Build(Face(0xDEADBEEFu, 1, 40));
    // Comparing the number of working emitters is enough here: the table above has three for the
    // first seed and one for this seed.
    EXPECT_NE(other.GetWorking(), first.GetWorking());
}

// A lone emitter's aimed stream: five single shots four frames apart every 28 frames.
TEST(FloorFaceVolleysTest, ALoneAimedStreamFiresFiveShotsFourFramesApartEvery28Frames)
{
    FloorFaceVolleys volleys;
    volleys.Build(Face(9u, 0));
    ASSERT_EQ(volleys.GetWorking(), 1);
    ASSERT_EQ(volleys.GetChosen(), 0);
    const FloorFaceVolleys::Emitter& emitter = volleys.GetEmitter(0);
    ASSERT_EQ(emitter.Kind, 0);
    ASSERT_EQ(emitter.Used, 5);
    // From the left eye straight down to the player.
    const Vector2 eye(320.0f - 26.0f / 0.65f, 280.0f - 16.0f / 0.65f + 23.0f);
    const float aim = std::atan2(480.0f - eye.Y, 320.0f - eye.X);
    // The offsets are 0, 4, 8, 12 and 16, so after the fifth shot the stream rests 12 frames until
    // frame 28 starts it again.
    for (int32_t i = 0; i < 5; ++i)
    {
        const FloorFaceVolleys::Record& record = emitter.Records[i];
        EXPECT_EQ(record.Count, 1);
        EXPECT_EQ(record.Period, 28);
        EXPECT_EQ(record.Offset, 4 * i);
        EXPECT_FLOAT_EQ(record.Speed, 7.0f);
        EXPECT_NEAR(record.CircleAngle, aim, 1e-5f);
        EXPECT_EQ(record.BulletFlags, 0x8000000ull);
        EXPECT_FLOAT_EQ(record.FallingAccelModifier, -0.09f);
    }
    EXPECT_NEAR(emitter.Point.X, eye.X, 1e-4f);
    EXPECT_NEAR(emitter.Point.Y, eye.Y, 1e-4f);
}

// Each emitter's aimed stream carries its own mark: the first emitter's shots one flag, the
// second's another, the third's neither.
TEST(FloorFaceVolleysTest, TheAimedStreamsOfTheEmittersCarryTheirOwnFlags)
{
    const struct
    {
        uint32_t Seed;
        int32_t Emitter;
        uint64_t Flags;
    } cases[] = {{53u, 0, 0x8000000ull}, {53u, 1, 0x10000000ull}, {20u, 2, 0ull}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "seed " << c.Seed << ", emitter " << c.Emitter);
        FloorFaceVolleys volleys;
        volleys.Build(Face(c.Seed, 0));
        const FloorFaceVolleys::Emitter& emitter = volleys.GetEmitter(c.Emitter);
        ASSERT_EQ(emitter.Kind, 0) << "an aimed stream";
        // Without this an emitter with no records would skip the loop and pass unchecked.
        ASSERT_GT(emitter.Used, 0);
        for (int32_t i = 0; i < emitter.Used; ++i)
            EXPECT_EQ(emitter.Records[i].BulletFlags, c.Flags) << "record " << i;
    }
}

// Three emitters: the arc wall of the third is offset by two thirds of its 90-frame period.
TEST(FloorFaceVolleysTest, TheArcWallBendsItsShotsAroundTheAim)
{
    FloorFaceVolleys volleys;
    volleys.Build(Face(7u, 0));
    ASSERT_EQ(volleys.GetWorking(), 3);
    const FloorFaceVolleys::Emitter& aimed = volleys.GetEmitter(0);
    ASSERT_EQ(aimed.Kind, 0);
    // n = 3 records, P = 2 * 4 * (3 + 1) = 32, offsets (32 / 3) k + 8 i.
    ASSERT_EQ(aimed.Used, 3);
    EXPECT_EQ(aimed.Records[0].Period, 32);
    EXPECT_EQ(aimed.Records[2].Offset, 16);
    // This is the third emitter built (k = 2), so its offset is 90 / 3 * 2 = 60. The mouth has the
    // player's X, so the aim is exactly a quarter turn, straight down.
    const FloorFaceVolleys::Emitter& wall = volleys.GetEmitter(2);
    ASSERT_EQ(wall.Kind, 2);
    ASSERT_EQ(wall.Used, 8);
    const Vector2 mouth(320.0f, 280.0f + 26.0f / 0.65f + 23.0f);
    const float aim = std::atan2(480.0f - mouth.Y, 0.0f);
    EXPECT_EQ(wall.Records[0].Period, 90);
    EXPECT_EQ(wall.Records[0].Offset, 60);
    // Shot i has u = 2i / 7 - 1 and a velocity of 8 - u * u along the aim and u across it. At i =
    // 0, u = -1 gives (7, -1): speed 7.07, about 8 degrees to one side.
    EXPECT_NEAR(wall.Records[0].Speed, std::sqrt(50.0f), 1e-5f);
    EXPECT_NEAR(wall.Records[0].CircleAngle, aim + std::atan2(-1.0f, 7.0f), 1e-5f);
    EXPECT_NEAR(wall.Records[7].CircleAngle, aim + std::atan2(1.0f, 7.0f), 1e-5f);
    const float u = 3.0f / 7.0f * 2.0f - 1.0f;
    // At i = 3, u is -1/7 and the speed about 7.98, so the middle shots outrun the outer ones and
    // the wall bulges forward.
    EXPECT_NEAR(wall.Records[3].Speed, std::sqrt((8.0f - u * u) * (8.0f - u * u) + u * u), 1e-5f);
    // The curving pair of the middle emitter.
    const FloorFaceVolleys::Emitter& pair = volleys.GetEmitter(1);
    ASSERT_EQ(pair.Kind, 3);
    EXPECT_EQ(pair.Records[0].Count, 12);
    // The pair starts 20 frames in, and its second record follows 30 frames after the first.
    EXPECT_EQ(pair.Records[0].Offset, 20);
    EXPECT_EQ(pair.Records[1].Offset, 50);
    // Both records share 0x2000 and differ in the other bit, which is what tells the two halves of
    // the pair apart.
    EXPECT_EQ(pair.Records[0].BulletFlags, 0x2000ull | 0x40000ull);
    EXPECT_EQ(pair.Records[1].BulletFlags, 0x2000ull | 0x80000ull);
    EXPECT_FLOAT_EQ(pair.Records[1].CurvingStrength, 0.003f);
    EXPECT_FLOAT_EQ(pair.Records[1].FallingAccelModifier, -0.085f);
}

// Frame 60 is passed in because at frame 0 the clock term would vanish and a spiral that never
// turned could still pass.
TEST(FloorFaceVolleysTest, TheSpiralTurnsWithTheClockAndMirrorsOnTheSecondEmitter)
{
    FloorFaceVolleys volleys;
    volleys.Build(Face(29u, 1, 60));
    ASSERT_EQ(volleys.GetWorking(), 2);
    const FloorFaceVolleys::Emitter& spiral = volleys.GetEmitter(1);
    ASSERT_EQ(spiral.Kind, 1);
    ASSERT_EQ(spiral.Used, 4);
    // Emitter 1 of two working ones, the second built (k = 1): period 25, offsets 12 + 2 i.
    const float first = 3.14159265f + 60.0f * 4.3039823f / 30.0f;
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(spiral.Records[i].Count, 3);
        EXPECT_EQ(spiral.Records[i].Period, 25);
        EXPECT_EQ(spiral.Records[i].Offset, 12 + 2 * i);
        // The minus sign is the mirroring of the second emitter. Angles are compared unwrapped:
        // first is about 11.75, so the records run from -11.75 upward in steps of 0.063, and
        // wrapping them into one turn would fail here.
        EXPECT_NEAR(spiral.Records[i].CircleAngle, -(first - 0.06283186f * i), 1e-4f);
    }
    const FloorFaceVolleys::Emitter& burst = volleys.GetEmitter(0);
    ASSERT_EQ(burst.Kind, 4);
    EXPECT_EQ(burst.Records[0].Count, 4);
    EXPECT_EQ(burst.Records[0].Period, 15);
    EXPECT_EQ(burst.Records[0].Offset, 0);
    // The first emitter is not mirrored, so its angle grows with the clock: 60 * 0.6911504 / 30 =
    // 1.382.
    EXPECT_NEAR(burst.Records[0].CircleAngle, 60.0f * 0.6911504f / 30.0f, 1e-5f);
    EXPECT_EQ(burst.Records[0].BulletFlags, 0x10000000ull | kBit32 | kBit33);
    EXPECT_EQ(burst.Records[0].ChangeFlags, 0x40000ull);
    EXPECT_EQ(burst.Records[0].ChangeTimeout, 105);
    EXPECT_FLOAT_EQ(burst.Records[0].Acceleration, 1.03f);
}

// Fewer working emitters make each homing burst larger: five shots alone, four of two, three of three.
TEST(FloorFaceVolleysTest, AHomingBurstShrinksAsMoreEmittersWork)
{
    const struct
    {
        // The count is 6 minus the number of working emitters. The seeds come from the bracket 1
        // behaviour in the table above, where these emitters run kind 4.
        uint32_t Seed;
        int32_t Emitter;
        int32_t Working;
        int32_t Count;
    } cases[] = {{5u, 1, 1, 5}, {1u, 2, 2, 4}, {12345u, 1, 3, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "seed " << c.Seed);
        SeedRandom(5);
        FloorFaceVolleys volleys;
        FloorFaceVolleys::Inputs inputs = Face(c.Seed, 1);
        // Seed 1 also builds a gapped ring on its emitter 1 at this bracket, so the room check
        // must be set even though the ring is not examined.
        inputs.InRoom = &Always;
        volleys.Build(inputs);
        ASSERT_EQ(volleys.GetWorking(), c.Working);
        const FloorFaceVolleys::Emitter& burst = volleys.GetEmitter(c.Emitter);
        ASSERT_EQ(burst.Kind, 4);
        EXPECT_EQ(burst.Records[0].Count, c.Count);
    }
}

TEST(FloorFaceVolleysTest, TheCurvingCircleStartsAwayFromThePlayer)
{
    FloorFaceVolleys volleys;
    volleys.Build(Face(1u, 2));
    const FloorFaceVolleys::Emitter& circle = volleys.GetEmitter(2);
    ASSERT_EQ(circle.Kind, 6);
    ASSERT_EQ(circle.Used, 12);
    const Vector2 mouth(320.0f, 280.0f + 26.0f / 0.65f + 23.0f);
    const float aim = std::atan2(480.0f - mouth.Y, 0.0f);
    // The aim is straight down, 1.571, so the first record points up at 4.712. The value is not
    // wrapped back below pi.
    EXPECT_NEAR(circle.Records[0].CircleAngle, aim + 3.14159265f, 1e-5f);
    EXPECT_NEAR(circle.Records[3].CircleAngle, aim + 3.14159265f + 2.0f * 3.14159265f * 3.0f / 12.0f, 1e-5f);
    EXPECT_NEAR(circle.Records[0].CurvingStrength, -0.01f, 1e-7f);
    // Twelve records step 30 degrees each, so record 6 comes round to the player. It flies
    // straight, while record 0, pointing away, curves the hardest.
    EXPECT_NEAR(circle.Records[6].CurvingStrength, 0.0f, 1e-7f);
    EXPECT_EQ(circle.Records[0].BulletFlags, 0x40000ull | 0x2000ull);
    EXPECT_EQ(circle.Records[0].Offset, 45);
}

// The ring of 60 with a gap fires only when the gap faces into the room.
TEST(FloorFaceVolleysTest, TheGappedRingFiresNothingWhenNoTurnedGapFits)
{
    for (const bool fits : {true, false})
    {
        // Seeding inside the loop starts both runs from the same point, so the room check is what
        // separates them.
        SeedRandom(11);
        FloorFaceVolleys volleys;
        FloorFaceVolleys::Inputs inputs = Face(1u, 1);
        inputs.InRoom = fits ? &Always : &Never;
        volleys.Build(inputs);
        const FloorFaceVolleys::Emitter& ring = volleys.GetEmitter(1);
        ASSERT_EQ(ring.Kind, 5);
        // A ring that does not fit keeps its record with a count of 0; its period, offset and
        // limit are still filled in and checked below.
        EXPECT_EQ(ring.Records[0].Count, fits ? 60 : 0);
        EXPECT_EQ(ring.Records[0].Period, 120);
        EXPECT_EQ(ring.Records[0].Offset, 0);
        // For unit vectors a dot product of -0.94 lies about 160 degrees from the limit, or 20
        // degrees from its opposite, the side towards the player.
        EXPECT_FLOAT_EQ(ring.Records[0].DotProductLimit, -0.94f);
        // The limit points from the player to the eye, turned by no more than 45 degrees.
        const Vector2 away = (ring.Point - inputs.Target) / (ring.Point - inputs.Target).Length();
        const Vector2 limit = ring.Records[0].FireDirectionLimit;
        EXPECT_NEAR(limit.Length(), 1.0f, 1e-5f);
        // Both vectors have length 1, so their dot product is the cosine of the turn: at least
        // 0.707 means at most 45 degrees either way.
        EXPECT_GE(limit.X * away.X + limit.Y * away.Y, std::cos(3.14159265f / 4.0f) - 1e-5f);
    }
}

// Records fire on their beat only, and an emitter without its null fires nothing while its
// records still count.
TEST(FloorFaceVolleysTest, ARecordFiresOnItsBeatAndAMissingNullSilencesItsEmitter)
{
    FloorFaceVolleys volleys;
    FloorFaceVolleys::Inputs inputs = Face(9u, 0);
    volleys.Build(inputs);
    const FloorFaceVolleys::Emitter& emitter = volleys.GetEmitter(0);
    int32_t beats = 0;
    // A frame before the offset gives a negative remainder, such as (4 - 8) % 28 = -4, which is
    // not a beat. Within one period each record therefore matches once, at its own offset, for
    // five beats in all.
    for (int32_t frame = 0; frame < 28; ++frame)
        for (int32_t i = 0; i < emitter.Used; ++i)
            beats += (frame - emitter.Records[i].Offset) % emitter.Records[i].Period == 0 ? 1 : 0;
    EXPECT_EQ(beats, 5);
    // Rebuilding the same object with one null gone must not change the draw: kind and record
    // count stay as they were.
    inputs.HasNull[0] = false;
    volleys.Build(inputs);
    EXPECT_EQ(volleys.GetEmitter(0).Kind, 0);
    EXPECT_EQ(volleys.GetEmitter(0).Used, 5);
    // Without the null the aim comes from the face itself.
    EXPECT_FLOAT_EQ(volleys.GetEmitter(0).Point.X, 320.0f);
    // The fallback is the bare face position, without the 23 downward that is added to an
    // emitter's own point.
    EXPECT_FLOAT_EQ(volleys.GetEmitter(0).Point.Y, 280.0f);
}

} // namespace floor_face_volleys_test
