/*
 * Drives a small game world and checks that its events reach the Lua callback meant for them, once
 * and with the right arguments, and that the game acts on the answer. A Moment row holds the list
 * id, the filter, the Lua answer and the steps, and Check runs it in a fixed order: prepare,
 * register, act, compare. The rows of a test share one world, script engine and log, so state
 * carries over from row to row. Tests that do not fit a row register their own function and read
 * Heard directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CapturedLog.h"
#include "Input/Manager.h"
#include "GameRoutineWorld.h"
#include "ScriptedInputPlatform.h"
#include "ScriptEngine.h"
#include "core/ids/EntityTypeIds.h"
#include "entity/Entity_NPC.h"
#include "familiars/Entity_Familiar.h"
#include "pickups/Entity_Effect.h"
#include "pickups/Entity_Pickup.h"
#include "player/Entity_Player.h"
#include "room/RoomLayoutEntry.h"
#include "weapons/Entity_Knife.h"
#include "weapons/Entity_Tear.h"

namespace {

using ZIRK::Math::Vector2;

// A mod that writes down each call of the one function it adds: its arguments after the mod's
// table, an entity as "Type.Variant", a vector as "(X,Y)", a generator as "rng"; and answers
// with the value of Answer.
constexpr const char* kRecorder = R"(
local m = {} Vemor.RegisterMod(m, 'Moments', 1)
Heard = {} Answer = nil
local function Describe(v)
  if type(v) ~= 'userdata' then return tostring(v) end
  local isEntity, t = pcall(function() return v.Type end)
  if isEntity and t ~= nil then return t .. '.' .. v.Variant end
  local isVector, x = pcall(function() return v.X end)
  if isVector and x ~= nil then return string.format('(%g,%g)', x, v.Y) end
  return 'rng'
end
function Hear(_, ...)
  local parts = {}
  for i = 1, select('#', ...) do parts[i] = Describe((select(i, ...))) end
  Heard[#Heard + 1] = table.concat(parts, ' ')
  return Answer
end
)";

// These serve both as the value spawned and as the filter: kWalker is an entity type, since the
// NPC lists filter by type, and the other three are variants.
constexpr int32_t kWalker = 11;
constexpr int32_t kFollower = 1;
constexpr int32_t kPoof = 15;
constexpr int32_t kPenny = 20;

// One kind of callback: the world made ready, the mod's function added for the list with the
// filter and answering with the Lua expression, then the game doing what the kind names. The
// function must have been called once with the arguments described; Honoured checks what the
// game made of the answer.
struct Moment
{
    const char* Name;
    int32_t Id;
    // What it is matched with depends on the list: the type for NPCs, the variant for familiars,
    // the subtype for knives, the cache flag for list 8.
    int32_t Filter;
    // Lua source, not a value: "'yes'" is a Lua string, and "nil" makes the function give no
    // answer.
    const char* Answer;
    std::function<void()> Prepare;
    std::function<void()> Act;
    std::string Heard;
    std::function<void()> Honoured;
};

class CallbackMomentsTest : public ::testing::Test
{
protected:
    // The keyboard is the player's controller, as at a run's start.
    void SetUp() override
    {
        ZIRK::Input::g_InputManager.SetInputPlatform(&m_platform);
        ZIRK::Input::g_InputManager.Init();
        ZIRK::Input::g_InputManager.StopDetection();
        Player().ControllerIndex = ZIRK::Input::g_InputManager.GetDeviceIndexAt(0);
        Player().Health.MaxHearts = 6;
        Player().Health.Hearts = 6;
        GetGame().SetFrameCount(40);
    }
    void TearDown() override
    {
        // The bare recorder adds no callback, so running it under the same name takes the last
        // row's function away before the world and the engine are destroyed.
        ASSERT_TRUE(m_script.RunFile("moments.lua", kRecorder));
        ZIRK::Input::g_InputManager.Shutdown();
    }

    Game& GetGame() { return m_world.GetGame(); }
    Entity_Player& Player() { return m_world.Player(); }
    // Places entities at one fixed spot, each with a seed of its own, the first being 78. The init
    // callbacks fire inside this call, which is why the init rows use it as their act.
    Entity* Spawn(int32_t type, int32_t variant, int32_t subtype = 0, Entity* spawner = nullptr)
    {
        return GetGame().Spawn(type, variant, Vector2(200.0f, 220.0f), Vector2(), spawner, subtype, ++m_seed);
    }
    Entity_NPC* Awake()
    {
        return m_world.SpawnAwake(kWalker, 0, Vector2(260.0f, 220.0f));
    }
    // A follower past its appearance, in sight.
    Entity_Familiar* Follower()
    {
        Entity_Familiar* familiar = Entity_Familiar::FromEntity(Spawn(EntFamiliar, kFollower));
        if (familiar != nullptr)
        {
            familiar->ClearEntityFlags(EntityFlag::Appearing);
            familiar->Visible = true;
        }
        return familiar;
    }

    // Runs one row. The recorder is loaded twice: first bare, which drops the function of the row
    // before so that nothing Prepare sets off is heard, then with the answer and the callback
    // added, which also empties Heard. A failed ASSERT_TRUE leaves only this function, so the test
    // goes on to its next row.
    void Check(const Moment& moment)
    {
        SCOPED_TRACE(moment.Name);
        ASSERT_TRUE(m_script.RunFile("moments.lua", kRecorder));
        if (moment.Prepare)
            moment.Prepare();
        // For the "spawn" row the added text reads Answer = {11, nil, nil, 9}, then
        // Vemor.AddCallback(m, 24, Hear, -1). It must follow the recorder, which sets Answer to
        // nil, and stay in the same chunk, because m is a local there.
        ASSERT_TRUE(m_script.RunFile("moments.lua", std::string(kRecorder) + "Answer = " + moment.Answer +
                                                        "\nVemor.AddCallback(m, " + std::to_string(moment.Id) +
                                                        ", Hear, " + std::to_string(moment.Filter) + ")"));
        moment.Act();
        EXPECT_EQ(m_script.Run("return #Heard"), "1");
        EXPECT_EQ(m_script.Run("return Heard[1]"), moment.Heard);
        if (moment.Honoured)
            moment.Honoured();
        // A failing function does not stop the walk, so its error shows only in the log. The log
        // is not emptied between rows, so an error in an earlier row fails the later ones too.
        EXPECT_FALSE(m_log.Contains("Error in")) << m_log.Text();
    }

    // Members are destroyed in reverse order: the world goes while the script engine, the platform
    // and the log are still there.
    CapturedLog m_log;
    ScriptedInputPlatform m_platform;
    ScriptEngine m_script;
    GameRoutineWorld m_world;
    uint32_t m_seed = 77;
    // These two and m_answer carry values between the steps of one row. A row that reads them sets
    // them first, since the entity of an earlier row may be gone.
    Entity* m_subject = nullptr;
    Entity_NPC* m_npc = nullptr;
    bool m_answer = false;
    // A player outside the room, for its set-up.
    Entity_Player m_player;
};

TEST_F(CallbackMomentsTest, NpcsTellTheirLifeAndTakeTheDecidingAnswers)
{
    // The two pre-update rows start from State 0, which the routine moves on from: the answer 0,
    // true in Lua, keeps it there, while false lets the routine run. In the damage row the text
    // "11.0 2.0 4 1.0 0" mixes two forms: 11.0 and 1.0 are the walker and the player as type and
    // variant, while 2.0 is the amount, printed as a Lua float.
    const Moment moments[] = {
        {"init", 27, kWalker, "nil", nullptr, [&] { m_subject = Spawn(kWalker, 0); }, "11.0", nullptr},
        {"pre-update taken over", 69, kWalker, "0", [&] { m_npc = Awake(); m_npc->State = 0; },
         [&] { m_npc->Update(); }, "11.0", [&] { EXPECT_EQ(m_npc->State, 0) << "the routine did not run"; }},
        {"pre-update passed on", 69, kWalker, "false", [&] { m_npc = Awake(); m_npc->State = 0; },
         [&] { m_npc->Update(); }, "11.0", [&] { EXPECT_NE(m_npc->State, 0); }},
        {"post-update", 0, kWalker, "true", [&] { m_npc = Awake(); }, [&] { m_npc->Update(); }, "11.0", nullptr},
        {"render", 28, kWalker, "nil", [&] { m_npc = Awake(); }, [&] { m_npc->Render(Vector2(3.0f, 4.0f)); },
         "11.0 (3,4)", nullptr},
        {"contact handled", 30, kWalker, "true", [&] { m_npc = Awake(); },
         [&] { m_answer = m_npc->HandleCollision(&Player(), true); }, "11.0 1.0 true",
         [&] { EXPECT_TRUE(m_answer); }},
        {"contact refused", 30, kWalker, "false", [&] { m_npc = Awake(); },
         [&] { m_answer = m_npc->HandleCollision(&Player(), false); }, "11.0 1.0 false",
         [&] { EXPECT_FALSE(m_answer); }},
        {"damage refused", 11, kWalker, "false", [&] { m_npc = Awake(); },
         [&] { m_npc->TakeDamage(2.0f, 4, EntityRef::FromEntity(&Player()), 0); }, "11.0 2.0 4 1.0 0",
         [&] { EXPECT_FLOAT_EQ(m_npc->HitPoints, m_npc->MaxHitPoints); }},
        {"kill", 68, kWalker, "nil", [&] { m_npc = Awake(); }, [&] { m_npc->Kill(); }, "11.0", nullptr},
        {"death", 29, kWalker, "nil", [&] { m_npc = Awake(); }, [&] { m_npc->FinishDeath(); }, "11.0",
         [&] { EXPECT_FALSE(m_npc->Exists()); }},
        {"removal", 67, kWalker, "nil", [&] { m_npc = Awake(); }, [&] { m_npc->Remove(); }, "11.0", nullptr},
    };
    for (const Moment& moment : moments)
        Check(moment);
}

TEST_F(CallbackMomentsTest, FamiliarsEffectsAndPickupsTellTheirLife)
{
    Entity_Familiar* familiar = nullptr;
    const Moment moments[] = {
        {"familiar init", 7, kFollower, "nil", nullptr, [&] { m_subject = Spawn(EntFamiliar, kFollower); }, "3.1",
         nullptr},
        {"familiar update", 6, kFollower, "nil", [&] { familiar = Follower(); }, [&] { familiar->Update(); }, "3.1",
         nullptr},
        {"familiar render", 25, kFollower, "nil", [&] { familiar = Follower(); },
         [&] { familiar->Render(Vector2(3.0f, 4.0f)); }, "3.1 (3,4)", nullptr},
        {"familiar contact", 26, kFollower, "true",
         [&] {
             familiar = Follower();
             m_npc = Awake();
         },
         [&] { m_answer = familiar->HandleCollision(m_npc, true); }, "3.1 11.0 true", [&] { EXPECT_TRUE(m_answer); }},
        {"effect init", 54, kPoof, "nil", nullptr, [&] { m_subject = Spawn(EntEffect, kPoof); }, "1000.15", nullptr},
        {"effect update", 55, kPoof, "nil", [&] { m_subject = Spawn(EntEffect, kPoof); }, [&] { m_subject->Update(); },
         "1000.15", nullptr},
        {"effect render", 56, kPoof, "nil", [&] { m_subject = Spawn(EntEffect, kPoof); },
         [&] { m_subject->Render(Vector2(3.0f, 4.0f)); }, "1000.15 (3,4)", nullptr},
        {"pickup init", 34, kPenny, "nil", nullptr, [&] { m_subject = Spawn(EntPickup, kPenny, 1); }, "5.20",
         nullptr},
        {"pickup update", 35, kPenny, "nil", [&] { m_subject = Spawn(EntPickup, kPenny, 1); },
         [&] { m_subject->Update(); }, "5.20", nullptr},
        {"pickup render", 36, kPenny, "nil", [&] { m_subject = Spawn(EntPickup, kPenny, 1); },
         [&] { m_subject->Render(Vector2(3.0f, 4.0f)); }, "5.20 (3,4)", nullptr},
        {"pickup kept from the player", 38, kPenny, "true",
         [&] {
             m_subject = Spawn(EntPickup, kPenny, 1);
             static_cast<Entity_Pickup*>(m_subject)->Wait = 0;
         },
         [&] { m_answer = m_subject->HandleCollision(&Player(), false); }, "5.20 1.0 false",
         [&] {
             // True from the mod comes back as the collision's result, and the player gets
             // nothing: no coin is counted and the pickup still exists.
             EXPECT_TRUE(m_answer);
             EXPECT_EQ(Player().GetNumCoins(), 0);
             EXPECT_TRUE(m_subject->Exists());
         }},
    };
    for (const Moment& moment : moments)
        Check(moment);
}

// The selection is heard before the pickup is set up, with the kind it is about to take.
TEST_F(CallbackMomentsTest, APickupsSelectionIsAskedWhateverTheFilterAndTakesTheTable)
{
    // Filter 5 is neither the variant 20 nor the subtype 1 of the pickup, and the function is
    // called all the same. Its table replaces both before Spawn returns.
    ASSERT_TRUE(m_script.RunFile("moments.lua", std::string(kRecorder) +
                                                    "Answer = {30, 3} Vemor.AddCallback(m, 37, Hear, 5)"));
    Entity* pickup = Spawn(EntPickup, kPenny, 1);
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(m_script.Run("return #Heard"), "1");
    const std::string heard = m_script.Run("return Heard[1]");
    // The text up to the first space describes the pickup itself, which is not set up yet when
    // this is heard, so only the two proposed values are compared: variant 20 and subtype 1.
    EXPECT_EQ(heard.substr(heard.find(' ')), " 20 1");
    EXPECT_EQ(pickup->Variant, 30);
    EXPECT_EQ(pickup->SubType, 3);
}

TEST_F(CallbackMomentsTest, ShotsTellTheirLifeAndTakeTheContactAnswers)
{
    Entity_Knife* knife = nullptr;
    // Gives the knife a parent as well as a spawner. It stands as a row's Prepare or is called
    // from one, and its ASSERT_NE leaves only the lambda, not the test.
    const auto heldKnife = [&] {
        knife = dynamic_cast<Entity_Knife*>(Spawn(EntKnife, 0, 0, &Player()));
        ASSERT_NE(knife, nullptr);
        knife->SetParent(&Player());
    };
    // A contact answer other than nil or false counts as true, as the string 'yes' does for the
    // projectile, and the shot then does no harm. The bomb's false makes HandleCollision return
    // false.
    const Moment moments[] = {
        {"tear init", 39, 0, "nil", nullptr, [&] { m_subject = Spawn(EntTear, 0); }, "2.0", nullptr},
        {"tear update", 40, 0, "nil", [&] { m_subject = Spawn(EntTear, 0); }, [&] { m_subject->Update(); }, "2.0",
         nullptr},
        {"tear render", 41, 0, "nil", [&] { m_subject = Spawn(EntTear, 0); },
         [&] { m_subject->Render(Vector2(3.0f, 4.0f)); }, "2.0 (3,4)", nullptr},
        {"tear contact", 42, 0, "true",
         [&] {
             m_subject = Spawn(EntTear, 0);
             m_npc = Awake();
         },
         [&] { m_answer = m_subject->HandleCollision(m_npc, true); }, "2.0 11.0 true",
         [&] {
             EXPECT_TRUE(m_answer);
             // Full hit points show that the answer replaced the hit and did not merely set the
             // result.
             EXPECT_FLOAT_EQ(m_npc->HitPoints, m_npc->MaxHitPoints) << "the tear did not hit";
         }},
        {"projectile init", 43, 0, "nil", nullptr, [&] { m_subject = Spawn(EntProjectile, 0); }, "9.0", nullptr},
        {"projectile update", 44, 0, "nil", [&] { m_subject = Spawn(EntProjectile, 0); },
         [&] { m_subject->Update(); }, "9.0", nullptr},
        {"projectile render", 45, 0, "nil", [&] { m_subject = Spawn(EntProjectile, 0); },
         [&] { m_subject->Render(Vector2(3.0f, 4.0f)); }, "9.0 (3,4)", nullptr},
        {"projectile contact", 46, 0, "'yes'", [&] { m_subject = Spawn(EntProjectile, 0); },
         [&] { m_answer = m_subject->HandleCollision(&Player(), true); }, "9.0 1.0 true",
         [&] {
             EXPECT_TRUE(m_answer);
             EXPECT_EQ(Player().Health.Hearts, 6) << "the shot did not hurt";
         }},
        {"laser init", 47, 2, "nil", nullptr, [&] { m_subject = Spawn(EntLaser, 2, 0, &Player()); }, "7.2", nullptr},
        {"laser update", 48, 2, "nil", [&] { m_subject = Spawn(EntLaser, 2, 0, &Player()); },
         [&] { m_subject->Update(); }, "7.2", nullptr},
        {"laser render", 49, 2, "nil", [&] { m_subject = Spawn(EntLaser, 2, 0, &Player()); },
         [&] { m_subject->Render(Vector2(3.0f, 4.0f)); }, "7.2 (3,4)", nullptr},
        {"knife init", 50, 0, "nil", nullptr, [&] { m_subject = Spawn(EntKnife, 0, 0, &Player()); }, "8.0", nullptr},
        {"knife update", 51, 0, "nil", heldKnife, [&] { knife->Update(); }, "8.0", nullptr},
        {"knife render", 52, 0, "nil", heldKnife, [&] { knife->Render(Vector2(3.0f, 4.0f)); }, "8.0 (3,4)", nullptr},
        {"knife contact", 53, 0, "true",
         [&] {
             heldKnife();
             m_npc = Awake();
         },
         [&] { m_answer = knife->HandleCollision(m_npc, true); }, "8.0 11.0 true",
         [&] {
             EXPECT_TRUE(m_answer);
             EXPECT_FLOAT_EQ(m_npc->HitPoints, m_npc->MaxHitPoints) << "the knife did not hit";
         }},
        {"bomb init", 57, 0, "nil", nullptr, [&] { m_subject = Spawn(EntBomb, 0); }, "4.0", nullptr},
        {"bomb update", 58, 0, "nil", [&] { m_subject = Spawn(EntBomb, 0); }, [&] { m_subject->Update(); }, "4.0",
         nullptr},
        {"bomb render", 59, 0, "nil", [&] { m_subject = Spawn(EntBomb, 0); },
         [&] { m_subject->Render(Vector2(3.0f, 4.0f)); }, "4.0 (3,4)", nullptr},
        {"bomb contact", 60, 0, "false",
         [&] {
             m_subject = Spawn(EntBomb, 0);
             m_npc = Awake();
         },
         [&] { m_answer = m_subject->HandleCollision(m_npc, true); }, "4.0 11.0 true",
         [&] { EXPECT_FALSE(m_answer); }},
    };
    for (const Moment& moment : moments)
        Check(moment);
}

TEST_F(CallbackMomentsTest, AKnifeFiltersBySubtypeAndAHiddenOneTellsNoDrawing)
{
    ASSERT_TRUE(m_script.RunFile("moments.lua",
                                 std::string(kRecorder) + "Vemor.AddCallback(m, 50, Hear, 1) Vemor.AddCallback(m, 52, Hear, -1)"));
    // Variant 1 with subtype 0: were the filter matched with the variant, this knife would be
    // heard.
    ASSERT_NE(Spawn(EntKnife, 1, 0, &Player()), nullptr);
    EXPECT_EQ(m_script.Run("return #Heard"), "0") << "a club of subtype 0";
    Entity* loose = Spawn(EntKnife, 0, 1, &Player());
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(m_script.Run("return #Heard"), "1");
    // The count stays at the 1 left by the spawn: drawing a hidden knife raises nothing on list
    // 52, although that entry's filter of -1 does not single out a subtype.
    loose->Visible = false;
    loose->Render(Vector2());
    EXPECT_EQ(m_script.Run("return #Heard"), "1");
}

TEST_F(CallbackMomentsTest, PlayersTellTheirLifeAndTheirItemUses)
{
    constexpr int32_t kUnknownItem = 700;
    constexpr int32_t kCard = 1;
    constexpr int32_t kPillEffect = 2;
    // The cancelled use comes before the plain use of the same item 700 because the log keeps
    // growing through the test, and the plain use could leave the very line the cancelled one must
    // not. The statistics row adds flags 0x2 and 0x4 but filters for 0x2, so only flag 2 is heard.
    // The fired tear is heard under filter 5 although its variant is 0. Update raises both list 31
    // and list 4; as a row listens to one of them, it still counts a single call.
    const Moment moments[] = {
        {"player init", 9, 0, "nil", nullptr, [&] { m_player.Init(EntPlayer, 0, 0, 3); }, "1.0", nullptr},
        {"player render", 32, 0, "nil", nullptr, [&] { Player().Render(Vector2(3.0f, 4.0f)); }, "1.0 (3,4)",
         nullptr},
        {"player contact", 33, 0, "true", [&] { m_npc = Awake(); },
         [&] { m_answer = Player().HandleCollision(m_npc, false); }, "1.0 11.0 false",
         [&] { EXPECT_TRUE(m_answer); }},
        {"player damage refused", 11, EntPlayer, "false", [&] { m_npc = Awake(); },
         [&] { Player().TakeDamage(1.0f, 0, EntityRef::FromEntity(m_npc), 30); }, "1.0 1.0 0 11.0 30",
         [&] { EXPECT_EQ(Player().Health.Hearts, 6); }},
        {"statistics", 8, 0x2, "nil", [&] { Player().AddCacheFlags(0x2 | 0x4); }, [&] { Player().EvaluateItems(); },
         "1.0 2", nullptr},
        {"item use cancelled", 23, kUnknownItem, "0", nullptr,
         [&] { Player().Actives.UseActiveItem(Player(), kUnknownItem, true, false, false, false); }, "700 rng",
         [&] { EXPECT_FALSE(m_log.Contains("Undefined collectible used 700")) << "nothing of the use happened"; }},
        {"item used", 3, kUnknownItem, "nil", nullptr,
         [&] { Player().Actives.UseActiveItem(Player(), kUnknownItem, true, false, false, false); }, "700 rng", nullptr},
        {"card", 5, kCard, "nil", nullptr, [&] { Player().Pocket.UseCard(Player(), kCard); }, "1", nullptr},
        {"pill", 10, kPillEffect, "nil", nullptr,
         [&] { Player().Pocket.UsePill(Player(), kPillEffect, 3, PlayerPocket::kPillNoAnnouncer); }, "2", nullptr},
        {"fired tear", 61, 5, "nil", nullptr,
         [&] { Player().Weapons.FireTear(Player().Position, Vector2(10.0f, 0.0f), false, false, false); }, "2.0", nullptr},
        {"player update", 31, 0, "nil", nullptr, [&] { Player().Update(); }, "1.0", nullptr},
        {"player effects", 4, 0, "nil", nullptr, [&] { Player().Update(); }, "1.0", nullptr},
    };
    for (const Moment& moment : moments)
        Check(moment);
}

// The movement and the shooting ask how far each of their four directions is pushed; an answer
// for one of them moves the player without any key down, and no query of another hook kind is
// heard.
TEST_F(CallbackMomentsTest, AnAnswerToTheMovementQueryMovesThePlayer)
{
    // This function wraps Hear because it must answer one action only: action 1 gets 1, and the
    // others end without an answer. The filter 2 is matched with the hook kind, the middle number
    // of each heard triple.
    ASSERT_TRUE(m_script.RunFile("moments.lua", std::string(kRecorder) +
                                                    "Vemor.AddCallback(m, 13, function(mod, entity, kind, action)\n"
                                                    "  Hear(mod, entity, kind, action)\n"
                                                    "  if action == 1 then return 1 end end, 2)"));
    const float startX = Player().Position.X;
    Player().Update();
    Player().UpdateMovement();
    // Eight queries in this order, one for each action from 0 to 7, made by the two calls
    // together; an extra or a missing query changes the string.
    EXPECT_EQ(m_script.Run("return table.concat(Heard, '|')"), "1.0 2 0|1.0 2 1|1.0 2 2|1.0 2 3|1.0 2 4|1.0 2 5|1.0 2 6|1.0 2 7");
    EXPECT_GT(Player().Position.X, startX) << "pushed right";
}

// The frame's update is heard once; a spawn and a layout entry rewritten by the table answers; a
// reward withheld.
TEST_F(CallbackMomentsTest, TheRunTellsItsFramesAndItsSpawns)
{
    RoomLayoutEntry entry;
    // A nil in the answering table keeps the game's own value: the spawn asked for as type 10 with
    // seed 55 becomes type 11 with seed 9, its variant still 0. The layout entry goes in as type
    // 1410 and is heard as 33 with variant 1, so the placeholder is resolved before the mods are
    // asked. The frame callback has no arguments, so its one call is heard as an empty string.
    const Moment moments[] = {
        {"frame", 1, -1, "nil", nullptr, [&] { m_world.Step(); }, "", nullptr},
        {"spawn", 24, -1, "{11, nil, nil, 9}", nullptr,
         [&] { m_subject = GetGame().Spawn(10, 0, Vector2(200.0f, 220.0f), Vector2(1.0f, 0.0f), nullptr, 0, 55); },
         "10 0 0 (200,220) (1,0) nil 55",
         [&] {
             ASSERT_NE(m_subject, nullptr);
             EXPECT_EQ(m_subject->Type, 11);
             EXPECT_EQ(m_subject->Variant, 0);
             EXPECT_EQ(m_subject->InitSeed, 9u);
         }},
        {"layout entry after its placeholder", 71, -1, "{nil, 70000}", [&] { entry = RoomLayoutEntry{1410, 0, 3, 1.0f}; },
         [&] { m_world.GetRoom().Population().ResolveLayoutEntry(entry, 20, 12345); }, "33 1 3 20 12345",
         [&] {
             EXPECT_EQ(entry.Type, 33);
             // 70000 - 65536 = 4464, which takes the place of the variant 1 the mod was told.
             EXPECT_EQ(entry.Variant, 4464) << "the low 16 bits of the answer";
             EXPECT_EQ(entry.Subtype, 3);
         }},
        {"reward withheld", 70, -1, "true", [&] { m_world.Descriptor().AwardSeed = 5; },
         [&] { m_world.GetRoom().ClearAward().SpawnClearAward(); }, "rng (320,280)",
         [&] { EXPECT_EQ(m_world.Descriptor().AwardSeed, 5u) << "no reward was drawn"; }},
    };
    for (const Moment& moment : moments)
        Check(moment);
}

// A run started anew, ended by death and otherwise, and left: each told once, as it happens.
TEST_F(CallbackMomentsTest, TheRunTellsItsStartItsEndAndItsExit)
{
    Seeds seeds;
    seeds.InitFromStartSeed(1);
    // The rows run in order on one game, so the second End comes with no new start in between and
    // must still be told. Ending 1 is heard as true and ending 2 as false.
    const Moment moments[] = {
        {"start", 15, -1, "nil", nullptr, [&] { GetGame().StartNewRun(0, 0, 0, seeds); }, "false", nullptr},
        {"death", 16, -1, "nil", nullptr, [&] { GetGame().End(1); }, "true", nullptr},
        {"another ending", 16, -1, "nil", nullptr, [&] { GetGame().End(2); }, "false", nullptr},
        {"exit", 17, -1, "nil", nullptr, [&] { GetGame().Exit(true); }, "true", nullptr},
    };
    for (const Moment& moment : moments)
        Check(moment);
}

} // namespace
