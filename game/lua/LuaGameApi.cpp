/*
 * Binds the running game for scripts as one class, filled in by four functions that share a single
 * builder. Register opens the class and passes the builder by reference through the groups, each
 * of which chains its own names onto it. Plain members are bound directly. Small free functions
 * cover the cases where a member has two forms, where a field must be seen in place, or where a
 * result needs a fixed type. No state is kept here, so a script's call ends in the Game object.
 */
#include "lua/LuaGameApi.h"

#include <cstdint>

#include "Math/Vector2.h"
#include "app/Game.h"
#include "entity/Entity.h"
#include "entity/Entity_NPC.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "lua/bind/Parts.h"
#include "player/Entity_Player.h"
#include "room/Room.h"

namespace LuaGameApi {

namespace {

using LuaBind::ClassBuilder;
using LuaBind::PartView;
using LuaBind::Thunk;
using ZIRK::Math::Vector2;

// The game answers for its own seeds in two forms; scripts change them.
Seeds* OwnSeeds(Game& game)
{
    // The game is not const here, so the call picks the form that allows changes. A bare member
    // pointer could not choose between two overloads as a template argument, hence this wrapper.
    // Returning the address hands over the game's own seeds, not a copy.
    return &game.GetSeeds();
}

// A read-only view: it follows the offset as the camera moves it.
const Vector2* ShakeOffset(Game& game)
{
    // The address of the field is what makes the view follow it; a returned value would freeze the
    // offset at the moment of the read. The pointer is to const, so changes have to come through
    // SetShakeOffset.
    return &game.ScreenShakeOffset;
}

// Copies the vector into the game's field. The script's own vector stays separate, so changing it
// afterwards does not move the screen; it has to be assigned again.
void SetShakeOffset(Game& game, const Vector2& offset)
{
    game.ScreenShakeOffset = offset;
}

// Fixes the type scripts receive to int32_t, whatever number type the game's own method returns.
int32_t ScreenShakeCountdown(Game& game)
{
    return game.GetScreenShakeCountdown();
}

void RegisterRunMethods(ClassBuilder<Game>& game)
{
    // The quoted names are the contract with scripts: a C++ member can be renamed freely, a string
    // cannot. They already differ in places, as DadoZaduParTime is the field StageNineParTime.
    // GetSeeds goes through OwnSeeds, while the other functions in this chain are members of Game.
    game.AddFunction<&Game::Update>("Update")
        .AddFunction<&Game::Render>("Render")
        .AddFunction<&Game::IsPaused>("IsPaused")
        .AddFunction<&Game::Spawn>("Spawn")
        .AddFunction<&Game::SpawnEntityDesc>("SpawnEntityDesc")
        .AddFunction<&Game::BombDamage>("BombDamage")
        .AddFunction<&Game::BombExplosionEffects>("BombExplosionEffects")
        .AddFunction<&Game::BombTearflagEffects>("BombTearflagEffects")
        .AddFunction<&Game::Fart>("Fart")
        .AddFunction<&Game::CharmFart>("CharmFart")
        .AddFunction<&Game::ButterBeanFart>("ButterBeanFart")
        .AddFunction<&Game::RerollEnemy>("RerollEnemy")
        .AddFunction<&Game::SpawnParticles>("SpawnParticles")
        .AddFunction<&Game::GetFont>("GetFont")
        .AddFunction<&Game::GetLevel>("GetLevel")
        .AddFunction<&Game::GetRoom>("GetRoom")
        .AddFunction<&Game::GetPlayer>("GetPlayer")
        .AddFunction<&Game::GetNearestPlayer>("GetNearestPlayer")
        .AddFunction<&Game::GetRandomPlayer>("GetRandomPlayer")
        .AddFunction<&Game::GetNumPlayers>("GetNumPlayers")
        .AddFunction<&Game::GetItemHistory>("GetItemHistory")
        .AddFunction<&Game::GetItemPool>("GetItemPool")
        .AddFunction<&Game::GetItemOverlay>("GetItemOverlay")
        .AddFunction<&OwnSeeds>("GetSeeds")
        .AddFunction<&Game::End>("End")
        .AddFunction<&Game::ShowFortune>("ShowFortune")
        .AddFunction<&Game::ShowRule>("ShowRule")
        .AddFunction<&Game::StartRoomTransition>("StartRoomTransition")
        .AddFunction<&Game::ChangeRoom>("ChangeRoom")
        .AddFunction<&Game::StartStageTransition>("StartStageTransition")
        .AddFunction<&Game::MoveToRandomRoom>("MoveToRandomRoom")
        .AddFunction<&Game::GetFrameCount>("GetFrameCount")
        .AddFunction<&Game::GetStateFlag>("GetStateFlag")
        .AddFunction<&Game::SetStateFlag>("SetStateFlag")
        .AddData<&Game::BossRushParTime>("BossRushParTime", true)
        .AddData<&Game::StageNineParTime>("DadoZaduParTime", true);
}

void RegisterRunCounters(ClassBuilder<Game>& game)
{
    // Every entry is a direct member pointer, so the counting rules live in Game, and a changed
    // parameter list there changes what scripts must pass.
    game.AddFunction<&Game::SetLastDevilRoomStage>("SetLastDevilRoomStage")
        .AddFunction<&Game::GetLastDevilRoomStage>("GetLastDevilRoomStage")
        .AddFunction<&Game::AddTreasureRoomsVisited>("AddTreasureRoomsVisited")
        .AddFunction<&Game::GetTreasureRoomVisitCount>("GetTreasureRoomVisitCount")
        .AddFunction<&Game::AddStageWithoutHeartsPicked>("AddStageWithoutHeartsPicked")
        .AddFunction<&Game::ClearStagesWithoutHeartsPicked>("ClearStagesWithoutHeartsPicked")
        .AddFunction<&Game::GetStagesWithoutHeartsPicked>("GetStagesWithoutHeartsPicked")
        .AddFunction<&Game::AddStageWithoutDamage>("AddStageWithoutDamage")
        .AddFunction<&Game::ClearStagesWithoutDamage>("ClearStagesWithoutDamage")
        .AddFunction<&Game::GetStagesWithoutDamage>("GetStagesWithoutDamage")
        .AddFunction<&Game::AddDevilRoomDeal>("AddDevilRoomDeal")
        .AddFunction<&Game::DonateWave>("DonateWave")
        .AddFunction<&Game::DonateAngel>("DonateAngel")
        .AddFunction<&Game::GetDevilRoomDeals>("GetDevilRoomDeals")
        .AddFunction<&Game::GetDonationModWave>("GetDonationModWave")
        .AddFunction<&Game::GetDonationModAngel>("GetDonationModAngel")
        .AddFunction<&Game::ClearDonationModWave>("ClearDonationModWave")
        .AddFunction<&Game::ClearDonationModAngel>("ClearDonationModAngel")
        .AddFunction<&Game::SetLastLevelWithDamage>("SetLastLevelWithDamage")
        .AddFunction<&Game::GetLastLevelWithDamage>("GetLastLevelWithDamage")
        .AddFunction<&Game::AddEncounteredBoss>("AddEncounteredBoss")
        .AddFunction<&Game::GetNumEncounteredBosses>("GetNumEncounteredBosses")
        .AddFunction<&Game::HasEncounteredBoss>("HasEncounteredBoss")
        .AddFunction<&Game::GetWaveWavesNum>("GetWaveWavesNum")
        .AddFunction<&Game::GetWaveBossWaveNum>("GetWaveBossWaveNum")
        .AddFunction<&Game::SetLastLevelWithoutHalfHp>("SetLastLevelWithoutHalfHp")
        .AddFunction<&Game::GetLastLevelWithoutHalfHp>("GetLastLevelWithoutHalfHp");
}

void RegisterScreenEffects(ClassBuilder<Game>& game)
{
    // ScreenShakeOffset is given as a ready-made getter and setter pair because its getter returns
    // a view of a field instead of a value. Difficulty is the one field in this class registered
    // with false; the other three pass true.
    game.AddFunction<&Game::ShakeScreen>("ShakeScreen")
        .AddCProperty("ScreenShakeOffset", &PartView<&ShakeOffset>, &Thunk<&SetShakeOffset, true>)
        .AddFunction<&ScreenShakeCountdown>("GetScreenShakeCountdown")
        .AddFunction<&Game::Darken>("Darken")
        .AddFunction<&Game::GetDarknessModifier>("GetDarknessModifier")
        .AddFunction<&Game::GetTargetDarkness>("GetTargetDarkness")
        .AddData<&Game::Challenge>("Challenge", true)
        .AddData<&Game::Difficulty>("Difficulty", false);
}

void RegisterRunFlow(ClassBuilder<Game>& game)
{
    // TimeCounter looks like a field to scripts but runs GetRunTime on a read and SetRunTime on a
    // write, so any work those two do happens on plain assignment too.
    game.AddFunction<&Game::GetVictoryLap>("GetVictoryLap")
        .AddFunction<&Game::NextVictoryLap>("NextVictoryLap")
        .AddFunction<&Game::IsWaveMode>("IsWaveMode")
        .AddFunction<&Game::RerollLevelCollectibles>("RerollLevelCollectibles")
        .AddFunction<&Game::RerollLevelPickups>("RerollLevelPickups")
        .AddFunction<&Game::FinishChallenge>("FinishChallenge")
        .AddFunction<&Game::AddPixelation>("AddPixelation")
        .AddFunction<&Game::ShowHallucination>("ShowHallucination")
        .AddFunction<&Game::HasHallucination>("HasHallucination")
        .AddFunction<&Game::UpdateStrangeAttractor>("UpdateStrangeAttractor")
        .AddFunction<&Game::GetAmbush>("GetAmbush")
        .AddFunction<&Game::Fadein>("Fadein")
        .AddFunction<&Game::Fadeout>("Fadeout")
        .AddProperty<&Game::GetRunTime, &Game::SetRunTime>("TimeCounter");
}

} // namespace

void Register(LuaBind::Namespace& global)
{
    // One builder serves all four groups, so the class is opened once. The groups take it by
    // reference and share no names, so none replaces another's entry and their order does not
    // matter to scripts. A new name should be checked against all four.
    ClassBuilder<Game> game = global.BeginClass<Game>("Game");
    RegisterRunMethods(game);
    RegisterRunCounters(game);
    RegisterScreenEffects(game);
    RegisterRunFlow(game);
}

} // namespace LuaGameApi
