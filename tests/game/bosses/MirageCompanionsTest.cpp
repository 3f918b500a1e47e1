/*
 * Pins the two calls that give a Mirage form its company: AI_Mirage_SpawnCompanion, which leaves
 * the new entity in the NPC's entity reference, and AI_Mirage_SpawnFormParts, which lays a worm's
 * chained body or a wall face's two hands. The tests put an NPC of the wanted form into a
 * RoutineWorld and call the function directly. Chance is controlled by searching for a seed whose
 * first draws have the wanted remainders, so nothing that draws may come between the seeding and
 * the call. The order of draws in the lambdas is therefore part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "CapturedLog.h"
#include "RoutineWorld.h"
#include "ai/bosses/MirageParts.h"
#include "entity/EntityFlag.h"
#include "entity/Entity_NPC.h"
#include "player/Entity_Player.h"

namespace mirage_companions_test {

using ZIRK::Math::Vector2;
using Draws = std::function<bool(std::mt19937&)>;

// Bits 18 and 31 of the entity flags. The checks mask with this value and compare with it again,
// so both bits must be set while other flags are free to differ.
constexpr uint64_t kPartFlags = (1ull << 18) | (1ull << 31);

// Seeds the global generator with the first seed whose next draws pass wanted.
void SeedWhere(const Draws& wanted)
{
    // This relies on SeedRandom(seed) starting the global generator just as std::mt19937(seed)
    // starts, so that a probe foretells its draws. A condition met by one seed in 200 is found
    // after a few hundred tries, far below the limit.
    for (uint32_t seed = 1; seed < 200000; ++seed)
    {
        std::mt19937 probe(seed);
        if (wanted(probe))
        {
            SeedRandom(seed);
            return;
        }
    }
    // FAIL returns from this helper only; the calling test records the failure and goes on.
    FAIL() << "no seed gives the wanted draws";
}

// The boss wearing a form, its own routine never run: its fields are the form's.
Entity_NPC* Wearer(RoutineWorld& world, int32_t type, int32_t variant, Vector2 at = CellCentre(7, 4))
{
    Entity_NPC* npc = world.SpawnAwake(type, variant, at);
    if (npc != nullptr)
    {
        // Maximum and current health differ, so a companion with 480 points shows that the maximum
        // was passed on and not the current 300.
        npc->MaxHitPoints = 480.0f;
        npc->HitPoints = 300.0f;
    }
    return npc;
}

// Follows the child links and returns the segments from front to back, without the head. The limit
// of 20 ends the walk should the links form a loop; the longest body expected here has nine. A
// child that is not an NPC becomes a null entry.
std::vector<Entity_NPC*> Chain(Entity_NPC& head)
{
    std::vector<Entity_NPC*> body;
    for (Entity* next = head.GetChild(); next != nullptr && body.size() < 20; next = next->GetChild())
        body.push_back(dynamic_cast<Entity_NPC*>(next));
    return body;
}

// Counts only entries that still exist, so an entity that is removed but still listed does not
// hide or fake a spawn when two counts are compared.
size_t RoomSize(RoutineWorld& world)
{
    size_t count = 0;
    for (Entity* entity : world.List().GetRoomList())
        count += entity->Exists() ? 1u : 0u;
    return count;
}

// The first draw's parity picks the scan direction and the second, modulo 100, is the chance roll.
// Form 65.1 stands in more than one row: an even draw leads to 65, an odd one to 82. A roll of 0
// is below either row's chance.
TEST(MirageCompanionsTest, TheScanDirectionDecidesBetweenRowsThatShareAForm)
{
    const struct
    {
        bool OddFirstDraw;
        int32_t Companion;
    } cases[] = {{false, 65}, {true, 82}};
    for (const auto& c : cases)
    {
        RoutineWorld world(10);
        Entity_NPC* mirage = Wearer(world, 65, 1);
        ASSERT_NE(mirage, nullptr);
        // && evaluates from left to right, so the parity comes from the first draw and the roll
        // from the second. Swapping the operands would test the wrong draws.
        SeedWhere([&](std::mt19937& g) { return (g() % 2 == 1) == c.OddFirstDraw && g() % 100 == 0; });
        CapturedLog log;
        AI_Mirage_SpawnCompanion(*mirage);
        auto* companion = dynamic_cast<Entity_NPC*>(mirage->GetEntityRef());
        ASSERT_NE(companion, nullptr) << c.Companion;
        EXPECT_EQ(companion->Type, c.Companion);
        EXPECT_EQ(companion->Variant, 1) << "the form's own variant, not the row's";
        EXPECT_FLOAT_EQ(companion->HitPoints, 480.0f);
        EXPECT_FLOAT_EQ(companion->MaxHitPoints, 480.0f);
        EXPECT_EQ(companion->GetEntityFlags() & kPartFlags, kPartFlags);
        EXPECT_EQ(companion->SpawnerType, 65);
        // The newline in the expected text makes the match end at the variant; without it 65:10
        // would pass for 65:1.
        EXPECT_TRUE(log.Contains("Spawned Mirage companion " + std::to_string(c.Companion) + ":1\n")) << log.Text();
    }
}

// Form 19.1 has a chance of 20 in both scan directions, so the first draw does not matter. The
// roll must be below the chance: 19 still spawns, 20 no longer does.
TEST(MirageCompanionsTest, TheCompanionComesOnlyOnADrawBelowTheRowsChance)
{
    const struct
    {
        uint32_t Draw;
        bool Spawns;
    } cases[] = {{0, true}, {19, true}, {20, false}, {99, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(11);
        Entity_NPC* mirage = Wearer(world, 19, 1);
        ASSERT_NE(mirage, nullptr);
        const size_t before = RoomSize(world);
        // The comma operator takes the scan draw, drops its value and tests the second draw alone.
        SeedWhere([&](std::mt19937& g) { return (g(), g() % 100 == c.Draw); });
        AI_Mirage_SpawnCompanion(*mirage);
        auto* companion = dynamic_cast<Entity_NPC*>(mirage->GetEntityRef());
        ASSERT_EQ(companion != nullptr, c.Spawns) << c.Draw;
        if (!c.Spawns)
        {
            // A lost roll must not leave an entity in the room that the reference merely fails to
            // show.
            EXPECT_EQ(RoomSize(world), before) << c.Draw;
            continue;
        }
        EXPECT_EQ(companion->Type, 19);
        EXPECT_EQ(companion->Variant, 1);
        // The companion is a worm form too and gets its own body.
        const std::vector<Entity_NPC*> body = Chain(*companion);
        // The seed search does not fix the draw for the segment count, so only its range of four
        // to nine can be checked.
        EXPECT_GE(body.size(), 4u) << c.Draw;
        EXPECT_LE(body.size(), 9u) << c.Draw;
        ASSERT_FALSE(body.empty());
        EXPECT_FLOAT_EQ(body.front()->MaxHitPoints, 480.0f);
        EXPECT_EQ(mirage->GetChild(), nullptr) << "the boss's own body comes from its own call";
    }
}

// Form 102.0 is tried with both parities and a roll of 0, which would win in any row with a chance
// above 0. A companion that stays away is thus due to the missing row, not to a lost roll.
TEST(MirageCompanionsTest, AFormInNoRowNeverGetsOne)
{
    for (const bool odd : {false, true})
    {
        RoutineWorld world(12);
        Entity_NPC* mirage = Wearer(world, 102, 0);
        ASSERT_NE(mirage, nullptr);
        const size_t before = RoomSize(world);
        SeedWhere([&](std::mt19937& g) { return (g() % 2 == 1) == odd && g() % 100 == 0; });
        AI_Mirage_SpawnCompanion(*mirage);
        EXPECT_EQ(mirage->GetEntityRef(), nullptr);
        EXPECT_EQ(RoomSize(world), before);
    }
}

// Form 74 pairs with itself at a chance of 18 in both directions, so a roll of 0 spawns on each
// call. The second call points the reference at the new entity, and the first one lives on in the
// room.
TEST(MirageCompanionsTest, ANewCompanionReplacesTheReferenceNotTheEntity)
{
    RoutineWorld world(13);
    Entity_NPC* mirage = Wearer(world, 74, 0);
    ASSERT_NE(mirage, nullptr);
    SeedWhere([](std::mt19937& g) { return (g(), g() % 100 == 0); });
    AI_Mirage_SpawnCompanion(*mirage);
    Entity* first = mirage->GetEntityRef();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Type, 74) << "a row may pair a form with itself";
    // The first call has used up draws, so the generator has to be set again for the second roll
    // to win.
    SeedWhere([](std::mt19937& g) { return (g(), g() % 100 == 0); });
    AI_Mirage_SpawnCompanion(*mirage);
    Entity* second = mirage->GetEntityRef();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->Exists());
}

// The body has 4 + draw % 6 segments, so the draws 0 and 5 cover both ends of the range, 4 and 9.
TEST(MirageCompanionsTest, AWormFormLaysAChainedBodyOfFourToNineSegments)
{
    const struct
    {
        uint32_t CountDraw;
        size_t Segments;
    } cases[] = {{0, 4}, {5, 9}};
    for (const auto& c : cases)
    {
        RoutineWorld world(14);
        Entity_NPC* head = Wearer(world, 19, 0, CellCentre(7, 4));
        ASSERT_NE(head, nullptr);
        // Set on the head alone; finding 3 on every segment shows that the group is handed down
        // the whole chain.
        head->GroupIdx = 3;
        // The player stands on the head's own row, to its left. Away from the player is then
        // straight along +X, and the drawn turn is the whole angle used in the position checks
        // below.
        world.Player().Position = CellCentre(1, 4);
        // The draws after the count, replayed: the turn, then the first segment's two jitters.
        std::mt19937 replay(0);
        // replay is copied before the count draw of each probed seed, so it ends up with the state
        // of the accepted one. The single draw thrown away after the search brings it level with
        // the tested code once the count is known.
        SeedWhere([&](std::mt19937& g) {
            replay = g;
            return g() % 6 == c.CountDraw;
        });
        replay();
        // The remainder is made signed before 45 is taken off, as an unsigned 10 - 45 would wrap
        // to a huge number. The turn lies between -45 and 44 degrees.
        const float degrees = static_cast<float>(static_cast<int32_t>(replay() % 90) - 45);
        // Y is drawn before X; swapping these two lines would exchange the jitters and break the
        // position checks. Each lies between 0 and 4.999 units.
        const float jitterY = static_cast<float>(replay() % 5000) * 0.001f;
        const float jitterX = static_cast<float>(replay() % 5000) * 0.001f;

        AI_Mirage_SpawnFormParts(*head, 250.0f);
        const std::vector<Entity_NPC*> body = Chain(*head);
        ASSERT_EQ(body.size(), c.Segments);
        Entity* previous = head;
        // previous starts at the head and moves along, so the parent links must mirror the child
        // links that Chain followed.
        for (size_t i = 0; i < body.size(); ++i)
        {
            Entity_NPC& segment = *body[i];
            EXPECT_EQ(segment.Type, 19);
            EXPECT_EQ(segment.Variant, 0);
            EXPECT_EQ(segment.GetParent(), previous) << i;
            EXPECT_EQ(segment.GetEntityFlags() & kPartFlags, kPartFlags) << i;
            EXPECT_FALSE(segment.HasEntityFlags(EntityFlag::Appearing)) << i;
            EXPECT_EQ(segment.GroupIdx, 3) << i;
            EXPECT_FALSE(segment.PositionTrail.IsEmpty()) << i;
            // Only the segment right behind the head is invincible.
            EXPECT_EQ(segment.IsInvincible(), i == 0) << i;
            previous = &segment;
        }
        EXPECT_FLOAT_EQ(body.front()->HitPoints, 250.0f);
        EXPECT_FLOAT_EQ(body.front()->MaxHitPoints, 250.0f);
        // The first segment was laid 20 units away from the player, turned by the drawn angle.
        const Entity_NPC& first = *body.front();
        const Vector2 laid = first.PositionTrail.At(first.PositionTrail.Size() - 1);
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        // With a turn of 30 degrees and no jitter, the spot would be 17.32 units from the head
        // along X and 10 along Y.
        EXPECT_NEAR(laid.X, head->Position.X + 20.0f * std::cos(a) + jitterX, 0.01f);
        EXPECT_NEAR(laid.Y, head->Position.Y + 20.0f * std::sin(a) + jitterY, 0.01f);
    }
}

// With the player exactly on the head there is no direction to lead away, so the step of 20 units
// drops out and only the jitter is left: from 0 up to, but not including, 5 units on each axis.
TEST(MirageCompanionsTest, AWormWhosePlayerStandsOnItKeepsItsBodyWithinFiveUnits)
{
    RoutineWorld world(15);
    Entity_NPC* head = Wearer(world, 19, 1, CellCentre(7, 4));
    ASSERT_NE(head, nullptr);
    world.Player().Position = head->Position;
    // 5 is the highest remainder of the count draw and gives the longest body, nine segments.
    SeedWhere([](std::mt19937& g) { return g() % 6 == 5; });
    AI_Mirage_SpawnFormParts(*head, 100.0f);
    const std::vector<Entity_NPC*> body = Chain(*head);
    ASSERT_EQ(body.size(), 9u);
    for (const Entity_NPC* segment : body)
    {
        const Vector2 laid = segment->PositionTrail.At(segment->PositionTrail.Size() - 1);
        EXPECT_GE(laid.X - head->Position.X, 0.0f);
        EXPECT_LT(laid.X - head->Position.X, 5.0f);
        EXPECT_GE(laid.Y - head->Position.Y, 0.0f);
        EXPECT_LT(laid.Y - head->Position.Y, 5.0f);
        EXPECT_EQ(segment->Variant, 1);
    }
}

TEST(MirageCompanionsTest, TheWallFaceFormGetsBothHandsAndOtherFormsNothing)
{
    RoutineWorld world(16);
    Entity_NPC* face = Wearer(world, 266, 0);
    ASSERT_NE(face, nullptr);
    // Holds the 266 entities from before the call, the face among them, so that the loop below
    // looks at new ones only.
    const std::vector<Entity*> before = world.Living(266);
    AI_Mirage_SpawnFormParts(*face, 100.0f);
    std::vector<int32_t> newHands;
    for (Entity* hand : world.Living(266))
    {
        if (std::find(before.begin(), before.end(), hand) != before.end())
            continue;
        newHands.push_back(hand->Variant);
        EXPECT_EQ(hand->Position, face->Position) << hand->Variant;
        EXPECT_EQ(hand->SpawnerType, 266);
    }
    // Compared as an ordered list: variant 1 has to come before variant 2, and neither may appear
    // twice.
    EXPECT_EQ(newHands, (std::vector<int32_t>{1, 2}));

    for (int32_t type : {65, 102})
    {
        Entity_NPC* other = Wearer(world, type, 0, CellCentre(3, 3));
        ASSERT_NE(other, nullptr);
        // Counted after the spawn of the form, which would otherwise be taken for a part.
        const size_t before = RoomSize(world);
        AI_Mirage_SpawnFormParts(*other, 100.0f);
        EXPECT_EQ(RoomSize(world), before) << type;
        EXPECT_EQ(other->GetChild(), nullptr) << type;
    }
}

// Every form of the pair table, scanned upwards and downwards: the companion's type and the
// chance it comes with, derived by hand from the table of pairs.
TEST(MirageCompanionsTest, EveryFormOfThePairTableFindsItsCompanionInBothScanDirections)
{
    // UpType and UpChance belong to an even first draw, DownType and DownChance to an odd one.
    // Form 43.0 shows why both are listed: upwards it meets 20 with a chance of 5, downwards 43
    // with a chance of 8.
    const struct
    {
        int32_t Type;
        int32_t Variant;
        int32_t UpType;
        uint32_t UpChance;
        int32_t DownType;
        uint32_t DownChance;
    } cases[] = {
        {19, 0, 19, 20, 19, 20},    {19, 1, 19, 20, 19, 20},    {267, 0, 268, 8, 268, 8},   {268, 0, 267, 8, 267, 8},
        {20, 0, 43, 5, 43, 5},      {43, 0, 20, 5, 43, 8},      {43, 1, 43, 8, 43, 8},      {28, 0, 28, 10, 28, 10},
        {28, 1, 28, 10, 28, 10},    {36, 0, 237, 8, 237, 8},    {237, 1, 36, 8, 99, 5},     {237, 2, 36, 8, 402, 8},
        {99, 0, 237, 5, 237, 5},    {402, 0, 237, 8, 261, 15},  {261, 1, 402, 15, 261, 12}, {62, 0, 62, 3, 62, 3},
        {62, 1, 62, 3, 62, 3},      {62, 2, 62, 3, 62, 3},      {67, 0, 67, 15, 67, 15},    {67, 1, 67, 15, 67, 15},
        {79, 0, 79, 18, 79, 10},    {79, 1, 79, 18, 79, 18},    {79, 2, 79, 10, 79, 10},    {71, 0, 71, 10, 71, 10},
        {71, 1, 71, 10, 71, 10},    {68, 0, 68, 4, 68, 4},      {68, 1, 68, 4, 68, 4},      {263, 0, 265, 8, 265, 8},
        {265, 0, 263, 8, 263, 8},   {69, 0, 69, 5, 69, 5},      {69, 1, 69, 5, 69, 5},      {100, 0, 100, 12, 100, 12},
        {100, 1, 100, 12, 100, 12}, {271, 0, 272, 6, 272, 6},   {272, 0, 271, 6, 271, 6},   {261, 0, 261, 12, 261, 12},
        {404, 0, 411, 4, 411, 4},   {411, 0, 404, 4, 404, 4},   {405, 0, 409, 4, 409, 4},   {409, 0, 405, 4, 405, 4},
        {74, 0, 74, 18, 74, 18},    {63, 0, 64, 10, 82, 10},    {64, 0, 63, 10, 66, 6},     {65, 0, 65, 6, 66, 8},
        {65, 1, 65, 6, 82, 10},     {82, 0, 63, 10, 65, 10},    {66, 0, 65, 8, 64, 6},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(17);
        Entity_NPC* mirage = Wearer(world, c.Type, c.Variant);
        ASSERT_NE(mirage, nullptr) << c.Type;
        for (const bool down : {false, true})
        {
            const uint32_t chance = down ? c.DownChance : c.UpChance;
            const int32_t expected = down ? c.DownType : c.UpType;
            // The two rolls lie on either side of the edge: for a chance of 8, 7 spawns and 8 does
            // not. The winning roll comes first, so the losing one must leave a reference that is
            // already set untouched. The smallest chance in the table is 3, so chance - 1 cannot
            // wrap.
            for (const uint32_t draw : {chance - 1, chance})
            {
                Entity* before = mirage->GetEntityRef();
                SeedWhere([&](std::mt19937& g) { return (g() % 2 == 1) == down && g() % 100 == draw; });
                AI_Mirage_SpawnCompanion(*mirage);
                Entity* after = mirage->GetEntityRef();
                if (draw == chance)
                {
                    EXPECT_EQ(after, before) << c.Type << "." << c.Variant << (down ? " down" : " up");
                    continue;
                }
                ASSERT_NE(after, nullptr) << c.Type << "." << c.Variant << (down ? " down" : " up");
                EXPECT_NE(after, before);
                EXPECT_EQ(after->Type, expected) << c.Type << "." << c.Variant << (down ? " down" : " up");
                // The variant is the form's even where the type changes: 237.2 scanned upwards
                // gives 36.2.
                EXPECT_EQ(after->Variant, c.Variant);
            }
        }
    }
}

} // namespace mirage_companions_test
