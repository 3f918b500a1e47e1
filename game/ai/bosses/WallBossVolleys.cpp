// The wall boss's volleys: it opens its mouth and, for a few seconds, fires one of 26 patterns of
// rings that only go downward. Each pattern is a row of numbers plus a rule for the angle of its
// rings; the second form draws from all of them and fires harder.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Math/Random.h"
#include "ai/bosses/WallBoss.h"
#include "animation/ANM2.h"
#include "animation/ColorMod.h"
#include "core/ids/WallBossIds.h"
#include "entity/Entity_NPC.h"

using ZIRK::Math::Vector2;

namespace WallBoss {
namespace {

// Runs a volley as a small step machine kept in the NPC's step value: charge, open the mouth, fire
// one pattern, close the mouth. While firing, the step is the pattern number itself. Each tick
// RunPattern rebuilds the pattern's row through PatternOf, asks StreamFires which of its streams
// are due, and has FireRing shoot those with the angle from RingAngle and the flags from
// RingFlags. StateFrame is the shared clock for all of these.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kStepCharge = 0;
constexpr int32_t kStepStart = 1;
// A step between the start step and this one is taken as a pattern number, so patterns must stay
// above 1 and below 100.
constexpr int32_t kStepEnd = 100;
constexpr uint64_t kDownwardArc = 0x80;
constexpr uint64_t kFlagOrange = 0x10000;
constexpr uint64_t kFlagCurveLeft = 0x40000;
constexpr uint64_t kFlagCurveRight = 0x80000;
constexpr uint64_t kFlagGrey = 0x200000;
constexpr uint64_t kFlagBright = 0x400000;
constexpr uint64_t kFlagGlow = 0x800000;
constexpr int32_t kBigShot = 2;

struct Base
{
    int32_t Period, Count;
    float Speed;
    // Streams are separate series of rings with the same period; the offsets delay the second and
    // third one. Period, offsets, Wave and Duration are in ticks of StateFrame.
    int32_t Streams, Offset1, Offset2;
    float Step1, Step2, Curve;
    int32_t Wave, Duration;
};

// Patterns 2..27 as the first form fires them (curve 0 where none; the second form's changes
// are in SecondForm below).
constexpr Base kRows[] = {
    {10, 6, 6.0f, 2, 5, 0, 0.0209440f, 0.0104720f, 0.0f, 60, 150},
    {8, 5, 6.0f, 2, 4, 0, 0.0157080f, -0.0157080f, 0.0f, 60, 150},
    {2, 3, 6.0f, 1, 0, 0, 0.146608f, 0.0f, 0.0f, 60, 150},
    {2, 6, 12.0f, 1, 0, 0, 0.628319f, 0.0f, 0.0f, 60, 150},
    {2, 8, 9.0f, 1, 0, 0, 0.628319f, 0.0f, 0.0f, 90, 150},
    {2, 9, 8.0f, 1, 0, 0, 0.523599f, 0.0f, 0.0f, 120, 150},
    {2, 12, 7.0f, 1, 0, 0, 0.418879f, 0.0f, 0.0f, 120, 150},
    {20, 30, 8.0f, 3, 3, 6, 0.00230383f, 0.00230383f, 0.0f, 60, 150},
    {30, 10, 4.0f, 1, 0, 0, 0.0125664f, 0.0f, 0.0f, 60, 150},
    {20, 20, 3.0f, 2, 10, 0, 0.00104720f, 0.00104720f, 0.002f, 60, 240},
    {20, 14, 3.0f, 2, 0, 0, -0.00523599f, 0.00523599f, 0.003f, 60, 240},
    {12, 20, 3.0f, 2, 10, 0, -0.00209440f, -0.00209440f, 0.0035f, 60, 240},
    {10, 10, 4.0f, 2, 5, 0, 0.0f, 0.0f, 0.0035f, 60, 150},
    {6, 10, 7.0f, 2, 3, 0, 0.0f, 0.0f, 0.0035f, 60, 240},
    {10, 8, 5.0f, 2, 5, 0, 0.0f, 0.0f, 0.0035f, 60, 240},
    {2, 6, 8.0f, 1, 0, 0, 0.0f, 0.0f, 0.007f, 60, 240},
    {12, 10, 3.0f, 1, 0, 0, 0.00628319f, 0.0f, 0.0f, 60, 150},
    {3, 6, 5.0f, 1, 0, 0, 0.502655f, 0.0f, 0.0f, 120, 240},
    {50, 25, 3.0f, 1, 0, 0, 0.0f, 0.0f, 0.0f, 60, 150},
    {5, 3, 6.0f, 1, 0, 0, 0.0349031f, 0.0f, 0.0f, 60, 150},
    {5, 6, 9.0f, 1, 0, 0, 0.392699f, 0.0f, 0.0f, 120, 120},
    {20, 5, 9.0f, 2, 10, 0, 0.0f, 0.0f, 0.0f, 120, 150},
    {2, 4, 5.0f, 1, 0, 0, 1.570796f, 0.0f, 0.0f, 61, 150},
    {36, 20, 5.0f, 2, 18, 0, 0.392699f, 0.392699f, 0.0f, 36, 150},
    {10, 15, 5.0f, 1, 0, 0, 0.0f, 0.0f, 0.0f, 60, 150},
    {5, 10, 5.0f, 1, 0, 0, 0.0f, 0.0f, 0.0f, 150, 150},
};

void SecondForm(int32_t pattern, Pattern& row)
{
    switch (pattern)
    {
    // The braces are filled before the row is assigned, so the steps still come from the first
    // form's row. The offset of 6 is half the new period of 12, which keeps the two streams evenly
    // alternating.
    case 2: row = {12, 6, 9.0f, 2, {0, 6, 0}, {row.Steps[0], row.Steps[1], 0.0f}, {}, row.Wave, row.Duration}; break;
    case 3: row = {10, 5, 9.0f, 2, {0, 5, 0}, {row.Steps[0], row.Steps[1], 0.0f}, {}, row.Wave, row.Duration}; break;
    case 4: row.Speed = 9.0f; break;
    // Patterns 5 to 8 fire half as often here but 1.2 times as fast, as in 12 to 14.4.
    case 5: row.Period = 4, row.Speed = 14.4f, row.Steps[0] = 0.418879f; break;
    case 6: row.Period = 4, row.Speed = 10.8f, row.Steps[0] = 0.523599f; break;
    case 7: row.Period = 4, row.Speed = 9.6f, row.Steps[0] = 0.628319f; break;
    case 8: row.Period = 4, row.Speed = 8.4f, row.Steps[0] = 0.733038f; break;
    case 9:
        row.Period = 30, row.Count = 20, row.Speed = 12.0f;
        row.Offsets[1] = 5, row.Offsets[2] = 10;
        break;
    case 10: row.Period = 25; break;
    default: break;
    }
}

// The rows whose curve or speed change as the pattern runs.
void Progress(int32_t pattern, float u, Pattern& row)
{
    float curve = row.Curves[0];
    // Rises from 0.0035 at the start to 0.0035 / 0.4 = 0.00875 at u = 1, ever more steeply.
    if (pattern == 15)
        curve = 0.0035f / (1.0f - 0.6f * u);
    else if (pattern == 16)
        curve = 0.0035f * std::cos(4.0f * kPi * u);
    else if (pattern == 17)
    {
        // Speed runs between 8 and 6.4 while the curve swings through both signs: a quarter of the
        // way in, speed is 6.4 and the curve is at its peak of 0.007.
        const float c = std::cos(2.0f * kPi * u);
        row.Speed = (0.8f + 0.2f * c * c) * 8.0f;
        curve = 0.007f * std::sin(2.0f * kPi * u);
    }
    for (float& each : row.Curves)
        each = curve;
}

// Must cover the same patterns as the rows with a curve other than 0, since FireRing passes on the
// curve only for these.
bool IsCurving(int32_t pattern)
{
    return pattern >= 11 && pattern <= 17;
}

ColorMod RingColor(uint64_t flags, float curve)
{
    ColorMod color;
    if ((flags & kFlagOrange) != 0)
        color.SetColorize(1.0f, 0.4f, 0.0f, 1.0f);
    if ((flags & kFlagBright) != 0)
        color.SetColorize(2.0f, 2.0f, 2.0f, 1.0f);
    if ((flags & kFlagGrey) != 0)
        color.SetColorize(0.6f, 0.6f, 0.6f, 1.0f);
    if ((flags & kFlagGlow) != 0)
        color.SetColorize(2.0f, 2.0f, 2.0f, 1.0f);
    if ((flags & (kFlagCurveLeft | kFlagCurveRight)) != 0)
    {
        // The two curve directions get opposite signs, so they are tinted apart: with a curve of
        // 0.0035 the left amount clamps to 1 and the right to 0; a curve of 0 gives both 0.5.
        const float c = (flags & kFlagCurveRight) != 0 ? -curve : curve;
        color.SetColorize(0.6f, 0.6f, 0.6f, std::clamp((c + 0.002f) / 0.004f, 0.0f, 1.0f));
    }
    return color;
}

// Which third of its health the second form is in: 1 above two thirds, 2 above one, else 3.
int32_t Third(const Entity_NPC& npc)
{
    if (npc.HitPoints > 2.0f / 3.0f * npc.MaxHitPoints)
        return 1;
    return npc.HitPoints > 1.0f / 3.0f * npc.MaxHitPoints ? 2 : 3;
}

const char* PartName(const Entity_NPC& npc, const char* const (&names)[3])
{
    return npc.Type == NpcWallBoss ? names[1] : names[Third(npc) - 1];
}

void FireRing(Entity_NPC& npc, int32_t pattern, const Pattern& row, int32_t stream)
{
    const int32_t f = npc.StateFrame;
    Entity_NPC::ProjectileParams params;
    params.BulletFlags |= kDownwardArc | RingFlags(pattern, stream);
    params.HeightModifier = 5.0f;
    params.FallingSpeedModifier = -2.0f;
    params.FallingAccelModifier = -0.06f;
    params.Scale = 1.8f;
    params.FireDirectionLimit = Vector2(0.0f, 1.0f);
    params.DotProductLimit = 0.2f;
    float angle = 0.0f;
    if (RingAngle(pattern, row, stream, f, angle))
        params.CircleAngle = angle;
    const bool curving = IsCurving(pattern);
    if (curving)
        params.CurvingStrength = row.Curves[stream];
    if ((curving && pattern != 15 && pattern != 17) || (pattern >= 18 && pattern <= 24))
        params.FallingAccelModifier = -0.085f;
    // Must come after the curving strength is set, because the tint is worked out from it.
    params.Color = RingColor(params.BulletFlags, params.CurvingStrength);
    const bool second = npc.Type != NpcWallBoss;
    // Among the patterns this leaves 4 to 9 and 24; with 17 added below, those get the big shot in
    // the second form.
    const bool plain = params.BulletFlags == kDownwardArc && pattern != 2 && pattern != 3 && pattern != 25;
    if (second && (plain || pattern == 17))
    {
        params.Variant = kBigShot;
        params.Color = ColorMod();
        params.Color.SetColorize(1.0f, 0.5f + 0.75f * std::sin(0.1f * static_cast<float>(f)), 0.0f, 0.8f);
    }
    Vector2 origin = npc.Position;
    if (second)
        origin.Y += (params.Variant == kBigShot ? 24.0f : 12.0f) / 0.65f;
    // The vector is not a direction: X carries the speed and Y the number of shots.
    npc.FireProjectiles(origin, Vector2(row.Speed, static_cast<float>(row.Count)), 9, params);
}

void RunPattern(Entity_NPC& npc, int32_t pattern)
{
    ANM2& sprite = npc.GetSprite();
    sprite.Play(PartName(npc, {"Shoot1Loop", "Shoot2Loop", "Shoot3Loop"}), false);
    npc.PlaySound(SoundWallBossSpit, 1.0f, 30 + static_cast<int32_t>(Random() % 40), false, 1.0f);
    // Progress is measured over 240 ticks, which is also the duration of patterns 15 to 17, the
    // ones that use it.
    const float u = std::clamp(static_cast<float>(npc.StateFrame) / 240.0f, 0.0f, 1.0f);
    const Pattern row = PatternOf(pattern, npc.Type != NpcWallBoss, u);
    for (int32_t i = 0; i < row.Streams; ++i)
        if (StreamFires(row, i, npc.StateFrame))
            FireRing(npc, pattern, row, i);
    // Tested after the streams, so a ring due on this same tick is still fired before the end step
    // begins.
    if (npc.StateFrame > row.Duration)
        SetStep(npc, kStepEnd);
    if (npc.HasEntityFlags(EntityFlag::Slowed))
        npc.HoldSlowingAtLeast(3);
    npc.StateFrame += 1;
}

} // namespace

Pattern PatternOf(int32_t pattern, bool secondForm, float u)
{
    Pattern row;
    if (pattern < kFirstPattern || pattern > kLastPattern)
        return row;
    const Base& b = kRows[pattern - kFirstPattern];
    row.Period = b.Period;
    row.Count = b.Count;
    row.Speed = b.Speed;
    row.Streams = b.Streams;
    row.Offsets[1] = b.Offset1;
    row.Offsets[2] = b.Offset2;
    row.Steps[0] = b.Step1;
    row.Steps[1] = b.Streams > 1 ? b.Step2 : 0.0f;
    row.Steps[2] = b.Streams > 2 ? b.Step2 : 0.0f;
    for (float& curve : row.Curves)
        curve = b.Curve;
    row.Wave = b.Wave;
    row.Duration = b.Duration;
    if (secondForm)
        SecondForm(pattern, row);
    Progress(pattern, u, row);
    return row;
}

bool StreamFires(const Pattern& row, int32_t stream, int32_t frame)
{
    if (row.Period <= 0 || stream < 0 || stream >= row.Streams)
        return false;
    const int32_t since = frame - row.Offsets[stream];
    // With period 10 and offset 5 this fires on ticks 5, 15 and 25. Before the offset the
    // remainder is negative rather than 0, as long as the offset is smaller than the period.
    return since % row.Period == 0;
}

// Writes angle only when it returns true; patterns from 26 on return false, and FireRing then
// keeps the default circle angle.
bool RingAngle(int32_t pattern, const Pattern& row, int32_t stream, int32_t frame, float& angle)
{
    const float step = row.Steps[std::clamp(stream, 0, 2)];
    const float f = static_cast<float>(frame);
    const int32_t wave = std::max(row.Wave, 1);
    const int32_t half = std::max(wave / 2, 1);
    const float cosine = std::cos(2.0f * kPi * f / static_cast<float>(wave));
    // A zigzag: the first form's pattern 5, with wave 60 and step 0.628, starts at 0.628, reaches
    // 0 on tick 30 and climbs back. Pattern 9 rounds the tick down to its period, so the first
    // form's rings on ticks 20, 23 and 26 share the angle of tick 20. Patterns 22 and 23 also turn
    // even streams by half the gap between two shots.
    if (pattern >= 5 && pattern <= 8)
        angle = static_cast<float>(std::abs(frame % wave - half)) * step / static_cast<float>(half);
    else if (pattern == 9)
        angle = static_cast<float>(frame - (row.Period > 0 ? frame % row.Period : 0)) * step;
    else if (pattern == 19 || pattern == 24 || pattern == 25)
        angle = cosine * step;
    else if (pattern == 22 || pattern == 23)
        angle = cosine * step + (stream % 2 == 0 ? kPi / static_cast<float>(std::max(row.Count, 1)) : 0.0f);
    else if (pattern >= 26)
        return false;
    else
        angle = f * step;
    return true;
}

uint64_t RingFlags(int32_t pattern, int32_t stream)
{
    if (pattern == 10)
        return kFlagOrange;
    // Odd and even streams bend opposite ways.
    if (IsCurving(pattern))
        return (stream % 2 == 1 ? kFlagCurveLeft : kFlagCurveRight) | (pattern == 14 ? kFlagBright : 0);
    if (pattern >= 18 && pattern <= 20)
        return kFlagBright;
    if (pattern >= 21 && pattern <= 23)
        return kFlagGlow;
    if (pattern == 25)
        return stream == 1 ? 0 : kFlagGrey;
    if (pattern == 26)
        return kFlagGrey;
    if (pattern == 27)
        return kFlagGrey | kFlagBright;
    return 0;
}

void Volleys(Entity_NPC& npc)
{
    ANM2& sprite = npc.GetSprite();
    const int32_t step = Step(npc);
    if (step == kStepCharge)
    {
        sprite.Play("Charging", false);
        npc.PlaySound(SoundWallBossCharge, 0.5f, 60, false, 1.0f);
        if (sprite.IsFinished("Charging"))
            SetStep(npc, kStepStart);
    }
    else if (step == kStepStart)
    {
        const char* start = PartName(npc, {"Shoot1Start", "Shoot2Start", "Shoot3Start"});
        sprite.Play(start, false);
        if (sprite.IsFinished(start))
        {
            // Gives patterns 2 to 10 for the first form and 2 to 27 for the second.
            const uint32_t patterns = npc.Type == NpcWallBoss ? 9u : 26u;
            SetStep(npc, kFirstPattern + static_cast<int32_t>(Random() % patterns));
        }
    }
    else if (step < kStepEnd)
    {
        RunPattern(npc, step);
    }
    else
    {
        const char* end = PartName(npc, {"Shoot1End", "Shoot2End", "Shoot3End"});
        sprite.Play(end, false);
        if (sprite.IsFinished(end))
        {
            // Step and StateFrame are both cleared so that the next volley starts with the charge
            // again.
            npc.State = kStateIdle;
            SetStep(npc, 0);
            npc.StateFrame = 0;
        }
    }
}

} // namespace WallBoss
