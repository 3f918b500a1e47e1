/*
 * Looks up the traits of NPC kinds by type and variant, with no world or entity involved. Two
 * tables ask Has about one trait at a time, and the last test compares the whole set that Of
 * returns. Many rows sit on both sides of a boundary, so a rule that grows or shrinks by one kind
 * fails here.
 */
#include <gtest/gtest.h>

#include "entity/NpcTraits.h"

namespace {

// One question to the trait lookup and its answer. Rows that expect false matter as much as the
// others: they mark where a rule ends.
struct Case
{
    int32_t Type, Variant;
    NpcTrait Trait;
    bool Has;
};

TEST(NpcTraitsTest, KindsHaveTheirRulesAndTheirNeighboursDoNot)
{
    // Ranges are pinned at their edges: PlainLargeDeath holds for 46 and 52 but not for 45 or 53,
    // and DiesWithBody for 74 and 76 but not for 73 or 77. Single kinds are fenced in the same
    // way, such as 304 between 303 and 305 for NeverRegenerates. When a rule gains a kind, the row
    // for its old neighbour has to change with it.
    const Case cases[] = {
        {17, 0, NpcTrait::Inactive, true},
        {33, 3, NpcTrait::Inactive, true},
        {245, 1, NpcTrait::Inactive, true},
        {292, 0, NpcTrait::Inactive, true},
        {18, 0, NpcTrait::Inactive, false},
        {19, 0, NpcTrait::SegmentedBody, true},
        {216, 0, NpcTrait::SegmentedBody, true},
        {239, 0, NpcTrait::SegmentedBody, true},
        {240, 0, NpcTrait::SegmentedBody, false},
        {35, 0, NpcTrait::PushlessSegment, false},
        {89, 0, NpcTrait::PushlessSegment, true},
        {243, 0, NpcTrait::WormFamily, true},
        {242, 0, NpcTrait::WormFamily, false},
        {292, 0, NpcTrait::IgnoresTears, true},
        {293, 0, NpcTrait::IgnoresTears, false},
        {206, 0, NpcTrait::SpiderFriendly, true},
        {206, 0, NpcTrait::SpiderBurst, false},
        {250, 0, NpcTrait::SpiderBurst, true},
        {296, 0, NpcTrait::VerminBurst, true},
        {402, 0, NpcTrait::FlushesOnDeath, true},
        {402, 0, NpcTrait::PoopHealed, true},
        {261, 0, NpcTrait::PoopHealed, true},
        {77, 0, NpcTrait::HeavyDeath, true},
        {78, 0, NpcTrait::HeavyDeath, false},
        {45, 0, NpcTrait::PlainLargeDeath, false},
        {46, 0, NpcTrait::PlainLargeDeath, true},
        {52, 0, NpcTrait::PlainLargeDeath, true},
        {53, 0, NpcTrait::PlainLargeDeath, false},
        {73, 0, NpcTrait::DiesWithBody, false},
        {74, 0, NpcTrait::DiesWithBody, true},
        {76, 0, NpcTrait::DiesWithBody, true},
        {77, 0, NpcTrait::DiesWithBody, false},
        {212, 0, NpcTrait::AlwaysSlowed, true},
        {97, 0, NpcTrait::ShieldFacesMotion, true},
        {283, 0, NpcTrait::ShieldFacesAnimation, true},
        {37, 0, NpcTrait::NeverImitated, false},
        {38, 0, NpcTrait::NeverImitated, true},
        {39, 0, NpcTrait::NeverImitated, false},
        {45, 0, NpcTrait::NeverImitated, false},
        {46, 0, NpcTrait::NeverImitated, true},
        {52, 0, NpcTrait::NeverImitated, true},
        {53, 0, NpcTrait::NeverImitated, false},
        {18, 0, NpcTrait::ChainedParts, false},
        {19, 0, NpcTrait::ChainedParts, true},
        {35, 0, NpcTrait::ChainedParts, true},
        {79, 0, NpcTrait::ChainedParts, true},
        {91, 0, NpcTrait::ChainedParts, false},
        {92, 0, NpcTrait::ChainedParts, true},
        {93, 0, NpcTrait::ChainedParts, true},
        {94, 0, NpcTrait::ChainedParts, false},
        {97, 0, NpcTrait::ChainedParts, true},
        {98, 0, NpcTrait::ChainedParts, true},
        {99, 0, NpcTrait::ChainedParts, false},
        {239, 0, NpcTrait::ChainedParts, true},
        {240, 0, NpcTrait::ChainedParts, false},
        {239, 0, NpcTrait::NeverRegenerates, false},
        {240, 0, NpcTrait::NeverRegenerates, true},
        {242, 0, NpcTrait::NeverRegenerates, true},
        {243, 0, NpcTrait::NeverRegenerates, false},
        {303, 0, NpcTrait::NeverRegenerates, false},
        {304, 0, NpcTrait::NeverRegenerates, true},
        {305, 0, NpcTrait::NeverRegenerates, false},
    };
    // EXPECT lets the loop go on after a mismatch, so one run lists every wrong row. The message
    // gives the trait as a number, to be matched with the enum's values.
    for (const Case& c : cases)
        EXPECT_EQ(NpcTraits::Has(c.Type, c.Variant, c.Trait), c.Has)
            << "type " << c.Type << "." << c.Variant << " trait " << static_cast<uint32_t>(c.Trait);
}

TEST(NpcTraitsTest, VariantRangesBoundTheirRules)
{
    // Here the variant decides. A rule may leave a gap, as NeverFlees does for type 16, which
    // holds for variants 1 and 3 but not 2. Traits of one type may also differ in reach: 79.20 and
    // 79.21 both have ChainedParts, but only the first of them is NeverRerolled. Similar names
    // stay separate: 260.10 has NeverRerolledAsChild without NeverRerolled.
    const Case cases[] = {
        {16, 1, NpcTrait::NeverFlees, true},
        {16, 2, NpcTrait::NeverFlees, false},
        {16, 3, NpcTrait::NeverFlees, true},
        {260, 9, NpcTrait::DrainKills, false},
        {260, 10, NpcTrait::DrainKills, true},
        {260, 11, NpcTrait::DrainsTriple, false},
        {260, 10, NpcTrait::NeverRerolledAsChild, true},
        {260, 10, NpcTrait::NeverRerolled, false},
        {68, 9, NpcTrait::NeverRerolled, false},
        {68, 10, NpcTrait::NeverRerolled, true},
        {79, 20, NpcTrait::NeverRerolled, true},
        {79, 21, NpcTrait::NeverRerolled, false},
        {274, 0, NpcTrait::NotifiesKillWhenDead, true},
        {275, 1, NpcTrait::NotifiesKillWhenDead, false},
        {275, 1, NpcTrait::DrainsThird, true},
        {260, 9, NpcTrait::NeverImitated, false},
        {260, 10, NpcTrait::NeverImitated, true},
        {260, 11, NpcTrait::NeverImitated, false},
        {79, 20, NpcTrait::ChainedParts, true},
        {79, 21, NpcTrait::ChainedParts, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NpcTraits::Has(c.Type, c.Variant, c.Trait), c.Has)
            << "type " << c.Type << "." << c.Variant << " trait " << static_cast<uint32_t>(c.Trait);
}

// Of joins the traits from each row that names the kind. Comparing the full set is stricter than
// Has, since an extra trait fails as well as a missing one.
TEST(NpcTraitsTest, AKindInSeveralRowsGathersTheirTraits)
{
    EXPECT_EQ(NpcTraits::Of(74, 0), NpcTrait::DiesWithBody | NpcTrait::DrainsTriple);
    EXPECT_EQ(NpcTraits::Of(71, 0), NpcTrait::DrainKills | NpcTrait::DrainsTriple);
    // Types without a row, including a negative one, give the empty set, so a caller may ask about
    // a type before knowing whether it is listed.
    EXPECT_EQ(NpcTraits::Of(1000, 0), NpcTrait::None);
    EXPECT_EQ(NpcTraits::Of(-5, 0), NpcTrait::None);
}

} // namespace
