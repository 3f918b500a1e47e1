/*
 * Guards the three hook tables: each kind of registration finds its row with RowOf and leaves the
 * checks and the write to Claim, so the same rules hold for all three.
 */
#include "familiars/FamiliarVariantTable.h"

#include "System/Log.h"

namespace {

// One claim per variant and kind of hook; what names the kind in the messages.
template <typename Hook>
bool Claim(Hook (&slots)[FamiliarVariantTable::kLastVariant + 2], int32_t row, int32_t variant, Hook hook,
           const char* what)
{
    if (row < 0 || hook == nullptr)
    {
        Log(LOG_ASSERT, "Familiar %s for variant %d refused\n", what, variant);
        return false;
    }
    // The first claim stays in place; a second one is refused, even with the same hook.
    if (slots[row] != nullptr)
    {
        Log(LOG_ASSERT, "Familiar variant %d already has a %s\n", variant, what);
        return false;
    }
    slots[row] = hook;
    return true;
}

} // namespace

bool FamiliarVariantTable::Register(int32_t variant, Routine routine)
{
    return Claim(s_routines, RowOf(variant), variant, routine, "routine");
}

bool FamiliarVariantTable::RegisterDrawing(int32_t variant, Drawing drawing)
{
    return Claim(s_drawings, RowOf(variant), variant, drawing, "drawing");
}

bool FamiliarVariantTable::RegisterLeaving(int32_t variant, Leaving leaving)
{
    return Claim(s_leavings, RowOf(variant), variant, leaving, "leaving");
}
