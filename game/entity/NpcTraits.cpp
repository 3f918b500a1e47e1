/*
 * Answers which shared rules apply to an NPC type and variant from one constant table of ranges.
 * Of walks the rows in order and joins the traits of each row that matches, so a general row and a
 * narrower one for the same type add up, and no row can take a trait away. The walk ends at the
 * first row that starts past the type, so a row placed out of order can be missed without any
 * message.
 */
#include "entity/NpcTraits.h"

#include <limits>

namespace {

// As a lower bound this lets negative variants in too. A row cannot leave out a variant in the
// middle of its range, so type 16 uses two rows, up to 1 and from 3, to have NeverFlees for every
// variant but 2.
constexpr int32_t kAny = std::numeric_limits<int32_t>::min();
// Bounds are inclusive, so a row from 10 to kAll takes variant 10 and everything above it.
constexpr int32_t kAll = std::numeric_limits<int32_t>::max();

using enum NpcTrait;

// Sorted by first type; a type may sit in several rows.
constexpr NpcTraitRow kRows[] = {
    {10, 10, 2, 2, Glows},
    {13, 14, kAny, kAll, VerminBurst},
    {16, 16, kAny, 1, NeverFlees},
    {16, 16, 3, kAll, NeverFlees},
    {17, 17, kAny, kAll, Inactive | NeverRerolled | SavedWithRoom},
    {18, 18, kAny, kAll, VerminBurst},
    {19, 19, kAny, kAll, SegmentedBody | PushlessSegment | ChainedParts},
    {20, 20, kAny, kAll, ShedsChunks},
    {21, 21, kAny, kAll, WormFamily},
    {22, 22, kAny, kAll, NeverFlees},
    {23, 23, kAny, kAll, WormFamily | IgnoresTears},
    {25, 25, kAny, kAll, IgnoresTears},
    {28, 28, kAny, kAll, SegmentedBody | PushlessSegment | ChainedParts},
    {29, 29, kAny, kAll, ForgetsTargetOnRevival},
    {31, 31, kAny, kAll, WormFamily},
    {33, 33, kAny, kAll, Inactive | NeverRerolled | SavedWithRoom | SavesHitPoints},
    {34, 34, kAny, kAll, ForgetsTargetOnRevival},
    {35, 35, kAny, kAll, SegmentedBody | ChainedParts},
    {36, 36, kAny, kAll, DrainKills},
    {38, 38, kAny, kAll, HeavyDeath | NeverImitated},
    {41, 41, kAny, kAll, IgnoresTears | ShieldFacesAnimation},
    {43, 43, kAny, kAll, ShedsChunks},
    {46, 52, kAny, kAll, PlainLargeDeath | NeverImitated},
    {54, 54, kAny, kAll, ForgetsTargetOnRevival | Glows},
    {55, 55, kAny, kAll, WormFamily},
    {59, 59, kAny, kAll, HeavyDeath},
    {62, 62, kAny, kAll, SegmentedBody | IgnoresTears | ChainedParts},
    {68, 68, 10, kAll, NeverRerolled},
    {71, 73, kAny, kAll, DrainKills | DrainsTriple},
    {74, 76, kAny, kAll, DiesWithBody | DrainsTriple},
    {77, 77, kAny, kAll, HeavyDeath},
    {78, 78, kAny, kAll, DrainKills | ShowersOnBurst},
    {79, 79, kAny, kAll, ChainedParts},
    {79, 79, 20, 20, NeverRerolled},
    {85, 85, kAny, kAll, SpiderFriendly | SpiderBurst},
    {86, 86, kAny, kAll, ForgetsTargetOnRevival},
    {89, 89, kAny, kAll, SegmentedBody | PushlessSegment | ChainedParts},
    {91, 91, kAny, kAll, IgnoresTears},
    {92, 93, kAny, kAll, ChainedParts},
    {94, 94, kAny, kAll, SpiderFriendly | SpiderBurst},
    {97, 97, kAny, kAll, ShieldFacesMotion | ChainedParts},
    {98, 98, kAny, kAll, ChainedParts},
    {205, 205, kAny, kAll, NeverFlees},
    {206, 207, kAny, kAll, SpiderFriendly},
    {208, 208, 2, 2, Glows},
    {212, 212, kAny, kAll, AlwaysSlowed},
    {214, 214, kAny, kAll, VerminBurst},
    {215, 215, kAny, kAll, SpiderFriendly | SpiderBurst},
    {216, 216, kAny, kAll, SegmentedBody | ChainedParts},
    {216, 216, 10, 10, NeverRerolled},
    {217, 217, kAny, kAll, FlushesOnDeath},
    {220, 220, kAny, kAll, FlushesOnDeath},
    {222, 222, kAny, kAll, VerminBurst},
    {223, 223, kAny, kAll, FlushesOnDeath},
    {226, 226, 2, 2, Glows},
    {228, 228, 10, 10, NeverRerolled},
    {239, 239, kAny, kAll, SegmentedBody | PushlessSegment | ChainedParts},
    {240, 242, kAny, kAll, NeverRegenerates},
    {243, 243, kAny, kAll, WormFamily},
    {245, 245, kAny, kAll, Inactive | IgnoresTears},
    {246, 246, kAny, kAll, ForgetsTargetOnRevival},
    {249, 249, kAny, kAll, VerminBurst},
    {250, 250, kAny, kAll, SpiderFriendly | SpiderBurst},
    {254, 254, kAny, kAll, IgnoresTears | ShieldFacesAnimation},
    {260, 260, 10, 10, DrainKills | DrainsTriple | NeverRerolledAsChild | NeverImitated},
    {261, 261, kAny, kAll, FlushesOnDeath | PoopHealed},
    {262, 263, kAny, kAll, DrainKills},
    {263, 263, kAny, kAll, GlowsEmber},
    {273, 273, 10, 10, GlowsViolet},
    {274, 275, kAny, kAll, DrainsThird},
    {274, 275, 0, 0, NotifiesKillWhenDead},
    {283, 283, kAny, kAll, ShieldFacesAnimation},
    {291, 291, kAny, kAll, NeverRerolled | SavedUnlessSpawned},
    {292, 292, kAny, kAll, Inactive | IgnoresTears | SavedWithRoom | SavesHitPoints},
    {294, 294, kAny, kAll, NeverRerolled},
    {296, 296, kAny, kAll, VerminBurst},
    {304, 304, kAny, kAll, NeverRegenerates},
    {402, 402, kAny, kAll, FlushesOnDeath | PoopHealed},
};

} // namespace

// Type 79 with variant 20 matches two rows and gets ChainedParts and NeverRerolled; with variant 0
// it gets ChainedParts alone. A type that no row covers gets None.
NpcTrait NpcTraits::Of(int32_t type, int32_t variant)
{
    // The flags go up to bit 34, so a 32-bit sum would lose the highest ones.
    uint64_t traits = 0;
    for (const NpcTraitRow& row : kRows)
    {
        // Rows with an equal first type do not stop the walk, which is what lets a type have
        // several rows. For type 263 both the 262 to 263 row and the 263 row are read.
        if (row.FirstType > type)
            break;
        // The upper type bound still has to be tested, since the check above only rules out rows
        // that start too late: type 53 reaches the 46 to 52 row and must not match it.
        if (type <= row.LastType && variant >= row.FirstVariant && variant <= row.LastVariant)
            traits |= static_cast<uint64_t>(row.Traits);
    }
    // The result may be a mix that equals no single enumerator, so test it with Contains and not
    // with ==.
    return static_cast<NpcTrait>(traits);
}
