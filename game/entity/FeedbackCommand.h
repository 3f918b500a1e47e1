#pragma once

#include <cstddef>
#include <cstdint>

// One effect on the HUD, the music, the overlays or the pads that a step asked for, kept until
// the app carries it out after the step. Texts are copied into fixed buffers so that asking
// allocates nothing.
struct FeedbackCommand
{
    enum class Kind : uint8_t
    {
        HudText,
        OpenPauseScreen,
        PreloadTears,
        GiantBook,
        ReplayItemOverlay,
        Rule,
        WakePickupDisplay,
        ItemText,
        StreakText,
        Fortune,
        HudVisible,
        FloorName,
        RefreshMinimap,
        NightmareStage,
        VictoryLapPrompt,
        Rumble,
        DeferPopups,
        // First holds the caller's draw for the pick among the seed texts.
        SeedText,
        // The room's backdrop becomes First; with FirstFlag, the one Second (a draw) picks.
        HallucinationBackdrop,
    };

    // Bytes of a text with its terminating zero; a longer one is cut.
    static constexpr size_t kTextCapacity = 128;

    Kind What = Kind::Rule;
    int32_t First = 0;
    int32_t Second = 0;
    bool FirstFlag = false;
    bool SecondFlag = false;
    char Text[kTextCapacity] = {};
    char Subtitle[kTextCapacity] = {};
};
