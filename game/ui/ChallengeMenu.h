#pragma once

#include "Math/Vector2.h"
#include "animation/ANM2.h"

// The 35 built-in challenges on one tall sheet: locked ones are skipped, the selected one
// starts as a new run with a random seed.
class ChallengeMenu
{
public:
    static constexpr int kChallengeCount = 35;

    void Init(const ZIRK::Math::Vector2& origin);
    void LoadGraphics();
    void OnLeave();
    void Reset();
    void Update();
    void Render();
    // The camera entry that keeps row selected in view.
    static float CameraY(int selected);

    int GetSelected() const { return m_selected; }

private:
    void Step(int direction);
    static bool IsUnlocked(int challenge);
    static bool IsDone(int challenge);

    int m_selected = 1;
    int m_holdFrames = 0;
    ZIRK::Math::Vector2 m_position;
    ANM2 m_challengeAnm;
};
