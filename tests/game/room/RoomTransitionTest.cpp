/*
 * Drives the room transition from Start through Update to idle and checks what it does to the
 * level, the player, the sounds and the screen. A plain slide changes rooms on its first update
 * and plays the second half alone; a fade or a versus screen plays a first half before the change,
 * and teleports and held items add a wait at the end. Most tests run a PlayWorld with a two-room
 * floor laid over it, and step the transition by hand with a step limit. The drawing tests skip
 * that path: they set state, type, direction and progress directly, call Render and read the
 * queued quads. The last test reads back real pixels of both room surfaces.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <filesystem>

#include "Graphics/Batch.h"
#include "Graphics/PC/Manager.h"
#include "Graphics/ShapeRenderer.h"
#include "../../engine/GraphicsTestSupport.h"
#include "Graphics/PC/PostEffectShaders.h"
#include "Input/Manager.h"
#include "ScriptedInputPlatform.h"
#include "BuildDir.h"
#include "TempDir.h"
#include "PlayWorld.h"
#include "RequireContent.h"
#include "entity/EntityConfig.h"
#include "entity/Entity_NPC.h"
#include "entity/PlayerConfig.h"
#include "core/ContentXmlDocument.h"
#include "items/ItemConfig.h"
#include "level/LevelGenerator.h"
#include "room/RoomLayout.h"
#include "room/RoomTransition.h"
#include "animation/AnmLayerFrame.h"
#include "audio/Music.h"
#include "audio/SFXManager.h"
#include "grid/GridEntity_Door.h"

using namespace ZIRK::Graphics;
using ZIRK::Math::Vector2;

namespace {

constexpr int kFloatsPerVertex = 9; // position 3, colour 4, texture coordinate 2

// Two one-screen rooms side by side on the floor: cells 45 and 46.
class TwoRoomFloor
{
public:
    // The room on the right is of targetType, its layout of targetVariant.
    explicit TwoRoomFloor(PlayWorld& world, int targetType = 1, int targetVariant = 0)
    {
        // Both layouts start as the same plain room; the type and variant asked for are then
        // written over the target's alone.
        for (RoomLayout* layout : {&m_layout, &m_target})
        {
            layout->Type = 1;
            layout->Shape = 1;
            layout->Width = 13;
            layout->Height = 7;
        }
        m_target.Type = targetType;
        m_target.Variant = targetVariant;
        // A boss room holds its boss: the room change builds the room from its layout.
        if (targetType == 5)
        {
            RoomLayoutSpawn boss;
            boss.X = 6;
            boss.Y = 3;
            // The same entity type, 20, that the versus tests spawn by hand in the room they
            // leave.
            boss.AddEntry(RoomLayoutEntry{20, 0, 0, 1.0f});
            m_target.Spawns.push_back(boss);
        }
        Level& level = world.GetLevel();
        for (int x : {6, 7})
        {
            LevelGenerator::Room room;
            room.X = x;
            room.Y = 3;
            // The cells follow from 13 columns a row: 3 * 13 + 6 = 45 and 3 * 13 + 7 = 46. EXPECT
            // is used because a fatal assertion returns from its function, which a constructor
            // does not allow.
            EXPECT_TRUE(level.PlaceRoom(room, x == 6 ? &m_layout : &m_target, 7u + static_cast<uint32_t>(x)));
        }
        level.SetCurrentRoomIndex(45);
        // No room change has run yet, so the room is given the descriptor of cell 45 by hand to
        // agree with the level's current index.
        world.GetRoom().SetDescriptor(&level.GetRoomByIdx(45));
        world.GetRoom().View().ResetCamera();
    }

private:
    // PlaceRoom is given the addresses of these layouts, so they are members that last as long as
    // the floor object and not locals of the constructor. A test keeps its floor in scope for as
    // long as the transition runs.
    RoomLayout m_layout;
    RoomLayout m_target;
};

TEST(RoomTransitionTest, TheTypeAndTheTargetSetTheFramesOfAHalf)
{
    struct Case
    {
        int target, direction, type;
        // The expected results of Start; direction_ is the direction the transition should hold
        // afterwards, which may differ from the one passed in.
        int duration, direction_;
        bool fade;
    };
    // Cell 45 is the room the floor starts in, so a row with target 45 goes to the room it is
    // already in. That drops the direction to -1 and makes even type 0 a fade, cut from 7 frames
    // to 3. Type 2 keeps its 30 frames either way. Types 1 and 4 share the length of 7 but differ
    // in the fade.
    const Case cases[] = {
        {46, 2, 0, 7, 2, false}, {45, 2, 0, 3, -1, true}, {46, 2, 2, 30, 2, true},
        {45, 1, 2, 30, -1, true}, {46, 0, 1, 7, 0, true}, {46, 3, 4, 7, 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "to " << c.target << " type " << c.type);
        // A new world for each case, so Start meets a fresh transition and a player whose controls
        // no earlier case has switched off.
        PlayWorld world;
        TwoRoomFloor floor(world);
        RoomTransition& transition = world.GetGame().GetRoomTransition();
        transition.Start(c.target, c.direction, c.type);
        EXPECT_EQ(transition.State, RoomTransition::STATE_STARTING);
        EXPECT_EQ(transition.Duration, c.duration);
        EXPECT_EQ(transition.Direction, c.direction_);
        EXPECT_EQ(transition.IsFade(), c.fade);
        EXPECT_FALSE(world.Player.ControlsEnabled);
    }
}

TEST(RoomTransitionTest, ASlideSwitchesRoomsAtOnceAndPlaysOnlyItsSecondHalf)
{
    PlayWorld world;
    TwoRoomFloor floor(world);
    RoomTransition& transition = world.GetGame().GetRoomTransition();
    transition.Start(46, 2, 0);
    // One update takes the slide from starting to its second half and already makes 46 the current
    // room; there is no first half to step through.
    transition.Update();
    EXPECT_EQ(transition.State, RoomTransition::STATE_SECOND_HALF);
    EXPECT_EQ(world.GetLevel().GetCurrentRoomIndex(), 46);
    // One room to the right: 13 cells of 26 points, less the screen's 480 points.
    EXPECT_FLOAT_EQ(transition.ScrollGap.X, 338.0f - 480.0f);
    // The update that entered the second half counts no frame, so progress runs from 1/7 to 7/7
    // over the next seven. The controls stay off even at full progress.
    for (int frame = 1; frame <= 7; ++frame)
    {
        transition.Update();
        EXPECT_FLOAT_EQ(transition.Progress, static_cast<float>(frame) / 7.0f);
        EXPECT_FALSE(world.Player.ControlsEnabled);
    }
    // Leaving the half is a step of its own after progress has reached 1, and this is the step
    // that gives the controls back.
    transition.Update();
    EXPECT_EQ(transition.State, RoomTransition::STATE_IDLE);
    EXPECT_TRUE(world.Player.ControlsEnabled);
    EXPECT_TRUE(world.Player.Visible);
}

// Off the grid there are no cells to count: a slide right goes by the width of the room it
// enters, a slide left by the width of the room it leaves, 13 cells of 26 points either way.
TEST(RoomTransitionTest, ASlideOffTheGridGoesByTheWidthOfTheLayouts)
{
    // Direction 0 is left and 2 is right. The right slide measures the local layout below and the
    // left slide the one of cell 45; both are 13 wide, so one expected gap serves for both.
    for (const int32_t direction : {0, 2})
    {
        PlayWorld world;
        TwoRoomFloor floor(world);
        RoomLayout layout;
        layout.Type = 1;
        layout.Shape = 1;
        layout.Width = 13;
        layout.Height = 7;
        // The descriptor keeps a pointer to this local layout, so the layout must stay in scope
        // until the transition has been stepped and checked.
        world.GetLevel().GetRoomByIdx(-3).Data = &layout;
        RoomTransition& transition = world.GetGame().GetRoomTransition();
        transition.Start(-3, direction, 0);
        transition.Update();
        ASSERT_EQ(world.GetLevel().GetCurrentRoomIndex(), -3) << "direction " << direction;
        EXPECT_FLOAT_EQ(transition.ScrollGap.X, 338.0f - 480.0f) << "direction " << direction;
    }
}

// The rewind goes back to the kept run instead of changing to its target room.
TEST(RoomTransitionTest, TheRewindRestoresTheKeptRunInsteadOfChangingRooms)
{
    PlayWorld world;
    TwoRoomFloor floor(world);
    Game& game = world.GetGame();
    // The state to go back to has to be captured before the rewind starts.
    game.CaptureRerunState();
    RoomTransition& transition = game.GetRoomTransition();
    transition.Start(46, -1, 12);
    // The limit of 400 steps turns a transition that never becomes idle into a failed expectation
    // below instead of an endless loop.
    for (int frame = 0; frame < 400 && transition.State != RoomTransition::STATE_IDLE; ++frame)
        transition.Update();
    EXPECT_EQ(transition.State, RoomTransition::STATE_IDLE);
    EXPECT_EQ(game.GetRerunState().RewindCount, 1);
    EXPECT_EQ(world.GetLevel().GetCurrentRoomIndex(), 45) << "the target room is not entered";
}

// The two-room floor with the keyboard as the player's controller, so its own update runs whole.
class TeleportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The scripted platform has to be in place before Init, and the player can take its
        // controller index only once the manager has a device to give.
        ZIRK::Input::g_InputManager.SetInputPlatform(&m_platform);
        ZIRK::Input::g_InputManager.Init();
        ZIRK::Input::g_InputManager.StopDetection();
        m_world.Player.ControllerIndex = ZIRK::Input::g_InputManager.GetDeviceIndexAt(0);
        SKIP_UNLESS_BUILT(m_world.Player.GetSprite().Loaded, "the player's sprite");
    }
    // The test framework calls this before the fixture's members are destroyed, so the global
    // input manager is shut down while the platform it was given still exists.
    void TearDown() override { ZIRK::Input::g_InputManager.Shutdown(); }
    // Steps the transition while it stays in state; the number of steps taken.
    int StepWhile(int32_t state, int limit = 400)
    {
        int steps = 0;
        // A result equal to limit means the state was not left in time. If the transition is in
        // another state at the call, nothing is stepped and the result is 0.
        while (Transition().State == state && steps < limit)
        {
            Transition().Update();
            ++steps;
        }
        return steps;
    }
    RoomTransition& Transition() { return m_world.GetGame().GetRoomTransition(); }

    ScriptedInputPlatform m_platform;
    PlayWorld m_world;
    // Members are built in the order they are declared, so the floor must stay below the world it
    // lays its rooms in.
    TwoRoomFloor m_floor{m_world};
};

TEST_F(TeleportTest, TheRoomChangesOnlyAfterTheLiftAndTheControlsReturnAfterTheArrival)
{
    const ANM2& body = m_world.Player.GetSprite();
    Transition().Start(46, 2, 3);
    // Start itself sets off the lift; no update has run yet.
    EXPECT_TRUE(body.IsPlaying("TeleportUp"));
    bool liftingBefore = false;
    int lift = 0;
    while (Transition().State == RoomTransition::STATE_STARTING && lift < 400)
    {
        EXPECT_EQ(m_world.GetLevel().GetCurrentRoomIndex(), 45) << "the player is still lifting off";
        // Noted before the update, so after the loop it tells whether the lift was still playing
        // just before the step that left the starting state. Together with the finished animation
        // checked below, this shows that the room changed on the very step the lift ended, neither
        // earlier nor some steps later.
        liftingBefore = body.IsPlaying("TeleportUp");
        Transition().Update();
        ++lift;
    }
    EXPECT_GT(lift, 1);
    EXPECT_TRUE(liftingBefore) << "the room changes on the step the lift ends";
    EXPECT_TRUE(m_world.Player.Look.IsExtraAnimationFinished());
    EXPECT_EQ(m_world.GetLevel().GetCurrentRoomIndex(), 46);
    // A teleport has no first half: the lift takes its place and the change leads straight into
    // the second.
    EXPECT_EQ(Transition().State, RoomTransition::STATE_SECOND_HALF);

    StepWhile(RoomTransition::STATE_SECOND_HALF);
    ASSERT_EQ(Transition().State, RoomTransition::STATE_FINISHING);
    EXPECT_TRUE(body.IsPlaying("TeleportDown"));
    EXPECT_TRUE(m_world.Player.Visible);
    bool landingBefore = false;
    int arrival = 0;
    while (Transition().State == RoomTransition::STATE_FINISHING && arrival < 400)
    {
        EXPECT_FALSE(m_world.Player.ControlsEnabled);
        // The same method as for the lift: the value left after the loop belongs to the last step
        // before the transition became idle.
        landingBefore = body.IsPlaying("TeleportDown");
        Transition().Update();
        ++arrival;
    }
    EXPECT_GT(arrival, 1) << "the transition waits for the arrival";
    EXPECT_TRUE(landingBefore) << "it ends on the step the landing ends";
    EXPECT_EQ(Transition().State, RoomTransition::STATE_IDLE);
    EXPECT_TRUE(m_world.Player.Look.IsExtraAnimationFinished());
    EXPECT_TRUE(m_world.Player.ControlsEnabled);
}

TEST_F(TeleportTest, ARunningAnimationIsCutByASlideOrAHeldItemAndAwaitedOtherwise)
{
    struct Case
    {
        const char* what;
        int type;
        int32_t itemState;
        // True when the transition should stay in its starting state until the animation is over.
        bool waits;
    };
    const Case cases[] = {
        {"a slide", 0, 0, false},
        {"a fade", 1, 0, true},
        {"a fade while holding an item", 1, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The transition is put back by hand because the waiting case ends while it is still
        // starting. The current room goes back to 45 too, or the next Start would target the room
        // it is already in and become another kind of transition.
        Transition().State = RoomTransition::STATE_IDLE;
        m_world.GetLevel().SetCurrentRoomIndex(45);
        // The animation has to be running before Start, since the cases ask what the transition
        // does with one it finds under way.
        m_world.Player.Look.AnimateHappy();
        m_world.Player.Actives.ItemState = c.itemState;
        Transition().Start(46, 2, c.type);
        Transition().Update();
        // One update is enough to tell the cases apart: a transition that waits is still starting
        // and has left the animation running, while one that does not wait has moved on and ended
        // it.
        EXPECT_EQ(Transition().State == RoomTransition::STATE_STARTING, c.waits);
        EXPECT_EQ(m_world.Player.Look.IsExtraAnimationFinished(), !c.waits);
        // Expected to be 0 in the waiting case as well, and for the last row it means that the
        // held state of 1 was cleared.
        EXPECT_EQ(m_world.Player.Actives.ItemState, 0);
        m_world.Player.Look.StopExtraAnimation();
    }
}

TEST_F(TeleportTest, APlayerWhoseAnimationNeverEndsDoesNotHoldTheTransitionForEver)
{
    struct Case
    {
        const char* what;
        const char* animation; // played on top of the teleport's own
        int controller;        // -1: the keyboard
    };
    // The controller row comes last because its index is not put back afterwards, while the
    // looping row needs the keyboard set up by the fixture.
    const Case cases[] = {
        {"a looping animation", "WalkDown", -1},
        {"a lost controller", nullptr, 99},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.controller >= 0)
            m_world.Player.ControllerIndex = c.controller;
        m_world.GetLevel().SetCurrentRoomIndex(45);
        Transition().Start(46, 2, 3);
        // Played after Start so that it takes the place of the lift the teleport has just begun. A
        // looping animation does not finish by itself, so the transition has to stop waiting on
        // its own account.
        if (c.animation != nullptr)
            m_world.Player.Look.PlayExtraAnimation(c.animation);
        // StepWhile gives up after 400 steps, so reaching room 46 shows that the wait in this
        // state has an end of its own below that limit.
        StepWhile(RoomTransition::STATE_STARTING);
        EXPECT_EQ(m_world.GetLevel().GetCurrentRoomIndex(), 46);
        // Started once more, so that the rest of the way to idle also meets an animation that does
        // not end.
        if (c.animation != nullptr)
            m_world.Player.Look.PlayExtraAnimation(c.animation);
        StepWhile(RoomTransition::STATE_SECOND_HALF);
        StepWhile(RoomTransition::STATE_FINISHING);
        EXPECT_EQ(Transition().State, RoomTransition::STATE_IDLE);
        EXPECT_TRUE(m_world.Player.Look.IsExtraAnimationFinished());
        EXPECT_TRUE(m_world.Player.ControlsEnabled);
    }
}

TEST_F(TeleportTest, TheEndOfTheSecondHalfHoldsUpTheItemOfTheType)
{
    SKIP_UNLESS_BUILT(ZIRK::Filesys::g_FileManager.Exists("gfx/characters/helditem.anm2"), "the held item sprite");
    ItemConfig items;
    ASSERT_TRUE(items.LoadItems("items.xml", nullptr));
    m_world.Player.SetItemConfig(&items);
    // Sound 1 with a sample, so that its start is seen without a device.
    TempDir dir;
    dir.WriteFile("s.wav", "not read");
    // The root is the temporary folder, so the sample path resolves to the file written just
    // above.
    dir.WriteFile("sounds.xml", "<sounds root=\"" + dir.Path() + "\"><sound id=\"1\"><sample path=\"s.wav\" /></sound></sounds>");
    SFXManager& sounds = m_world.GetManager().GetSFXManager();
    struct Case
    {
        int type;
        const char* picture; // null: nothing is held and the transition ends with the slide
        bool chime;
    };
    // Type 11 is left out because it moves the player to an exit point and has its own test below.
    // Type 7 is the one row that expects the sound, and type 4 the one that holds nothing up.
    const Case cases[] = {
        {5, "gfx/items/collectibles/collectible_161.png", false},
        {6, "gfx/items/collectibles/collectible_081.png", false},
        {7, "gfx/items/collectibles/collectible_011.png", true},
        {8, "gfx/items/collectibles/collectible_212.png", false},
        {9, "gfx/items/collectibles/collectible_311.png", false},
        {10, "gfx/items/collectibles/collectible_332.png", false},
        {12, "gfx/items/collectibles/collectible_422.png", false},
        {13, "gfx/items/collectibles/collectible_437.png", false},
        {14, "gfx/items/trinkets/trinket_023.png", false},
        {4, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        // Loaded again for each case, since the rows after type 7 expect no sound and must not see
        // the start that row left in the entry.
        ASSERT_TRUE(sounds.LoadXml((dir.Path() + "/sounds.xml").c_str(), false));
        Transition().State = RoomTransition::STATE_IDLE;
        m_world.GetLevel().SetCurrentRoomIndex(45);
        m_world.Player.Look.StopExtraAnimation();
        Transition().Start(46, 2, c.type);
        StepWhile(RoomTransition::STATE_STARTING);
        StepWhile(RoomTransition::STATE_SECOND_HALF);
        // A next play frame of 0 or more is taken as the sign that sound 1 was started. It is read
        // before the finishing state is stepped, so the start must have come by the end of the
        // second half.
        EXPECT_EQ(sounds.GetEntry(1)->nextPlayFrame >= 0, c.chime) << "the sound before the item";
        // With nothing to hold up there is no finishing state to wait in: the end of the second
        // half leads directly to idle.
        if (c.picture == nullptr)
        {
            EXPECT_EQ(Transition().State, RoomTransition::STATE_IDLE);
            EXPECT_FALSE(m_world.Player.Look.IsHoldingItem());
            continue;
        }
        ASSERT_EQ(Transition().State, RoomTransition::STATE_FINISHING);
        EXPECT_TRUE(m_world.Player.Look.IsHoldingItem());
        EXPECT_EQ(m_world.Player.Look.ExtraAnimSprite.MainAnimation.GetName(), "Pickup");
        // The picture is swapped into layer 0 of the held item's own sprite, apart from the Pickup
        // animation that the body plays.
        const AnmLayerState* item = m_world.Player.Look.HeldItemSprite.GetLayer(0);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->SpritesheetPath, c.picture);
        EXPECT_TRUE(m_world.Player.Look.HeldItemSprite.IsPlaying("PlayerPickupSparkle"));
        EXPECT_FLOAT_EQ(m_world.Player.Look.HeldItemOffset().Y, -38.0f) << "the item floats over the head";
        EXPECT_TRUE(m_world.Player.Visible);
        EXPECT_FALSE(m_world.Player.ControlsEnabled) << "the player waits while holding it up";
        // Counts the steps spent holding the item up. More than 20 shows a real wait, and the idle
        // state checked next shows that it ended before the limit of 400.
        const int held = StepWhile(RoomTransition::STATE_FINISHING);
        EXPECT_GT(held, 20) << "the transition waits for the lift to end";
        EXPECT_EQ(Transition().State, RoomTransition::STATE_IDLE);
        EXPECT_FALSE(m_world.Player.Look.IsHoldingItem());
        EXPECT_TRUE(m_world.Player.ControlsEnabled);
    }
}

TEST(RoomTransitionTest, AnExitPointChangeSetsThePlayerDownOnTheExitPointOfTheNewRoom)
{
    struct Case
    {
        const char* what;
        // The first pair fills slot 0 and the second pair slot 1; jumps tells whether the player
        // should land on one of them, and x and y where.
        int firstRoom, firstCell, secondRoom, secondCell;
        bool jumps;
        float x, y;
    };
    // The new room is 15 cells wide: cell 35 is column 5, row 2; cell 200 lies outside it.
    const Case cases[] = {
        {"one exit point here, one in the old room", 46, 35, 45, 100, true, 240.0f, 200.0f},
        {"the second slot here", 45, 100, 46, 35, true, 240.0f, 200.0f},
        {"both in the old room", 45, 35, 45, 100, false, 0.0f, 0.0f},
        {"a cell outside the room", 46, 200, 45, 100, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlayWorld world;
        SKIP_UNLESS_BUILT(world.Player.GetSprite().Loaded, "the player's sprite");
        TwoRoomFloor floor(world);
        Level& level = world.GetLevel();
        // SetPortal takes a slot and a cell but no room, so the level's current room has to be set
        // before each call to say where that exit point lies.
        level.SetCurrentRoomIndex(c.firstRoom);
        level.SetPortal(0, c.firstCell);
        level.SetCurrentRoomIndex(c.secondRoom);
        level.SetPortal(1, c.secondCell);
        // Back to the starting room, so that the transition to 46 is a real change of rooms.
        level.SetCurrentRoomIndex(45);
        // Away from the expected landing point, so a player who was not moved cannot pass for one
        // who was.
        world.Player.Position = Vector2(100.0f, 300.0f);
        RoomTransition& transition = world.GetGame().GetRoomTransition();
        transition.Start(46, 2, 11);
        for (int step = 0; step < 40 && transition.State != RoomTransition::STATE_SECOND_HALF; ++step)
            transition.Update();
        ASSERT_EQ(transition.State, RoomTransition::STATE_SECOND_HALF);
        ASSERT_EQ(level.GetCurrentRoomIndex(), 46);
        const ANM2& body = world.Player.GetSprite();
        EXPECT_EQ(body.IsPlaying("Jump"), c.jumps);
        if (!c.jumps)
        {
            // Without an exit point to land on there is no jump, and the protection that goes with
            // it is not given either.
            EXPECT_EQ(world.Player.GetDamageCooldown(), 0);
            continue;
        }
        EXPECT_EQ(world.Player.Position, Vector2(c.x, c.y));
        // Checked on the step that changed rooms, so the jump begins at its third frame, counted
        // from 0, and not at its start.
        EXPECT_EQ(body.GetFrame(), 2);
        EXPECT_GE(world.Player.GetDamageCooldown(), 35);
        EXPECT_FALSE(world.Player.Look.IsExtraAnimationFinished());
    }
}

TEST(RoomTransitionTest, AFadePlaysBothHalvesAndSwitchesRoomsBetweenThem)
{
    PlayWorld world;
    TwoRoomFloor floor(world);
    RoomTransition& transition = world.GetGame().GetRoomTransition();
    transition.Start(46, 0, 1);
    std::vector<int> states;
    std::vector<int> rooms;
    for (int step = 0; step < 11; ++step)
    {
        transition.Update();
        states.push_back(transition.State);
        rooms.push_back(world.GetLevel().GetCurrentRoomIndex());
    }
    // The first step enters state 2, the next seven play its frames and the ninth goes over to
    // state 3, which makes eight entries of 2. The last two steps are already frames of the second
    // half.
    const std::vector<int> expectedStates = {2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3};
    EXPECT_EQ(states, expectedStates);
    EXPECT_EQ(rooms.front(), 45);
    EXPECT_EQ(rooms.back(), 46);
}

TEST(RoomTransitionTest, ALiveBossBringsTheVersusScreenWithItsPortraits)
{
    struct Case
    {
        int variant;
        const char* animation;
    };
    // The variants stand on both sides of each border: 3700 and 3849 are the first and last to
    // bring the double animation, while 3699 and 3850 just outside keep the ordinary one.
    const Case cases[] = {{3699, "Scene"}, {3700, "DoubleTrouble"}, {3849, "DoubleTrouble"}, {3850, "Scene"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.variant);
        PlayWorld world;
        SKIP_UNLESS_BUILT(world.GetGame().GetRoomTransition().VersusSprite.Loaded, "the versus screen");
        TwoRoomFloor floor(world, 5, c.variant);
        // The boss is spawned in the room being left, and the check below makes sure the room
        // counts it as alive before the transition starts. The boss in the target's layout is a
        // separate one.
        auto* bossEntity = dynamic_cast<Entity_NPC*>(
            world.GetGame().Spawn(20, 0, Vector2(320.0f, 200.0f), Vector2(), nullptr, 0, 1));
        ASSERT_NE(bossEntity, nullptr);
        ASSERT_GT(world.GetRoom().GetAliveBossesCount(), 0);
        world.GetRoom().BossID = 1;
        RoomTransition& transition = world.GetGame().GetRoomTransition();
        transition.Start(46, 2, 0);
        transition.Update();
        EXPECT_TRUE(transition.ShowVersus);
        // The versus screen gives a slide the first half it otherwise goes without.
        EXPECT_EQ(transition.State, RoomTransition::STATE_FIRST_HALF);
        EXPECT_EQ(transition.VersusSprite.MainAnimation.GetName(), c.animation);
        // Layer 4 holds the boss's portrait, layer 9 the place of a second boss and layer 7 the
        // name. The pictures are already swapped in after a single update.
        AnmLayerState* boss = transition.VersusSprite.GetLayer(4);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->SpritesheetPath, "gfx/ui/boss/portrait_burrowking.png");
        EXPECT_EQ(transition.VersusSprite.GetLayer(9)->SpritesheetPath, boss->SpritesheetPath)
            << "without a second boss the first stands in both places";
        EXPECT_EQ(boss->Offset, Vector2(0.0f, 0.0f)) << "the portraits' feet stand where the layer is pivoted";
        EXPECT_EQ(transition.VersusSprite.GetLayer(7)->SpritesheetPath, "gfx/ui/boss/bossname_burrowking.png");

        int steps = 0;
        while (transition.State == RoomTransition::STATE_FIRST_HALF && steps < 200)
        {
            transition.Update();
            ++steps;
        }
        EXPECT_EQ(transition.State, RoomTransition::STATE_SECOND_HALF);
        // The second half starts with its frames already used up, so no slide is played once the
        // versus screen has gone.
        EXPECT_EQ(transition.Frame, transition.Duration) << "the second half ends one step later";
        EXPECT_FALSE(transition.ShowVersus);
        EXPECT_GE(world.Player.Stats.FireDelay, 10) << "the player holds fire a moment";
    }
}

// Once the pictures have slid in: the screen filled by the panel, the player on the left and
// the boss on the right, each on the floor's spot with its name below; every picture swapped in
// exists and is as large as its layer's frame, so none is cut or repeated.
TEST(RoomTransitionTest, TheVersusScreenPlacesEachPictureWholeOnItsSide)
{
    PlayWorld world;
    SKIP_UNLESS_BUILT(world.GetGame().GetRoomTransition().VersusSprite.Loaded, "the versus screen");
    // The player's portrait and name pictures come from this configuration, so it is loaded before
    // the transition picks them.
    ASSERT_TRUE(PlayerConfig::Load("players.xml", false));
    // Variant 1 lies outside the range 3700 to 3849 tested above, so the ordinary animation with
    // one boss is used.
    TwoRoomFloor floor(world, 5, 1);
    ASSERT_NE(world.GetGame().Spawn(20, 0, Vector2(320.0f, 200.0f), Vector2(), nullptr, 0, 1), nullptr);
    world.GetRoom().BossID = 1;
    RoomTransition& transition = world.GetGame().GetRoomTransition();
    transition.Start(46, 2, 0);
    transition.Update();
    ASSERT_TRUE(transition.ShowVersus);
    ANM2& screen = transition.VersusSprite;
    // Jumps to a frame after the slide-in, so the positions read below are the resting ones.
    screen.SetFrame(39.0f);

    struct Picture
    {
        int layer;
        const char* sheet;
        float x, y;
        float width, height;
        // True for a layer whose sheet is replaced while the game runs; the size of the loaded
        // picture is then compared with the frame as well.
        bool swapped;
    };
    // The sign of x gives the side: the player's pictures stand at -120 and the boss's at 120.
    // That is a quarter of the 480 points of width, so with the origin in the middle each stands
    // at the centre of its own half.
    const Picture pictures[] = {
        {0, "gfx/ui/boss/versus_backdrop.png", 0, 0, 480, 270, false},
        {2, "gfx/ui/boss/bossspot_01.png", 120, 78, 128, 32, true},
        {3, "gfx/ui/boss/playerspot_01.png", -120, 78, 128, 32, true},
        {4, "gfx/ui/boss/portrait_burrowking.png", 120, 78, 192, 144, true},
        {5, "gfx/ui/portraits/portrait_drifter.png", -120, 78, 128, 128, true},
        {6, "gfx/ui/names/name_drifter.png", -120, 104, 200, 20, true},
        {7, "gfx/ui/boss/bossname_burrowking.png", 120, 104, 200, 20, true},
    };
    for (const Picture& picture : pictures)
    {
        SCOPED_TRACE(picture.layer);
        const AnmLayerState* layer = screen.GetLayer(picture.layer);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->SpritesheetPath, picture.sheet);
        const AnmLayerFrame* frame = screen.MainAnimation.GetLayerFrame(picture.layer);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->Visible);
        EXPECT_FLOAT_EQ(frame->XPosition, picture.x);
        EXPECT_FLOAT_EQ(frame->YPosition, picture.y);
        EXPECT_FLOAT_EQ(frame->Width, picture.width);
        EXPECT_FLOAT_EQ(frame->Height, picture.height);
        // A path can be right while its picture failed to load, so the image is checked too,
        // before its size is read through the pointer.
        ASSERT_NE(layer->Image.Get(), nullptr) << picture.sheet << " did not load";
        if (!picture.swapped)
            continue;
        EXPECT_EQ(layer->Image->GetWidth(), static_cast<uint32_t>(picture.width));
        EXPECT_EQ(layer->Image->GetHeight(), static_cast<uint32_t>(picture.height));
    }
    // The boss's feet (its record's pivot) land on its spot.
    const AnmLayerFrame* boss = screen.MainAnimation.GetLayerFrame(4);
    // Position less pivot gives the frame's corner; adding the feet's place inside the picture, 96
    // across and 132 down, and the layer's offset gives where the feet are drawn. With this boss's
    // offset of 0 and a pivot of 96 that is 120 - 96 + 96 + 0 = 120.
    EXPECT_FLOAT_EQ(boss->XPosition - boss->XPivot + 96.0f + screen.GetLayer(4)->Offset.X, 120.0f);
    EXPECT_FLOAT_EQ(boss->YPosition - boss->YPivot + 132.0f + screen.GetLayer(4)->Offset.Y, 78.0f);
}

// Every boss of the bundled records and every player type has a portrait, a name picture
// and (for the player) a skin among the built pictures, so no versus screen shows a gap.
TEST(RoomTransitionTest, EveryBossAndPlayerTypeHasItsPicturesBuilt)
{
    PlayWorld world;
    SKIP_UNLESS_BUILT(world.GetGame().GetRoomTransition().VersusSprite.Loaded, "the versus screen");
    const std::string root = BuildDir() + "/resources/";
    const RoomTransition& transition = world.GetGame().GetRoomTransition();
    int bosses = 0;
    for (int32_t id = 1; id <= 73; ++id)
    {
        const RoomTransition::BossPortrait& boss = transition.GetBossPortrait(id);
        // An id without a record is answered by a portrait that carries another ID, so comparing
        // the two is how gaps are skipped.
        if (boss.ID != id)
            continue;
        ++bosses;
        EXPECT_TRUE(std::filesystem::exists(root + boss.Portrait)) << boss.Name << ": " << boss.Portrait;
        EXPECT_TRUE(std::filesystem::exists(root + boss.NameImage)) << boss.Name << ": " << boss.NameImage;
    }
    // The exact count keeps the loop honest: 5 of the 73 ids are gaps, and a record that was lost
    // would otherwise pass as one more of them.
    EXPECT_EQ(bosses, 68);
    // A boss record names the id its room takes, so that id must bring the boss's portrait.
    ASSERT_NE(GetEntityConfig(), nullptr);
    for (const auto& [key, record] : GetEntityConfig()->GetRecords())
    {
        // Records that are no boss, or that name no boss id, have no portrait to look for.
        if (record.Boss && record.BossId > 0)
        {
            EXPECT_EQ(transition.GetBossPortrait(record.BossId).ID, record.BossId) << record.Name;
        }
    }
    ASSERT_TRUE(PlayerConfig::Load("players.xml", false));
    for (int32_t type = 0; type < 18; ++type)
    {
        const PlayerConfig& player = PlayerConfig::GetPlayer(type);
        SCOPED_TRACE(player.Name);
        for (const std::string& picture : {player.Portrait, player.NameImage, player.Skin})
            EXPECT_TRUE(std::filesystem::exists(root + picture)) << picture;
    }
}

TEST(RoomTransitionTest, WalkingThroughAnOpenDoorSlidesToTheNextRoomWithItsMusic)
{
    PlayWorld world;
    TwoRoomFloor floor(world);
    Music& music = world.GetManager().GetMusic();
    ASSERT_TRUE(music.LoadXml("music.xml", false));
    world.GetLevel().SetStage(1, 0);
    // Cell 4 * 15 + 14 = 74 is row 4 in the last column of a room 15 cells wide, so the door
    // stands in the right-hand wall.
    ASSERT_TRUE(world.GetRoom().SpawnDoor(2, 4 * 15 + 14));
    GridEntity_Door& door = *world.GetRoom().GetDoor(2);
    door.TargetRoomIndex = 46;
    door.SetRoomTypes(1, 1);
    door.Open();
    // Level with the door and at the right edge of the room, so the next game update finds the
    // player crossing it.
    world.Player.Position = Vector2(610.0f, 280.0f);

    // The step that crosses the door starts the transition; the next one runs it.
    world.GetGame().Update();
    // Not the floor's job here: the player steps out of the doorway into the new room.
    world.Player.Position = Vector2(320.0f, 280.0f);
    world.GetGame().Update();
    const RoomTransition& transition = world.GetGame().GetRoomTransition();
    EXPECT_EQ(transition.State, RoomTransition::STATE_SECOND_HALF);
    EXPECT_EQ(world.GetLevel().GetCurrentRoomIndex(), 46);
    EXPECT_EQ(world.GetLevel().GetLeaveDoor(), 2);
    EXPECT_EQ(music.GetCurrentMusicID(), 1) << "the first floor's track starts with the new room";
    int steps = 0;
    while (transition.State != RoomTransition::STATE_IDLE && steps < 20)
    {
        world.GetGame().Update();
        ++steps;
    }
    // The update above already entered the second half, so seven steps bring progress to 1 and the
    // eighth ends the transition.
    EXPECT_EQ(steps, 8) << "seven frames of slide, then the arrival";
    EXPECT_TRUE(world.Player.ControlsEnabled);
    EXPECT_EQ(world.GetLevel().GetRoomByIdx(46).VisitedCount, 1);
}

TEST(RoomTransitionTest, TheFadeAlphaFollowsTheHalves)
{
    RoomTransition transition;
    transition.Type = 1;
    transition.Progress = 0.25f;
    struct Case
    {
        int state;
        float alpha;
    };
    // With progress at 0.25 the first half, state 2, fades out and gives 1 - 0.25 = 0.75, while
    // the second, state 3, fades in and gives 0.25. In states 0 and 4 progress has no say and the
    // alpha is 1.
    for (const Case& c : {Case{2, 0.75f}, Case{3, 0.25f}, Case{0, 1.0f}, Case{4, 1.0f}})
    {
        transition.State = c.state;
        EXPECT_FLOAT_EQ(transition.GetFadeAlpha(), c.alpha) << "state " << c.state;
    }
    transition.Type = 0;
    transition.Direction = 2;
    transition.State = 2;
    EXPECT_FLOAT_EQ(transition.GetFadeAlpha(), 1.0f) << "a slide keeps the labels opaque";
}

TEST(RoomTransitionTest, ARedirectedSlideBecomesAPlainOne)
{
    // No world is needed here, since MarkRedirected is checked on the type alone: 0 turns into 4,
    // which the first test shows to be a slide of 7 frames without a fade, and a fade of type 1 is
    // left as it is.
    RoomTransition transition;
    transition.Type = 0;
    transition.MarkRedirected();
    EXPECT_EQ(transition.Type, 4);
    transition.Type = 1;
    transition.MarkRedirected();
    EXPECT_EQ(transition.Type, 1);
}

TEST(RoomTransitionTest, BossPortraitsTakeTheRootAndDropIdsOutOfRange)
{
    // The records cover the edges: ids 0 and 74 lie just outside the range of 1 to 73, id 1 comes
    // twice, and id 72 has no pivot and sits in an element of another name, which is read all the
    // same.
    const char* text = R"(<bosses root="gfx/ui/boss/" anm2="versus.anm2">
        <boss id="1" name="First" nameimage="name_1.png" portrait="portrait_1.png" pivotX="40" pivotY="100"/>
        <other id="72" name="Last" nameimage="name_72.png" portrait="portrait_72.png"/>
        <boss id="0" name="Zero" portrait="zero.png"/>
        <boss id="74" name="Past" portrait="past.png"/>
        <boss id="1" name="Again" nameimage="again.png" portrait="again.png" pivotX="96" pivotY="132"/>
    </bosses>)";
    ContentXmlDocument document;
    document.Parse("bossportraits.xml", text, std::strlen(text));
    RoomTransition transition;
    transition.ReadBossPortraits(document);

    const RoomTransition::BossPortrait& first = transition.GetBossPortrait(1);
    EXPECT_EQ(first.Name, "Again") << "a later record of an id replaces the earlier";
    EXPECT_EQ(first.Portrait, "gfx/ui/boss/again.png");
    // The offset is 96 less the pivot, here 96 - 96 = 0. Had the first record's pivot of 40 been
    // kept, it would be 56.
    EXPECT_FLOAT_EQ(first.OffsetX, 0.0f);
    const RoomTransition::BossPortrait& last = transition.GetBossPortrait(72);
    EXPECT_EQ(last.ID, 72);
    EXPECT_EQ(last.NameImage, "gfx/ui/boss/name_72.png");
    EXPECT_FLOAT_EQ(last.OffsetY, 0.0f) << "a missing pivot gives no offset";
    EXPECT_TRUE(transition.GetBossPortrait(0).Portrait.empty());
    EXPECT_TRUE(transition.GetBossPortrait(74).Portrait.empty());
    EXPECT_EQ(transition.VersusSprite.GetFilename(), "gfx/ui/boss/versus.anm2");

    const char* pivoted = R"(<bosses root="r/" anm2="v.anm2"><boss id="5" portrait="p.png" pivotX="40" pivotY="100"/></bosses>)";
    ContentXmlDocument second;
    second.Parse("bossportraits.xml", pivoted, std::strlen(pivoted));
    // Read into the same transition with another root. The offsets are measured from (96, 132), so
    // a pivot of (40, 100) gives 96 - 40 = 56 and 132 - 100 = 32.
    transition.ReadBossPortraits(second);
    EXPECT_FLOAT_EQ(transition.GetBossPortrait(5).OffsetX, 56.0f);
    EXPECT_FLOAT_EQ(transition.GetBossPortrait(5).OffsetY, 32.0f);
}

// Draws go to the headless graphics manager, whose queued batches record them.
class TransitionDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_GraphicsManager.InitHeadless());
        ASSERT_TRUE(g_ImageManager.Init());
        ASSERT_TRUE(g_ShapeRenderer.Init());
        // With both switched off the recorded vertices keep the colours and positions as they were
        // asked for. Premultiplying, for one, would turn a red of 1 at alpha 0.25 into 0.25.
        g_GraphicsManager.SetPremultipliedAlpha(false);
        g_GraphicsManager.SetPixelSnap(false);
        // Created after the managers, because the transition holds surfaces that are images.
        m_transition = std::make_unique<RoomTransition>();
        g_GraphicsManager.BeginFrame();
    }
    void TearDown() override
    {
        g_GraphicsManager.Present();
        // The transition lets go of its surfaces before the image manager shuts down, and the rest
        // is undone in the reverse order of SetUp.
        m_transition.reset();
        g_ShapeRenderer.Release();
        g_ImageManager.Shutdown();
        g_GraphicsManager.Shutdown();
    }

    struct Draw
    {
        const ImageBase* image;
        BlendMode blend;
        // Colour starts after the three position floats, so red is float 3 of a vertex and alpha
        // float 6.
        float x, y, alpha, red;
    };
    // Every queued quad in order, by its top-left vertex.
    static std::vector<Draw> Recorded()
    {
        std::vector<Draw> draws;
        for (size_t i = 0; i < g_ImageManager.GetOrderedCount(); ++i)
        {
            const Batch* batch = g_ImageManager.GetOrderedBatch(i);
            // A quad is four vertices in a row, so steps of 4 visit the first corner of each.
            for (uint32_t v = 0; v < batch->Vertices.GetCount(); v += 4)
            {
                const float* vertex = reinterpret_cast<const float*>(batch->Vertices.At(v));
                draws.push_back({g_ImageManager.GetOrderedImage(i), batch->Blend, vertex[0], vertex[1], vertex[6],
                                 vertex[3]});
            }
        }
        return draws;
    }

    // The opaque quads of one image, which wait in its own batches rather than in order.
    static std::vector<Draw> OpaqueDraws(const ImageBase* image)
    {
        std::vector<Draw> draws;
        for (size_t i = 0; i < image->GetOpaqueBatchCount(); ++i)
        {
            const Batch* batch = image->GetOpaqueBatch(i);
            for (uint32_t v = 0; v < batch->Vertices.GetCount(); v += 4)
            {
                const float* vertex = reinterpret_cast<const float*>(batch->Vertices.At(v));
                draws.push_back({image, batch->Blend, vertex[0], vertex[1], vertex[6], vertex[3]});
            }
        }
        return draws;
    }

    std::unique_ptr<RoomTransition> m_transition;
};

TEST_F(TransitionDrawTest, ASlideEasesBothRoomsAcrossTheScreen)
{
    // Screen 480 wide, no gap: e = (3 - 2p) p^2.
    struct Case
    {
        int direction;
        float progress;
        float oldX, newX, e;
    };
    // At p = 0.25, e = 2.5 * 0.0625 = 0.15625, and 480 * e = 75. Going right, the old room stands
    // at -75 and the new one a screen further at 480 - 75 = 405. Going left mirrors both signs.
    const Case cases[] = {
        {2, 0.5f, -240.0f, 240.0f, 0.5f},
        {2, 0.25f, -75.0f, 405.0f, 0.15625f},
        {0, 0.25f, 75.0f, -405.0f, 0.15625f},
        {0, 0.75f, 405.0f, -75.0f, 0.84375f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " progress " << c.progress);
        // The state is set directly because there is no world to run Start and Update in; Render
        // needs nothing more than these fields.
        m_transition->State = RoomTransition::STATE_SECOND_HALF;
        m_transition->Type = 0;
        m_transition->Direction = c.direction;
        m_transition->Progress = c.progress;
        m_transition->Render();
        const std::vector<Draw> draws = Recorded();
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].image, m_transition->OldRoomSurface.Get());
        EXPECT_NEAR(draws[0].x, c.oldX, 1e-3f);
        // The rooms also cross-fade with the same eased value as the movement, so their alphas add
        // up to 1.
        EXPECT_NEAR(draws[0].alpha, 1.0f - c.e, 1e-5f);
        EXPECT_EQ(draws[1].image, m_transition->NewRoomSurface.Get());
        EXPECT_NEAR(draws[1].x, c.newX, 1e-3f);
        EXPECT_NEAR(draws[1].alpha, c.e, 1e-5f);
        // Ends the frame and empties the queue; without it the next case would find these two
        // quads before its own.
        g_GraphicsManager.Present();
    }
}

TEST_F(TransitionDrawTest, TheScrollGapWidensTheSlide)
{
    m_transition->State = RoomTransition::STATE_SECOND_HALF;
    m_transition->Type = 0;
    m_transition->Direction = 3;
    m_transition->Progress = 0.5f;
    // The gap of one step down between rooms 7 cells high: 7 * 26 - 270 = -88, the vertical
    // counterpart of the -142 that a slide to the side gets.
    m_transition->ScrollGap = Vector2(0.0f, -88.0f);
    m_transition->Render();
    const std::vector<Draw> draws = Recorded();
    ASSERT_EQ(draws.size(), 2u);
    // Span 270 - 88 = 182 down: the old room moves up by half of it, the new one follows.
    EXPECT_NEAR(draws[0].y, -91.0f, 1e-3f);
    EXPECT_NEAR(draws[1].y, 91.0f, 1e-3f);
}

TEST_F(TransitionDrawTest, AFadeDrawsTheRoomOpaqueUnderAShadeOfProgress)
{
    struct Case
    {
        int type, state;
        bool oldRoom;
        float alpha, shade;
    };
    // The shade covers as much as the fade has progressed: 0.25 in the first half, 1 - 0.25 = 0.75
    // in the second. Type 3 differs in the colour of its shade, whose red is 1 instead of 0.
    const Case cases[] = {
        {1, 2, true, 0.25f, 0.0f},
        {1, 3, false, 0.75f, 0.0f},
        {3, 2, true, 0.25f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " state " << c.state);
        m_transition->State = c.state;
        m_transition->Type = c.type;
        m_transition->Direction = -1;
        m_transition->Progress = 0.25f;
        m_transition->Render();
        const ImageBase* room =
            c.oldRoom ? m_transition->OldRoomSurface.Get() : m_transition->NewRoomSurface.Get();
        // The room does not appear among the ordered draws that Recorded reads, so it has to be
        // looked up in the batches of its own image.
        const std::vector<Draw> opaque = OpaqueDraws(room);
        ASSERT_EQ(opaque.size(), 1u);
        // Factors of one and zero replace what was on the screen, so nothing of the earlier
        // picture shows through the room.
        EXPECT_EQ(opaque[0].blend, BlendMode(BlendMode::FACTOR_ONE, BlendMode::FACTOR_ZERO, BlendMode::FACTOR_ONE,
                                             BlendMode::FACTOR_ZERO));
        EXPECT_FLOAT_EQ(opaque[0].x, 0.0f);
        EXPECT_FLOAT_EQ(opaque[0].alpha, 1.0f);
        const std::vector<Draw> draws = Recorded();
        ASSERT_EQ(draws.size(), 1u) << "the shade alone is blended";
        EXPECT_EQ(draws[0].image, g_ShapeRenderer.GetImage());
        EXPECT_EQ(draws[0].blend,
                  BlendMode(BlendMode::FACTOR_SRC_ALPHA, BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA, BlendMode::FACTOR_ONE,
                            BlendMode::FACTOR_ONE_MINUS_SRC_ALPHA));
        EXPECT_FLOAT_EQ(draws[0].alpha, c.alpha);
        EXPECT_FLOAT_EQ(draws[0].red, c.shade);
        g_GraphicsManager.Present();
    }
}

TEST_F(TransitionDrawTest, NothingIsDrawnOutsideTheTwoHalves)
{
    for (int state : {0, 1, 4})
    {
        m_transition->State = state;
        m_transition->Render();
        EXPECT_TRUE(Recorded().empty()) << "state " << state;
        // Opaque quads are missing from the ordered list, so an empty list alone would not show
        // that the old room stayed undrawn.
        EXPECT_TRUE(OpaqueDraws(m_transition->OldRoomSurface.Get()).empty());
    }
}

// The rooms drawn for real by Mesa into the transition's surfaces.
class TransitionPixelsGLTest : public GraphicsTest::GLGraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::GLGraphicsTest::SetUp();
        // A skip in the base's SetUp returns from that function alone, so it has to be checked
        // here before the graphics are used.
        if (IsSkipped())
            return;
        InitializeShaders();
        ASSERT_TRUE(g_ShapeRenderer.Init());
    }
    void TearDown() override
    {
        // The test framework runs TearDown after a skipped SetUp too, and then there are no
        // shaders or shapes to release. The base goes last because the releases still need its
        // graphics.
        if (!IsSkipped())
        {
            g_ShapeRenderer.Release();
            ReleaseShaders();
        }
        GraphicsTest::GLGraphicsTest::TearDown();
    }

    // The texel at the middle of the surface.
    static std::array<int, 4> Middle(const ProceduralImageHandle& surface)
    {
        uint8_t bytes[4] = {};
        EXPECT_TRUE(surface->GetTexelRegion(surface->GetWidth() / 2, surface->GetHeight() / 2, 1, 1, bytes));
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }
};

TEST_F(TransitionPixelsGLTest, TheSlideCarriesPicturesOfBothRoomsAtTheRenderSizeOfTheMoment)
{
    PlayWorld world;
    SKIP_UNLESS_BUILT(ZIRK::Filesys::g_FileManager.Exists("gfx/backdrop/01_cellar.png"), "built backdrop pictures");
    TwoRoomFloor floor(world);
    world.GetLevel().SetStage(1, 0);
    // The backdrop is built before the transition starts, so there is a floor to be seen when the
    // old room is drawn into its surface.
    world.GetRoom().View().InitBackdrop(world.GetLevel(), false, false);
    RoomTransition& transition = world.GetGame().GetRoomTransition();
    ASSERT_NE(transition.OldRoomSurface.Get(), nullptr);
    EXPECT_EQ(Middle(transition.OldRoomSurface)[3], 0) << "made clear";

    // The window was made smaller since the surfaces were made.
    RenderTargetWidth = 640;
    RenderTargetHeight = 360;
    transition.Start(46, 2, 0);
    transition.Update();
    ASSERT_EQ(transition.State, RoomTransition::STATE_SECOND_HALF);
    // A single update has drawn both rooms: the one left and the one entered. The alpha of 255
    // stands against the clear 0 read before the start, so the pictures come from this change.
    for (const ProceduralImageHandle* surface : {&transition.OldRoomSurface, &transition.NewRoomSurface})
    {
        EXPECT_EQ((*surface)->GetWidth(), 640u);
        EXPECT_EQ((*surface)->GetHeight(), 360u);
        const std::array<int, 4> middle = Middle(*surface);
        EXPECT_EQ(middle[3], 255) << "the floor covers the middle of the screen";
        EXPECT_GT(middle[0] + middle[1] + middle[2], 30) << "a lit floor, not a black one";
    }
}

} // namespace
