/*
 * Plays a sound effect through the Manager, or nothing while there is none; under one seed effect
 * the requested sound is swapped for one of two fixed ones.
 */
#include "app/Manager.h"

#include "Math/Random.h"
#include "app/Game.h"

namespace {

constexpr int kGarbledSoundsSeed = 7;
constexpr int kGarbledSound = 37;
constexpr int kRareGarbledSound = 301;
constexpr uint32_t kRareGarbledOdds = 20;

} // namespace

void PlaySound(int id, float volume, int frameDelay, bool loop, float pitch)
{
    if (g_Manager == nullptr)
        return;
    // Only the id changes, on average one call in 20 getting 301 and the others 37; volume, delay,
    // loop and pitch stay the caller's.
    if (g_Game != nullptr && g_Game->GetSeeds().HasSeedEffect(kGarbledSoundsSeed))
        id = Random() % kRareGarbledOdds == 0 ? kRareGarbledSound : kGarbledSound;
    g_Manager->GetSFXManager().Play(id, volume, frameDelay, loop, pitch);
}
