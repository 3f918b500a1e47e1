// The rings and aimed fans the form-changing boss fires over whatever form it wears. A pattern
// lasts its volleys, then stays with a falling chance or gives way to another at a new rotation.
// The memory lives in the NPC's eight pattern bytes so that the boss and its companion each keep
// their own.
#include <algorithm>
#include <array>
#include <numbers>
#include <span>

#include "Math/Random.h"
#include "ai/bosses/MirageParts.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/Entity_NPC.h"
#include "weapons/Entity_Projectile.h"

using ZIRK::Math::Vector2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kModeFan = 5;
constexpr int32_t kModeRing = 9;
// Stored in the pattern byte, this asks for a random pattern on the next call.
constexpr uint8_t kChooseNow = 255;
// Stored in the volley byte, this means "take the count from the pattern's row". Rows hold counts
// of 1 to 4, so a real count never collides with it.
constexpr uint8_t kOwnCount = 255;
constexpr uint32_t kPatternCount = 11;
constexpr int32_t kKeepChanceAfterChange = 30;
constexpr int32_t kKeepChanceDrop = 10;
constexpr uint32_t kRotationSpan = 255;
constexpr int32_t kPercent = 100;
// Other forms and the companion fire a quarter as often as the boss in its own shape.
constexpr int32_t kBorrowedPeriodFactor = 4;
constexpr float kAimedSpeed = 4.0f;

// A sub-volley fires its frame offset later than the pattern's beat, with its angle added to the
// stored rotation.
struct SubVolley
{
    int32_t FrameOffset;
    float Angle;
};

constexpr std::array<SubVolley, 1> kSingle{{{0, 0.0f}}};
constexpr std::array<SubVolley, 1> kSingleTurned{{{0, kPi / 8.0f}}};
constexpr std::array<SubVolley, 4> kFourHalves{{{0, 0.0f}, {5, kPi}, {10, 2.0f * kPi}, {15, 3.0f * kPi}}};
// Three crosses of four shots, ten frames apart, each turned 60 degrees from the one before.
constexpr std::array<SubVolley, 12> kCrosses{{
    {0, 0.0f},
    {10, kPi / 3.0f},
    {20, 2.0f * kPi / 3.0f},
    {0, kPi},
    {10, kPi / 3.0f + kPi},
    {20, 2.0f * kPi / 3.0f + kPi},
    {0, kPi / 2.0f},
    {10, kPi / 3.0f + kPi / 2.0f},
    {20, 2.0f * kPi / 3.0f + kPi / 2.0f},
    {0, 3.0f * kPi / 2.0f},
    {10, kPi / 3.0f + 3.0f * kPi / 2.0f},
    {20, 2.0f * kPi / 3.0f + 3.0f * kPi / 2.0f},
}};

struct Rgb
{
    float R, G, B;
};

struct Pattern
{
    int32_t Mode;
    int32_t Projectiles;
    float Speed;
    std::span<const SubVolley> SubVolleys;
    // Frames between repeats of a sub-volley while the boss is in its own shape.
    int32_t Period;
    // Counts frames on which something fired, not sub-volleys. Starting at counter 0, pattern 3
    // fires four shots at each of 0, 10 and 20, and its 3 volleys are then used up.
    int32_t Volleys;
    Rgb Colour;
    bool Alternates;
    Rgb AlternateColour;
    uint64_t BulletFlags;
    // Added on every call, not once per volley: a step of 3 takes the ring once around in about 85
    // calls.
    uint8_t RotationStep;
};

constexpr Rgb kNoColour{0.0f, 0.0f, 0.0f};
constexpr uint64_t kAccelerating = ProjectileFlag(ProjectileAccelerating);
constexpr uint64_t kExplosive = ProjectileFlag(ProjectileExplosive);
constexpr uint64_t kZigzag = ProjectileFlag(ProjectileZigzagWide);
constexpr uint64_t kWiggle = ProjectileFlag(ProjectileWiggle);
constexpr uint64_t kGrowingWiggle = ProjectileFlag(ProjectileGrowingWiggle);
constexpr uint64_t kSpiralRight = ProjectileFlag(ProjectileSpiralClockwise);
constexpr uint64_t kSpiralLeft = ProjectileFlag(ProjectileSpiralCounterClockwise);
constexpr uint64_t kPulse = ProjectileFlag(ProjectilePulseAlongPath);

// The index is the pattern number kept in the NPC's memory, so reordering rows changes what a
// stored number means.
constexpr std::array<Pattern, kPatternCount> kPatterns{{
    {kModeRing, 20, 2.5f, kSingle, 18, 2, {2.0f, 2.0f, 2.0f}, true, {3.0f, 3.0f, 3.0f}, kAccelerating, 0},
    {kModeRing, 8, 4.0f, kSingle, 25, 1, {2.0f, 2.8f, 2.0f}, false, kNoColour, kExplosive, 0},
    {kModeRing, 6, 4.5f, kSingleTurned, 5, 1, {2.6f, 2.6f, 2.6f}, false, kNoColour, kZigzag, 0},
    {kModeRing, 1, 4.0f, kCrosses, 25, 3, {3.4f, 3.4f, 3.4f}, false, kNoColour, 0, 0},
    {kModeRing, 20, 5.0f, kSingle, 20, 4, {2.4f, 2.4f, 2.4f}, false, kNoColour, kWiggle, 3},
    {kModeRing, 10, 3.0f, kSingle, 20, 2, {3.6f, 3.6f, 3.6f}, true, {2.2f, 2.2f, 2.2f}, kGrowingWiggle, 2},
    {kModeRing, 14, 5.0f, kSingle, 25, 2, {3.8f, 3.8f, 3.8f}, false, kNoColour, kSpiralRight, 0},
    {kModeRing, 14, 5.0f, kSingle, 25, 2, {4.0f, 4.0f, 4.0f}, false, kNoColour, kSpiralLeft, 0},
    {kModeRing, 10, 4.0f, kSingle, 10, 3, {2.6f, 2.6f, 2.6f}, false, kNoColour, kPulse, 4},
    {kModeRing, 14, 4.0f, kFourHalves, 30, 1, {2.6f, 2.6f, 2.6f}, false, kNoColour, 0, 2},
    {kModeFan, 5, kAimedSpeed, kSingle, 18, 4, {3.6f, 3.6f, 3.6f}, false, kNoColour, 0, 0},
}};
// A pattern number this routine never draws, set from outside.
constexpr Pattern kFallbackPattern{kModeRing, 6, 3.0f, kFourHalves, 10, 1, {1.0f, 0.4f, 0.0f}, false,
                                   kNoColour, 0, 0};
// Must stay the index of the fan row above, since the aimed velocity is chosen by this number and
// not by the mode.
constexpr uint8_t kAimedPattern = 10;
constexpr uint64_t kOddVolleyBit = ProjectileFlag(ProjectileCurveCounterClockwise);
constexpr uint64_t kEvenVolleyBit = ProjectileFlag(ProjectileCurveClockwise);

constexpr float kHeightModifier = 5.0f;
constexpr float kFallingSpeedModifier = -3.2f;
constexpr float kFallingAccelModifier = -0.06f;
constexpr float kBaseScale = 1.5f;
constexpr float kTwoToMinus32 = 1.0f / 4294967296.0f;
// The draw times 2^-32 lies between 0 and 1, so a shot's scale falls between 1.5 and 2.5.
constexpr uint32_t kScaleDrawModulus = 4294967295u;

// The five bytes of pattern memory as signed working values.
struct Memory
{
    uint8_t Pattern;
    // Signed, so that counting down from a stored 0 gives -1, which reads as spent, rather than
    // wrapping to a large count.
    int32_t VolleysLeft;
    int32_t KeepChance;
    uint8_t Counter;
    uint8_t Rotation;
};

Memory ReadMemory(const Entity_NPC& npc)
{
    const auto& bytes = npc.OwnAttackState;
    return {bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]};
}

// The frame counter advances here and nowhere else in this routine, so each path that uses the
// memory must end in this call. The counter wraps from 255 to 0, and the three bytes after the
// rotation are cleared.
void WriteMemory(Entity_NPC& npc, const Memory& memory)
{
    auto& bytes = npc.OwnAttackState;
    bytes.fill(0);
    bytes[0] = memory.Pattern;
    bytes[1] = static_cast<uint8_t>(memory.VolleysLeft);
    bytes[2] = static_cast<uint8_t>(memory.KeepChance);
    bytes[3] = static_cast<uint8_t>(memory.Counter + 1);
    bytes[4] = memory.Rotation;
}

const Pattern& PatternOf(uint8_t number)
{
    return number < kPatternCount ? kPatterns[number] : kFallbackPattern;
}

// Yields a zero velocity when there is no target or the target stands exactly on the NPC; the
// length check avoids dividing by zero.
Vector2 AimedVelocity(Entity_NPC& npc)
{
    const Entity* target = npc.GetPlayerTarget();
    const Vector2 difference = target != nullptr ? target->Position - npc.Position : Vector2();
    const float length = difference.Length();
    return (length > 0.0f ? difference / length : difference) * kAimedSpeed;
}

Entity_NPC::ProjectileParams VolleyParams(const Entity_NPC& npc, const Pattern& pattern, int32_t volley, float angle)
{
    Entity_NPC::ProjectileParams params;
    params.HeightModifier = kHeightModifier;
    params.FallingSpeedModifier = kFallingSpeedModifier;
    params.FallingAccelModifier = kFallingAccelModifier;
    params.Scale = kBaseScale + static_cast<float>(Random() % kScaleDrawModulus) * kTwoToMinus32;
    // Added to the flags the parameters start with instead of replacing them.
    params.BulletFlags |= pattern.BulletFlags;
    Rgb colour = pattern.Colour;
    if (pattern.Alternates)
    {
        // Successive volleys of an alternating pattern curve opposite ways. Pattern 0 in the
        // boss's own shape fires volley 0 at counter 0, clockwise in the alternate colour, and
        // volley 1 at counter 18, counter-clockwise in the main one.
        const bool odd = volley % 2 != 0;
        params.BulletFlags |= odd ? kOddVolleyBit : kEvenVolleyBit;
        if (!odd)
            colour = pattern.AlternateColour;
    }
    params.Color.SetColorize(colour.R, colour.G, colour.B, 1.0f);
    params.TargetPosition = npc.Position;
    params.CircleAngle = angle;
    return params;
}

// Fires every sub-volley whose frame has come; true when one did.
bool FireDueSubVolleys(Entity_NPC& npc, uint8_t number, const Memory& memory)
{
    const Pattern& pattern = PatternOf(number);
    // A period of 18 frames becomes 72 in any other form. Sub-volley offsets are not stretched, so
    // only the gap between groups grows.
    const int32_t period = pattern.Period * (npc.Type == NpcMimic ? 1 : kBorrowedPeriodFactor);
    // The rotation byte is a fraction of a full turn: 51 gives 0.2 of a turn, or 72 degrees.
    const float baseAngle = static_cast<float>(memory.Rotation) / static_cast<float>(kRotationSpan) * 2.0f * kPi;
    bool fired = false;
    for (const SubVolley& sub : pattern.SubVolleys)
    {
        // Negative while the counter is below the offset. The remainder is still zero on exact
        // multiples: the fallback pattern with its period of 10 fires the offsets 0 and 10
        // together at counter 0.
        const int32_t d = static_cast<int32_t>(memory.Counter) - sub.FrameOffset;
        if (d % period != 0)
            continue;
        const Entity_NPC::ProjectileParams params = VolleyParams(npc, pattern, d / period, sub.Angle + baseAngle);
        // Rings carry speed and shot count in the two velocity components, so pattern 0 passes
        // (2.5, 20). The fan needs a real direction there.
        const Vector2 velocity = number == kAimedPattern
                                     ? AimedVelocity(npc)
                                     : Vector2(pattern.Speed, static_cast<float>(pattern.Projectiles));
        npc.FireProjectiles(npc.Position, velocity, pattern.Mode, params);
        fired = true;
    }
    return fired;
}

uint8_t DrawOtherPattern(uint8_t current)
{
    uint8_t next = current;
    // Draws until the number differs. With eleven patterns to draw from the loop ends soon, and a
    // current number outside the table is replaced on the first draw.
    while (next == current)
        next = static_cast<uint8_t>(Random() % kPatternCount);
    return next;
}

// After a volley: the pattern goes on, survives on its keep chance, or gives way to another.
void CountVolley(Memory& memory)
{
    --memory.VolleysLeft;
    if (memory.VolleysLeft > 0)
        return;
    // After a change the chance to stay is 30, then 20, 10 and 0 percent, so a freshly drawn
    // pattern repeats at most three times. Staying keeps the rotation where it has turned to; only
    // a change draws a new one.
    if (static_cast<int32_t>(Random() % kPercent) < memory.KeepChance)
    {
        memory.KeepChance = std::max(0, memory.KeepChance - kKeepChanceDrop);
    }
    else
    {
        memory.Pattern = DrawOtherPattern(memory.Pattern);
        memory.KeepChance = kKeepChanceAfterChange;
        memory.Rotation = static_cast<uint8_t>(Random() % kRotationSpan);
    }
    // The count is left for the next call to look up, because the pattern may just have changed.
    memory.VolleysLeft = kOwnCount;
}

} // namespace

void AI_Mirage_FirePatterns(Entity_NPC& npc)
{
    // The memory is read once, worked on as a copy and written back at the end. The choice of
    // pattern must come first, since the rotation step and the volley count are taken from its
    // row.
    Memory memory = ReadMemory(npc);
    if (memory.Pattern == kChooseNow)
        memory.Pattern = static_cast<uint8_t>(Random() % kPatternCount);
    const Pattern& pattern = PatternOf(memory.Pattern);
    memory.Rotation = static_cast<uint8_t>(memory.Rotation + pattern.RotationStep);
    if (memory.VolleysLeft == kOwnCount)
        memory.VolleysLeft = pattern.Volleys;
    // Quiet frames still write the memory back; otherwise the counter would stand still and the
    // next volley would never come due.
    if (!FireDueSubVolleys(npc, memory.Pattern, memory))
    {
        WriteMemory(npc, memory);
        return;
    }
    if (npc.Type == NpcMimic)
        npc.GetSprite().Play("Blink", false);
    // Runs once per firing frame, however many sub-volleys went off together.
    CountVolley(memory);
    WriteMemory(npc, memory);
}
