/*
 * Checks the routine of type 68, which runs both the jumper (variants 0 and 1) and the pieces it
 * sheds (variants 10 and 11). Most tests place a jumper with chosen health, force a state and
 * frame, call AI_Type68 once, and then look at the shots, creep, lasers, sounds or pieces in the
 * world. Shedding happens inside that same call, so tests of a later attack often make one call in
 * state 5 first to get it out of the way. The last test instead steps a whole room of bosses and
 * compares digests to show that a seed fully decides the outcome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "RoutineWorld.h"
#include "ai/bosses/BossRoutines.h"
#include "animation/AnmLayerState.h"
#include "entity/Entity_NPC.h"
#include "room/Room.h"
#include "weapons/Entity_Laser.h"
#include "weapons/Entity_Projectile.h"
#include "level/Level.h"

namespace {

using ZIRK::Math::Vector2;

constexpr int32_t kSplitJumper = 68;

// Pieces share the jumper's type, so the variant is what separates them: 10 and up are pieces, 0
// and 1 are jumpers.
std::vector<Entity_NPC*> JumperPieces(RoutineWorld& world)
{
    std::vector<Entity_NPC*> found;
    for (Entity* entity : world.Living(kSplitJumper))
    {
        if (entity->Variant >= 10)
            found.push_back(dynamic_cast<Entity_NPC*>(entity));
    }
    return found;
}

// Keeps the order of the world's list, which the test of the aimed lob relies on to tell the first
// shot from the others.
std::vector<Entity_Projectile*> JumperShots(RoutineWorld& world)
{
    std::vector<Entity_Projectile*> shots;
    for (Entity* entity : world.Living(9))
        shots.push_back(dynamic_cast<Entity_Projectile*>(entity));
    return shots;
}

// The routine advances the counter before it tests it, so passing 29 runs what the tests call the
// thirtieth frame. Both fields are overwritten, so repeated calls do not build on each other's
// state.
void RunJumperAt(Entity_NPC& npc, int32_t state, int32_t stateFrame)
{
    npc.State = state;
    npc.StateFrame = stateFrame;
    AI_Type68(npc);
}

// Gives an empty string when the sprite has no layer 0, so a check on the sheet then fails instead
// of dereferencing null.
std::string JumperSheet(Entity_NPC& npc)
{
    const AnmLayerState* layer = npc.GetSprite().GetLayer(0);
    return layer != nullptr ? layer->SpritesheetPath : std::string();
}

// The length test must come first: with a text shorter than the tail the unsigned subtraction
// would wrap and compare would throw.
bool SheetEndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A jumper whose health was set before its first frame after set-up.
Entity_NPC* JumperAt(RoutineWorld& world, int32_t variant, int32_t subtype, float health, float maxHealth)
{
    Entity_NPC* boss = world.SpawnAwake(kSplitJumper, variant, CellCentre(7, 4), subtype);
    if (boss == nullptr)
        return nullptr;
    // Health is replaced after the spawn so that the phase limits are round numbers: with a
    // maximum of 300 they fall at 200 and 100.
    boss->MaxHitPoints = maxHealth;
    boss->HitPoints = health;
    boss->GetSprite().Play("Walk", true);
    return boss;
}

TEST(SplittingJumperTest, ItShedsAPieceBelowTwoThirdsAndAnotherBelowOneThird)
{
    // The limits themselves shed nothing: 200 keeps both pieces and 199 loses one, 100 still has
    // lost one and 99 two. The rows at 99 and 1 also show that a single call can pass through both
    // phases.
    const struct
    {
        float Health;
        size_t JumperPieces;
        const char* Sheet;
    } cases[] = {{300.0f, 0, "splitjumper.png"},   {201.0f, 0, "splitjumper.png"}, {200.0f, 0, "splitjumper.png"},
                 {199.0f, 1, "splitjumper_b.png"}, {100.0f, 1, "splitjumper_b.png"}, {99.0f, 2, "splitjumper_c.png"},
                 {1.0f, 2, "splitjumper_c.png"}};
    for (const auto& c : cases)
    {
        RoutineWorld world(61);
        Entity_NPC* boss = JumperAt(world, 0, 0, c.Health, 300.0f);
        ASSERT_NE(boss, nullptr);
        // Cleared so that the count below covers only sounds made by the shedding call, one for
        // each piece.
        world.Sounds.clear();
        RunJumperAt(*boss, 5, 0);
        const auto pieces = JumperPieces(world);
        EXPECT_EQ(pieces.size(), c.JumperPieces) << c.Health;
        // I1 holds the number of phases already passed, which is what keeps a phase from shedding
        // twice.
        EXPECT_EQ(boss->I1, static_cast<int32_t>(c.JumperPieces));
        EXPECT_EQ(world.CountSounds(237), c.JumperPieces);
        // The leading slash makes the whole file name match, so a longer name with the same ending
        // would not pass.
        EXPECT_TRUE(SheetEndsWith(JumperSheet(*boss), std::string("/") + c.Sheet)) << c.Health << ": " << JumperSheet(*boss);
        for (Entity_NPC* piece : pieces)
        {
            EXPECT_EQ(piece->Variant, 10);
            EXPECT_EQ(piece->GetParent(), boss);
            EXPECT_NEAR((piece->Position - boss->Position).Length(), 30.0f, 1e-3f);
        }
        RunJumperAt(*boss, 5, 0);
        EXPECT_EQ(JumperPieces(world).size(), c.JumperPieces) << "a phase sheds once";
    }
}

TEST(SplittingJumperTest, TheSecondPhaseComesAfterTheFirstAndSkinsFromTheFilesSheet)
{
    RoutineWorld world(62);
    Entity_NPC* boss = JumperAt(world, 0, 0, 150.0f, 300.0f);
    ASSERT_NE(boss, nullptr);
    RunJumperAt(*boss, 5, 0);
    EXPECT_TRUE(SheetEndsWith(JumperSheet(*boss), "/splitjumper_b.png"));
    // 50 is below a third of 300, so the second phase is due; the first has already happened, and
    // just one more piece may appear.
    boss->HitPoints = 50.0f;
    RunJumperAt(*boss, 5, 0);
    EXPECT_EQ(JumperPieces(world).size(), 2u);
    EXPECT_TRUE(SheetEndsWith(JumperSheet(*boss), "/splitjumper_c.png")) << JumperSheet(*boss);
}

TEST(SplittingJumperTest, TheLaserFormAndTheOneThatShedsAtOnceLoseBothPiecesOnTheirFirstFrame)
{
    // All rows run at full health, so it is the variant or subtype that causes the shedding and
    // not a health limit. Pieces take the jumper's variant plus 10.
    const struct
    {
        int32_t Variant;
        int32_t SubType;
        int32_t PieceVariant;
    } cases[] = {{1, 0, 11}, {1, 1, 11}, {0, 2, 10}};
    for (const auto& c : cases)
    {
        RoutineWorld world(63);
        Entity_NPC* boss = JumperAt(world, c.Variant, c.SubType, 300.0f, 300.0f);
        ASSERT_NE(boss, nullptr);
        // Read before the first call, because this shedding must leave the sheet as it was, unlike
        // the one caused by lost health.
        const std::string sheet = JumperSheet(*boss);
        world.Sounds.clear();
        RunJumperAt(*boss, 5, 0);
        const auto pieces = JumperPieces(world);
        ASSERT_EQ(pieces.size(), 2u) << c.Variant << "." << c.SubType;
        EXPECT_EQ(world.CountSounds(237), 2u);
        for (Entity_NPC* piece : pieces)
            EXPECT_EQ(piece->Variant, c.PieceVariant);
        EXPECT_EQ(JumperSheet(*boss), sheet) << "no skin change";
    }
}

// Only the laser form, set up in the boss room of the sixth floor of the disguised-items challenge,
// brings a twin; a twin spawned by its own kind brings none.
TEST(SplittingJumperTest, TheLaserFormBringsATwinOnlyInTheChallengesSixthFloorBossRoom)
{
    constexpr int32_t kDisguised = 32;
    constexpr int32_t kBossRoom = 5;
    // The first row meets every condition and gets a twin. Each other row changes a single
    // condition, so a failure points at the one that is no longer tested.
    const struct
    {
        int32_t Challenge;
        int32_t Stage;
        int32_t RoomType;
        int32_t Variant;
        bool SpawnedByItsKind;
        size_t Jumpers;
    } cases[] = {
        {kDisguised, 6, kBossRoom, 1, false, 2}, {kDisguised - 1, 6, kBossRoom, 1, false, 1},
        {kDisguised + 1, 6, kBossRoom, 1, false, 1}, {0, 6, kBossRoom, 1, false, 1},
        {kDisguised, 5, kBossRoom, 1, false, 1},     {kDisguised, 7, kBossRoom, 1, false, 1},
        {kDisguised, 6, kBossRoom - 1, 1, false, 1}, {kDisguised, 6, kBossRoom + 1, 1, false, 1},
        {kDisguised, 6, kBossRoom, 0, false, 1},     {kDisguised, 6, kBossRoom, 1, true, 1},
    };
    for (const auto& c : cases)
    {
        RoutineWorld world(64);
        world.GetFloor().Challenge = c.Challenge;
        world.GetFloor().GetLevel().SetStage(c.Stage, 0);
        world.GetRoom().Type = c.RoomType;
        // The kin exists only to be passed as spawner, and is removed again before the steps run.
        Entity_NPC* kin = c.SpawnedByItsKind ? world.SpawnNpc(kSplitJumper, 0, CellCentre(1, 1)) : nullptr;
        Entity_NPC* boss = world.SpawnNpc(kSplitJumper, c.Variant, CellCentre(7, 4), 0, kin);
        ASSERT_NE(boss, nullptr);
        if (kin != nullptr)
            kin->Remove();
        boss->ClearEntityFlags(EntityFlag::Appearing);
        boss->Update();
        world.Step(3);
        size_t jumpers = 0;
        // Counts only the same variant, because the laser form sheds pieces of variant 11 that
        // have the same type.
        for (Entity* entity : world.Living(kSplitJumper))
            jumpers += entity->Variant == c.Variant ? 1u : 0u;
        EXPECT_EQ(jumpers, c.Jumpers) << "challenge " << c.Challenge << " stage " << c.Stage << " room "
                                      << c.RoomType << " variant " << c.Variant << " kin " << c.SpawnedByItsKind;
    }
}

TEST(SplittingJumperTest, APieceIsUntouchableAndDiesWithItsOwner)
{
    RoutineWorld world(64);
    Entity_NPC* boss = JumperAt(world, 1, 0, 300.0f, 300.0f);
    ASSERT_NE(boss, nullptr);
    RunJumperAt(*boss, 5, 0);
    auto pieces = JumperPieces(world);
    ASSERT_EQ(pieces.size(), 2u);
    world.Step();
    for (Entity_NPC* piece : pieces)
    {
        EXPECT_TRUE(piece->IsInvincible());
        EXPECT_TRUE(piece->HasEntityFlags(EntityFlag::StatusImmune));
        EXPECT_EQ(piece->GetGridCollisionClass(), EntityGridCollisionClass::Walls);
        EXPECT_FALSE(piece->IsDead());
    }
    // The step above showed the pieces alive with their owner present; after its removal one call
    // each has to kill them.
    boss->Remove();
    for (Entity_NPC* piece : pieces)
    {
        AI_Type68(*piece);
        EXPECT_TRUE(piece->IsDead());
    }
}

TEST(SplittingJumperTest, APieceTurnsItsAngleOnlyWhenAVelocityComponentTurnsPositive)
{
    // A turn needs a component to go from zero or less to above zero. Passing from 0 to 1 counts,
    // as the second row shows, while staying positive, turning negative or coming to rest does
    // not.
    const struct
    {
        Vector2 Velocity;
        Vector2 Before;
        bool Turns;
    } cases[] = {{{1.0f, -1.0f}, {-1.0f, -1.0f}, true},  {{1.0f, -1.0f}, {0.0f, -1.0f}, true},
                 {{-1.0f, 1.0f}, {-1.0f, -1.0f}, true}, {{1.0f, -1.0f}, {1.0f, -1.0f}, false},
                 {{-1.0f, -1.0f}, {1.0f, 1.0f}, false}, {{0.0f, 0.0f}, {-1.0f, -1.0f}, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(65);
        // Subtype 2 sheds at full health on its first call, which is the shortest way to get a
        // piece.
        Entity_NPC* boss = JumperAt(world, 0, 2, 300.0f, 300.0f);
        ASSERT_NE(boss, nullptr);
        RunJumperAt(*boss, 5, 0);
        Entity_NPC* piece = JumperPieces(world).front();
        piece->State = 4;
        // 99 lies outside the range of -15 to 15 that a new angle can take, so an untouched value
        // cannot be mistaken for a fresh one.
        piece->I2 = 99;
        piece->Velocity = c.Velocity;
        // V1 is the velocity the piece remembers from the frame before, and the routine compares
        // it with the current one to find the change of sign.
        piece->V1 = c.Before;
        AI_Type68(*piece);
        if (c.Turns)
        {
            EXPECT_GE(piece->I2, -15);
            EXPECT_LE(piece->I2, 15);
        }
        else
        {
            EXPECT_EQ(piece->I2, 99);
        }
        EXPECT_EQ(piece->V1, piece->Velocity) << "it remembers this frame's velocity";
    }
}

TEST(SplittingJumperTest, APiecePushesDiagonallyTheWayItMoves)
{
    // A component of zero is treated like a negative one, so a piece at rest is pushed by a
    // negative amount on both axes.
    const struct
    {
        Vector2 Velocity;
        float SignX;
        float SignY;
    } cases[] = {{{1.0f, 1.0f}, 1.0f, 1.0f}, {{-1.0f, 1.0f}, -1.0f, 1.0f}, {{1.0f, -1.0f}, 1.0f, -1.0f}, {{0.0f, 0.0f}, -1.0f, -1.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(66);
        Entity_NPC* boss = JumperAt(world, 0, 2, 300.0f, 300.0f);
        ASSERT_NE(boss, nullptr);
        RunJumperAt(*boss, 5, 0);
        Entity_NPC* piece = JumperPieces(world).front();
        // An angle of 0 leaves the push on the exact diagonal. V1 equals the velocity set here, so
        // no component turns positive and the angle is not drawn again.
        piece->I2 = 0;
        piece->Velocity = c.Velocity;
        piece->V1 = c.Velocity;
        piece->Friction = 1.0f;
        AI_Type68(*piece);
        // The root of two and the cosine of 45 degrees cancel, which leaves 0.45 / 0.9 = 0.5 on
        // each axis: a piece moving at (1, 1) ends at (1.5, 1.5).
        const float push = 0.45f * std::sqrt(2.0f) * std::cos(3.14159265f / 4.0f) / 0.9f;
        EXPECT_NEAR(piece->Velocity.X - c.Velocity.X, c.SignX * push, 1e-4f);
        EXPECT_NEAR(piece->Velocity.Y - c.Velocity.Y, c.SignY * push, 1e-4f);
    }
}

TEST(SplittingJumperTest, TheLaserFormTurnsToItsBeamsWhenItsTargetIsInLine)
{
    // Down needs the target below and less than 40 units off to either side: 39 passes and 40 does
    // not. Sideways needs it above by more than 0 and less than 40, so -1 and -39 pass while 0 and
    // -40 fail. A target at the same spot gets neither.
    const struct
    {
        Vector2 Offset;
        bool Down;
        bool Sideways;
    } cases[] = {{{39.0f, 100.0f}, true, false},  {{40.0f, 100.0f}, false, false}, {{-39.0f, 100.0f}, true, false},
                 {{0.0f, -1.0f}, false, true},    {{200.0f, -39.0f}, false, true}, {{200.0f, -40.0f}, false, false},
                 {{200.0f, -1.0f}, false, true},  {{200.0f, 0.0f}, false, false},  {{0.0f, 0.0f}, false, false}};
    for (const auto& c : cases)
    {
        RoutineWorld world(67);
        Entity_NPC* boss = JumperAt(world, 1, 0, 300.0f, 300.0f);
        ASSERT_NE(boss, nullptr);
        RunJumperAt(*boss, 5, 0);
        int down = 0;
        int sideways = 0;
        // Sixty tries show that the choice is certain and not merely likely. The player is placed
        // anew from the boss's position each time, so the offset stays exact even if the boss has
        // moved.
        for (int i = 0; i < 60; ++i)
        {
            world.Player().Position = boss->Position + c.Offset;
            world.Player().Velocity = Vector2();
            RunJumperAt(*boss, 4, 0);
            down += boss->State == 9 ? 1 : 0;
            sideways += boss->State == 10 ? 1 : 0;
        }
        EXPECT_EQ(down == 60, c.Down) << c.Offset.X << "," << c.Offset.Y;
        EXPECT_EQ(sideways == 60, c.Sideways) << c.Offset.X << "," << c.Offset.Y;
        // The comparisons with 60 alone would accept a beam chosen in some of the tries, so here
        // both counts have to be zero.
        if (!c.Down && !c.Sideways)
        {
            EXPECT_EQ(down + sideways, 0);
        }
    }
}

TEST(SplittingJumperTest, TheRingFormOnlyJumpsSpitsOrBurstsAndTheCreepingOneRestsMore)
{
    const struct
    {
        int32_t SubType;
        double Rate;
    } cases[] = {{0, 0.0935}, {1, 0.0623}};
    for (const auto& c : cases)
    {
        RoutineWorld world(68);
        Entity_NPC* boss = JumperAt(world, 0, c.SubType, 300.0f, 300.0f);
        ASSERT_NE(boss, nullptr);
        // This offset is below and within 40 units sideways, where the laser form would start its
        // downward beams; the ring form must still never choose them.
        world.Player().Position = boss->Position + Vector2(10.0f, 60.0f);
        std::set<int32_t> seen;
        int changes = 0;
        // With 6000 trials the standard error at the higher rate is sqrt(0.0935 * 0.9065 / 6000),
        // about 0.0038, so the tolerance of 0.015 below is roughly four times that.
        constexpr int kTrials = 6000;
        for (int i = 0; i < kTrials; ++i)
        {
            // Frame 7 is only a value other than 0, so that the next check can see the counter
            // reset, even when the state stays 4.
            RunJumperAt(*boss, 4, 7);
            EXPECT_EQ(boss->StateFrame, 0);
            if (boss->State != 4)
            {
                seen.insert(boss->State);
                ++changes;
            }
        }
        // The sets have to be equal, so each of the three attacks must turn up at least once and
        // no other state may.
        EXPECT_EQ(seen, (std::set<int32_t>{6, 8, 13})) << c.SubType;
        // 1 - (22/23)(19/20), times 2/3 for the creeping one.
        EXPECT_NEAR(changes / static_cast<double>(kTrials), c.Rate, 0.015) << c.SubType;
    }
}

TEST(SplittingJumperTest, TheJumpLeavesTheGroundAtItsThirtiethFrameHeadingForTheTarget)
{
    RoutineWorld world(69);
    Entity_NPC* boss = JumperAt(world, 0, 0, 300.0f, 300.0f);
    ASSERT_NE(boss, nullptr);
    boss->GetSprite().Play("JumpUp", true);
    world.Player().Position = boss->Position + Vector2(100.0f, 50.0f);
    boss->Velocity = Vector2();
    // Runs the frame before the take-off, where the boss must still be solid and at rest.
    RunJumperAt(*boss, 6, 28);
    EXPECT_NE(boss->GetEntityCollisionClass(), EntityCollisionClass::None);
    EXPECT_EQ(boss->Velocity, Vector2());
    RunJumperAt(*boss, 6, 29);
    EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::None);
    // For this offset the speed is 0.033 of the distance on each axis: 100 gives 3.3 and 50 gives
    // 1.65, which keeps the direction to the target.
    EXPECT_NEAR(boss->Velocity.X, 3.3f, 1e-3f);
    EXPECT_NEAR(boss->Velocity.Y, 1.65f, 1e-3f);
}

TEST(SplittingJumperTest, EachFormLandsWithItsOwnVolley)
{
    // Variant 0 lands with a ring of twelve shots and no red creep. Variant 1 leaves ten patches
    // of creep, with eight shots for subtype 0 or three large lobs for subtype 1.
    const struct
    {
        int32_t Variant;
        int32_t SubType;
        size_t JumperShots;
        size_t RedCreep;
        bool Lobs;
    } cases[] = {{0, 0, 12, 0, false}, {0, 1, 12, 0, false}, {1, 0, 8, 10, false}, {1, 1, 3, 10, true}};
    for (const auto& c : cases)
    {
        RoutineWorld world(70);
        Entity_NPC* boss = JumperAt(world, c.Variant, c.SubType, 300.0f, 300.0f);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = CellCentre(1, 1);
        // The laser form sheds its pieces on this call, which keeps that sound and those spawns
        // apart from the landing.
        RunJumperAt(*boss, 5, 0);
        boss->GetSprite().Play("JumpDown", true);
        // Puts the boss in the air as the jump would, so that the return to full collision on the
        // landing frame can be seen.
        boss->SetEntityCollisionClass(EntityCollisionClass::None);
        RunJumperAt(*boss, 7, 26);
        EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::None);
        EXPECT_TRUE(JumperShots(world).empty());
        world.Sounds.clear();
        RunJumperAt(*boss, 7, 27);
        EXPECT_EQ(boss->GetEntityCollisionClass(), EntityCollisionClass::All);
        const auto shots = JumperShots(world);
        ASSERT_EQ(shots.size(), c.JumperShots) << c.Variant << "." << c.SubType;
        for (const Entity_Projectile* shot : shots)
        {
            if (c.Lobs)
            {
                EXPECT_FLOAT_EQ(shot->Scale, 1.6f);
                EXPECT_NE(shot->ProjectileFlags & 0x2u, 0u);
            }
            else
            {
                EXPECT_NEAR(shot->Velocity.Length(), 10.0f, 1e-3f);
            }
        }
        EXPECT_EQ(world.Living(1000, 22).size(), c.RedCreep);
        EXPECT_EQ(world.CountSounds(48), 1u);
        bool ring = false;
        // The test does not depend on which of the two shockwave slots the landing uses; it is
        // enough that one of them holds exactly these values.
        for (const int32_t id : {0, 1})
        {
            const ShockwaveParams& wave = world.GetRoom().View().GetShockwaveParam(id);
            ring = ring || (wave.Strength == 0.035f && wave.LifeSpan == 10 && wave.TimeDT == 0.025f);
        }
        EXPECT_TRUE(ring);
    }
}

TEST(SplittingJumperTest, ItSpitsOnTheThirtyEighthFrameOfItsSpit)
{
    const struct
    {
        int32_t Variant;
        int32_t SubType;
        size_t JumperShots;
    } cases[] = {{0, 0, 8}, {1, 0, 8}, {1, 1, 2}};
    for (const auto& c : cases)
    {
        RoutineWorld world(71);
        Entity_NPC* boss = JumperAt(world, c.Variant, c.SubType, 300.0f, 300.0f);
        ASSERT_NE(boss, nullptr);
        RunJumperAt(*boss, 5, 0);
        boss->GetSprite().Play("Attack01", true);
        // One frame early nothing may be fired; the call from 37 below is the thirty-eighth frame
        // and fires everything at once.
        RunJumperAt(*boss, 8, 36);
        EXPECT_TRUE(JumperShots(world).empty());
        world.Sounds.clear();
        RunJumperAt(*boss, 8, 37);
        EXPECT_EQ(JumperShots(world).size(), c.JumperShots) << c.Variant << "." << c.SubType;
        // An ASSERT, because front() on an empty list of sounds would be undefined. The list was
        // cleared just before, so its entries come from this call.
        ASSERT_EQ(world.CountSounds(48), 1u);
        EXPECT_FLOAT_EQ(world.Sounds.front().Volume, 0.8f);
    }
}

TEST(SplittingJumperTest, ItsBeamsComeInPairsDownOrOutToBothSides)
{
    // The set drops duplicates, so the two downward beams show up as the single angle 90, while
    // the sideways pair gives 0 and 180. The number of beams is checked separately.
    const struct
    {
        int32_t State;
        std::set<float> Angles;
        float Offset;
    } cases[] = {{9, {90.0f}, -25.0f}, {10, {0.0f, 180.0f}, -60.0f}};
    for (const auto& c : cases)
    {
        RoutineWorld world(72);
        Entity_NPC* boss = JumperAt(world, 1, 0, 300.0f, 300.0f);
        ASSERT_NE(boss, nullptr);
        RunJumperAt(*boss, 5, 0);
        RunJumperAt(*boss, c.State, 0);
        EXPECT_EQ(boss->GetSprite().MainAnimation.GetName(), c.State == 9 ? "AttackAlt01" : "AttackAlt02");
        // The call from 8 must leave no laser and the one from 9 must make both, which fixes the
        // firing to a single frame.
        RunJumperAt(*boss, c.State, 8);
        EXPECT_TRUE(world.Living(7).empty());
        RunJumperAt(*boss, c.State, 9);
        const auto lasers = world.Living(7);
        ASSERT_EQ(lasers.size(), 2u);
        std::set<float> angles;
        for (Entity* entity : lasers)
        {
            auto* laser = dynamic_cast<Entity_Laser*>(entity);
            ASSERT_NE(laser, nullptr);
            angles.insert(laser->StartAngleDegrees);
            EXPECT_EQ(laser->DepthOffset, 3000.0f);
            EXPECT_EQ(laser->PositionOffset.Y, c.Offset);
            // The beam is given 40 frames and has already used one by the time the call returns.
            EXPECT_EQ(laser->Timeout, 40 - 1) << "one update at once";
        }
        EXPECT_EQ(angles, c.Angles);
    }
}

TEST(SplittingJumperTest, ItsCreepBurstLeavesNinePatchesAndTheLaserFormsSecondKindCallsTwoWorms)
{
    const struct
    {
        int32_t Variant;
        int32_t SubType;
        int32_t Creep;
        size_t Worms;
    } cases[] = {{0, 0, 24, 0}, {1, 0, 22, 0}, {1, 1, 22, 2}};
    for (const auto& c : cases)
    {
        RoutineWorld world(73);
        Entity_NPC* boss = JumperAt(world, c.Variant, c.SubType, 300.0f, 300.0f);
        ASSERT_NE(boss, nullptr);
        RunJumperAt(*boss, 5, 0);
        boss->GetSprite().Play("Attack02", true);
        // Creep already on the floor is subtracted later, so only the patches of this burst are
        // counted.
        const size_t before = world.Living(1000, c.Creep).size();
        world.Sounds.clear();
        // Goes through the frames one by one and passes frame - 1, since the routine counts up
        // first. The sound has to come on frame 10 and not again through frame 44.
        for (int32_t frame = 1; frame <= 44; ++frame)
        {
            RunJumperAt(*boss, 13, frame - 1);
            EXPECT_EQ(world.CountSounds(149), frame >= 10 ? 1u : 0u) << frame;
        }
        EXPECT_EQ(world.Living(1000, c.Creep).size() - before, 9u) << c.Variant << "." << c.SubType;
        EXPECT_EQ(world.Living(23, 0).size(), c.Worms);
    }
}

// Whether a lob flies at the player: an aimed one leaves at speed 7 toward it with a jitter of at
// most 3.5, so within 30 degrees.
bool FliesAt(const Entity& shot, const Vector2& from, const Vector2& player)
{
    // Comparing the dot product with the product of the lengths tests the cosine of the angle
    // without a division. The cosine of 30 degrees is about 0.866, so 0.86 leaves a little room
    // for rounding. A shot with zero velocity would count as aimed, since 0 >= 0.
    const Vector2 d = player - from;
    return shot.Velocity.Dot(d) >= 0.86f * shot.Velocity.Length() * d.Length();
}

// Of the laser form's three landing lobs only the first is aimed at the player; its spit's two
// lobs, none.
TEST(SplittingJumperTest, OnlyTheFirstLandingLobIsAimed)
{
    int aimedFirsts = 0;
    int aimedOthers = 0;
    int aimedSpits = 0;
    constexpr uint32_t kSeeds = 12;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed)
    {
        {
            // The inner block ends this world before the next one is built from the same seed, so
            // the landing and the spit start from equal conditions.
            RoutineWorld world(seed);
            Entity_NPC* boss = JumperAt(world, 1, 1, 300.0f, 300.0f);
            ASSERT_NE(boss, nullptr);
            world.Player().Position = CellCentre(1, 1);
            RunJumperAt(*boss, 5, 0);
            boss->GetSprite().Play("JumpDown", true);
            RunJumperAt(*boss, 7, 27);
            const auto shots = JumperShots(world);
            ASSERT_EQ(shots.size(), 3u);
            aimedFirsts += FliesAt(*shots[0], boss->Position, world.Player().Position) ? 1 : 0;
            // Starts at 1 because the first shot in the list is the aimed one, counted above.
            for (size_t i = 1; i < shots.size(); ++i)
                aimedOthers += FliesAt(*shots[i], boss->Position, world.Player().Position) ? 1 : 0;
        }
        RoutineWorld world(seed);
        Entity_NPC* boss = JumperAt(world, 1, 1, 300.0f, 300.0f);
        ASSERT_NE(boss, nullptr);
        world.Player().Position = CellCentre(1, 1);
        RunJumperAt(*boss, 5, 0);
        boss->GetSprite().Play("Attack01", true);
        RunJumperAt(*boss, 8, 37);
        const auto shots = JumperShots(world);
        ASSERT_EQ(shots.size(), 2u);
        for (const Entity_Projectile* shot : shots)
            aimedSpits += FliesAt(*shot, boss->Position, world.Player().Position) ? 1 : 0;
    }
    EXPECT_EQ(aimedFirsts, 12);
    // What the seeds give the unaimed ones: a few by chance, never all.
    EXPECT_EQ(aimedOthers, 4);
    // This count and the one before it, 4 of 24 and 6 of 24, hang on the exact random draws of
    // seeds 1 to 12. A change that adds, drops or reorders draws can shift them without any lob
    // being aimed.
    EXPECT_EQ(aimedSpits, 6);
}

} // namespace

namespace {

// The room after the steps: every entity's kind, place, health and state mixed into one value.
uint64_t SplittingRoomDigest(uint32_t seed, int frames)
{
    struct Placed
    {
        int32_t Type;
        int32_t Variant;
        int32_t SubType;
        Vector2 At;
    };
    // The room mixes types 74, 75 and 76 with five forms of the jumper, so that they all draw from
    // one seeded world and can affect each other.
    const Placed room[] = {{74, 0, 0, CellCentre(2, 2)}, {75, 0, 0, CellCentre(12, 2)}, {76, 0, 0, CellCentre(2, 6)},
                           {68, 0, 0, CellCentre(5, 4)}, {68, 0, 1, CellCentre(9, 4)},  {68, 0, 2, CellCentre(7, 2)},
                           {68, 1, 0, CellCentre(7, 6)}, {68, 1, 1, CellCentre(12, 6)}};
    RoutineWorld world(seed);
    for (const Placed& placed : room)
    {
        // Both values are raised together, so each boss starts at full health with far more than a
        // normal fight would take away. A spawn that gives null is passed over.
        if (Entity_NPC* npc = world.SpawnNpc(placed.Type, placed.Variant, placed.At, placed.SubType))
            npc->HitPoints = npc->MaxHitPoints = 1.0e6f;
    }
    uint64_t digest = 1469598103934665603ull;
    // Mixes by xor and then multiply, in the manner of FNV-1a but with whole 64-bit values. The
    // multiplication wraps, which is well defined for unsigned numbers, and the result depends on
    // the order of the entities as well as on their values.
    const auto mix = [&digest](uint64_t value) { digest = (digest ^ value) * 1099511628211ull; };
    for (int frame = 0; frame < frames; ++frame)
    {
        // Refilled before each step so that damage does not add up and end the player's part in
        // the run early.
        world.Player().HitPoints = world.Player().MaxHitPoints;
        world.Step();
    }
    for (Entity* entity : world.List().GetRoomList())
    {
        if (!entity->Exists())
            continue;
        mix(static_cast<uint64_t>(entity->Type));
        mix(static_cast<uint64_t>(entity->Variant));
        // Positions are rounded to sixteenths of a unit, so 10.03 becomes 160 and smaller
        // differences mostly vanish. A negative result wraps in the cast, but in the same way each
        // time.
        mix(static_cast<uint64_t>(std::llround(entity->Position.X * 16.0f)));
        mix(static_cast<uint64_t>(std::llround(entity->Position.Y * 16.0f)));
        if (const auto* npc = dynamic_cast<const Entity_NPC*>(entity))
            mix(static_cast<uint64_t>(npc->State));
    }
    return digest;
}

TEST(SplittingBossesDeterminismTest, ARoomOfEverySplittingBossGivesOneDigestAfter600Steps)
{
    // The digest is compared with a second run and not with a stored number, so changing a boss's
    // behaviour does not break this test; only a result that differs between equal runs does.
    const uint64_t first = SplittingRoomDigest(97, 600);
    EXPECT_EQ(SplittingRoomDigest(97, 600), first);
    EXPECT_NE(SplittingRoomDigest(98, 600), first) << "the seed decides the room";
}

} // namespace
