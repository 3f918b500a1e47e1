#pragma once

#include <cstdint>

#include "Math/Vector2.h"
#include "core/ids/FamiliarIds.h"

class Entity_Familiar;

// The behaviour routine of each familiar variant. Every family registers its routines from
// its own file under familiars/variants/ (one line per variant it owns), so a new family adds
// a file and never a branch in the familiar. Variants without a routine run only the common
// steps of the update.
class FamiliarVariantTable
{
public:
    using Routine = void (*)(Entity_Familiar& familiar);
    // How a variant that does not show its own sprite draws itself at its screen position.
    using Drawing = void (*)(Entity_Familiar& familiar, const ZIRK::Math::Vector2& position);
    // What a variant undoes as it is removed: the counts and places its player keeps for it.
    using Leaving = void (*)(Entity_Familiar& familiar);

    // Variants run from 1 to 130; 900 is the anchored blocker, kept in the last row.
    static constexpr int32_t kFirstVariant = FamiliarFirstVariant;
    static constexpr int32_t kLastVariant = FamiliarLastVariant;
    static constexpr int32_t kBlockerVariant = FamiliarAnchoredBlocker;

    // False, with a message, for a variant outside the table, a null routine, or a variant
    // that already has one (two families claiming one variant is a build mistake).
    static bool Register(int32_t variant, Routine routine);
    // The same rules for the drawings and the leavings.
    static bool RegisterDrawing(int32_t variant, Drawing drawing);
    static bool RegisterLeaving(int32_t variant, Leaving leaving);
    // Whether the variant is one of the familiars' own (1 to 130, and 900); any other number
    // keeps the plain entity's rules of contact, grid and death.
    static bool IsCatalogued(int32_t variant) { return RowOf(variant) >= 0; }
    // Null for a variant without a routine.
    static Routine Find(int32_t variant)
    {
        const int32_t row = RowOf(variant);
        return row < 0 ? nullptr : s_routines[row];
    }

    // Null for a variant drawn by its sprite.
    static Drawing FindDrawing(int32_t variant)
    {
        const int32_t row = RowOf(variant);
        return row < 0 ? nullptr : s_drawings[row];
    }

    // Null for a variant that leaves nothing behind with its player.
    static Leaving FindLeaving(int32_t variant)
    {
        const int32_t row = RowOf(variant);
        return row < 0 ? nullptr : s_leavings[row];
    }

private:
    static int32_t RowOf(int32_t variant)
    {
        if (variant == kBlockerVariant)
            return kLastVariant + 1;
        return variant >= kFirstVariant && variant <= kLastVariant ? variant : -1;
    }

    // Filled by the families' registrations while the program starts, read-only afterwards;
    // constant-initialised, so registrations from any file find it ready.
    static inline Routine s_routines[kLastVariant + 2] = {};
    static inline Drawing s_drawings[kLastVariant + 2] = {};
    static inline Leaving s_leavings[kLastVariant + 2] = {};
};
