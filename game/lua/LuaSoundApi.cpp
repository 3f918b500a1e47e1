/*
 * Makes sound effects and music callable from Lua by binding methods of SFXManager and Music
 * directly. No adapters stand between, so the C++ signatures decide what scripts pass and receive.
 */
#include "lua/LuaSoundApi.h"

#include "audio/Music.h"
#include "audio/SFXManager.h"
#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"

namespace LuaSoundApi {

// Default arguments are not part of a method pointer's type, so a default declared in C++ does not
// reach the binding by itself. A parameter added to one of these methods therefore also changes
// the call that scripts see.
void Register(LuaBind::Namespace& global)
{
    global.BeginClass<SFXManager>("SFXManager")
        .AddFunction<&SFXManager::Play>("Play")
        .AddFunction<&SFXManager::AdjustVolume>("AdjustVolume")
        .AddFunction<&SFXManager::AdjustPitch>("AdjustPitch")
        .AddFunction<&SFXManager::Stop>("Stop")
        .AddFunction<&SFXManager::StopLoopingSounds>("StopLoopingSounds")
        .AddFunction<&SFXManager::Preload>("Preload")
        .AddFunction<&SFXManager::IsPlaying>("IsPlaying")
        .AddFunction<&SFXManager::SetAmbientSound>("SetAmbientSound")
        .AddFunction<&SFXManager::GetAmbientSoundVolume>("GetAmbientSoundVolume");
    // Scripts know the C++ class Music as "MusicManager". The cast at Play selects the version
    // taking an int and a float, which a bare method name could not do among overloads.
    global.BeginClass<Music>("MusicManager")
        .AddFunction<static_cast<void (Music::*)(int, float)>(&Music::Play)>("Play")
        .AddFunction<&Music::Fadein>("Fadein")
        .AddFunction<&Music::Crossfade>("Crossfade")
        .AddFunction<&Music::Queue>("Queue")
        .AddFunction<&Music::Fadeout>("Fadeout")
        .AddFunction<&Music::Pause>("Pause")
        .AddFunction<&Music::Resume>("Resume")
        .AddFunction<&Music::EnableLayer>("EnableLayer")
        .AddFunction<&Music::DisableLayer>("DisableLayer")
        .AddFunction<&Music::IsLayerEnabled>("IsLayerEnabled")
        .AddFunction<&Music::Enable>("Enable")
        .AddFunction<&Music::Disable>("Disable")
        .AddFunction<&Music::IsEnabled>("IsEnabled")
        .AddFunction<&Music::PitchSlide>("PitchSlide")
        .AddFunction<&Music::ResetPitch>("ResetPitch")
        .AddFunction<&Music::VolumeSlide>("VolumeSlide")
        .AddFunction<&Music::UpdateVolume>("UpdateVolume")
        .AddFunction<&Music::GetCurrentMusicID>("GetCurrentMusicID")
        .AddFunction<&Music::GetQueuedMusicID>("GetQueuedMusicID");
}

} // namespace LuaSoundApi
