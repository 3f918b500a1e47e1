/*
 * Passes card sprite set-up straight to the mod manager, and random seed text and hallucinations
 * to the running game, dropping those two without one.
 */
#include "app/GameFeedback.h"

#include "app/Game.h"
#include "mods/ModManager.h"

bool GameFeedback::SetupCardSprite(int32_t cardId, ANM2& sprite) const
{
    return g_ModManager.SetupCardSprite(cardId, sprite);
}

void GameFeedback::ShowRandomSeedText(RNG& rng)
{
    if (g_Game != nullptr)
        Fortunes::ShowRandomSeedText(rng, g_Game->GetHUD());
}

void GameFeedback::ShowHallucination(int32_t frames, int32_t backdrop)
{
    if (g_Game != nullptr)
        g_Game->ShowHallucination(frames, backdrop);
}
