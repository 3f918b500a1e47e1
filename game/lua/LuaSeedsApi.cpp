/*
 * Binds the run's seeds to Lua, partly as methods on the Seeds object and partly as static
 * functions that need no object. Thin adapters turn Lua strings and numbers into the arguments the
 * C++ side takes; the other entries go straight to Seeds.
 */
#include "lua/LuaSeedsApi.h"

#include <string>

#include "lua/bind/ClassBuilder.h"
#include "lua/bind/Namespace.h"
#include "save/Seeds.h"

namespace LuaSeedsApi {

namespace {

// Seed texts come from scripts as Lua strings; the codec reads them as views.
void SetStartSeed(Seeds& seeds, const std::string& text)
{
    seeds.SetStartSeed(text);
}

// Scripts pass a number, and anything but zero counts as true: 0 gives false, while 1 and -1 both
// give true.
void Restart(Seeds& seeds, int forceNew)
{
    seeds.Restart(forceNew != 0);
}

// The check itself is static and uses only the two ids. The unused Seeds argument makes it a
// method, so scripts call it on the object.
bool IsSeedComboBanned(const Seeds&, int a, int b)
{
    return Seeds::IsSeedComboBanned(a, b);
}

// Registered as a static function, so the text is the first argument and no Seeds object comes
// before it.
uint32_t String2Seed(const std::string& text)
{
    return Seeds::String2Seed(text);
}

bool IsStringValidSeed(const std::string& text)
{
    return Seeds::IsStringValidSeed(text);
}

int GetSeedEffect(const std::string& text)
{
    return Seeds::GetSeedEffect(text);
}

bool IsSpecialSeed(const std::string& text)
{
    return Seeds::IsSpecialSeed(text);
}

} // namespace

// Moving an entry between AddFunction and AddStaticFunction changes how scripts must call it,
// because only the first kind expects an object in front of the arguments.
void Register(LuaBind::Namespace& global)
{
    global.BeginClass<Seeds>("Seeds")
        .AddFunction<&SetStartSeed>("SetStartSeed")
        .AddFunction<&Seeds::ClearStartSeed>("ClearStartSeed")
        .AddFunction<&Seeds::IsCustomRun>("IsCustomRun")
        .AddFunction<&Restart>("Restart")
        .AddFunction<&Seeds::Reset>("Reset")
        .AddFunction<&Seeds::IsInitialized>("IsInitialized")
        .AddFunction<&Seeds::GetStartSeed>("GetStartSeed")
        .AddFunction<&Seeds::GetStartSeedString>("GetStartSeedString")
        .AddFunction<&Seeds::GetNextSeed>("GetNextSeed")
        .AddFunction<&Seeds::GetStageSeed>("GetStageSeed")
        .AddFunction<&Seeds::GetPlayerInitSeed>("GetPlayerInitSeed")
        .AddFunction<&Seeds::ForgetStageSeed>("ForgetStageSeed")
        .AddStaticFunction<&String2Seed>("String2Seed")
        .AddStaticFunction<&Seeds::Seed2String>("Seed2String")
        .AddStaticFunction<&IsStringValidSeed>("IsStringValidSeed")
        .AddStaticFunction<&GetSeedEffect>("GetSeedEffect")
        .AddFunction<&Seeds::HasSeedEffect>("HasSeedEffect")
        .AddFunction<&Seeds::AddSeedEffect>("AddSeedEffect")
        .AddFunction<&Seeds::RemoveSeedEffect>("RemoveSeedEffect")
        .AddFunction<&Seeds::RemoveBlockingSeedEffects>("RemoveBlockingSeedEffects")
        .AddFunction<&Seeds::ClearSeedEffects>("ClearSeedEffects")
        .AddStaticFunction<&IsSpecialSeed>("IsSpecialSeed")
        .AddFunction<&Seeds::CanAddSeedEffect>("CanAddSeedEffect")
        .AddFunction<&Seeds::CountSeedEffects>("CountSeedEffects")
        .AddFunction<&IsSeedComboBanned>("IsSeedComboBanned")
        .AddStaticFunction<&Seeds::InitSeedInfo>("InitSeedInfo")
        .AddStaticFunction<&Seeds::CountUnlockedSeedEffects>("CountUnlockedSeedEffects");
}

} // namespace LuaSeedsApi
