#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "Math/Random.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "entity/EntityList.h"
#include "grid/GridEntity_Door.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "save/GameState.h"

#include "../save/RunStateFixture.h"
#include "InProcessGameTest.h"
#include <X11/keysym.h>

namespace {

constexpr int kFrameBudget = 1200;
constexpr int kDigestSteps = 300;
// Dust, light and decoration effects come and go with the room's drawing, not with its state.
constexpr int32_t kEffectType = 1000;

// A run played in this process that is saved in save slot 1 and continued from it.
class ContinueRunTest : public InProcessGameTest
{
protected:
    // Starts the program again as the command line asks, as a fresh process would.
    void Restart(std::initializer_list<const char*> arguments)
    {
        ShutdownGame();
        ZIRK::Shutdown();
        m_started = false;
        ASSERT_TRUE(ZIRK::Initialize());
        std::vector<const char*> argv = {"harrowdeep"};
        argv.insert(argv.end(), arguments);
        ASSERT_TRUE(InitGame(static_cast<int>(argv.size()), argv.data()));
        m_started = true;
        g_Manager->GetOptions().PauseOnFocusLost = 0;
        for (int frame = 0; frame < 10 && g_Manager->GetState() != ::Manager::STATE_GAME; ++frame)
            RunFrame();
        ASSERT_EQ(g_Manager->GetState(), ::Manager::STATE_GAME);
        ASSERT_NE(Player(), nullptr);
    }

    static Entity_Player* Player() { return g_Game->GetPlayer(0); }

    // Holds the key towards the first open door of the room until the player has gone
    // through it and the room change has settled; answers the door slot.
    int WalkThroughADoor(int preferred = -1)
    {
        constexpr KeySym kKeys[] = {XK_a, XK_w, XK_d, XK_s};
        const auto leads = [](const GridEntity_Door* door) {
            return door != nullptr && door->TargetRoomIndex >= 0 && door->IsOpen();
        };
        Level& level = g_Game->GetLevel();
        const int32_t start = level.GetCurrentRoomIndex();
        int slot = preferred;
        if (slot < 0 || !leads(g_Game->GetRoom()->GetDoor(slot)))
            for (slot = 0; slot < 4 && !leads(g_Game->GetRoom()->GetDoor(slot));)
                ++slot;
        EXPECT_LT(slot, 4) << "the room has an open door";
        if (slot >= 4)
            return slot;
        for (int frame = 0; frame < kFrameBudget && level.GetCurrentRoomIndex() == start; ++frame)
        {
            if (frame % 10 == 0)
                SendKey(kKeys[slot], true);
            RunFrame();
        }
        SendKey(kKeys[slot], false);
        EXPECT_NE(level.GetCurrentRoomIndex(), start)
            << "walked towards door " << slot << " to " << Player()->Position.X << ", " << Player()->Position.Y;
        const RoomTransition& transition = g_Game->GetRoomTransition();
        for (int settle = 0; settle < 120 && transition.State != RoomTransition::STATE_IDLE; ++settle)
            RunFrame();
        for (int settle = 0; settle < 30; ++settle)
            RunFrame();
        return slot;
    }

    // From the middle of the one-screen start room every door is straight ahead.
    int WalkIntoTheNextRoom()
    {
        WaitForControls();
        Player()->Position = ZIRK::Math::Vector2(320.0f, 280.0f);
        return WalkThroughADoor();
    }

    // As the program does: the run left, then the saved one continued in the same Game; the
    // record it gives back right away goes to restored, then it steps on once it has faded in.
    static uint64_t ContinueAndDigest(GameState& state, GameState* restored = nullptr)
    {
        g_Game->Exit(false);
        SeedRandom(77);
        EXPECT_TRUE(g_Game->ContinueRun(state));
        if (restored != nullptr)
            g_Game->SaveToGameState(*restored);
        for (int frame = 0; frame < 200 && g_Game->GetFadeinLevel() > 0.0f; ++frame)
            g_Game->Update();
        // The room's monsters go: their routines keep state from the first continue into the
        // second within one process, which the saved record has no part in.
        for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
            if (entity != nullptr && entity->IsEnemy())
                entity->Remove();
        return DigestOfSteps(kDigestSteps);
    }

    // The positions and motion of everything in the room but its passing effects, the player's
    // belongings and the run's clock, over some logic steps from a fixed global generator.
    static uint64_t DigestOfSteps(int steps)
    {
        SeedRandom(20261214);
        uint64_t digest = 1469598103934665603ull;
        const auto mix = [&](const void* data, size_t size) {
            const auto* bytes = static_cast<const uint8_t*>(data);
            for (size_t i = 0; i < size; ++i)
                digest = (digest ^ bytes[i]) * 1099511628211ull;
        };
        for (int step = 0; step < steps; ++step)
        {
            g_Game->Update();
            for (Entity* entity : g_Game->GetRoom()->GetEntities()->GetUpdateList())
            {
                if (entity == nullptr || entity->Type == kEffectType)
                    continue;
                const int32_t kind[3] = {entity->Type, entity->Variant, entity->SubType};
                const float motion[4] = {entity->Position.X, entity->Position.Y, entity->Velocity.X, entity->Velocity.Y};
                mix(kind, sizeof(kind));
                mix(motion, sizeof(motion));
            }
            const int32_t run[4] = {g_Game->GetFrameCount(), Player()->Health.Hearts, Player()->GetNumCoins(),
                                    static_cast<int32_t>(Player()->Stats.MaxFireDelay)};
            mix(run, sizeof(run));
        }
        return digest;
    }
};

TEST_F(ContinueRunTest, ARunClosedThroughTheWindowIsContinuedInTheRoomItWasLeftIn)
{
    Restart({"--set-stage=1", "--save-slot=1"});
    WalkIntoTheNextRoom();
    const int32_t room = g_Game->GetLevel().GetCurrentRoomIndex();
    const int32_t stage = g_Game->GetLevel().GetStage();
    const uint32_t seed = g_Game->GetSeeds().StartSeed;
    ASSERT_NE(room, g_Game->GetLevel().GetStartingRoomIndex());

    glfwSetWindowShouldClose(ZIRK::Graphics::g_GraphicsManager.GetWindow(), GLFW_TRUE);
    Restart({"--continue"});

    EXPECT_EQ(g_Game->GetLevel().GetCurrentRoomIndex(), room);
    EXPECT_EQ(g_Game->GetLevel().GetStage(), stage);
    EXPECT_EQ(g_Game->GetSeeds().StartSeed, seed);
    const Room* current = g_Game->GetRoom();
    EXPECT_EQ(current->GetDescriptor(), &g_Game->GetLevel().GetRoomByIdx(room));
    EXPECT_GE(g_Game->GetLevel().GetRoomByIdx(room).VisitedCount, 1);
    ASSERT_NO_FATAL_FAILURE(WaitForControls());
}

// Saved in a room with monsters, grid entities and items held, then continued: the record the
// game gives back is the one it saved, and the steps after continuing from the file go as they
// go after continuing from the record the game took at that moment, never written. (The run
// itself goes on otherwise: a saved run keeps no live monsters and puts the player at the
// door, so a continued room starts over from its entry.)
TEST_F(ContinueRunTest, AContinuedRunGivesBackItsStateAndStepsAsItsRecordDoes)
{
    Restart({"--set-stage=1", "--save-slot=1"});
    Player()->AddCollectible(1);
    Player()->AddCollectible(2);
    Player()->Pocket.AddCoins(7);
    WalkIntoTheNextRoom();
    // A slant-look timer still running when the run is left: the run-state file has no room for
    // it, so the continued run starts without it.
    Player()->ItemTimerA = 400;
    int gridEntities = 0;
    for (int cell = 0; cell < 448; ++cell)
        gridEntities += g_Game->GetRoom()->GetGridEntity(cell) != nullptr ? 1 : 0;
    EXPECT_GT(gridEntities, 0) << "the room has its walls and doors at least";

    auto saved = std::make_unique<GameState>();
    g_Manager->SaveGameState();
    g_Game->SaveToGameState(*saved);
    EXPECT_EQ(saved->PlayerExtra.ItemTimerA, 400);
    saved->PlayerExtra = GameState::PlayerExtras();
    saved->playerType = g_Manager->GetGameState().playerType;
    saved->ModsEnabled = g_Manager->GetGameState().ModsEnabled;
    auto loaded = std::make_unique<GameState>();
    ASSERT_TRUE(loaded->Load(::Manager::GetSlotFileName(::Manager::SlotFile::GameState, 1, false), 0));
    ExpectSameRun(*saved, *loaded);

    const uint64_t fromRecord = ContinueAndDigest(*saved);
    auto again = std::make_unique<GameState>();
    const uint64_t fromFile = ContinueAndDigest(*loaded, again.get());
    again->playerType = saved->playerType;
    again->ModsEnabled = saved->ModsEnabled;
    EXPECT_EQ(again->PlayerExtra.ItemTimerA, 0);
    ExpectSameRun(*saved, *again);
    EXPECT_EQ(Player()->GetCollectibleNum(1), 1);
    EXPECT_EQ(Player()->GetNumCoins(), saved->Player.Coins);
    EXPECT_EQ(fromFile, fromRecord);
}

} // namespace
