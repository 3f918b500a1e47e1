#include "familiars/FamiliarVariantTable.h"

#include "System/Log.h"

bool FamiliarVariantTable::Register(int32_t variant, Routine routine)
{
    const int32_t row = RowOf(variant);
    if (row < 0 || routine == nullptr)
    {
        Log(LOG_ASSERT, "Familiar routine for variant %d refused\n", variant);
        return false;
    }
    if (s_routines[row] != nullptr)
    {
        Log(LOG_ASSERT, "Familiar variant %d already has a routine\n", variant);
        return false;
    }
    s_routines[row] = routine;
    return true;
}

bool FamiliarVariantTable::RegisterDrawing(int32_t variant, Drawing drawing)
{
    const int32_t row = RowOf(variant);
    if (row < 0 || drawing == nullptr)
    {
        Log(LOG_ASSERT, "Familiar drawing for variant %d refused\n", variant);
        return false;
    }
    if (s_drawings[row] != nullptr)
    {
        Log(LOG_ASSERT, "Familiar variant %d already has a drawing\n", variant);
        return false;
    }
    s_drawings[row] = drawing;
    return true;
}
