#pragma once

#include "Math/Vector2.h"
#include "animation/ANM2.h"

class PersistentGameData;

// The completion marks of one player type in the loaded slot: one layer per kind, whose
// frame is the mark (0 none, 1 normal, 2 hard).
class CompletionWidget
{
public:
    static constexpr int kKindCount = 10;

    void Load(bool pauseVariant);
    // Reads the marks on even frames only; the owner sets PlayerType before.
    void Update();
    void Render(const ZIRK::Math::Vector2& position, const ZIRK::Math::Vector2& scale);
    // The marks of playerType in data, by layer; returns how many are set.
    static int ReadMarks(const PersistentGameData& data, int playerType, int (&marks)[kKindCount]);

    int PlayerType = 0;
    int GetMarkCount() const { return m_markCount; }
    int GetLayerMark(int layer) const { return m_marks[layer]; }

private:
    ANM2 m_widgetAnm;
    int m_markCount = 0;
    int m_marks[kKindCount] = {};
};
