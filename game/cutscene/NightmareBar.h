#pragma once

#include <cstdint>

// Where the floor bar of a nightmare scene draws its pieces: a pure computation from the
// run's numbers, so the placement can be checked without drawing.
class NightmareBar
{
public:
    static constexpr int kStages = 13;
    // The icon value of a stage that showed none (and of every stage not reached yet).
    static constexpr int kNoIcon = 17;
    static constexpr int kMaxItems = 64;

    struct Input
    {
        int position = 0;
        uint8_t param = 0;
        const int* stageIcons = nullptr;
        bool wave = false;
        // Eight floors: achievement 4, or a daily or debug run in the game state.
        bool longBar = false;
        // The last stage of an active challenge or daily run; 0 for none.
        int endStage = 0;
        int currentStage = 1;
        int challenge = 0;
        int runTime = 0;
        int parTime = 0;
        // The scene's current frame and the updates since the scene began.
        int sceneFrame = 0;
        int frame = 0;
        int indicatorFrames = 1;
        float screenWidth = 480.0f;
    };

    struct Item
    {
        const char* animation = nullptr;
        // The animation frame to show; 0 for single-frame pieces.
        int frame = 0;
        float x = 0.0f;
    };

    // The floor slots (c), the slots drawn before leaving out a skipped floor (n), the left
    // edge, and every piece in drawing order.
    int slotCount = 0;
    int shownSlots = 0;
    float base = 0.0f;
    Item items[kMaxItems];
    int itemCount = 0;

    static NightmareBar Compute(const Input& input);
    // The icon frame the "Levels" animation shows for a stage of a stage type.
    static int IconFrame(int stage, int stageType);

private:
    void Add(const char* animation, int frame, float x);
    static int CountSlots(const Input& input);
};
