/*
 * Answers run-wide questions from the game or the manager, whichever holds the fact, and passes on
 * requests such as shaking the screen or unlocking an achievement. Most answers are a test of the
 * global followed by one call. Challenge rules are instead copied into small structures that keep
 * their defaults when nothing can be read. Script data is a table held in Lua's registry:
 * NewScriptData makes the handle, IsScriptDataLive checks it against the current Lua state, and
 * ReleaseScriptData gives it up.
 */
#include "app/GameRunHost.h"

#include <lua.hpp>

#include "app/ConfigSwitches.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "core/Run.h"
#include "lua/LuaEngine.h"
#include "player/Entity_Player.h"
#include "room/Room.h"
#include "save/PersistentGameData.h"

using ZIRK::Math::Vector2;

namespace {

lua_State* OpenScriptState()
{
    // Gives callers one pointer to test, whether the engine or its state is missing.
    return g_LuaEngine != nullptr ? g_LuaEngine->GetState() : nullptr;
}

} // namespace

int32_t GameRunHost::ManagerFrameCount() const
{
    return g_Manager != nullptr ? g_Manager->GetFrameCounter() : 0;
}

bool GameRunHost::HasGame() const
{
    return g_Game != nullptr;
}

int32_t GameRunHost::FrameCount() const
{
    return g_Game != nullptr ? g_Game->GetFrameCount() : 0;
}

int32_t GameRunHost::Stage() const
{
    // Without a game the stage is 1, not 0.
    return g_Game != nullptr ? g_Game->GetLevel().GetStage() : 1;
}

int32_t GameRunHost::StageType() const
{
    return g_Game != nullptr ? g_Game->GetLevel().GetStageType() : 0;
}

bool GameRunHost::IsPaused() const
{
    // No game counts as paused, so code that acts only while unpaused stays still.
    return g_Game == nullptr || g_Game->IsPaused();
}

int32_t GameRunHost::Challenge() const
{
    return g_Game != nullptr ? g_Game->Challenge : 0;
}

ChallengeStatRules GameRunHost::ChallengeRules() const
{
    // Returned with its defaults when the game or the manager is missing.
    ChallengeStatRules rules;
    if (g_Game == nullptr || g_Manager == nullptr)
        return rules;
    // The leading :: is needed because inside this class Challenge names the method, not the type.
    const ::Challenge& record = g_Manager->GetChallenge(g_Game->Challenge);
    rules.AddDamage = record.adddamage;
    rules.MaxDamage = record.maxdamage;
    rules.MinFireRate = record.minfirerate;
    rules.MinShotSpeed = record.minshotspeed;
    rules.BigRange = record.bigrange;
    // The record says whether shooting is allowed and the rule says whether it is forbidden, hence
    // the negation.
    rules.NoShooting = !record.canshoot;
    return rules;
}

// A daily run that goes on to the final optional boss starts with both key pieces, which
// open its way.
ChallengeStart GameRunHost::ChallengeStartRules() const
{
    ChallengeStart start;
    if (g_Game == nullptr || g_Manager == nullptr)
        return start;
    const DailyChallenge& daily = g_Game->GetDailyChallenge();
    // Set before the challenge test, since a daily run without a challenge must still get its key
    // pieces.
    start.DailyKeyPieces = daily.IsActive() && daily.GoesToFinalBoss();
    // Challenge 0 means none, so the starting items and health keep their defaults.
    if (g_Game->Challenge == 0)
        return start;
    const ::Challenge& record = g_Manager->GetChallenge(g_Game->Challenge);
    start.Items = record.startingitems;
    start.Trinkets = record.startingtrinkets;
    start.Pill = record.startingpill;
    start.Card = record.startingcard;
    start.SoulHp = record.soulhp;
    start.BlackHp = record.blackhp;
    start.RedHp = record.redhp;
    start.MaxHp = record.maxhp;
    start.Coins = record.coins;
    start.LastFloorKeyHalves = record.vaduviruz;
    return start;
}

int32_t GameRunHost::Difficulty() const
{
    return g_Game != nullptr ? g_Game->Difficulty : 0;
}

int32_t GameRunHost::VictoryLap() const
{
    return g_Game != nullptr ? g_Game->GetVictoryLap() : 0;
}

bool GameRunHost::IsDailyRun() const
{
    return g_Game != nullptr && g_Game->GetDailyChallenge().IsActive();
}

bool GameRunHost::HasHallucination() const
{
    return g_Game != nullptr && g_Game->HasHallucination();
}

bool GameRunHost::IsStageTransitionRunning() const
{
    return g_Game != nullptr && g_Game->GetStageTransition().IsActive();
}

bool GameRunHost::HasDebugFlag(int32_t n) const
{
    return g_Game != nullptr && g_Game->HasDebugFlag(n);
}

bool GameRunHost::HasSeedEffect(int32_t id) const
{
    return g_Game != nullptr && g_Game->HasSeedEffect(id);
}

bool GameRunHost::HasAnySeedEffect() const
{
    return g_Game != nullptr && g_Game->GetSeeds().HasAnySeedEffect();
}

void GameRunHost::ShakeScreen(int32_t frames)
{
    if (g_Game != nullptr)
        g_Game->ShakeScreen(frames);
}

Vector2 GameRunHost::ScreenShakeOffset() const
{
    return g_Game != nullptr ? g_Game->ScreenShakeOffset : Vector2();
}

bool GameRunHost::IsInterpolationEnabled() const
{
    // The :: selects the global function. Without it the method would call itself without end.
    return ::IsInterpolationEnabled();
}

int32_t GameRunHost::NumPlayers() const
{
    return g_Game != nullptr ? g_Game->GetNumPlayers() : 0;
}

Entity* GameRunHost::Player(int32_t index) const
{
    // Handing a player out as its base Entity needs the full Entity_Player class, so its header
    // must stay included.
    return g_Game != nullptr ? g_Game->GetPlayer(static_cast<uint32_t>(index)) : nullptr;
}

PlayerManager* GameRunHost::Players() const
{
    return g_Game != nullptr ? &g_Game->GetPlayerManager() : nullptr;
}

int32_t GameRunHost::MenuControllerIndex() const
{
    return g_Manager != nullptr ? g_Manager->GetActiveControllerIndex() : 0;
}

const ItemConfig* GameRunHost::ItemConfiguration() const
{
    return g_Manager != nullptr ? &g_Manager->GetItemConfig() : nullptr;
}

bool GameRunHost::IsAchievementUnlocked(int32_t id) const
{
    return g_Manager != nullptr && g_Manager->GetPersistentGameData().IsAchievementUnlocked(id);
}

bool GameRunHost::CanUnlockAchievement(int32_t id) const
{
    // An achievement can be earned only in an unmodified run that has a room. One already unlocked
    // also gives false.
    if (g_Game == nullptr || g_Manager == nullptr || g_Game->IsModifiedRun() || g_Game->GetRoom() == nullptr)
        return false;
    return !g_Manager->GetPersistentGameData().IsAchievementUnlocked(id);
}

void GameRunHost::UnlockAchievement(int32_t id)
{
    // Does not ask CanUnlockAchievement, so a caller that wants the rules for modified runs kept
    // must ask first.
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().UnlockAchievement(id);
}

void GameRunHost::SetLastLevelWithDamage(int32_t stage)
{
    if (g_Game != nullptr)
        g_Game->SetLastLevelWithDamage(stage);
}

int32_t GameRunHost::ForcePillEffect(int32_t effect)
{
    return g_Game != nullptr ? g_Game->GetItemPool().ForceAddPillEffect(effect) : 0;
}

void GameRunHost::ShowBossHealth(float fraction)
{
    if (g_Game != nullptr)
        g_Game->GetHUD().ShowBossHealth(fraction);
}

// The :: in the body reaches the global PlaySound; an unqualified call with these arguments would
// come back here forever.
void GameRunHost::PlaySound(int id, float volume, int frameDelay, bool loop, float pitch)
{
    ::PlaySound(id, volume, frameDelay, loop, pitch);
}

void GameRunHost::StopSound(int id)
{
    if (g_Manager != nullptr)
        g_Manager->GetSFXManager().Stop(id);
}

Music* GameRunHost::RunningMusic() const
{
    return g_Manager != nullptr ? &g_Manager->GetMusic() : nullptr;
}

ZIRK::Graphics::Font* GameRunHost::DebugFont() const
{
    // This font belongs to the game while FloatingTextFont comes from the manager, so one can be
    // null when the other is not.
    return g_Game != nullptr ? &g_Game->GetFont() : nullptr;
}

ZIRK::Graphics::Font* GameRunHost::FloatingTextFont() const
{
    return g_Manager != nullptr ? &g_Manager->GetFont(Manager::FONT_TEMPESTA) : nullptr;
}

Run::ScriptData GameRunHost::NewScriptData()
{
    lua_State* L = OpenScriptState();
    if (L == nullptr)
        return Run::ScriptData();
    // Leaves the new table on top of the stack, where luaL_ref expects it and pops it again.
    lua_newtable(L);
    // The registry entry keeps the table from being collected until it is released. The serial is
    // stored alongside because the reference number has meaning only in the state that gave it
    // out.
    return Run::ScriptData{luaL_ref(L, LUA_REGISTRYINDEX), g_LuaEngine->GetStateSerial()};
}

bool GameRunHost::IsScriptDataLive(const Run::ScriptData& data) const
{
    // Reference 5 from a state with serial 1 is dead once the serial is 2, even if the new state
    // has a 5 of its own. Lua's markers for no reference are negative and fail the first test. The
    // state test must come before the serial is read, as it also proves the engine exists.
    return data.Reference >= 0 && OpenScriptState() != nullptr && data.State == g_LuaEngine->GetStateSerial();
}

void GameRunHost::ReleaseScriptData(Run::ScriptData& data)
{
    // A stale reference is not released, since its number may by now belong to another table in
    // the new state.
    if (IsScriptDataLive(data))
        luaL_unref(OpenScriptState(), LUA_REGISTRYINDEX, data.Reference);
    // Cleared in both cases, so the caller is not left with a number that was already given back.
    data = Run::ScriptData();
}
