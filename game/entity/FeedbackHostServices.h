#pragma once

#include <cstdint>

class ANM2;
class RNG;

// The few effects that need the program's answer within the call: a mod's card picture, a text
// drawn from the program's seed texts with the caller's generator, and the hallucination that
// redraws the room's backdrop with the global generator. The app installs one at start; every
// answer here is the neutral one given while none is (false, nothing done).
class FeedbackHostServices
{
public:
    virtual ~FeedbackHostServices() = default;

    // Stays installed until another replaces it; null uninstalls.
    static void Install(FeedbackHostServices* host);

    // Makes sprite the held front of a card a mod adds; false, the sprite untouched, when no
    // mod draws the card.
    virtual bool SetupCardSprite(int32_t, ANM2&) const { return false; }
    virtual void ShowRandomSeedText(RNG&) {}
    // The room is seen through the hallucination for the frames, over the backdrop given.
    virtual void ShowHallucination(int32_t, int32_t) {}
};

// The installed host; a neutral one while none is.
FeedbackHostServices& FeedbackHost();
