/*
 * Builds repeating bullet programs for the floor face's emitters and fires whatever is due on a
 * frame. Build seeds a generator, decides how many emitters work and which, gives each working one
 * a pattern and fills its records with speed, angle, period and offset. Fire then walks those
 * records without changing them and shoots each one whose period comes round at the given frame.
 * The number of working emitters is shared state that the fill methods scale by, so it is drawn
 * before them, and Build has to run before Fire.
 */
#include "ai/bosses/FloorFaceVolleys.h"

#include <algorithm>
#include <cmath>

#include "Math/RNG.h"
#include "Math/Random.h"
#include "core/ids/WeaponIds.h"
#include "entity/Entity_NPC.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kPi = 3.14159265f;
// The shift triple (5, 9, 7) of the programs' own generator.
constexpr uint32_t kProgramShiftIdx = 35;
constexpr uint64_t kFlagAimedA = 0x8000000ull;
constexpr uint64_t kFlagAimedB = 0x10000000ull;
constexpr uint64_t kFlagCurve = 0x2000ull;
constexpr uint64_t kFlagCurveLeft = 0x40000ull;
constexpr uint64_t kFlagCurveRight = 0x80000ull;
constexpr uint64_t kFlagBit32 = 1ull << 32;
constexpr uint64_t kFlagBit33 = 1ull << 33;

// m = 1, 2, 3 picks the first, second or third value.
int32_t ByWorking(int32_t m, int32_t one, int32_t two, int32_t three)
{
    return m <= 1 ? one : (m == 2 ? two : three);
}

float AngleTo(const Vector2& from, const Vector2& to)
{
    const Vector2 d = to - from;
    return std::atan2(d.Y, d.X);
}

Vector2 Turned(const Vector2& v, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Vector2(v.X * c - v.Y * s, v.X * s + v.Y * c);
}

// Both bounds are inclusive. Brackets other than 1 and 2 keep the default 0 to 3.
void KindRange(int32_t bracket, int32_t& low, int32_t& high)
{
    low = 0;
    high = 3;
    if (bracket == 1)
    {
        low = 1;
        high = 5;
    }
    else if (bracket == 2)
    {
        low = 3;
        high = 6;
    }
}

} // namespace

// Converts a null's sprite position to an offset from the face: a null at (13, -6.5) gives (20,
// 13). Build aims from this point and Fire places bullets with it, so both must use the same
// conversion.
Vector2 FloorFaceVolleys::NullOffset(const Vector2& null)
{
    return Vector2(null.X / 0.65f, null.Y / 0.65f + 23.0f);
}

// With one working emitter the chosen one works, with two the chosen one is the one left out, and
// with three the choice does not matter.
bool FloorFaceVolleys::IsWorking(int32_t e) const
{
    if (m_working >= 3)
        return true;
    return m_working == 1 ? e == m_chosen : e != m_chosen;
}

void FloorFaceVolleys::Build(const Inputs& inputs)
{
    // The order of draws fixes the program for a seed; an added or moved draw changes everything
    // after it. The gapped ring also draws from the global generator, so its direction does not
    // follow from the seed.
    RNG rng;
    rng.SetSeed(inputs.Seed, kProgramShiftIdx);
    m_working = 1 + static_cast<int32_t>(rng.Next() % 3u);
    m_chosen = static_cast<int32_t>(rng.Next() % 3u);
    float aim = AngleTo(inputs.Position, inputs.Target);
    // Point and aim start at the face itself and carry over through the loop, so an emitter
    // without a null inherits those of the emitter before it.
    Vector2 point = inputs.Position;
    int32_t k = 0;
    int32_t low = 0;
    int32_t high = 3;
    KindRange(inputs.Bracket, low, high);
    for (int32_t e = 0; e < kEmitters; ++e)
    {
        Emitter& emitter = m_emitters[static_cast<size_t>(e)];
        for (Record& record : emitter.Records)
        {
            // The reset matters because the fill methods add flags with |=. The ring angle set
            // here survives only in the gapped ring; the other patterns set their own angle.
            record = Record();
            record.CircleAngle = inputs.RingAngle;
        }
        // One record is the default, which the homing burst and the gapped ring rely on.
        emitter.Used = 1;
        emitter.Kind = kIdle;
        if (inputs.HasNull[static_cast<size_t>(e)])
        {
            point = inputs.Position + NullOffset(inputs.Null[static_cast<size_t>(e)]);
            aim = AngleTo(point, inputs.Target);
        }
        emitter.Point = point;
        if (!IsWorking(e))
            continue;
        // Bracket 1 has bounds 1 and 5, so the draw modulo 5 gives kinds 1 to 5.
        emitter.Kind = low + static_cast<int32_t>(rng.Next() % static_cast<uint32_t>(high - low + 1));
        switch (emitter.Kind)
        {
        case 0: FillAimedStream(emitter, e, k, aim); break;
        // Emitter 0 turns one way, emitter 1 the other, and emitter 2 flips a coin. The short
        // circuit makes that extra draw only for emitter 2.
        case 1: FillSpiral(emitter, e, k, inputs.Frame, e == 1 || (e == 2 && (rng.Next() & 1u) != 0)); break;
        case 2: FillArcWall(emitter, k, aim); break;
        case 3: FillCurvingPair(emitter, k, inputs.Frame); break;
        case 4: FillHomingBurst(emitter, k, inputs.Frame); break;
        case 5: FillGappedRing(emitter, k, inputs); break;
        default: FillCurvingCircle(emitter, k, aim); break;
        }
        // Counts working emitters only, so k runs from 0 without gaps and the offsets share the
        // period evenly.
        ++k;
    }
}

void FloorFaceVolleys::FillAimedStream(Emitter& emitter, int32_t e, int32_t k, float aim)
{
    const int32_t n = 6 - m_working;
    // The stream shoots on n beats and pauses for n / 2 more. One working emitter gives n = 5, 7
    // beats and a period of 28: shots at frames 0, 4, 8, 12 and 16, then silence until 28.
    const int32_t beats = n + n / 2;
    const int32_t period = 2 * (m_working + 1) * beats;
    emitter.Used = n;
    for (int32_t i = 0; i < n; ++i)
    {
        Record& record = emitter.Records[static_cast<size_t>(i)];
        record.Count = 1;
        record.Speed = 7.0f;
        record.CircleAngle = aim;
        if (e == 0)
            record.BulletFlags |= kFlagAimedA;
        else if (e == 1)
            record.BulletFlags |= kFlagAimedB;
        record.Period = period;
        record.Offset = period / m_working * k + period / beats * i;
    }
}

void FloorFaceVolleys::FillSpiral(Emitter& emitter, int32_t e, int32_t k, int32_t frame, bool mirror)
{
    const int32_t m = m_working;
    const int32_t period = ByWorking(m, 20, 25, 30);
    // The frame is read while building, so the angle holds until the next Build. The four records
    // leave two frames apart, each turned back by 0.063 radians (3.6 degrees), which draws the
    // spiral arms.
    const float first = static_cast<float>(e) * 2.0f * kPi / static_cast<float>(m) +
                        static_cast<float>(frame) * 4.3039823f / 30.0f;
    emitter.Used = 4;
    for (int32_t i = 0; i < 4; ++i)
    {
        Record& record = emitter.Records[static_cast<size_t>(i)];
        record.Count = ByWorking(m, 4, 3, 2);
        record.Period = period;
        record.Speed = 5.0f;
        // The division truncates before the multiplication: with two working emitters 25 / 2 is
        // 12, so the second one starts 12 frames later.
        record.Offset = period / m * k + 2 * i;
        const float angle = first - 0.06283186f * static_cast<float>(i);
        record.CircleAngle = mirror ? -angle : angle;
    }
}

void FloorFaceVolleys::FillArcWall(Emitter& emitter, int32_t k, float aim)
{
    const int32_t n = ByWorking(m_working, 16, 12, 8);
    emitter.Used = n;
    for (int32_t i = 0; i < n; ++i)
    {
        Record& record = emitter.Records[static_cast<size_t>(i)];
        // Spreads the bullets evenly over u from -1 to 1; n is at least 8, so the divisor is never
        // zero. All leave on the same frame, the outermost at about 7.07 and 8 degrees off the
        // aim, those near the middle at almost 8, so the wall bows forward.
        const float u = static_cast<float>(i) / static_cast<float>(n - 1) * 2.0f - 1.0f;
        const float ahead = 8.0f - u * u;
        record.Count = 1;
        record.Speed = Vector2(ahead, u).Length();
        record.CircleAngle = aim + std::atan2(u, ahead);
        record.Period = 90;
        record.Offset = 90 / m_working * k;
    }
}

void FloorFaceVolleys::FillCurvingPair(Emitter& emitter, int32_t k, int32_t frame)
{
    emitter.Used = 2;
    for (int32_t i = 0; i < 2; ++i)
    {
        Record& record = emitter.Records[static_cast<size_t>(i)];
        record.Count = ByWorking(m_working, 20, 16, 12);
        record.Speed = 4.0f;
        record.CircleAngle = static_cast<float>(frame) * 0.31415927f / 30.0f;
        // Two rings half a period apart, one flagged to curve left and the other right.
        record.BulletFlags |= kFlagCurve | (i == 0 ? kFlagCurveLeft : kFlagCurveRight);
        record.CurvingStrength = 0.003f;
        record.FallingAccelModifier = -0.085f;
        record.Period = 60;
        record.Offset = 60 / m_working * k + 30 * i;
    }
}

void FloorFaceVolleys::FillHomingBurst(Emitter& emitter, int32_t k, int32_t frame)
{
    Record& record = emitter.Records[0];
    record.Count = ByWorking(m_working, 5, 4, 3);
    record.Speed = 6.0f;
    record.CircleAngle = static_cast<float>(frame) * 0.6911504f / 30.0f;
    record.BulletFlags |= kFlagAimedB | kFlagBit32 | kFlagBit33;
    record.Acceleration = 1.03f;
    record.CurvingStrength = 0.003f;
    record.ChangeFlags = kFlagCurveLeft;
    record.ChangeVelocity = 6.0f;
    record.ChangeTimeout = 105;
    record.Period = 15;
    record.Offset = 15 / m_working * k;
}

void FloorFaceVolleys::FillGappedRing(Emitter& emitter, int32_t k, const Inputs& inputs)
{
    Record& record = emitter.Records[0];
    record.Count = 60;
    record.Speed = 4.0f;
    record.Period = ByWorking(m_working, 80, 120, 160);
    record.Offset = record.Period / m_working * k;
    // A cosine of -0.94 lies about 20 degrees either side of the direction opposite to
    // FireDirectionLimit, the side where the gap point below is taken.
    record.DotProductLimit = -0.94f;
    Vector2 away = emitter.Point - inputs.Target;
    // With the target exactly on the emitter there is no direction to normalise, so a fixed one
    // stands in.
    away = away.Length() > 0.0f ? away / away.Length() : Vector2(0.0f, 1.0f);
    // The gap must face into the room; the tenth draw gives up.
    for (int32_t draw = 1; draw <= 10; ++draw)
    {
        const float turn = (RandomFloat() * 90.0f - 45.0f) * kPi / 180.0f;
        record.FireDirectionLimit = Turned(away, turn);
        // Nine directions can be tested; if none fits, the count of 0 makes Fire skip the ring
        // altogether.
        if (draw == 10)
        {
            record.Count = 0;
            break;
        }
        const Vector2 gap = inputs.Position - record.FireDirectionLimit * (inputs.Size + 120.0f);
        // Without a room test the first draw is taken.
        if (inputs.InRoom == nullptr || inputs.InRoom(gap, 20.0f))
            break;
    }
}

void FloorFaceVolleys::FillCurvingCircle(Emitter& emitter, int32_t k, float aim)
{
    const int32_t n = ByWorking(m_working, 16, 12, 8);
    emitter.Used = n;
    for (int32_t i = 0; i < n; ++i)
    {
        Record& record = emitter.Records[static_cast<size_t>(i)];
        const float share = static_cast<float>(i) / static_cast<float>(n);
        record.Count = 1;
        record.Speed = 6.0f;
        // Starts directly behind the aim and goes once round, while the curving runs from -0.01
        // towards 0.01. Bullet 8 of 16 has share 0.5: it flies along the aim with no curving.
        record.CircleAngle = aim + kPi + 2.0f * kPi * share;
        record.BulletFlags |= kFlagCurveLeft | kFlagCurve;
        record.CurvingStrength = 0.02f * std::clamp(share, 0.0f, 1.0f) - 0.01f;
        record.FallingAccelModifier = -0.07f;
        record.Period = 90;
        record.Offset = 90 / m_working * k;
    }
}

void FloorFaceVolleys::Fire(Entity_NPC& face, const Inputs& inputs, int32_t side) const
{
    static const float kOffsets[kEmitters][3] = {{0.4f, 0.2f, 0.0f}, {0.0f, 0.2f, 0.4f}, {0.2f, 0.2f, 0.0f}};
    for (int32_t e = 0; e < kEmitters; ++e)
    {
        const Emitter& emitter = m_emitters[static_cast<size_t>(e)];
        // A working emitter still stays silent on frames where its null is absent, even though
        // Build gave it an inherited point.
        if (emitter.Kind == kIdle || !inputs.HasNull[static_cast<size_t>(e)])
            continue;
        for (int32_t i = 0; i < emitter.Used; ++i)
        {
            const Record& record = emitter.Records[static_cast<size_t>(i)];
            // The zero test protects the remainder. An offset may exceed both period and frame: at
            // frame 10 with offset 70 and period 60 the remainder of -60 is still 0, so the record
            // fires.
            if (record.Period == 0 || (inputs.Frame - record.Offset) % record.Period != 0 || record.Count <= 0)
                continue;
            Entity_NPC::ProjectileParams params;
            params.FallingSpeedModifier = -2.0f;
            params.FallingAccelModifier = record.FallingAccelModifier;
            params.Scale = 1.2f;
            params.CircleAngle = record.CircleAngle;
            params.BulletFlags = record.BulletFlags;
            params.CurvingStrength = record.CurvingStrength;
            params.Acceleration = record.Acceleration;
            params.ChangeFlags = record.ChangeFlags;
            params.ChangeVelocity = record.ChangeVelocity;
            params.ChangeTimeout = record.ChangeTimeout;
            params.DotProductLimit = record.DotProductLimit;
            params.FireDirectionLimit = record.FireDirectionLimit;
            params.Variant = ProjectileBlood;
            const float* o = kOffsets[e];
            params.Color = ColorMod(1.0f, 1.0f, 1.0f, 1.0f, o[0], o[1], o[2]);
            params.DepthOffset = side == 1 ? 30.0f : 20.0f;
            params.PositionOffset = NullOffset(inputs.Null[static_cast<size_t>(e)]);
            params.TargetPosition = emitter.Point;
            // The vector is not a direction here: X carries the speed and Y the number of bullets,
            // while the direction comes from CircleAngle.
            face.FireProjectiles(face.Position, Vector2(record.Speed, static_cast<float>(record.Count)), 9, params);
        }
    }
}
