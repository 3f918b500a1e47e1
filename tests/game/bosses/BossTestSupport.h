#pragma once

#include "Math/Vector2.h"

// The centre of a cell of the routine world's room of 15 by 9 cells.
inline ZIRK::Math::Vector2 CellCentre(int column, int row)
{
    return ZIRK::Math::Vector2(40.0f + 40.0f * static_cast<float>(column), 120.0f + 40.0f * static_cast<float>(row));
}
