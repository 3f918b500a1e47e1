#pragma once

#include "Math/Vector2.h"
#include "animation/ANM2.h"

// The challenges that mods add beyond the built-in ones, as a numbered list on a sheet of
// paper that grows with it.
class ChallengeMenuCustom
{
public:
    static constexpr int kFirstCustom = 36;

    void Init(const ZIRK::Math::Vector2& origin);
    void LoadGraphics();
    void OnEnter();
    void Update();
    void Render();
    // Counts the updates for which up or down has been held (auto-repeat).
    void UpdateHoldFrames();
    // Paper pieces under the head for count records in the challenge table.
    static int PaperPieces(int tableSize) { return (tableSize - kFirstCustom) * 25 / 32 + 1; }
    // The piece shown at each place: the same sequence every frame.
    static void PieceSequence(int count, int* pieces);
    static float CameraY(int selected, int tableSize);

    int GetSelected() const { return m_selected; }

private:
    int m_selected = kFirstCustom;
    int m_holdFrames = 0;
    ZIRK::Math::Vector2 m_position;
    ANM2 m_customAnm;
};
