// What completes a form change of the form-changing boss: the second boss that may come with a
// form, and the extra bodies of the forms made of several entities (the worm's segments, the wall
// face's hands).
#include <array>
#include <cmath>
#include <numbers>

#include "Math/Random.h"
#include "System/Log.h"
#include "ai/bosses/BossHelpers.h"
#include "ai/bosses/MirageParts.h"
#include "core/ids/LaterBossIds.h"
#include "core/ids/MonsterIds.h"
#include "entity/EntityFlag.h"
#include "entity/Entity_NPC.h"
#include "entity/RoomServices.h"

using ZIRK::Math::Vector2;

namespace {

// Two forms that may fight side by side, and the percent chance that the second comes.
struct CompanionRow
{
    int32_t TypeA;
    int32_t VariantA;
    int32_t TypeB;
    int32_t VariantB;
    int32_t Chance;
};

// Several forms stand in more than one row, so the order of the rows matters. Type 63 variant 0
// pairs with 64 when the table is read from the top and with 82 when it is read from the bottom.
// For a form in three or more rows, only its first and last rows can win.
constexpr std::array<CompanionRow, 32> kCompanionRows{{
    {19, 0, 19, 1, 20},   {267, 0, 268, 0, 8},  {20, 0, 43, 0, 5},    {43, 0, 43, 1, 8},
    {28, 0, 28, 1, 10},   {36, 0, 237, 1, 8},   {36, 0, 237, 2, 8},   {99, 0, 237, 1, 5},
    {99, 0, 237, 2, 5},   {402, 0, 237, 2, 8},  {402, 0, 261, 1, 15}, {62, 0, 62, 1, 3},
    {62, 0, 62, 2, 3},    {67, 0, 67, 1, 15},   {79, 0, 79, 1, 18},   {79, 0, 79, 2, 10},
    {71, 0, 71, 1, 10},   {68, 0, 68, 1, 4},    {263, 0, 265, 0, 8},  {69, 0, 69, 1, 5},
    {100, 0, 100, 1, 12}, {271, 0, 272, 0, 6},  {261, 0, 261, 1, 12}, {404, 0, 411, 0, 4},
    {405, 0, 409, 0, 4},  {74, 0, 74, 0, 18},   {63, 0, 64, 0, 10},   {65, 0, 65, 1, 6},
    {63, 0, 82, 0, 10},   {65, 0, 66, 0, 8},    {64, 0, 66, 0, 6},    {65, 1, 82, 0, 10},
}};

// Shared by the worm's segments and the companion.
constexpr uint64_t kPartFlags = static_cast<uint64_t>(EntityFlag::NoKillNotify) |
                                static_cast<uint64_t>(EntityFlag::NoBossHealthCount);
constexpr int32_t kPercent = 100;
constexpr int32_t kSegmentStateFollow = 4;
// With the spread of 6, Random() % 6 + 4 gives a body of 4 to 9 segments.
constexpr int32_t kSegmentsMin = 4;
constexpr uint32_t kSegmentsSpread = 6;
constexpr uint32_t kTurnSpreadDegrees = 90;
constexpr int32_t kTurnHalfDegrees = 45;
constexpr float kSegmentSpacing = 20.0f;
// Up to 4.999 units of jitter on each axis, in thousandths.
constexpr uint32_t kJitterThousandths = 5000;
constexpr float kThousandth = 0.001f;
constexpr int32_t kWallFaceLeftHand = 1;
constexpr int32_t kWallFaceRightHand = 2;

struct CompanionMatch
{
    int32_t Type = 0;
    int32_t Chance = 0;
    bool Found = false;
};

// A row works in both directions: whichever side names the form, the other side's type comes back.
// A row that pairs a type and variant with itself, such as type 74, returns that same type.
CompanionMatch MatchRow(const CompanionRow& row, int32_t type, int32_t variant)
{
    if (row.TypeA == type && row.VariantA == variant)
        return {row.TypeB, row.Chance, true};
    if (row.TypeB == type && row.VariantB == variant)
        return {row.TypeA, row.Chance, true};
    return {};
}

// The first row naming the form, scanned downwards from the last row or upwards from the first.
CompanionMatch FindCompanion(int32_t type, int32_t variant, bool downwards)
{
    const size_t count = kCompanionRows.size();
    for (size_t i = 0; i < count; ++i)
    {
        const CompanionMatch match = MatchRow(kCompanionRows[downwards ? count - 1 - i : i], type, variant);
        if (match.Found)
            return match;
    }
    return {};
}

// The given NPC is passed along as the spawner and the part starts at rest. The result can be
// null, so check it before use.
Entity_NPC* SpawnPart(Entity_NPC& npc, int32_t type, int32_t variant, const Vector2& position)
{
    return Entity_NPC::From(ActiveRoom().Spawn(type, variant, position, Vector2(), &npc, 0, Random()));
}

// Plain rotation about the origin: (1, 0) turned by 90 degrees becomes (0, 1). Length is kept, and
// a zero vector stays zero.
Vector2 Turned(const Vector2& v, float degrees)
{
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return Vector2(v.X * std::cos(a) - v.Y * std::sin(a), v.X * std::sin(a) + v.Y * std::cos(a));
}

// Away from the player, turned by up to 45 degrees either way; a zero vector when the player
// stands on the head.
Vector2 BodyDirection(Entity_NPC& npc)
{
    // Without a target the direction is zero too. The segments then all spawn around the head, set
    // apart only by their jitter.
    const Entity* target = npc.GetPlayerTarget();
    Vector2 away = target != nullptr ? npc.Position - target->Position : Vector2();
    if (away.Length() > 0.0f)
        away = away / away.Length();
    // The remainder is taken unsigned and cast before 45 is subtracted, so the result runs from
    // -45 to 44 instead of wrapping.
    const int32_t degrees = static_cast<int32_t>(Random() % kTurnSpreadDegrees) - kTurnHalfDegrees;
    return Turned(away, static_cast<float>(degrees));
}

float Jitter()
{
    return static_cast<float>(Random() % kJitterThousandths) * kThousandth;
}

// Adds one segment at the tail of a chain linked both ways. The group comes from the head, not
// from the previous segment, and both trails start with the segment's own spawn values.
void LinkSegment(Entity_NPC& npc, Entity& prev, Entity_NPC& segment)
{
    segment.SetParent(&prev);
    prev.SetChild(&segment);
    segment.AddEntityFlags(kPartFlags);
    segment.ClearEntityFlags(EntityFlag::Appearing);
    segment.State = kSegmentStateFollow;
    segment.PositionTrail.PushFront(segment.Position);
    segment.VelocityTrail.PushFront(segment.Velocity);
    segment.GroupIdx = npc.GroupIdx;
}

void SpawnWormBody(Entity_NPC& npc, float hp)
{
    const int32_t count = static_cast<int32_t>(Random() % kSegmentsSpread) + kSegmentsMin;
    const Vector2 direction = BodyDirection(npc);
    Entity* prev = &npc;
    // Counting starts at 1 so that no segment lands on the head: before jitter they lie 20, 40, 60
    // units out, and so on.
    for (int32_t i = 1; i <= count; ++i)
    {
        Vector2 position = npc.Position + direction * (static_cast<float>(i) * kSegmentSpacing);
        position.Y += Jitter();
        position.X += Jitter();
        Entity_NPC* segment = SpawnPart(npc, npc.Type, npc.Variant, position);
        // A failed spawn ends the body early. The segments already linked stay a complete, shorter
        // chain, because prev is moved on only after linking.
        if (segment == nullptr)
            return;
        // Only the segment next to the head is given the passed health and made invincible.
        if (i == 1)
        {
            segment->HitPoints = hp;
            segment->MaxHitPoints = hp;
            segment->SetInvincible(true);
        }
        LinkSegment(npc, *prev, *segment);
        AI_Mirage_LoadFormSprite(segment->GetSprite(), npc.Type, npc.Variant, true);
        segment->GetSprite().Play("WalkBodyHori", false);
        // The first update comes after the links, state and sprite are set, so it runs on a
        // finished segment.
        segment->Update();
        prev = segment;
    }
}

} // namespace

// Forms of a single entity pass through untouched. The companion goes through here as well, so a
// companion worm or wall face gets its own body or hands.
void AI_Mirage_SpawnFormParts(Entity_NPC& npc, float hp)
{
    if (npc.Type == NpcSegmentedCrawler)
    {
        SpawnWormBody(npc, hp);
    }
    else if (npc.Type == NpcWallFace)
    {
        // Both hands start on the face itself and differ from it only in variant.
        SpawnPart(npc, NpcWallFace, kWallFaceLeftHand, npc.Position);
        SpawnPart(npc, NpcWallFace, kWallFaceRightHand, npc.Position);
    }
}

void AI_Mirage_SpawnCompanion(Entity_NPC& mirage)
{
    const bool downwards = (Random() & 1u) != 0;
    const CompanionMatch match = FindCompanion(mirage.Type, mirage.Variant, downwards);
    // The roll of 0 to 99 must fall below the chance: a row with 20 succeeds on 0 to 19. No roll
    // is spent when no row matched.
    if (!match.Found || static_cast<int32_t>(Random() % kPercent) >= match.Chance)
        return;
    const int32_t variant = mirage.Variant;
    Entity_NPC* companion =
        SpawnPart(mirage, match.Type, variant, BossHelpers::RandomRoomSpot(mirage.Position, 0.0f));
    if (companion == nullptr)
        return;
    // Both values come from the boss's maximum, so the companion arrives at full health even when
    // the boss is already hurt.
    companion->HitPoints = mirage.MaxHitPoints;
    companion->MaxHitPoints = mirage.MaxHitPoints;
    companion->AddEntityFlags(kPartFlags);
    AI_Mirage_LoadFormSprite(companion->GetSprite(), match.Type, variant, true);
    AI_Mirage_SpawnFormParts(*companion, mirage.MaxHitPoints);
    // The boss keeps a reference to its companion. The companion's extra bodies already exist by
    // the time of its first update below.
    mirage.SetEntityRef(companion);
    companion->Update();
    Log(LOG_INFO, "Spawned Mirage companion %d:%u\n", match.Type, static_cast<uint32_t>(variant));
}
