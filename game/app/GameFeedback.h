#pragma once

#include "entity/FeedbackHostServices.h"

// The effects that need the program's answer within the call, over the game and the mods of the
// moment; each answers neutrally while its global is unset.
class GameFeedback final : public FeedbackHostServices
{
public:
    bool SetupCardSprite(int32_t cardId, ANM2& sprite) const override;
    void ShowRandomSeedText(RNG& rng) override;
    void ShowHallucination(int32_t frames, int32_t backdrop) override;
};
