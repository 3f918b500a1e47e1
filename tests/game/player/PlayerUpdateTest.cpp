/*
 * Runs a player's Update frame by frame in a headless run and checks what a frame changes: the
 * order of its steps, countdowns, death, seed effects, footprints and the guide beam. Most tests
 * use a subclass whose overridden steps write their names to a list; some only note the call,
 * others note it and then run the base step. A test sets state on the player or on the run's
 * clock, stage, seeds and keyboard, calls Update, and reads the same objects back. A local player
 * added to the run's manager has to be taken out before the test ends, because it is destroyed
 * before the world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "RequireContent.h"
#include "PlayerWorld.h"
#include "core/ids/EffectIds.h"
#include "player/PlayerManager.h"
#include "player/TemporaryEffects.h"
#include "grid/GridEntity.h"
#include "room/Room.h"
#include "room/RoomLayout.h"
#include "weapons/Entity_Laser.h"

namespace {

using ZIRK::Math::Vector2;

// A player that notes each step of its update as it runs.
class StepRecordingPlayer : public Entity_Player
{
public:
    // Grows across updates in call order; a test that looks at a single frame clears it first.
    std::vector<std::string> Steps;
    // Copied before the base evaluation starts, so it shows what was asked for whatever the
    // evaluation then does to the flags.
    uint32_t FlagsAtEvaluation = 0;
    // The hits taken, with the flags of the last one.
    int Hits = 0;
    // Keeps its value when Hits is set back to 0, so it means something only while Hits is above
    // 0.
    uint32_t LastHitFlags = 0;

    // Never reaches the base class, so a hit costs no health and starts no cooldown there. Each
    // call counts, even in back-to-back frames.
    bool TakeDamage(float, uint32_t flags, EntityRef, int32_t) override
    {
        ++Hits;
        LastHitFlags = flags;
        return true;
    }

protected:
    // The overrides that only note take the place of the real step: no bomb is placed and no shot
    // is fired. A test that needs the real step has to use a plain Entity_Player.
    void TryPlaceBomb() override { Note("bomb"); }
    void UpdateActiveItemInput() override { Note("active item"); }
    void TryUsePocketItem() override { Note("pocket item"); }
    void UpdateShooting() override { Note("shooting"); }
    void TryDropItems() override { Note("drop"); }
    // The flags are read first, then the base class does the real evaluation.
    void EvaluateItems() override
    {
        FlagsAtEvaluation = Stats.CacheFlags;
        Note("evaluate");
        Entity_Player::EvaluateItems();
    }
    void UpdatePlayerEffects() override { Note("item effects"); }
    void UpdateLadder() override { Note("ladder"); }
    bool FlushQueueItem() override
    {
        Note("flush queue");
        return false;
    }
    void UpdateFootprints() override { Note("footprints"); }
    void UpdateBabySkinEffects() override { Note("baby skin"); }
    // The base step still runs after the note, as it does for the teleport, whose countdown one of
    // the tests below relies on.
    void UpdatePitfall() override
    {
        Note("pitfall");
        Entity_Player::UpdatePitfall();
    }
    void UpdateTeleport() override
    {
        Note("teleport");
        Entity_Player::UpdateTeleport();
    }
    // The fixed false lets a death run to FinishDeath instead of ending in a revival.
    bool WillPlayerRevive() override
    {
        Note("revive?");
        return false;
    }
    void FinishDeath() override { Note("end of death"); }

private:
    void Note(const char* step) { Steps.emplace_back(step); }
};

// The world is declared before the player, so it is built first and destroyed last; the player is
// given the address of the world's item table and must not outlive it.
class PlayerUpdateTest : public ::testing::Test
{
protected:
    // The player is set up outside the manager's list; tests that need it there add it themselves.
    PlayerUpdateTest()
    {
        m_player.SetItemConfig(&m_world.Items());
        m_player.Init(EntPlayer, 0, 0, 31);
        m_player.ControllerIndex = m_world.Keyboard();
        // The distances in the collision and jump tests are measured from this point: an enemy at
        // x = 330 stands 10 to the right.
        m_player.Position = Vector2(320, 280);
    }

    PlayerWorld m_world;
    StepRecordingPlayer m_player;
};

// Movement has no recording override, so its result is read instead. Action 1 is Right in
// WalkAction, while directions count left, up, right, down, so the same walk reads as direction 2.
TEST_F(PlayerUpdateTest, StepsRunInTheirFixedOrder)
{
    m_world.Press(1);
    m_player.Update();
    // Neither "evaluate" nor "revive?" is listed: no statistic timer ran out and the player is
    // alive.
    const std::vector<std::string> steps = {"pitfall",      "bomb",   "active item", "pocket item",
                                            "shooting",     "drop",   "item effects", "ladder",
                                            "flush queue",  "teleport", "footprints"};
    EXPECT_EQ(m_player.Steps, steps);
    EXPECT_EQ(m_player.MovementDirection, 2) << "movement runs first of the input steps";
    EXPECT_EQ(m_player.LastActionTriggers, 2u);
    EXPECT_EQ(m_player.RoomTrail.GetCount(), 1) << "one point of the path a frame";
}

// Against the full list, "item effects" and "flush queue" are missing and the trail gains no
// point; the other steps keep their order.
TEST_F(PlayerUpdateTest, TheInBetweenUpdateSkipsEffectsAndTheQueue)
{
    m_player.AddEntityFlags(EntityFlag::InterpolationUpdate);
    m_player.Update();
    const std::vector<std::string> steps = {"pitfall",  "bomb",   "active item", "pocket item", "shooting",
                                            "drop",     "ladder", "teleport",    "footprints"};
    EXPECT_EQ(m_player.Steps, steps);
    EXPECT_EQ(m_player.RoomTrail.GetCount(), 0);
}

TEST_F(PlayerUpdateTest, StatTimersReEvaluateTheirStatisticAtZero)
{
    struct Case
    {
        int timer;
        uint32_t flags;
    };
    // Timer 3 asks for two statistics at once: 12 = 8 + 4. Neighbouring cases expect different
    // flags, so a value left from the case before would not pass.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 16}, Case{3, 12}, Case{4, 1024}})
    {
        SCOPED_TRACE(c.timer);
        // Cleared so that the flags seen at the evaluation come from this timer alone.
        m_player.Stats.CacheFlags = 0;
        // With 2 the first update leaves 1 and evaluates nothing, the second reaches 0 and
        // evaluates, and the third finds 0 and stays quiet.
        m_player.Stats.StatTimers[c.timer] = 2;
        m_player.Steps.clear();
        m_player.Update();
        EXPECT_EQ(m_player.Stats.StatTimers[c.timer], 1);
        EXPECT_EQ(std::count(m_player.Steps.begin(), m_player.Steps.end(), "evaluate"), 0);
        m_player.Update();
        EXPECT_EQ(m_player.Stats.StatTimers[c.timer], 0);
        EXPECT_EQ(m_player.FlagsAtEvaluation, c.flags);
        m_player.Steps.clear();
        m_player.Update();
        EXPECT_EQ(std::count(m_player.Steps.begin(), m_player.Steps.end(), "evaluate"), 0) << "once, at zero";
    }
}

// Over three updates the damage cooldown goes 2, 1, 0, 0, the controls cooldown 1, 0, 0, 0 and the
// item hold 3, 2, 1, 0, so two of them also show that a counter at zero does not go negative.
TEST_F(PlayerUpdateTest, CountdownsStopAtZeroAndSizeTimersRescale)
{
    m_player.SetMinDamageCooldown(2);
    m_player.ControlsCooldown = 1;
    m_player.Actives.ItemHoldCooldown = 3;
    // Reaches zero in the next update, and its end multiplies the sprite scale by 1.25.
    m_player.CoOp.SizeTimers[0] = 1;
    m_player.Update();
    EXPECT_EQ(m_player.GetDamageCooldown(), 1);
    EXPECT_EQ(m_player.ControlsCooldown, 0);
    EXPECT_EQ(m_player.Actives.ItemHoldCooldown, 2);
    EXPECT_EQ(m_player.GetPlayerSpriteScale(), Vector2(1.25f, 1.25f));
    // The second size timer works the other way: its end brings 1.25 back to 1. The check allows a
    // small error because the scale is a float product.
    m_player.CoOp.SizeTimers[1] = 1;
    m_player.Update();
    m_player.Update();
    EXPECT_EQ(m_player.GetDamageCooldown(), 0);
    EXPECT_EQ(m_player.ControlsCooldown, 0);
    EXPECT_EQ(m_player.Actives.ItemHoldCooldown, 0);
    EXPECT_NEAR(m_player.GetPlayerSpriteScale().X, 1.0f, 1e-6f);
}

TEST_F(PlayerUpdateTest, ALostControllerPausesTheRunAndStopsTheUpdate)
{
    CapturedLog log;
    // No device has this index, so the update takes the controller for disconnected.
    m_player.ControllerIndex = 57;
    m_player.Update();
    EXPECT_TRUE(log.Contains("Controller 57 has disconnected.\n"));
    EXPECT_TRUE(m_world.GetFloor().PauseScreenOpened);
    // Even the pitfall, the first noted step of a normal frame, is not reached.
    EXPECT_TRUE(m_player.Steps.empty());
}

// A missing controller has another outcome for a co-op baby: the baby leaves the game and the run
// is not paused.
TEST_F(PlayerUpdateTest, ACoopBabyWithoutItsControllerLeavesWithAPoof)
{
    PlayerManager& players = m_world.GetFloor().GetPlayerManager();
    players.AddPlayer(&m_player);
    StepRecordingPlayer baby;
    baby.SetItemConfig(&m_world.Items());
    baby.Init(EntPlayer, PlayerCoopBaby, 3, 9);
    baby.ControllerIndex = 58;
    baby.Position = Vector2(200, 300);
    players.AddPlayer(&baby);
    baby.Update();
    EXPECT_EQ(players.GetNumPlayers(), 1);
    EXPECT_FALSE(baby.Exists());
    EXPECT_FALSE(m_world.GetFloor().PauseScreenOpened);
    const auto poofs = m_world.List().QueryType(EntEffect, EffectPoof, -1, false, false);
    ASSERT_EQ(poofs.Count, 1u);
    // The poof appears 10 above the baby's position: 300 - 10 = 290.
    EXPECT_EQ(poofs.Get(0)->Position, Vector2(200, 290));
    // The manager was given both players by address, and the baby is destroyed at the end of this
    // test, before the world.
    players.RemoveAllPlayers();
}

TEST_F(PlayerUpdateTest, ADeadPlayerPlaysItsDeathThenHandsOver)
{
    // The death is followed through its animation, so without a loaded sprite there is nothing to
    // wait for.
    SKIP_UNLESS_BUILT(m_player.GetSprite().Loaded, "the player's sprite is not drawn");
    m_player.Velocity = Vector2(3, 0);
    m_player.Die();
    m_player.Update();
    EXPECT_TRUE(m_player.GetSprite().IsPlaying("Death"));
    // The first dead frame stops the player, whatever speed it died with.
    EXPECT_EQ(m_player.Velocity, Vector2());
    const std::vector<std::string> start = {"pitfall", "revive?", "footprints"};
    EXPECT_EQ(m_player.Steps, start) << "no input steps while dead";
    int frames = 0;
    // The hidden player marks the end of the animation. The limit of 100 makes a death that never
    // ends fail the check below instead of hanging the run.
    while (m_player.Visible && frames++ < 100)
        m_player.Update();
    EXPECT_FALSE(m_player.Visible);
    // The question is asked in the first dead frame and not repeated while the animation plays.
    EXPECT_EQ(std::count(m_player.Steps.begin(), m_player.Steps.end(), "revive?"), 1);
    EXPECT_EQ(m_player.Steps.back(), "footprints");
    EXPECT_NE(std::find(m_player.Steps.begin(), m_player.Steps.end(), "end of death"), m_player.Steps.end());
}

TEST_F(PlayerUpdateTest, TouchingAnEnemyHurtsItOnlyWithTheRightItems)
{
    Entity* enemy = m_world.GetFloor().Spawn(10, 0, Vector2(330, 280), Vector2(), nullptr, 0, 5);
    ASSERT_NE(enemy, nullptr);
    // Without this a count of 0 below could just mean that the enemy can't be hurt at all.
    ASSERT_TRUE(enemy->IsVulnerableEnemy());
    EXPECT_FALSE(m_player.HandleCollision(enemy, true));
    EXPECT_EQ(enemy->GetPendingDamageCount(), 0u) << "a bare touch hurts nobody";

    m_player.Inventory.CollectibleNum[202] = 1;
    m_player.AddCoins(7);
    EXPECT_FALSE(m_player.HandleCollision(enemy, true));
    EXPECT_EQ(enemy->GetPendingDamageCount(), 1u);
    EXPECT_TRUE(enemy->HasEntityFlags(EntityFlag::GoldFrozen));

    // A fresh enemy is needed, since the first one already carries a pending hit and the frozen
    // flag. Item 202 is still held, so the missing flag on this one shows that the dash is handled
    // instead of the touch.
    Entity* other = m_world.GetFloor().Spawn(10, 0, Vector2(300, 280), Vector2(), nullptr, 0, 6);
    ASSERT_NE(other, nullptr);
    m_player.Actives.ItemState = 130;
    m_player.Actives.ActiveItemTimer = -1;
    EXPECT_TRUE(m_player.HandleCollision(other, true)) << "a dash goes through";
    EXPECT_EQ(other->GetPendingDamageCount(), 1u);
    EXPECT_FALSE(other->HasEntityFlags(EntityFlag::GoldFrozen)) << "the dash takes the place of the touch";
}

TEST_F(PlayerUpdateTest, AJumpGlidesToItsLandingFasterAsItsTimeRunsOut)
{
    // Built by hand so that the durations in the expected position are the test's own: 10 in full,
    // 5 left.
    ItemConfig::Item jump;
    jump.ID = 282;
    jump.Type = ItemConfig::ITEM_PASSIVE;
    jump.MaxCooldown = 10;
    TemporaryEffect effect;
    effect.Kind = ItemConfig::ITEM_PASSIVE;
    effect.ID = 282;
    effect.Item = &jump;
    effect.Cooldown = 5;
    m_player.GetEffects().AddEffect(effect, false);
    // The landing is 100 to the right of the start, so the first frame should end at about 320 +
    // 39.06 = 359.06.
    m_player.TargetPosition = Vector2(420, 280);
    m_player.Update();
    // The cooldown counts down to 4 first: f = 1 - (4 - 1) / 8, and the player covers f squared.
    EXPECT_NEAR(m_player.Position.X, 320.0f + 100.0f * 0.390625f, 0.01f);
    // The glide sets the position directly; a velocity left over would move the player a second
    // time.
    EXPECT_EQ(m_player.Velocity, Vector2());
}

TEST_F(PlayerUpdateTest, TheRoomAuraWanesOneStepWhenAPlayerShoots)
{
    // A player whose shooting step runs.
    Entity_Player shooter;
    // A plain Entity_Player is needed, since the recording one replaces the shooting step with a
    // note.
    shooter.SetItemConfig(&m_world.Items());
    shooter.Init(EntPlayer, 0, 0, 31);
    shooter.ControllerIndex = m_world.Keyboard();
    shooter.Position = Vector2(320, 280);
    m_world.GetFloor().GetPlayerManager().AddPlayer(&shooter);
    // Two counts, so that one step down leaves 1 and can't be mistaken for the whole effect
    // ending.
    shooter.GetEffects().AddCollectibleEffect(497);
    shooter.GetEffects().AddCollectibleEffect(497);
    shooter.Update();
    EXPECT_EQ(shooter.GetEffects().GetCollectibleEffectNum(497), 2) << "no shot, no change";
    m_world.Press(7);
    shooter.Update();
    EXPECT_EQ(shooter.GetEffects().GetCollectibleEffectNum(497), 1);
    m_world.Press(7, 0.0f);
    // The manager has to let go of the shooter, which is destroyed before the world.
    m_world.GetFloor().GetPlayerManager().RemoveAllPlayers();
}

TEST_F(PlayerUpdateTest, StandingStillWithTheHeavyItemMakesThePlayerHeavy)
{
    const float mass = m_player.Mass;
    m_player.Inventory.CollectibleNum[210] = 1;
    int frames = 0;
    // The mass jumps to exactly 1000, which is why it can be compared directly; the limit ends the
    // loop if that never happens.
    while (m_player.Mass != 1000.0f && frames < 100)
    {
        m_player.Update();
        ++frames;
    }
    // The first count above 60 is 61, and the mass follows one update later than that number, on
    // the 62nd.
    EXPECT_EQ(frames, 62) << "the count passes 60 on the 62nd still frame";
    m_world.Press(0);
    m_player.Update();
    EXPECT_FLOAT_EQ(m_player.Mass, mass) << "light again on the first move";
    // The count starts over, so the player has to stand through the whole wait again to become
    // heavy.
    EXPECT_EQ(m_player.StillFrames, 0);
}

TEST_F(PlayerUpdateTest, SpecialSeedsColourThePlayer)
{
    struct Case
    {
        int32_t seedEffect;
        float tint[4];
        float colorize[4];
        float shadow;
    };
    // Set once for all cases; the one that takes the shadow to 0 comes last, so the others still
    // find the 24 set here.
    m_player.ShadowSize = 24.0f;
    const Case cases[] = {
        {37, {0, 0, 0, 1}, {0, 0, 0, 0}, 24.0f},
        {53, {1, 1, 1, 1}, {1, 1, 1, 1}, 24.0f},
        {14, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f},
    };
    FloorWorld& seeds = m_world.GetFloor();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seedEffect);
        seeds.ClearSeedEffects();
        seeds.AddSeedEffect(c.seedEffect);
        m_player.Update();
        const ColorMod& color = m_player.GetColor();
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(color.Tint[i], c.tint[i]) << i;
            EXPECT_FLOAT_EQ(color.Colorize[i], c.colorize[i]) << i;
        }
        EXPECT_FLOAT_EQ(m_player.ShadowSize, c.shadow);
    }
    // Added without a clear in between. Seed 37 alone gives a Colorize of 0, so the 1 expected
    // below can come only from seed 53.
    seeds.AddSeedEffect(37);
    seeds.AddSeedEffect(53);
    m_player.Update();
    EXPECT_FLOAT_EQ(m_player.GetColor().Colorize[0], 1.0f) << "the later seed shows";
    seeds.ClearSeedEffects();
    seeds.AddSeedEffect(3);
    m_player.Update();
    EXPECT_FLOAT_EQ(m_player.GetColor().Tint[0], 0.02f) << "dark as the ground";
    seeds.ClearSeedEffects();
}

TEST_F(PlayerUpdateTest, ATeleportArrivalGivesControlBack)
{
    // Control, visibility and collision all start switched off, so that the arrival has to restore
    // each of them.
    m_player.ControlsEnabled = false;
    m_player.Visible = false;
    m_player.SetEntityCollisionClass(EntityCollisionClass::None);
    // The first update brings it to 1 and changes nothing; the second reaches 0 and ends the
    // arrival.
    m_player.TeleportTimer = 2;
    m_player.Update();
    EXPECT_FALSE(m_player.ControlsEnabled);
    m_player.Update();
    EXPECT_TRUE(m_player.ControlsEnabled);
    EXPECT_TRUE(m_player.Visible);
    EXPECT_EQ(m_player.GetEntityCollisionClass(), EntityCollisionClass::All);
}

TEST_F(PlayerUpdateTest, SpecialSeedsHurtOnTheirFrames)
{
    FloorWorld& seeds = m_world.GetFloor();
    struct Case
    {
        int32_t seedEffect;
        int32_t frame;
        int hits;
    };
    // Seed 27 hurts every 1350 frames, on the last frame of each period: 1349, then 1349 + 1350 =
    // 2699. Seed 28 has a threshold and no period: from frame 53999 on it hurts, and 60000 still
    // counts.
    const Case cases[] = {
        {27, 1349, 1}, {27, 2699, 1}, {27, 1348, 0}, {27, 1350, 0},
        {28, 53998, 0}, {28, 53999, 1}, {28, 60000, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "seed " << c.seedEffect << " frame " << c.frame);
        seeds.ClearSeedEffects();
        seeds.AddSeedEffect(c.seedEffect);
        m_world.GetFloor().SetFrameCount(c.frame);
        m_player.Hits = 0;
        m_player.Update();
        EXPECT_EQ(m_player.Hits, c.hits);
        if (c.hits > 0)
        {
            EXPECT_EQ(m_player.LastHitFlags, 0x20000u);
        }
    }
    seeds.ClearSeedEffects();
    // The same frame gave a hit under seed 27, so only the missing seed can explain the 0.
    m_world.GetFloor().SetFrameCount(1349);
    m_player.Hits = 0;
    m_player.Update();
    EXPECT_EQ(m_player.Hits, 0) << "without the seed nothing hurts";
}

TEST_F(PlayerUpdateTest, StandingStillHurtsUnderItsSeedOnceTheRoomHasRun)
{
    FloorWorld& seeds = m_world.GetFloor();
    seeds.AddSeedEffect(26);
    RoomLayout layout;
    layout.Type = 1;
    layout.Shape = 1;
    RoomDescriptor descriptor;
    // The room starts at frame 189 and the player is updated at 200, when the room has run for 11
    // frames.
    m_world.GetFloor().SetFrameCount(189);
    ASSERT_TRUE(m_world.GetFloor().GetRoom().Init(&layout, &descriptor));
    m_world.GetFloor().SetFrameCount(200);
    m_player.Update();
    EXPECT_EQ(m_player.Hits, 1) << "standing still";
    m_player.Hits = 0;
    m_world.Press(1);
    // Hits is not reset between these frames, so one hit in any of the five would show.
    for (int frame = 0; frame < 5; ++frame)
        m_player.Update();
    EXPECT_EQ(m_player.Hits, 0) << "walking";
    m_world.Press(1, 0.0f);
    m_world.GetFloor().SetFrameCount(60);
    // After the walk the player would still count as moving, and the missing hit would then say
    // nothing about the frame count.
    m_player.Velocity = Vector2();
    m_player.RecentMovementVector = Vector2();
    m_player.Update();
    EXPECT_EQ(m_player.Hits, 0) << "not in the run's first 60 frames";
    seeds.ClearSeedEffects();
}

TEST_F(PlayerUpdateTest, GroundStainsColourTheFootOfTheFrame)
{
    // Three different channels, so that a mixed-up order would show.
    const ColorMod stain = ColorMod::FromRGB(0.5f, 0.25f, 0.125f);
    struct Case
    {
        int32_t frame;
        bool force;
        bool flying;
        float footA, footB;
    };
    // Frame 6 stains foot A, frames 12 and 24 foot B, and frame 7 neither unless forced, when it
    // falls to A. A flying player leaves no stain even when forced.
    const Case cases[] = {
        {6, false, false, 0.5f, 0.0f},  {12, false, false, 0.0f, 0.5f}, {7, false, false, 0.0f, 0.0f},
        {7, true, false, 0.5f, 0.0f},   {24, true, false, 0.0f, 0.5f},  {6, true, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " force " << c.force << " flying " << c.flying);
        m_player.FootprintColorA = ColorMod();
        m_player.FootprintColorB = ColorMod();
        m_player.Stats.CanFly = c.flying;
        m_world.GetFloor().SetFrameCount(c.frame);
        m_player.SetTrailColor(stain, c.force);
        EXPECT_FLOAT_EQ(m_player.FootprintColorA.Offset[0], c.footA);
        EXPECT_FLOAT_EQ(m_player.FootprintColorB.Offset[0], c.footB);
    }
    m_player.Stats.CanFly = false;
    m_world.GetFloor().SetFrameCount(6);
    m_player.SetTrailColor(stain, false);
    // The stain goes into the offset channel by channel: blue, the third, is 0.125.
    EXPECT_FLOAT_EQ(m_player.FootprintColorA.Offset[2], 0.125f);
    EXPECT_FLOAT_EQ(m_player.FootprintColorA.Tint[0], 1.0f) << "the tint is left alone";
}

TEST_F(PlayerUpdateTest, TheLastFloorWithMoreThanHalfAHeartIsNotedOutsideWaveModes)
{
    struct Case
    {
        int32_t difficulty, stage, noted;
    };
    // Difficulties 0 and 1 note the stage; 2 and 3 leave the mark at 1.
    const Case cases[] = {{0, 4, 4}, {1, 12, 12}, {2, 4, 1}, {3, 4, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " stage " << c.stage);
        m_world.GetFloor().Difficulty = c.difficulty;
        m_world.GetFloor().LastStageWithHealth = 1;
        m_world.GetFloor().GetLevel().SetStage(c.stage, 0);
        // Health counts in halves: 1 here is half a heart, and the soul half added below makes 2,
        // which is more than half.
        m_player.Health.Hearts = 1;
        m_player.Health.SoulHearts = 0;
        m_player.Update();
        EXPECT_EQ(m_world.GetFloor().LastStageWithHealth, 1) << "half a heart keeps the mark";
        m_player.Health.SoulHearts = 1;
        m_player.Update();
        EXPECT_EQ(m_world.GetFloor().LastStageWithHealth, c.noted);
    }
}

TEST_F(PlayerUpdateTest, MoreThanTwoFloorsOnHalfAHeartUnlocksItsAchievement)
{
    struct Case
    {
        int32_t lastNoted, stage;
        bool unlocked;
    };
    // The two tenth floors share a depth, and floors past them count as the tenth.
    const Case cases[] = {{1, 3, false}, {1, 4, true}, {8, 11, false}, {7, 11, true}, {8, 13, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "noted " << c.lastNoted << " stage " << c.stage);
        // Otherwise an unlock from one case would still be there in the next.
        m_world.GetFloor().ClearAchievements();
        m_world.GetFloor().LastStageWithHealth = c.lastNoted;
        m_world.GetFloor().GetLevel().SetStage(c.stage, 0);
        m_player.Health.Hearts = 1;
        m_player.Health.SoulHearts = 0;
        m_player.Update();
        EXPECT_EQ(m_world.GetFloor().IsAchievementUnlocked(329), c.unlocked);
    }
}

} // namespace

namespace {

TEST_F(PlayerUpdateTest, ThePoopSeedLaysAPileOnTheCellUnderThePlayerSeededByItsItemsGenerator)
{
    Room& room = m_world.GetFloor().GetRoom();
    FloorWorld& seeds = m_world.GetFloor();
    seeds.ClearSeedEffects();
    seeds.AddSeedEffect(24);
    const int32_t cell = room.GetGrid().GetGridIndexAt(5, 3);
    const Vector2 centre = room.GetGrid().GetGridPosition(cell);
    // Within 20 less half the size of the centre only: a size of 10 leaves 15.
    m_player.Size = 10.0f;
    m_player.Position = centre + Vector2(15.5f, 0.0f);
    m_player.Update();
    EXPECT_EQ(room.GridEntityInCell(cell), nullptr) << "too far from the cell's centre";

    // This is a copy, taken before the update that lays the pile. Drawing from it later gives the
    // value the player's own generator gave, without touching that generator.
    RNG expected = m_player.GetCollectibleRNG(36);
    m_player.Position = centre + Vector2(14.0f, 0.0f);
    // Leftover speed could carry the player past the limit of 15 before the cell is checked.
    m_player.Velocity = Vector2();
    m_player.Update();
    const GridEntity* pile = room.GridEntityInCell(cell);
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->GetSaveState().Type, GridEntityType::Poop);
    EXPECT_EQ(pile->GetSaveState().Variant, 0u);
    EXPECT_EQ(pile->GetSaveState().SpawnSeed, expected.Next()) << "the next value of the poop item's generator";
    seeds.ClearSeedEffects();
}

} // namespace

// The guide beam: held while the item and a weapon that shoots along it are, pointing away
// from the face, behind the head only when the head looks up.
TEST_F(PlayerUpdateTest, TheGuideBeamPointsAwayFromTheFaceWhileItsItemAndAShootingWeaponAreHeld)
{
    m_player.Inventory.CollectibleNum[397] = 1;
    struct Case
    {
        int32_t Head;
        // Works out as 180 + 90 * Head and is not wrapped: right is 360 and down 450, where 0 and
        // 90 would point the same way.
        float Angle;
        float Depth;
    };
    // Heads 0 left, 1 up, 2 right, 3 down.
    const Case cases[] = {{0, 180.0f, 3000.0f}, {1, 270.0f, -10.0f}, {2, 360.0f, 3000.0f}, {3, 450.0f, 3000.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Head);
        m_player.Weapons.HeadDirection = c.Head;
        m_player.Update();
        // The update must leave the head as set, or the angle below would be checked against the
        // wrong direction.
        ASSERT_EQ(m_player.Weapons.HeadDirection, c.Head);
        auto* beam = dynamic_cast<Entity_Laser*>(m_player.GetTractorBeam());
        ASSERT_NE(beam, nullptr);
        EXPECT_EQ(beam->Variant, 7);
        EXPECT_EQ(beam->GetParent(), &m_player);
        EXPECT_FLOAT_EQ(beam->AngleDegrees, c.Angle);
        // The sprite is drawn a quarter turn behind the beam's own angle.
        EXPECT_FLOAT_EQ(beam->GetSpriteRotation(), c.Angle - 90.0f);
        EXPECT_FLOAT_EQ(beam->DepthOffset, c.Depth);
        EXPECT_TRUE(beam->Visible);
    }
    Entity* first = m_player.GetTractorBeam();
    m_player.Update();
    EXPECT_EQ(m_player.GetTractorBeam(), first) << "one beam, kept from frame to frame";

    m_player.Look.PlayExtraAnimation("Happy");
    m_player.Update();
    ASSERT_NE(m_player.GetTractorBeam(), nullptr);
    // The beam is only hidden and not removed, so it is there again once the animation stops.
    EXPECT_FALSE(m_player.GetTractorBeam()->Visible) << "hidden under an extra animation";
    m_player.Look.StopExtraAnimation();

    // A beam weapon in place of the tears takes the beam away.
    std::fill(std::begin(m_player.Weapons.WeaponTypes), std::end(m_player.Weapons.WeaponTypes), false);
    m_player.Weapons.WeaponTypes[2] = true;
    m_player.Update();
    EXPECT_EQ(m_player.GetTractorBeam(), nullptr);
    EXPECT_TRUE(first->IsDead() || !first->Exists()) << "the old beam is removed";

    // The beam was just removed, so the first of these weapons also shows that a new one is made.
    for (int32_t weapon : {1, 4, 5, 7})
    {
        SCOPED_TRACE(weapon);
        std::fill(std::begin(m_player.Weapons.WeaponTypes), std::end(m_player.Weapons.WeaponTypes), false);
        m_player.Weapons.WeaponTypes[weapon] = true;
        m_player.Update();
        EXPECT_NE(m_player.GetTractorBeam(), nullptr);
    }
    // The last weapon of the loop is still set, so only the missing item can take the beam away.
    m_player.Inventory.CollectibleNum[397] = 0;
    m_player.Update();
    EXPECT_EQ(m_player.GetTractorBeam(), nullptr) << "gone with its item";
}
