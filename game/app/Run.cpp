/*
 * Answers questions about the current run and passes requests on to the game, its room, its
 * players and the manager, so that callers need none of those classes. The functions look the
 * objects up again on each call and fall back to a fixed answer when one is absent. The step rules
 * are the exception: between HoldStepRules and ReleaseStepRules they come from a stored copy. Two
 * player lookups exist because one reports an empty player list and the other stays silent.
 */
#include "core/Run.h"

#include "app/ConfigSwitches.h"
#include "app/Game.h"
#include "app/Manager.h"
#include "core/RoomType.h"
#include "grid/GridEntity_Door.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

using ZIRK::Math::Vector2;

namespace {

// Null without a game, and whatever the game returns otherwise, so callers test the room alone and
// need no test of the game.
Room* CurrentRoom()
{
    return g_Game != nullptr ? g_Game->GetRoom() : nullptr;
}

// The first player without the assertion message of an empty player list.
const Entity_Player* FirstPlayerIfAny()
{
    if (g_Game == nullptr || g_Game->GetNumPlayers() == 0)
        return nullptr;
    return g_Game->GetPlayer(0);
}

// The copy is meaningful only while g_rulesHeld is set.
StepRules g_heldRules;
bool g_rulesHeld = false;

// Builds the rules afresh from the game and its room. Without a game they keep their defaults, and
// without a room only the room's two fields do.
StepRules AskStepRules()
{
    StepRules rules;
    if (g_Game == nullptr)
        return rules;
    rules.Challenge = g_Game->Challenge;
    // Shifting a 32-bit value by 32 or more is undefined, so a further flag would need a wider
    // word.
    static_assert(Game::kDebugFlagCount <= 32, "the step rules keep the debug flags in one word");
    // Flags are numbered from 1 but bits from 0: flag 1 sets bit 0 and flag 5 sets bit 4, which is
    // 16.
    for (int32_t n = 1; n <= Game::kDebugFlagCount; ++n)
        rules.DebugFlags |= g_Game->HasDebugFlag(n) ? 1u << (n - 1) : 0u;
    if (const Room* room = CurrentRoom())
    {
        rules.RoomWatchState = room->BrokenWatchState;
        rules.RoomHasWater = room->WaterAmount > 0.0f;
    }
    return rules;
}

// The first player; an empty player list is reported.
Entity_Player* FirstPlayer()
{
    return g_Game != nullptr ? g_Game->GetPlayer(0) : nullptr;
}

} // namespace

namespace Run {

// While the rules are held, a change to the challenge, the debug flags or the room does not show
// here until they are held again or released.
StepRules CurrentStepRules()
{
    return g_rulesHeld ? g_heldRules : AskStepRules();
}

void HoldStepRules()
{
    // Asks the game directly, not through CurrentStepRules, so holding a second time without a
    // release takes a new copy instead of repeating the old one.
    g_heldRules = AskStepRules();
    g_rulesHeld = true;
}

// Holds are not counted: one release ends the hold however many calls to HoldStepRules came before
// it.
void ReleaseStepRules()
{
    g_rulesHeld = false;
}

int32_t ManagerFrameCount()
{
    return g_Manager != nullptr ? g_Manager->GetFrameCounter() : 0;
}

int32_t StageType()
{
    return g_Game != nullptr ? g_Game->GetLevel().GetStageType() : 0;
}

int32_t Difficulty()
{
    return g_Game != nullptr ? g_Game->Difficulty : 0;
}

bool IsRoomClear()
{
    const Room* room = CurrentRoom();
    return room != nullptr && room->IsClear();
}

void ShakeScreen(int32_t frames)
{
    if (g_Game != nullptr)
        g_Game->ShakeScreen(frames);
}

bool HasGame()
{
    return g_Game != nullptr;
}

int32_t FrameCount()
{
    return g_Game != nullptr ? g_Game->GetFrameCount() : 0;
}

int32_t Stage()
{
    // Without a game the stage is 1, not 0 as for the stage type and the difficulty.
    return g_Game != nullptr ? g_Game->GetLevel().GetStage() : 1;
}

bool IsPaused()
{
    // No game counts as paused, so a caller that waits for an unpaused run also waits while there
    // is none.
    return g_Game == nullptr || g_Game->IsPaused();
}

int32_t Challenge()
{
    return g_Game != nullptr ? g_Game->Challenge : 0;
}

bool HasDebugFlag(int32_t n)
{
    return g_Game != nullptr && g_Game->HasDebugFlag(n);
}

bool HasSeedEffect(int32_t id)
{
    return g_Game != nullptr && g_Game->HasSeedEffect(id);
}

bool HasAnySeedEffect()
{
    return g_Game != nullptr && g_Game->GetSeeds().HasAnySeedEffect();
}

Vector2 ScreenShakeOffset()
{
    return g_Game != nullptr ? g_Game->ScreenShakeOffset : Vector2();
}

bool IsInterpolationEnabled()
{
    // The leading colons pick the global function; without them this one would call itself without
    // end.
    return ::IsInterpolationEnabled();
}

const RoomGrid* CurrentGrid()
{
    const Room* room = CurrentRoom();
    // Hands out the address of the room's grid, not a copy, so fetch it again after a room change
    // rather than keeping it.
    return room != nullptr ? &room->GetGrid() : nullptr;
}

EntityList* RoomEntities()
{
    Room* room = CurrentRoom();
    return room != nullptr ? room->GetEntities() : nullptr;
}

int32_t RoomType()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetType() : 0;
}

int32_t RoomBossID()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetBossID() : 0;
}

Vector2 RoomScrollOffset()
{
    const Room* room = CurrentRoom();
    return room != nullptr ? room->GetRenderScrollOffset() : Vector2();
}

bool DestroyGrid(int32_t index, bool immediate)
{
    Room* room = CurrentRoom();
    return room != nullptr && room->DestroyGrid(index, immediate);
}

bool TryMakeBridge(int32_t index)
{
    Room* room = CurrentRoom();
    return room != nullptr && room->TryMakeBridge(room->GetGridEntity(index));
}

bool IsDoorToRoomType(int32_t index, int32_t roomType)
{
    const Room* room = CurrentRoom();
    // The cast gives null both for an empty place and for a grid entity that is not a door, so
    // either one answers false.
    const auto* door = room != nullptr ? dynamic_cast<const GridEntity_Door*>(room->GetGridEntity(index)) : nullptr;
    return door != nullptr && door->IsRoomType(roomType);
}

Entity* Spawn(int32_t type, int32_t variant, const Vector2& position, const Vector2& velocity, Entity* spawner,
              int32_t subtype, uint32_t seed)
{
    if (g_Game == nullptr)
        return nullptr;
    return g_Game->Spawn(type, variant, position, velocity, spawner, subtype, seed);
}

void SpawnText(const Vector2& position, const ColorMod& color, const char* text)
{
    // The text goes in as an argument of "%s", so a percent sign in it is printed and not read as
    // a format.
    if (g_Game != nullptr)
        g_Game->SpawnText(position, color, "%s", text);
}

int32_t NumPlayers()
{
    return g_Game != nullptr ? g_Game->GetNumPlayers() : 0;
}

Entity* Player(int32_t index)
{
    return g_Game != nullptr ? g_Game->GetPlayer(static_cast<uint32_t>(index)) : nullptr;
}

bool IsRoomUpsideDown()
{
    // Uses the silent lookup, so asking before any player exists gives false without a report.
    const Entity_Player* player = FirstPlayerIfAny();
    return player != nullptr && player->ShowsRoomUpsideDown();
}

int32_t StatusDurationFactor()
{
    const Entity_Player* player = FirstPlayerIfAny();
    // 1 is the neutral factor: durations multiplied by it stay as they are.
    return player != nullptr ? player->StatusDurationFactor() : 1;
}

float StatusTickDamage()
{
    const Entity_Player* player = FirstPlayer();
    return player != nullptr ? player->Stats.TearPoisonDamage : 0.0f;
}

void AddBlueFly(Entity* target)
{
    // Goes through the reporting lookup, so a call with an empty player list does nothing here but
    // is reported.
    if (Entity_Player* player = FirstPlayer())
        player->AddBlueFlies(1, player->Position, target);
}

bool PlayersBreakRocks()
{
    // Only the first player is asked, although the name speaks of several.
    const Entity_Player* player = FirstPlayer();
    return player != nullptr && player->BreaksRocks();
}

bool PlayerOpensDoor(int32_t index)
{
    const Room* room = CurrentRoom();
    const auto* door = room != nullptr ? dynamic_cast<const GridEntity_Door*>(room->GetGridEntity(index)) : nullptr;
    if (door == nullptr)
        return false;
    const Entity_Player* player = FirstPlayer();
    // Both parts must hold: the player's ability, and a door that belongs to a secret or super
    // secret room. Other door types answer false even with the ability.
    return player != nullptr && player->OpensSpecialDoors() &&
           (door->IsRoomType(ROOM_SECRET) || door->IsRoomType(ROOM_SUPERSECRET));
}

bool TearsMeetEnemyProjectiles()
{
    const Entity_Player* player = FirstPlayerIfAny();
    return player != nullptr && player->TearsMeetEnemyProjectiles();
}

bool CanUnlockAchievement(int32_t id)
{
    // A modified run unlocks nothing, and a game that has no room yet does not count as a run in
    // progress. After these tests the answer is simply whether the achievement is still locked.
    if (g_Game == nullptr || g_Manager == nullptr || g_Game->IsModifiedRun() || g_Game->GetRoom() == nullptr)
        return false;
    return !g_Manager->GetPersistentGameData().IsAchievementUnlocked(id);
}

// Tests for the manager alone. The conditions on the run sit in CanUnlockAchievement, so a caller
// that needs them has to ask there first.
void UnlockAchievement(int32_t id)
{
    if (g_Manager != nullptr)
        g_Manager->GetPersistentGameData().UnlockAchievement(id);
}

void ShowBossHealth(float fraction)
{
    if (g_Game != nullptr)
        g_Game->GetHUD().ShowBossHealth(fraction);
}

// Forwards to the global function of the same name; the leading colons keep it from calling
// itself.
void PlaySound(int id, float volume, int frameDelay, bool loop, float pitch)
{
    ::PlaySound(id, volume, frameDelay, loop, pitch);
}

ZIRK::Graphics::Font* DebugFont()
{
    // The font belongs to the game, so the pointer must not be used after the game is gone.
    return g_Game != nullptr ? &g_Game->GetFont() : nullptr;
}

} // namespace Run
